/*
 * Turns an image into PNG bytes and back, and checks a rendered image against one kept on disk.
 * Encoding lays out the scanlines, wraps them in a zlib stream of stored blocks and frames that in
 * checksummed chunks; decoding walks the same layout the other way and gives nullopt at the first
 * thing it does not accept. The golden comparison sits on top of both, reading the kept file and
 * writing one when it is absent or differs. The 32-bit numbers are big-endian through put32 and
 * get32, while the block lengths are little-endian.
 */
#include "tests/support/png.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// Table-driven CRC-32 with the reflected polynomial; the table is built on the first call. The
// caller must keep from + len within data, which decodePng does by testing the chunk length first.
uint32_t crc32(const std::string& data, size_t from, size_t len) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < from + len; ++i) c = table[(c ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Two running sums modulo 65521. The single byte 97 gives a = 98 and b = 98, so 0x00620062; empty
// data gives 1.
uint32_t adler32(const std::string& data) {
    uint32_t a = 1, b = 0;
    for (unsigned char ch : data) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

uint32_t get32(const std::string& in, size_t at) {
    uint32_t v = 0;
    // Without the cast a byte of 0x80 or more would sign-extend where char is signed, and
    // overwrite the higher bytes already in v.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(in[at + i]);
    return v;
}

// The CRC covers the type and the body but not the length, so start is taken after the length is
// written. The type must be four characters, as the + 4 counts on it.
void chunk(std::string& out, const char* type, const std::string& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    const size_t start = out.size();
    out += type;
    out += body;
    put32(out, crc32(out, start, body.size() + 4));
}

const std::string kSignature = "\x89PNG\r\n\x1A\n";

}  // namespace

std::string encodePng(const platform::Image& img) {
    std::string raw;
    // One filter byte a row and three bytes a pixel: 14 bytes for a 2 by 2 image.
    raw.reserve(static_cast<size_t>(img.height) * (1 + 3 * img.width));
    for (int y = 0; y < img.height; ++y) {
        raw += '\0';  // filter: none
        for (int x = 0; x < img.width; ++x) {
            const uint32_t p = img.at(x, y);
            raw += static_cast<char>(p >> 16);
            raw += static_cast<char>(p >> 8);
            raw += static_cast<char>(p);
        }
    }
    std::string z = "\x78\x01";
    // A stored block has a 16-bit length, hence 65535. 70000 bytes become a block of 65535 with
    // flag 0 and one of 4465 with flag 1. The at == 0 test gives empty data its one final block.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        // The length is followed by its complement: 14 is written as 0E 00 F1 FF.
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        if (raw.empty()) break;
    }
    put32(z, adler32(raw));

    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(img.width));
    put32(ihdr, static_cast<uint32_t>(img.height));
    ihdr += std::string{8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, filter 0, no interlace
    std::string out = kSignature;
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", "");
    return out;
}

bool writePng(const std::string& path, const platform::Image& img) {
    std::ofstream f(path, std::ios::binary);
    const std::string bytes = encodePng(img);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

std::optional<platform::Image> decodePng(const std::string& in) {
    if (in.compare(0, kSignature.size(), kSignature) != 0) return std::nullopt;
    size_t at = kSignature.size();
    platform::Image img;
    std::string z;
    while (at + 12 <= in.size()) {
        const uint32_t len = get32(in, at);
        // An empty chunk takes 12 bytes: length, type and CRC. A length that runs past the input
        // is refused before substr and crc32 use it.
        if (at + 12 + len > in.size()) return std::nullopt;
        const std::string type = in.substr(at + 4, 4);
        const std::string body = in.substr(at + 8, len);
        if (crc32(in, at + 4, len + 4) != get32(in, at + 8 + len)) return std::nullopt;
        if (type == "IHDR") {
            if (len != 13 || body.compare(8, 5, std::string{8, 2, 0, 0, 0}) != 0) return std::nullopt;
            img.width = static_cast<int>(get32(body, 0));
            img.height = static_cast<int>(get32(body, 4));
        } else if (type == "IDAT") {
            // The stream may be split over several IDAT chunks, so they are joined before the
            // blocks are read.
            z += body;
        } else if (type == "IEND") {
            break;
        }
        at += 12 + len;
    }
    // A size too large for int turns negative in the cast and is refused here. Six bytes are the
    // two of the zlib header and the four of the checksum.
    if (img.width <= 0 || img.height <= 0 || z.size() < 6) return std::nullopt;
    std::string raw;
    size_t p = 2;
    for (;;) {
        if (p + 5 > z.size()) return std::nullopt;
        const uint8_t header = static_cast<uint8_t>(z[p]);
        if ((header & 6) != 0) return std::nullopt;  // only stored blocks
        const size_t n = static_cast<uint8_t>(z[p + 1]) | (static_cast<uint8_t>(z[p + 2]) << 8);
        if (p + 5 + n > z.size()) return std::nullopt;
        raw.append(z, p + 5, n);
        p += 5 + n;
        if (header & 1) break;
    }
    const size_t stride = 1 + 3 * static_cast<size_t>(img.width);
    // This exact size is what lets the loops below index raw without further tests.
    if (raw.size() != stride * img.height) return std::nullopt;
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        const size_t row = y * stride;
        if (raw[row] != 0) return std::nullopt;
        for (int x = 0; x < img.width; ++x) {
            const size_t q = row + 1 + 3 * x;
            img.pixels[static_cast<size_t>(y) * img.width + x] = (static_cast<uint8_t>(raw[q]) << 16) |
                                                                (static_cast<uint8_t>(raw[q + 1]) << 8) |
                                                                static_cast<uint8_t>(raw[q + 2]);
        }
    }
    return img;
}

std::optional<platform::Image> readPng(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::stringstream ss;
    ss << f.rdbuf();
    return decodePng(ss.str());
}

std::string compareWithGolden(const platform::Image& img, const std::string& goldenPath) {
    auto golden = readPng(goldenPath);
    if (!golden) {
        writePng(goldenPath, img);
        return "no golden image at " + goldenPath + ": written now; look at it before committing";
    }
    // The sizes must be compared too: a 2 by 3 and a 3 by 2 image of one colour have equal pixel
    // lists.
    if (golden->width == img.width && golden->height == img.height && golden->pixels == img.pixels) return {};
    std::string actual = goldenPath;
    if (actual.size() > 4 && actual.compare(actual.size() - 4, 4, ".png") == 0) actual.resize(actual.size() - 4);
    actual += "-ACTUAL.png";
    writePng(actual, img);
    std::ostringstream why;
    why << "image differs from " << goldenPath << " (" << golden->width << "x" << golden->height << " there, "
        << img.width << "x" << img.height << " here); written " << actual;
    if (golden->width == img.width && golden->height == img.height) {
        for (size_t i = 0; i < img.pixels.size(); ++i)
            if (img.pixels[i] != golden->pixels[i]) {
                // Pixels are stored row by row, so index 23 in an image 10 wide is (3,2).
                why << "; first difference at (" << i % img.width << "," << i / img.width << ")";
                break;
            }
    }
    return why.str();
}

}  // namespace testing_support
