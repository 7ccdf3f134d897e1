#include "shell/screens.h"

namespace viewer {
// Not built yet: "S" and "R" return to the menu.
void viewDocument(const std::string&, const std::string&, bool, bool) {}
}  // namespace viewer
