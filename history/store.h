// The history's files among the player's files: GEMDRAW.HIS, the hands added
// at its end after every hand, and GEMDRAW.REV, the review queue, written
// again when it changes; both in the steps of the player's files
// (platform/journal.h), with the statistics. A file that is damaged or not
// ours is never written over: it is renamed NAME.bad (or .bad-2 ...) and
// started afresh; one that cannot be read stays as it is.
#pragma once

#include <string>
#include <vector>

#include "history/queue.h"
#include "history/record.h"
#include "platform/files.h"
#include "platform/journal.h"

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
// Adds hands to the file in a step of the player's files (under the
// folder's lock, through the journal, with whatever else the step keeps):
// numbered after the file's last hand (and after `after`, the last number
// this game gave), after the torn end of a write that was cut off; when the
// file is full, its oldest block of hands goes first (the file written again
// whole, atomically: whole before and after). The numbers given are in
// hands.
Added addHands(platform::FileStep& step, std::vector<HandRecord>& hands, uint64_t after);
// One hand in a step of its own.
Added addHand(HandRecord hand);

// The hands numbered after `after`, oldest first, as the history stands in
// a step: only the end of the file is read line by line, back to the first
// of them (a line that does not read ends the search: the hands after it
// are given). Empty for a history that is not there or not ours. When the
// file's last hand comes before `after`, the history was started afresh
// since: restarted says so, and all its hands are given.
std::vector<HandRecord> handsAfter(platform::FileStep& step, uint64_t after, bool& restarted);

struct LoadedQueue {
    Load result = Load::Fresh;
    ReviewQueue queue;
    std::string keptAs, why;
};
// The queue as it stands in a step, to be changed in the same step; and in
// a step of its own.
LoadedQueue loadQueue(platform::FileStep& step);
LoadedQueue loadQueue();
void saveQueue(platform::FileStep& step, const ReviewQueue& q);
platform::FileResult saveQueue(const ReviewQueue& q);

}  // namespace history
