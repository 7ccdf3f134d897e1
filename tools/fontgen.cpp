// Build-time generator of the fonts built into the program. It reads the font
// files of the Debian packages (console-setup-linux, hershey-fonts-data) and
// writes C++ tables:
//   fontgen VGA8.psf.gz MORE8.psf.gz rowmant.jhf VGA16.psf.gz MORE16.psf.gz graphics_fonts.cpp textfont.cpp
// - the 8x8 bitmap font of the graphics services, in code page 437 order,
//   picked from PSF console fonts of the VGA drawing by their Unicode tables;
// - the stroked Triplex font (Hershey Roman Triplex, .jhf);
// - the 8x16 text font of the window back end, from the PSF console font of
//   the same VGA drawing.
// Any glyph of code page 437 that a font lacks stops the build.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "fontgen: " << why << "\n";
    std::exit(1);
}

std::vector<uint8_t> readGzip(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) fail("cannot open " + path);
    std::vector<uint8_t> data;
    uint8_t buf[4096];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
    gzclose(f);
    if (n < 0) fail("cannot read " + path);
    return data;
}

// The code point each code page 437 byte shows. Byte 0 is a blank glyph.
char32_t cp437(int b) { return b == 0 ? U' ' : platform::cp437ToUnicode(static_cast<uint8_t>(b)); }

// --- PSF console font (version 1 or 2) with a Unicode table ---
struct Psf {
    int height = 0;
    int width = 0;
    int bytesPerRow = 0;
    std::vector<std::vector<uint8_t>> glyphs;
    // A glyph lists the code points it shows, its own first. The later ones
    // borrow it: the Unicode fonts show the double and mixed box lines with
    // the single ones, and the triangles with the arrows.
    std::map<char32_t, int> byCodePoint;  // a glyph's own code point
    std::map<char32_t, int> borrowed;     // a code point shown with another's glyph
};

Psf readPsf(const std::string& path) {
    const std::vector<uint8_t> d = readGzip(path);
    Psf psf;
    size_t pos = 0;
    size_t count = 0, glyphBytes = 0;
    bool table = false, v2 = false;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(d.at(at) | d.at(at + 1) << 8 | d.at(at + 2) << 16 | d.at(at + 3) << 24);
    };
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        count = (d[2] & 0x01) ? 512 : 256;
        table = (d[2] & 0x06) != 0;
        psf.height = d[3];
        psf.width = 8;
        glyphBytes = d[3];
        pos = 4;
    } else if (d.size() >= 32 && u32(0) == 0x864AB572u) {
        v2 = true;
        pos = u32(8);
        table = u32(12) & 1;
        count = u32(16);
        glyphBytes = u32(20);
        psf.height = static_cast<int>(u32(24));
        psf.width = static_cast<int>(u32(28));
    } else {
        fail(path + " is not a PSF font");
    }
    psf.bytesPerRow = (psf.width + 7) / 8;
    if (!table) fail(path + " has no Unicode table");
    for (size_t i = 0; i < count; ++i) {
        if (pos + glyphBytes > d.size()) fail(path + " is cut short");
        psf.glyphs.emplace_back(d.begin() + static_cast<long>(pos), d.begin() + static_cast<long>(pos + glyphBytes));
        pos += glyphBytes;
    }
    for (size_t g = 0; g < count && pos < d.size(); ++g) {
        bool sequence = false;  // after the sequence mark only combinations follow
        bool own = true;
        auto add = [&](char32_t u) {
            (own ? psf.byCodePoint : psf.borrowed).emplace(u, static_cast<int>(g));
            own = false;
        };
        if (!v2) {
            while (pos + 1 < d.size()) {
                const char32_t u = d[pos] | d[pos + 1] << 8;
                pos += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) sequence = true;
                if (!sequence) add(u);
            }
        } else {
            while (pos < d.size()) {
                const uint8_t b = d[pos];
                if (b == 0xFF) {
                    ++pos;
                    break;
                }
                if (b == 0xFE) {
                    sequence = true;
                    ++pos;
                    continue;
                }
                int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                char32_t u = len == 1 ? b : b & (0xFF >> (len + 1));
                for (int k = 1; k < len && pos + k < d.size(); ++k) u = (u << 6) | (d[pos + k] & 0x3F);
                pos += len;
                if (!sequence) add(u);
            }
        }
    }
    return psf;
}

