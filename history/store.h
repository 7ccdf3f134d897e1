// The history's files in the current directory: GEMDRAW.HIS, a hand added at
// its end after every hand, and GEMDRAW.REV, the review queue, written again
// (atomically) when it changes. A file that is damaged or not ours is never
// written over: it is renamed NAME.bad (or .bad-2 ...) and started afresh.
#pragma once

#include <string>
#include <vector>

#include "history/queue.h"
#include "history/record.h"
#include "platform/files.h"

namespace history {

enum class Load { Fresh, Loaded, SetAside, Unreadable };

struct LoadedHistory {
    Load result = Load::Fresh;
    std::vector<HandRecord> hands;  // oldest first
    std::string keptAs;             // SetAside: the damaged file's new name
    std::string why;                // SetAside, Unreadable
};
// The whole history; a bad file is set aside.
LoadedHistory loadHistory();

struct Added {
    platform::FileResult result;
    uint64_t number = 0;  // the number the hand was given
    std::string keptAs;   // a bad file found on the way, set aside
    std::string why;
};
// Adds a hand to the file: numbered after the file's last hand, after the
// torn end of a write that was cut off; when the file is full, its oldest
// block of hands goes (the file written again whole, atomically).
Added addHand(HandRecord hand);

struct LoadedQueue {
    Load result = Load::Fresh;
    ReviewQueue queue;
    std::string keptAs, why;
};
LoadedQueue loadQueue();
platform::FileResult saveQueue(const ReviewQueue& q);

}  // namespace history
