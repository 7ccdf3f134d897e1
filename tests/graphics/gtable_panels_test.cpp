/*
 * Draws parts of the graphics table on the headless back end and checks them by reading pixels
 * back, mostly as the set of colour numbers found in a rectangle, so most checks depend on colours
 * and places rather than exact glyphs. The text tests call the string builders directly and need
 * no open screen; the Panels tests first open an EGA or VGA table, then set the engine's and
 * rules' globals by hand and call a single drawing routine. Since those globals are shared with
 * the code under test, a value has to be set before the call that shows it.
 */
#include <set>
#include <string>

#include "console/flags.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "tests/graphics/gtable_fixture.h"

using testing_support::GraphicsTable;
using testing_support::IndexedImage;

namespace {

// The colours shown inside a screen rectangle.
std::set<int> coloursIn(const IndexedImage& screen, int x1, int y1, int x2, int y2) {
    // Both corners belong to the rectangle. Nothing is clipped, so it must lie wholly on the
    // screen: pixels are stored row by row, and an x past the right edge would read from the next
    // row.
    std::set<int> colours;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) colours.insert(screen.pixels[y * screen.width + x]);
    return colours;
}

// Fills places 1 to 5, leaving place 0 alone. The dealt count is fixed at 5, so callers pass
// exactly five cards. A card is rank, suit and held flag; the rank is one below the face value, so
// 1 is a Two, 9 a Ten and 12 a King, with 14 and suit 7 for the joker.
void setHand(std::initializer_list<engine::Card> cards) {
    int i = 1;
    for (const auto& c : cards) engine::hand.place[i++] = c;
    engine::hand.dealtCount = 5;
}

TEST(PanelTexts, ColumnHeaderAndPayoffLines) {
    rules::resetRules();
    rules::ApplyGenerous();
    EXPECT_EQ(graphics::columnHeader(), "  1 Coin  2 Coins  3 Coins  4 Coins  5 Coins");
    EXPECT_EQ(graphics::payoffLine(0), "Two Pairs           2 for 1");
    EXPECT_EQ(graphics::payoffLine(8), "Royal w/ Joker    200 for 1");
    EXPECT_EQ(graphics::payoffLine(9), "Royal Flush       800 for 1");
}

TEST(PanelTexts, MoneyCells) {
    rules::resetRules();
    rules::ApplyGenerous();
    struct Case {
        double coin;
        int32_t payoff;
        int row, column;
        const char* cell;
    };
    const Case cases[] = {
        {0.25, 2, 0, 1, "$   0.50"},                                       // a quarter shows cents
        {0.25, 800, 9, 5, "$1000.00"}, {0.25, 100000, 9, 4, "$ 100000"},   // 100000 and more without decimals
        {1.00, 2, 0, 1, "$      2"},                                       // whole dollars from a dollar up
        {5.00, 2, 0, 5, "$     50"},   {1.00, 2469136, 9, 5, "12345680"},  // a number that fills the cell gets no "$"
    };
    // A cell is coin value x payoff x column: 0.25 x 800 x 5 = 1000.00, and 1.00 x 2469136 x 5 =
    // 12345680, which uses up all eight characters. Each case overwrites its row's payoff, so the
    // rows are not the generous table afterwards.
    for (const Case& c : cases) {
        rules::tableRules.coinValue = c.coin;
        rules::tableRules.payoffs[c.row] = c.payoff;
        EXPECT_EQ(graphics::moneyCell(c.row, c.column), c.cell) << c.coin << " x " << c.payoff;
    }
}

TEST(PanelTexts, CoinText) {
    EXPECT_EQ(graphics::coinText(0.25), ".25");
    EXPECT_EQ(graphics::coinText(0.50), ".50");
    EXPECT_EQ(graphics::coinText(1.00), "1");
    EXPECT_EQ(graphics::coinText(5.00), "5");
    EXPECT_EQ(graphics::coinText(100.00), "100");
}

class Panels : public GraphicsTable {
protected:
    void openTable(console::Adapter adapter) {
        open(adapter);
        graphics::DrawGraphicsTable();
        graphics::DrawTableFittings();
    }
};

