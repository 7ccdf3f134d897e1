// The statistics as rows of figures, and gemdraw --stats [--tsv] [--reset].
#include <algorithm>
#include <cstdio>

#include "platform/player_files.h"
#include "platform/setaside.h"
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

// Works on its own copy, so the shared row name keeps its padding; only blanks at the end go.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool has(const std::vector<std::string>& args, const char* what) {
    return std::find(args.begin(), args.end(), what) != args.end();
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
    // Indexed by hand class: the first two entries only hold places, and the loop starts at 2.
    static const char* const kWinKeys[13] = {
        "",           "",           "paying-pair",    "two-pairs",      "three-of-a-kind", "straight",
        "flush",      "full-house", "four-of-a-kind", "straight-flush", "five-of-a-kind",  "royal-with-joker",
        "royal-flush"};
    for (int c = 2; c <= 12; ++c) {
        // The row names begin at class 3, hence the offset: class 3 reads entry 0 and class 12
        // entry 9.
        const std::string label = c == 2 ? "Paying pair" : trimmed(rules::payoffRowName[static_cast<size_t>(c - 3)]);
        rows.push_back({label, kWinKeys[c], std::to_string(f.wins[static_cast<size_t>(c)]), true});
    }
    return rows;
}

// Returns -1 without --stats, so the caller can tell that nothing was done; otherwise 0 for
// success and 1 for a failure told on standard error. Switches may come in any order, and --reset
// wins over --tsv because it returns first.
int RunStatsCommand(const std::vector<std::string>& args) {
    if (!has(args, "--stats")) return -1;
    if (has(args, "--reset")) {
        const std::string file = platform::playerFilePath(kStatsFileName);
        if (!platform::pathExists(file)) {
            std::printf("No statistics kept yet: nothing to start afresh.\n");
            return 0;
        }
        // Renaming is enough to start afresh, since a missing file loads as zero figures. An empty
        // name back means the rename failed.
        const std::string keptAs = platform::setAside(file, file + "." + platform::localDateStamp());
        if (keptAs.empty()) {
            std::fprintf(stderr, "gemdraw: %s cannot be renamed; the statistics are as they were\n", kStatsFileName);
            return 1;
        }
        std::printf("All-time statistics start afresh; the old figures are kept in %s.\n", keptAs.c_str());
        return 0;
    }
    // Loading may itself move a damaged file away, so even a plain --stats can change the folder.
    // A missing file gives Fresh, which passes both checks below and prints zero counts.
    const Loaded l = loadFile();
    if (l.result == LoadResult::SetAside) {
        std::fprintf(stderr, "gemdraw: %s: %s; it is kept as %s and counting starts afresh\n", kStatsFileName,
                     l.why.c_str(), l.keptAs.c_str());
        return 1;
    }
    // Covers a folder that is busy as well as a bad file that could not be moved, so no new name
    // is told.
    if (l.result == LoadResult::Unreadable) {
        std::fprintf(stderr, "gemdraw: %s: %s\n", kStatsFileName, l.why.c_str());
        return 1;
    }
    const bool tsv = has(args, "--tsv");
    if (tsv) std::printf("figure\tvalue\n");
    else std::printf("All-time statistics (%s)\n\n", kStatsFileName);
    bool payingSeen = false;
    for (const FigureRow& r : figureRows(l.figures, tsv)) {
        if (tsv) {
            std::printf("%s\t%s\n", r.key.c_str(), r.value.c_str());
            continue;
        }
        // One heading is enough because figureRows puts the paying hands together at the end.
        if (r.paying && !payingSeen) {
            payingSeen = true;
            std::printf("\nPaying hands\n");
        }
        std::printf("%-26s%14s\n", r.label.c_str(), r.value.c_str());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace stats
