#include "tests/support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace testing_support {

const std::array<std::array<uint8_t, 3>, 16> egaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

namespace {

// ---- Checksums ----

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// ---- Deflate tables ----

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// ---- Deflate writer: LZ77 over a hash chain, fixed Huffman codes ----

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bits(uint32_t value, int count) {  // least significant bit first
        for (int i = 0; i < count; ++i) {
            acc_ |= ((value >> i) & 1u) << n_;
            if (++n_ == 8) flushByte();
        }
    }
    void huffman(uint32_t code, int length) {  // most significant bit first
        for (int i = length - 1; i >= 0; --i) bits((code >> i) & 1u, 1);
    }
    void finish() {
        if (n_ > 0) flushByte();
    }

private:
    void flushByte() {
        out_.push_back(static_cast<uint8_t>(acc_));
        acc_ = 0;
        n_ = 0;
    }
    std::vector<uint8_t>& out_;
    uint32_t acc_ = 0;
    int n_ = 0;
};

void fixedLiteral(BitWriter& w, int sym) {
    if (sym < 144) w.huffman(0x30 + sym, 8);
    else if (sym < 256) w.huffman(0x190 + (sym - 144), 9);
    else if (sym < 280) w.huffman(sym - 256, 7);
    else w.huffman(0xC0 + (sym - 280), 8);
}

void fixedMatch(BitWriter& w, int length, int distance) {
    int li = 28;
    while (kLengthBase[li] > length) --li;
    fixedLiteral(w, 257 + li);
    w.bits(length - kLengthBase[li], kLengthExtra[li]);
    int di = 29;
    while (kDistBase[di] > distance) --di;
    w.huffman(di, 5);
    w.bits(distance - kDistBase[di], kDistExtra[di]);
}

std::vector<uint8_t> deflate(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    BitWriter w(out);
    w.bits(1, 1);  // the only block
    w.bits(1, 2);  // fixed codes
    constexpr int kWindow = 32768, kHashSize = 1 << 15, kMaxChain = 64;
    std::vector<int> head(kHashSize, -1), prev(data.size(), -1);
    auto hashAt = [&](size_t i) {
        return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1);
    };
    auto insert = [&](size_t i) {
        if (i + 2 >= data.size()) return;
        const int h = hashAt(i);
        prev[i] = head[h];
        head[h] = static_cast<int>(i);
    };
    size_t i = 0;
    while (i < data.size()) {
        int bestLen = 0, bestDist = 0;
        if (i + 2 < data.size()) {
            int cand = head[hashAt(i)];
            const size_t maxLen = std::min<size_t>(258, data.size() - i);
            for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain, cand = prev[cand]) {
                const int dist = static_cast<int>(i) - cand;
                if (dist > kWindow) break;
                size_t len = 0;
                while (len < maxLen && data[cand + len] == data[i + len]) ++len;
                if (static_cast<int>(len) > bestLen) {
                    bestLen = static_cast<int>(len);
                    bestDist = dist;
                    if (len == maxLen) break;
                }
            }
        }
        if (bestLen >= 3) {
            fixedMatch(w, bestLen, bestDist);
            for (int k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
        } else {
            fixedLiteral(w, data[i]);
            insert(i);
            ++i;
        }
    }
    fixedLiteral(w, 256);
    w.finish();
    return out;
}

// ---- Inflate: stored, fixed and dynamic blocks ----

class Inflater {
public:
    Inflater(const uint8_t* data, size_t size) : in_(data), size_(size) {}

    bool run(std::vector<uint8_t>& out) {
        int last = 0;
        do {
            last = bits(1);
            const int type = bits(2);
            if (failed_) return false;
            if (type == 0) {
                if (!stored(out)) return false;
            } else if (type == 1) {
                Huffman lit, dist;
                std::array<int, 288> l{};
                for (int i = 0; i < 288; ++i) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
                lit.build(l.data(), 288);
                std::array<int, 30> d{};
                d.fill(5);
                dist.build(d.data(), 30);
                if (!codes(out, lit, dist)) return false;
            } else if (type == 2) {
                Huffman lit, dist;
                if (!dynamicTables(lit, dist) || !codes(out, lit, dist)) return false;
            } else {
                return false;
            }
        } while (!last);
        return !failed_;
    }

private:
    struct Huffman {
        std::array<int, 16> count{};
        std::vector<int> symbol;
        void build(const int* lengths, int n) {
            count.fill(0);
            for (int i = 0; i < n; ++i) ++count[lengths[i]];
            count[0] = 0;
            std::array<int, 16> offs{};
            for (int len = 1; len < 16; ++len) offs[len] = offs[len - 1] + count[len - 1];
            symbol.assign(n, 0);
            for (int i = 0; i < n; ++i)
                if (lengths[i]) symbol[offs[lengths[i]]++] = i;
        }
    };

    int bits(int need) {
        int val = 0;
        for (int i = 0; i < need; ++i) {
            if (pos_ >= size_) {
                failed_ = true;
                return 0;
            }
            val |= ((in_[pos_] >> bit_) & 1) << i;
            if (++bit_ == 8) {
                bit_ = 0;
                ++pos_;
            }
        }
        return val;
    }

