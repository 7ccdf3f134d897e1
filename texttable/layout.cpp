/*
 * Draws the text table's panels, cards, labels and prompts into console cells. DrawTextTable
 * paints the fixed parts and, as it goes, records in layout where the money cells, hold labels,
 * buck and amounts landed; later updates write at those recorded cells, so the table has to be
 * drawn before them. marks remembers which coin column and which buck place were drawn last, so
 * the old one can be undone when another is shown. Colour passes through the shared
 * console::textAttr, which is set before writing and not put back afterwards.
 */
#include "texttable/layout.h"

#include <cmath>
#include <cstdio>

#include "console/boxes.h"
#include "console/console.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "rules/rules.h"
#include "texttable/play.h"

namespace texttable {

// Until DrawTextTable has run, the recorded cells hold column 1, row 1, except resultPos, which
// has its fixed place from the start.
TextTableLayout layout;
TableMarks marks;

const char* const kBetStatus = "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal";
// "Esc=Exit F1=Help ◄─ ─►/SpaceBar=Move buck F2=Test ◄─┘/+=Deal"
const char* const kHoldStatus = "Esc=Exit F1=Help \x11\xC4 \xC4\x10/SpaceBar=Move buck F2=Test \x11\xC4\xD9/+=Deal";

namespace {

using console::colours;
using console::textAttr;

const engine::Card& cardAt(int i) { return engine::hand.place[static_cast<size_t>(i)]; }

// The colour goes into the background half of the attribute: a feltColour of 2 gives 0x20. The
// foreground stays 0, which does not show because blanks are written with it.
uint8_t feltAttr() { return static_cast<uint8_t>(colours.feltColour * 16); }

void blankPlace(int i) {
    textAttr = feltAttr();
    const std::string blanks(static_cast<size_t>(console::textCardWidth), ' ');
    for (int r = 0; r < console::textCardHeight; ++r) console::writeAt(cardColumn(i), kCardRow + r, blanks);
}

// Corner label width of a card: rank label and suit symbol.
int labelWidth(const engine::Card& c) {
    std::string rank, suit;
    engine::labelsOf(c, rank, suit);
    return static_cast<int>(rank.size() + suit.size());
}

// In floating point throughout: a payoff times the coins would overflow an int.
rules::Money cellAmount(int line, int column) {
    return static_cast<rules::Money>(rules::tableRules.payoffs[static_cast<size_t>(line)]) * column *
           rules::tableRules.coinValue;
}

// Needs the position recorded by drawPayoffPanel. One cell per column is stored, that of the first
// payoff line, and the other seven rows are taken straight below it.
void redrawColumn(int j, uint8_t attr) {
    textAttr = attr;
    const Cell p = layout.moneyCellPos[static_cast<size_t>(j)];
    for (int i = 0; i < kPayoffLines; ++i) console::writeAt(p.col, p.row + i, moneyCell(cellAmount(i, j)));
}

void drawPayoffPanel() {
    textAttr = colours.tableText;
    console::drawDoubleFrame(1, 1, kPanelRows, 80);
    console::writeAt(3, 1, "Payoffs");
    const std::string header = payoffHeader();
    // The header is 48 characters long, so it starts at column 31 and ends at column 78, leaving
    // the frame's corner alone.
    console::writeAt(80 - static_cast<int>(header.size()) - 1, 1, header);
    for (int i = 0; i < kPayoffLines; ++i) {
        const int row = 2 + i;
        console::writeAt(2, row, payoffLine(i));
        // The divider is needed once, so it is drawn with the first line. In code page 437, D1 and
        // CF join the single upright B3 to the double border above and below.
        if (i == 0) {
            console::writeAt(30, 1, "\xD1");
            for (int r = 2; r <= kPanelRows - 1; ++r) console::writeAt(30, r, "\xB3");
            console::writeAt(30, kPanelRows, "\xCF");
        }
        // The cells follow one another, so a wider number pushes the rest of its line on.
        console::gotoCell(32, row);
        for (int j = 1; j <= 5; ++j) {
            // The place is read from the cursor just before the cell is written, because a wide
            // amount in an earlier column shifts it.
            if (i == 0) layout.moneyCellPos[static_cast<size_t>(j)] = {console::cursorCol(), console::cursorRow()};
            console::writeText(moneyCell(cellAmount(i, j)));
            if (j < 5) console::writeText("  ");
        }
    }
}

// Draws the boxes on fixed rows 18 to 20 but derives the label row from the card height. The two
// meet on row 19 when textCardHeight is 6 (11 + 6 + 2); the buck then takes rows 21 to 23 and the
// hint row is 17. A new card height therefore means moving the literal rows as well.
void drawHoldBoxes() {
    textAttr = colours.tableText;
    for (int i = 1; i <= 5; ++i) {
        const int c = cardColumn(i);
        console::writeAt(c - 1, 18, "\xDA\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xBF");
        // The literal is split before "Draw" because D is a hex digit and would be read as part of
        // the \xB3 escape.
        console::writeAt(c - 1, 19,
                         "\xB3Hold\xB3"
                         "Draw\xB3");
        console::writeAt(c - 1, 20, "\xC0\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xD9");
        const size_t k = static_cast<size_t>(i);
        layout.cardTextPos[k] = {c + 1, kCardRow + 2};
        layout.holdLabelPos[k] = {c, kCardRow + console::textCardHeight + 2};
        layout.buckPos[k] = {c, layout.holdLabelPos[k].row + 2};
    }
    layout.hintRow = layout.holdLabelPos[1].row - 2;
}

// Each field starts where the text before it ended, so the length of the coin text moves the whole
// row. With ".25" the first text fills columns 10 to 24, the coin count lands at 40, the bet
// amount at 50 and the stake at 65.
void drawCoinPanel() {
    textAttr = colours.tableText;
    console::writeAt(cardColumn(1), 24, "Play $" + coinText() + " Coins");
    const int x = console::cursorCol();
    console::writeAt(x + 2, 24, "Coins Played ");
    layout.coinCountPos = {console::cursorCol(), 24};
    console::writeAt(layout.coinCountPos.col + 2, 24, "Credit $");
    layout.betAmountPos = {console::cursorCol(), 24};
    console::writeAt(layout.betAmountPos.col + 8, 24, "Stake $");
    layout.stakePos = {console::cursorCol(), 24};
    // The row was just drawn on a cleared screen, so there is no earlier amount left to blank.
    layout.betAmountShown = 0;
    layout.stakeShown = 0;
}

}  // namespace

std::string moneyCell(rules::Money amount) { return rules::payoffCell(amount, rules::tableRules.coinValue); }

// Below one dollar the cents are kept and the leading zero dropped, so 0.25 reads ".25". From one
// dollar up the value is rounded to whole dollars: 2.50 reads "3".
std::string coinText() {
    const rules::Money coin = rules::tableRules.coinValue;
    std::string text;
    if (coin < 1.00) {
        text = rules::FormatMoney(coin, 0);
    } else {
        char buf[64];
        // std::round takes halves away from zero; the format alone would normally take 2.5 to the
        // even 2.
        std::snprintf(buf, sizeof buf, "%3.0f", std::round(coin));
        text = buf;
    }
    console::trimLeft(text);
    if (!text.empty() && text[0] == '0') text.erase(0, 1);
    return text;
}

std::string payoffHeader() {
    std::string header;
    for (int j = 1; j <= 5; ++j) {
        std::string piece = std::to_string(j) + " Coin" + (j > 1 ? "s" : "");
        // The piece is 6 or 7 characters here, so the unsigned subtraction cannot wrap. Five
        // pieces of 8 and four gaps of 2 make the 48 characters.
        piece.insert(0, 8 - piece.size(), ' ');
        if (j < 5) piece += "  ";
        header += piece;
    }
    // Blanks merge into the border; only the one before each "C" stays.
    for (size_t k = 0; k < header.size(); ++k)
        if (header[k] == ' ' && (k + 1 >= header.size() || header[k + 1] != 'C')) header[k] = '\xCD';
    return header;
}

// After the name come 12 characters: a blank, the payoff in five places and " for 1". A payoff of
// six digits pushes the text one column nearer the divider at column 30.
std::string payoffLine(int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %5ld for 1", rules::payoffRowName[static_cast<size_t>(i)],
                  static_cast<long>(rules::tableRules.payoffs[static_cast<size_t>(i)]));
    return buf;
}

