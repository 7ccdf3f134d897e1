#include "shell/screens.h"

namespace graphics {
// Not built yet: "G" returns to the menu.
void PlayGraphicsTable() {}
void ResetCardImages() {}
}  // namespace graphics
