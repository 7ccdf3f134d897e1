// The documents the game ships, and the texts it shows about them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/harness.h"
#include "viewer/viewer.h"

namespace {

std::string readShipped(const char* name) {
    return testing_support::fileText(std::string(GEM_SOURCE_DIR) + "/data/" + name);
}

// Splits at each CR LF and drops the pair; an empty line stays as an empty string, and a lone LF
// stays inside its line for the caller to find. start reaches bytes.size() only if the last line
// is closed: "a\r\nb" gives one line, start 3 and size 4, and the check fails.
std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
        out.push_back(bytes.substr(start, p - start));
    EXPECT_EQ(start, bytes.size()) << "text after the last line end";
    return out;
}

}  // namespace

TEST(Documents, ShippedFilesAreCrLfLinesThatFitTheScreenAndMemory) {
    for (const char* name : {"GEMDRAW.HLP", "GEMDRAW.INF"}) {
        const std::string bytes = readShipped(name);
        ASSERT_FALSE(bytes.empty()) << name;
        size_t cost = 0;
        const auto lines = crlfLines(bytes);
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& line = lines[i];
            EXPECT_LE(line.size(), viewer::kShownColumns) << name << " line " << i + 1;
            for (char c : line) {
                // char may be signed: without the cast a byte such as 0xC4 would be negative and
                // fail the b >= 32 test.
                const auto b = static_cast<uint8_t>(c);
                EXPECT_TRUE(b >= 32 || b == 3 || b == 4 || b == 5 || b == 6 || b == 0x10 || b == 0x11 || b == 0x18 ||
                            b == 0x19 || b == 0x1B)
                    << name << " line " << i + 1 << " byte " << int(b);
                EXPECT_NE(b, 0x7F) << name << " line " << i + 1;
            }
            EXPECT_EQ(line.find('\n'), std::string::npos);
            EXPECT_EQ(line.find('\x1A'), std::string::npos) << "Ctrl+Z would end the text early";
            // Memory is charged by line, its text without CR LF plus a fixed cost, so even an
            // empty line is not free.
            cost += line.size() + viewer::kLineCost;
        }
        // Small enough to stay in memory beside the graphics table.
        EXPECT_LT(cost, viewer::kDocumentMemory - 20000) << name;
    }
}

TEST(Documents, TheHelpHasItsTopicsInOrder) {
    const auto lines = crlfLines(readShipped("GEMDRAW.HLP"));
    // Gives the index of the first line holding the word, or -1. Case counts, so "Move buck" does
    // not answer to BUCK. The viewer opens a topic at that same first line, so a mention in
    // capitals ahead of the heading would open the help in the wrong place.
    auto first = [&](const char* word) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(word) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    for (const char* topic : {"PLAYING", "BUCK", "ADJUST", "TESTER"}) {
        const int at = first(topic);
        ASSERT_GE(at, 0) << topic;
        // The first line holding the word is its section's heading: capitals
        // only, after an empty line.
        const std::string& heading = lines[static_cast<size_t>(at)];
        EXPECT_EQ(heading.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << heading;
        EXPECT_TRUE(at > 0 && lines[static_cast<size_t>(at) - 1].empty()) << topic;
    }
    EXPECT_LT(first("PLAYING"), first("BUCK"));
    // The key lines and messages of the screens, quoted to the character.
    for (const char* quoted :
         {"Esc=Exit  F1=Help  1..5/i/+=Insert coin  Any other key=Deal",
          "Esc=Exit F1=Help \x11\xC4 \xC4\x10/SpaceBar=Move buck F2=Test \x11\xC4\xD9/+=Deal",
          "Esc=Exit  F1=Help  \x18\x19/Home/End=Move cursor  F9=Set defaults",
          "Esc=Exit  F1=Help  F2=Run Test  F9=Clear",
          "Esc=Exit \x18\x19/Up/Dn=Scroll F9=Print all F10=Print form  Command:", "\"Printing.  Press 'Esc' to stop.\"",
          "\"Stop printing [Y/N]?\"", "\"Printer is off-line or out of paper\"", "\"Top of file!\"", "\"End of file!\"",
          "\"It's your bet", "\"Before draw:\"", "\"# Test hands to", "See License / Help for Marsh Gem",
          "Use the Rules from Last Night's Game", "Get on with the Poker Game", "Adjust the Payoffs and Table Rules",
          "Read Info on Other Games", "Quit for the Night"})
        EXPECT_GE(first(quoted), 0) << quoted;
    // These may stand anywhere in a line, but in exact case: "--seed=" does not count as "-S".
    for (const char* needed : {"-S", "-N", "-T", "-B", "-V", "--terminal", "--window", "--adapter=", "--seed=",
                               "--printer=", "--evaluate", "--version", "--help", "Generous", "Stingy", "F9", "F10"})
        EXPECT_GE(first(needed), 0) << needed;
}

TEST(Documents, TheViewersOwnTextsFitTheirPlaces) {
    for (size_t i = 0; i < viewer::termsText.size(); ++i) {
        const std::string line = viewer::termsText[i];
        EXPECT_LE(line.size(), 61u) << i;
        if (i >= 5) {
            // From the sixth line on, a line either opens a term, 1) to 7), or continues one,
            // indented by three blanks; rfind from position 0 tests only the start of the line.
            const bool numbered = line.size() > 2 && line[0] >= '1' && line[0] <= '7' && line[1] == ')';
            EXPECT_TRUE(numbered || line.rfind("   ", 0) == 0) << i;
        }
    }
    int terms = 0;
    for (const char* line : viewer::termsText)
        if (line[1] == ')') {
            // Terms must count up without gap or repeat: the first is compared with '1' + 0, the
            // next with '1' + 1.
            EXPECT_EQ(line[0], '1' + terms++);
        }
    EXPECT_EQ(terms, 7);
    for (const char* line : viewer::orderForm) EXPECT_LE(std::string(line).size(), 66u) << line;
    for (int i = 5; i < 12; ++i) EXPECT_EQ(std::string(viewer::orderForm[i]).substr(0, 8), "_______ ") << i;
    // The check of the order screen pads this line with 78 - size(), which is unsigned and would
    // wrap round for a longer line.
    EXPECT_LE(std::string(viewer::orderPriceLine).size(), 78u);
}
