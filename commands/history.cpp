// gemdraw --history: the last hands played, one a line with what each
// misplay cost, for people or (--tsv) for scripts; --errors the misplays
// only, --last=N the last N of them.
#include <cstdio>
#include <string>

#include "commands/command_line.h"
#include "history/listing.h"
#include "history/store.h"

namespace commands {

int runHistory(const CommandLine& command) {
    using history::kHistoryFileName;
    const history::LoadedHistory l = history::loadHistory();
    if (l.result == history::Load::SetAside) {
        std::fprintf(stderr, "gemdraw: %s: %s; it is kept as %s and the history starts afresh\n", kHistoryFileName,
                     l.why.c_str(), l.keptAs.c_str());
        return 1;
    }
    if (l.result == history::Load::Unreadable) {
        std::fprintf(stderr, "gemdraw: %s: %s\n", kHistoryFileName, l.why.c_str());
        return 1;
    }
    const auto hands = history::selectHands(l.hands, command.errorsOnly, static_cast<size_t>(command.last));
    if (command.tsv) {
        std::printf("%s\n", history::tsvHeading().c_str());
        for (const history::HandRecord* h : hands) std::printf("%s\n", history::tsvLine(*h).c_str());
    } else if (hands.empty()) {
        std::printf(l.hands.empty() ? "No hands in the history yet.\n" : "No misplays in the history.\n");
    } else {
        std::printf("%s\n", history::listHeading().c_str());
        for (const history::HandRecord* h : hands) std::printf("%s\n", history::listLine(*h, false).c_str());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
