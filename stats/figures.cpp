// The statistics as rows of figures, for the F5 box and gemdraw --stats.
#include <cstdio>

#include "engine/evaluate.h"
#include "rules/rules.h"
#include "stats/stats.h"

namespace stats {

namespace {

std::string percentText(bool defined, double p, bool forScripts) {
    if (!defined) return forScripts ? "" : "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, forScripts ? "%.2f" : "%.2f%%", p);
    return buf;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::vector<FigureRow> figureRows(const Figures& f, bool forScripts) {
    auto money = [](double v) { return rules::FormatMoney(v, 0); };
    std::vector<FigureRow> rows = {
        {"Hands played", "hands", std::to_string(f.hands)},
        {"Hands given up", "abandoned", std::to_string(f.abandoned)},
        {"Dollars bet", "bet", money(f.bet)},
        {"Dollars paid", "paid", money(f.paid)},
        {"Net", "net", money(net(f))},
        {"Return", "return-percent", percentText(f.bet > 0, returnPercent(f), forScripts)},
        {"EV of holds played", "ev-played", money(f.evPlayed)},
        {"EV of best holds", "ev-best", money(f.evBest)},
        {"Play accuracy", "accuracy-percent", percentText(f.evBest > 0, accuracyPercent(f), forScripts)},
        {"Misplays", "misplays", std::to_string(f.misplays)},
        {"Cost of misplays", "misplay-cost", money(f.misplayCost)},
    };
    for (int c = 2; c <= 12; ++c) {
        const std::string label = c == 2 ? "Paying pair" : trimmed(rules::payoffRowName[static_cast<size_t>(c - 3)]);
        rows.push_back({label, c == 2 ? engine::kPayingPairKey : engine::handClassKey[static_cast<size_t>(c)],
                        std::to_string(f.wins[static_cast<size_t>(c)]), true});
    }
    return rows;
}

}  // namespace stats
