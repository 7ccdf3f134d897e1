/*
 * Lays out a framed message panel, shows it over the text screen and waits for a key that closes
 * it. panelShape fixes the size and whether the lines scroll; the rows, the scrolling and the
 * drawing all work from that shape, so it must be the one made for the same panel. showPanel keeps
 * the cells underneath and puts them back, while waitPanel handles the keys and leaves drawing to
 * its callback.
 */
#include "console/panel.h"

#include <algorithm>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"

namespace console {

namespace {

constexpr uint8_t kMoreAbove = 0x18, kMoreBelow = 0x19, kMoreBoth = 0x12;

int widthOf(const std::string& s) { return static_cast<int>(s.size()); }

// " text " with text cut to at most `most` characters: a title in the top
// edge, or the closing line.
std::string blankEitherSide(const std::string& text, size_t most) {
    std::string out(1, ' ');
    out.append(text, 0, most);
    out += ' ';
    return out;
}

}  // namespace

PanelShape panelShape(const Panel& panel, int gridRows) {
    // Wide enough for the title with a blank and a stroke of the edge either
    // side, and for the closing line with its blanks.
    int inner = std::max(widthOf(panel.title) + 2, widthOf(panel.closing));
    for (const auto& l : panel.lines) inner = std::max(inner, std::min(widthOf(l), kPanelLineMax));
    PanelShape s;
    // The four extra columns are an edge and a blank on either side. A ten-character title asks
    // for an inner width of 12 and so a panel 16 wide, where panelTitle's limit of width - 6 lets
    // all ten through.
    s.width = std::min(inner + 4, kScreenCols);
    const int footer = panel.closing.empty() ? 0 : 2;  // a blank row, then the closing line
    // With 25 rows and a closing line, 25 - 2 - 2 leaves room for 21 lines: 30 lines then scroll,
    // and the height comes to 25.
    const int room = std::max(1, gridRows - 2 - footer);
    const int lines = static_cast<int>(panel.lines.size());
    s.shownLines = std::min(lines, room);
    s.scrolls = lines > room;
    s.height = s.shownLines + 2 + footer;
    return s;
}

std::vector<PanelRow> panelRows(const Panel& panel, const PanelShape& shape, int first) {
    const size_t inner = static_cast<size_t>(shape.width - 4);
    std::vector<PanelRow> rows;
    const int lines = static_cast<int>(panel.lines.size());
    for (int i = 0; i < shape.shownLines; ++i) {
        PanelRow row;
        const int at = first + i;
        if (at < lines) row.text = panel.lines[static_cast<size_t>(at)].substr(0, inner);
        // Padding to the full width lets a redraw wipe out a longer line that stood here before
        // scrolling.
        row.text.resize(inner, ' ');
        if (shape.scrolls) {
            const bool above = i == 0 && first > 0;
            const bool below = i == shape.shownLines - 1 && first + shape.shownLines < lines;
            // When a single line is shown, the first row is also the last, and one mark has to
            // tell both ways.
            row.more = above && below ? kMoreBoth : above ? kMoreAbove : below ? kMoreBelow : 0;
        }
        rows.push_back(std::move(row));
    }
    if (!panel.closing.empty()) {
        rows.push_back(PanelRow{});
        PanelRow closing;
        closing.text = blankEitherSide(panel.closing, inner);
        closing.col = (shape.width - widthOf(closing.text)) / 2;
        closing.closing = true;
        rows.push_back(std::move(closing));
    }
    return rows;
}

std::string panelTitle(const Panel& panel, const PanelShape& shape) {
    return blankEitherSide(panel.title, static_cast<size_t>(std::max(0, shape.width - 6)));
}

// Gives the new first line, or -1 when the panel does not scroll or the key is no scrolling key.
// With 30 lines and 21 shown the last start is 9, so PgDn from 0 aims at 20 and stops at 9.
int scrollPanel(const PanelShape& shape, int lineCount, int first, uint8_t key) {
    if (!shape.scrolls) return -1;
    const int last = lineCount - shape.shownLines;
    const int page = std::max(1, shape.shownLines - 1);  // a page keeps one line in sight
    int to = first;
    switch (key) {
        case keyUp: to = first - 1; break;
        case keyDown: to = first + 1; break;
        case keyPgUp: to = first - page; break;
        case keyPgDn: to = first + page; break;
        case keyHome: to = 0; break;
        case keyEnd: to = last; break;
        default: return -1;
    }
    return std::clamp(to, 0, last);
}

uint8_t waitPanel(const Panel& panel, const PanelShape& shape,
                  const std::function<void(const std::vector<PanelRow>&)>& drawRows) {
    int first = 0;
    drawRows(panelRows(panel, shape, first));
    for (;;) {
        const uint8_t key = upperKey(readKeyCode());
        // Closing keys are looked up first, so one that also scrolls closes the panel. They are
        // compared with the key as upperKey returns it.
        if (std::find(panel.closeKeys.begin(), panel.closeKeys.end(), key) != panel.closeKeys.end()) return key;
        const int to = scrollPanel(shape, static_cast<int>(panel.lines.size()), first, key);
        if (to < 0 || to == first) continue;
        first = to;
        drawRows(panelRows(panel, shape, first));
    }
}

PanelPlace panelPlace(const Panel& panel) {
    const PanelShape s = panelShape(panel, panel.atTop ? kScreenRows - 1 : kScreenRows);
    PanelPlace p;
    p.width = s.width;
    p.height = s.height;
    p.left = (kScreenCols - s.width) / 2 + 1;
    // At the top the panel starts on row 2 and leaves row 1 in view, which is why its shape is
    // made for one row fewer.
    p.top = panel.atTop ? 2 : (kScreenRows - s.height) / 2 + 1;
    return p;
}

uint8_t showPanel(const Panel& panel) {
    const PanelShape shape = panelShape(panel, panel.atTop ? kScreenRows - 1 : kScreenRows);
    const PanelPlace p = panelPlace(panel);
    const int left = windowLeft(), top = windowTop(), right = windowRight(), bottom = windowBottom();
    const int col = cursorCol(), row = cursorRow();
    const uint16_t cursor = getCursorShape();
    const uint8_t attr = textAttr;
    fullScreenWindow();
    setCursorShape(hiddenCursor);
    std::vector<uint16_t> under(static_cast<size_t>(p.width * p.height));
    saveRectTo(p.left, p.top, p.width, p.height, under.data());

    textAttr = colours.message;
    drawFrame(p.left, p.top, p.width, p.height);
    if (!panel.title.empty()) {
        const std::string t = panelTitle(panel, shape);
        writeAt(p.left + (p.width - widthOf(t)) / 2, p.top, t);
    }
    const uint8_t key = waitPanel(panel, shape, [&](const std::vector<PanelRow>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const int y = p.top + 1 + static_cast<int>(i);
            textAttr = rows[i].closing ? colours.highlight : colours.message;
            writeAt(p.left + rows[i].col, y, rows[i].text);
            textAttr = colours.message;
            // The blank drawn where there is no mark clears an arrow left by the last draw.
            if (shape.scrolls && !rows[i].closing)
                writeAt(p.left + p.width - 2, y, std::string(1, static_cast<char>(rows[i].more ? rows[i].more : ' ')));
        }
    });

    restoreRectFrom(p.left, p.top, p.width, p.height, under.data());
    setWindow(left, top, right, bottom);
    // setWindow homes the cursor and gotoCell counts from the window's corner, so the window has
    // to come back first.
    gotoCell(col, row);
    setCursorShape(cursor);
    textAttr = attr;
    return key;
}

}  // namespace console
