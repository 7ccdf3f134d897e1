/*
 * Draws parts of the text table into the 80 by 25 cell screen and reads them back, with characters
 * and attribute bytes checked apart. DrawTextTable comes first in these tests because it works out
 * the positions in layout, which depend on the coin value; the later Show and Paint calls write at
 * those positions. A change of coin value therefore needs a new draw before the positions are
 * right again. The calls take what they show from shared globals: the rules, the hand, the
 * evaluation and marks, which remembers what is lit or shown so that it can be undone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/boxes.h"
#include "tests/support/harness.h"
#include "tests/texttable/table_fixture.h"

using testing_support::TableTest;
using namespace texttable;

namespace {

// Attribute bytes of the text screen: the high digit is the background and the low digit the
// foreground. 0x20 is black on green, 0x70 black on light grey, 0x07 light grey on black and 0x0F
// bright white on black. Text and bare felt share 0x20, so an erased cell differs from a label by
// its character alone.
constexpr uint8_t kTableText = 0x20, kReverse = 0x70, kNormal = 0x07, kHighlight = 0x0F, kFelt = 0x20;

}  // namespace

// The panel takes rows 1 to 10 and the full width. Its header ends with the s of "5 Coins" in
// column 78, which leaves one frame piece and then the corner in column 80.
TEST_F(TableTest, PayoffPanelFrameHeaderDividerAndLines) {
    DrawTextTable();
    EXPECT_EQ(u8(1, 1, 30), "╔═Payoffs════════════════════╤");
    EXPECT_EQ(u8(31, 1, 50), "══1 Coin═══2 Coins═══3 Coins═══4 Coins═══5 Coins═╗");
    EXPECT_EQ(payoffHeader().size(), 48u);
    for (int r = 2; r <= 9; ++r) {
        EXPECT_EQ(u8(1, r, 1), "║") << r;
        EXPECT_EQ(u8(30, r, 1), "│") << r;
        EXPECT_EQ(u8(80, r, 1), "║") << r;
    }
    EXPECT_EQ(u8(1, 10, 31), "╚════════════════════════════╧═");
    EXPECT_EQ(u8(80, 10, 1), "╝");
    // A payoff line is 27 cells wide, in columns 2 to 28. A blank, the divider in column 30 and
    // another blank follow, so the first money cell starts in column 32.
    const std::vector<std::string> lines = {
        "Two Pairs           2 for 1", "Three of a kind     3 for 1", "Straight            5 for 1",
        "Flush               8 for 1", "Full House         20 for 1", "Four of a kind     35 for 1",
        "Straight Flush    100 for 1", "Five of a kind    400 for 1",
    };
    for (int i = 0; i < 8; ++i) EXPECT_EQ(u8(2, 2 + i, 27), lines[static_cast<size_t>(i)]);
    EXPECT_EQ(u8(29, 2, 3), " │ ");
    for (int c = 1; c <= 80; ++c) {
        for (int r = 1; r <= 10; ++r) ASSERT_EQ(attrAt(c, r), kTableText) << c << "," << r;
    }
    // A cell is 8 wide with 2 blanks after it, a step of 10 columns: the fifth starts at 32 + 40 =
    // 72, ends at 79 and just meets the frame in column 80.
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(layout.moneyCellPos[static_cast<size_t>(j)], (Cell{32 + 10 * (j - 1), 2}));
}

// A money cell is coin value times payoff times number of coins: a quarter on the 400 for 1 line
// with five coins gives 0.25 * 400 * 5 = 500.00. Cents are shown for the quarter but not for coins
// of whole dollars, and the dollar sign stays at the left edge of the cell while the figure is set
// to the right.
TEST_F(TableTest, MoneyCellsFollowTheCoin) {
    struct Case {
        double coin;
        int line, column;  // payoff line 0..7, coin column 1..5
        const char* cell;
    };
    const Case cases[] = {
        {1.00, 0, 1, "$      2"},  {1.00, 7, 5, "$   2000"},  {1.00, 5, 3, "$    105"},
        {0.25, 0, 1, "$   0.50"},  {0.25, 7, 5, "$ 500.00"},  {0.25, 6, 3, "$  75.00"},
        {100.0, 0, 1, "$    200"}, {100.0, 7, 5, "$ 200000"}, {100.0, 4, 2, "$   4000"},
    };
    for (const auto& c : cases) {
        rules::tableRules.coinValue = c.coin;
        DrawTextTable();
        const Cell p = layout.moneyCellPos[static_cast<size_t>(c.column)];
        EXPECT_EQ(u8(p.col, p.row + c.line, 8), c.cell) << c.coin << " line " << c.line << " column " << c.column;
        // Columns 1 to 4 have two blanks after them; the fifth has the frame directly after it, so
        // just one cell is read there.
        const int after = c.column < 5 ? 2 : 1;
        EXPECT_EQ(u8(p.col + 8, p.row + c.line, after), c.column < 5 ? "  " : "║");
    }
}

TEST_F(TableTest, ACellThatFillsEightCharactersHasNoDollarSign) {
    // Five of a kind at 20000 for 1 with $100 coins: 10000000 for five coins.
    rules::tableRules.coinValue = 100;
    // payoffs counts from 0 in the order of the panel's lines, so index 7 is the line in row 9.
    rules::tableRules.payoffs[7] = 20000;
    DrawTextTable();
    EXPECT_EQ(u8(2, 9, 27), "Five of a kind  20000 for 1");
    // Four cells keep the sign because seven digits leave one place for it. The 48 cells read are
    // five fields of 8 and four gaps of 2.
    EXPECT_EQ(u8(32, 9, 48), "$2000000  $4000000  $6000000  $8000000  10000000");
    // Below a dollar, 100000 and more lose their decimals; 99999.00 fills the field.
    rules::tableRules.coinValue = 0.50;
    // With a half dollar coin, two coins give 99999.00, exactly eight characters. Five give
    // 249997.50, which would need nine, so the cell shows it rounded to 249998 and has room for
    // the sign again.
    rules::tableRules.payoffs[7] = 99999;
    DrawTextTable();
    EXPECT_EQ(u8(42, 9, 8), "99999.00");
    EXPECT_EQ(u8(72, 9, 8), "$ 249998");
    EXPECT_EQ(moneyCell(100000), "$ 100000");
}

// The fields follow the coin text, which starts in column 10. "Play $1 Coins" is 13 long, so after
// two blanks "Coins Played " starts in column 25 and the count stands in 38. "Play $.25 Coins" is
// two longer and moves the count, bet and stake two columns to the right.
TEST_F(TableTest, CoinPanelFieldsShiftWithTheCoinText) {
    struct Case {
        double coin;
        const char* play;
        Cell count, bet, stake;
    };
    const Case cases[] = {
        {1.00, "Play $1 Coins", {38, 24}, {48, 24}, {63, 24}},
        {0.25, "Play $.25 Coins", {40, 24}, {50, 24}, {65, 24}},
        {100.0, "Play $100 Coins", {40, 24}, {50, 24}, {65, 24}},
        {10.0, "Play $10 Coins", {39, 24}, {49, 24}, {64, 24}},
    };
    for (const auto& c : cases) {
        rules::tableRules.coinValue = c.coin;
        DrawTextTable();
        const int len = static_cast<int>(std::string(c.play).size());
        EXPECT_EQ(u8(9, 24, len + 3), std::string(" ") + c.play + "  ") << c.coin;
        EXPECT_EQ(u8(10 + len + 2, 24, 13), "Coins Played ") << c.coin;
        EXPECT_EQ(layout.coinCountPos, c.count) << c.coin;
        EXPECT_EQ(u8(c.count.col + 2, 24, 8), "Credit $") << c.coin;
        EXPECT_EQ(layout.betAmountPos, c.bet) << c.coin;
        EXPECT_EQ(u8(c.bet.col + 8, 24, 7), "Stake $") << c.coin;
        EXPECT_EQ(layout.stakePos, c.stake) << c.coin;
        // The stake is shown at once; the labels are table text, the values bright.
        EXPECT_EQ(u8(c.stake.col, 24, 9), "   500.00") << c.coin;
        // The stake field is 9 wide and set to the right, so its ninth cell holds the last digit
        // whatever the amount.
        EXPECT_EQ(attrAt(c.stake.col + 8, 24), kHighlight);
        EXPECT_EQ(attrAt(10, 24), kTableText);
    }
    rules::tableRules.coinValue = 1.00;
    // The last case left the positions of the $10 coin, one column further right. Drawing again
    // with the $1 coin puts the count back in column 38 and the bet in 48.
    DrawTextTable();
    engine::coinsPlayed = 5;
    ShowCoinsPlayed();
    ShowBetAmount();
    EXPECT_EQ(u8(38, 24, 1), "5");
    EXPECT_EQ(u8(48, 24, 6), "  5.00");
    EXPECT_EQ(attrAt(38, 24), kHighlight);
    EXPECT_EQ(attrAt(53, 24), kHighlight);
    // A stake below zero is shown with its sign inside the same nine cells.
    ShowStakeValue(-12.5);
    EXPECT_EQ(u8(63, 24, 9), "   -12.50");
    // coinText leaves the dollar sign to the label, and drops the zero before the point for coins
    // below a dollar.
    EXPECT_EQ(coinText(), "1");
    rules::tableRules.coinValue = 0.50;
    EXPECT_EQ(coinText(), ".50");
}

// One coin column at most is lit, and marks.highlightedColumn says which. Lighting another must
// first put the old one back to table text, or two bets would seem to be marked.
TEST_F(TableTest, HighlightingACoinColumnRepaintsTheOldOneAndSkipsTheSameOne) {
    DrawTextTable();
    // True when all 64 cells of a column, eight lines of eight, have the wanted attribute.
    auto columnAttrs = [&](int j, uint8_t want) {
        const Cell p = layout.moneyCellPos[static_cast<size_t>(j)];
        for (int i = 0; i < 8; ++i)
            for (int c = p.col; c < p.col + 8; ++c)
                if (attrAt(c, p.row + i) != want) return false;
        return true;
    };
    HighlightCoinColumn(5);
    EXPECT_TRUE(columnAttrs(5, kReverse));
    EXPECT_EQ(marks.highlightedColumn, 5);
    HighlightCoinColumn(3);
    EXPECT_TRUE(columnAttrs(3, kReverse));
    EXPECT_TRUE(columnAttrs(5, kTableText));
    EXPECT_TRUE(columnAttrs(1, kTableText));
    // The blanks between the cells are not part of a column.
    EXPECT_EQ(attrAt(50, 2), kTableText);
    EXPECT_EQ(attrAt(60, 2), kTableText);
    // Lighting a column must keep its figures: row 5 is the flush line, 8 for 1, and three coins
    // give 24.
    EXPECT_EQ(u8(52, 5, 8), "$     24");
    // The same column again: nothing is drawn after the first hand...
    console::videoMemory[(2 - 1) * 80 + (52 - 1)] = console::makeCell('x', 0x4E);
    HighlightCoinColumn(3);
    EXPECT_EQ(attrAt(52, 2), 0x4E);
    // ...but during the first hand it is always repainted.
    play.firstHand = true;
    HighlightCoinColumn(3);
    EXPECT_EQ(attrAt(52, 2), kReverse);
    EXPECT_EQ(u8(52, 2, 8), "$      6");
    // With no coins there is no column to light; the call leaves the remembered column at 3.
    HighlightCoinColumn(0);
    EXPECT_EQ(marks.highlightedColumn, 3);
}

// Card places are 13 columns apart, from 10 to 62. A box starts one column to the left of its
// card: "Hold" begins in the card's own column, the divider is 4 further on and "Draw" begins 5
// further on.
TEST_F(TableTest, HoldDrawBoxesAndLabels) {
    DrawTextTable();
    for (int i = 1; i <= 5; ++i) {
        const int c = cardColumn(i);
        EXPECT_EQ(u8(c - 1, 18, 11), "┌────┬────┐");
        EXPECT_EQ(u8(c - 1, 19, 11), "│Hold│Draw│");
        EXPECT_EQ(u8(c - 1, 20, 11), "└────┴────┘");
        EXPECT_EQ(layout.holdLabelPos[static_cast<size_t>(i)], (Cell{c, 19}));
        EXPECT_EQ(layout.buckPos[static_cast<size_t>(i)], (Cell{c, 21}));
        EXPECT_EQ(layout.cardTextPos[static_cast<size_t>(i)], (Cell{c + 1, 13}));
        EXPECT_EQ(attrAt(c, 19), kTableText);
    }
    EXPECT_EQ(layout.hintRow, 17);
    EXPECT_EQ(cardColumn(5), 62);
    setHand({"KS", "TH", "JK", "2C", "AD"});
    // Card 1 stays held as setHand left it and card 2 is marked for the draw, so both ways of
    // lighting the pair of labels are seen.
    engine::hand.place[2].held = 0;
    ShowAllHoldLabels();
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(attrAt(10 + k, 19), kReverse);  // card 1 held: "Hold" in reverse
        EXPECT_EQ(attrAt(10 + 5 + k, 19), kTableText);
        EXPECT_EQ(attrAt(23 + k, 19), kTableText);  // card 2 to be drawn: "Draw" in reverse
        EXPECT_EQ(attrAt(23 + 5 + k, 19), kReverse);
    }
    EXPECT_EQ(attrAt(14, 19), kTableText);  // the "│" between them stays
}

// Shading fills the inside of a card, six cells by four rows, except for the corner label. The
// label takes two cells, or three for a ten and the joker, so row 12 gets 4 or 3 shading
// characters. Holding the card again must turn these same cells back to blanks on the plain face.
TEST_F(TableTest, PaintHoldStateKeepsTheCornerLabel) {
    DrawTextTable();
    setHand({"KS", "TH", "JK", "2C", "AD"});
    struct Case {
        int place;
        const char* label;  // corner label as shown
    };
    for (Case c : {Case{1, "K♠"}, Case{2, "10♥"}, Case{3, "JKR"}, Case{4, "2♣"}}) {
        const int col = cardColumn(c.place);
        const int width = c.place == 2 || c.place == 3 ? 3 : 2;
        engine::hand.place[static_cast<size_t>(c.place)].held = 0;
        PaintHoldState(c.place);
        std::string shaded;
        for (int k = 0; k < 6 - width; ++k) shaded += "░";
        EXPECT_EQ(u8(col, 12, 8), std::string("│") + c.label + shaded + "│") << c.place;
        EXPECT_EQ(attrAt(col + 1, 12), kReverse) << c.place;  // the label keeps its face
        // The first shaded cell comes directly after the label: 1 for the border plus the label's
        // width. It has the shading's own colour, not that of the face.
        EXPECT_EQ(attrAt(col + 1 + width, 12), kNormal) << c.place;
        for (int r = 13; r <= 15; ++r) {
            EXPECT_EQ(u8(col, r, 8), "│░░░░░░│") << c.place;
            EXPECT_EQ(attrAt(col + 3, r), kNormal);
        }
        EXPECT_EQ(u8(col, 16, 8), "└──────┘");
        engine::hand.place[static_cast<size_t>(c.place)].held = 1;
        PaintHoldState(c.place);
        EXPECT_EQ(u8(col + 1 + width, 12, 6 - width), std::string(6 - static_cast<size_t>(width), ' '));
        for (int r = 13; r <= 15; ++r) EXPECT_EQ(u8(col + 1, r, 6), "      ");
        EXPECT_EQ(attrAt(col + 6, 15), kReverse);
    }
    // A red suit keeps its colour.
    EXPECT_EQ(attrAt(cardColumn(2) + 3, 12), 0x74);
}

TEST_F(TableTest, CardTextLinesNameTheCards) {
    DrawTextTable();
    setHand({"KS", "TH", "JK", "2C", "AD"});
    // 0 asks for the words on all five cards, one word a row in rows 13 to 15.
    WriteCardText(0);
    // The inside of a card is six cells wide, which "Spades" and "Hearts" just fill; "Diamonds"
    // would not fit, hence "Diam's".
    const std::vector<std::vector<std::string>> want = {
        {"King", "of", "Spades"}, {"Ten", "of", "Hearts"}, {"Marsh", "Gem", "Joker"},
        {"Two", "of", "Clubs"},   {"Ace", "of", "Diam's"},
    };
    for (int i = 1; i <= 5; ++i) {
        for (int k = 0; k < 3; ++k) {
            const std::string& w = want[static_cast<size_t>(i - 1)][static_cast<size_t>(k)];
            EXPECT_EQ(u8(cardColumn(i) + 1, 13 + k, static_cast<int>(w.size())), w) << i;
            EXPECT_EQ(attrAt(cardColumn(i) + 1, 13 + k), kReverse);
        }
    }
    // Shading for the draw covers the words.
    engine::hand.place[1].held = 0;
    PaintHoldState(1);
    EXPECT_EQ(u8(11, 13, 6), "░░░░░░");
}

// Dealing paints a card as it is dealt, and the two ways of erasing differ: EraseDrawCards blanks
// only cards marked for the draw, ClearCardPlaces goes by which places of the hand are filled.
TEST_F(TableTest, DealingClearingAndErasingCardPlaces) {
    DrawTextTable();
    stackPack({"KS", "TH", "JK", "2C", "AD"});
    engine::hand = engine::Hand{};
    DealCards(5);
    EXPECT_EQ(engine::hand.dealtCount, 5);
    // nextCard counts from 1 and points at the next card to deal, so it is 6 after five cards.
    EXPECT_EQ(engine::deck.nextCard, 6);
    EXPECT_EQ(u8(10, 11, 8), "┌──────┐");
    EXPECT_EQ(u8(10, 12, 8), "│K♠    │");
    EXPECT_EQ(u8(23, 12, 8), "│10♥   │");
    EXPECT_EQ(u8(36, 12, 8), "│JKR   │");
    EXPECT_EQ(u8(62, 12, 8), "│A♦    │");
    EXPECT_EQ(u8(62, 16, 8), "└──────┘");
    EXPECT_EQ(engine::hand.place[3], testing_support::card("JK"));

    // Cards 2 and 4 are to be drawn, so the felt must show at columns 23 and 49 while card 3
    // between them stays.
    engine::hand.place[2].held = 0;
    engine::hand.place[4].held = 0;
    EraseDrawCards();
    for (int r = 11; r <= 16; ++r) {
        EXPECT_EQ(u8(23, r, 8), "        ");
        EXPECT_EQ(attrAt(23, r), kFelt);
        EXPECT_EQ(u8(49, r, 8), "        ");
    }
    EXPECT_EQ(u8(36, 12, 8), "│JKR   │");

    ClearCardPlaces();
    for (int i = 1; i <= 5; ++i)
        for (int r = 11; r <= 16; ++r) EXPECT_EQ(u8(cardColumn(i), r, 8), "        ") << i;
    EXPECT_EQ(attrAt(62, 16), kFelt);
    // Columns 9 and 70 lie just outside the first and last card and must be blank too.
    EXPECT_EQ(u8(9, 12, 1), " ");
    EXPECT_EQ(u8(70, 12, 1), " ");

    // After the opening show only place 1 holds a card: places 1 and 2 are blanked.
    setHand({"KS", "TH", "JK", "2C", "AD"});
    // setHand has painted five cards again; emptying place 2 in the hand alone leaves its picture
    // on the screen. The untouched joker in place 3 then proves that just two places were blanked.
    engine::hand.place[2] = engine::Card{};
    ClearCardPlaces();
    EXPECT_EQ(u8(10, 12, 8), "        ");
    EXPECT_EQ(u8(23, 11, 8), "        ");
    EXPECT_EQ(u8(36, 12, 8), "│JKR   │");
}

// The buck is a block of ten cells by three rows that starts in its card's column. ShowBuck uses
// marks.buckShownAt to blank the old block before it draws the new one, so callers give just the
// new place.
TEST_F(TableTest, TheBuckMovesAndIsErasedWhereItWas) {
    DrawTextTable();
    ShowBuck(1);
    EXPECT_EQ(u8(10, 21, 10), " H↑=Hold  ");
    EXPECT_EQ(u8(10, 22, 10), " D↓=Draw  ");
    EXPECT_EQ(u8(10, 23, 10), " ◄─┘=Deal ");
    EXPECT_EQ(attrAt(10, 21), kReverse);
    EXPECT_EQ(attrAt(19, 23), kReverse);
    ShowBuck(5);
    EXPECT_EQ(u8(10, 21, 10), std::string(10, ' '));
    EXPECT_EQ(attrAt(10, 21), kTableText);
    EXPECT_EQ(u8(62, 23, 10), " ◄─┘=Deal ");
    ShowBuck(1);
    for (int r = 21; r <= 23; ++r) EXPECT_EQ(u8(62, r, 10), std::string(10, ' '));
    EXPECT_EQ(u8(10, 22, 10), " D↓=Draw  ");
    EXPECT_EQ(marks.buckShownAt, 1);
    ClearResultRows();
    // The rows are cleared from column 10 to the right edge: 71 cells, enough for a buck under
    // card 5 and the result block.
    EXPECT_EQ(u8(10, 21, 71), std::string(71, ' '));
    EXPECT_EQ(attrAt(80, 23), kTableText);
}

// 0xF0 is the reverse attribute 0x70 with the blink bit 0x80 added. The texts are padded to ten
// cells, so the loser written over the winner leaves no letters behind, and it must clear the
// blink bit in the whole block.
TEST_F(TableTest, WinningResultsBlinkAndLosingOnesDoNot) {
    DrawTextTable();
    engine::evaluation.winner = 1;
    engine::evaluation.handName = " Two Pairs";
    engine::evaluation.handDetail = " Kings Up ";
    ShowResult();
    EXPECT_EQ(u8(35, 21, 10), " Winner   ");
    EXPECT_EQ(u8(35, 22, 10), " Two Pairs");
    EXPECT_EQ(u8(35, 23, 10), " Kings Up ");
    for (int r = 21; r <= 23; ++r)
        for (int c = 35; c < 45; ++c) ASSERT_EQ(attrAt(c, r), 0xF0) << c << "," << r;
    EXPECT_EQ(attrAt(45, 21), kTableText);
    engine::evaluation.winner = 0;
    engine::evaluation.handName = " High Card";
    engine::evaluation.handDetail = " Ace Hi   ";
    ShowResult();
    EXPECT_EQ(u8(35, 21, 10), " Loser    ");
    EXPECT_EQ(u8(35, 22, 10), " High Card");
    for (int r = 21; r <= 23; ++r)
        for (int c = 35; c < 45; ++c) ASSERT_EQ(attrAt(c, r), kReverse) << c << "," << r;
}

TEST_F(TableTest, StatusLineAndBetPrompt) {
    DrawTextTable();
    // The text is centred in a row that is reverse from edge to edge: 60 characters leave 10
    // blanks on either side. The bet line has 59, and its odd blank goes to the right.
    ShowStatus(kHoldStatus);
    const std::string hold = "Esc=Exit F1=Help ◄─ ─►/SpaceBar=Move buck F2=Test ◄─┘/+=Deal";
    EXPECT_EQ(u8(11, 25, 60), hold);
    EXPECT_EQ(u8(1, 25, 10), std::string(10, ' '));
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(attrAt(c, 25), kReverse) << c;
    ShowStatus(kBetStatus);
    EXPECT_EQ(u8(1, 25, 80), std::string(10, ' ') + "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal" +
                                 std::string(11, ' '));

    // Something under the box comes back when it closes.
    console::textAttr = 0x4E;
    // Both words lie on the border of the box, which covers columns 8 to 70 and rows 12 to 15.
    // Their odd colour shows that attributes are restored as well as characters.
    console::writeAt(8, 12, "under");
    console::writeAt(66, 15, "under");
    OpenBetPrompt();
    EXPECT_EQ(
        u8(8, 12, 63), "╔" + [] {
            std::string s;
            for (int k = 0; k < 61; ++k) s += "═";
            return s;
        }() + "╗");
    EXPECT_EQ(u8(8, 13, 2), "║ ");
    EXPECT_EQ(u8(10, 13, 59), "Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal");
    EXPECT_EQ(u8(10, 14, 16), "It's your bet ► ");
    EXPECT_EQ(u8(70, 14, 1), "║");
    EXPECT_EQ(u8(8, 15, 1), "╚");
    EXPECT_EQ(u8(70, 15, 1), "╝");
    EXPECT_EQ(attrAt(8, 12), kReverse);
    EXPECT_EQ(attrAt(30, 14), kReverse);
    // The prompt starts in column 10 and is 16 long, so the cursor waits in column 26, where the
    // player would type.
    EXPECT_EQ(console::cursorCol(), 26);
    EXPECT_EQ(console::cursorRow(), 14);
    CloseBetPrompt();
    EXPECT_EQ(u8(8, 12, 5), "under");
    EXPECT_EQ(u8(66, 15, 5), "under");
    EXPECT_EQ(attrAt(8, 12), 0x4E);
    EXPECT_EQ(u8(13, 13, 1), " ");
    EXPECT_EQ(attrAt(13, 13), kTableText);
}

// An amount shorter than the one before it clears the cells the longer one used.
TEST_F(TableTest, AShorterStakeLeavesNoStaleDigits) {
    struct Case {
        double before, after;
        std::string shown;  // then blanks to the end of the row
    };
    const Case cases[] = {
        {1000000.00, 999999.00, "999999.00"},
        {-1000000.00, 5.00, "     5.00"},
        {99999999.99, 0.00, "     0.00"},
        {500.00, 1000000.00, "1000000.00"},
    };
    // Amounts are set to the right in nine cells, but longer ones run on to the right: 1000000.00
    // takes ten. Writing 999999.00 next has to blank that tenth cell, so the row is checked up to
    // column 80.
    for (const auto& c : cases) {
        DrawTextTable();
        ShowStakeValue(c.before);
        ShowStakeValue(c.after);
        const int rest = 80 - layout.stakePos.col + 1;
        EXPECT_EQ(u8(layout.stakePos.col, 24, rest), c.shown + std::string(rest - c.shown.size(), ' '))
            << c.before << " then " << c.after;
        EXPECT_EQ(attrAt(80, 24), kTableText) << c.before;
    }
    // The bet amount keeps to its field alike.
    DrawTextTable();
    // The coin value changes after the draw, so the bet's position stays as drawn while its amount
    // is worked out anew: one coin at $100 gives 100.00, and the two cells after it must be blank.
    engine::coinsPlayed = 5;
    rules::tableRules.coinValue = 100;
    ShowBetAmount();
    engine::coinsPlayed = 1;
    ShowBetAmount();
    EXPECT_EQ(u8(layout.betAmountPos.col, 24, 8), "100.00  ");
}

// The cells are worked out in floating point: a payoff a rules screen or file
// can hold times five coins is far beyond an int.
TEST_F(TableTest, MoneyCellsOfHugePayoffsDoNotOverflow) {
    rules::tableRules.payoffs[0] = 2147483647;
    // The lowest int is written as a subtraction because 2147483648 by itself does not fit an int.
    rules::tableRules.payoffs[1] = -2147483647 - 1;
    DrawTextTable();
    const Cell p = layout.moneyCellPos[1];
    EXPECT_EQ(u8(p.col, p.row, 10), "2147483647");
    const Cell p2 = layout.moneyCellPos[2];
    EXPECT_EQ(u8(p2.col, p2.row, 10), "4294967294");
    // Five times the highest int, about 10.7 billion, needs the product taken as a double; the
    // text grows past eight characters rather than being cut.
    EXPECT_EQ(moneyCell(2147483647.0 * 5), "10737418235");
    EXPECT_EQ(u8(p.col, p.row + 1, 11), "-2147483648");
}

// A loss that would take nine characters with its cents shows whole dollars,
// so a line of the panel never runs past the frame.
TEST_F(TableTest, LargeLossesKeepTheirCellsToEightCharacters) {
    rules::tableRules.coinValue = 0.50;
    rules::tableRules.payoffs[7] = -9999;
    DrawTextTable();
    // At half a dollar, one and two coins lose 4999.50 and 9999.00, which fit in eight characters
    // with the minus sign. Three lose 14998.50, which would take nine and is rounded away from
    // zero to 14999. The frame must still stand in column 80.
    EXPECT_EQ(u8(32, 9, 49), "-4999.50  -9999.00  $ -14999  $ -19998  $ -24998║");
    EXPECT_EQ(moneyCell(-9999.99), "-9999.99");
}

// A hand-made rules file with amounts no screen could show: they are held,
// and the table keeps to its frame and its rows.
TEST_F(TableTest, AmountsFromAHandMadeRulesFileKeepTheTableWhole) {
    testing_support::TempDir dir;
    rules::TableRules r = rules::tableRules;
    // The first two payoffs go to both ends of int, to test the upper and the lower limit on their
    // own lines.
    r.payoffs = {2147483647, -2147483647 - 1, 2147483647, 5, 8, 20, 35, 100, 400, 800};
    r.coinValue = 1e12;
    r.stake = 1e15;
    testing_support::writeRulesFile(r);
    rules::ReadRulesFile();
    DrawTextTable();
    for (int row = 2; row <= 9; ++row) EXPECT_EQ(u8(80, row, 1), "║") << row;
    EXPECT_EQ(u8(2, 2, 27), "Two Pairs       99999 for 1");
    EXPECT_EQ(u8(2, 3, 27), "Three of a kind -9999 for 1");
    // The amounts are brought to limits that fit: payoffs to between -9999 and 99999, the coin to
    // $100 and the stake to 99999999.99.
    EXPECT_EQ(u8(10, 24, 15), "Play $100 Coins");
    EXPECT_EQ(u8(layout.stakePos.col, 24, 11), "99999999.99");
    // "Play $100 Coins" puts the stake in column 65, and its 11 characters then end well inside
    // the row.
    EXPECT_LE(layout.stakePos.col + 11, 80);
    EXPECT_EQ(textAt(1, 25, 80), std::string(80, ' '));  // nothing runs into the key line
}
