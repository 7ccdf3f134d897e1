// The hold phase as both tables read its keys: which cards of the dealt hand
// are held, where the buck stands, and the "T" suggestion. Plain logic over
// the hand; the tables paint the cards and run help, the tester and the draw.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// What a key of the hold phase means.
enum class HoldMove {
    Ignored,      // no meaning in the hold phase
    Hold,         // Up or "H": the card under the buck held; the buck one place right
    MarkForDraw,  // Down or "D": that card to be drawn; the buck one place right
    MoveBuck,     // Right or Space one place right, Left one left, wrapping round
    HoldAll,      // "R" or Del: every card held
    Suggest,      // "T" or Ins: the holds the dealt hand's value suggests
    Help,         // F1
    Tester,       // F2: the strategy tester (the text table has one)
    Advice,       // F3: the exact advice on the held cards
    Trainer,      // F4: the trainer on or off
    Statistics,   // F5: the player's statistics in a box
    Chart,        // F6: the strategy chart for the rules
    History,      // F7: the hand history
    Drills,       // F8: the drills
    Draw,         // Enter or "+": the unheld cards are drawn
    Leave,        // Esc: the hand is abandoned; its bet stays taken
};

HoldMove holdMoveOf(uint8_t key);  // key upper-cased

// The hold phase's keys that the help alone would tell of: each table names
// them on its key line for a moment at its first hand of a run.
constexpr const char* kHoldKeysNotice = "F3=Best holds  F4=Trainer on/off  F5=Your statistics  F7=History  F8=Drills";

struct HoldResult {
    HoldMove move = HoldMove::Ignored;
    std::vector<int> repaint;  // places whose held flag was just set, in order: paint them anew
};

// Applies one upper-cased key of the hold phase to the hand's held flags and to
// selected, the place (1..5) the buck stands under.
HoldResult pressHoldKey(int& selected, uint8_t key);

// From the dealt hand's value: a high card, a pair, three or four of a kind
// keep their rank, two pairs both ranks, and the joker is always kept; every
// other card is marked to be drawn. A made hand (a straight or better, but
// four of a kind) changes nothing. Returns the places to paint anew: the
// cards newly held and every card marked to be drawn.
std::vector<int> SuggestHolds();

}  // namespace engine
