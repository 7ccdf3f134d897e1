// The hands of real play kept as they end: each in GEMDRAW.HIS, in the same
// step of the player's files as the statistics that count it (a misplay
// comes into the review queue from there). Practice hands are not kept.
#pragma once

#include <array>
#include <cstdint>

#include "analysis/analysis.h"
#include "engine/cards.h"
#include "platform/journal.h"

namespace history {

// Before the statistics count a hand: the cards as dealt and the holds at
// the draw key (or at Esc, givenUp), with their advice when the caller has
// it (else it is worked out here); the final hand, its pay and the stake are
// the table's now. The hand waits for the step that keeps the statistics.
void prepareHand(const std::array<engine::Card, 5>& dealt, uint8_t heldMask, const analysis::Advice* advice,
                 bool givenUp);

// In the statistics' step, for the hands it keeps (the last `hands` made
// ready; those before went in an earlier step): their lines added to
// GEMDRAW.HIS.
void keepInStep(platform::FileStep& step, size_t hands);

}  // namespace history
