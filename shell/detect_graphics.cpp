#include "console/console.h"
#include "shell/program.h"

namespace shell {

// EGA or VGA graphics can be used when the back end can show a framebuffer
// and the adapter is an EGA or a VGA.
bool DetectGraphics() {
    if (!platform::backend().graphicsCapable()) return false;
    using console::Adapter;
    const Adapter a = console::adapterSetting.adapter;
    return a == Adapter::VGA || a == Adapter::EGA || a == Adapter::EGA64 || a == Adapter::EGAMono;
}

}  // namespace shell
