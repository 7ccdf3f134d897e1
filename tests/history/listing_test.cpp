// The history as it is listed: which hands, one line each in 78 columns,
// the fields for scripts, and a hand opened.
#include "history/listing.h"

#include <gtest/gtest.h>

#include "history/fields.h"
#include "tests/history/history_support.h"

// Hand numbers stand in for whole records here: selectHands returns pointers, so each pick is
// turned into its numbers and compared with a list worked out straight from the hands.
TEST(HistoryListing, TheLastHandsOrTheLastMisplaysOneALine) {
    const std::vector<history::HandRecord> hands = history_test::playedHands(60, 21);
    std::vector<uint64_t> misplays;
    for (const auto& h : hands)
        if (history::isMisplay(h)) misplays.push_back(h.number);
    // With more than five misplays, asking for the last two is a real cut, and end() - 2 below
    // stays inside the vector.
    ASSERT_GT(misplays.size(), 5u);
    auto numbers = [](const std::vector<const history::HandRecord*>& picked) {
        std::vector<uint64_t> n;
        for (const auto* h : picked) n.push_back(h->number);
        return n;
    };
    // A count of 0 means no limit, so all 60 hands come back.
    EXPECT_EQ(history::selectHands(hands, false, 0).size(), 60u);
    // The newest hands are picked but stay oldest first: of 60 hands, the last 3 are places 57, 58
    // and 59.
    EXPECT_EQ(numbers(history::selectHands(hands, false, 3)),
              (std::vector<uint64_t>{hands[57].number, hands[58].number, hands[59].number}));
    EXPECT_EQ(numbers(history::selectHands(hands, true, 0)), misplays);
    // The filter comes before the count: these are the last two misplays, not the misplays among
    // the last two hands.
    EXPECT_EQ(numbers(history::selectHands(hands, true, 2)),
              (std::vector<uint64_t>(misplays.end() - 2, misplays.end())));
    EXPECT_EQ(history::selectHands(hands, true, 1000).size(), misplays.size());

    const std::string heading = history::listHeading();
    EXPECT_EQ(heading, "  Hand Date     Time  Bet Dealt               Held    Cost Made           Paid");
    for (const auto& h : hands) {
        for (const bool screen : {true, false}) {
            const std::string line = history::listLine(h, screen);
            // size(), find() and substr() count bytes, so these checks need a line with one byte
            // to a column in both forms.
            EXPECT_LE(line.size(), 78u) << line;
            // The columns stand under their headings.
            EXPECT_EQ(line.substr(heading.find("Held"), 5), history::holdPattern(h.heldMask)) << line;
            // The amount is six wide and ends under the last letter of "Cost", hence the two
            // columns to the left. Comparing two bools checks both ways: a lone dash where nothing
            // was lost, and something else for a misplay.
            EXPECT_EQ(line.substr(heading.find("Cost") - 2, 6) == "     -", !history::isMisplay(h)) << line;
            if (h.givenUp) {
                EXPECT_EQ(line.substr(heading.find("Made"), 8), "given up") << line;
            }
        }
    }
}

TEST(HistoryListing, ScriptsGetEveryFieldOfTheFileAndTheCost) {
    for (const auto& h : history_test::playedHands(20, 22)) {
        const std::string headingText = history::tsvHeading();
        const auto heading = history::splitOn(headingText, '\t');
        const std::string line = history::tsvLine(h);
        const auto fields = history::splitOn(line, '\t');
        // Fields are looked up below by their heading's position, so a line of another length must
        // stop the test first.
        ASSERT_EQ(fields.size(), heading.size());
        // Each of the file's fields under its own name.
        const std::string record = history::encodeRecord(h);
        for (const auto word : history::splitOn(record, ' ')) {
            const std::string_view name = word.substr(0, word.find('='));
            // Looking up by name leaves the column order free, but a field added to the record
            // without a column here fails.
            const auto at = std::find(heading.begin(), heading.end(), name);
            ASSERT_NE(at, heading.end()) << name;
            EXPECT_EQ(fields[static_cast<size_t>(at - heading.begin())], word.substr(word.find('=') + 1));
        }
        // No cost is negative, so -1 shows up if the parse leaves the value untouched.
        double cost = -1;
        // Counted from 0, the cost is column 12: the record writes twelve fields from hand to
        // ev-best, and the cost follows them.
        ASSERT_TRUE(rules::parseAmount(fields[12], cost));
        EXPECT_DOUBLE_EQ(cost, history::isMisplay(h) ? h.evBest - h.evPlayed : 0.0);
    }
}

TEST(HistoryListing, AHandOpenedShowsTheHoldsSideBySideAndTheDraw) {
    history::HandRecord h;
    h.number = 42;
    h.at = "2026-01-05T22:07:31+01:00";
    // The lowest paying pair and the bonus are not set, so "Kings or better; bonus $0.00" below
    // rests on the defaults.
    analysis::Pays pays;
    pays.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, 800};
    pays.coins = 2;
    pays.coinValue = 0.5;
    history::setRules(h, pays);
    h.dealt = history_test::cards("KH QH JH TH 3C");
    h.heldMask = 0b00011;  // the two high hearts: a misplay
    // Nothing else here sets the EVs or the best hold, so the right-hand column and the cost both
    // come from this call.
    history::setJudgement(h, analysis::adviseHand(h.dealt.data(), pays));
    h.final = history_test::cards("KH QH 2S 3S 4S");
    h.finalClass = 1;
    h.stakeAfter = 499;
    const std::vector<std::string> lines = history::handLines(h);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "Hand 42, 2026-01-05 22:07:31: 2 coins of $0.50");
    EXPECT_EQ(lines[1], "Pays 1,2,3,5,7,20,50,200,100,800; Kings or better; bonus $0.00");
    // The bytes 3, 5 and 6 are the heart, club and spade of code page 437, and a ten takes two
    // digits.
    EXPECT_EQ(lines[2], "Dealt               K\x03 Q\x03 J\x03 10\x03 3\x05");
    EXPECT_EQ(lines[3].substr(20), "Your hold                   Best hold");
    EXPECT_EQ(lines[4], "Held                K\x03 Q\x03                       K\x03 Q\x03 J\x03 10\x03");
    const size_t n = lines.size();
    // The closing lines are counted from the end, so the number of lines between them and the
    // holds may change.
    EXPECT_EQ(lines[n - 2], "Drawn               2\x06 3\x06 4\x06: High Card, paid $0.00, stake $499.00");
    EXPECT_EQ(lines[n - 1].substr(0, 19), "A misplay: it cost ");
    const std::string listed = history::listLine(h, false);
    // The six characters of the list's cost column must appear unchanged in the sentence, so both
    // views round the amount alike.
    EXPECT_NE(lines[n - 1].find(listed.substr(history::listHeading().find("Cost") - 2, 6)), std::string::npos);
    // A box holds it without scrolling, whatever the hand: at most 21 lines.
    for (const auto& any : history_test::playedHands(50, 23)) EXPECT_LE(history::handLines(any).size(), 21u);
}
