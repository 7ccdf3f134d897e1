// The boxes the game opens over a screen to show figures (the advice, the
// trainer, the statistics): a double frame with a title in its top edge, the
// lines, and a closing line that says which keys close it. One record says
// what a box shows; showPanel draws it on the text screen and
// graphics::showPanel over the graphics table, both from the same layout, so
// every box looks the same wherever it opens. What a box covers comes back
// exactly when it closes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace console {

struct Panel {
    std::string title;               // in the top edge; may be empty
    std::vector<std::string> lines;  // code page 437, each cut to kPanelLineMax
    std::string closing;             // the key line at the foot ("Esc or F3 closes"); may be empty
    std::vector<uint8_t> closeKeys;  // the key codes that close it, letters upper case
    bool atTop = false;              // at the top of the screen, clear of the cards; else centred
};

constexpr int kPanelLineMax = 76;

// The size of a box in cells on a screen of gridRows rows: its frame's width
// and height, and how many of its lines show at once. Lines that do not fit
// scroll (↑ ↓ PgUp PgDn Home End) with a mark in the right margin where more
// lie above or below; a box whose lines fit ignores those keys.
struct PanelShape {
    int width = 0, height = 0;
    int shownLines = 0;
    bool scrolls = false;
};
PanelShape panelShape(const Panel& panel, int gridRows);

// The rows inside the frame, top to bottom, with the lines from first on:
// each row's text and the cell it starts at, counted from the frame's left
// column (0). A line starts at 2, past the frame and a blank margin, and is
// padded to the width − 4 cells between the margins; the closing line is
// centred with a blank either side and drawn in the highlight. more is the
// scroll mark for the right margin (cell width − 2): 0x18 more above, 0x19
// more below, 0 none.
struct PanelRow {
    std::string text;
    int col = 2;
    bool closing = false;
    uint8_t more = 0;
};
std::vector<PanelRow> panelRows(const Panel& panel, const PanelShape& shape, int first);

// The title as the top edge of a box shape.width wide shows it: cut to fit,
// with a blank either side.
std::string panelTitle(const Panel& panel, const PanelShape& shape);

// The first line shown after key, or -1 when key does not scroll the box.
int scrollPanel(const PanelShape& shape, int lineCount, int first, uint8_t key);

// Waits for one of the panel's close keys and returns it; drawRows draws the
// rows inside the frame, once at the start and again each time a key
// scrolls them. Both screens' boxes run on it.
uint8_t waitPanel(const Panel& panel, const PanelShape& shape,
                  const std::function<void(const std::vector<PanelRow>&)>& drawRows);

// The box on the text screen: centred, or from row 2 with atTop. Waits for
// one of closeKeys (every other key but those that scroll it is ignored) and
// returns it; every cell, the window, the cursor and the attribute are then
// as they were.
uint8_t showPanel(const Panel& panel);

// Where showPanel puts a box: its frame's corners, 1-based.
struct PanelPlace {
    int left = 0, top = 0, width = 0, height = 0;
};
PanelPlace panelPlace(const Panel& panel);

}  // namespace console
