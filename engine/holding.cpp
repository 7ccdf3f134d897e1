/*
 * Applies the keys of the hold phase to the held flags of the shared hand. pressHoldKey has
 * holdMoveOf translate the key, changes flags or the selected place, and reports which places to
 * repaint. SuggestHolds works from the evaluation record, so the dealt hand must have been
 * evaluated first. Places count from 1 to 5 throughout.
 */
#include "engine/holding.h"

#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"

namespace engine {

namespace {

Card& cardAt(int place) { return hand.place[static_cast<size_t>(place)]; }

int rightOf(int place) { return place == 5 ? 1 : place + 1; }
int leftOf(int place) { return place == 1 ? 5 : place - 1; }

// Holds every card whose held flag is 0; held cards are not touched.
std::vector<int> holdAll() {
    std::vector<int> newlyHeld;
    for (int i = 1; i <= 5; ++i)
        if (cardAt(i).held == 0) {
            cardAt(i).held = 1;
            newlyHeld.push_back(i);
        }
    return newlyHeld;
}

}  // namespace

HoldMove holdMoveOf(uint8_t key) {
    using namespace console;
    switch (key) {
        case keyUp:
        case 'H': return HoldMove::Hold;
        case keyDown:
        case 'D': return HoldMove::MarkForDraw;
        case keyRight:
        case ' ':
        case keyLeft: return HoldMove::MoveBuck;
        case 'R':
        case keyDel: return HoldMove::HoldAll;
        case 'T':
        case keyIns: return HoldMove::Suggest;
        case keyF1: return HoldMove::Help;
        case keyF2: return HoldMove::Tester;
        case keyF3: return HoldMove::Advice;
        case keyF4: return HoldMove::Trainer;
        case keyF5: return HoldMove::Statistics;
        case keyF6: return HoldMove::Chart;
        case keyF7: return HoldMove::History;
        case keyF8: return HoldMove::Drills;
        case keyEnter:
        case '+': return HoldMove::Draw;
        case keyEsc: return HoldMove::Leave;
        default: return HoldMove::Ignored;
    }
}

// Needs selected within 1..5, because it indexes the hand directly. Moves without a case here,
// such as Draw or Help, leave hand and selection alone and are only reported in the result for the
// caller to act on.
HoldResult pressHoldKey(int& selected, uint8_t key) {
    HoldResult result;
    result.move = holdMoveOf(key);
    switch (result.move) {
        case HoldMove::Hold:
        case HoldMove::MarkForDraw:
            // Painted again even when the flag does not change.
            cardAt(selected).held = result.move == HoldMove::Hold ? 1 : 0;
            // Recorded before the selection moves on, so the repaint is for the card just changed.
            result.repaint.push_back(selected);
            selected = rightOf(selected);
            break;
        // MoveBuck carries no direction, so the key itself is looked at again.
        case HoldMove::MoveBuck: selected = key == console::keyLeft ? leftOf(selected) : rightOf(selected); break;
        case HoldMove::HoldAll: result.repaint = holdAll(); break;
        case HoldMove::Suggest: result.repaint = SuggestHolds(); break;
        default: break;
    }
    return result;
}

std::vector<int> SuggestHolds() {
    const int value = evaluation.handValue;
    // The value is class times 100 plus the deciding rank: Kings up is 312, class 3 and rank 12.
    // For two pairs the other rank comes from secondValue in the same way.
    const int keyRank = value % 100;
    int secondRank = 0;
    switch (value / 100) {
        case HighCard:
        case OnePair:
        case Trips:
        case Fours: break;
        case TwoPairs: secondRank = evaluation.secondValue % 100; break;
        // A value of 0, when nothing has been evaluated, also ends here and changes no flag.
        default: return {};  // a made hand keeps what it has
    }
    std::vector<int> repaint;
    for (int i = 1; i <= 5; ++i) {
        Card& c = cardAt(i);
        const bool keep = c.rank == keyRank || c.rank == kJokerRank || (secondRank != 0 && c.rank == secondRank);
        if (keep && c.held != 0) continue;
        c.held = keep ? 1 : 0;
        repaint.push_back(i);
    }
    return repaint;
}

}  // namespace engine