// The panels come before ShowStake because drawCoinPanel sets the stake's position. No coin column
// is highlighted here.
void DrawTextTable() {
    console::fullScreenWindow();
    textAttr = colours.tableText;
    console::clearWindow();
    drawPayoffPanel();
    drawHoldBoxes();
    drawCoinPanel();
    ShowStake();
}

// A count outside 1 to 5 is ignored, so with no coins played the last highlighted column stays as
// it is.
void HighlightCoinColumn(int j) {
    if (j < 1 || j > 5) return;
    // marks outlives the table, so after a reopening the remembered column may have been redrawn
    // plain; firstHand forces the repaint then.
    if (j == marks.highlightedColumn && !play.firstHand) return;
    // The old column is put back first. In a forced repaint old and new can be the same column,
    // and the reverse colours must win.
    if (marks.highlightedColumn >= 1 && marks.highlightedColumn <= 5)
        redrawColumn(marks.highlightedColumn, colours.tableText);
    redrawColumn(j, colours.reverse);
    marks.highlightedColumn = j;
}

void ShowCoinsPlayed() {
    textAttr = colours.highlight;
    console::gotoCell(layout.coinCountPos.col, layout.coinCountPos.row);
    console::writeInt(engine::coinsPlayed, 1);
}

void ShowBetAmount() {
    textAttr = colours.highlight;
    console::writeValueAt(layout.betAmountPos.col, layout.betAmountPos.row,
                          rules::FormatMoney(engine::coinsPlayed * rules::tableRules.coinValue, 6),
                          layout.betAmountShown, colours.tableText);
}

