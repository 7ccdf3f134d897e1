// gemdraw_frameshot: runs the program headless with a key script and writes
// the graphics framebuffer (or the text screen, as the window draws it), as it
// stands just before one key of the script is delivered, to a paletted PNG. The window check compares a screenshot of
// the real window against this picture of the same moment (same seed, same keys).
//
//   gemdraw_frameshot --keys=KEYS --shot-before=N --out=FILE [--] [program arguments]
//
// KEYS is one byte per key, with \r (Enter), \e (Esc), \t, \\ and \xNN escapes,
// and \kNN for an extended key by its scan code in hex (\k3d is F3, \k3f F5).
// N counts keys from 0 (an extended key is one); N equal to the number of keys means "when the script
// runs out". The program runs in the current directory.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "graphics/bgi.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/palette.h"
#include "platform/render.h"
#include "shell/program.h"
#include "tests/support/golden.h"

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// One key of the script: a byte, or an extended key (0 then its scan code).
struct ScriptKey {
    uint8_t code = 0;
    bool extended = false;
};

bool twoHexDigits(const std::string& in, size_t at, uint8_t& value) {
    const std::string hex = at + 2 <= in.size() ? in.substr(at, 2) : "";
    if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
        !std::isxdigit(static_cast<unsigned char>(hex[1])))
        return false;
    value = static_cast<uint8_t>(std::stoi(hex, nullptr, 16));
    return true;
}

bool unescape(const std::string& in, std::vector<ScriptKey>& out, std::string& why) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out.push_back({static_cast<uint8_t>(in[i])});
            continue;
        }
        if (++i == in.size()) {
            why = "a lone \\ at the end";
            return false;
        }
        switch (in[i]) {
            case 'r': out.push_back({'\r'}); break;
            case 'e': out.push_back({0x1b}); break;
            case 't': out.push_back({'\t'}); break;
            case '\\': out.push_back({'\\'}); break;
            case 'x':
            case 'k': {
                ScriptKey key{0, in[i] == 'k'};
                if (!twoHexDigits(in, i + 1, key.code)) {
                    why = std::string("\\") + in[i] + " needs two hex digits";
                    return false;
                }
                out.push_back(key);
                i += 2;
                break;
            }
            default: why = std::string("unknown escape \\") + in[i]; return false;
        }
    }
    return true;
}

int usage(const std::string& why) {
    std::fprintf(stderr,
                 "gemdraw_frameshot: %s\n"
                 "usage: gemdraw_frameshot --keys=KEYS --shot-before=N --out=FILE [--] [program arguments]\n",
                 why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string keysArg, out;
    long shotBefore = -1;
    bool haveKeys = false;
    std::vector<std::string> programArgs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            programArgs.assign(argv + i + 1, argv + argc);
            break;
        }
        if (startsWith(a, "--keys=")) {
            keysArg = a.substr(7);
            haveKeys = true;
        } else if (startsWith(a, "--shot-before=")) {
            char* end = nullptr;
            shotBefore = std::strtol(a.c_str() + 14, &end, 10);
            if (a.size() == 14 || *end != '\0' || shotBefore < 0) return usage("bad " + a);
        } else if (startsWith(a, "--out=")) {
            out = a.substr(6);
        } else {
            programArgs.push_back(a);
        }
    }
    std::vector<ScriptKey> keys;
    std::string why;
    if (!haveKeys) return usage("--keys is missing");
    if (!unescape(keysArg, keys, why)) return usage("--keys: " + why);
    if (shotBefore < 0) return usage("--shot-before is missing");
    if (static_cast<size_t>(shotBefore) > keys.size())
        return usage("--shot-before=" + std::to_string(shotBefore) + " is past the " + std::to_string(keys.size()) +
                     " keys");
    if (out.empty()) return usage("--out is missing");

    // The PNG writer's palette must be the one the window paints with.
    for (size_t c = 0; c < platform::kVgaPalette.size(); ++c) {
        const auto& p = testing_support::egaPalette[c];
        if (((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]) != platform::kVgaPalette[c]) {
            std::fprintf(stderr, "gemdraw_frameshot: the PNG palette differs from the window's at colour %zu\n", c);
            return 1;
        }
    }

    platform::Headless h;
    bool taken = false;
    std::string problem;
    auto shoot = [&] {
        taken = true;
        if (!h.inGraphics()) {
            // The text screen as the window draws it, 720x400.
            platform::Display d;
            d.cells = h.cells().data();
            platform::Image rgb;
            platform::renderDisplay(d, platform::BlinkPhase{}, rgb);
            testing_support::IndexedImage image{rgb.width, rgb.height, {}};
            for (uint32_t p : rgb.pixels) {
                const auto at = std::find(platform::kVgaPalette.begin(), platform::kVgaPalette.end(), p);
                image.pixels.push_back(static_cast<uint8_t>(at - platform::kVgaPalette.begin()) & 0x0F);
            }
            if (!testing_support::writePng(out, image)) problem = "cannot write " + out;
            return;
        }
        const graphics::FramebufferView fb = graphics::framebuffer();
        if (!fb.pixels || fb.width <= 0 || fb.height <= 0) {
            problem = "the framebuffer is empty";
            return;
        }
        testing_support::IndexedImage image;
        image.width = fb.width;
        image.height = fb.height;
        image.pixels.assign(fb.pixels, fb.pixels + static_cast<size_t>(fb.width) * fb.height);
        for (uint8_t& p : image.pixels) p &= 0x0F;
        if (!testing_support::writePng(out, image)) problem = "cannot write " + out;
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i == static_cast<size_t>(shotBefore)) h.then(shoot);
        if (keys[i].extended) h.key(keys[i].code);
        else h.type(std::string(1, static_cast<char>(keys[i].code)));
    }
    if (static_cast<size_t>(shotBefore) == keys.size()) h.then(shoot);

    platform::setBackend(&h);
    int rc = 0;
    try {
        rc = shell::runProgram(programArgs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemdraw_frameshot: run-time error: %s\n", e.what());
        return 1;
    }
    platform::setBackend(nullptr);

    if (!taken) {
        std::fprintf(stderr, "gemdraw_frameshot: the program ended (code %d) before key %ld was asked for\n", rc,
                     shotBefore);
        return 1;
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "gemdraw_frameshot: before key %ld: %s\n", shotBefore, problem.c_str());
        return 1;
    }
    std::printf("wrote %s before key %ld; the program ended with code %d\n", out.c_str(), shotBefore, rc);
    return 0;
}
