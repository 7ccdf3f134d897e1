// The strategy tester over the text table.
#pragma once

namespace tester {

// F2 in the text table's hold phase; returns when the tester is closed,
// leaving hand, pack, evaluation and screen as they were.
void OpenTester();
// The defaults clear the occurrence totals.
void clearOccurrenceTotals();
// Opening the text table clears the previous test's figures and hand.
void clearPreviousTest();
// A new run: the tester's key line names F3 again the first time it opens.
void resetTester();

// Drawing steps and the current test's reset, used by OpenTester.
void ClearTest();
void DrawOccurrencePanel();
void DrawTestPanel(int column, int row, bool current);

}  // namespace tester