void ShowStake() { ShowStakeValue(rules::tableRules.stake); }

// Takes the amount as an argument so that PayOut can hand it to the engine to show running amounts
// during the count-up.
void ShowStakeValue(rules::Money amount) {
    textAttr = colours.highlight;
    console::writeValueAt(layout.stakePos.col, layout.stakePos.row, rules::FormatMoney(amount, 9), layout.stakeShown,
                          colours.tableText);
}

void ShowHoldLabels(int i) {
    const bool held = cardAt(i).held == 1;
    const Cell p = layout.holdLabelPos[static_cast<size_t>(i)];
    textAttr = held ? colours.reverse : colours.tableText;
    console::writeAt(p.col, p.row, "Hold");
    textAttr = held ? colours.tableText : colours.reverse;
    console::writeAt(p.col + 5, p.row, "Draw");
}

void ShowAllHoldLabels() {
    for (int i = 1; i <= 5; ++i) ShowHoldLabels(i);
}

// Fills the card's six inner columns over four rows, solid when held and shaded when not. This
// also covers the card text, which has to be written again afterwards.
void PaintHoldState(int i) {
    const bool held = cardAt(i).held == 1;
    textAttr = held ? colours.reverse : colours.normal;
    const char fill = held ? ' ' : '\xB0';
    const int c = cardColumn(i);
    const int from = c + 1 + labelWidth(cardAt(i));
    // The top row starts after the corner label: in place 1 a label of two characters leaves
    // columns 13 to 16. A label wider than six would give a negative count, huge as a size_t, so
    // the test must stay.
    if (from <= c + 6) console::writeAt(from, kCardRow + 1, std::string(static_cast<size_t>(c + 6 - from + 1), fill));
    for (int r = kCardRow + 2; r <= kCardRow + 4; ++r) console::writeAt(c + 1, r, std::string(6, fill));
}

// Place 0 stands for all five places.
void WriteCardText(int i) {
    if (i == 0) {
        for (int k = 1; k <= 5; ++k) WriteCardText(k);
        return;
    }
    const engine::Card& c = cardAt(i);
    if (c.rank == 0) return;  // an empty place has no name
    textAttr = colours.reverse;
    const Cell p = layout.cardTextPos[static_cast<size_t>(i)];
    if (c.rank == engine::kJokerRank) {
        console::writeAt(p.col, p.row, "Marsh");
        console::writeAt(p.col, p.row + 1, "Gem");
        console::writeAt(p.col, p.row + 2, "Joker");
    } else {
        console::writeAt(p.col, p.row, engine::rankName[c.rank]);
        console::writeAt(p.col, p.row + 1, "of");
        // A suit number above 6 is looked up as entry 0.
        console::writeAt(p.col, p.row + 2, engine::suitName[c.suit <= 6 ? c.suit : 0]);
    }
}

