// The text table: where every panel of the 80x25 play screen sits, what it
// shows and in which attribute, and the drawing operations the play loop calls.
// None of these waits for a key. The strategy tester reads the positions too.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rules/money.h"

namespace texttable {

struct Cell {
    int col = 1;
    int row = 1;
    bool operator==(const Cell&) const = default;
};

constexpr int kCardRow = 11;       // top row of every card place
constexpr int kFirstCardCol = 10;  // (80 - 5*8 - 4*5) / 2
constexpr int kCardStep = 13;      // 8 columns of card, 5 of gap
constexpr int kPanelRows = 10;     // the payoff panel fills rows 1..10
constexpr int kPayoffLines = 8;    // Two Pairs .. Five of a kind
constexpr int kBetBoxLeft = 8, kBetBoxTop = 12, kBetBoxWidth = 63, kBetBoxHeight = 4;

// Left column of card place i (1..5): 10, 23, 36, 49, 62.
constexpr int cardColumn(int i) { return kFirstCardCol + kCardStep * (i - 1); }

// Positions derived each time the table is drawn; valid while it is open.
struct TextTableLayout {
    std::array<Cell, 6> cardTextPos{};   // [1..5] first card-text line
    std::array<Cell, 6> holdLabelPos{};  // [1..5] "Hold"; "Draw" is 5 columns on
    std::array<Cell, 6> buckPos{};       // [1..5] top-left of the buck
    int hintRow = 17;
    std::array<Cell, 6> moneyCellPos{};  // [1..5] first money cell of each coin column
    Cell coinCountPos{};
    Cell betAmountPos{};
    Cell stakePos{};
    Cell resultPos{35, 21};
    // Lengths of the bet and the stake as last written: a longer amount runs
    // past its field, and a shorter one after it blanks what it used.
    size_t betAmountShown = 0;
    size_t stakeShown = 0;
};
extern TextTableLayout layout;

// What the table last drew, kept for the whole run (the layout is worked out
// afresh at each opening; these are not).
struct TableMarks {
    int highlightedColumn = 0;  // coin column shown in reverse, 0 = none
    int buckShownAt = 1;        // card place the buck was last drawn under
};
extern TableMarks marks;

// Texts of the panels, as they are written.
std::string moneyCell(rules::Money amount);  // at least 8 characters, "$" in front when room
std::string coinText();                      // ".25", "1", "100"
std::string payoffHeader();                  // the 48-character merged column header
std::string payoffLine(int i);               // name, payoff, " for 1" (columns 2-28)

void DrawTextTable();
void HighlightCoinColumn(int j);  // repainted even when shown while play.firstHand
void ShowCoinsPlayed();
void ShowBetAmount();
void ShowStake();
void ShowStakeValue(rules::Money amount);
void ShowHoldLabels(int i);
void ShowAllHoldLabels();
void PaintHoldState(int i);
void WriteCardText(int i);
void EraseDrawCards();
void ClearCardPlaces();
void DealCards(int n);
void ShowBuck(int i);
void EraseBuck(int i);
void ClearResultRows();
void ShowResult();
void ShowHint();
void ShowStatus(const std::string& text);
void OpenBetPrompt();
void CloseBetPrompt();

// The face of the card in place i, with its labels (the draw and the tester).
void DrawCardFace(int i);

// Status lines (code page 437).
extern const char* const kBetStatus;
extern const char* const kHoldStatus;

// Fresh state for a new run of the program.
void resetTextTable();

}  // namespace texttable
