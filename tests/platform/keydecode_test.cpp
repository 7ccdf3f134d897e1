#include "platform/keydecode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/termcolour.h"
#include "tests/support/scan_codes.h"

using platform::KeyDecoder;

namespace {

std::vector<uint8_t> decode(const std::string& bytes, bool flush = true) {
    KeyDecoder d;
    std::deque<uint8_t> keys;
    d.feed(bytes, keys);
    if (flush) d.flush(keys);
    return {keys.begin(), keys.end()};
}

std::vector<uint8_t> ext(uint8_t scan) { return {0, scan}; }

}  // namespace

TEST(KeyDecoder, TerminalSequencesBecomePcScanCodes) {
    namespace scan = testing_support::scan;
    struct Case {
        const char* bytes;
        std::vector<uint8_t> want;
    };
    // clang-format off
    const std::vector<Case> cases = {
        // xterm, normal and application cursor modes
        {"\x1b[A", ext(scan::Up)},     {"\x1bOA", ext(scan::Up)},     {"\x1b[B", ext(scan::Down)},
        {"\x1b[C", ext(scan::Right)},  {"\x1b[D", ext(scan::Left)},   {"\x1bOB", ext(scan::Down)},
        {"\x1b[H", ext(scan::Home)},   {"\x1b[F", ext(scan::End)},    {"\x1bOH", ext(scan::Home)},
        {"\x1bOF", ext(scan::End)},    {"\x1b[1~", ext(scan::Home)},  {"\x1b[4~", ext(scan::End)},
        {"\x1b[7~", ext(scan::Home)},  {"\x1b[8~", ext(scan::End)},   {"\x1b[2~", ext(scan::Ins)},
        {"\x1b[3~", ext(scan::Del)},   {"\x1b[5~", ext(scan::PgUp)},  {"\x1b[6~", ext(scan::PgDn)},
        // F1..F10: SS3 for F1-F4, tilde codes, and the Linux console
        {"\x1bOP", ext(scan::F1)},     {"\x1bOQ", ext(scan::F2)},     {"\x1bOR", ext(scan::F3)},
        {"\x1bOS", ext(scan::F4)},     {"\x1b[11~", ext(scan::F1)},   {"\x1b[15~", ext(scan::F5)},
        {"\x1b[17~", ext(scan::F6)},   {"\x1b[21~", ext(scan::F10)},  {"\x1b[[A", ext(scan::F1)},
        {"\x1b[[E", ext(scan::F5)},
        // modified keys get the PC's codes for them, outside the program's table
        {"\x1b[1;2P", ext(scan::shiftF(1))},  {"\x1bO2P", ext(scan::shiftF(1))},
        {"\x1b[15;2~", ext(scan::shiftF(5))}, {"\x1b[1;5P", ext(scan::ctrlF(1))},
        {"\x1b[1;3P", ext(scan::altF(1))},    {"\x1b[1;5D", ext(scan::CtrlLeft)},
        {"\x1b[1;5C", ext(scan::CtrlRight)},  {"\x1b[1;3A", ext(scan::AltUp)},
        {"\x1b[1;2A", ext(scan::Up)},         {"\x1b[23~", ext(scan::F11)},
        {"\x1b[24~", ext(scan::F12)},         {"\x1b[Z", ext(scan::ShiftTab)},
        // Alt with a key
        {"\x1b" "a", ext(scan::AltA)},        {"\x1bS", ext(scan::AltS)},
        {"\x1bq", ext(scan::AltQ)},           {"\x1bm", ext(scan::AltM)},
        {"\x1b" "1", ext(scan::Alt1)},        {"\x1b" "0", ext(scan::Alt0)},
        {"\x1b\x7f", ext(scan::AltBackspace)}, {"\x1b\r", ext(scan::AltEnter)},
        // the numeric keypad in application mode
        {"\x1bOM", {13}},              {"\x1bOk", {'+'}},             {"\x1bOm", {'-'}},
        {"\x1bOp", {'0'}},             {"\x1bOy", {'9'}},             {"\x1bOn", {'.'}},
        // plain keys
        {"\x1b", {27}},                {"\x1b\x1b", {27, 27}},        {"\x7f", {8}},
        {"\b", {8}},                   {"\r", {13}},                  {"\t", {9}},
        {"\x03", {3}},                 {"\x13", {19}},                {"\x11", {17}},
        {"\x1a", {26}},                {"\x15", {21}},                {"gQ5", {'g', 'Q', '5'}},
        // code page 437 from UTF-8; characters it lacks are dropped
        {"\xc3\xa9", {0x82}},          {"\xc3\x91", {0xA5}},          {"\xe2\x96\x91", {0xB0}},
        {"\xe2\x82\xac", {}},          {"\xe2\x98\xba", {}},          {"\xff", {}},
        {"\xc3", {}},                  {"\xc3" "a", {'a'}},
        // unknown or unfinished sequences vanish without eating later keys
        {"\x1b[99~x", {'x'}},          {"\x1b[<0;3;4Mx", {'x'}},      {"\x1b[1;5", {}},
        {"\x1b[", ext(scan::AltLeftBracket)},  {"\x1bO", ext(scan::AltO)},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.want) << "bytes: " << testing::PrintToString(std::string(c.bytes));
    }
    // Ctrl+Space sends a 0 byte; alone it would take the next key as its scan code.
    EXPECT_EQ(decode(std::string("\0x", 2)), (std::vector<uint8_t>{0, scan::CtrlSpace, 'x'}));
}

