// The statistics file: what is written reads back; anything else is set aside
// whole under a new name and counting starts afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete before anything loads it.
void writeText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Figures with amounts binary fractions cannot hold and counts past 32 bits.
stats::Figures sample() {
    stats::Figures f;
    f.hands = 5000000123ull;
    f.abandoned = 7;
    f.bet = 1234567.1;
    f.paid = 1199999.95;
    // A different count in each slot, so that two swapped keys would show: slot 6 holds 6001 and
    // slot 12 holds 12001. Together they make 77011, well below hands, as a file with more paying
    // hands than hands is refused.
    for (int c = 2; c <= 12; ++c) f.wins[static_cast<size_t>(c)] = static_cast<uint64_t>(1000 * c + 1);
    // The two values differ by about 8765.88 while misplayCost is 0.3. The file must load all the
    // same, so the reader cannot demand that they agree.
    f.evPlayed = 1181234.123456789;
    f.evBest = 1190000.0000001;
    // Must not be 0 while misplayCost is above 0, or the reader refuses the file.
    f.misplays = 3;
    f.misplayCost = 0.3;
    return f;
}

}  // namespace

TEST(StatsFile, WhatIsSavedReadsBackExactlyAndAPersonCanReadIt) {
    TempDir dir;
    const stats::Figures f = sample();
    ASSERT_TRUE(stats::saveFile(f));
    const std::string text = testing_support::fileText(dir.file(stats::kStatsFileName));
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with the version line.
    EXPECT_EQ(text.rfind("gemdraw-statistics 1\n", 0), 0u);
    EXPECT_NE(text.find("\nhands 5000000123\n"), std::string::npos);
    // The newlines on both sides make it a whole-line match, so an amount written with stray
    // digits, such as 1234567.1000000001, would fail.
    EXPECT_NE(text.find("\nbet 1234567.1\n"), std::string::npos);
    EXPECT_NE(text.find("\nmisplay-cost 0.3\n"), std::string::npos);
    EXPECT_NE(text.find("\nroyal_flush 12001\n"), std::string::npos);

    const stats::Loaded l = stats::loadFile();
    EXPECT_EQ(l.result, stats::LoadResult::Loaded);
    // Exact equality with no tolerance: the short decimals in the file must give back the same
    // doubles.
    EXPECT_TRUE(l.figures == f);
    // The keys may come in any order, and a line may end in CR LF.
    std::string shuffled = "gemdraw-statistics 1\r\n";
    std::string rest = text.substr(text.find('\n') + 1);
    std::vector<std::string> lines;
    for (size_t at = 0; at < rest.size();) {
        // Relies on the text ending in a newline. Without one, end would be npos, end + 1 would
        // wrap to 0, and the loop would start over.
        const size_t end = rest.find('\n', at);
        lines.push_back(rest.substr(at, end - at));
        at = end + 1;
    }
    // Only the keys are reversed; the version line has to stay first.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) shuffled += *it + "\r\n";
    stats::Figures back;
    std::string why;
    EXPECT_TRUE(stats::decodeFile(shuffled, back, why)) << why;
    EXPECT_TRUE(back == f);
}

TEST(StatsFile, AFileWithThePayingHandsSpelledTheOldWayStillLoads) {
    // As the game wrote it before every output named the hands alike.
    const std::string old =
        "gemdraw-statistics 1\nhands 40\nabandoned 2\nbet 52.25\npaid 47.5\nev-played 49.125\nev-best 50\n"
        "misplays 4\nmisplay-cost 0.875\npaying-pair 9\ntwo-pairs 3\nthree-of-a-kind 2\nstraight 1\nflush 0\n"
        "full-house 1\nfour-of-a-kind 0\nstraight-flush 0\nfive-of-a-kind 0\nroyal-with-joker 0\nroyal-flush 0\n";
    stats::Figures f;
    std::string why;
    ASSERT_TRUE(stats::decodeFile(old, f, why)) << why;
    EXPECT_EQ(f.hands, 40u);
    // Slots follow the order of the hands in the file, from 2 for the paying pair: straight is 5,
    // flush is 6 (0 here) and full house 7.
    EXPECT_EQ(f.wins[2], 9u);
    EXPECT_EQ(f.wins[3], 3u);
    EXPECT_EQ(f.wins[4], 2u);
    EXPECT_EQ(f.wins[5], 1u);
    EXPECT_EQ(f.wins[7], 1u);
    EXPECT_EQ(f.misplayCost, 0.875);
    // Written again, in the new spelling, the rest as it was.
    std::string renewed = old;
    // Straight and flush are single words and read the same in both spellings, so they are not in
    // the list. Nor are ev-played, ev-best and misplay-cost, which keep their dashes.
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"paying-pair", "paying_pair"},
                                                          {"two-pairs", "two_pairs"},
                                                          {"three-of-a-kind", "three_of_a_kind"},
                                                          {"full-house", "full_house"},
                                                          {"four-of-a-kind", "four_of_a_kind"},
                                                          {"straight-flush", "straight_flush"},
                                                          {"five-of-a-kind", "five_of_a_kind"},
                                                          {"royal-with-joker", "royal_with_joker"},
                                                          {"royal-flush", "royal_flush"}})
        renewed.replace(renewed.find(from), from.size(), to);
    // A comparison of the whole text, so the writer must also keep the keys in this order.
    EXPECT_EQ(stats::encodeFile(f), renewed);

    // One count in both spellings is one key given twice; the other keys
    // keep their one spelling.
    stats::Figures g;
    EXPECT_FALSE(stats::decodeFile(renewed + "two-pairs 3\n", g, why));
    EXPECT_EQ(why, "line 21: 'two-pairs' given twice");
    std::string underscored = renewed;
    underscored.replace(underscored.find("ev-played"), 9, "ev_played");
    EXPECT_FALSE(stats::decodeFile(underscored, g, why));
    EXPECT_EQ(why, "line 6: unknown key 'ev_played'");
}

