/*
 * Keeps a queue of misplays and decides which to ask next by spaced repetition. A misplay comes in
 * through addMisplay, is chosen by nextItem and goes back through answerItem, which moves it up a
 * box or sends it to the first. The queue's turn is the clock they share: it counts answers, not
 * time, and an item is due once the turn has reached its due value. Item positions shift when an
 * item is erased, so an index holds only until the next change. encodeQueue and decodeQueue turn
 * the queue into lines of text and back, and must agree on field order and on the limits.
 */
#include "history/queue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "analysis/analysis.h"
#include "analysis/paytable.h"
#include "engine/hand_text.h"
#include "history/deals.h"
#include "history/fields.h"
#include "rules/decimal_text.h"
#include "rules/money.h"

namespace history {

namespace {

// Doubles with each box: 1 turn for box 1, 2 for box 2, 4 for box 3. The box must be at least 1,
// or the shift count would be negative.
uint64_t intervalOfBox(int box) { return uint64_t{1} << (box - 1); }

// A name is written bare between spaces on one line, so a space or control character in it would
// break the item apart when read back.
bool isLineName(std::string_view s) {
    if (s.empty() || s.size() > 80) return false;
    for (char c : s)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// In the order encodeQueue writes them; decodeQueue uses the same positions to index its values
// and to name a bad one.
constexpr std::array<const char*, 9> kItemFields = {"cards", "played", "best", "line-played", "line-best",
                                                    "cost",  "times",  "box",  "due"};

}  // namespace

// A cheap mistake made often can outrank a dear one: 0.05 made three times gives 0.15, ahead of
// 0.12 made once.
double priority(const ReviewItem& item) { return item.cost * item.times; }

// Lines are compared only when both items have them; an item made without a chart is matched by
// its hold patterns within the class instead.
bool sameItem(const ReviewItem& a, const ReviewItem& b) {
    if (a.classIndex != b.classIndex) return false;
    if (!a.lineBest.empty() && !b.lineBest.empty()) return a.linePlayed == b.linePlayed && a.lineBest == b.lineBest;
    return samePattern(a.classIndex, a.played, b.played) && samePattern(a.classIndex, a.best, b.best);
}

// Wider than sameItem: with lines on both sides the class is not compared, so different deals
// decided by the same two lines count as one pair.
bool samePair(const ReviewItem& a, const ReviewItem& b) {
    if (!a.lineBest.empty() && !b.lineBest.empty()) return a.linePlayed == b.linePlayed && a.lineBest == b.lineBest;
    return sameItem(a, b);
}

// Returns where the misplay now stands in the queue. A repeat goes back to box 1, due at once, and
// takes the latest cost, while its lines stay as first stored. The turn does not move here.
size_t addMisplay(ReviewQueue& q, const ReviewItem& misplay) {
    for (size_t i = 0; i < q.items.size(); ++i) {
        ReviewItem& it = q.items[i];
        if (!sameItem(it, misplay)) continue;
        ++it.times;
        it.box = 1;
        it.due = q.turn;
        it.cost = misplay.cost;
        return i;
    }
    ReviewItem fresh = misplay;
    fresh.times = 1;
    fresh.box = 1;
    fresh.due = q.turn;
    q.items.push_back(fresh);
    if (q.items.size() <= kMaxItems) return q.items.size() - 1;
    // Full: the item worth least to review makes room (never the new one).
    size_t least = 0;
    // Stops short of the last place, where the new item was just put. On equal priority the older
    // place goes.
    for (size_t i = 1; i + 1 < q.items.size(); ++i)
        if (priority(q.items[i]) < priority(q.items[least])) least = i;
    q.items.erase(q.items.begin() + static_cast<std::ptrdiff_t>(least));
    return q.items.size() - 1;
}

// True when the item has left the queue, which from box 1 takes kBoxes right answers in a row.
// Right in box 1 at turn 10 gives box 2, due at 12, with the turn now 11; wrong gives due 11, so
// it may be asked again straight away.
bool answerItem(ReviewQueue& q, size_t i, bool right) {
    const uint64_t now = q.turn++;
    ReviewItem& it = q.items[i];
    if (!right) {
        ++it.times;
        it.box = 1;
        it.due = now + 1;
        return false;
    }
    // After the erase the reference to the item no longer refers to it, so nothing may use it
    // before the return.
    if (it.box == kBoxes) {
        q.items.erase(q.items.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    ++it.box;
    it.due = now + intervalOfBox(it.box);
    return false;
}

std::vector<std::vector<size_t>> itemsByPair(const ReviewQueue& q) {
    // Items are one of a kind: without lines each is a pair of its own;
    // with them, those of the same two lines go together.
    std::vector<std::vector<size_t>> groups;
    std::vector<double> total;
    std::map<std::pair<std::string, std::string>, size_t> byLines;
    for (size_t i = 0; i < q.items.size(); ++i) {
        const ReviewItem& it = q.items[i];
        size_t g = groups.size();
        // try_emplace gives the group already known for these lines, or records the next free
        // number; either way, a number equal to groups.size() means the group has yet to be made.
        if (!it.lineBest.empty()) g = byLines.try_emplace({it.linePlayed, it.lineBest}, groups.size()).first->second;
        if (g == groups.size()) {
            groups.emplace_back();
            total.push_back(0);
        }
        groups[g].push_back(i);
        total[g] += priority(it);
    }
    std::vector<size_t> order(groups.size());
    for (size_t g = 0; g < order.size(); ++g) order[g] = g;
    // Stable, so pairs with equal totals keep the order in which they first appear in the queue.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return total[a] > total[b]; });
    std::vector<std::vector<size_t>> sorted;
    for (size_t g : order) sorted.push_back(std::move(groups[g]));
    return sorted;
}

// Returns -1 only for an empty queue. Two due items of one pair at 0.2 each total 0.4 and go ahead
// of a lone item at 0.3; within the pair, the item of highest priority is asked.
int nextItem(const ReviewQueue& q) {
    if (q.items.empty()) return -1;
    // The due items' pairs, by their total priority.
    int bestGroupItem = -1;
    double bestTotal = -1;
    for (const std::vector<size_t>& group : itemsByPair(q)) {
        double total = 0;
        int top = -1;
        for (size_t i : group) {
            if (q.items[i].due > q.turn) continue;
            total += priority(q.items[i]);
            if (top < 0 || priority(q.items[i]) > priority(q.items[static_cast<size_t>(top)]))
                top = static_cast<int>(i);
        }
        if (top >= 0 && total > bestTotal) {
            bestTotal = total;
            bestGroupItem = top;
        }
    }
    if (bestGroupItem >= 0) return bestGroupItem;
    // With nothing due, the item due soonest is asked early, the higher priority first on a tie,
    // so a drill need not wait.
    size_t first = 0;
    for (size_t i = 1; i < q.items.size(); ++i) {
        const ReviewItem &a = q.items[i], &b = q.items[first];
        if (a.due < b.due || (a.due == b.due && priority(a) > priority(b))) first = i;
    }
    return static_cast<int>(first);
}

std::string encodeQueue(const ReviewQueue& q) {
    std::string text = std::string(kQueueVersionLine) + "\nturn=" + std::to_string(q.turn) +
                       "\nhistory=" + std::to_string(q.historyUpTo) + "\n";
    const auto& classes = analysis::dealClasses();
    // The cards written are the class's own, not those the player was dealt, and the hold patterns
    // refer to their places. A missing line is written as a dash, because decodeQueue refuses an
    // empty name.
    for (const ReviewItem& it : q.items) {
        text += "item cards=";
        for (int j = 0; j < 5; ++j) {
            if (j > 0) text += ',';
            engine::appendCardText(text, cardOfNumber(classes[it.classIndex].card[j]));
        }
        text += " played=" + holdPattern(it.played) + " best=" + holdPattern(it.best);
        text += " line-played=" + (it.linePlayed.empty() ? std::string("-") : it.linePlayed);
        text += " line-best=" + (it.lineBest.empty() ? std::string("-") : it.lineBest);
        text += " cost=" + rules::decimalText(it.cost) + " times=" + std::to_string(it.times) +
                " box=" + std::to_string(it.box) + " due=" + std::to_string(it.due) + "\n";
    }
    return text;
}

// Builds a separate queue and moves it to the caller's only at the end, so when it returns false
// the caller's queue is as it was and the reason is in why.
bool decodeQueue(std::string_view text, ReviewQueue& out, std::string& why) {
    if (text.size() > kMaxQueueBytes) {
        why = "the file is too large";
        return false;
    }
    // The closing newline also guarantees that the search for a line's end below finds one.
    if (text.empty() || text.back() != '\n') {
        why = text.empty() ? "the file is empty" : "the file is cut short";
        return false;
    }
    ReviewQueue q;
    const auto& classes = analysis::dealClasses();
    std::map<uint32_t, std::vector<size_t>> itemsOfClass;  // an item given twice is one of the same class
    size_t at = 0;
    int lineNo = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        auto bad = [&](const std::string& what) {
            why = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (lineNo == 1) {
            if (line != kQueueVersionLine) {
                why = "not a review queue of this version";
                return false;
            }
            continue;
        }
        // The limit of half the range leaves room to add the longest interval to the turn when an
        // item's due value is checked.
        if (lineNo == 2) {
            if (line.substr(0, 5) != "turn=" || !parseWhole(line.substr(5), q.turn, UINT64_MAX / 2))
                return bad("bad turn");
            continue;
        }
        if (lineNo == 3) {
            if (line.substr(0, 8) != "history=" || !parseWhole(line.substr(8), q.historyUpTo, UINT64_MAX / 2))
                return bad("bad history mark");
            continue;
        }
        if (line.substr(0, 5) != "item ") return bad("not an item");
        std::vector<std::string_view> value;
        size_t from = 5;
        for (const char* field : kItemFields) {
            const std::string_view name = field;
            const size_t stop = std::min(line.find(' ', from), line.size());
            const std::string_view word = line.substr(from, stop - from);
            if (word.size() <= name.size() || word.substr(0, name.size()) != name || word[name.size()] != '=')
                return bad("'" + std::string(name) + "' expected");
            value.push_back(word.substr(name.size() + 1));
            from = stop + 1;
        }
        if (from < line.size()) return bad("too many fields");
        auto badValue = [&](size_t field) { return bad("bad value for '" + std::string(kItemFields[field]) + "'"); };
        ReviewItem it;
        // The cards: a class's own deal, as this file writes it.
        const std::vector<std::string_view> named = splitOn(value[0], ',');
        std::array<engine::Card, 5> cards{};
        if (named.size() != 5) return badValue(0);
        for (size_t j = 0; j < 5; ++j)
            if (!engine::parseCardText(named[j], cards[j])) return badValue(0);
        // Validity is tested first, so only a valid hand is looked up among the classes.
        const DealInClass d = analysis::isValidHand(cards.data()) ? classOfDeal(cards) : DealInClass{};
        if (d.index == kNoClass) return badValue(0);
        std::string again;
        for (int j = 0; j < 5; ++j) {
            if (j > 0) again += ',';
            engine::appendCardText(again, cardOfNumber(classes[d.index].card[j]));
        }
        // The same deal in another order or other suits is refused: the holds are read by place,
        // and would point at different cards.
        if (again != value[0]) return badValue(0);
        it.classIndex = d.index;
        if (!parseHoldPattern(value[1], it.played)) return badValue(1);
        if (!parseHoldPattern(value[2], it.best) || it.best == it.played) return badValue(2);
        if (value[3] != "-") {
            if (!isLineName(value[3])) return badValue(3);
            it.linePlayed = std::string(value[3]);
        }
        if (value[4] != "-") {
            if (!isLineName(value[4])) return badValue(4);
            it.lineBest = std::string(value[4]);
        }
        // Both lines or neither, since sameItem and samePair test only the best line before
        // comparing both.
        if (it.linePlayed.empty() != it.lineBest.empty()) return badValue(4);
        if (!rules::parseAmount(value[5], it.cost) || it.cost <= 0 || it.cost > 1e7) return badValue(5);
        uint64_t whole = 0;
        if (!parseWhole(value[6], whole, UINT32_MAX) || whole == 0) return badValue(6);
        it.times = static_cast<uint32_t>(whole);
        if (!parseWhole(value[7], whole, kBoxes) || whole == 0) return badValue(7);
        it.box = static_cast<int>(whole);
        // No answer can set a due value further ahead than the last box's interval, so a larger
        // one did not come from this queue.
        if (!parseWhole(value[8], it.due, q.turn + intervalOfBox(kBoxes))) return badValue(8);
        // sameItem needs equal classes, so comparing within the class is enough to find a repeat.
        auto& ofClass = itemsOfClass[it.classIndex];
        for (size_t other : ofClass)
            if (sameItem(q.items[other], it)) return bad("an item given twice");
        ofClass.push_back(q.items.size());
        if (q.items.size() == kMaxItems) return bad("too many items");
        q.items.push_back(std::move(it));
    }
    // Text with no items is a valid queue, but the version, turn and history lines must all be
    // there.
    if (lineNo < 3) {
        why = lineNo < 2 ? "the turn is missing" : "the history mark is missing";
        return false;
    }
    out = std::move(q);
    return true;
}

}  // namespace history
