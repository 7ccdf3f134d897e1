#include "shell/screens.h"

namespace rules {
// Not built yet: "A" and "U" return to the menu.
void AdjustRules() {}
void ShowLastNightsRules() {}
}  // namespace rules
