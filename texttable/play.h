// The game on the text table: betting, the deal, holding, the draw, the result
// and the payout, from the menu's "G" until Esc.
#pragma once

#include <cstdint>

namespace texttable {

// The bet of the previous hand (1..5); a deal key with no coin in repeats it.
// Lives for the whole run.
extern uint8_t lastCoinsPlayed;
extern bool tableOpen;
extern int selected;  // card place under the buck in the hold phase

void PlayTextTable();
bool TakeFirstBet();
uint8_t TakeBet(uint16_t cursorShape);  // returns the key that ended the betting
void HoldAndDraw();
void Draw();
void PayOut();
void SuggestHolds();

void resetTextPlay();

}  // namespace texttable
