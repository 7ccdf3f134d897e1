#include "graphics/bgi.h"
#include "shell/program.h"

namespace shell {

// Graphics can be used when the graphics services accept the built-in driver
// and font, start with the adapter they detect, and that adapter is an EGA
// (with or without its full memory, colour or monochrome) or a VGA.
bool DetectGraphics() {
    if (graphics::RegisterBGIdriver(graphics::builtinEgaVgaDriver()) < 0) return false;
    if (graphics::RegisterBGIfont(graphics::builtinTriplexFont()) < 0) return false;
    int driver = graphics::Detect;
    int mode = 0;
    graphics::InitGraph(driver, mode, "");
    if (graphics::GraphResult() != graphics::grOk) return false;
    graphics::CloseGraph();
    return driver == graphics::EGA || driver == graphics::EGA64 || driver == graphics::EGAMono ||
           driver == graphics::VGA;
}

}  // namespace shell
