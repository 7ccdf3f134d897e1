// The statistics box: this session and all time side by side,
// the money and play figures on the left, the paying hands on the right.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "console/screen.h"
#include "stats/stats.h"

namespace stats {

console::Panel statisticsPanel() {
    const auto now = figureRows(session, false);
    const auto ever = figureRows(allTime, false);
    std::vector<std::string> left, right;
    char buf[160];
    // Each value column a blank wider than any amount under ten million
    // dollars, either sign: the session's and all time's never run together.
    std::snprintf(buf, sizeof buf, "%-18s%12s%12s", "", "Session", "All time");
    left.push_back(buf);
    std::snprintf(buf, sizeof buf, "%-15s%8s%9s", "Paying hands", "Session", "All time");
    right.push_back(buf);
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].paying) {
            std::snprintf(buf, sizeof buf, "%-15s%8s%9s", now[i].label.substr(0, 15).c_str(), now[i].value.c_str(),
                          ever[i].value.c_str());
            right.push_back(buf);
        } else {
            std::snprintf(buf, sizeof buf, "%-18s%12s%12s", now[i].label.substr(0, 18).c_str(), now[i].value.c_str(),
                          ever[i].value.c_str());
            left.push_back(buf);
        }
    }
    std::vector<std::string> lines;
    const size_t rows = std::max(left.size(), right.size());
    for (size_t r = 0; r < rows; ++r) {
        std::string l = r < left.size() ? left[r] : "";
        l.resize(42, ' ');
        lines.push_back(l + "  " + (r < right.size() ? right[r] : ""));
    }
    // The chart lines the player's hands met, all time: scrolled to below.
    const std::vector<std::string> byLine = chartLineRows(allTime, false);
    if (!byLine.empty()) {
        lines.push_back("");
        lines.insert(lines.end(), byLine.begin(), byLine.end());
    }
    return {"Statistics", std::move(lines), "Esc or F5 closes", {console::keyEsc, console::keyF5}};
}

}  // namespace stats
