// The statistics as rows of figures, for the F5 box and gemdraw --stats.
#include <cstdio>

#include "engine/evaluate.h"
#include "rules/rules.h"
#include "stats/stats.h"

namespace stats {

namespace {

// An undefined percentage must stay distinct from a true zero: people see "-", while scripts get
// an empty field, so the row keeps its columns.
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

// Only the percentages depend on forScripts; amounts and counts read the same either way. With 200
// bet and 190 paid, net is -10 and the return 95.00%. The paying rows come last, in class order,
// and carry the flag that lets callers set them apart.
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
        // These are the keys the statistics file is written with, so scripts and the file name a
        // paying hand alike.
        rows.push_back({label, c == 2 ? engine::kPayingPairKey : engine::handClassKey[static_cast<size_t>(c)],
                        std::to_string(f.wins[static_cast<size_t>(c)]), true});
    }
    return rows;
}

std::vector<std::string> chartLineRows(const Figures& f, bool forScripts) {
    std::vector<std::string> rows;
    char buf[200];
    if (forScripts) {
        // With no tallies even the heading row is left out, so the caller gets an empty list.
        if (f.byLine.empty()) return rows;
        rows.push_back("chart_line\ttier\tsection\tdecided\tmisses\tmiss_rate_percent\tcost\tname");
        // The map is sorted by tier, section and name as text, so "expert" comes before
        // "intermediate" and "joker" before "no_joker".
        for (const auto& [line, t] : f.byLine) {
            // The casts make the counts match %llu whatever type uint64_t is on the platform. With
            // 12 decided and 3 missed the rate is 25.00.
            std::snprintf(buf, sizeof buf, "chart_line\t%s\t%s\t%llu\t%llu\t%.2f\t%.2f\t", line.tier.c_str(),
                          line.section.c_str(), static_cast<unsigned long long>(t.decided),
                          static_cast<unsigned long long>(t.misses),
                          100.0 * static_cast<double>(t.misses) / static_cast<double>(t.decided), t.cost);
            // The name is joined on outside the buffer, so its length is not bound by buf.
            rows.push_back(buf + line.name);
        }
        return rows;
    }
    std::string heading;
    for (const auto& [line, t] : f.byLine) {
        const std::string here =
            "By the " + line.tier + " chart, " + (line.section == "joker" ? "joker dealt" : "joker not dealt");
        // Sorting keeps lines of one tier and section together, so each heading appears once; the
        // empty start makes the first line open one.
        if (here != heading) {
            heading = here;
            std::snprintf(buf, sizeof buf, "%-40s %7s %7s %6s %10s", heading.c_str(), "Decided", "Misses", "Rate",
                          "Cost");
            rows.push_back(buf);
        }
        const std::string name = line.name.size() > 39 ? line.name.substr(0, 38) + "~" : line.name;
        // Two blanks and 38 columns match the heading's 40, and five digits with the percent sign
        // match its 6 for the rate.
        std::snprintf(buf, sizeof buf, "  %-38s %7llu %7llu %5.1f%% %10s", name.c_str(),
                      static_cast<unsigned long long>(t.decided), static_cast<unsigned long long>(t.misses),
                      100.0 * static_cast<double>(t.misses) / static_cast<double>(t.decided),
                      rules::FormatMoney(t.cost, 0).c_str());
        rows.push_back(buf);
    }
    return rows;
}

}  // namespace stats
