// gemdraw --advise: the 32 holds of five cards ranked by their exact
// expected return, for one hand or one hand a line from standard input.
#include <array>
#include <charconv>
#include <cstdint>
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
// Numbers written as printf's "%*d", "%*.*f" and "%*llu" write them, without
// its machinery: the digits by std::to_chars, the blanks in front by hand.
void appendPadded(std::string& out, const char* text, size_t length, size_t width) {
    if (length < width) out.append(width - length, ' ');
    out.append(text, length);
}

template <typename Whole>
void appendWhole(std::string& out, Whole v, size_t width = 0) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    appendPadded(out, buf, static_cast<size_t>(r.ptr - buf), width);
}

void appendFixed(std::string& out, double v, int decimals, size_t width = 0) {
    char buf[400];  // the widest double with twelve decimals
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    appendPadded(out, buf, static_cast<size_t>(r.ptr - buf), width);
}

// What every hand's answer shares, made once.
struct Settings {
    rules::TableRules rules;
    int coins = 5;
    bool tsv = false;
    bool counts = false;  // the draws ending in each hand, as columns (always in the TSV)
    analysis::Pays pays;
    std::string after;                                 // what follows the hand on its first lines
    std::array<uint8_t, analysis::kOutcomes> group{};  // the result each outcome is counted in
};

Settings settingsOf(const rules::TableRules& rules, int coins, bool tsv, bool counts) {
    Settings s{rules, coins, tsv, counts, analysis::paysOf(rules, coins), {}, {}};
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
    for (int o = 0; o < analysis::kOutcomes; ++o)
        s.group[static_cast<size_t>(o)] = static_cast<uint8_t>(resultGroupOf(o, s.pays));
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
    // The cards as holdText writes them, kept apart for every hold.
    std::string cards[5];
    for (int p = 0; p < 5; ++p) cards[p] = engine::holdText(five, 1u << p, engine::CardNames::Typed);
    auto appendHeld = [&](unsigned mask, size_t width) {
        const size_t at = out.size();
        for (int p = 0; p < 5; ++p) {
            if (!(mask >> p & 1)) continue;
            if (out.size() > at) out += ' ';
            out += cards[p];
        }
        if (out.size() == at) out += "nothing";
        if (out.size() - at < width) out.append(width - (out.size() - at), ' ');
    };
    const size_t handAt = out.size();
    appendHeld(31, 0);
    const std::string hand = out.substr(handAt);
    if (s.tsv) out.resize(handAt);
    else out += s.after;
    int rank = 1;
    for (int i = 0; i < kHolds; ++i) {
        const unsigned m = a.order[static_cast<size_t>(i)];
        if (i > 0 && a.tieGroup[m] != a.tieGroup[a.order[static_cast<size_t>(i - 1)]]) rank = i + 1;
        std::array<uint64_t, kResultGroups> group{};
        for (int o = 0; o < kOutcomes; ++o) group[s.group[static_cast<size_t>(o)]] += a.counts[m][o];
        if (s.tsv) {
            out += hand;
            out += '\t';
            appendWhole(out, rank);
            out += '\t';
            appendHeld(m, 0);
            out += '\t';
            appendWhole(out, cardsDrawn(m));
            out += '\t';
            appendFixed(out, a.value[m].perCoin, 12);
            out += '\t';
            appendFixed(out, a.value[m].dollars, 10);
            for (uint64_t g : group) {
                out += '\t';
                appendWhole(out, g);
            }
        } else {
            // A winning hand: the paying pair or better, whatever it pays.
            uint64_t draws = 0;
            for (uint64_t g : group) draws += g;
            const double win = draws ? 100.0 * static_cast<double>(draws - group[0]) / static_cast<double>(draws) : 0;
            appendWhole(out, rank, 4);
            out += "  ";
            appendHeld(m, 14);
            out += "  ";
            appendWhole(out, cardsDrawn(m), 5);
            out += "  ";
            appendFixed(out, a.value[m].perCoin, 6, 10);
            out += "  ";
            appendFixed(out, a.value[m].dollars, 4, 12);
            out += "  ";
            appendFixed(out, win, 2, 6);
            if (s.counts)
                for (uint64_t g : group) {
                    out += ' ';
                    appendWhole(out, g, 7);
                }
        }
        out += '\n';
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
