// Why a hold is worth what it is: the chance of each paying hand over the
// hold's draws, and the part of the return each brings.
#pragma once

#include <string>
#include <vector>

#include "analysis/analysis.h"

namespace history {

struct PayingChance {
    int handClass = 0;   // engine HandClass; 2 is a paying pair
    double chance = 0;   // over the hold's draws
    double perCoin = 0;  // what it adds to the hold's EV per coin bet
};
// The paying hands the hold can end in, from the most valuable down; a hand
// the rules pay nothing for is left out.
std::vector<PayingChance> payingChances(const analysis::OutcomeCounts& counts, unsigned mask,
                                        const analysis::Pays& pays);

// The chances as lines of text that fit a box ("Flush 19.15% ... 1.149"), at
// most `width` characters each.
std::vector<std::string> whyLines(const std::vector<PayingChance>& chances, size_t width);

}  // namespace history
