// Practice hands at the table: the drills (from the review queue, from the
// close calls of the rules in force, from a chart line) and a hand of the
// history dealt again. A practice hand is dealt, held and drawn as any
// other, but it takes no money from the stake and pays none, and neither the
// statistics nor the history count it: only the drill's own figures and the
// review queue do. After the hold, a box says whether it was the best, with
// both holds side by side.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/panel.h"
#include "engine/betting.h"
#include "history/drill.h"
#include "history/queue.h"
#include "history/record.h"

namespace history {

enum class DrillKind { None, Review, Close, Line };

// The table's way of showing a box (console::showPanel or
// graphics::showPanel); returns the key that closed it.
using BoxShower = uint8_t (*)(const console::Panel& panel);

struct DrillFigures {
    uint32_t hands = 0, right = 0;
    double costPerBet = 0;  // what the wrong holds gave up, per bet, added up
    double costDollars = 0;
};

struct PracticeState {
    DrillKind kind = DrillKind::None;
    std::string line;  // a line drill's line (its key)
    engine::RandomStream rng{};
    ClassPool pool;             // close calls, or a line's classes
    analysis::Pays poolPays{};  // the rules the pool was found under
    struct ClosePool {
        analysis::Pays pays{};
        ClassPool pool;
    };
    std::array<ClosePool, 2> closePools;  // the close calls with fewer coins and with five
    bool replayNext = false;              // the next deal is a hand of the history
    std::array<engine::Card, 5> replayCards{};
    uint64_t replayNumber = 0;
    uint8_t replayCoins = 1;      // the hand is bet as it was
    bool handIsPractice = false;  // the hand on the table
    DrillDeal deal;               // its cards, class and queue item
    bool handIsReplay = false;
    rules::Money stake = 0;  // the stake, as practice leaves it
    DrillFigures figures;
    std::string pairPoolKey;  // the pair of lines pairPool was drawn for
    ClassPool pairPool;
    ReviewQueue queue;
    bool queueLoaded = false;
    bool queueSaveTold = false;
    bool historySaveTold = false;
    std::string notice;   // for the key line: a file set aside
    HandRecord lastHand;  // the last hand on the table, for F3 between hands
    bool haveLastHand = false;
    bool lastHandPractice = false;
    std::vector<HandRecord> waiting;  // hands of real play for the statistics' next step
    uint64_t lastNumber = 0;          // the last number this run gave a hand
};
extern PracticeState practice;

// The queue as the game keeps it: read on first use, a bad file set aside.
ReviewQueue& reviewQueue();
// A misplay of a hand (holds of its places) under these rules as an item of
// the queue, its lines named where the chart of those rules has been made.
ReviewItem reviewItemOf(const std::array<engine::Card, 5>& dealt, uint8_t played, uint8_t best, double costPerCoin,
                        const analysis::Pays& pays);

// Starts a drill from the next deal (a drill under way ends first). False,
// with why in practice.notice, when it has nothing to deal (an empty queue,
// a line of no chart). A line drill without a line given takes the line
// the player's costliest misplays should have been played by, or else the
// line that decides the most deals (the chart is made for it).
bool startDrill(DrillKind kind, const std::string& line = "");
// Ends the drill; its figures for the box that says how it went.
std::vector<std::string> endDrill();
bool drillOn();
std::string drillName(DrillKind kind);
// The next deal is this hand of the history, as a practice hand.
void replayNext(const HandRecord& h);

// After the deal's shuffle, before the cards are dealt: when the hand is a
// practice hand, its five cards are put on top of the pack and the stake
// goes back to what it was before the betting (bet says); a hand of the
// history is bet with its own coins. True for a practice hand: the table
// shows its bet and stake again.
bool stackPracticeHand(const engine::BetState& bet);
bool inPracticeHand();

// The draw key of a practice hand: the holds judged, the box, the draw (the
// table's, which shows the result but pays nothing in practice), the
// drill's figures and the queue. Always draws.
void drawPractice(BoxShower show, void (*draw)());
// Esc on a practice hand: nothing counted, the stake as it was.
void abandonPractice();

// The key line in a drill or a replay: what is on and its keys; else the
// table's own.
std::string keyLine(std::string_view tableLine, bool holding);
// A notice of the history's for the key line: a file set aside, a file
// that could not be written ("" when there is none, or it was taken).
std::string takeNotice();

// F3 between hands: the last hand as the history shows it (the holds side
// by side, the draw as it fell); Esc or F3 closes it.
console::Panel lastHandPanel();

// The box of the drill key (F8): the drills to choose from, or the end of the
// one under way.
void drillKey(BoxShower show);

void resetPractice();

}  // namespace history
