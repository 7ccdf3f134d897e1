// The hand history's text: every hand reads back as it was written, a person
// can read it, and anything the game did not write is refused with a reason.
#include "history/record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "tests/history/history_support.h"

using history::HandRecord;

// Each hand goes through encodeHistory and decodeHistory and must come back equal in every field
// HandRecord compares, the amounts included, so the text has to carry enough digits to give back
// the same double.
TEST(HistoryText, EveryKindOfHandReadsBackExactly) {
    // Played hands as the game makes them (advice, draw, pay), with odd rules
    // and amounts binary fractions cannot hold, and some hands given up.
    const std::vector<HandRecord> hands = history_test::playedHands(400, 2026);
    // The first three count hands, while jokers counts cards: a deal with two jokers would add
    // two.
    int givenUp = 0, misplays = 0, ties = 0, jokers = 0;
    for (const HandRecord& h : hands) {
        givenUp += h.givenUp;
        misplays += history::isMisplay(h);
        ties += h.bestHolds.size() > 1;
        for (const engine::Card& c : h.dealt) jokers += c.rank == engine::kJokerRank;
    }
    // A sample without one of these kinds would pass and prove nothing about it, so a change to
    // playedHands that loses one stops the test here.
    ASSERT_GT(givenUp, 0);
    ASSERT_GT(misplays, 0);
    ASSERT_GT(ties, 0);
    ASSERT_GT(jokers, 0);

    const std::string text = history::encodeHistory(hands);
    history::DecodedHistory back;
    std::string why;
    ASSERT_TRUE(history::decodeHistory(text, back, why)) << why;
    // The text ends with a whole line, so nothing may be taken for a write cut short.
    EXPECT_EQ(back.tornBytes, 0u);
    ASSERT_EQ(back.hands.size(), hands.size());
    // ASSERT stops at the first hand that differs and prints its line, instead of repeating one
    // fault for hundreds of hands.
    for (size_t i = 0; i < hands.size(); ++i) ASSERT_EQ(back.hands[i], hands[i]) << history::encodeRecord(hands[i]);
}

// The whole line is compared, so names, order and number forms are all fixed. The reader refuses
// fields out of order, so a change to this text also changes which saved files can still be read.
TEST(HistoryText, ALineSaysEveryFieldInWordsAPersonCanRead) {
    HandRecord h;
    h.number = 17;
    h.at = "2026-01-05T10:25:03+01:00";
    h.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
    h.minPairRank = 12;
    // A large round amount must be written as plain digits, 10000, and not with an exponent.
    h.jackpotBonus = 10000;
    h.coinValue = 0.25;
    h.coins = 5;
    h.dealt = history_test::cards("KH KS 9D 2C JK");
    // The lowest bit is the first card: 0b10011 has bits 0, 1 and 4 set, which reads HHDDH.
    h.heldMask = 0b10011;
    h.bestHolds = {0b10011};
    h.evPlayed = h.evBest = 3.5;
    // Only the replaced cards are written as drawn. Places 2 and 3 were not held, so 4D and 7C
    // appear and the kept kings and joker are not repeated.
    h.final = history_test::cards("KH KS 4D 7C JK");
    h.finalClass = 4;
    h.paid = 3.75;
    // A stake below zero is written with its sign.
    h.stakeAfter = -12.5;
    EXPECT_EQ(history::encodeRecord(h),
              "hand=17 at=2026-01-05T10:25:03+01:00 pays=2,3,5,8,20,35,100,400,200,800 min-pair=K bonus=10000 "
              "coin=0.25 coins=5 dealt=KH,KS,9D,2C,JK held=HHDDH best=HHDDH ev-played=3.5 ev-best=3.5 drawn=4D,7C "
              "made=three_of_a_kind paid=3.75 stake=-12.5");
}

