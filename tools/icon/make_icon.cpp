// gemdraw_icon: draws the desktop icon with the game's own card renderer. The
// card is drawn on the headless back end as the graphics table draws it, the
// felt around it made transparent, and the picture written as RGBA PNGs of
// the sizes the icon theme asks for.
//
//   gemdraw_icon OUTDIR      writes OUTDIR/SIZE/gemdraw.png for each size
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "engine/cards.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"
#include "graphics/play.h"
#include "graphics/table.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/palette.h"
#include "rules/rules.h"

namespace {

// The pixels lie row by row from the top, four floats each, so px holds 4 * width * height values.
// Because colour is premultiplied, resample can average the four channels alike and a transparent
// pixel adds no colour to its neighbours. A width of 0 means there is no picture.
struct Rgba {
    int width = 0, height = 0;
    std::vector<float> px;  // premultiplied red, green, blue, alpha; 0..1
};

// Most significant byte first, the order PNG uses for its numbers: 256 is appended as 00 00 01 00.
void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts data alone, while the checksum covers the type and the data but not the
// length, which is why the two are joined in body first. type must have at least four characters.
void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png,
          static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Builds the whole file in memory before opening it, so a failed compression leaves an existing
// file untouched. False means the compression, the opening, the writing or the closing failed.
bool writePng(const std::filesystem::path& file, const Rgba& im) {
    std::string raw;
    for (int y = 0; y < im.height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < im.width; ++x) {
            const float* p = &im.px[static_cast<size_t>(4 * (y * im.width + x))];
            const float a = p[3];
            for (int c = 0; c < 3; ++c) {
                // PNG stores colour that is not premultiplied, so the alpha is divided out again:
                // red 0.5 at alpha 0.5 becomes 1.0 and is written as 255. The test keeps a fully
                // transparent pixel from dividing by zero.
                const float v = a > 0 ? p[c] / a : 0.0f;
                raw += static_cast<char>(std::clamp(static_cast<int>(v * 255.0f + 0.5f), 0, 255));
            }
            raw += static_cast<char>(std::clamp(static_cast<int>(a * 255.0f + 0.5f), 0, 255));
        }
    }
    // compressBound gives the largest size the result can have. compress2 then replaces packedSize
    // with the size really used, and the string is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<uint32_t>(im.width));
    put32(header, static_cast<uint32_t>(im.height));
    // The length 5 has to be given, since the zero bytes would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose stands first so that the file is closed even after a short write, and so that an
    // error met while flushing the last bytes counts as a failure too.
    return std::fclose(f) == 0 && ok;
}

// Each target pixel is the average of the source area it covers, so the card
// stays smooth from 32 to 256 pixels.
Rgba resample(const Rgba& src, int width, int height) {
    Rgba out{width, height, std::vector<float>(static_cast<size_t>(4 * width * height), 0.0f)};
    const double sx = static_cast<double>(src.width) / width, sy = static_cast<double>(src.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The target pixel's area in source coordinates. Going from 100 pixels to 30, sx is
            // 3.33, so target column 0 covers 0 to 3.33: source columns 0, 1 and 2 in full and a
            // third of column 3.
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double sum[4] = {0, 0, 0, 0}, area = 0;
            for (int v = static_cast<int>(y0); v < src.height && v < y1; ++v)
                for (int u = static_cast<int>(x0); u < src.width && u < x1; ++u) {
                    const double w = (std::min<double>(u + 1, x1) - std::max<double>(u, x0)) *
                                     (std::min<double>(v + 1, y1) - std::max<double>(v, y0));
                    const float* p = &src.px[static_cast<size_t>(4 * (v * src.width + u))];
                    for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
                    area += w;
                }
            // Dividing by the weight really summed, not by sx * sy, keeps the average right where
            // the loops stop at the source's edge.
            for (int c = 0; c < 4; ++c)
                out.px[static_cast<size_t>(4 * (y * width + x) + c)] = static_cast<float>(sum[c] / area);
        }
    return out;
}

