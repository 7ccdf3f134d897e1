// The panels of the graphics table: the frame and status line, the payoff
// panel with its coin columns, the coin line, the Hold/Draw boxes, the buck,
// the money fields, the result panel, the hint line and the bet prompt.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "graphics/bgi.h"
#include "graphics/cards.h"
#include "rules/money.h"

namespace graphics {

struct Rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// Positions found while the panels are drawn; valid for the visit.
struct GraphicsLayout {
    Rect payoffView;
    std::array<Point, 6> moneyCellPos{};  // [1..5], relative to payoffView
    int coinLineY = 0;
    int coinCountPos = 0;
    int hintY = 0;
    int buckTop = 0;
    Point resultPos;
    Point betAmountPos;
    Point stakePos;
    Box promptBox;
    // Right ends of the bet and the stake as last drawn: a longer amount runs
    // past its field, and a shorter one after it covers what it used.
    int betAmountShownRight = 0;
    int stakeShownRight = 0;
};
extern GraphicsLayout layout;

// What the table last drew, and the buck's image: kept for the whole run
// (the layout is worked out afresh at each visit; these are not).
struct TableMarks {
    int highlightedColumn = 0;  // 0 = none
    int buckAt = 0;             // 0 = not yet put
    SavedImage buckImage;
    std::string hintText;  // as ShowHint last wrote it
};
extern TableMarks marks;

constexpr const char* kBetStatus = "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal";
constexpr const char* kHoldStatus = "Esc=Exit F1=Help \x11\xC4 \xC4\x10/SpaceBar=Move buck \x11\xC4\xD9/+=Deal";

// Texts of the panels.
std::string columnHeader();
std::string payoffLine(int row);               // name, payoff and " for 1"
std::string moneyCell(int row, int column);    // 8 characters
std::string coinText(rules::Money coinValue);  // ".25", "1", "100"
int yellow();                                  // the maximum colour - 1, or the maximum colour when that is 0

void DrawGraphicsTable();
void DrawTableFittings();
void ShowStatus(std::string_view text);
void HighlightCoinColumn(int column, bool force);
void ShowCoinsPlayed();
void ShowBetAmount();
void ShowStake();
void ShowStakeValue(rules::Money amount);
void DrawHoldBox(int place);
void ShowBuck(int place);
void ShowResult();
void ClearResult();
void ShowHint();
void redrawHint();  // the remembered hint text again
void ClearHint();
void OpenBetPrompt();
void CloseBetPrompt();
void BlinkCursor(const TextSettingsType& settings);

}  // namespace graphics
