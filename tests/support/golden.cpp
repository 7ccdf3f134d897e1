/*
 * Stores indexed pictures as PNG files and checks new pictures against stored ones. matchesGolden
 * reads the expected picture through readPng, compares colour indices pixel by pixel, and writes
 * through writePng when a golden is absent or differs. The two PNG routines mirror each other in
 * packing and unpacking rows, chunks and a zlib stream, though readPng accepts more bit depths and
 * filters than writePng produces. contactSheet and crop build further pictures from existing ones
 * in the same row after row layout.
 */
#include "tests/support/golden.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace testing_support {

// The position is the colour index. writePng copies the table into each file, but readPng skips a
// file's palette, so a change here alters how newly written goldens look and not how they compare.
const std::array<std::array<uint8_t, 3>, 16> egaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

namespace {

// The zlib stream of data, as a PNG's IDAT chunks carry it.
std::vector<uint8_t> compress(const std::vector<uint8_t>& data) {
    // size goes in as the worst case and comes back as the length used, hence the second resize.
    // An empty result can stand for failure, as a zlib stream is never empty.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// The whole zlib stream z, or false when it is broken or ends early.
bool decompress(const std::vector<uint8_t>& z, std::vector<uint8_t>& out) {
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return false;
    s.next_in = const_cast<Bytef*>(z.data());
    s.avail_in = static_cast<uInt>(z.size());
    std::array<uint8_t, 1 << 16> buffer;
    int rc = Z_OK;
    // Each round yields up to 64 KiB. Input that ends early gets Z_BUF_ERROR once no progress is
    // possible, which ends the loop and returns false; bytes unpacked so far stay in out.
    while (rc == Z_OK) {
        s.next_out = buffer.data();
        s.avail_out = static_cast<uInt>(buffer.size());
        rc = inflate(&s, Z_NO_FLUSH);
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - s.avail_out));
    }
    inflateEnd(&s);
    return rc == Z_STREAM_END;
}

// ---- PNG chunks ----

void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

uint32_t get32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    // The length covers data alone, while the checksum covers type and data, which is why body
    // joins them.
    put32(file, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    put32(file, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::filesystem::path goldenDir() { return std::filesystem::path(GEM_TEST_DATA) / "golden"; }

// Beside the test binary's build tree, never in the source tree.
std::filesystem::path actualDir() { return std::filesystem::path(GEM_BINARY).parent_path() / "golden-actual"; }

}  // namespace

bool writePng(const std::filesystem::path& file, const IndexedImage& image) {
    std::vector<uint8_t> raw;
    const int rowBytes = (image.width + 1) / 2;
    raw.reserve(static_cast<size_t>(rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < image.width; x += 2) {
            // The left pixel goes in the high half: colours 5 and 12 become 0x5C. The mask keeps a
            // larger value from spilling into its neighbour, and an odd width leaves the last low
            // half 0.
            const uint8_t hi = image.pixels[y * image.width + x] & 0x0F;
            const uint8_t lo = x + 1 < image.width ? image.pixels[y * image.width + x + 1] & 0x0F : 0;
            raw.push_back(static_cast<uint8_t>(hi << 4 | lo));
        }
    }
    const std::vector<uint8_t> z = compress(raw);
    if (z.empty()) return false;

    std::vector<uint8_t> png(kSignature, kSignature + 8);
    std::vector<uint8_t> ihdr;
    put32(ihdr, image.width);
    put32(ihdr, image.height);
    ihdr.insert(ihdr.end(), {4, 3, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    std::vector<uint8_t> plte;
    for (const auto& c : egaPalette) plte.insert(plte.end(), c.begin(), c.end());
    chunk(png, "PLTE", plte);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});

    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

bool readPng(const std::filesystem::path& file, IndexedImage& image, std::string& why) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        why = "cannot open " + file.string();
        return false;
    }
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(f), {}};
    if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) {
        why = "not a PNG file";
        return false;
    }
    int depth = 0, type = -1, interlace = 0;
    std::vector<uint8_t> z;
    size_t p = 8;
    // Twelve bytes are the length, type and checksum around the data. A chunk that would run past
    // the end stops the walk, and the checks below judge what was gathered.
    while (p + 12 <= b.size()) {
        const uint32_t len = get32(&b[p]);
        if (p + 12 + len > b.size()) break;
        const std::string t(reinterpret_cast<const char*>(&b[p + 4]), 4);
        const uint8_t* d = &b[p + 8];
        if (t == "IHDR" && len >= 13) {
            image.width = static_cast<int>(get32(d));
            image.height = static_cast<int>(get32(d + 4));
            depth = d[8];
            type = d[9];
            interlace = d[12];
        } else if (t == "IDAT") {
            // Several IDAT chunks form one zlib stream, so it is unpacked only after the walk.
            z.insert(z.end(), d, d + len);
        } else if (t == "IEND") {
            break;
        }
        p += 12 + len;
    }
    if (type != 3 || interlace != 0 || (depth != 1 && depth != 2 && depth != 4 && depth != 8)) {
        why = "only non-interlaced paletted PNG files are read";
        return false;
    }
    if (z.size() < 6 || image.width <= 0 || image.height <= 0) {
        why = "no image data";
        return false;
    }
    std::vector<uint8_t> raw;
    if (!decompress(z, raw)) {
        why = "broken deflate data";
        return false;
    }
    // Rows are padded to whole bytes: 5 pixels of 4 bits are 20 bits, so 3 bytes. Each row also
    // has a filter byte in front.
    const size_t rowBytes = (static_cast<size_t>(image.width) * depth + 7) / 8;
    if (raw.size() < (rowBytes + 1) * image.height) {
        why = "too little image data";
        return false;
    }
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    std::vector<uint8_t> prior(rowBytes, 0), row(rowBytes);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* src = &raw[y * (rowBytes + 1)];
        const int filter = src[0];
        for (size_t i = 0; i < rowBytes; ++i) {
            // At 8 bits a pixel or less, the filters look back one byte, not one pixel. Neighbours
            // outside the picture count as 0.
            const int a = i > 0 ? row[i - 1] : 0, up = prior[i], c = i > 0 ? prior[i - 1] : 0;
            int v = src[1 + i];
            switch (filter) {
                case 1: v += a; break;
                case 2: v += up; break;
                case 3: v += (a + up) / 2; break;
                case 4: {
                    // Picks the neighbour nearest to a + up - c, ties going to a, then up. With a
                    // 10, up 20 and c 12 the target is 18, the distances are 8, 2 and 6, and up is
                    // taken.
                    const int pa = std::abs(up - c), pb = std::abs(a - c), pc = std::abs(a + up - 2 * c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? up : c);
                    break;
                }
                default: break;
            }
            // The sum wraps at 256, as 200 + 100 gives 44, and later bytes are built on this
            // restored value.
            row[i] = static_cast<uint8_t>(v);
        }
        const int perByte = 8 / depth, mask = (1 << depth) - 1;
        for (int x = 0; x < image.width; ++x) {
            // The leftmost pixel sits in the highest bits: at depth 2, pixel 5 is in byte 1 with
            // shift 8 - 2 * 2 = 4.
            const int shift = 8 - depth * (x % perByte + 1);
            image.pixels[y * image.width + x] = static_cast<uint8_t>((row[x / perByte] >> shift) & mask);
        }
        prior = row;
    }
    return true;
}

