// The review queue: the player's own misplays, to be dealt again in drills.
// Each item is a suit class of deals (the deal with its suits renamed) and
// the pair of what was played and what should have been: the pair of strategy
// chart lines where the rules have a chart, else the pair of holds. Items
// are reviewed in five Leitner boxes: a right answer moves an item up a box,
// and once it is answered right in the last box (five times in a row) it
// leaves; a wrong answer, in a drill or in play, puts it back in the first.
// An item in box b is due again 2^(b-1) drill hands after its last answer.
//
// GEMDRAW.REV, beside the statistics:
//
//   gemdraw-review 1
//   turn=57
//   history=1234
//   item cards=KH,KD,9H,2C,JK played=HHDDD best=HHDDH line-played=- line-best=-
//     cost=0.0925 times=3 box=2 due=59
//
// (an item is one line). cards are the class's own deal, in the order and
// with the suits of analysis::dealClasses() (hearts, diamonds, clubs, spades
// for its suits 0..3); played and best are holds of those cards, H held and D
// drawn; the lines are the chart's line names (no blanks) or "-"; cost is in
// coins per coin bet; turn counts the drill hands dealt from the queue;
// history is the number of the last hand of GEMDRAW.HIS whose misplay the
// queue holds: misplays in play are kept in the history with their hand, in
// the statistics' step, and come into the queue when it is next read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cards.h"

namespace history {

constexpr int kBoxes = 5;
// Beyond, the item of least priority goes: more than a player reviews, and
// the file stays small enough to write again with every misplay.
constexpr size_t kMaxItems = 500;

struct ReviewItem {
    uint32_t classIndex = 0;           // in analysis::dealClasses()
    uint8_t played = 0, best = 0;      // holds of the class's cards
    std::string linePlayed, lineBest;  // chart lines; both empty where there is no chart
    double cost = 0;                   // coins per coin bet
    uint32_t times = 1;                // how often it was misplayed
    int box = 1;                       // 1..kBoxes
    uint64_t due = 0;                  // the turn from which it is due
    bool operator==(const ReviewItem&) const = default;
};

// What an item is to be reviewed for.
double priority(const ReviewItem& item);

struct ReviewQueue {
    uint64_t turn = 0;
    uint64_t historyUpTo = 0;  // the last hand of the history whose misplay is in
    std::vector<ReviewItem> items;
    bool operator==(const ReviewQueue&) const = default;
};

// The same item: the same class, and the same pair of lines, or where there
// are no lines holds of the same patterns.
bool sameItem(const ReviewItem& a, const ReviewItem& b);
// The same decision, for drills: the same pair of lines, or with no lines
// the same item.
bool samePair(const ReviewItem& a, const ReviewItem& b);

// A misplay in play or in a drill: a new item in the first box, due now, or
// the item it already is, counted once more and back in the first box.
// Returns its index.
size_t addMisplay(ReviewQueue& q, const ReviewItem& misplay);

// The answer to a drill hand dealt for item i: right moves it up a box (or
// out of the queue from the last), wrong back to the first. True when the
// item left.
bool answerItem(ReviewQueue& q, size_t i, bool right);

// The item a review drill deals next, -1 when the queue is empty: of the
// items due, those of the pair with the highest total priority, and of them
// the one of highest priority; when none is due, the one due first.
int nextItem(const ReviewQueue& q);

// Items grouped by their pair, highest total priority first: index lists.
std::vector<std::vector<size_t>> itemsByPair(const ReviewQueue& q);

constexpr const char* kQueueFileName = "GEMDRAW.REV";
constexpr const char* kQueueVersionLine = "gemdraw-review 1";
constexpr size_t kMaxQueueBytes = 1024 * 1024;

std::string encodeQueue(const ReviewQueue& q);
// False (with why) for anything but a whole file this version wrote.
bool decodeQueue(std::string_view text, ReviewQueue& out, std::string& why);

}  // namespace history