// Every count the reader takes, the game can write and read again, also
// after more hands: counts stop at 2^53 - 1 (exact as doubles too), and a
// count past that, such as one of 19 digits, is refused.
TEST(StatsFile, EveryCountItReadsItCanWriteAndReadAgain) {
    // Written out here, so that a changed kMaxCount fails the next line instead of moving the test
    // along with it.
    constexpr uint64_t kBound = 9007199254740991ull;  // 2^53 - 1
    EXPECT_EQ(stats::kMaxCount, kBound);
    const std::string good = stats::encodeFile(stats::Figures{});
    auto withHands = [&](const std::string& value) {
        std::string t = good;
        // The 9 is the length of "\nhands 0\n", both newlines included, which keeps the match to
        // that whole line.
        t.replace(t.find("\nhands 0\n"), 9, "\nhands " + value + "\n");
        return t;
    };
    stats::Figures f;
    std::string why;
    ASSERT_TRUE(stats::decodeFile(withHands("9007199254740991"), f, why)) << why;
    EXPECT_EQ(f.hands, kBound);
    // One past the bound, then a 19-digit number that still fits in 64 bits, then the largest
    // 64-bit value. Fitting the integer type is therefore not enough to be accepted.
    for (const char* refused : {"9007199254740992", "9999999999999999999", "18446744073709551615"}) {
        stats::Figures g;
        EXPECT_FALSE(stats::decodeFile(withHands(refused), g, why)) << refused;
        EXPECT_EQ(why, "line 2: bad value for 'hands'");
    }
    // At the bound a hand is no longer counted; the file still reads.
    stats::HandResult hand;
    // A paying hand with a bet, so that adding it touches more than the hand count; whatever it
    // changes must still read back equal.
    hand.bet = 5;
    hand.paying = true;
    hand.finalClass = 3;
    stats::addHand(f, hand);
    EXPECT_EQ(f.hands, kBound);
    stats::Figures back;
    ASSERT_TRUE(stats::decodeFile(stats::encodeFile(f), back, why)) << why;
    EXPECT_TRUE(back == f);
}

TEST(StatsFile, NoFileMeansFreshFiguresAndNothingIsCreated) {
    TempDir dir;
    const stats::Loaded l = stats::loadFile();
    EXPECT_EQ(l.result, stats::LoadResult::Fresh);
    EXPECT_TRUE(l.figures == stats::Figures{});
    // Loading must leave nothing behind in the folder, not even an empty file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(StatsFile, EveryShorterPrefixOfAGoodFileIsRefused) {
    const std::string text = stats::encodeFile(sample());
    // Runs from the empty text up to the text lacking only its final newline. That last cut must
    // fail too: "royal_flush 1200" cut from "royal_flush 12001" is a good count by itself, and
    // only the missing newline gives it away.
    for (size_t n = 0; n < text.size(); ++n) {
        stats::Figures out;
        std::string why;
        EXPECT_FALSE(stats::decodeFile(text.substr(0, n), out, why)) << "cut to " << n << " bytes";
        EXPECT_FALSE(why.empty());
    }
}

