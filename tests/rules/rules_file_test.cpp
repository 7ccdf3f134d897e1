/*
 * Checks the 512-byte rules record and the file that holds it. Some tests go through encodeRecord
 * and decodeRecord alone; others put bytes into GEMDRAW.PKR in a temporary directory and call
 * ReadRulesFile or WriteRulesFile, which work on the shared rules::tableRules. The rest cover the
 * presets and the 6-byte real used for amounts. The rules, rules::delaysOn and the console flags
 * are process-wide, so a test sets the ones it depends on before it acts. Comparing two encoded
 * records stands in for comparing the rules field by field.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include "console/flags.h"
#include "console/screen.h"
#include "platform/files.h"
#include "rules/rules.h"
#include "tests/support/harness.h"

using testing_support::TempDir;

namespace {

// The stream buffer iterator takes raw bytes without skipping white space. A file that cannot be
// opened gives an empty vector.
std::vector<uint8_t> readAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Opening cuts an old file to nothing, and the stream closes on return, so the bytes are there for
// the next reader. A failed write is not reported.
void writeAll(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Rules that try the encoding: a negative payoff, a negative stake with no exact binary form, and
// a coin and bonus that the 6-byte real holds exactly.
rules::TableRules sample() {
    rules::TableRules r;
    r.graphicsOn = 1;
    r.delayFactor = 7;
    r.soundEffects = 0;
    r.payoffs = {2, 3, 4, 5, 7, 15, 50, 200, 100, -400};
    r.jackpotBonus = 4700.0;
    r.coinValue = 0.25;
    r.stake = -123.45;
    r.minPairRank = 11;
    return r;
}

}  // namespace

TEST(Presets, DefaultsFollowTheStartUpFlagsAndLeaveThePresetAlone) {
    for (const bool graphics : {false, true}) {
        for (const bool sound : {false, true}) {
            SCOPED_TRACE(testing::Message() << "graphics " << graphics << ", sound " << sound);
            // Tied to the sound flag so that the two runs without graphics try both choices, 0 and
            // 1.
            const uint8_t choice = sound ? 1 : 0;  // the player's graphics choice before
            console::graphicsAvailable = graphics;
            console::soundOn = sound;
            rules::resetRules();
            rules::ApplyStingy();
            rules::TableRules& t = rules::tableRules;
            // Set after the preset, so the 5.0 expected below is a coin ApplyDefaults must leave
            // as it finds it.
            t.coinValue = 5;
            t.graphicsOn = choice;
            // Starts as the opposite of the flag, so the expected value cannot be a leftover.
            t.soundEffects = sound ? 0 : 1;
            t.stake = 12.5;
            t.delayFactor = 9;
            t.minPairRank = 3;
            rules::delaysOn = false;
            rules::ApplyDefaults();
            // On where graphics can be shown; without them the choice stays.
            EXPECT_EQ(t.graphicsOn, graphics ? 1 : choice);
            EXPECT_EQ(t.soundEffects, sound ? 1 : 0);
            EXPECT_EQ(t.stake, 500.0);
            EXPECT_EQ(t.delayFactor, 3);
            EXPECT_TRUE(rules::delaysOn);
            EXPECT_EQ(t.minPairRank, 12);
            // Coin, payoffs and bonus are the preset's.
            EXPECT_EQ(t.coinValue, 5.0);
            EXPECT_EQ(t.payoffs, (rules::PayoffTable{2, 3, 4, 5, 7, 15, 50, 200, 100, 400}));
            EXPECT_EQ(t.jackpotBonus, 4700.0);
        }
    }
    // The loop ends with both flags on, and they outlive this test, so they are put to fixed
    // values for those that follow.
    console::graphicsAvailable = false;
    console::soundOn = true;
}

TEST(Real48, TheStoredExamples) {
    struct Case {
        double value;
        std::array<uint8_t, 6> bytes;
    };
    // 500 is 1.953125 times 2 to the 8th. The first byte is 0x81 + 8 = 0x89, and the last holds
    // the fraction after the implied leading 1: 0x7A / 128 = 0.953125. The top bit of the last
    // byte is the sign.
    for (const Case& c : {Case{1.00, {0x81, 0, 0, 0, 0, 0}}, Case{500.00, {0x89, 0, 0, 0, 0, 0x7A}},
                          Case{10000.00, {0x8E, 0, 0, 0, 0x40, 0x1C}}, Case{4700.00, {0x8D, 0, 0, 0, 0xE0, 0x12}},
                          Case{0.0, {0, 0, 0, 0, 0, 0}}}) {
        EXPECT_EQ(rules::encodeReal48(c.value), c.bytes) << c.value;
        EXPECT_EQ(rules::decodeReal48(c.bytes.data()), c.value) << c.value;
    }
    // A zero first byte means 0.0 whatever the other five hold, here even with the sign bit set.
    const uint8_t zeroExponent[6] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(rules::decodeReal48(zeroExponent), 0.0);
}

TEST(Real48, AmountsWithTwoDecimalsComeBackToTheCent) {
    // Every amount up to 9,999,999.99 and its negative, sampled densely.
    for (int64_t cents = 0; cents <= 999999999; cents += 999983) {
        // The step of 999983 changes the last two digits each time (00, 83, 66, 49).
        for (int64_t c : {cents, -cents, cents + 1, 999999999 - cents}) {
            const double v = static_cast<double>(c) / 100.0;
            const auto b = rules::encodeReal48(v);
            const double back = rules::decodeReal48(b.data());
            EXPECT_EQ(std::llround(back * 100.0), c) << v;
            EXPECT_LE(std::fabs(back - v), std::fabs(v) * std::ldexp(1.0, -40)) << v;  // half a unit of 39 bits
        }
    }
}

TEST(RulesRecord, RoundTripKeepsEveryFieldAndZeroesTheReserve) {
    const auto rec = rules::encodeRecord(sample());
    // Bytes 62 and 63 hold the trainer's settings, so this also needs sample() to leave those at
    // zero.
    for (size_t i = 62; i < 512; ++i) ASSERT_EQ(rec[i], 0) << i;
    // Pins the offsets, which a round trip alone would miss if both directions moved together.
    EXPECT_EQ(rec[1], 7);
    EXPECT_EQ(rec[61], 11);
    rules::TableRules back;
    ASSERT_TRUE(rules::decodeRecord(rec.data(), rec.size(), back));
    const auto s = sample();
    EXPECT_EQ(back.graphicsOn, s.graphicsOn);
    EXPECT_EQ(back.delayFactor, s.delayFactor);
    EXPECT_EQ(back.soundEffects, s.soundEffects);
    EXPECT_EQ(back.payoffs, s.payoffs);
    EXPECT_EQ(back.jackpotBonus, s.jackpotBonus);
    EXPECT_EQ(back.coinValue, s.coinValue);
    // -123.45 is rounded to 40 significant bits, an error of at most about 1.1e-10; the other two
    // amounts fit exactly.
    EXPECT_NEAR(back.stake, s.stake, 1e-9);
    EXPECT_EQ(back.minPairRank, s.minPairRank);
}

TEST(RulesFile, ShortLongAndGarbageFiles) {
    TempDir dir;
    const auto good = rules::encodeRecord(sample());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool changes;
    };
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.resize(2000, 0xEE);
    std::vector<uint8_t> garbage(512);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    // Garbage stays last, because the checks after the loop look at the rules it left behind.
    const std::vector<Case> cases = {
        {"exactly 512", {good.begin(), good.end()}, true},
        {"511 bytes", {good.begin(), good.end() - 1}, false},
        {"empty", {}, false},
        {"longer", longer, true},
        {"garbage", garbage, true},
    };
    for (const auto& c : cases) {
        rules::resetRules();
        // A start that differs from sample(), so that taking a record in shows as a change.
        rules::ApplyGenerous();
        const auto before = rules::encodeRecord(rules::tableRules);
        writeAll(dir.file("GEMDRAW.PKR"), c.bytes);
        rules::ReadRulesFile();
        const auto after = rules::encodeRecord(rules::tableRules);
        EXPECT_EQ(after != before, c.changes) << c.name;
        // Whatever was read, the values stay within what the screens can show.
        EXPECT_LE(rules::tableRules.delayFactor, 10) << c.name;
        EXPECT_GE(rules::tableRules.minPairRank, 1) << c.name;
        EXPECT_LE(rules::tableRules.minPairRank, 13) << c.name;
        EXPECT_LE(rules::tableRules.graphicsOn, 1) << c.name;
        EXPECT_LE(rules::tableRules.soundEffects, 1) << c.name;
    }
    // The garbage record: flags 11 and 48 count as on, a delay of 85 as 10.
    EXPECT_EQ(rules::tableRules.graphicsOn, 1);
    // Byte 1 is the delay; in the garbage it is 1 * 37 + 11 = 48, which is held to 10.
    EXPECT_EQ(rules::tableRules.delayFactor, 10);
}

TEST(RulesFile, AFileThatCannotBeOpenedChangesNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("GEMDRAW.PKR"));  // a directory reads as an error
    rules::ApplyStingy();
    const auto before = rules::encodeRecord(rules::tableRules);
    rules::ReadRulesFile();
    EXPECT_EQ(rules::encodeRecord(rules::tableRules), before);
}

TEST(RulesFile, ReadingLeavesDelaysOnAlone) {
    TempDir dir;
    auto r = sample();
    r.delayFactor = 0;
    const auto rec = rules::encodeRecord(r);
    writeAll(dir.file("GEMDRAW.PKR"), {rec.begin(), rec.end()});
    // Set against the stored factor of 0: reading that factor must not switch the flag off.
    rules::delaysOn = true;
    rules::ReadRulesFile();
    EXPECT_EQ(rules::tableRules.delayFactor, 0);
    EXPECT_TRUE(rules::delaysOn);
}

TEST(RulesFile, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const auto old = rules::encodeRecord(sample());
    writeAll(dir.file("GEMDRAW.PKR"), {old.begin(), old.end()});
    // A directory that cannot take the temporary file: the write fails.
    ::chmod(dir.path().c_str(), 0555);
    // Moves the rules away from the old record, so a write that got through would alter the file's
    // contents.
    rules::ApplyGenerous();
    rules::ApplyDefaults();
    rules::WriteRulesFile();
    ::chmod(dir.path().c_str(), 0755);
    // Root is not bound by the directory's permissions, so for it the write can go through and
    // replace the old contents.
    if (::geteuid() != 0) {
        EXPECT_EQ(readAll(dir.file("GEMDRAW.PKR")), std::vector<uint8_t>(old.begin(), old.end()));
    }
    // A file in a folder that does not exist cannot be written either.
    // Whatever way the write fails, the old file stays and nothing is left behind.
    const std::vector<uint8_t> fresh(5, 1);
    EXPECT_FALSE(platform::writeFileAtomically((dir.path() / "missing" / "GEMDRAW.PKR").string(), fresh));
    // Holds for root as well, since a replacement is also 512 bytes long.
    EXPECT_EQ(readAll(dir.file("GEMDRAW.PKR")).size(), 512u);
    size_t files = 0;
    // Counts every entry, so a leftover temporary file or a newly made "missing" folder would push
    // the number above one.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(RulesFile, WriteReplacesTheFileWhole) {
    TempDir dir;
    // Longer than a record, so writing over the old bytes without shortening the file would leave
    // 4096 of them.
    writeAll(dir.file("GEMDRAW.PKR"), std::vector<uint8_t>(4096, 0xAB));
    rules::tableRules = sample();
    rules::WriteRulesFile();
    const auto bytes = readAll(dir.file("GEMDRAW.PKR"));
    // Has to stop the test on a mismatch: std::equal below reads as many bytes from the expected
    // record as the file has.
    ASSERT_EQ(bytes.size(), 512u);
    const auto expected = rules::encodeRecord(sample());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin()));
}

TEST(RulesRecord, RandomRecordsAlwaysGiveRulesTheScreensCanShow) {
    std::mt19937 rng(77);
    std::array<uint8_t, 512> rec{};
    for (int i = 0; i < 20000; ++i) {
        for (auto& b : rec) b = static_cast<uint8_t>(rng());
        rules::TableRules r;
        ASSERT_TRUE(rules::decodeRecord(rec.data(), rec.size(), r));
        ASSERT_LE(r.graphicsOn, 1);
        ASSERT_LE(r.soundEffects, 1);
        ASSERT_LE(r.delayFactor, 10);
        ASSERT_GE(r.minPairRank, 1);
        ASSERT_LE(r.minPairRank, 13);
        for (double m : {r.jackpotBonus, r.coinValue, r.stake}) ASSERT_TRUE(std::isfinite(m));
        for (int32_t p : r.payoffs) ASSERT_TRUE(p >= -9999 && p <= 99999) << p;
        // Amounts as the screens round them, to the cent.
        auto within = [](double v, long long lo, long long hi) {
            // Rounds before comparing, as an amount from the 6-byte real can lie a hair above its
            // limit: 9,999,999.99 is stored as about 9,999,999.9900055.
            return std::llround(v * 100) >= lo && std::llround(v * 100) <= hi;
        };
        ASSERT_TRUE(within(r.coinValue, 0, 10000)) << r.coinValue;
        ASSERT_TRUE(within(r.jackpotBonus, 0, 999999999)) << r.jackpotBonus;
        ASSERT_TRUE(within(r.stake, -999999999, 9999999999)) << r.stake;
        // What was read is written back the same way.
        const auto again = rules::encodeRecord(r);
        rules::TableRules back;
        ASSERT_TRUE(rules::decodeRecord(again.data(), again.size(), back));
        // The random bytes themselves are no measure, as decoding changes fields that are out of
        // range. The record written from the held values must survive another trip byte for byte.
        ASSERT_EQ(rules::encodeRecord(back), again);
    }
}

namespace {

// A record with one field replaced by raw bytes.
std::array<uint8_t, 512> patched(size_t at, std::vector<uint8_t> bytes) {
    auto rec = rules::encodeRecord(sample());
    // There is no bounds check: the offset plus the number of bytes must stay within 512.
    std::copy(bytes.begin(), bytes.end(), rec.begin() + static_cast<std::ptrdiff_t>(at));
    return rec;
}
std::vector<uint8_t> real48(double v) {
    const auto b = rules::encodeReal48(v);
    return {b.begin(), b.end()};
}
// Low byte first, whatever the machine's own order: 100000 gives A0 86 01 00.
std::vector<uint8_t> int32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

}  // namespace

// Amounts no screen could show are held to the nearest end of their range.
TEST(RulesRecord, AmountsBeyondWhatTheScreensShowAreHeld) {
    const std::vector<uint8_t> hugeNegative = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // about -1.7e38
    struct Case {
        const char* what;
        // Where the field starts in the record: the bonus at 43, the coin at 49, the stake at 55,
        // six bytes each.
        size_t at;
        std::vector<uint8_t> bytes;
        double expected;
        double rules::TableRules::*field;
    };
    const Case amounts[] = {
        {"coin 1e12", 49, real48(1e12), 100.00, &rules::TableRules::coinValue},
        {"coin -5", 49, real48(-5), 0.00, &rules::TableRules::coinValue},
        {"stake 1e15", 55, real48(1e15), 99999999.99, &rules::TableRules::stake},
        {"stake -1.7e38", 55, hugeNegative, -9999999.99, &rules::TableRules::stake},
        {"stake 100000000.00", 55, real48(100000000.00), 99999999.99, &rules::TableRules::stake},
        {"bonus 1e9", 43, real48(1e9), 9999999.99, &rules::TableRules::jackpotBonus},
        {"bonus -0.01", 43, real48(-0.01), 0.00, &rules::TableRules::jackpotBonus},
    };
    for (const auto& c : amounts) {
        const auto rec = patched(c.at, c.bytes);
        rules::TableRules r;
        ASSERT_TRUE(rules::decodeRecord(rec.data(), rec.size(), r));
        // Exact equality: a held amount is the limit itself as a double, not the limit rounded to
        // the 6-byte real.
        EXPECT_EQ(r.*(c.field), c.expected) << c.what;
    }
    const std::pair<uint32_t, int32_t> payoffs[] = {
        {0x7FFFFFFF, 99999}, {0x80000000, -9999}, {100000, 99999}, {static_cast<uint32_t>(-10000), -9999}};
    for (const auto& [stored, held] : payoffs) {
        // Payoffs start at byte 3 with four bytes each, so index 6 is at byte 27, and the ten end
        // where the bonus begins, at 43.
        const auto rec = patched(3 + 4 * 6, int32(stored));
        rules::TableRules r;
        ASSERT_TRUE(rules::decodeRecord(rec.data(), rec.size(), r));
        EXPECT_EQ(r.payoffs[6], held) << stored;
    }
}

// Whatever the adjust screen accepts, and any stake play leaves within the
// range, comes back exactly as it was written.
TEST(RulesRecord, EveryValueTheGameWritesWithinTheRangesReadsBackUnchanged) {
    for (int32_t p : {-9999, -1, 0, 99999}) {
        auto r = sample();
        r.payoffs.fill(p);
        const auto rec = rules::encodeRecord(r);
        rules::TableRules back;
        ASSERT_TRUE(rules::decodeRecord(rec.data(), rec.size(), back));
        EXPECT_EQ(back.payoffs, r.payoffs) << p;
    }
    struct Case {
        double value;
        double rules::TableRules::*field;
    };
    std::vector<Case> cases;
    for (double coin : {0.25, 0.50, 1.0, 5.0, 10.0, 100.0}) cases.push_back({coin, &rules::TableRules::coinValue});
    for (double bonus : {0.0, 0.01, 4700.0, 9999999.99}) cases.push_back({bonus, &rules::TableRules::jackpotBonus});
    for (double stake : {0.0, 9999999.99, -9999999.99, 99999999.99, -123.45, 12345678.91})
        cases.push_back({stake, &rules::TableRules::stake});
    for (const auto& c : cases) {
        auto r = sample();
        r.*(c.field) = c.value;
        const auto rec = rules::encodeRecord(r);
        rules::TableRules back;
        ASSERT_TRUE(rules::decodeRecord(rec.data(), rec.size(), back));
        // Exactly what the 6-byte real holds: the range took nothing off.
        const auto stored = rules::encodeReal48(c.value);
        // Compared with the stored form, since the 6-byte real has already rounded the value. A
        // bonus of 9,999,999.99 comes back slightly above the limit and must not be cut down to
        // it.
        EXPECT_EQ(back.*(c.field), rules::decodeReal48(stored.data())) << c.value;
        EXPECT_EQ(std::llround(back.*(c.field) * 100), std::llround(c.value * 100)) << c.value;
    }
}