// --- Hershey .jhf: number (5), vertex count (3), then the left and right
// bounds and the vertices as letter pairs relative to 'R'; " R" lifts the pen.
struct HersheyGlyph {
    int left = 0, right = 0;
    std::vector<std::pair<int, int>> points;  // x -128: pen up
};

std::vector<HersheyGlyph> readJhf(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot open " + path);
    std::vector<HersheyGlyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 10) continue;
        const int pairs = std::stoi(line.substr(5, 3));
        std::string body = line.substr(8);
        while (static_cast<int>(body.size()) < 2 * pairs && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            body += line;  // a long glyph continues on the next line
        }
        if (static_cast<int>(body.size()) < 2 * pairs) fail(path + " is cut short");
        HersheyGlyph g;
        g.left = body[0] - 'R';
        g.right = body[1] - 'R';
        for (int i = 1; i < pairs; ++i) {
            const char a = body[2 * i], b = body[2 * i + 1];
            if (a == ' ' && b == 'R') g.points.emplace_back(-128, 0);
            else g.points.emplace_back(a - 'R', b - 'R');
        }
        // A cell narrower than its strokes (the file's "J" has none at all)
        // gets the strokes' extent with the usual two units each side.
        int minX = g.left, maxX = g.right;
        for (const auto& [x, y] : g.points)
            if (x != -128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        if (minX < g.left || maxX > g.right) {
            g.left = std::min(g.left, minX - 2);
            g.right = std::max(g.right, maxX + 2);
        }
        glyphs.push_back(g);
    }
    return glyphs;
}

// The file gives every digit the width of the widest, so "10" in a card's
// corner index would run into the pip beside it: "1" gets the width of its
// own strokes (10 units from the foot's ends) instead of 20.
void narrowTheOne(HersheyGlyph& one) {
    int minX = 127, maxX = -127;
    for (const auto& [x, y] : one.points)
        if (x != -128) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    if (minX > maxX) fail("the Triplex font has no strokes for \"1\"");
    one.left = minX;
    one.right = maxX;
}

// The glyph of a code page 437 byte: its own in the first console font that
// has it, else in our own drawings of the few characters the fonts lack,
// else one it borrows (the no-break space shows the space's).
std::vector<uint8_t> glyphOf(const Psf& psf, const Psf& more, int b,
                             const std::map<char32_t, std::vector<uint8_t>>& own) {
    const char32_t u = cp437(b);
    for (const Psf* f : {&psf, &more})
        if (const auto it = f->byCodePoint.find(u); it != f->byCodePoint.end())
            return f->glyphs[static_cast<size_t>(it->second)];
    if (const auto drawn = own.find(u); drawn != own.end()) return drawn->second;
    for (const Psf* f : {&psf, &more})
        if (const auto it = f->borrowed.find(u); it != f->borrowed.end())
            return f->glyphs[static_cast<size_t>(it->second)];
    fail("no " + std::to_string(psf.width) + "x" + std::to_string(psf.height) + " glyph for code page 437 byte " +
         std::to_string(b));
}

