#include "tester/tester.h"

namespace tester {
// Not built yet.
void OpenTester() {}
void ClearOccurrenceTotals() {}
void ClearPreviousTest() {}
}  // namespace tester
