/*
 * Names the dealt hand on one centred line and adds a note when its straight or flush draw count
 * comes close. The name and detail are copied out of the shared engine evaluation before
 * DrawAnalysis runs.
 */
#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "texttable/layout.h"

// The "Before draw:" hint lives apart from the rest of the layout: it is the
// one drawing that evaluates the hand.
namespace texttable {

namespace {

bool handHoldsJoker() {
    for (int i = 1; i <= 5; ++i)
        if (engine::hand.place[static_cast<size_t>(i)].rank == engine::kJokerRank) return true;
    return false;
}

}  // namespace

void ShowHint() {
    console::textAttr = console::colours.tableText;
    console::gotoCell(1, layout.hintRow);
    console::clearToLineEnd();
    engine::EvaluateHand();
    std::string name = engine::evaluation.handName;
    std::string detail = engine::evaluation.handDetail;
    console::trimBoth(name);
    console::trimBoth(detail);
    std::string text = "Before draw:  " + name + ", " + detail;
    engine::DrawAnalysis();
    const bool joker = handHoldsJoker();
    const auto& e = engine::evaluation;
    // A joker stands in for one card, so a count of 3 is enough with it and 4 is needed without. A
    // name already containing "Str" or "Flu" skips the matching note.
    auto comesClose = [&](int count) { return (count == 4 && !joker) || (count == 3 && joker); };
    if (comesClose(e.straightDrawCount) && name.find("Str") == std::string::npos) text += ", come straight";
    if (comesClose(e.flushDrawCount) && name.find("Flu") == std::string::npos) text += ", come flush";
    console::writeCentred(text, layout.hintRow);
}

}  // namespace texttable
