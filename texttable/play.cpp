#include "shell/screens.h"

namespace texttable {
// Not built yet: "G" returns to the menu.
void PlayTextTable() {}
}  // namespace texttable
