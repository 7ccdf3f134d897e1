/*
 * Turns the exact counts of the analysis into lines of text for boxes on the screen. The functions
 * that build lines mostly work from their arguments alone, while the show functions and
 * holdAdvicePanel pass in the live hand, coins and rules. On the way cardsOf reduces the hand to
 * five cards and a hold mask, and paysOf reduces the rules to a pay table for a given bet; the
 * mask then indexes whatever the analysis returns.
 */
#include "advice/advice.h"

#include <algorithm>
#include <cstdio>

#include "analysis/analysis.h"
#include "analysis/paytable.h"
#include "console/panel.h"
#include "console/screen.h"
#include "engine/hand_text.h"
#include "engine/payout.h"
#include "rules/pay_tables.h"

namespace advice {

namespace {

// The format must take exactly one double; a result beyond 63 characters is cut.
std::string format(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Places count from 1 but the array and mask bits from 0, so holding places 1 and 3 gives mask 5
// (binary 00101).
std::array<engine::Card, 5> cardsOf(const engine::Hand& hand, unsigned& heldMask) {
    std::array<engine::Card, 5> five{};
    heldMask = 0;
    for (int p = 1; p <= 5; ++p) {
        five[static_cast<size_t>(p - 1)] = hand.place[static_cast<size_t>(p)];
        if (hand.place[static_cast<size_t>(p)].held) heldMask |= 1u << (p - 1);
    }
    return five;
}

// Rank 12 gives "Pair K's or >". The clamp keeps a rank outside 1..13 from indexing past the
// letters.
std::string pairRow(int minPairRank) {
    return std::string("Pair ") + "23456789TJQKA"[std::clamp(minPairRank, 1, 13) - 1] + "'s or >";
}

std::string coinsText(int coins) { return std::to_string(coins) + (coins == 1 ? " coin" : " coins"); }

// A box of lines in the middle of the screen until Esc or F3.
void showBox(const std::string& title, std::vector<std::string> lines) {
    console::showPanel({title, std::move(lines), "Esc or F3 closes", {console::keyEsc, console::keyF3}});
}

}  // namespace

std::string costText(double bets, double dollars) {
    char buf[96];
    // The singular is chosen from the rounded text, so 0.996 reads "1.00 bet" and not "1.00 bets".
    std::snprintf(buf, sizeof buf, "%.2f %s ($%.2f)", bets, format("%.2f", bets) == "1.00" ? "bet" : "bets", dollars);
    return buf;
}

std::vector<std::string> holdAdviceLines(const engine::Hand& hand, int coins, const rules::TableRules& rules) {
    unsigned held = 0;
    const auto five = cardsOf(hand, held);
    const analysis::Pays pays = analysis::paysOf(rules, coins);
    const analysis::Advice a = analysis::adviseHand(five.data(), pays);
    const unsigned best = a.order[0];
    // Holds that tie share the rank of the first of them.
    std::array<int, analysis::kHolds> rankOf{};
    // Walks the holds best first and compares each with the one before it. A tie leaves a gap
    // after it: a best hold, two equal ones and a fourth get ranks 1, 2, 2 and 4. Advice::rankOf
    // would number the tied holds separately.
    for (int i = 0; i < analysis::kHolds; ++i) {
        const unsigned m = a.order[static_cast<size_t>(i)];
        const bool tied = i > 0 && a.tieGroup[m] == a.tieGroup[a.order[static_cast<size_t>(i - 1)]];
        rankOf[m] = tied ? rankOf[a.order[static_cast<size_t>(i - 1)]] : i + 1;
    }
    // What a hold gives up against the best, in bets and in dollars for this hand.
    auto against = [&](unsigned m) {
        return costText(a.value[best].perCoin - a.value[m].perCoin, a.value[best].dollars - a.value[m].dollars);
    };
    std::vector<std::string> lines;
    lines.push_back(coinsText(coins) + ", " + pairRow(rules.minPairRank) + " pay; EV is the return a bet");
    lines.push_back("Your hold: " + engine::holdText(five.data(), held, engine::CardNames::Table) + ", rank " +
                    std::to_string(rankOf[held]) + " of 32");
    if (a.isBest(held)) lines.push_back(a.bestCount > 1 ? "It ties for the best." : "It is the best hold.");
    else lines.push_back("It returns " + against(held) + " less than the best.");
    lines.push_back("");
    lines.push_back("Rank Hold                  EV a bet    $ a hand  Against the best");
    for (int i = 0; i < analysis::kHolds; ++i) {
        const unsigned m = a.order[static_cast<size_t>(i)];
        const bool tied = i > 0 && rankOf[m] == rankOf[a.order[static_cast<size_t>(i - 1)]];
        char line[160];
        // The '=' marks a hold that ties with the line above, and character 0x10, a right-pointing
        // triangle in the PC character set, marks the player's own. The temporary strings live
        // until snprintf returns, so their c_str pointers remain valid.
        std::snprintf(line, sizeof line, "%2d%c%c %-20s %9.4f %11.2f  %s", rankOf[m], tied ? '=' : ' ',
                      m == held ? '\x10' : ' ', engine::holdText(five.data(), m, engine::CardNames::Table).c_str(),
                      a.value[m].perCoin, a.value[m].dollars,
                      a.isBest(m) ? "the best" : (against(m) + " less").c_str());
        lines.push_back(line);
    }
    return lines;
}

console::Panel holdAdvicePanel() {
    // Builds the tables up front; the first analysis would otherwise do so itself. The panel holds
    // finished text, so later changes to the hand do not reach it.
    analysis::prepareTables();
    return {"Exact advice",
            holdAdviceLines(engine::hand, engine::coinsPlayed, rules::tableRules),
            "Esc or F3 closes",
            {console::keyEsc, console::keyF3}};
}

void showHoldAdvice() { console::showPanel(holdAdvicePanel()); }

std::vector<std::string> exactOddsLines(const engine::Hand& hand, int coins, const rules::TableRules& rules,
                                        const CountedTest& counted) {
    unsigned held = 0;
    const auto five = cardsOf(hand, held);
    std::array<analysis::OutcomeCounts, analysis::kHolds> counts;
    // Counts all 32 holds in one go, though only the row of the held mask is used below.
    analysis::countHolds(five.data(), counts);
    const analysis::Pays pays = analysis::paysOf(rules, coins);
    // The divisor for the exact chances: holding three cards leaves 1128 draws, standing pat
    // exactly 1, so it is never zero.
    const uint32_t draws = analysis::drawsOfHold(held);
    // By hand class as the tester counts them: 2 the paying pairs.
    std::array<uint64_t, 13> exact{};
    for (int o = 0; o < analysis::kOutcomes; ++o) {
        const int cls = analysis::handClassOfOutcome(o);
        if (cls >= 3) exact[static_cast<size_t>(cls)] += counts[held][o];
        else if (analysis::coinsPerCoin(pays, o) > 0) exact[2] += counts[held][o];
    }
    // Odds against: 47 hits in 1128 draws give (1128 - 47) / 47 = 23.00 to 1. Dots stand for no
    // hits or no hands yet, and larger odds drop decimals to keep the column ten wide.
    auto odds = [](uint64_t total, uint64_t n) {
        if (n == 0 || total == 0) return std::string("       ...");
        const double v = static_cast<double>(total - n) / static_cast<double>(n);
        return format(v < 100 ? "%10.2f" : v < 10000 ? "%10.1f" : "%10.0f", v);
    };
    std::vector<std::string> lines;
    lines.push_back("Held: " + engine::holdText(five.data(), held, engine::CardNames::Table) + "   (" +
                    std::to_string(draws) + (draws == 1 ? " draw)" : " draws)"));
    lines.push_back("");
    lines.push_back("                   Exact chance  Odds to 1    Counted");
    for (int cls = 2; cls <= 12; ++cls) {
        const std::string name =
            cls == 2 ? pairRow(rules.minPairRank) : rules::payoffRowName[static_cast<size_t>(cls - 3)];
        char line[96];
        std::snprintf(line, sizeof line, "%-15s %15.10f %s %s", name.c_str(),
                      static_cast<double>(exact[static_cast<size_t>(cls)]) / draws,
                      odds(draws, exact[static_cast<size_t>(cls)]).c_str(),
                      odds(counted.hands, counted.occurrences[static_cast<size_t>(cls)]).c_str());
        lines.push_back(line);
    }
    lines.push_back("");
    const analysis::HoldValue v = analysis::valueOfCounts(counts[held], held, pays);
    // The exact figure is a gross return, so the bet comes off here; the counted gain is already a
    // change of the stake. The two compare only if the test was played with the same bet.
    std::string win = "Win a hand: exact $" + format("%.4f", v.dollars - counted.bet);
    win += counted.hands ? ", counted $" + format("%.4f", counted.gain / static_cast<double>(counted.hands))
                         : ", counted ...";
    lines.push_back(win);
    lines.push_back("(what a hand returns less its bet of $" + format("%.2f", counted.bet) + ")");
    return lines;
}

void showExactOdds(const CountedTest& counted) {
    analysis::prepareTables();
    showBox("Exact odds", exactOddsLines(engine::hand, engine::coinsPlayed, rules::tableRules, counted));
}

std::vector<std::string> TableReturnLines(const rules::TableRules& rules) {
    // One coin stands for one to four, because the jackpot bonus counts with five coins only and
    // the other payoffs are per coin. The results come back in the order of this list.
    const auto r = analysis::analyzeTables({analysis::paysOf(rules, 5), analysis::paysOf(rules, 1)});
    std::vector<std::string> lines;
    lines.push_back("The rules as they stand, every deal played best:");
    lines.push_back("");
    lines.push_back("                   Return    Std. deviation");
    // A return of 1.0 per coin is an even game, so 0.985 is shown as 98.5000 %.
    lines.push_back("5 coins      " + format("%10.4f %%", 100 * r[0].returnPerCoin) +
                    format("%12.4f bets", r[0].standardDeviation));
    lines.push_back("1 to 4 coins " + format("%10.4f %%", 100 * r[1].returnPerCoin) +
                    format("%12.4f bets", r[1].standardDeviation));
    lines.push_back("");
    lines.push_back(pairRow(rules.minPairRank) + " pay; the bonus counts with 5 coins");
    return lines;
}

void showTableReturn() { showBox("Best play returns", TableReturnLines(rules::tableRules)); }

std::vector<double> namedTableReturns() {
    // Worked out once: the tables are fixed, and a table's return does not
    // depend on the coin (its bonus is in coins).
    static const std::vector<double> returns = [] {
        std::vector<analysis::Pays> pays;
        // Default rules fill in whatever a named table does not set, so the kept result never
        // depends on the player's current rules.
        const rules::TableRules base;
        for (const rules::NamedPayTable& t : rules::namedPayTables())
            pays.push_back(analysis::paysOf(rules::withPayTable(base, t), 5));
        std::vector<double> percent;
        // Keeps the order of namedPayTables, by which payTableLines matches each return to its
        // title.
        for (const analysis::TableReturn& r : analysis::analyzeTables(pays)) percent.push_back(100 * r.returnPerCoin);
        return percent;
    }();
    return returns;
}

}  // namespace advice
