// gemdraw --advise: the 32 holds of five cards ranked by their exact
// expected return, for one hand or one hand a line from standard input.
#include <array>
#include <cstdio>
#include <string>

#include "analysis/analysis.h"
#include "commands/command_line.h"
#include "commands/rules_text.h"
#include "engine/cards.h"
#include "engine/hand_text.h"

namespace commands {

namespace {

const char* const groupHeading[kResultGroups] = {"Lose",  "Pair",  "2Pair", "Trips", "Strt",  "Flush",
                                                 "FullH", "Fours", "StrFl", "Fives", "RoyJk", "Royal"};
// printf into a string.
template <typename... Args>
void appendf(std::string& out, const char* format, Args... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    out += buf;
}

struct Settings {
    rules::TableRules rules;
    int coins = 5;
    bool tsv = false;
    bool counts = false;  // the draws ending in each hand, as columns (always in the TSV)
};

void appendHeading(std::string& out, const Settings& s) {
    if (!s.tsv) return;
    out += "hand\trank\thold\tdrawn\tev_per_coin\tev_per_bet_dollars";
    for (int g = 0; g < kResultGroups; ++g) appendf(out, "\t%s", resultGroupKey(g));
    out += '\n';
}

// The 32 holds of one hand, best first, each line ended.
void appendAdvice(std::string& out, const engine::Card* five, const Settings& s, bool first) {
    using namespace analysis;
    const Pays pays = paysOf(s.rules, s.coins);
    const Advice a = adviseHand(five, pays);
    const std::string hand = engine::holdText(five, 31, engine::CardNames::Typed);
    if (!s.tsv) {
        // Two lines, so that the largest payoffs still fit 80 columns.
        if (!first) out += '\n';
        appendf(out, "%s: %s\n%s\n", hand.c_str(), paysText(s.rules).c_str(), termsText(s.rules, s.coins).c_str());
        appendf(out, "rank  %-14s  drawn  %10s  %12s  %6s", "hold", "EV/coin", "EV/bet $", "Win %");
        if (s.counts)
            for (const char* h : groupHeading) appendf(out, " %7s", h);
        out += '\n';
    }
    int rank = 1;
    for (int i = 0; i < kHolds; ++i) {
        const unsigned m = a.order[static_cast<size_t>(i)];
        if (i > 0 && a.tieGroup[m] != a.tieGroup[a.order[static_cast<size_t>(i - 1)]]) rank = i + 1;
        std::array<uint64_t, kResultGroups> group{};
        for (int o = 0; o < kOutcomes; ++o) group[static_cast<size_t>(resultGroupOf(o, pays))] += a.counts[m][o];
        const std::string held = engine::holdText(five, m, engine::CardNames::Typed);
        if (s.tsv) {
            appendf(out, "%s\t%d\t%s\t%d\t%.12f\t%.10f", hand.c_str(), rank, held.c_str(), cardsDrawn(m),
                    a.value[m].perCoin, a.value[m].dollars);
            for (uint64_t g : group) appendf(out, "\t%llu", static_cast<unsigned long long>(g));
        } else {
            // A winning hand: the paying pair or better, whatever it pays.
            uint64_t draws = 0;
            for (uint64_t g : group) draws += g;
            const double win = draws ? 100.0 * static_cast<double>(draws - group[0]) / static_cast<double>(draws) : 0;
            appendf(out, "%4d  %-14s  %5d  %10.6f  %12.4f  %6.2f", rank, held.c_str(), cardsDrawn(m),
                    a.value[m].perCoin, a.value[m].dollars, win);
            if (s.counts)
                for (uint64_t g : group) appendf(out, " %7llu", static_cast<unsigned long long>(g));
        }
        out += '\n';
    }
}

}  // namespace

int runAdvise(const CommandLine& command) {
    const Settings s{readRulesInForce(command), command.coins, command.tsv, command.counts};
    std::array<engine::Card, 5> five;
    std::string error, out;
    if (readsStandardInput(command)) {
        appendHeading(out, s);
        std::fputs(out.c_str(), stdout);
        bool first = true;
        return answerEachLine([&](std::string_view line, std::string& answer) {
            if (!engine::parseHandText(line, five, error)) {
                answer += error;
                return false;
            }
            appendAdvice(answer, five.data(), s, first);
            answer.pop_back();  // the line end comes from the reader
            first = false;
            return true;
        });
    }
    if (!engine::parseHandText(joinedWords(command), five, error)) return refuse(error);
    appendHeading(out, s);
    appendAdvice(out, five.data(), s, true);
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
