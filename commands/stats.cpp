// gemdraw --stats: the player's all-time statistics, for people or (--tsv)
// for scripts; --reset starts them afresh, the old file kept.
#include "stats/stats.h"

#include <cstdio>
#include <string>

#include "commands/command_line.h"
#include "platform/player_files.h"
#include "platform/setaside.h"

namespace commands {

namespace {

int startAfresh() {
    using stats::kStatsFileName;
    const std::string file = platform::playerFilePath(kStatsFileName);
    if (!platform::pathExists(file)) {
        std::printf("No statistics kept yet: nothing to start afresh.\n");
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
    if (tsv) std::printf("figure\tvalue\n");
    else std::printf("All-time statistics (%s)\n\n", kStatsFileName);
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
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