::testing::AssertionResult matchesGolden(const std::string& name, const IndexedImage& image) {
    const auto golden = goldenDir() / (name + ".png");
    if (!std::filesystem::exists(golden)) {
        writePng(golden, image);
        return ::testing::AssertionFailure()
               << "no golden image " << golden.string() << "; written now: look at it before committing it";
    }
    IndexedImage expected;
    std::string why;
    if (!readPng(golden, expected, why)) return ::testing::AssertionFailure() << golden.string() << ": " << why;
    int differing = 0, firstX = -1, firstY = -1;
    // Sizes come first because one index walks both pictures. Unequal sizes skip the walk and fail
    // with the size message.
    if (expected.width == image.width && expected.height == image.height) {
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            // Only image is masked, since writePng keeps the low four bits: a 17 is stored as 1
            // and has to match it.
            if ((image.pixels[i] & 0x0F) == expected.pixels[i]) continue;
            if (differing++ == 0) {
                firstX = static_cast<int>(i % image.width);
                firstY = static_cast<int>(i / image.width);
            }
        }
        if (differing == 0) return ::testing::AssertionSuccess();
    }
    const auto actual = actualDir() / (name + "-ACTUAL.png");
    writePng(actual, image);
    auto failure = ::testing::AssertionFailure();
    if (expected.width != image.width || expected.height != image.height)
        failure << name << ": size " << image.width << "x" << image.height << ", golden " << expected.width << "x"
                << expected.height;
    else failure << name << ": " << differing << " pixels differ, the first at (" << firstX << "," << firstY << ")";
    return failure << "; the actual image is " << actual.string();
}

IndexedImage contactSheet(const std::vector<IndexedImage>& images, int perRow, int gap, uint8_t background) {
    IndexedImage sheet;
    if (images.empty() || perRow <= 0) return sheet;
    int cellW = 0, cellH = 0;
    for (const auto& im : images) {
        cellW = std::max(cellW, im.width);
        cellH = std::max(cellH, im.height);
    }
    // A sheet with fewer images than perRow is only as wide as they need. Rows round up: 7 images
    // at 3 a row give (7 + 2) / 3 = 3.
    const int cols = std::min<int>(perRow, static_cast<int>(images.size()));
    const int rows = (static_cast<int>(images.size()) + perRow - 1) / perRow;
    sheet.width = gap + cols * (cellW + gap);
    sheet.height = gap + rows * (cellH + gap);
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, background);
    for (size_t n = 0; n < images.size(); ++n) {
        // Each image sits at the top left of a cell sized for the widest and the tallest image.
        // With gap 4 and cells 100 wide, image 5 at 3 a row starts at 4 + 2 * 104 = 212.
        const int ox = gap + static_cast<int>(n % perRow) * (cellW + gap);
        const int oy = gap + static_cast<int>(n / perRow) * (cellH + gap);
        const auto& im = images[n];
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x)
                sheet.pixels[(oy + y) * sheet.width + ox + x] = im.pixels[y * im.width + x];
    }
    return sheet;
}

IndexedImage crop(const IndexedImage& image, int x1, int y1, int x2, int y2) {
    IndexedImage out;
    // Both corners belong to the rectangle, so 10 to 19 is 10 wide. It has to lie inside the
    // image, as coordinates are used as given.
    out.width = x2 - x1 + 1;
    out.height = y2 - y1 + 1;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels[y * out.width + x] = image.pixels[(y1 + y) * image.width + x1 + x];
    return out;
}

}  // namespace testing_support
