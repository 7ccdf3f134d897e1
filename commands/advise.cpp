// gemdraw --advise: the 32 holds of five cards ranked by their exact
// expected return, for one hand or one hand a line from standard input.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "analysis/analysis.h"
#include "commands/command_line.h"
#include "commands/digits.h"
#include "commands/rules_text.h"
#include "engine/cards.h"
#include "engine/hand_text.h"

namespace commands {

namespace {

const char* const groupHeading[kResultGroups] = {"Lose",  "Pair",  "2Pair", "Trips", "Strt",  "Flush",
                                                 "FullH", "Fours", "StrFl", "Fives", "RoyJk", "Royal"};
// What every hand's answer shares, made once.
struct Settings {
    rules::TableRules rules;
    int coins = 5;
    bool tsv = false;
    bool counts = false;  // the draws ending in each hand, as columns (always in the TSV)
    analysis::Pays pays;
    std::string after;                                  // what follows the hand on its first lines
    std::array<uint8_t, analysis::kOutcomes> group{};   // the result each outcome is counted in
    std::array<uint64_t, analysis::kOutcomes> loses{};  // all ones for an outcome of the first result
};

Settings settingsOf(const rules::TableRules& rules, int coins, bool tsv, bool counts) {
    Settings s{rules, coins, tsv, counts, analysis::paysOf(rules, coins), {}, {}, {}};
    // Two lines, so that the largest payoffs still fit 80 columns; then the
    // columns' heading.
    s.after = ": " + paysText(rules) + "\n" + termsText(rules, coins) + "\n";
    char buf[128];
    std::snprintf(buf, sizeof buf, "rank  %-14s  drawn  %10s  %12s  %6s", "hold", "EV/coin", "EV/bet $", "Win %");
    s.after += buf;
    if (counts)
        for (const char* h : groupHeading) {
            std::snprintf(buf, sizeof buf, " %7s", h);
            s.after += buf;
        }
    s.after += '\n';
    for (int o = 0; o < analysis::kOutcomes; ++o) {
        s.group[static_cast<size_t>(o)] = static_cast<uint8_t>(resultGroupOf(o, s.pays));
        s.loses[static_cast<size_t>(o)] = s.group[static_cast<size_t>(o)] == 0 ? ~uint64_t{0} : 0;
    }
    return s;
}

void appendHeading(std::string& out, const Settings& s) {
    if (!s.tsv) return;
    out += "hand\trank\thold\tdrawn\tev_per_coin\tev_per_bet_dollars";
    for (int g = 0; g < kResultGroups; ++g) {
        out += '\t';
        out += resultGroupKey(g);
    }
    out += '\n';
}

// The 32 holds of one hand, best first, each line ended.
void appendAdvice(std::string& out, const engine::Card* five, const Settings& s) {
    using namespace analysis;
    const Advice a = adviseHand(five, s.pays);
    // What each hold keeps, as holdText writes it (at most five cards of two
    // letters, 14 bytes), padded with blanks to a fixed 16 for a fixed copy.
    struct Held {
        char text[16];
        uint8_t length;
    };
    std::array<Held, kHolds> held;
    std::string card[5];
    for (int p = 0; p < 5; ++p) engine::appendCardText(card[p], five[p]);
    std::memset(held.data(), ' ', sizeof held);
    std::memcpy(held[0].text, "nothing", 7);
    held[0].length = 7;
    for (unsigned m = 1; m < kHolds; ++m) {
        // The lowest card, then the rest as already written.
        const int p = std::countr_zero(m);
        const unsigned rest = m & (m - 1);
        Held& h = held[m];
        std::memcpy(h.text, card[p].data(), 2);
        h.length = 2;
        if (rest) {
            std::memcpy(h.text + 3, held[rest].text, held[rest].length);
            h.length = static_cast<uint8_t>(3 + held[rest].length);
        }
    }
    const std::string_view hand(held[kHolds - 1].text, held[kHolds - 1].length);
    if (!s.tsv) {
        out += hand;
        out += s.after;
    }
    int rank = 1;
    // Each line is put together in a buffer of its own, then added whole.
    char line[kFixedRoom * 3 + 512];
    for (int i = 0; i < kHolds; ++i) {
        const unsigned m = a.order[static_cast<size_t>(i)];
        if (i > 0 && a.tieGroup[m] != a.tieGroup[a.order[static_cast<size_t>(i - 1)]]) rank = i + 1;
        // By result, for the columns that show them; the table's own
        // columns need only the draws and those that lose, summed apart.
        std::array<uint64_t, kResultGroups> group;
        const bool byGroup = s.tsv || s.counts;
        if (byGroup) {
            group = {};
            for (int o = 0; o < kOutcomes; ++o) group[s.group[static_cast<size_t>(o)]] += a.counts[m][o];
        }
        char* at = line;
        auto putHeld = [&](size_t width) {
            std::memcpy(at, held[m].text, sizeof held[m].text);
            at += std::max<size_t>(held[m].length, width);
        };
        if (s.tsv) {
            at = putPadded(at, hand.data(), hand.size(), 0);
            *at++ = '\t';
            at = putWhole(at, rank);
            *at++ = '\t';
            putHeld(0);
            *at++ = '\t';
            at = putWhole(at, cardsDrawn(m));
            *at++ = '\t';
            at = putFixed(at, a.value[m].perCoin, 12);
            *at++ = '\t';
            at = putFixed(at, a.value[m].dollars, 10);
            for (uint64_t g : group) {
                *at++ = '\t';
                at = putWhole(at, g);
            }
        } else {
            // A winning hand: the paying pair or better, whatever it pays.
            uint64_t draws = 0, lose = 0;
            if (byGroup) {
                for (uint64_t g : group) draws += g;
                lose = group[0];
            } else {
                for (int o = 0; o < kOutcomes; ++o) {
                    draws += a.counts[m][o];
                    lose += a.counts[m][o] & s.loses[static_cast<size_t>(o)];
                }
            }
            const double win = draws ? 100.0 * static_cast<double>(draws - lose) / static_cast<double>(draws) : 0;
            at = putWhole(at, rank, 4);
            at = putPadded(at, "  ", 2, 0);
            putHeld(14);
            at = putPadded(at, "  ", 2, 0);
            at = putWhole(at, cardsDrawn(m), 5);
            at = putPadded(at, "  ", 2, 0);
            at = putFixed(at, a.value[m].perCoin, 6, 10);
            at = putPadded(at, "  ", 2, 0);
            at = putFixed(at, a.value[m].dollars, 4, 12);
            at = putPadded(at, "  ", 2, 0);
            at = putFixed(at, win, 2, 6);
            if (s.counts)
                for (uint64_t g : group) {
                    *at++ = ' ';
                    at = putWhole(at, g, 7);
                }
        }
        *at++ = '\n';
        out.append(line, static_cast<size_t>(at - line));
    }
}

}  // namespace

int runAdvise(const CommandLine& command) {
    if (command.pays.size() > 1) return refuse("--advise takes one --pays (several go with --analyze)");
    const Settings s = settingsOf(readRulesInForce(command), command.coins, command.tsv, command.counts);
    std::string error, out;
    if (readsStandardInput(command)) {
        appendHeading(out, s);
        std::fputs(out.c_str(), stdout);
        const unsigned threads = threadsOf(command);
        auto answer = [&](std::string_view line, std::string& into, unsigned) {
            std::array<engine::Card, 5> cards;
            std::string why;
            if (!engine::parseHandText(line, cards, why)) {
                into += why;
                return false;
            }
            appendAdvice(into, cards.data(), s);
            into.pop_back();  // the line end comes from the reader
            return true;
        };
        // A blank line between two hands' tables.
        return answerEachLine(answer, threads, s.tsv ? "" : "\n", 2048);
    }
    std::array<engine::Card, 5> five;
    if (!engine::parseHandText(joinedWords(command), five, error)) return refuse(error);
    appendHeading(out, s);
    appendAdvice(out, five.data(), s);
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
