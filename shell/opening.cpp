#include "shell/screens.h"

namespace shell {
// The opening show comes with the text table; until then start-up goes straight to the menu.
void OpeningShow() {}
}  // namespace shell
