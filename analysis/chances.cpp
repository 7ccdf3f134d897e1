/*
 * Turns the outcome counts of a hold into text that explains its value. payingChances folds single
 * outcomes into hand classes, adding up count, chance and return, and both chanceLines and
 * twoHoldsLines work from such lists. chanceLines wraps one list to a width; twoHoldsLines takes
 * two holds from an Advice that must already carry counts and values, and sets them side by side
 * through row.
 */
#include "analysis/chances.h"

#include <array>
#include <cstdio>

#include "analysis/paytable.h"
#include "engine/hand_text.h"

namespace analysis {

namespace {

std::string className(int handClass) { return handClass == 2 ? "Paying pair" : outcomeName(kTwoPairs + handClass - 3); }

// "51/1081 4.72%"; a rare hand as "1 in 4324", so that it keeps its figures.
std::string chanceText(uint32_t count, uint32_t draws) {
    if (count == 0) return "-";
    const double chance = static_cast<double>(count) / draws;
    char buf[64];
    // Below 0.001, two decimals of a per cent keep too few figures: 4 of 17296 draws would read
    // 0.02%, so it becomes "4/17296 1 in 4324", while 7 of 48 gives "7/48 14.58%".
    if (chance >= 0.001) std::snprintf(buf, sizeof buf, "%u/%u %.2f%%", count, draws, 100 * chance);
    else std::snprintf(buf, sizeof buf, "%u/%u 1 in %.0f", count, draws, 1 / chance);
    return buf;
}

std::string row(const std::string& label, const std::string& left, const std::string& right) {
    char buf[160];
    // Each column is cut as well as padded, so a line has at most 18 + 2 + 26 + 2 + 26 = 74
    // characters.
    std::snprintf(buf, sizeof buf, "%-18.18s  %-26.26s  %-.26s", label.c_str(), left.c_str(), right.c_str());
    std::string s = buf;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The chance alone, short: "14.58%", or "1 in 4324" for a rare hand.
std::string shortChance(double chance) {
    char buf[40];
    if (chance >= 0.001) std::snprintf(buf, sizeof buf, "%.2f%%", 100 * chance);
    else std::snprintf(buf, sizeof buf, "1 in %.0f", 1 / chance);
    return buf;
}

}  // namespace

std::vector<std::string> chanceLines(const std::string& label, const std::vector<PayingChance>& chances, size_t width) {
    std::vector<std::string> lines;
    std::string line = label;
    const std::string indent(label.size(), ' ');
    for (size_t i = 0; i < chances.size(); ++i) {
        std::string item = className(chances[i].handClass) + " " + shortChance(chances[i].chance);
        if (i + 1 < chances.size()) item += ',';
        // The first item on a line is never wrapped, so one wider than width still gets out. The
        // comma is already in item and counts: a line of 19 characters and an item of 15 need a
        // width of 35.
        if (line.size() > indent.size() && line.size() + 1 + item.size() > width) {
            lines.push_back(line);
            line = indent;
        }
        // No space goes before the first item, so the label has to bring its own.
        if (line.size() > indent.size()) line += ' ';
        line += item;
    }
    if (chances.empty()) line += "no paying hand";
    lines.push_back(line);
    return lines;
}

std::vector<PayingChance> payingChances(const OutcomeCounts& counts, unsigned mask, const Pays& pays) {
    const double draws = drawsOfHold(mask);
    // Indexed by hand class; handClass stays 0 where no paying outcome landed, and the last loop
    // leaves those entries out.
    std::array<PayingChance, 13> byClass{};
    for (int o = 0; o < kOutcomes; ++o) {
        const double value = outcomeValue(pays, o);
        const uint32_t n = counts[static_cast<size_t>(o)];
        if (value == 0 || n == 0) continue;
        PayingChance& p = byClass[static_cast<size_t>(handClassOfOutcome(o))];
        p.handClass = handClassOfOutcome(o);
        p.count += n;
        p.chance += n / draws;
        p.perCoin += n / draws * value;
    }
    std::vector<PayingChance> out;
    for (int c = 12; c >= 2; --c)
        if (byClass[static_cast<size_t>(c)].handClass != 0) out.push_back(byClass[static_cast<size_t>(c)]);
    return out;
}

std::vector<std::string> twoHoldsLines(const Advice& a, const Pays& pays, const engine::Card* five, unsigned played,
                                       unsigned best) {
    // The masks index arrays of 32 holds, so only the five card bits may remain.
    played &= 31;
    best &= 31;
    std::vector<std::string> lines;
    lines.push_back(row("", "Your hold", "Best hold"));
    lines.push_back(row("Held", engine::holdText(five, played, engine::CardNames::Table),
                        engine::holdText(five, best, engine::CardNames::Table)));
    char ev[2][40];
    std::snprintf(ev[0], sizeof ev[0], "%.4f", a.value[played].perCoin);
    std::snprintf(ev[1], sizeof ev[1], "%.4f", a.value[best].perCoin);
    lines.push_back(row("EV per bet", ev[0], ev[1]));
    const std::vector<PayingChance> mine = payingChances(a.counts[played], played, pays);
    const std::vector<PayingChance> theirs = payingChances(a.counts[best], best, pays);
    auto countOf = [](const std::vector<PayingChance>& list, int c) {
        for (const PayingChance& p : list)
            if (p.handClass == c) return p.count;
        return uint32_t{0};
    };
    uint32_t payingMine = 0, payingTheirs = 0;
    for (int c = 12; c >= 2; --c) {
        const uint32_t m = countOf(mine, c), t = countOf(theirs, c);
        payingMine += m;
        payingTheirs += t;
        if (m == 0 && t == 0) continue;
        lines.push_back(row(className(c), chanceText(m, drawsOfHold(played)), chanceText(t, drawsOfHold(best))));
    }
    // Draws that no paying class claimed are the losing ones, hence the two totals kept in the
    // loop.
    lines.push_back(row("Pays nothing", chanceText(drawsOfHold(played) - payingMine, drawsOfHold(played)),
                        chanceText(drawsOfHold(best) - payingTheirs, drawsOfHold(best))));
    return lines;
}

}  // namespace analysis
