/*
 * Runs the history list as a loop of its own over the caller's screen: draw everything, read a
 * key, change the view, draw again. The file is read once, before the loop; filter then picks the
 * hands to show and select keeps the chosen one in range and in sight. Opening a hand can end the
 * loop with a replay, which the caller learns from the return value.
 */
#include "history/screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "console/console.h"
#include "console/panel.h"
#include "console/screen.h"
#include "history/listing.h"
#include "history/practice.h"
#include "history/store.h"

namespace history {

namespace {

constexpr const char* kKeys = "\x18\x19 PgUp PgDn Home End=Move  Enter=Open  E=Misplays only/All  Esc=Back";

// shown points into hands, so hands must not be changed or the view copied while shown is in use.
// notice, once set, stands in the foot in place of the counts.
struct ListView {
    std::vector<HandRecord> hands;
    std::vector<const HandRecord*> shown;
    bool misplaysOnly = false;
    int selected = 0;  // index in shown
    int top = 0;       // the first shown on row kListTop
    std::string notice;
};

void drawList(const ListView& v) {
    using namespace console;
    textAttr = colours.reverse;
    std::string title = " Hand History";
    title += v.misplaysOnly ? ": misplays only" : "";
    writeAt(1, 1, title);
    clearToLineEnd();
    textAttr = colours.highlight;
    writeAt(1, 2, " " + listHeading());
    clearToLineEnd();
    for (int r = 0; r < kListRows; ++r) {
        const int i = v.top + r;
        // The second test matters for an empty list: selected is 0 there too, and the first row
        // would be marked with no hand on it.
        textAttr = i == v.selected && i < static_cast<int>(v.shown.size()) ? colours.reverse : colours.normal;
        gotoCell(1, kListTop + r);
        if (i < static_cast<int>(v.shown.size())) writeText(" " + listLine(*v.shown[static_cast<size_t>(i)], true));
        textAttr = colours.normal;
        clearToLineEnd();
    }
    textAttr = colours.normal;
    gotoCell(1, 24);
    clearToLineEnd();
    std::string foot = v.notice;
    if (foot.empty()) {
        // Counted over all hands and not just those shown, so the foot reads the same in both
        // views.
        size_t misplays = 0;
        for (const HandRecord& h : v.hands) misplays += isMisplay(h);
        foot = std::to_string(v.hands.size()) + " hands in " + kHistoryFileName + ", " + std::to_string(misplays) +
               " misplays";
        if (v.hands.empty()) foot = "No hands in the history yet: every hand you draw or give up comes here.";
    }
    writeAt(2, 24, foot);
    textAttr = colours.reverse;
    writeBar(25, kKeys);
    textAttr = colours.normal;
}

// Takes any target, so the keys can add or subtract without checks, and scrolls no further than
// needed. With 30 hands, going to the last (29) from the top sets top to 29 - 21 + 1 = 9. The
// inner max keeps clamp's upper bound from falling below 0 when the list is empty.
void select(ListView& v, int to) {
    const int n = static_cast<int>(v.shown.size());
    v.selected = std::clamp(to, 0, std::max(0, n - 1));
    if (v.selected < v.top) v.top = v.selected;
    if (v.selected >= v.top + kListRows) v.top = v.selected - kListRows + 1;
}

// The old selection is an index into the old list and means nothing in the new one, so the view
// starts again at the newest hand.
void filter(ListView& v) {
    v.shown = selectHands(v.hands, v.misplaysOnly, 0);
    v.top = 0;
    select(v, static_cast<int>(v.shown.size()) - 1);
}

// The hand in a box; true when R asked for it again at the table.
bool openHand(const HandRecord& h) {
    const console::Panel panel{"Hand " + std::to_string(h.number),
                               handLines(h),
                               "R=Deal these cards again (a practice hand)  Esc=Close",
                               {'R', console::keyEsc}};
    const uint8_t key = console::showPanel(panel);
    if (key != 'R') return false;
    replayNext(h);
    return true;
}

}  // namespace

bool showHistory() {
    using namespace console;
    // Static, so there is one copy for all calls: a call inside another would overwrite it. It is
    // filled before anything is drawn.
    static std::array<uint16_t, kScreenCells> callersShadow;
    callersShadow = screenShadow;
    const uint16_t savedShape = getCursorShape();
    const uint8_t savedAttr = textAttr;
    fullScreenWindow();
    saveRect(1, 1, 80, 25);
    setCursorShape(hiddenCursor);

    ListView v;
    LoadedHistory l = loadHistory();
    // The hands must be in their final place before filter takes pointers to them.
    v.hands = std::move(l.hands);
    if (l.result == Load::SetAside) v.notice = "The history was damaged: it is kept as " + l.keptAs;
    else if (l.result == Load::Unreadable) v.notice = std::string(kHistoryFileName) + ": " + l.why;
    filter(v);
    bool replay = false;
    for (;;) {
        drawList(v);
        const uint8_t key = upperKey(readKeyCode());
        if (key == keyEsc || key == keyF7) break;
        if (key == keyUp) select(v, v.selected - 1);
        else if (key == keyDown) select(v, v.selected + 1);
        else if (key == keyPgUp) select(v, v.selected - kListRows);
        else if (key == keyPgDn) select(v, v.selected + kListRows);
        else if (key == keyHome) select(v, 0);
        else if (key == keyEnd) select(v, static_cast<int>(v.shown.size()) - 1);
        else if (key == 'E') {
            v.misplaysOnly = !v.misplaysOnly;
            filter(v);
        } else if (key == keyEnter && !v.shown.empty()) {
            if (openHand(*v.shown[static_cast<size_t>(v.selected)])) {
                replay = true;
                break;
            }
        }
    }
    // Both ways out of the loop come through here, so the caller's picture, colour and cursor are
    // put back before a replay as well.
    fullScreenWindow();
    restoreRect(1, 1, 80, 25);
    screenShadow = callersShadow;
    textAttr = savedAttr;
    setCursorShape(savedShape);
    return replay;
}

}  // namespace history
