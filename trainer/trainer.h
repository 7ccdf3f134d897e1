// The trainer and the counting of every hand: at the draw key the holds are
// judged against the best play of the hand as dealt; with the trainer on a
// misplay is shown before the draw; after the hand the statistics count it
// with its judgement.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "analysis/analysis.h"
#include "console/panel.h"
#include "engine/cards.h"

namespace trainer {

struct Judgement {
    bool known = false;                   // the hand was analysed
    std::array<engine::Card, 5> dealt{};  // places 1..5 as dealt
    uint8_t heldMask = 0;                 // bit i-1: place i held
    uint8_t bestMask = 0;
    double playedPerBet = 0;  // expected return of the holds, in bets
    double bestPerBet = 0;
    bool misplay = false;  // worth less than the best, beyond a tie
};

// The trainer's run-long state; a new run starts from TrainerState{}.
struct TrainerState {
    bool on = false;          // --trainer or F4; kept for the run
    bool afterDraw = false;   // its box after the draw, for play at speed; else before it
    Judgement judged;         // the hand in play, from the draw key until it is counted
    analysis::Advice advice;  // of the judged hand, for the history
};
extern TrainerState state;

// At the draw key, before a card is replaced: the hold of the hand in
// engine::hand judged under the rules and the coins played.
const Judgement& judgeHolds();

// The table's way of showing a box (console::showPanel or
// graphics::showPanel); returns the key that closed it.
using PanelShower = uint8_t (*)(const console::Panel& panel);

// The draw key: judges the holds; with the trainer on and a misplay, asks in
// a box (Enter draws anyway, Esc goes back to holding, F3 opens the exact
// advice with openAdvice and then the box again). True: draw now. With the
// box after the draw, always true.
bool approveDraw(PanelShower show, void (*openAdvice)() = nullptr);
// The draw key as both tables take it: approved, the table's draw (with its
// result and payout), the box of a misplay when it comes after the draw, the
// hand counted. False when the player went back to holding.
bool drawJudged(PanelShower show, void (*draw)(), void (*openAdvice)() = nullptr);

// The trainer's box for a misplay: the best hold and the player's with their
// returns and what the player's costs, then the chance of each paying hand
// for both; before the draw Enter draws, Esc goes back to holding and F3
// opens the exact advice; after it, Enter or Esc closes it.
console::Panel trainerPanel(const Judgement& j, bool afterTheDraw = false);

// F4 while betting: the trainer's settings in a box (T the trainer on or
// off, A its box before or after the draw); Esc or F4 closes it.
console::Panel settingsPanel();
void settingsKey(PanelShower show);

// F4 in the hold phase; the notice for the message line.
std::string toggleTrainer();

// After the result and payout of a drawn hand; after Esc in the hold phase.
void countDrawnHand();
void countAbandonedHand();

void resetTrainer();

}  // namespace trainer
