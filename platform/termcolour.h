// The VGA text colours in a terminal's palette.
#pragma once

#include <cstdint>

namespace platform {

// The 16 colours of a VGA in text mode, 0xRRGGBB.
uint32_t vgaRgb(int colour);
// The nearest entry of the xterm 256-colour palette among its colour cube and
// grey ramp (16..255); the first 16 are left out because terminals redefine them.
int nearestXterm256(uint32_t rgb);
// VGA colour 0..7 as an ANSI colour number (red and blue swap places).
int ansiForVga(int colour);

}  // namespace platform
