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
    // Judged by a strategy chart (rules::tableRules.trainerJudges names its
    // tier): the line that decides the dealt hand and the hold it picks, the
    // line the player's hold fits (-1: none), and whether the hold is not
    // the chart's (worth more or less, beyond a tie).
    bool byChart = false;
    int tier = 0;  // strategy::Tier
    int section = 0;
    int chartLine = -1, heldLine = -1;
    std::string chartLineName, heldLineName;
    uint8_t chartMask = 0;
    double chartPerBet = 0;
    bool offChart = false;
};

// The trainer's run-long state; a new run starts from TrainerState{}. Whether
// it is on, what it judges by and whether its box comes after the draw are
// the player's settings, kept with the rules (rules::tableRules.trainerOn,
// trainerJudges, trainerAfterDraw).
struct TrainerState {
    Judgement judged;         // the hand in play, from the draw key until it is counted
    analysis::Advice advice;  // of the judged hand: its chances, and the history's record
};
extern TrainerState state;

// At the draw key, before a card is replaced: the hold of the hand in
// engine::hand judged under the rules and the coins played.
const Judgement& judgeHolds();

// Whether the draw key would first work out a strategy chart (the holds are
// judged by one not yet made for these rules and coins: a second or so),
// and that work done; the tables say so on their key line meanwhile.
bool chartToWorkOut();
void workOutChart();
constexpr const char* kChartNotice = "Working out the strategy chart for these rules...";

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
// hand counted (and kept in the history). False when the player went back to
// holding.
bool drawJudged(PanelShower show, void (*draw)(), void (*openAdvice)() = nullptr);

// The trainer's box for a misplay: what it judges by, then for the best hold
// (or the chart's) and the player's the chance of each paying hand; before
// the draw Enter draws, Esc goes back to holding and F3 opens the exact
// advice; after it, Enter or Esc closes it.
console::Panel trainerPanel(const Judgement& j, bool afterTheDraw = false);

// F4 while betting: the trainer's settings in a box (T what it judges by, as
// F4 while holding steps through them; A its box before or after the draw);
// Esc or F4 closes it.
console::Panel settingsPanel();
void settingsKey(PanelShower show);

// F4 in the hold phase: off, then on judging by the exact EV, by the
// beginner, the intermediate and the expert chart, then off again; the
// notice for the message line.
std::string toggleTrainer();
bool trainerOn();

// After the result and payout of a drawn hand; after Esc in the hold phase.
void countDrawnHand();
void countAbandonedHand();

// F6 on both tables: the strategy charts for the rules in force and the
// coins played (five when none are in), opened at the tier the trainer
// judges by.
void showStrategyChart(bool saveScreen);

void resetTrainer();

}  // namespace trainer
