/*
 * Words a rule set the way the commands print it, and sorts analysis outcomes into the groups
 * shown for a draw. rulesLine joins the pays and the terms, while resultGroupOf and resultGroupKey
 * share one numbering and must change together.
 */
#include "commands/rules_text.h"

#include <algorithm>
#include <cstdio>

#include "engine/evaluate.h"

namespace commands {

std::string moneyText(double dollars) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", dollars);
    return buf;
}

std::string pairName(int minPairRank) {
    // Rank 1 is twos, so 12 gives Kings; the clamp keeps the outcome among the pairs, and substr
    // drops the name's first eight characters.
    std::string name =
        analysis::outcomeName(analysis::kPairOfTwos + std::clamp(minPairRank, 1, 13) - 1).substr(8);  // "Kings"
    return name + " or better";
}

std::string paysText(const rules::TableRules& rules) {
    std::string pays;
    for (int32_t p : rules.payoffs) {
        if (!pays.empty()) pays += ',';
        pays += std::to_string(p);
    }
    return "pays " + pays;
}

std::string termsText(const rules::TableRules& rules, int coins) {
    return "bonus $" + moneyText(rules.jackpotBonus) + "; " + pairName(rules.minPairRank) + "; " +
           std::to_string(coins) + (coins == 1 ? " coin" : " coins") + " of $" + moneyText(rules.coinValue);
}

std::string rulesLine(const rules::TableRules& rules, int coins) {
    return paysText(rules) + "; " + termsText(rules, coins);
}

int resultGroupOf(int outcome, const analysis::Pays& pays) {
    using namespace analysis;
    if (outcome >= kTwoPairs) return 2 + outcome - kTwoPairs;
    // With minPairRank 12, outcome kPairOfTwos + 11 has rank 12 and gives group 1; one rank lower
    // gives 0.
    return outcome != kHighCard && outcome - kPairOfTwos + 1 >= pays.minPairRank ? 1 : 0;
}

const char* resultGroupKey(int group) {
    if (group == 0) return engine::kNoWinKey;
    if (group == 1) return engine::kPayingPairKey;
    return engine::handClassKey[static_cast<size_t>(engine::TwoPairs + group - 2)];
}

}  // namespace commands
