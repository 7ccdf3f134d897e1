/*
 * Turns the outcome counts of a hold into chances by hand class, and those chances into text.
 * payingChances adds up the outcomes that pay into one entry per class; whyLines packs such
 * entries, in the order given, into lines. No state is kept between calls.
 */
#include "history/why.h"

#include <algorithm>
#include <cstdio>

#include "analysis/paytable.h"
#include "rules/rules.h"

namespace history {

namespace {

std::string className(int handClass) {
    // Class 2 is named here because the table's rows begin at class 3: class 3 reads row 0, and a
    // class below 2 would wrap to a huge index.
    if (handClass == 2) return "Pair";
    std::string name = rules::payoffRowName[static_cast<size_t>(handClass - 3)];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace

std::vector<PayingChance> payingChances(const analysis::OutcomeCounts& counts, unsigned mask,
                                        const analysis::Pays& pays) {
    const double draws = analysis::drawsOfHold(mask);
    // An entry whose handClass stays 0 was reached by no paying outcome, and the last loop skips
    // it.
    std::array<PayingChance, 13> byClass{};
    for (int o = 0; o < analysis::kOutcomes; ++o) {
        const double value = analysis::outcomeValue(pays, o);
        if (value == 0 || counts[static_cast<size_t>(o)] == 0) continue;
        const int c = analysis::handClassOfOutcome(o);
        PayingChance& p = byClass[static_cast<size_t>(c)];
        p.handClass = c;
        p.chance += counts[static_cast<size_t>(o)] / draws;
        // Outcomes of one class add up: 9 of 47 draws at a value of 6 bring 0.1915 to chance and
        // 1.149 to perCoin.
        p.perCoin += counts[static_cast<size_t>(o)] / draws * value;
    }
    std::vector<PayingChance> out;
    for (int c = 12; c >= 2; --c)
        if (byClass[static_cast<size_t>(c)].handClass != 0) out.push_back(byClass[static_cast<size_t>(c)]);
    return out;
}

std::vector<std::string> whyLines(const std::vector<PayingChance>& chances, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    for (const PayingChance& p : chances) {
        char buf[80];
        // Small chances keep their figures: a royal flush is 1 in tens of thousands.
        if (p.chance >= 0.001)
            std::snprintf(buf, sizeof buf, "%s %.2f%%", className(p.handClass).c_str(), 100 * p.chance);
        else std::snprintf(buf, sizeof buf, "%s 1 in %.0f", className(p.handClass).c_str(), 1 / p.chance);
        const std::string item = buf;
        // The 2 is the gap between items: at width 20, a line of 10 takes an item of 8 but not one
        // of 9.
        if (!line.empty() && line.size() + 2 + item.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += "  ";
        line += item;
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.empty()) lines.push_back("no paying hand");
    return lines;
}

}  // namespace history
