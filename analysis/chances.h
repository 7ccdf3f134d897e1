// Why a hold is worth what it is: the chance of each paying hand over the
// hold's draws, and the part of the return each brings; two holds of a hand
// side by side, as the boxes that explain a hold show them.
#pragma once

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "engine/cards.h"

namespace analysis {

struct PayingChance {
    int handClass = 0;   // engine HandClass; 2 is a paying pair
    uint32_t count = 0;  // of the hold's draws
    double chance = 0;   // over the hold's draws
    double perCoin = 0;  // what it adds to the hold's EV per coin bet
};
// The paying hands the hold can end in, from the most valuable down; a hand
// the rules pay nothing for is left out.
std::vector<PayingChance> payingChances(const OutcomeCounts& counts, unsigned mask, const Pays& pays);

// The chances in a few lines that fit a box: the label, then "Flush 14.58%,
// Straight 12.50%, ..." (a rare hand "1 in 4324"), at most width
// characters a line, the next lines indented under the first item.
std::vector<std::string> chanceLines(const std::string& label, const std::vector<PayingChance>& chances, size_t width);

// The player's hold and the best hold of five cards in two columns (code
// page 437, at most 74 characters a line): the cards held (as the table names
// them, the joker JKR), the EV per bet, then for each paying hand either can
// end in how many of its draws make it and the chance, and the draws that
// pay nothing.
std::vector<std::string> twoHoldsLines(const Advice& advice, const Pays& pays, const engine::Card* five,
                                       unsigned played, unsigned best);

}  // namespace analysis
