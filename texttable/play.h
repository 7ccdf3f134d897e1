// The game on the text table: betting, the deal, holding, the draw, the result
// and the payout, from the menu's "G" until Esc.
#pragma once

#include <cstdint>

#include "engine/betting.h"

namespace texttable {

// The play loop's state for the whole run; a new run starts from PlayState{}.
struct PlayState {
    engine::BetState bet{.lastCoinsPlayed = 1};  // the text table's own; starts at one coin
    bool tableOpen = false;
    // Set when the table opens, cleared at the first deal: the bet prompt has
    // taken the first bet, and every coin-column highlight is repainted.
    bool firstHand = false;
    int selected = 1;        // card place under the buck in the hold phase
    bool keysNamed = false;  // the hold phase's keys named once a run (engine::kHoldKeysNotice)
};
extern PlayState play;

void PlayTextTable();
bool TakeFirstBet();
uint8_t TakeBet(uint16_t cursorShape);  // returns the key that ended the betting
void HoldAndDraw();
void drawAndPay();  // the draw: the unheld cards replaced, the result shown, a winner paid
void PayOut();
void SuggestHolds();

void resetTextPlay();

}  // namespace texttable
