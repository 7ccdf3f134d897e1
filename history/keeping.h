// The hands of real play kept as they end: each in GEMDRAW.HIS, and a
// misplay in the review queue too. Practice hands are not kept.
#pragma once

#include <array>
#include <cstdint>

#include "analysis/analysis.h"
#include "engine/cards.h"

namespace history {

// After a hand is counted: the cards as dealt and the holds at the draw key
// (or at Esc, givenUp), with their advice when the caller has it (else it is
// worked out here); the final hand, its pay and the stake are the table's
// now.
void keepHand(const std::array<engine::Card, 5>& dealt, uint8_t heldMask, const analysis::Advice* advice, bool givenUp);

}  // namespace history