TEST_F(Panels, LayoutOnTheEga) {
    openTable(console::Adapter::EGA);
    // A reference, so the checks after OpenBetPrompt read the layout as it stands then, not a copy
    // from before.
    const auto& l = graphics::layout;
    EXPECT_EQ(l.payoffView.x1, 29);
    EXPECT_EQ(l.payoffView.y1, 12);
    EXPECT_EQ(l.payoffView.x2, 608);
    EXPECT_EQ(l.payoffView.y2, 112);
    EXPECT_EQ(l.coinLineY, 112);
    EXPECT_EQ(l.hintY, 239);
    EXPECT_EQ(l.buckTop, 266);
    EXPECT_EQ(l.resultPos, (graphics::Point{280, 274}));
    graphics::OpenBetPrompt();
    EXPECT_EQ(l.promptBox.x, 75);
    EXPECT_EQ(l.promptBox.y, 175);
    EXPECT_EQ(l.promptBox.width, 488);
    EXPECT_EQ(l.promptBox.height, 36);
    // The money cells follow the divider two pixels after " for 1" on the first line.
    EXPECT_EQ(l.moneyCellPos[1], (graphics::Point{3 + 27 * 8 + 4, 2}));
    // A money cell is eight characters of 8 pixels, so a pitch of nine leaves one blank character
    // between columns.
    EXPECT_EQ(l.moneyCellPos[5].x - l.moneyCellPos[4].x, 9 * 8);
}

TEST_F(Panels, HighlightingAColumnRepaintsTheOldOne) {
    openTable(console::Adapter::EGA);
    const auto& l = graphics::layout;
    auto column = [&](int j) {
        const auto p = l.moneyCellPos[j];
        const int x = l.payoffView.x1 + p.x, y = l.payoffView.y1 + p.y;
        return coloursIn(screen(), x, y, x + 63, y + 9 * 10 + 7);
    };
    graphics::HighlightCoinColumn(5, false);
    // Black on white is the highlighted look; white on green is the ordinary one, which column 5
    // must return to once column 3 takes the highlight.
    EXPECT_EQ(column(5), (std::set<int>{0, 15}));
    graphics::HighlightCoinColumn(3, false);
    EXPECT_EQ(column(3), (std::set<int>{0, 15}));
    EXPECT_EQ(column(5), (std::set<int>{2, 15}));
    EXPECT_EQ(graphics::marks.highlightedColumn, 3);

    // The same column again without force, or column 0, changes nothing.
    graphics::SetViewPort(l.payoffView.x1, l.payoffView.y1, l.payoffView.x2, l.payoffView.y2, true);
    // A magenta patch serves as a marker: any repaint of column 3 would wipe it out, so its
    // survival shows that neither call drew there, and its absence after the forced call shows
    // that one did.
    graphics::SetFillStyle(graphics::SolidFill, graphics::Magenta);
    graphics::Bar(l.moneyCellPos[3].x, l.moneyCellPos[3].y, l.moneyCellPos[3].x + 3, l.moneyCellPos[3].y + 3);
    graphics::HighlightCoinColumn(3, false);
    graphics::HighlightCoinColumn(0, true);
    EXPECT_TRUE(column(3).count(graphics::Magenta));
    graphics::HighlightCoinColumn(3, true);
    EXPECT_EQ(column(3), (std::set<int>{0, 15}));
}

TEST_F(Panels, HoldBoxShowsTheChosenHalfInColour) {
    openTable(console::Adapter::EGA);
    const auto p = graphics::cardGeometry.cardPos[2];
    const int left = p.x + 2, top = 250;
    // Samples one background pixel near the left edge of the box and one 40 pixels further right,
    // in the other half. A held card gives red then green, a discarded one green then brown.
    auto halves = [&] {
        const IndexedImage s = screen();
        return std::make_pair(s.pixels[(top + 1) * s.width + left + 1], s.pixels[(top + 1) * s.width + left + 40]);
    };
    engine::hand.place[2].held = 1;
    graphics::DrawHoldBox(2);
    EXPECT_EQ(halves(), std::make_pair(uint8_t{4}, uint8_t{2}));
    engine::hand.place[2].held = 0;
    graphics::DrawHoldBox(2);
    EXPECT_EQ(halves(), std::make_pair(uint8_t{2}, uint8_t{6}));
}