TEST(StatsFile, DamagedAndForeignFilesAreSetAsideWholeAndCountingStartsAfresh) {
    const std::string good = stats::encodeFile(sample());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        // Changes the first match only. If the text is not found, replace throws, so a change of
        // format stops the test instead of quietly trying an undamaged file.
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const auto record = rules::encodeRecord(rules::TableRules{});
    struct Case {
        const char* what;
        std::string text;
    };
    // Most rows spoil one thing in a good file. "hands 10" falls short of the 77011 wins, and
    // "misplays 0" leaves the cost of 0.3 without a cause. The "huge" row passes the size limit by
    // the length of the good text. The noise is given its length of 11 because it starts with a
    // zero byte, which would otherwise end the string at once.
    const Case cases[] = {
        {"empty", ""},
        {"cut inside the last value", good.substr(0, good.size() - 3)},
        {"the rules file's record", std::string(record.begin(), record.end())},
        {"another version", replaced("gemdraw-statistics 1", "gemdraw-statistics 2")},
        {"no version line", good.substr(good.find('\n') + 1)},
        {"an unknown key", good + "bonus 12\n"},
        {"a key twice", good + "hands 1\n"},
        {"a key missing", replaced("flush 6001\n", "")},
        {"a negative count", replaced("misplays 3", "misplays -3")},
        {"a count in exponent form", replaced("misplays 3", "misplays 3e0")},
        {"a count past 64 bits", replaced("abandoned 7", "abandoned 99999999999999999999")},
        {"an amount that is not a number", replaced("bet 1234567.1", "bet nan")},
        {"an infinite amount", replaced("paid 1199999.95", "paid inf")},
        {"two spaces", replaced("bet 1234567.1", "bet  1234567.1")},
        {"more paying hands than hands", replaced("hands 5000000123", "hands 10")},
        {"a cost without misplays", replaced("misplays 3", "misplays 0")},
        {"huge", good + std::string(stats::kMaxFileBytes, '#')},
        {"binary noise", std::string("\x00\xff\x13gemdraw\n", 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir.file(stats::kStatsFileName);
        writeText(file, c.text);
        // A file of the same name already set aside is not written over.
        writeText(dir.file("GEMDRAW.STA.bad"), "older");
        const stats::Loaded l = stats::loadFile();
        EXPECT_EQ(l.result, stats::LoadResult::SetAside);
        EXPECT_FALSE(l.why.empty());
        // Nothing read before the damage was found may remain in the figures.
        EXPECT_TRUE(l.figures == stats::Figures{});
        // The plain ".bad" name is taken by the older file, so the next free name is the one with
        // "-2".
        EXPECT_EQ(l.keptAs, "GEMDRAW.STA.bad-2");
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.STA.bad-2")), c.text);
        EXPECT_EQ(testing_support::fileText(dir.file("GEMDRAW.STA.bad")), "older");
    }
}

TEST(StatsFile, TheFiguresWorkedOutFromTheCounts) {
    stats::Figures f;
    // With nothing bet and no best value there is nothing to divide by, and both percentages must
    // be 0 rather than NaN.
    EXPECT_EQ(stats::returnPercent(f), 0.0);
    EXPECT_EQ(stats::accuracyPercent(f), 0.0);
    // Two hands of 1.25 and 5.00 paying 2.50 and nothing, and one given up.
    stats::addHand(f, {1.25, 2.50, 3, true, false, 1.0, 1.5, true, {}, false, 0});
    // Final class 1 with paying false: it adds to the bets but to no win slot, which the last
    // check confirms.
    stats::addHand(f, {5.00, 0, 1, false, false, 4.0, 4.0, false, {}, false, 0});
    // A hand given up still counts as a hand, and its bet is still spent: 1.25 + 5.00 + 2.00 =
    // 8.25.
    stats::addHand(f, {2.00, 0, 0, false, true, 0, 0, false, {}, false, 0});
    EXPECT_EQ(f.hands, 3u);
    EXPECT_EQ(f.abandoned, 1u);
    EXPECT_DOUBLE_EQ(f.bet, 8.25);
    EXPECT_DOUBLE_EQ(stats::net(f), 2.50 - 8.25);
    EXPECT_DOUBLE_EQ(stats::returnPercent(f), 250.0 / 8.25);
    // Value played over best value: (1.0 + 4.0) / (1.5 + 4.0), about 90.9%. The hand given up adds
    // nothing to either side.
    EXPECT_DOUBLE_EQ(stats::accuracyPercent(f), 100.0 * 5.0 / 5.5);
    EXPECT_EQ(f.misplays, 1u);
    // Only the first hand was a misplay, and it costs the gap between best and played, 1.5 - 1.0.
    EXPECT_DOUBLE_EQ(f.misplayCost, 0.5);
    EXPECT_EQ(f.wins[3], 1u);
    EXPECT_EQ(f.wins[1] + f.wins[2], 0u);
}

// A directory under the file's name must not pass for a missing file, which would load as Fresh.
// It is renamed as it is and stays a directory.
TEST(StatsFile, ANameThatCannotBeReadAsAFileIsSetAsideToo) {
    TempDir dir;
    std::filesystem::create_directory(dir.file(stats::kStatsFileName));
    const stats::Loaded l = stats::loadFile();
    EXPECT_EQ(l.result, stats::LoadResult::SetAside);
    EXPECT_NE(l.why.find("cannot be read"), std::string::npos) << l.why;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("GEMDRAW.STA.bad")));
    // The next save makes a good file in its place.
    ASSERT_TRUE(stats::saveFile(stats::Figures{}));
    EXPECT_EQ(stats::loadFile().result, stats::LoadResult::Loaded);
}
