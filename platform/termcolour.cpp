/*
 * Maps VGA colours to terminal colour numbers, by exhaustive search for the 256-colour palette and
 * by table for the basic eight.
 */
#include "platform/termcolour.h"

#include <array>
#include <climits>
#include <cstddef>

#include "platform/palette.h"

namespace platform {

namespace {
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// index must be 16..255. Cube entry 196 gives i = 180, so levels 5, 0, 0 and 0xFF0000; the greys
// run from 8 at 232 to 238 at 255.
uint32_t xtermRgb(int index) {
    if (index >= 232) {
        const uint32_t v = static_cast<uint32_t>(8 + 10 * (index - 232));
        return v << 16 | v << 8 | v;
    }
    const int i = index - 16;
    return static_cast<uint32_t>(kCubeLevels[i / 36]) << 16 | static_cast<uint32_t>(kCubeLevels[i / 6 % 6]) << 8 |
           static_cast<uint32_t>(kCubeLevels[i % 6]);
}

int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        d += x * x;
    }
    return d;
}
}  // namespace

uint32_t vgaRgb(int colour) { return kVgaPalette[static_cast<std::size_t>(colour & 15)]; }

int nearestXterm256(uint32_t rgb) {
    int best = 16, bestDistance = INT_MAX;
    for (int i = 16; i < 256; ++i) {
        const int d = distance(rgb, xtermRgb(i));
        // The strict comparison keeps the lowest index on a tie.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int ansiForVga(int colour) {
    // Bit 3 is masked off below, so 12 gives 1 just as 4 does.
    static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[static_cast<std::size_t>(colour & 7)];
}

}  // namespace platform
