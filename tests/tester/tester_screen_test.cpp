/*
 * Drives the tester screen through scripted keys and reads the cells it draws. Keys and checks are
 * queued first, and OpenTester then works through them until Esc closes it, so a check queued
 * before that Esc sees the open screen. The tests cover the layout, the figures after a run,
 * refused input, clearing and stopping, and that closing puts the table's state back. Hand, pack,
 * rules, previous test and thread setting live outside the tester, so each test must start from a
 * known state.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "rules/rules.h"
#include "tester/simulate.h"
#include "tester/tester.h"
#include "tests/support/console_fixture.h"

using testing_support::ConsoleTest;

namespace {

// Deals five cards from a fixed seed with three coins played, and forgets any previous test left
// by an earlier one. The video memory is filled with noise from a fixed generator, so a cell that
// is moved wrongly or not put back shows up, which on a blank screen it would not.
class Tester : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        rules::resetRules();
        rules::ApplyGenerous();
        rules::ApplyDefaults();
        engine::resetCards();
        engine::setFixedSeed(true, 99);
        engine::NewPack();
        engine::StartHand();
        for (int i = 1; i <= 5; ++i) engine::DealCard(i);
        engine::hand.dealtCount = 5;
        engine::coinsPlayed = 3;
        tester::clearPreviousTest();
        std::mt19937 rng(3);
        for (auto& c : console::videoMemory) c = static_cast<uint16_t>(rng());
    }

    // A hand that never pays whatever is drawn: everything held, nothing paying.
    void holdNothingPaying() {
        // A♥ Q♦ 8♣ 5♠ 3♥: no pair, no straight and mixed suits. With all five held, every test
        // hand is this same loss.
        const uint8_t ranks[5] = {13, 11, 7, 4, 2};
        const uint8_t suits[5] = {3, 4, 5, 6, 3};
        for (int i = 1; i <= 5; ++i) engine::hand.place[static_cast<size_t>(i)] = {ranks[i - 1], suits[i - 1], 1};
    }

    // Takes the row first, whereas text() takes the column first.
    std::string row(int r, int col, int len) { return h.text(col, r, len); }
    int beeps() const {
        int n = 0;
        // Counts just the 440 Hz tones; other sounds are ignored.
        for (const auto& t : h.tones) n += t.hz == 440;
        return n;
    }
};

}  // namespace

TEST_F(Tester, OpeningShowsTheStakeTwiceZerosAndAnEmptyPreviousTest) {
    h.then([&] {
        EXPECT_EQ(row(1, 1, 29), "│Pair K's or >       1 for 1 ");
        EXPECT_EQ(row(2, 2, 27), "Two Pairs           2 for 1");
        EXPECT_EQ(row(11, 2, 27), "Royal Flush       800 for 1");
        for (int r = 1; r <= 11; ++r) {
            // Dots stand where figures will appear, so an untested row differs from one that was
            // tested and came out at 0.
            EXPECT_EQ(row(r, 32, 18), "# Occurrences: ...") << r;
            EXPECT_EQ(row(r, 59, 14), "Odds to 1: ...") << r;
            EXPECT_EQ(row(r, 80, 1), "│") << r;
        }
        EXPECT_EQ(row(12, 1, 3), "┴──");
        EXPECT_EQ(row(12, 80, 1), "┴");
        // Black on light grey in the panel; the key line on row 25 is bright white on black,
        // checked below.
        EXPECT_EQ(h.attr(40, 5), 0x70);
        EXPECT_EQ(row(17, 4, 2), "╔═");
        EXPECT_EQ(row(24, 77, 1), "╝");
        EXPECT_EQ(row(18, 11, 21), "Stake $        500.00");
        EXPECT_EQ(row(19, 6, 26), "#Test hands:             0");
        EXPECT_EQ(row(20, 14, 18), "Won:             0");
        EXPECT_EQ(row(21, 13, 19), "Lost:             0");
        EXPECT_EQ(row(22, 6, 26), "Test Stake $        500.00");
        EXPECT_EQ(row(23, 6, 22), "# Test hands to deal: ");
        EXPECT_EQ(row(18, 47, 19), "Previous Test .....");
        EXPECT_EQ(row(19, 42, 26), "#Test hands:             0");
        EXPECT_EQ(row(20, 50, 26), "Won:             0   0.00%");
        EXPECT_EQ(row(21, 49, 27), "Lost:             0   0.00%");
        EXPECT_EQ(row(22, 48, 20), "Gain $          0.00");
        EXPECT_EQ(h.text(21, 25, 40), "Esc=Exit  F1=Help  F2=Run Test  F9=Clear");
        EXPECT_EQ(h.attr(1, 25), 0x0F);
    });
    h.type("\x1b");
    tester::OpenTester();
    EXPECT_TRUE(h.scriptDone());
}

TEST_F(Tester, TheMinimumPairRowFollowsTheRule) {
    // Rank 11 is the Queen. The trailing blanks are part of the check, so the label keeps its
    // width.
    rules::tableRules.minPairRank = 11;
    h.then([&] { EXPECT_EQ(row(1, 2, 15), "Pair Q's or >  "); });
    h.type("\x1b");
    tester::OpenTester();
}

TEST_F(Tester, TheCardsMoveDownTwoRowsWhileItIsOpen) {
    // A copy, because opening the tester overwrites the screen.
    const auto before = console::videoMemory;
    h.then([&] {
        for (int r = 13; r <= 16; ++r)
            for (int c = 1; c <= 80; ++c)
                EXPECT_EQ(h.cells()[(r - 1) * 80 + c - 1], before[(r - 3) * 80 + c - 1]) << c << "," << r;
    });
    h.type("\x1b");
    tester::OpenTester();
}

TEST_F(Tester, ClosingPutsScreenHandPackAndEvaluationBack) {
    // Gives the evaluation a value for this hand before the tester opens, so there is something to
    // compare after the run has evaluated others.
    engine::EvaluateHand();
    const auto screen = console::videoMemory;
    const auto hand = engine::hand;
    const auto deck = engine::deck;
    const int16_t value = engine::evaluation.handValue;
    h.key(console::scan::F2).type("20000\r");
    // A run keeps the table's pack and the tester's copy of it.
    h.then([&] {
        EXPECT_EQ(engine::deck.cards, deck.cards);
        EXPECT_EQ(engine::savedDeck.cards, deck.cards);
        EXPECT_EQ(engine::savedDeck.nextCard, deck.nextCard);
    });
    h.key(console::scan::F9).type("\x1b");
    tester::OpenTester();
    // The whole screen must match, noise included, not just the parts the tester draws on.
    EXPECT_EQ(console::videoMemory, screen);
    EXPECT_EQ(engine::hand.place, hand.place);
    EXPECT_EQ(engine::deck.cards, deck.cards);
    EXPECT_EQ(engine::deck.nextCard, deck.nextCard);
    EXPECT_EQ(engine::evaluation.handValue, value);
}

TEST_F(Tester, ATestWithoutWinsIsAllLossAndBecomesThePreviousTest) {
    holdNothingPaying();
    h.key(console::scan::F2).type("250\r");
    h.then([&] {
        EXPECT_EQ(row(19, 22, 10), "       250");
        EXPECT_EQ(row(21, 22, 10), "       250");
        // The test stake begins at the table's 500.00, so a loss of 750.00 leaves -250.00.
        EXPECT_EQ(row(22, 20, 12), "     -250.00");  // three coins of 1.00 lost 250 times
        EXPECT_EQ(row(18, 47, 24), "Previous Test A♥Q♦8♣5♠3♥");
        EXPECT_EQ(row(20, 58, 18), "         0   0.00%");
        EXPECT_EQ(row(21, 58, 18), "       250 100.00%");
        // The previous test shows the loss itself, without the stake.
        EXPECT_EQ(row(22, 48, 20), "Loss $       -750.00");
        for (int r = 1; r <= 11; ++r) EXPECT_EQ(row(r, 47, 11), "          0") << r;
    });
    h.type("\x1b");
    tester::OpenTester();
}

TEST_F(Tester, BadCountsAreRefusedWithoutARun) {
    // Zero, negative, not a number, one above the largest count, empty, and digits followed by a
    // letter.
    const char* bad[] = {"0\r", "-5\r", "abc\r", "1000000001\r", "\r", "12x\r"};
    for (const char* text : bad) h.key(console::scan::F2).type(text);
    h.then([&] { EXPECT_EQ(row(19, 22, 10), "         0"); });
    h.key(console::scan::F2).type("7\x1b");  // Esc abandons the prompt
    h.then([&] { EXPECT_EQ(row(19, 22, 10), "         0"); });
    h.type("\x1b");
    tester::OpenTester();
    // One beep for each of the six refused entries, and none for the prompt left with Esc.
    EXPECT_EQ(beeps(), 6);
}

TEST_F(Tester, F9ClearsTheCurrentTest) {
    h.key(console::scan::F2).type("1000\r").key(console::scan::F9);
    h.then([&] {
        EXPECT_EQ(row(19, 22, 10), "         0");
        // The test stake returns to the table's stake, as if no hand had been dealt.
        EXPECT_EQ(row(22, 20, 12), "      500.00");
        // The occurrences go back to dots, not to 0.
        EXPECT_EQ(row(3, 47, 3), "...");
        EXPECT_EQ(row(19, 58, 10), "      1000");  // the previous test stays
    });
    h.type("\x1b");
    tester::OpenTester();
}

TEST_F(Tester, EscStopsARunAfterTheHandsDealtSoFar) {
    // Leaves at least three cards to draw, so the hands dealt differ from one another.
    for (int i = 3; i <= 5; ++i) engine::hand.place[static_cast<size_t>(i)].held = 0;
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        tester::setTestThreads(threads);
        h.key(console::scan::F2).type("1000000000\r");
        h.typeAfter(0, "\x1b");
        h.then([&] {
            const std::string dealt = row(19, 22, 10);
            // How far the run gets depends on timing, so the test asks just that it started and
            // did not finish.
            EXPECT_NE(dealt, "1000000000");
            EXPECT_NE(dealt, "         0");
            EXPECT_EQ(row(19, 58, 10), dealt);  // the previous test holds the same hands
        });
        h.type("\x1b");
        tester::OpenTester();
    }
    // The thread setting outlasts this test, so it is set back to 0 for those that follow.
    tester::setTestThreads(0);
}

TEST_F(Tester, ASeededRunShowsTheSameFiguresOnOneThreadOrFour) {
    std::vector<std::string> shown[2];
    for (int i = 3; i <= 5; ++i) engine::hand.place[static_cast<size_t>(i)].held = 0;
    for (const int i : {0, 1}) {
        // Both passes must start from the same random state; without reseeding, the second would
        // carry on where the first left off.
        engine::setFixedSeed(true, 5);
        engine::reseedRandom();
        // Otherwise the second pass would open with the first one's figures in the previous test.
        tester::clearPreviousTest();
        tester::setTestThreads(i == 0 ? 1 : 4);
        h.key(console::scan::F2).type("1000000\r");
        h.then([&, i] {
            for (int r = 1; r <= 24; ++r) shown[i].push_back(h.row(r));
        });
        h.type("\x1b");
        tester::OpenTester();
    }
    tester::setTestThreads(0);
    EXPECT_EQ(shown[0], shown[1]);
    ASSERT_EQ(shown[0].size(), 24u);
    // Index 18 is screen row 19, the number of test hands. Two equal screens would also result if
    // neither run had started, and this rules that out.
    EXPECT_NE(shown[0][18].find("   1000000"), std::string::npos) << shown[0][18];
}

// A shorter amount after a longer one blanks what the longer one used: the
// test stake after F9, the gain after a smaller run.
TEST_F(Tester, ShorterAmountsLeaveNoStaleDigits) {
    // A stake close to a hundred million makes the sum after the run two digits longer than the
    // stake alone.
    rules::tableRules.stake = 99999999.99;
    rules::tableRules.coinValue = 100;
    rules::tableRules.payoffs[5] = 99999;  // four of a kind
    engine::coinsPlayed = 5;
    const uint8_t suits[5] = {3, 4, 5, 6, 3};
    // Four Aces and a King, all held, make every test hand the same four of a kind.
    for (int i = 1; i <= 4; ++i) engine::hand.place[static_cast<size_t>(i)] = {13, suits[i - 1], 1};
    engine::hand.place[5] = {12, 3, 1};
    // Every hand pays 99999 x 500.00 on a bet of 500.00: 21 hands gain 1,049,979,000.00.
    h.key(console::scan::F2).type("21\r");
    h.then([&] {
        // 99,999,999.99 plus the gain of 1,049,979,000.00.
        EXPECT_EQ(row(22, 20, 20), "1149978999.99       ");
        EXPECT_EQ(row(22, 48, 29), "Gain $  1049979000.00        ");
    });
    h.key(console::scan::F9);
    // The amount is now two characters shorter, and the blanks after it show that the last digits
    // of the longer one are gone.
    h.then([&] { EXPECT_EQ(row(22, 20, 20), " 99999999.99        "); });
    h.key(console::scan::F2).type("1\r");
    // One hand gains 49,999,500 less the bet of 500, again shorter than the gain shown before.
    h.then([&] { EXPECT_EQ(row(22, 48, 29), "Gain $   49999000.00         "); });
    h.type("\x1b");
    tester::OpenTester();
    EXPECT_TRUE(h.scriptDone());
}