    int decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= bits(1);
            const int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
            if (failed_) return -1;
        }
        failed_ = true;
        return -1;
    }

    bool stored(std::vector<uint8_t>& out) {
        if (bit_ != 0) {
            bit_ = 0;
            ++pos_;
        }
        if (pos_ + 4 > size_) return false;
        const unsigned len = in_[pos_] | (in_[pos_ + 1] << 8);
        const unsigned nlen = in_[pos_ + 2] | (in_[pos_ + 3] << 8);
        if ((len ^ 0xFFFFu) != nlen) return false;
        pos_ += 4;
        if (pos_ + len > size_) return false;
        out.insert(out.end(), in_ + pos_, in_ + pos_ + len);
        pos_ += len;
        return true;
    }

    bool codes(std::vector<uint8_t>& out, const Huffman& lit, const Huffman& dist) {
        for (;;) {
            const int sym = decode(lit);
            if (sym < 0 || failed_) return false;
            if (sym < 256) {
                out.push_back(static_cast<uint8_t>(sym));
            } else if (sym == 256) {
                return true;
            } else {
                const int li = sym - 257;
                if (li >= 29) return false;
                const int len = kLengthBase[li] + bits(kLengthExtra[li]);
                const int di = decode(dist);
                if (di < 0 || di >= 30) return false;
                const size_t d = kDistBase[di] + bits(kDistExtra[di]);
                if (d > out.size() || failed_) return false;
                for (int k = 0; k < len; ++k) out.push_back(out[out.size() - d]);
            }
        }
    }

    bool dynamicTables(Huffman& lit, Huffman& dist) {
        const int nlen = bits(5) + 257, ndist = bits(5) + 1, ncode = bits(4) + 4;
        static constexpr int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        std::array<int, 320> lengths{};
        for (int i = 0; i < ncode; ++i) lengths[order[i]] = bits(3);
        Huffman lencode;
        lencode.build(lengths.data(), 19);
        int index = 0;
        std::array<int, 320> all{};
        while (index < nlen + ndist) {
            int sym = decode(lencode);
            if (sym < 0 || failed_) return false;
            if (sym < 16) {
                all[index++] = sym;
            } else {
                int len = 0, rep = 0;
                if (sym == 16) {
                    if (index == 0) return false;
                    len = all[index - 1];
                    rep = 3 + bits(2);
                } else if (sym == 17) {
                    rep = 3 + bits(3);
                } else {
                    rep = 11 + bits(7);
                }
                if (index + rep > nlen + ndist) return false;
                while (rep--) all[index++] = len;
            }
        }
        lit.build(all.data(), nlen);
        dist.build(all.data() + nlen, ndist);
        return !failed_;
    }

    const uint8_t* in_;
    size_t size_;
    size_t pos_ = 0;
    int bit_ = 0;
    bool failed_ = false;
};

// ---- PNG chunks ----

void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

uint32_t get32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    put32(file, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    file.insert(file.end(), body.begin(), body.end());
    put32(file, crc32(body.data(), body.size()));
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
            const uint8_t hi = image.pixels[y * image.width + x] & 0x0F;
            const uint8_t lo = x + 1 < image.width ? image.pixels[y * image.width + x + 1] & 0x0F : 0;
            raw.push_back(static_cast<uint8_t>(hi << 4 | lo));
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    const auto packed = deflate(raw);
    z.insert(z.end(), packed.begin(), packed.end());
    put32(z, adler32(raw));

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
    Inflater inflater(z.data() + 2, z.size() - 2);
    if (!inflater.run(raw)) {
        why = "broken deflate data";
        return false;
    }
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
            const int a = i > 0 ? row[i - 1] : 0, up = prior[i], c = i > 0 ? prior[i - 1] : 0;
            int v = src[1 + i];
            switch (filter) {
                case 1: v += a; break;
                case 2: v += up; break;
                case 3: v += (a + up) / 2; break;
                case 4: {
                    const int pa = std::abs(up - c), pb = std::abs(a - c), pc = std::abs(a + up - 2 * c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? up : c);
                    break;
                }
                default: break;
            }
            row[i] = static_cast<uint8_t>(v);
        }
        const int perByte = 8 / depth, mask = (1 << depth) - 1;
        for (int x = 0; x < image.width; ++x) {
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
        return ::testing::AssertionFailure() << "no golden image " << golden.string()
                                             << "; written now: look at it before committing it";
    }
    IndexedImage expected;
    std::string why;
    if (!readPng(golden, expected, why)) return ::testing::AssertionFailure() << golden.string() << ": " << why;
    int differing = 0, firstX = -1, firstY = -1;
    if (expected.width == image.width && expected.height == image.height) {
        for (size_t i = 0; i < image.pixels.size(); ++i) {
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
    else
        failure << name << ": " << differing << " pixels differ, the first at (" << firstX << "," << firstY << ")";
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
    const int cols = std::min<int>(perRow, static_cast<int>(images.size()));
    const int rows = (static_cast<int>(images.size()) + perRow - 1) / perRow;
    sheet.width = gap + cols * (cellW + gap);
    sheet.height = gap + rows * (cellH + gap);
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, background);
    for (size_t n = 0; n < images.size(); ++n) {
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
    out.width = x2 - x1 + 1;
    out.height = y2 - y1 + 1;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels[y * out.width + x] = image.pixels[(y1 + y) * image.width + x1 + x];
    return out;
}

}  // namespace testing_support
