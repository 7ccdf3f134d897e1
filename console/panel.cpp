/*
 * Draws a framed box over the text screen, waits for a closing key and puts the screen back. The
 * covered cells, attribute, cursor position and cursor shape are saved before the first drawing
 * step and restored after the key arrives.
 */
#include "console/panel.h"

#include <algorithm>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"

namespace console {

namespace {
constexpr size_t kMaxLine = 76;
}

// Width adds the frame and one blank on each side, height the two frame rows. Five lines, the
// widest 20 long, give width 24, height 7, left 29 and, when centred, top 10. Lines after the 23rd
// do not fit and are not shown.
PanelPlace panelPlace(const std::vector<std::string>& lines, bool atTop) {
    size_t widest = 0;
    for (const auto& l : lines) widest = std::max(widest, std::min(l.size(), kMaxLine));
    PanelPlace p;
    p.width = static_cast<int>(widest) + 4;
    p.height = std::min(static_cast<int>(lines.size()), kScreenRows - 2) + 2;
    p.left = (kScreenCols - p.width) / 2 + 1;
    p.top = atTop ? 2 : (kScreenRows - p.height) / 2 + 1;
    return p;
}

uint8_t showPanel(std::string_view title, const std::vector<std::string>& lines, std::string_view closeKeys,
                  bool atTop) {
    const PanelPlace p = panelPlace(lines, atTop);
    std::vector<uint16_t> under(static_cast<size_t>(p.width * p.height));
    saveRectTo(p.left, p.top, p.width, p.height, under.data());
    const uint8_t oldAttr = textAttr;
    const uint16_t oldShape = getCursorShape();
    const int oldCol = cursorCol(), oldRow = cursorRow();
    setCursorShape(hiddenCursor);
    textAttr = colours.message;
    drawFrame(p.left, p.top, p.width, p.height);
    if (!title.empty()) {
        std::string t(1, ' ');
        t += title.substr(0, static_cast<size_t>(p.width) - 6);
        t += ' ';
        writeAt(p.left + (p.width - static_cast<int>(t.size())) / 2, p.top, t);
    }
    for (int i = 0; i < p.height - 2; ++i) {
        std::string line = lines[static_cast<size_t>(i)].substr(0, kMaxLine);
        // Padding to the inner width makes short lines cover the old cells.
        line.resize(static_cast<size_t>(p.width) - 4, ' ');
        writeAt(p.left + 1, p.top + 1 + i, " " + line + " ");
    }
    uint8_t key = 0;
    do {
        // Letters are raised before the search, so a lower-case letter in closeKeys would never
        // match.
        key = upperKey(readKeyCode());
    } while (closeKeys.find(static_cast<char>(key)) == std::string_view::npos);
    restoreRectFrom(p.left, p.top, p.width, p.height, under.data());
    textAttr = oldAttr;
    gotoCell(oldCol, oldRow);
    setCursorShape(oldShape);
    return key;
}

}  // namespace console
