#include "engine/evaluate.h"

#include <string>
#include <vector>

namespace engine {

const std::array<const char*, 13> handClassName = {
    "",           " High Card", " One Pair ", " Two Pairs", " Trips    ", " Straight ", " Flush    ",
    "Full House", " Fours    ", " Str Flush", " Fives    ", " Royal JKR", " JACKPOT! ",
};

Evaluation evaluation;

// The command-line hand check lands with the evaluator.
int RunEvaluateCommand(const std::vector<std::string>&) { return -1; }

}  // namespace engine
