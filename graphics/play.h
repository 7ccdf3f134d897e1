// The graphics table's play loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/betting.h"

namespace graphics {

// The graphics table, from the menu's "G" until Esc.
void PlayGraphicsTable();
// Empties the image caches at start-up, so that the first "G" draws them afresh.
void resetCardImages();

struct PlayState {
    engine::BetState bet;  // the graphics table's own; its last bet starts at 0 for the run
    bool tableOpen = false;
    bool firstHand = false;        // the bet prompt is up; every coin-column highlight is forced
    int selected = 1;              // where the buck stands in the hold phase
    int shownAt = 0;               // where it was last put (0: put it again)
    bool savedDirectVideo = true;  // console::directVideo as the table found it
    bool keysNamed = false;        // the hold phase's keys named once a run (engine::kHoldKeysNotice)
};
extern PlayState play;

bool OpenGraphics();
void CloseGraphicsTable();  // also the temporary termination hook
bool TakeFirstBet();
uint8_t TakeBet(uint16_t cursorShape);
void HoldAndDraw();
void PayOut();
void SuggestHolds();
void ShowHelp(const std::string& topic, std::string_view statusText);
// F3 while holding: the advice box over the table, the cards in view.
void showAdvice();
void showChart(std::string_view statusText);  // F6
// Graphics again after the text screen, the table drawn as it was.
void backToTheTable(std::string_view statusText);

}  // namespace graphics
