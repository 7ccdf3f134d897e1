namespace tester {
// Not built yet.
void ClearOccurrenceTotals() {}
}  // namespace tester
