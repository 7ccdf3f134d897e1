// The hand history on the text screen (F7 on both tables): the last hands,
// one a line, newest at the foot, with what each misplay cost; E shows the
// misplays only; Enter opens a hand in a box, where R deals its five cards
// again at the table as a practice hand. Esc puts the screen back as it was.
#pragma once

#include <cstdint>

namespace history {

// Rows 3..23 list the hands.
constexpr int kListTop = 3, kListRows = 21;

// True when the player chose to replay a hand (practice.replayNext is set).
bool showHistory();

}  // namespace history
