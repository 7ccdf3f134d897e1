#include "graphics/panel.h"

#include <algorithm>

#include "console/screen.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"

namespace graphics {

namespace {
constexpr int kCell = 8;           // the bitmap font's character width
constexpr int kLineGap = 10;       // a line of text and two pixels between lines
constexpr int kTopGap = 4;         // above a box at the top of the screen
constexpr int kFewestTopRows = 7;  // the trainer's box whole
}  // namespace

uint8_t showPanel(const console::Panel& panel) {
    ViewPortType view;
    GetViewSettings(view);
    TextSettingsType text;
    GetTextSettings(text);
    FillSettingsType fill;
    GetFillSettings(fill);
    LineSettingsType line;
    GetLineSettings(line);
    const int colour = GetColor(), x = GetX(), y = GetY();
    fullScreenViewport();

    const int screenH = GetMaxY() + 1;
    // A box at the top ends above the cards, so that they stay in sight (a
    // longer one scrolls), but has room for a few lines on the smallest screen.
    int gridRows = (screenH - (panel.atTop ? kTopGap : 0)) / kLineGap;
    if (panel.atTop && cardGeometry.cardTop > kTopGap)
        gridRows = std::min(gridRows, std::max((cardGeometry.cardTop - kTopGap) / kLineGap, kFewestTopRows));
    const console::PanelShape shape = console::panelShape(panel, gridRows);
    const int w = shape.width * kCell, h = shape.height * kLineGap;
    const int x1 = (GetMaxX() + 1 - w) / 2, y1 = panel.atTop ? kTopGap : (screenH - h) / 2;
    const int x2 = x1 + w - 1, y2 = y1 + h - 1;
    const SavedImage under = saveImage(x1, y1, x2, y2);

    const int ink = GetMaxColor();
    SetFillStyle(SolidFill, Black);
    Bar(x1, y1, x2, y2);
    SetColor(ink);
    SetLineStyle(SolidLn, 0, NormWidth);
    Rectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    Rectangle(x1 + 3, y1 + 3, x2 - 3, y2 - 3);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
    if (!panel.title.empty()) {
        const std::string t = console::panelTitle(panel, shape);
        const int tw = TextWidth(t);
        SetFillStyle(SolidFill, Black);
        Bar((x1 + x2 - tw) / 2, y1, (x1 + x2 + tw) / 2, y1 + kCell);
        OutTextXY((x1 + x2 - tw) / 2, y1 + 1, t);
    }
    const uint8_t key = console::waitPanel(panel, shape, [&](const std::vector<console::PanelRow>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const console::PanelRow& r = rows[i];
            const int top = y1 + (static_cast<int>(i) + 1) * kLineGap;
            const int left = x1 + r.col * kCell;
            // The closing line the other way round, as the text screen's highlight.
            SetFillStyle(SolidFill, r.closing ? ink : Black);
            Bar(left, top, left + static_cast<int>(r.text.size()) * kCell - 1, top + kLineGap - 1);
            SetColor(r.closing ? Black : ink);
            OutTextXY(left, top + 1, r.text);
            if (shape.scrolls && !r.closing) {
                const int mark = x1 + (shape.width - 2) * kCell;
                SetFillStyle(SolidFill, Black);
                Bar(mark, top, mark + kCell - 1, top + kLineGap - 1);
                if (r.more) OutTextXY(mark, top + 1, std::string(1, static_cast<char>(r.more)));
            }
        }
    });

    PutImage(x1, y1, under.data(), CopyPut);
    SetViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
    SetTextStyle(text.font, text.direction, text.charSize);
    SetTextJustify(text.horiz, text.vert);
    if (fill.pattern != UserFill) SetFillStyle(fill.pattern, fill.color);
    SetLineStyle(line.lineStyle, line.pattern, line.thickness);
    SetColor(colour);
    MoveTo(x, y);
    return key;
}

}  // namespace graphics