TEST_F(Panels, TheResultTakesTheBuckAwayAndShowsAWinnerInRed) {
    openTable(console::Adapter::EGA);
    graphics::ShowBuck(3);
    const int cx = graphics::cardGeometry.cardPos[3].x + 40, top = graphics::layout.buckTop;
    // The buck is 48 pixels high and centred 40 pixels right of the card's left edge; yellow is
    // looked for as the sign that it is there.
    auto buckArea = [&] { return coloursIn(screen(), cx - 25, top, cx + 30, top + 48); };
    EXPECT_TRUE(buckArea().count(graphics::Yellow));
    // The evaluation is filled in by hand, so no cards are needed. Only the winner flag changes
    // between the two results: white on red for a winner, white on black otherwise.
    engine::evaluation.winner = 1;
    engine::evaluation.handName = " Two Pairs";
    engine::evaluation.handDetail = " Kings Up ";
    graphics::ShowResult();
    EXPECT_FALSE(buckArea().count(graphics::Yellow));
    const auto at = graphics::layout.resultPos;
    EXPECT_EQ(coloursIn(screen(), at.x, at.y, at.x + 80, at.y + 30), (std::set<int>{4, 15}));
    engine::evaluation.winner = 0;
    graphics::ShowResult();
    EXPECT_EQ(coloursIn(screen(), at.x, at.y, at.x + 80, at.y + 30), (std::set<int>{0, 15}));
    graphics::ClearResult();
    EXPECT_EQ(coloursIn(screen(), at.x, at.y, at.x + 80, at.y + 30), (std::set<int>{2}));
}

TEST_F(Panels, TheBuckMovesAndLeavesBareFelt) {
    openTable(console::Adapter::VGA);
    graphics::ShowBuck(0);  // the buck drawn when its image was made stays until moved
    graphics::ShowBuck(4);
    graphics::ShowBuck(2);
    const int r = 24, top = graphics::layout.buckTop;
    const int cx4 = graphics::cardGeometry.cardPos[4].x + 40;
    // The rectangle reaches a few pixels beyond the buck on every side, so a rim left behind at
    // place 4 would show up as a second colour.
    EXPECT_EQ(coloursIn(screen(), cx4 - r - 3, top - 3, cx4 + r + 8, top + 2 * r + 3), (std::set<int>{2}));
    EXPECT_EQ(graphics::marks.buckAt, 2);
}

TEST_F(Panels, TheHintNamesTheHandAndTheDraws) {
    openTable(console::Adapter::EGA);
    // Four cards of suit 3 beside a pair of Tens give the flush draw. In the third hand the joker
    // pairs the Ten and also serves as the fourth card of both the straight and the flush.
    setHand({{4, 3, 1}, {12, 3, 1}, {9, 6, 1}, {11, 3, 1}, {9, 3, 1}});
    graphics::ShowHint();
    EXPECT_EQ(graphics::marks.hintText, "Before draw:  One Pair, Tens, come flush");
    setHand({{9, 5, 1}, {8, 3, 1}, {7, 4, 1}, {6, 6, 1}, {1, 3, 1}});
    graphics::ShowHint();
    EXPECT_EQ(graphics::marks.hintText, "Before draw:  High Card, Ten, come straight");
    setHand({{9, 3, 1}, {8, 3, 1}, {7, 3, 1}, {14, 7, 1}, {1, 5, 1}});
    graphics::ShowHint();
    EXPECT_EQ(graphics::marks.hintText, "Before draw:  One Pair, Tens, come straight, come flush");
}

TEST_F(Panels, TheBlinkingCursorIsBlackOverWhiteAndEndsErased) {
    openTable(console::Adapter::EGA);
    graphics::OpenBetPrompt();
    const int x = graphics::GetX(), y = graphics::GetY();
    graphics::TextSettingsType settings;
    graphics::GetTextSettings(settings);
    const IndexedImage before = screen();
    bool sawCursor = false;
    h.patienceMs = 50;
    // Runs while BlinkCursor is waiting, before the queued "x" ends it. The result goes into a
    // flag checked afterwards, so a callback that never ran fails the test too.
    h.then([&] {
        const auto colours = coloursIn(screen(), x, y, x + 7, y + 7);
        sawCursor = colours == std::set<int>{0, 15};
    });
    h.type("x");
    graphics::BlinkCursor(settings);
    EXPECT_TRUE(sawCursor);
    EXPECT_EQ(difference(screen(), before), "");
}

TEST_F(Panels, MoneyFieldsShowTheBetAndTheStake) {
    openTable(console::Adapter::VGA);
    const auto at = graphics::layout.stakePos;
    const IndexedImage before = screen();
    rules::tableRules.stake = -12.5;
    graphics::ShowStake();
    EXPECT_NE(difference(screen(), before), "");
    EXPECT_GT(graphics::layout.stakePos.x, graphics::layout.betAmountPos.x);
    EXPECT_EQ(coloursIn(screen(), at.x, at.y, at.x + 40, at.y + 10).count(15), 1u);
}