void EraseDrawCards() {
    console::setCursorShape(console::hiddenCursor);
    for (int i = 1; i <= 5; ++i)
        if (cardAt(i).held == 0) blankPlace(i);
}

// Reads engine::hand to see which places are in use, so it must run before the hand on the screen
// is replaced.
void ClearCardPlaces() {
    console::setCursorShape(console::hiddenCursor);
    // Places fill from the left, so the first empty one ends the run.
    for (int i = 1; i <= 5; ++i) {
        // Blanking comes before the test, so the first empty place is painted in felt too.
        blankPlace(i);
        if (cardAt(i).rank == 0) break;
    }
}

void DrawCardFace(int i) {
    engine::MakeLabels(i);
    console::setCursorShape(console::hiddenCursor);
    console::drawTextCard(kCardRow, cardColumn(i), engine::rankLabel, engine::suitLabel, true);
}

// dealtCount doubles as the place number: from 0, a call with 5 fills places 1 to 5. It must not
// run past place 5, as nothing here checks it.
void DealCards(int n) {
    for (int k = 0; k < n; ++k) {
        ++engine::hand.dealtCount;
        const int i = engine::hand.dealtCount;
        engine::DealCard(i);
        engine::DealTick();
        console::setCursorShape(console::hiddenCursor);
        console::drawTextCard(kCardRow, cardColumn(i), engine::rankLabel, engine::suitLabel, true);
        engine::PacingPause();
    }
}

// The three texts are 10 characters each, the width EraseBuck blanks. i must be 1 to 5; unlike
// EraseBuck, this does not check it.
void ShowBuck(int i) {
    if (i != marks.buckShownAt) EraseBuck(marks.buckShownAt);
    textAttr = colours.reverse;
    const Cell p = layout.buckPos[static_cast<size_t>(i)];
    console::writeAt(p.col, p.row, " H\x18=Hold  ");
    console::writeAt(p.col, p.row + 1, " D\x19=Draw  ");
    console::writeAt(p.col, p.row + 2, " \x11\xC4\xD9=Deal ");
    marks.buckShownAt = i;
}

void EraseBuck(int i) {
    if (i < 1 || i > 5) return;
    textAttr = colours.tableText;
    const Cell p = layout.buckPos[static_cast<size_t>(i)];
    for (int r = 0; r < 3; ++r) console::writeAt(p.col, p.row + r, std::string(10, ' '));
}

void ClearResultRows() {
    textAttr = colours.tableText;
    for (int r = 21; r <= 23; ++r) {
        console::gotoCell(kFirstCardCol, r);
        console::clearToLineEnd();
    }
}

// Reads engine::evaluation, so the hand must have been evaluated. Bit 0x80, the blink bit of a PC
// text attribute, marks a winner.
void ShowResult() {
    const bool winner = engine::evaluation.winner != 0;
    textAttr = static_cast<uint8_t>(colours.reverse | (winner ? 0x80 : 0));
    const Cell p = layout.resultPos;
    console::writeAt(p.col, p.row, winner ? " Winner   " : " Loser    ");
    console::writeAt(p.col, p.row + 1, engine::evaluation.handName);
    console::writeAt(p.col, p.row + 2, engine::evaluation.handDetail);
}

void ShowStatus(const std::string& text) {
    console::selectInverse();
    console::writeBar(25, text);
}

// The question is written last so that the cursor ends up behind it; TakeBet saves that position
// and waits there.
void OpenBetPrompt() {
    console::openBox(kBetBoxLeft, kBetBoxTop, kBetBoxWidth, kBetBoxHeight);
    textAttr = colours.reverse;
    console::writeAt(10, 13, kBetStatus);
    // "It's your bet ► "
    console::writeAt(10, 14, "It's your bet \x10 ");
}

void CloseBetPrompt() { console::restoreRect(kBetBoxLeft, kBetBoxTop, kBetBoxWidth, kBetBoxHeight); }

// Clears marks as well, which opening the table again does not do.
void resetTextTable() {
    layout = TextTableLayout{};
    marks = TableMarks{};
}

}  // namespace texttable