// The 8x8 glyphs come from the Unicode console font of the VGA drawing; the
// double box lines and the triangles from the Greek one, which has them in
// the same drawing; seven that neither has are drawn here.
std::vector<uint8_t> glyph8x8(const Psf& psf, const Psf& more, int b) {
    static const std::map<char32_t, std::vector<uint8_t>> kOwn = {
        {U'\u25BA', {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}},  // pointer right
        {U'\u25C4', {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}},  // pointer left
        {U'\u20A7', {0xE0, 0xA4, 0xEE, 0x84, 0x84, 0x85, 0x82, 0x00}},  // peseta
        {U'\u2310', {0x00, 0x00, 0x00, 0xFE, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not
        {U'\u221E', {0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00}},  // infinity
        {U'\u2229', {0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00}},  // intersection
        {U'\u2261', {0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00}},  // identical to
    };
    return glyphOf(psf, more, b, kOwn);
}

// The 8x16 glyphs come from the Unicode console font of the VGA drawing;
// the code page's symbols, half blocks, double box lines and triangles that
// it lacks or borrows from the Greek one, which has them in the same
// drawing; the two pointers, which neither has, are drawn here.
std::vector<uint8_t> glyph8x16(const Psf& psf, const Psf& more, int b) {
    static const std::map<char32_t, std::vector<uint8_t>> kOwn = {
        {U'\u25BA', {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00, 0x00, 0x00}},
        {U'\u25C4', {0x00, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0x00, 0x00, 0x00, 0x00}},
    };
    return glyphOf(psf, more, b, kOwn);
}

std::string hexByte(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFF);
    return buf;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    if (!out) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8)
        fail(
            "usage: fontgen VGA8.psf.gz MORE8.psf.gz rowmant.jhf VGA16.psf.gz MORE16.psf.gz graphics_fonts.cpp "
            "textfont.cpp");
    const Psf vga8 = readPsf(argv[1]);
    const Psf vga8More = readPsf(argv[2]);
    for (const Psf* f : {&vga8, &vga8More})
        if (f->width != 8 || f->height != 8) fail("the graphics fonts must be 8x8 fonts");
    std::vector<HersheyGlyph> triplex = readJhf(argv[3]);
    if (triplex.size() < 95) fail(std::string(argv[3]) + " lacks characters 32..126");
    narrowTheOne(triplex['1' - 32]);
    const Psf vga16 = readPsf(argv[4]);
    const Psf vga16More = readPsf(argv[5]);
    for (const Psf* f : {&vga16, &vga16More})
        if (f->width != 8 || f->height != 16) fail("the text fonts must be 8x16 fonts");

    std::ostringstream g;
    g << "// Generated by tools/fontgen.cpp from " << argv[1] << ", " << argv[2] << " and " << argv[3]
      << ". Do not edit.\n"
      << "#include \"graphics/fontdata.h\"\n\nnamespace graphics::fontdata {\n\n"
      << "const uint8_t kBitmap8x8[256][8] = {\n";
    for (int b = 0; b < 256; ++b) {
        g << "    {";
        for (int r = 0; r < 8; ++r)
            g << (r ? ", " : "") << hexByte(glyph8x8(vga8, vga8More, b)[static_cast<size_t>(r)]);
        g << "},\n";
    }
    g << "};\n\n";

    // Capitals span the height of "M".
    const HersheyGlyph& m = triplex['M' - 32];
    int capTop = 127, baseline = -127;
    for (const auto& [x, y] : m.points)
        if (x != -128) {
            capTop = std::min(capTop, y);
            baseline = std::max(baseline, y);
        }
    std::ostringstream points;
    g << "const StrokeGlyph kTriplexGlyphs[kTriplexGlyphCount] = {\n";
    int first = 0;
    for (int c = 0; c < 95; ++c) {
        const HersheyGlyph& h = triplex[static_cast<size_t>(c)];
        g << "    {" << h.left << ", " << h.right << ", " << first << ", " << h.points.size() << "},\n";
        for (const auto& [x, y] : h.points) points << "    {" << x << ", " << y << "},\n";
        first += static_cast<int>(h.points.size());
    }
    g << "};\n\nconst StrokePoint kTriplexPoints[] = {\n"
      << points.str() << "};\n\n"
      << "const int kTriplexCapTop = " << capTop << ";\n"
      << "const int kTriplexBaseline = " << baseline << ";\n\n}  // namespace graphics::fontdata\n";
    writeFile(argv[6], g.str());

    std::ostringstream t;
    t << "// Generated by tools/fontgen.cpp from " << argv[4] << " and " << argv[5] << ". Do not edit.\n"
      << "#include \"platform/textfont.h\"\n\nnamespace platform {\n\nnamespace {\n"
      << "const uint8_t kFont[256 * 16] = {\n";
    for (int b = 0; b < 256; ++b) {
        t << "   ";
        for (uint8_t row : glyph8x16(vga16, vga16More, b)) t << " " << hexByte(row) << ",";
        t << "\n";
    }
    t << "};\n}  // namespace\n\nconst uint8_t* textFont8x16() { return kFont; }\n\n}  // namespace platform\n";
    writeFile(argv[7], t.str());
    return 0;
}