TEST(KeyDecoder, TheScreenToolkitSeesTheNamedKeys) {
    // clang-format off
    const std::vector<std::pair<const char*, uint8_t>> cases = {
        {"\x1b[A", console::keyUp},     {"\x1b[B", console::keyDown},  {"\x1b[D", console::keyLeft},
        {"\x1b[C", console::keyRight},  {"\x1b[5~", console::keyPgUp}, {"\x1b[6~", console::keyPgDn},
        {"\x1b[H", console::keyHome},   {"\x1b[F", console::keyEnd},   {"\x1b[2~", console::keyIns},
        {"\x1b[3~", console::keyDel},   {"\x1bOP", console::keyF1},    {"\x1b[21~", console::keyF10},
        {"\x1b[1;2P", 0},               {"\x1b" "a", 0},               {"\x1b[Z", 0},
    };
    // clang-format on
    for (const auto& [bytes, code] : cases) {
        auto keys = decode(bytes);
        ASSERT_EQ(keys.size(), 2u) << bytes + 1;
        EXPECT_EQ(console::keyCodeForScan(keys[1]), code) << bytes + 1;
    }
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceUntilFlushed) {
    KeyDecoder d;
    std::deque<uint8_t> keys;
    d.feed("\x1b", keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(d.pending());
    d.feed("[", keys);
    d.feed("2", keys);
    EXPECT_TRUE(keys.empty());
    d.feed("4~", keys);
    EXPECT_EQ(std::vector<uint8_t>(keys.begin(), keys.end()), ext(testing_support::scan::F12));
    EXPECT_FALSE(d.pending());

    keys.clear();
    d.feed("\xe2\x95", keys);  // half of a box-drawing character
    EXPECT_TRUE(keys.empty());
    d.feed("\x90", keys);
    EXPECT_EQ(std::vector<uint8_t>(keys.begin(), keys.end()), std::vector<uint8_t>{0xCD});

    keys.clear();
    d.feed("\x1b", keys);
    d.flush(keys);  // the Esc key on its own
    EXPECT_EQ(std::vector<uint8_t>(keys.begin(), keys.end()), std::vector<uint8_t>{27});
    EXPECT_FALSE(d.pending());
}

// However a read splits a sequence, it gives the same keys as in one piece:
// at every single cut, and byte by byte. Long parameter runs sit around the
// length beyond which a sequence counts as line noise and is skipped whole.
TEST(KeyDecoder, EverySequenceDecodesTheSameWholeOrSplitAtAnyByte) {
    // clang-format off
    std::vector<std::string> sequences = {
        "\x1b[A", "\x1bOA", "\x1b[24~", "\x1b[1;5P", "\x1bO2P", "\x1b[[C", "\x1b" "a",
        "\x1b\r", "\x1bOk", "\xe2\x96\x91", "\xc3\xa9", "\x1b[<0;3;4M", "\x1b[99~",
    };
    // clang-format on
    for (size_t params : {30u, 31u, 32u, 33u, 34u, 80u}) {
        sequences.push_back("\x1b[" + std::string(params, '1') + "~");
        sequences.push_back("\x1b[" + std::string(params, ';') + "A");
    }
    for (const auto& seq : sequences) {
        const std::string bytes = seq + "x";  // a key after it must survive
        const auto whole = decode(bytes);
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(whole.back(), 'x') << testing::PrintToString(seq);
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            KeyDecoder d;
            std::deque<uint8_t> keys;
            d.feed(bytes.substr(0, cut), keys);
            d.feed(bytes.substr(cut), keys);
            d.flush(keys);
            EXPECT_EQ(std::vector<uint8_t>(keys.begin(), keys.end()), whole)
                << testing::PrintToString(seq) << " cut at " << cut;
        }
        KeyDecoder d;
        std::deque<uint8_t> keys;
        for (char c : bytes) d.feed(std::string(1, c), keys);
        d.flush(keys);
        EXPECT_EQ(std::vector<uint8_t>(keys.begin(), keys.end()), whole)
            << testing::PrintToString(seq) << " byte by byte";
    }
    // Line noise is dropped whole, up to its final byte; nothing of it becomes a key.
    EXPECT_EQ(decode("\x1b[" + std::string(40, '5') + "~x"), std::vector<uint8_t>{'x'});
}

