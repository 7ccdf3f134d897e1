/*
 * Plays parts of a hand at the text table with keys queued beforehand on the headless platform,
 * then checks the screen, stake, sounds and clock. The keys have to be queued before a call such
 * as TakeBet or HoldAndDraw, which reads them until one ends it; a function passed to h.then runs
 * when its turn in the queue comes, so it sees the table in the middle of that call. A hand goes
 * from the bet to the deal, the hint, the holds and the draw, and ends with the payment. The stake
 * has already lost the bet when cards are dealt, so tests that start later set it to the reduced
 * amount.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "tests/texttable/table_fixture.h"

using testing_support::card;
using testing_support::TableTest;
using namespace texttable;
namespace scan = console::scan;

namespace {

// Here 0x70 marks a lit coin column, a lit label and the face of a held card, while 0x07 is the
// shading of a card to be drawn.
constexpr uint8_t kTableText = 0x20, kReverse = 0x70, kNormal = 0x07;

// An extended key as two bytes, zero and scan code. The list form keeps the zero, at which a
// string made from a plain literal would end.
std::string ext(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }

class PlayTest : public TableTest {
protected:
    // The draw sets the positions in layout that the helpers and the calls under test use, so it
    // comes before any keys are read.
    void SetUp() override {
        TableTest::SetUp();
        DrawTextTable();
    }
    int tonesAt(int hz) const {
        int n = 0;
        for (const auto& t : h.tones) n += t.hz == hz;
        return n;
    }
    // One coin sound has two tones of 528 Hz, so the tones are halved to count sounds.
    int coinSounds() const { return tonesAt(528) / 2; }
    int beeps() const { return tonesAt(440); }
    // The tick of a payout likewise has two tones of 728 Hz.
    int payoutTicks() const { return tonesAt(728) / 2; }
    static rules::Money stake() { return rules::tableRules.stake; }
    // Types the keys (an extended key is 0 and its scan code) for the reads to come.
    void keys(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            // A zero takes the byte after it along as its scan code; the index moves on so that
            // this byte is not typed again as a character.
            if (bytes[i] == '\0' && i + 1 < bytes.size()) {
                h.key(static_cast<uint8_t>(bytes[++i]));
            } else {
                h.type(std::string(1, bytes[i]));
            }
        }
    }
    // Looks at the first and last cell of a column's eight lines, enough to tell a lit column from
    // a plain one.
    bool columnIs(int j, uint8_t attr) const {
        const Cell p = layout.moneyCellPos[static_cast<size_t>(j)];
        for (int i = 0; i < 8; ++i)
            if (attrAt(p.col, p.row + i) != attr || attrAt(p.col + 7, p.row + i) != attr) return false;
        return true;
    }
};

}  // namespace

// TakeBet starts with no coins, so a count left by the case before does not matter. The stake
// follows the coins as they go in and out, not at the deal, and the count, bet, stake and lit
// column on the screen must agree with it.
TEST_F(PlayTest, EveryBettingKey) {
    struct Case {
        const char* what;
        // The bet that would be repeated. Minus lowers it to one coin when it is higher and at
        // most one coin is in; the other keys here leave it alone.
        uint8_t last;      // lastCoinsPlayed before
        std::string keys;  // ending with the deal key
        int coins;         // coinsPlayed after
        int taken;         // coin values taken from the stake
        uint8_t lastAfter;
        // A digit sounds as many coins as its value, even if fewer change hands: "+32" gives 1 + 3
        // + 2 = 6 sounds but takes 2 coins from the stake. Minus makes no coin sound, and a key
        // that can do nothing beeps.
        int sounds, beeps;
    };
    // In the F1 case the Esc closes the help. If the help did not use it up, TakeBet would end
    // with Esc and give the two coins back.
    const std::vector<Case> cases = {
        {"i inserts a coin", 1, "i\r", 1, 1, 1, 1, 0},
        {"+ three times", 1, "+++\r", 3, 3, 1, 3, 0},
        {"a sixth coin beeps", 1, "+++++I\r", 5, 5, 1, 5, 1},
        {"a digit sets the count", 1, "4\r", 4, 4, 1, 4, 0},
        {"3 with one in takes two more, three sounds", 1, "+3\r", 3, 3, 1, 4, 0},
        {"then 2 gives one back", 1, "+32\r", 2, 2, 1, 6, 0},
        {"- gives a coin back", 1, "5-\r", 4, 4, 1, 5, 0},
        {"- with none in and a repeated bet of 3: one coin", 3, "-\r", 1, 1, 1, 0, 0},
        {"- with one in and a repeated bet of 3: nothing more", 3, "+-\r", 1, 1, 1, 1, 0},
        {"- with nothing to take away beeps", 1, "-\r", 0, 0, 1, 0, 1},
        {"- with one in and a bet of one beeps", 1, "+-\r", 1, 1, 1, 1, 1},
        {"5 then 1", 2, "51\r", 1, 1, 2, 6, 0},
        {"F1 does not deal", 1, std::string("2") + ext(scan::F1) + "\x1b\r", 2, 2, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.tones.clear();
        // The repeated bet, the stake and the recorded tones carry over between cases, so they are
        // set anew before the keys are queued.
        play.bet.lastCoinsPlayed = c.last;
        rules::tableRules.stake = 500;
        ShowStake();
        keys(c.keys);
        EXPECT_EQ(TakeBet(console::hiddenCursor), '\r');
        EXPECT_EQ(engine::coinsPlayed, c.coins);
        EXPECT_DOUBLE_EQ(stake(), 500.0 - c.taken);
        EXPECT_EQ(play.bet.lastCoinsPlayed, c.lastAfter);
        EXPECT_EQ(coinSounds(), c.sounds);
        EXPECT_EQ(beeps(), c.beeps);
        EXPECT_EQ(u8(layout.coinCountPos.col, 24, 1), std::to_string(c.coins));
        // The coin is worth $1 here, so the number of coins is also the amount of the bet.
        EXPECT_EQ(u8(layout.betAmountPos.col, 24, 6), rules::FormatMoney(c.coins, 6));
        EXPECT_EQ(u8(layout.stakePos.col, 24, 9), rules::FormatMoney(stake(), 9));
        // With no coins in there is no column to check.
        if (c.coins > 0) {
            EXPECT_TRUE(columnIs(c.coins, kReverse));
        }
    }
}

// A key that is not a betting key ends the bet, and TakeBet returns it: letters in upper case, so
// x comes back as X, and extended keys as the code made from their scan code. Even Left, which
// moves the buck later in the hand, deals here.
TEST_F(PlayTest, EveryOtherKeyDealsAndEscGivesTheCoinsBack) {
    for (const std::string& deal :
         {std::string(" "), std::string("x"), std::string("\r"), ext(scan::Left), ext(scan::F9), ext(scan::Up)}) {
        keys("2" + deal);
        const uint8_t got = TakeBet(console::hiddenCursor);
        EXPECT_EQ(got, deal.size() == 2 ? console::keyCodeForScan(static_cast<uint8_t>(deal[1]))
                                        : console::upperKey(static_cast<uint8_t>(deal[0])));
    }
    rules::tableRules.stake = 20;
    // Three coins in, one back, then 4 sets the count to four: the stake is down to 16 when Esc
    // comes and must return to 20.
    keys("+++-4\x1b");
    EXPECT_EQ(TakeBet(console::hiddenCursor), console::keyEsc);
    EXPECT_DOUBLE_EQ(stake(), 20.0);
    EXPECT_EQ(engine::coinsPlayed, 4);  // not reset: the caller leaves the table
    // Ctrl+U acts as Esc.
    keys("5\x15");
    EXPECT_EQ(TakeBet(console::hiddenCursor), console::keyEsc);
    EXPECT_DOUBLE_EQ(stake(), 20.0);
}

TEST_F(PlayTest, ADigitPlaysItsCoinsOneHundredMillisecondsApart) {
    keys("3\r");
    TakeBet(console::hiddenCursor);
    std::vector<uint64_t> starts;
    // The two 528 Hz tones of a coin follow each other directly in the record. Only one that comes
    // after another pitch, or first of all, starts a new coin.
    for (size_t i = 0; i < h.tones.size(); ++i)
        if (h.tones[i].hz == 528 && (i == 0 || h.tones[i - 1].hz != 528)) starts.push_back(h.tones[i].startMs);
    ASSERT_EQ(starts.size(), 3u);
    // A coin sound is 7 + 42 + 7 + 28 + 7 ms; then the 100 ms wait.
    EXPECT_EQ(starts[1] - starts[0], 191u);
    EXPECT_EQ(starts[2] - starts[1], 191u);
    EXPECT_TRUE(columnIs(3, kReverse));
}

// Enter alone at the opening prompt plays one coin, although the last bet was 5. The function
// given to h.then looks at the box and cursor before Enter is read, as both are gone once the call
// returns.
TEST_F(PlayTest, TheFirstBetIsOneCoinWhateverTheLastBetWas) {
    play.bet.lastCoinsPlayed = 5;
    h.then([&] {
        // The cursor blinks after the prompt while the bet is taken.
        EXPECT_TRUE(h.cursorShown());
        EXPECT_EQ(h.cursorCol(), 26);
        EXPECT_EQ(h.cursorRow(), 14);
        EXPECT_EQ(h.text(10, 14, 16), "It's your bet ► ");
    });
    keys("\r");
    play.firstHand = true;
    EXPECT_TRUE(TakeFirstBet());
    EXPECT_EQ(engine::coinsPlayed, 1);
    EXPECT_DOUBLE_EQ(stake(), 499.0);
    EXPECT_TRUE(columnIs(1, kReverse));
    EXPECT_FALSE(platform::cursorVisible(console::getCursorShape()));
    // The box is gone: the felt of the card area is back.
    EXPECT_EQ(u8(8, 12, 63), std::string(63, ' '));
    EXPECT_EQ(attrAt(8, 12), kTableText);

    keys("++\x1b");
    // Esc makes TakeFirstBet return false, which tells the caller to leave, and the two coins just
    // put in are back: the stake is still 499 from the bet before.
    EXPECT_FALSE(TakeFirstBet());
    EXPECT_DOUBLE_EQ(stake(), 499.0);
}

// H and Up hold a card, D and Down mark it for the draw, and both then move the buck one place on,
// from 5 to 1 again. The arrows and Space move it without changing a card.
TEST_F(PlayTest, HoldKeysShadeLabelAndMoveTheBuck) {
    // With card text on, holding a shaded card again must write its words back, not just clear the
    // shading.
    console::cardText = true;
    setHand({"KS", "TH", "JK", "2C", "AD"});
    WriteCardText(0);
    ShowAllHoldLabels();
    std::vector<int> buckAt;
    // Queued, not run at once: the note is taken after the keys queued before it have been
    // handled, and goes into buckAt in that order.
    auto noteBuck = [&] { h.then([&] { buckAt.push_back(marks.buckShownAt); }); };
    // Left from 1 wraps to 5; Down marks 5 and wraps to 1; Space moves on.
    noteBuck();
    keys(ext(scan::Left));
    noteBuck();
    keys(ext(scan::Down));
    noteBuck();
    h.then([&] {
        EXPECT_EQ(h.text(62, 12, 8), "│A♦░░░░│");
        EXPECT_EQ(h.attr(67, 19), kReverse);  // "Draw" of card 5
        EXPECT_EQ(h.attr(62, 19), kTableText);
        EXPECT_EQ(h.text(10, 21, 10), " H↑=Hold  ");
        EXPECT_EQ(h.text(62, 21, 10), std::string(10, ' '));
    });
    keys(" ");
    noteBuck();
    keys("d");  // card 2 to be drawn, buck to 3
    noteBuck();
    h.then([&] {
        EXPECT_EQ(h.text(23, 13, 8), "│░░░░░░│");  // the shading covers the words
        EXPECT_EQ(h.attr(24, 13), kNormal);
    });
    keys(ext(scan::Right));
    noteBuck();
    keys(ext(scan::Left));  // back to 3
    noteBuck();
    keys(ext(scan::Left));  // 2
    keys("h");              // held again: plain face and its words, buck to 3
    h.then([&] {
        EXPECT_EQ(h.text(23, 12, 8), "│10♥   │");
        EXPECT_EQ(h.text(24, 13, 6), "Ten   ");
        EXPECT_EQ(h.text(24, 15, 6), "Hearts");
        EXPECT_EQ(h.attr(23, 19), kReverse);
        EXPECT_EQ(h.attr(28, 19), kTableText);
        EXPECT_EQ(marks.buckShownAt, 3);
    });
    keys("\x1b");
    const rules::Money before = stake();
    // Set so that the check after the call can show that Esc in this phase closes the table.
    play.tableOpen = true;
    HoldAndDraw();
    // From 1, Left wraps to 5, Down goes on to 1, Space to 2, D to 3, Right to 4 and Left back to
    // 3.
    EXPECT_EQ(buckAt, (std::vector<int>{1, 5, 1, 2, 3, 4, 3}));
    EXPECT_FALSE(play.tableOpen);
    EXPECT_EQ(engine::hand.place[5].held, 0);
    EXPECT_EQ(engine::hand.place[2].held, 1);
    EXPECT_DOUBLE_EQ(stake(), before);  // the abandoned hand pays nothing
}

TEST_F(PlayTest, HoldAllAndDrawingNothing) {
    setHand({"KS", "TH", "JK", "2C", "AD"});
    // Cards 1, 3 and 5 start held, 2 and 4 shaded, so R has something to change and something to
    // keep.
    for (int i = 1; i <= 5; ++i) engine::hand.place[static_cast<size_t>(i)].held = static_cast<uint8_t>(i % 2);
    for (int i = 1; i <= 5; ++i) PaintHoldState(i);
    ShowAllHoldLabels();
    // The hand was set up without dealing; 6 is where the pack would stand after five cards.
    engine::deck.nextCard = 6;
    keys("r");
    h.then([&] {
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(engine::hand.place[static_cast<size_t>(i)].held, 1);
            EXPECT_EQ(h.attr(cardColumn(i) + 4, 14), kReverse) << i;
            EXPECT_EQ(h.attr(cardColumn(i), 19), kReverse) << i;
        }
        // Card 4 is let go behind the table's back so that Del has work to do. If Del failed,
        // Enter would replace the card and move nextCard on.
        engine::hand.place[4].held = 0;
    });
    keys(ext(scan::Del));  // Del holds all too
    keys("\r");
    HoldAndDraw();
    EXPECT_EQ(engine::deck.nextCard, 6);  // no card dealt
    EXPECT_EQ(engine::hand.place[4], card("2C"));
    EXPECT_EQ(u8(49, 12, 8), "│2♣    │");
}

TEST_F(PlayTest, AWinningDrawIsPaidAndCountedUp) {
    // The first five are dealt, the last three are the replacements in order. Two spaces take the
    // buck to card 3 and three D's mark cards 3 to 5, so the king of hearts makes three kings.
    stackPack({"KS", "KD", "7H", "4C", "2S", "KH", "9C", "3D"});
    engine::coinsPlayed = 1;
    rules::tableRules.stake = 499;
    ShowStake();
    engine::hand = engine::Hand{};
    engine::hand.handStarted = true;
    DealCards(5);
    ShowHint();
    // The hint has 29 characters: 25 blanks before it and 26 after fill the row.
    EXPECT_EQ(u8(1, 17, 80), std::string(25, ' ') + "Before draw:  One Pair, Kings" + std::string(26, ' '));
    h.recordFrames = true;
    keys("  ddd\r");
    HoldAndDraw();
    EXPECT_EQ(engine::hand.place[3], card("KH"));
    EXPECT_EQ(engine::hand.place[4], card("9C"));
    EXPECT_EQ(engine::hand.place[5], card("3D"));
    EXPECT_EQ(u8(36, 12, 8), "│K♥    │");
    EXPECT_EQ(u8(35, 21, 10), " Winner   ");
    EXPECT_EQ(u8(35, 22, 10), " Trips    ");
    EXPECT_EQ(u8(35, 23, 10), " Kings    ");
    EXPECT_EQ(attrAt(35, 23), 0xF0);
    EXPECT_EQ(u8(36, 21, 1), "W");  // the buck under card 1 is gone
    EXPECT_EQ(u8(10, 21, 10), std::string(10, ' '));
    // One coin at 3 for 1 pays 3 on top of 499. The bet itself is not given back separately.
    EXPECT_DOUBLE_EQ(stake(), 502.0);
    EXPECT_EQ(payoutTicks(), 3);
    // The stake field counted 500, 501, 502.
    std::vector<std::string> shown;
    for (const auto& f : h.frames) {
        std::string s;
        // Row 24 starts at cell 23 * 80, and the nine cells from column 63 are the stake. Frames
        // with an unchanged stake are taken together, leaving just its steps.
        for (int c = 63; c < 72; ++c) s += static_cast<char>(console::cellChar(f.cells[23 * 80 + c - 1]));
        if (shown.empty() || shown.back() != s) shown.push_back(s);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"   499.00", "   500.00", "   501.00", "   502.00"}));
}

TEST_F(PlayTest, ALosingDrawShowsLoserAndPaysNothing) {
    stackPack({"2S", "5D", "7H", "9C", "JS", "3D", "4C"});
    engine::coinsPlayed = 2;
    rules::tableRules.stake = 498;
    engine::hand = engine::Hand{};
    DealCards(5);
    ShowHint();
    // Enter at once keeps the five dealt cards, so the jack stays the highest and the last two
    // cards of the pack are not used.
    keys("\r");
    HoldAndDraw();
    EXPECT_EQ(u8(35, 21, 10), " Loser    ");
    EXPECT_EQ(u8(35, 22, 10), " High Card");
    EXPECT_EQ(u8(35, 23, 10), " Jack     ");
    EXPECT_EQ(attrAt(35, 21), kReverse);
    EXPECT_DOUBLE_EQ(stake(), 498.0);
    EXPECT_EQ(payoutTicks(), 0);
}

// The count-up adds one bet a step, so the payoff gives the number of steps: 2 for 1 with three
// coins goes 103, 106. At 35 for 1 it stops after 21 steps at 121, and the stake then jumps to
// 135. With delays off it goes there at once.
TEST_F(PlayTest, TheCountUpStepsOneBetAtATimeAtMost21Times) {
    struct Case {
        const char* what;
        std::vector<const char*> hand;
        int coins;
        bool delays;
        int ticks;
        double paid;
    };
    const std::vector<Case> cases = {
        {"two pairs pay 2 for 1: two steps", {"KS", "KD", "4H", "4C", "9S"}, 3, true, 2, 6},
        {"four of a kind pays 35: 21 steps, then the final figure", {"9S", "9D", "9H", "9C", "2S"}, 1, true, 21, 35},
        {"no count-up with delays off", {"9S", "9D", "9H", "9C", "2S"}, 1, false, 0, 35},
        {"a paying pair: one step", {"AS", "AD", "4H", "7C", "9S"}, 2, true, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.tones.clear();
        rules::delaysOn = c.delays;
        rules::tableRules.stake = 100;
        engine::coinsPlayed = static_cast<int16_t>(c.coins);
        engine::hand = engine::Hand{};
        int i = 0;
        for (const char* n : c.hand) engine::hand.place[static_cast<size_t>(++i)] = card(n);
        engine::hand.dealtCount = 5;
        // PayOut works from the evaluation, so the hand has to be evaluated first.
        engine::EvaluateHand();
        const uint64_t t0 = h.monotonicMs();
        ShowStakeValue(100);
        h.recordFrames = true;
        h.frames.clear();
        // Puts the starting 100 into the recorded frames; the call after PayOut does the same for
        // the final figure.
        console::present();
        PayOut();
        console::present();
        std::vector<std::string> shown;  // the stake field, frame by frame
        for (const auto& f : h.frames) {
            std::string s;
            for (int col = 63; col < 72; ++col) s += static_cast<char>(console::cellChar(f.cells[23 * 80 + col - 1]));
            if (shown.empty() || shown.back() != s) shown.push_back(s);
        }
        // 100, one bet more at each step, then the exact new stake if the steps fell short.
        std::vector<std::string> want;
        // Step 0 is the stake before the payment. The last line adds the exact total only if the
        // steps did not reach it, as with 121 against 135.
        for (int k = 0; k <= c.ticks; ++k) want.push_back(rules::FormatMoney(100 + k * c.coins, 9));
        if (want.back() != rules::FormatMoney(100 + c.paid, 9)) want.push_back(rules::FormatMoney(100 + c.paid, 9));
        EXPECT_EQ(shown, want);
        EXPECT_EQ(payoutTicks(), c.ticks);
        EXPECT_DOUBLE_EQ(stake(), 100 + c.paid);
        EXPECT_EQ(u8(layout.stakePos.col, 24, 9), rules::FormatMoney(100 + c.paid, 9));
        // Each step: the tick of 91 ms and a wait of 250 ms.
        EXPECT_EQ(h.monotonicMs() - t0, static_cast<uint64_t>(c.ticks) * 341);
        if (c.ticks > 1) {
            // A tick is recorded as three tones, so the fourth one opens the second step.
            EXPECT_EQ(h.tones[3].startMs - h.tones[0].startMs, 341u);
        }
    }
}

// A key cuts the counting short but not the payment, and it is not used up: the 3 that ends the
// count-up is read again by TakeBet as the next bet.
TEST_F(PlayTest, AKeyPressedDuringTheCountUpEndsItAndStartsTheNextBet) {
    rules::tableRules.stake = 100;
    engine::coinsPlayed = 1;
    int i = 0;
    for (const char* n : {"9S", "9D", "9H", "9C", "2S"}) engine::hand.place[static_cast<size_t>(++i)] = card(n);
    engine::hand.dealtCount = 5;
    engine::EvaluateHand();
    // Steps take 341 ms, so the third begins at 682 ms and the key at 700 ms falls within it.
    h.typeAfter(700, "3");
    keys("\r");
    PayOut();
    EXPECT_EQ(payoutTicks(), 3);  // the key arrived during the third step's wait
    EXPECT_DOUBLE_EQ(stake(), 135.0);
    EXPECT_EQ(u8(layout.stakePos.col, 24, 9), "   135.00");
    EXPECT_TRUE(console::keyWaiting());
    EXPECT_EQ(TakeBet(console::hiddenCursor), '\r');
    EXPECT_EQ(engine::coinsPlayed, 3);
    // The full 35 was paid despite the key: 100 + 35, less the three coins of the new bet.
    EXPECT_DOUBLE_EQ(stake(), 132.0);
}

// SuggestHolds both takes up and lets go of cards: a king that was not held becomes held, the 4
// and the 8 are dropped. Straights and flushes need all five cards, and there the holds stay as
// the player left them, even if some are off. Screen and hand must change together.
TEST_F(PlayTest, SuggestHoldsKeepsTheKeyRanksAndTheJoker) {
    struct Case {
        const char* what;
        std::vector<const char*> hand;
        std::vector<int> heldBefore, heldAfter;
    };
    const std::vector<Case> cases = {
        {"three Kings with the joker", {"KS", "4D", "JK", "KH", "8C"}, {0, 1, 1, 1, 1}, {1, 0, 1, 1, 0}},
        {"a flush changes nothing", {"2S", "7S", "9S", "JS", "KS"}, {1, 0, 1, 1, 0}, {1, 0, 1, 1, 0}},
        {"two pairs keep both", {"4S", "QD", "4H", "QC", "8S"}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 0}},
        {"a high card keeps the highest", {"4S", "QD", "9H", "2C", "8S"}, {1, 1, 1, 1, 1}, {0, 1, 0, 0, 0}},
        {"a straight changes nothing", {"4S", "5D", "6H", "7C", "8S"}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setHand({c.hand[0], c.hand[1], c.hand[2], c.hand[3], c.hand[4]});
        engine::EvaluateHand();
        for (int i = 1; i <= 5; ++i) {
            engine::hand.place[static_cast<size_t>(i)].held =
                static_cast<uint8_t>(c.heldBefore[static_cast<size_t>(i - 1)]);
            PaintHoldState(i);
        }
        SuggestHolds();
        for (int i = 1; i <= 5; ++i) {
            const bool held = c.heldAfter[static_cast<size_t>(i - 1)] == 1;
            EXPECT_EQ(engine::hand.place[static_cast<size_t>(i)].held, held ? 1 : 0) << i;
            EXPECT_EQ(attrAt(cardColumn(i) + 3, 14), held ? kReverse : kNormal) << i;
        }
    }
    // "T" and Ins in the hold phase.
    setHand({"KS", "4D", "JK", "KH", "8C"});
    engine::EvaluateHand();
    // T leaves the two kings and the joker held, so Enter replaces the 4 and the 8 and nextCard
    // goes from 6 to 8.
    keys("t\r");
    engine::deck.nextCard = 6;
    HoldAndDraw();
    EXPECT_EQ(engine::deck.nextCard, 8);  // two cards drawn
}

// The "come" notes tell that four cards are in line for a straight or a flush, and the joker
// counts towards the four. They can stand together, straight first, and are left out once the
// straight or flush is complete.
TEST_F(PlayTest, HintNotes) {
    struct Case {
        std::vector<const char*> hand;
        const char* hint;
    };
    const std::vector<Case> cases = {
        {{"KS", "KD", "7H", "4C", "2S"}, "Before draw:  One Pair, Kings"},
        {{"9S", "8D", "7H", "6C", "2S"}, "Before draw:  High Card, Nine, come straight"},
        {{"KS", "9S", "6S", "3S", "2H"}, "Before draw:  High Card, King, come flush"},
        {{"JK", "KS", "8S", "4S", "2D"}, "Before draw:  One Pair, Kings, come flush"},
        {{"9S", "8D", "7H", "6C", "5S"}, "Before draw:  Straight, Nine Hi"},
        {{"KS", "9S", "6S", "3S", "2S"}, "Before draw:  Flush, King Hi"},
        {{"9S", "8S", "7S", "6S", "2H"}, "Before draw:  High Card, Nine, come straight, come flush"},
    };
    for (const auto& c : cases) {
        setHand({c.hand[0], c.hand[1], c.hand[2], c.hand[3], c.hand[4]});
        console::textAttr = 0x4E;
        // Fills the row with x in another colour first, so a hint that cleared just its own width
        // would be found out at the edges.
        console::writeAt(1, 17, std::string(80, 'x'));
        ShowHint();
        const std::string hint = c.hint;
        // Whole-number division puts an odd blank on the right: 29 characters start in column 51 /
        // 2 + 1 = 26.
        const int col = static_cast<int>((80 - hint.size()) / 2 + 1);
        EXPECT_EQ(u8(col, 17, static_cast<int>(hint.size())), hint);
        EXPECT_EQ(u8(1, 17, col - 1), std::string(static_cast<size_t>(col - 1), ' ')) << hint;
        EXPECT_EQ(u8(col + static_cast<int>(hint.size()), 17, 1), " ") << hint;
        EXPECT_EQ(attrAt(1, 17), kTableText);
        EXPECT_EQ(attrAt(80, 17), kTableText);
    }
}
