#include "graphics/panel.h"

#include <algorithm>

#include "console/screen.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"

namespace graphics {

namespace {
constexpr size_t kMaxLine = 76;
constexpr int kCell = 8;      // the bitmap font's character width
constexpr int kLineGap = 10;  // a line of text and two pixels between lines
}  // namespace

uint8_t ShowPanel(std::string_view title, const std::vector<std::string>& lines, std::string_view closeKeys,
                  bool atTop) {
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

    size_t widest = title.size() + 4;
    for (const auto& l : lines) widest = std::max(widest, std::min(l.size(), kMaxLine));
    const int maxRows = (GetMaxY() + 1) / kLineGap - 2;
    const int rows = std::min(static_cast<int>(lines.size()), maxRows);
    const int w = static_cast<int>(widest + 4) * kCell;
    const int h = (rows + 2) * kLineGap;
    const int x1 = (GetMaxX() + 1 - w) / 2, y1 = atTop ? 4 : (GetMaxY() + 1 - h) / 2;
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
    if (!title.empty()) {
        std::string t(1, ' ');
        t += title;
        t += ' ';
        const int tw = TextWidth(t);
        SetFillStyle(SolidFill, Black);
        Bar((x1 + x2 - tw) / 2, y1, (x1 + x2 + tw) / 2, y1 + kCell);
        OutTextXY((x1 + x2 - tw) / 2, y1 + 1, t);
    }
    for (int i = 0; i < rows; ++i)
        OutTextXY(x1 + 2 * kCell, y1 + (i + 1) * kLineGap + 1, lines[static_cast<size_t>(i)].substr(0, kMaxLine));

    uint8_t key = 0;
    do {
        key = console::upperKey(console::readKeyCode());
    } while (closeKeys.find(static_cast<char>(key)) == std::string_view::npos);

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