// A payout of 35 bets counts 21 steps of one bet and then jumps to the end.
TEST_F(Panels, ThePayoutCountsUpAtMostTwentyOneSteps) {
    openTable(console::Adapter::VGA);
    rules::tableRules.soundEffects = 1;
    rules::tableRules.stake = 499;
    engine::coinsPlayed = 1;
    engine::evaluation.handValue = 812;  // four Kings pay 35 for 1
    engine::evaluation.winner = 1;
    graphics::PayOut();
    EXPECT_DOUBLE_EQ(rules::tableRules.stake, 534);
    int ticks = 0;
    // Each counted step sounds two tones of 728 Hz, hence 2 x 21 although 35 coins are paid. The
    // stake still has to end at the full 499 + 35 = 534.
    for (const auto& t : h.tones) ticks += t.hz == 728;
    EXPECT_EQ(ticks, 2 * 21);
}

TEST_F(Panels, WithoutDelaysThePayoutShowsAtOnce) {
    openTable(console::Adapter::VGA);
    rules::tableRules.soundEffects = 1;
    // Sound stays on here, so the silence and the unmoved clock come from the delays being off.
    // The stake grows by 2 coins x 2 = 4, from 499 to 503.
    rules::delaysOn = false;
    rules::tableRules.stake = 499;
    engine::coinsPlayed = 2;
    engine::evaluation.handValue = 312;  // two pairs pay 2 for 1
    engine::evaluation.winner = 1;
    const uint64_t start = h.monotonicMs();
    graphics::PayOut();
    EXPECT_DOUBLE_EQ(rules::tableRules.stake, 503);
    EXPECT_TRUE(h.tones.empty());
    EXPECT_EQ(h.monotonicMs(), start);
}

TEST_F(Panels, SuggestedHoldsKeepTheSetAndTheJoker) {
    openTable(console::Adapter::VGA);
    setHand({{12, 6, 1}, {6, 4, 1}, {12, 3, 1}, {14, 7, 1}, {1, 5, 1}});
    // All five cards start out held, so the two D's show that the suggestion clears flags as well
    // as keeping them: both Kings and the joker stay, the Seven and the Two go.
    engine::EvaluateHand();
    graphics::SuggestHolds();
    std::string held;
    for (int i = 1; i <= 5; ++i) held += engine::hand.place[i].held ? 'H' : 'D';
    EXPECT_EQ(held, "HDHHD");

    // On a flush nothing changes.
    setHand({{12, 6, 1}, {6, 6, 0}, {9, 6, 1}, {3, 6, 0}, {1, 6, 1}});
    engine::EvaluateHand();
    graphics::SuggestHolds();
    // The flush was set with alternating held flags, so HDHDH is simply what went in; a suggestion
    // that held all five would read HHHHH.
    held.clear();
    for (int i = 1; i <= 5; ++i) held += engine::hand.place[i].held ? 'H' : 'D';
    EXPECT_EQ(held, "HDHDH");
}

TEST_F(GraphicsTable, GraphicsThatCannotStartFallBackToTheTextTable) {
    console::adapterSetting.adapter = console::Adapter::CGA;
    // Both flags claim that graphics work while the adapter is CGA, so the values checked below
    // can only come from the failed start.
    console::displayMode = 1;
    console::graphicsAvailable = true;
    graphics::PlayGraphicsTable();
    EXPECT_EQ(console::displayMode, 0);
    EXPECT_FALSE(console::graphicsAvailable);
    EXPECT_FALSE(graphics::graphicsOpen());
}

}  // namespace

// A shorter amount after a longer one covers what the longer one drew, and
// no amount in the stake's range reaches the screen's frame.
TEST_F(Panels, AShorterStakeLeavesNoStaleDigitsAndTheFrameStays) {
    openTable(console::Adapter::VGA);
    graphics::ShowStakeValue(5.00);
    // The reference picture already shows 5.00, so drawing 5.00 again after a longer amount must
    // give exactly this screen; any leftover digit is a difference.
    const IndexedImage fresh = screen();
    // (The last is beyond what the field shows; it is cut at the frame.)
    for (double longer : {1000000.00, -9999999.99, 99999999.99, -123456789012.34}) {
        graphics::ShowStakeValue(longer);
        const int maxX = graphics::tableSetup.maxX;
        const auto at = graphics::layout.stakePos;
        // The frame's right edge is the white column at maxX. It is checked while the long amount
        // is still shown, since the shorter one might paint over the damage.
        for (int y = at.y; y <= at.y + 30; ++y) ASSERT_EQ(shown(maxX, y), 15) << longer << " at y " << y;
        graphics::ShowStakeValue(5.00);
        EXPECT_EQ(difference(screen(), fresh), "") << longer;
    }
}