TEST(HistoryText, DamagedAndForeignFilesAreRefusedWithTheirReason) {
    const std::string version = "gemdraw-history 1\n";
    // The parts agree with one another: two cards held and three drawn, a pair of kings made, and
    // the hold played listed as best with equal EVs. Each case below breaks one of these
    // agreements or the form of the text.
    const std::string good =
        "hand=3 at=2026-01-05T10:25:03+01:00 pays=2,3,5,8,20,35,100,400,200,800 min-pair=K bonus=0 coin=1 "
        "coins=1 dealt=KH,KS,9D,2C,5H held=HHDDD best=HHDDD ev-played=1.5 ev-best=1.5 drawn=4D,7C,8S "
        "made=one_pair paid=1 stake=500";
    history::DecodedHistory ok;
    std::string why;
    // The unchanged line must be accepted first; otherwise the refusals below could come from the
    // line itself and not from the change made to it.
    ASSERT_TRUE(history::decodeHistory(version + good + "\n", ok, why)) << why;
    // Returns a changed copy and leaves good as it is. Only the first match is replaced, so the
    // piece given must be long enough to hit the right field. The check catches a piece that is no
    // longer in the line.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string line = good;
        const size_t at = line.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return line.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"another program's file", "P\x01\x02\x03 binary\n", "not a hand history"},
        {"a later version", "gemdraw-history 2\n" + good + "\n", "not a hand history"},
        {"the statistics", "gemdraw-statistics 1\nhands 3\n", "not a hand history"},
        {"a field missing", version + with(" coins=1", "") + "\n", "line 2: "},
        {"a field too many", version + good + " extra=1\n", "too many fields"},
        {"fields out of order", version + with("coin=1 coins=1", "coins=1 coin=1") + "\n", "'coin' expected"},
        {"a hand number of 0", version + with("hand=3", "hand=0") + "\n", "'hand'"},
        {"a date that is no date", version + with("2026-01-05T10", "2026-13-05T10") + "\n", "'at'"},
        {"nine payoffs", version + with("2,3,5,", "2,3,") + "\n", "'pays'"},
        {"a payoff past the field", version + with(",800 ", ",100000 ") + "\n", "'pays'"},
        {"a pair of jokers", version + with("min-pair=K", "min-pair=X") + "\n", "'min-pair'"},
        {"six coins", version + with("coins=1", "coins=6") + "\n", "'coins'"},
        {"a card twice", version + with("9D,2C", "KH,2C") + "\n", "'dealt'"},
        {"a card drawn that was dealt", version + with("4D,7C,8S", "4D,7C,9D") + "\n", "'drawn'"},
        {"a card in lower case", version + with("9D", "9d") + "\n", "'dealt'"},
        {"too few cards drawn", version + with("4D,7C,8S", "4D,7C") + "\n", "'drawn'"},
        {"a hold of six places", version + with("held=HHDDD", "held=HHDDDD") + "\n", "'held'"},
        {"a best hold twice", version + with("best=HHDDD", "best=HHDDD,HHDDD") + "\n", "'best'"},
        {"a hold worth more than the best", version + with("ev-played=1.5", "ev-played=2") + "\n", "'ev-played'"},
        {"a best hold worth less than the best", version + with("ev-best=1.5", "ev-best=1.75") + "\n", "'ev-played'"},
        {"an EV that is no number", version + with("ev-best=1.5", "ev-best=nan") + "\n", "'ev-best'"},
        {"a hand made that the cards do not make", version + with("one_pair", "flush") + "\n", "'made'"},
        {"a hand given up that drew", version + with("one_pair", "given_up") + "\n", "'drawn'"},
        {"an amount with a plus", version + with("paid=1", "paid=+1") + "\n", "'paid'"},
        {"hands out of order", version + good + "\n" + with("hand=3", "hand=2") + "\n", "line 3: hands out of order"},
        {"a bad line before the last", version + with("hand=3", "hand=x") + "\n" + good + "\n", "line 2: "},
        {"a line too long", version + good + std::string(600, 'x') + "\n", "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        history::DecodedHistory d;
        // The reason is cleared for each case, so one left from the case before cannot satisfy the
        // search.
        why.clear();
        EXPECT_FALSE(history::decodeHistory(c.text, d, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // A last line without its end is the hand the write was on when the game
    // was killed: the hands before it stand.
    const std::string torn = version + good + "\n" + with("hand=3", "hand=4").substr(0, 70);
    history::DecodedHistory d;
    // The tail is 70 bytes of hand 4 with no line end. It is left out and counted, not refused,
    // and hand 3 is kept.
    ASSERT_TRUE(history::decodeHistory(torn, d, why)) << why;
    EXPECT_EQ(d.hands.size(), 1u);
    EXPECT_EQ(d.tornBytes, 70u);
    // So is a first write cut short, and a file created whose first write never came.
    for (const std::string& start : {std::string("gemdraw-his"), std::string()}) {
        // The start of the version line without its line end counts as torn, 11 bytes here,
        // whereas a complete but different first line is refused above.
        ASSERT_TRUE(history::decodeHistory(start, d, why)) << start;
        // d still holds the hand from the decode before, so this also shows that decoding replaces
        // what was there.
        EXPECT_TRUE(d.hands.empty());
        EXPECT_EQ(d.tornBytes, start.size());
    }
}
