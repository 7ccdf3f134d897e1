// gemdraw --stats: the player's all-time statistics, for people or (--tsv)
// for scripts; --reset starts them afresh, the old file kept.
#include "stats/stats.h"

#include <cstdio>
#include <string>

#include "commands/command_line.h"
#include "platform/journal.h"
#include "platform/player_files.h"
#include "platform/setaside.h"

namespace commands {

namespace {

// The file as the player finds it: the folder in use, absolute.
std::string shownPath() { return platform::playerFolderInUse() + "/" + stats::kStatsFileName; }

int startAfresh() {
    using stats::kStatsFileName;
    const std::string file = platform::playerFilePath(kStatsFileName);
    // No game writes the file while it moves; the journal first lets go of
    // what it held for it, so that the old figures do not come back.
    platform::FileStep step;
    step.commit();
    if (!platform::pathExists(file)) {
        std::printf("No statistics kept yet (no %s): nothing to start afresh.\n", shownPath().c_str());
        return 0;
    }
    const std::string keptAs = platform::setAside(file, file + "." + platform::localDateStamp());
    if (keptAs.empty()) {
        std::fprintf(stderr, "gemdraw: %s cannot be renamed; the statistics are as they were\n", kStatsFileName);
        return 1;
    }
    std::printf("All-time statistics start afresh; the old figures are kept in %s.\n", keptAs.c_str());
    return 0;
}

}  // namespace

int runStats(const CommandLine& command) {
    using stats::kStatsFileName;
    if (command.reset) return startAfresh();
    const stats::Loaded l = stats::loadFile();
    if (l.result == stats::LoadResult::SetAside) {
        std::fprintf(stderr, "gemdraw: %s: %s; it is kept as %s and counting starts afresh\n", kStatsFileName,
                     l.why.c_str(), l.keptAs.c_str());
        return 1;
    }
    if (l.result == stats::LoadResult::Unreadable) {
        std::fprintf(stderr, "gemdraw: %s: %s\n", kStatsFileName, l.why.c_str());
        return 1;
    }
    const bool tsv = command.tsv;
    if (l.result == stats::LoadResult::Fresh && !platform::pathExists(platform::playerFilePath(kStatsFileName))) {
        // For people, no page of zeros; scripts still get every figure.
        const std::string none = "no statistics yet: there is no " + shownPath();
        if (!tsv) {
            std::printf("No statistics yet: there is no %s.\n", shownPath().c_str());
            return 0;
        }
        std::fprintf(stderr, "gemdraw: %s\n", none.c_str());
    }
    if (tsv) std::printf("figure\tvalue\n");
    else std::printf("All-time statistics (%s)\n\n", shownPath().c_str());
    bool payingSeen = false;
    for (const stats::FigureRow& r : stats::figureRows(l.figures, tsv)) {
        if (tsv) {
            std::printf("%s\t%s\n", r.key.c_str(), r.value.c_str());
            continue;
        }
        if (r.paying && !payingSeen) {
            payingSeen = true;
            std::printf("\nPaying hands\n");
        }
        std::printf("%-26s%14s\n", r.label.c_str(), r.value.c_str());
    }
    // The strategy chart lines the hands met while the trainer judged by a chart.
    const std::vector<std::string> byLine = stats::chartLineRows(l.figures, tsv);
    if (!byLine.empty() && !tsv) std::printf("\n");
    for (const std::string& row : byLine) std::printf("%s\n", row.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
