// Deals by their suit class: the class of a dealt hand (its suits renamed to
// the canonical form of analysis::dealClasses()), the holds of a hand carried
// over to its class's cards and back, and a deal of a class with its suits
// renamed and its cards put in places at random.
#pragma once

#include <array>
#include <cstdint>

#include "engine/cards.h"

namespace history {

// A card as the analysis numbers it (13 * suit + rank - 1, the joker 52), and back.
int cardNumber(const engine::Card& c);
engine::Card cardOfNumber(int n);

constexpr uint32_t kNoClass = UINT32_MAX;

struct DealInClass {
    uint32_t index = kNoClass;       // in analysis::dealClasses()
    std::array<uint8_t, 5> place{};  // place[j]: the place (0..4) of the hand that holds the class's card[j]
};
// kNoClass unless the five cards are valid and distinct (analysis::isValidHand).
DealInClass classOfDeal(const std::array<engine::Card, 5>& dealt);

// A hold of the hand (bit p: place p) as a hold of its class's cards (bit j:
// card[j]), and back.
uint8_t holdInClass(uint8_t handMask, const DealInClass& d);
uint8_t holdInHand(uint8_t classMask, const DealInClass& d);

// A deal of class `index`: the suits renamed by one of the 24 renamings and
// the cards put in the five places, both uniformly at random, so each of the
// class's deals, in each order, is as likely as any other. where, if given,
// tells in which place each of the class's cards landed.
std::array<engine::Card, 5> dealOfClass(uint32_t index, engine::RandomStream& rng, DealInClass* where = nullptr);

// Two holds of one class's cards have the same pattern when a renaming of the
// suits that leaves the deal as it is takes one to the other (holding the
// king of hearts or the king of spades of a hand whose two suits are alike).
bool samePattern(uint32_t index, uint8_t classMaskA, uint8_t classMaskB);

}  // namespace history
