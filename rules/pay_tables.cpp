#include "rules/pay_tables.h"

#include <cmath>

namespace rules {

namespace {

constexpr uint8_t kKings = 12;

// Joker poker where a pair of Kings or better gives the bet back. The tables
// are known by what four of a kind, a full house and a flush pay for one
// coin; the rest is the same on all of them: two pairs 1, three of a kind 2,
// a straight 3, a straight flush 50, five of a kind 200, a royal flush with
// the joker 100 and a natural royal flush 800 a coin (4000 for five coins).
constexpr NamedPayTable kTables[] = {
    {.name = "full-pay",
     .title = "Full pay 20/7/5",
     .summary = "four of a kind 20, full house 7, flush 5",
     .source = "The full-pay table of Kings-or-better joker poker, the best of the tables in common use "
               "and the only one of them above an even game: its published return with best play and five "
               "coins is 100.65 %.",
     .payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800},
     .bonusCoins = 0,
     .returnPercent = 100.6463},
    {.name = "18-7-5",
     .title = "18/7/5",
     .summary = "four of a kind 18",
     .source = "The full-pay table with four of a kind cut to 18 for one, the first step down that "
               "machines of the kind offer.",
     .payoffs = {1, 2, 3, 5, 7, 18, 50, 200, 100, 800},
     .bonusCoins = 0,
     .returnPercent = 98.9372},
    {.name = "17-7-5",
     .title = "17/7/5",
     .summary = "four of a kind 17",
     .source = "Four of a kind at 17 for one: a lower table, common where the game is played for small "
               "coins.",
     .payoffs = {1, 2, 3, 5, 7, 17, 50, 200, 100, 800},
     .bonusCoins = 0,
     .returnPercent = 98.0854},
    {.name = "15-7-5",
     .title = "15/7/5",
     .summary = "four of a kind 15",
     .source = "Four of a kind at 15 for one: the lowest of the Kings-or-better tables in common use.",
     .payoffs = {1, 2, 3, 5, 7, 15, 50, 200, 100, 800},
     .bonusCoins = 0,
     .returnPercent = 96.3848},
    {.name = "full-pay-max-coin",
     .title = "Full pay, royal 4000 for five coins",
     .summary = "royal 250 a coin, jackpot bonus 2750 coins",
     .source = "Full pay as the machines pay the natural royal flush: 250 a coin with one to four coins "
               "and 4000 in all with five, here a payoff of 250 and a jackpot bonus of 2750 coins. With "
               "five coins it returns what the full-pay table does, with fewer much less: five coins are "
               "the bet to make.",
     .payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 250},
     .bonusCoins = 2750,
     .returnPercent = 100.6463},
    {.name = "jackpot-17-7-5",
     .title = "17/7/5 with a jackpot",
     .summary = "jackpot bonus 4000 coins on top of the royal",
     .source = "The 17/7/5 table on a bank of linked machines that share a jackpot for a natural royal "
               "flush with five coins, here at a starting value of 4000 coins over the royal's own 4000: "
               "the jackpot lifts the table above an even game.",
     .payoffs = {1, 2, 3, 5, 7, 17, 50, 200, 100, 800},
     .bonusCoins = 4000,
     .returnPercent = 100.1840},
};

}  // namespace

std::span<const NamedPayTable> namedPayTables() { return kTables; }

const NamedPayTable* findPayTable(std::string_view name) {
    for (const NamedPayTable& t : kTables)
        if (name == t.name) return &t;
    return nullptr;
}

std::string payTableNames() {
    std::string names;
    for (const NamedPayTable& t : kTables) {
        if (!names.empty()) names += ", ";
        names += t.name;
    }
    return names;
}

TableRules withPayTable(TableRules rules, const NamedPayTable& table) {
    rules.payoffs = table.payoffs;
    rules.jackpotBonus = table.bonusCoins * rules.coinValue;
    rules.minPairRank = kKings;
    return rules;
}

bool paysAs(const TableRules& rules, const NamedPayTable& table) {
    return rules.payoffs == table.payoffs && rules.minPairRank == kKings &&
           std::fabs(rules.jackpotBonus - table.bonusCoins * rules.coinValue) < 0.005;
}

}  // namespace rules