// The card at place 1 as the VGA table draws it, felt transparent.
Rgba drawCard() {
    platform::Headless h;
    platform::setBackend(&h);
    console::resetConsole();
    rules::resetRules();
    rules::ApplyGenerous();
    rules::ApplyDefaults();
    engine::resetCards();
    graphics::resetCardImages();
    graphics::RegisterBGIdriver(graphics::builtinEgaVgaDriver());
    graphics::RegisterBGIfont(graphics::builtinTriplexFont());
    console::adapterSetting.adapter = console::Adapter::VGA;
    Rgba card;
    // The card returned here still has width 0, which main takes as the sign of failure.
    if (!graphics::OpenGraphics()) return card;
    graphics::DrawGraphicsTable();
    graphics::PrimeCardImages();
    graphics::ClearCardPlace(1);
    graphics::DrawCardFace(1, "A", 3);  // the ace of hearts: red reads at any size

    const auto& g = graphics::cardGeometry;
    const auto fb = graphics::framebuffer();
    const int left = g.cardPos[1].x, top = g.cardPos[1].y;
    // The felt's colour is read two pixels up and left of the card, so the card must lie at least
    // two pixels inside the screen. Every pixel of the card's rectangle with this same value turns
    // transparent.
    const int felt = fb.pixels[(top - 2) * fb.width + left - 2];
    card.width = g.cardPixelWidth;
    card.height = g.cardPixelHeight;
    for (int y = top; y < top + card.height; ++y)
        for (int x = left; x < left + card.width; ++x) {
            const int c = fb.pixels[y * fb.width + x];
            const uint32_t rgb = platform::kVgaPalette[static_cast<size_t>(c & 15)];
            // Alpha is only 0 or 1 here; the soft edges come later, from resample. Multiplying
            // each colour by it keeps the premultiplied form.
            const float a = c == felt ? 0.0f : 1.0f;
            card.px.push_back(a * static_cast<float>((rgb >> 16) & 0xFF) / 255.0f);
            card.px.push_back(a * static_cast<float>((rgb >> 8) & 0xFF) / 255.0f);
            card.px.push_back(a * static_cast<float>(rgb & 0xFF) / 255.0f);
            card.px.push_back(a);
        }
    graphics::CloseGraph();
    platform::setBackend(nullptr);
    return card;
}

}  // namespace

// Exits with 2 for wrong arguments and 1 when drawing or writing fails. The card is drawn once and
// scaled anew from that drawing for each size. A failed write stops the loop, leaving the smaller
// sizes already written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: gemdraw_icon OUTDIR\n", stderr);
        return 2;
    }
    const Rgba card = drawCard();
    if (card.width == 0) {
        std::fputs("gemdraw_icon: the graphics table did not open\n", stderr);
        return 1;
    }
    for (int size : {32, 48, 64, 128, 256}) {
        // The card upright in a square, as tall as the square leaves room for.
        const int height = size - size / 16;
        // Adding half of card.height rounds to the nearest pixel. At size 32 the height is 30, and
        // a card of 60 by 80 would get (1800 + 40) / 80 = 23 columns, with margins of 4 at the
        // left and 1 at the top. The copy below needs a width no greater than size.
        const int width = std::max(1, (height * card.width + card.height / 2) / card.height);
        const Rgba scaled = resample(card, width, height);
        Rgba icon{size, size, std::vector<float>(static_cast<size_t>(4 * size * size), 0.0f)};
        const int ox = (size - width) / 2, oy = (size - height) / 2;
        for (int y = 0; y < height; ++y)
            std::copy_n(&scaled.px[static_cast<size_t>(4 * y * width)], 4 * width,
                        &icon.px[static_cast<size_t>(4 * ((y + oy) * size + ox))]);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / std::to_string(size);
        std::filesystem::create_directories(dir);
        if (!writePng(dir / "gemdraw.png", icon)) {
            std::fprintf(stderr, "gemdraw_icon: cannot write %s\n", (dir / "gemdraw.png").c_str());
            return 1;
        }
    }
    return 0;
}