// Random bytes in random pieces: never a crash, a bare 0 is always followed by
// its scan code, and how the bytes were cut up does not change the keys.
TEST(KeyDecoder, RandomBytesDecodeTheSameWhateverTheChunking) {
    std::mt19937 rng(20261222);
    const std::string alphabet = std::string("\x1b[O;~0123456789ABCDPQRSZabHF\x7f\r\t\xc3\xa9\xe2\x96\x80\xff");
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int len = static_cast<int>(rng() % 40);
        for (int i = 0; i < len; ++i)
            bytes += (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        const auto whole = decode(bytes);

        KeyDecoder d;
        std::deque<uint8_t> keys;
        for (size_t at = 0; at < bytes.size();) {
            const size_t piece = std::min<size_t>(1 + rng() % 5, bytes.size() - at);
            d.feed(bytes.substr(at, piece), keys);
            at += piece;
        }
        d.flush(keys);
        ASSERT_EQ(std::vector<uint8_t>(keys.begin(), keys.end()), whole) << testing::PrintToString(bytes);
        for (size_t i = 0; i < whole.size(); ++i)
            if (whole[i] == 0) {
                ASSERT_LT(i + 1, whole.size());
                ++i;
            }
    }
}

TEST(TerminalColours, VgaColoursPickTheNearestXtermPaletteEntries) {
    // black, blue, green, brown, light grey, dark grey, yellow, white
    EXPECT_EQ(platform::nearestXterm256(platform::vgaRgb(0)), 16);
    EXPECT_EQ(platform::nearestXterm256(platform::vgaRgb(1)), 19);
    EXPECT_EQ(platform::nearestXterm256(platform::vgaRgb(2)), 34);
    EXPECT_EQ(platform::nearestXterm256(platform::vgaRgb(6)), 130);
    EXPECT_EQ(platform::nearestXterm256(platform::vgaRgb(7)), 248);
    EXPECT_EQ(platform::nearestXterm256(platform::vgaRgb(8)), 240);
    EXPECT_EQ(platform::nearestXterm256(platform::vgaRgb(14)), 227);
    EXPECT_EQ(platform::nearestXterm256(platform::vgaRgb(15)), 231);
    EXPECT_EQ(platform::ansiForVga(1), 4);  // blue
    EXPECT_EQ(platform::ansiForVga(4), 1);  // red
    EXPECT_EQ(platform::ansiForVga(6), 3);  // brown shows as yellow's dark half
}
