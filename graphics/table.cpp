/*
 * Draws the graphics table piece by piece with BGI calls and rewrites single fields as the game
 * goes on. Each drawing step leaves the positions it worked out in layout for later ones, so
 * DrawGraphicsTable has to come first, then DrawTableFittings, and only then the bet, stake, hint,
 * buck, result and prompt. What a later redraw must know (the lit coin column, the buck's picture
 * and place, the hint's text) stays in marks. Drawing that needs a smaller viewport sets one and
 * then puts the full screen back.
 */
#include "graphics/table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/console.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "rules/rules.h"

namespace graphics {

// Filled in by the drawing itself: before the step that sets a position has run, that position
// means nothing.
GraphicsLayout layout;
// Outlives a visit to the text screen and the closing of the table; resetCardImages empties it.
TableMarks marks;

namespace {

const TableSetup& ts() { return tableSetup; }
const CardGeometry& geo() { return cardGeometry; }
int white() { return tableSetup.maxColour; }
// 24 pixels with the unit of 2 that OpenGraphics sets. The rectangle saved and wiped around the
// buck is then 56 wide and 49 high.
int buckRadius() { return 12 * tableSetup.unit; }

std::string trimmed(std::string s) {
    console::trimBoth(s);
    return s;
}

// A text already at or over the width comes back whole, never cut.
std::string padLeft(std::string s, size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// Measured in the font now selected, so the caller must have chosen the bitmap font; the step must
// equal the h + u of drawPayoffPanel, or the repainted cells drift off their lines.
int cellRowStep() { return TextHeight("M") + ts().unit; }

// Works inside the payoff viewport, since moneyCellPos was recorded relative to it;
// HighlightCoinColumn sets that viewport and the font first.
void repaintColumn(int column, int textColour, int fillColour) {
    const Point at = layout.moneyCellPos[column];
    for (int r = 0; r <= 9; ++r) {
        const std::string cell = moneyCell(r, column);
        MoveTo(at.x, at.y + r * cellRowStep());
        // With h = 8 and u = 2 the last line starts at 92 and ends at 99, just above the frame at
        // 100; a gap painted there too would run over the frame.
        const int e = r < 9 ? ts().unit : 0;  // the gaps between the lines are painted too
        SetFillStyle(SolidFill, fillColour);
        Bar(GetX(), GetY(), GetX() + TextWidth(cell) - 1, GetY() + TextHeight("M") + e - 1);
        SetColor(textColour);
        OutText(cell);
    }
}

void drawPayoffPanel() {
    fullScreenViewport();
    SetColor(white());
    SetBkColor(Black);
    SetUserCharSize(2, 1, 2, 1);
    if (GraphResult() != grOk) console::beep();
    SetTextStyle(DefaultFont, HorizDir, UserCharSize);  // the bitmap font stays 8x8
    // GraphResult clears the error as it reports it, so this check speaks for SetTextStyle alone.
    if (GraphResult() != grOk) console::beep();
    SetTextJustify(LeftText, TopText);

    const int m = ts().margin, u = ts().unit, h = TextHeight("M");
    const int w = TextWidth(std::string(72, 'M')) + 2 * m;
    const int x1 = (ts().maxX - w) / 2, x2 = x1 + w - 1;
    OutTextXY(x1 + m, u, "Payoffs");
    const std::string header = columnHeader();
    OutTextXY(x2 - TextWidth(header) - m, u, header);

    // Ten lines, nine gaps and three more pixels for the frame and its spacing: with h = 8 and u =
    // 2 the panel runs from 12 to 112.
    const int y1 = u + h + u, y2 = y1 + 10 * h + 9 * u + 3 - 1;
    layout.payoffView = {x1, y1, x2, y2};
    SetViewPort(x1, y1, x2, y2, true);
    Rectangle(0, 0, x2 - x1, y2 - y1);
    MoveTo(m + 1, 2);
    for (int r = 0; r <= 9; ++r) {
        OutText(payoffLine(r));
        // Drawn once, over the full height, at the end of the first payoff text. Line leaves the
        // current position alone, so the MoveTo after it still counts from the text.
        if (r == 0) Line(GetX() + m, 0, GetX() + m, y2 - y1);
        MoveTo(GetX() + 2 * m, GetY());
        for (int j = 1; j <= 5; ++j) {
            // The first line's cells fix the columns; repaintColumn reaches the other lines by
            // stepping down from here.
            if (r == 0) layout.moneyCellPos[j] = {GetX(), GetY()};
            OutText(moneyCell(r, j) + " ");
        }
        if (r != 9) MoveTo(m + 1, GetY() + h + u);
    }
    fullScreenViewport();
}

void drawCoinLine() {
    fullScreenViewport();
    useTriplex(70);
    // Taken from the payoff panel's lower edge, so drawPayoffPanel must have run.
    layout.coinLineY = layout.payoffView.y2;
    SetColor(yellow());
    OutTextXY(15 * ts().margin - 1, layout.coinLineY, "Play $" + coinText(rules::tableRules.coinValue) + " Coins");
    const int x = ts().maxX - 15 * ts().margin - TextWidth("Coins Played ") - TextWidth("M");
    OutTextXY(x, layout.coinLineY, "Coins Played ");
    layout.coinCountPos = x + TextWidth("Coins Played ");
}

// Paints the buck once under the first card and keeps its pixels for ShowBuck. It needs buckTop,
// and the bitmap font for h, both left by DrawHoldBox.
void makeBuck() {
    const int r = buckRadius(), h = TextHeight("M");
    const int cx = geo().cardPos[1].x + geo().cardPixelWidth / 2, cy = layout.buckTop + r;
    // Drawn inside the rectangle it is saved from, so that nothing of the thick
    // rim is left behind on a square-pixel screen when the buck moves away.
    const Rect area{cx - r - 1, layout.buckTop, cx + r + 6, layout.buckTop + 2 * r};
    // (On the 200-line screen the rectangle runs off the bottom: the viewport keeps to the screen.)
    const Rect view{std::max(area.x1, 0), std::max(area.y1, 0), std::min(area.x2, ts().maxX),
                    std::min(area.y2, ts().maxY)};
    // Clipping keeps the thick rim within the saved area; from here on coordinates count from the
    // viewport's corner.
    SetViewPort(view.x1, view.y1, view.x2, view.y2, true);
    const int vx = cx - view.x1, vy = cy - view.y1;
    // On a two-colour screen brown would vanish into the felt and let the fill run.
    SetColor(ts().maxColour < Brown ? ts().maxColour : Brown);
    SetLineStyle(SolidLn, 0, ThickWidth);
    Circle(vx, vy, r);
    SetLineStyle(SolidLn, 0, NormWidth);
    SetFillStyle(SolidFill, yellow());
    // The fill spreads until it meets the rim's colour, so the rim must be drawn and closed before
    // it, and the letters come after or they would be painted over.
    FloodFill(vx, vy, GetColor());
    useBitmapFont();
    SetColor(Black);
    const int x = vx - TextWidth("M");
    int y = layout.buckTop + h + ts().unit - view.y1;
    for (const char* line : {"H\x18", "D\x19", "\x11\xC4\xD9"}) {
        OutTextXY(x, y, line);
        y += h + ts().unit;
    }
    fullScreenViewport();
    // The area is in screen coordinates, hence the full viewport just before.
    marks.buckImage = saveImage(area.x1, area.y1, area.x2, area.y2);
}

void drawMoneyLabels() {
    fullScreenViewport();
    useBitmapFont();
    // The height is taken in two fonts: the status line's here, the label's own after useTriplex.
    // With a unit of 2 the labels end three pixels above the area ShowStatus wipes.
    int y = ts().maxY - TextHeight("M") - 4 * ts().unit;
    useTriplex(85);
    y -= TextHeight("M");
    SetColor(yellow());
    const int bx = 15 * ts().margin - 1;
    OutTextXY(bx, y, " Credit ");
    layout.betAmountPos = {bx + TextWidth(" Credit "), y};
    const int sx = ts().maxX - 15 * ts().margin - TextWidth("Stake ") - 7 * TextWidth("M");
    OutTextXY(sx, y, "Stake ");
    layout.stakePos = {sx + TextWidth("Stake "), y};
    // The labels go on a freshly drawn table, so there is no earlier amount to cover.
    layout.betAmountShownRight = 0;
    layout.stakeShownRight = 0;
}

// A money field: the background of the full-width text and of whatever a
// longer amount drawn before covered (never the screen's frame), then the
// text shown.
void showMoneyField(Point at, const std::string& measured, const std::string& shown, int& shownRight) {
    // Inside the frame: the viewport stops a pixel short of the right edge.
    SetViewPort(0, 0, ts().maxX - 1, ts().maxY, true);
    useTriplex(85);
    SetFillStyle(SolidFill, Green);
    // If the last amount ended at 600 and the new text ends at 580, the background still runs to
    // 600 and no old digit stays.
    Bar(at.x, at.y, std::max(at.x + TextWidth(measured), shownRight), at.y + TextHeight(measured));
    SetColor(white());
    OutTextXY(at.x, at.y, shown);
    shownRight = at.x + TextWidth(shown);
    fullScreenViewport();
}

bool handHoldsJoker() {
    for (int i = 1; i <= 5; ++i)
        if (engine::hand.place[i].rank == engine::kJokerRank) return true;
    return false;
}

// Writes over whatever is there without wiping, so the line must be bare: either ClearHint has run
// or the table has just been redrawn.
void writeHint() {
    fullScreenViewport();
    useBitmapFont();
    SetColor(Black);
    SetTextJustify(CenterText, TopText);
    OutTextXY((ts().maxX + 1) / 2, layout.hintY, marks.hintText);
    // The other drawing here counts on left-justified text, so the centring must not outlast this
    // line.
    SetTextJustify(LeftText, TopText);
}

}  // namespace

// One below the highest colour: 14 of 15. With a highest colour of 1 that would be 0, the
// background, so 1 itself is used.
int yellow() { return ts().maxColour - 1 > 0 ? ts().maxColour - 1 : ts().maxColour; }

// Five entries of eight characters with single spaces between them, 44 in all.
std::string columnHeader() {
    std::string header;
    for (int j = 1; j <= 5; ++j) {
        header += padLeft(std::to_string(j) + " Coin" + (j > 1 ? "s" : ""), 8);
        if (j < 5) header += ' ';
    }
    return header;
}

std::string payoffLine(int row) {
    return std::string(rules::payoffRowName[row]) + " " + padLeft(std::to_string(rules::tableRules.payoffs[row]), 5) +
           " for 1";
}

// The payoff times the coins times the coin's value: 9 for 1 on three coins of 0.25 comes to 6.75.
std::string moneyCell(int row, int column) {
    const rules::Money coin = rules::tableRules.coinValue;
    return rules::payoffCell(static_cast<rules::Money>(rules::tableRules.payoffs[row]) * (column * coin), coin);
}

// Below 1 the cents are shown without the leading zero, 0.25 as ".25"; from 1 upwards the value is
// rounded to a whole number, 5 as "5".
std::string coinText(rules::Money coinValue) {
    char buf[64];
    if (coinValue < 1.0) std::snprintf(buf, sizeof buf, "%3.2f", coinValue);
    else std::snprintf(buf, sizeof buf, "%3lld", static_cast<long long>(std::llround(coinValue)));
    std::string text = trimmed(buf);
    if (!text.empty() && text[0] == '0') text.erase(0, 1);
    return text;
}

// Paints over the whole screen but leaves marks as it was, so the coin column must be highlighted
// with force afterwards.
void DrawGraphicsTable() {
    fullScreenViewport();
    SetColor(white());
    SetBkColor(Black);
    SetFillStyle(SolidFill, ts().graphicsFelt);
    Bar(0, 0, ts().maxX, ts().maxY);
    SetLineStyle(SolidLn, 0, NormWidth);
    Rectangle(0, 0, ts().maxX, ts().maxY);
    ShowStatus("");
    drawPayoffPanel();
    drawCoinLine();
}

void ShowStatus(std::string_view text) {
    fullScreenViewport();
    useBitmapFont();
    SetTextJustify(CenterText, TopText);
    SetFillStyle(EmptyFill, Black);
    const int h = TextHeight("M");
    // Stops a pixel inside the screen's frame at the sides and bottom; the rectangle below then
    // draws the line's own border.
    Bar(1, ts().maxY - h - 5, ts().maxX - 1, ts().maxY - 1);
    SetColor(white());
    SetLineStyle(SolidLn, 0, NormWidth);
    Rectangle(0, ts().maxY - h - 4, ts().maxX, ts().maxY);
    OutTextXY(ts().maxX / 2, ts().maxY - h - 2, text);
    SetTextJustify(LeftText, TopText);
}

void HighlightCoinColumn(int column, bool force) {
    // With no coins played the old highlight stays up. Force is for a panel just redrawn, where
    // the column in marks is no longer lit on the screen.
    if (column <= 0 || column > 5 || (column == marks.highlightedColumn && !force)) return;
    useBitmapFont();
    const Rect& v = layout.payoffView;
    SetViewPort(v.x1, v.y1, v.x2, v.y2, true);
    if (marks.highlightedColumn > 0 && marks.highlightedColumn != column)
        repaintColumn(marks.highlightedColumn, white(), Green);
    repaintColumn(column, Black, White);
    marks.highlightedColumn = column;
    fullScreenViewport();
}

void ShowCoinsPlayed() {
    fullScreenViewport();
    useTriplex(70);
    // Makes a single character, so it holds for counts from 0 to 9.
    const std::string digit(1, static_cast<char>('0' + engine::coinsPlayed));
    SetFillStyle(SolidFill, Green);
    Bar(layout.coinCountPos, layout.coinLineY + 1, ts().maxX - 1, layout.coinLineY + 1 + TextHeight(digit));
    SetColor(white());
    OutTextXY(layout.coinCountPos, layout.coinLineY, digit);
}

void ShowBetAmount() {
    const std::string text = rules::FormatMoney(engine::coinsPlayed * rules::tableRules.coinValue, 6);
    showMoneyField(layout.betAmountPos, text, text, layout.betAmountShownRight);
}

void ShowStake() { ShowStakeValue(rules::tableRules.stake); }

// Takes the amount rather than reading the stake, so that PayOut can hand it to the engine to show
// the money counting up.
void ShowStakeValue(rules::Money amount) {
    const std::string text = rules::FormatMoney(amount, 10);
    // The background is sized by the untrimmed text, while the trimmed one starts right after the
    // label.
    showMoneyField(layout.stakePos, text, trimmed(text), layout.stakeShownRight);
}

// The order matters: the hold boxes set buckTop for makeBuck, and the labels set stakePos for
// ShowStake. The bet amount is left to the caller.
void DrawTableFittings() {
    for (int i = 1; i <= 5; ++i) DrawHoldBox(i);
    if (marks.buckImage.empty()) makeBuck();
    drawMoneyLabels();
    ShowStake();
}

// Besides drawing the box, works out where the hint, the buck and the result go, all measured from
// the box's top.
void DrawHoldBox(int place) {
    const Point p = geo().cardPos[place];
    const int m = ts().margin, u = ts().unit;
    fullScreenViewport();
    useBitmapFont();
    const int h = TextHeight("M");
    const int left = p.x + m, top = p.y + geo().cardPixelHeight + 4 * u + h + 1;
    // In the 8-pixel font with a margin of 2 the box is 76 wide, split at 38: "Hold" takes 4 to 35
    // and "Draw" 42 to 73.
    const int w = TextWidth("Hold") + TextWidth("Draw") + 4 + 4 * m, b = h + 2 * u;
    layout.hintY = top - h - u - 1;
    layout.buckTop = top + b + 2 * u;
    layout.resultPos = {geo().cardPos[3].x, layout.buckTop + h};

    const bool held = engine::hand.place[place].held == 1;
    SetViewPort(left, top, left + w, top + b, true);
    SetColor(white());
    SetLineStyle(SolidLn, 0, NormWidth);
    Rectangle(0, 0, w, b);
    Line(w / 2, 0, w / 2, b);
    // Just one half is lit, Hold in red or Draw in brown; the other is green.
    SetFillStyle(SolidFill, held ? Red : Green);
    Bar(1, 1, w / 2 - 1, b - 1);
    SetColor(white());
    OutTextXY(m + 2, 2, "Hold");
    SetFillStyle(SolidFill, held ? Green : Brown);
    Bar(w / 2 + 1, 1, w - 1, b - 1);
    OutTextXY(m + 2 + TextWidth("Hold") + 2 * m + 2, 2, "Draw");
    fullScreenViewport();
}

// Place 0 only wipes the buck. buckAt then still names the old place, which the next call wipes
// once more.
void ShowBuck(int place) {
    const int r = buckRadius();
    fullScreenViewport();
    if (marks.buckAt > 0) {
        const int cx = geo().cardPos[marks.buckAt].x + geo().cardPixelWidth / 2;
        SetFillStyle(SolidFill, ts().graphicsFelt);
        // Must stay the same rectangle that makeBuck saves, or traces of the buck are left behind.
        Bar(cx - r - 1, layout.buckTop, cx + r + 6, layout.buckTop + 2 * r);
    }
    if (place > 0) {
        if (!marks.buckImage.empty()) {
            const int left = geo().cardPos[place].x + geo().cardPixelWidth / 2 - r - 1;
            PutImage(left, layout.buckTop, marks.buckImage.data(), CopyPut);
        }
        marks.buckAt = place;
    }
}

void ShowResult() {
    // The result begins only one text line below buckTop, so a buck under the third card would
    // show around it.
    ShowBuck(0);
    fullScreenViewport();
    useBitmapFont();
    const engine::Evaluation& e = engine::evaluation;
    const int h = TextHeight("M"), u = ts().unit;
    const Point at = layout.resultPos;
    // Both words are ten characters long, so the white box has the same width either way.
    const std::string word = e.winner == 1 ? " Winner   " : " Loser    ";
    SetFillStyle(SolidFill, White);
    Bar(at.x, at.y, at.x + TextWidth(word), at.y + 3 * (h + u));
    SetColor(e.winner == 1 ? 132 : Black);  // the device keeps the low four bits: red
    OutTextXY(at.x, at.y + 1, word);
    OutTextXY(at.x, at.y + 1 + h + u, e.handName);
    OutTextXY(at.x, at.y + 1 + 2 * (h + u), e.handDetail);
}

void ClearResult() {
    fullScreenViewport();
    useBitmapFont();
    const int h = TextHeight("M");
    const Point at = layout.resultPos;
    SetFillStyle(SolidFill, Green);
    Bar(at.x, at.y, at.x + geo().cardPixelWidth, at.y + 3 * (h + ts().unit));
}

void ClearHint() {
    fullScreenViewport();
    useBitmapFont();
    SetFillStyle(SolidFill, Green);
    Bar(1, layout.hintY, ts().maxX - 1, layout.hintY + TextHeight("M"));
}

// Evaluates the dealt hand and keeps the finished text in marks, so it has to run before the draw
// changes the cards.
void ShowHint() {
    engine::EvaluateHand();
    const std::string name = trimmed(engine::evaluation.handName);
    std::string text = "Before draw:  " + name + ", " + trimmed(engine::evaluation.handDetail);
    engine::DrawAnalysis();
    const bool joker = handHoldsJoker();
    const int straight = engine::evaluation.straightDrawCount, flush = engine::evaluation.flushDrawCount;
    // A joker stands for one of the four cards, so three others are enough with it; a hand already
    // named a straight is not also said to be coming to one.
    if (((straight == 4 && !joker) || (straight == 3 && joker)) && name.find("Str") == std::string::npos)
        text += ", come straight";
    if (((flush == 4 && !joker) || (flush == 3 && joker)) && name.find("Flu") == std::string::npos)
        text += ", come flush";
    // Eighty characters of eight pixels fill a 640-pixel line.
    marks.hintText = text.substr(0, 80);
    writeHint();
}

// Reuses the stored text instead of evaluating again: while betting, the engine's evaluation is
// already that of the drawn hand, which ShowResult still needs.
void redrawHint() { writeHint(); }

// Leaves the current position right after the prompt's text, where TakeBet picks it up for the
// cursor. The box is placed from hintY, so the hold boxes must have been drawn.
void OpenBetPrompt() {
    fullScreenViewport();
    useBitmapFont();
    const int h = TextHeight("M"), s = TextWidth(" ");
    Box& box = layout.promptBox;
    box.width = TextWidth(kBetStatus) + 2 * s;
    box.height = 4 * h + 2 * ts().unit;
    box.x = (ts().maxX - box.width) / 2;
    box.y = layout.hintY - 8 * h;
    SetFillStyle(SolidFill, White);
    Bar(box.x, box.y, box.x + box.width - 1, box.y + box.height - 1);
    SetColor(Black);
    OutTextXY(box.x + s, box.y + h, kBetStatus);
    MoveTo(box.x + s, box.y + h + h + ts().unit);
    OutText("It's your bet \x10 ");
}

// Paints bare green and brings nothing back from under the box; the deal clears the card places
// afterwards.
void CloseBetPrompt() {
    fullScreenViewport();
    const Box& box = layout.promptBox;
    SetFillStyle(SolidFill, Green);
    Bar(box.x, box.y, box.x + box.width - 1, box.y + box.height - 1);
}

// Returns once a key is waiting and leaves it unread for TakeBet. The text settings are passed in
// because ShowStatus has changed them since the prompt was drawn.
void BlinkCursor(const TextSettingsType& settings) {
    const int x = GetX(), y = GetY();
    // This one pixel stands for the whole background under the cursor, so it must be read before
    // the cursor is first drawn.
    const int background = GetPixel(x, y);
    const int cursorColour =
        (background == LightGray || background == White || background == white()) ? Black : white();
    if (console::keyWaiting()) return;
    SetTextStyle(settings.font, settings.direction, settings.charSize);
    SetTextJustify(settings.horiz, settings.vert);
    while (!console::keyWaiting()) {
        SetColor(cursorColour);
        OutTextXY(x, y, "_");
        SetColor(background);
        if (!console::keyWaiting()) console::delayMs(100);
        // Wipes the cursor by drawing it again in the background's colour. A key pressed meanwhile
        // skips the waits but not this, so no cursor is left on the screen.
        OutTextXY(x, y, "_");
        if (!console::keyWaiting()) console::delayMs(100);
    }
}

}  // namespace graphics
