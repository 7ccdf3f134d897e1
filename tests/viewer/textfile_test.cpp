/*
 * Checks how text files are split into lines and where documents are looked for. Most line tests
 * go through readLines, which writes given bytes to a temporary file and reads them back until the
 * end is reported; fixed cases state the rules and random files test them against a second
 * implementation. The lookup tests change the data directories, which are shared by the whole
 * process, and so reset them before they finish.
 */
#include "platform/textfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "tests/support/harness.h"

namespace {

// Returns the lines read before the end and expects the reading to finish with End, not Error.
std::vector<std::string> readLines(const std::string& bytes, size_t maxLength = 255) {
    testing_support::TempDir dir;
    {
        // The block closes the stream, so the bytes are on disk before the file is opened for
        // reading.
        std::ofstream f(dir.file("T.TXT"), std::ios::binary);
        f << bytes;
    }
    platform::TextFile file;
    EXPECT_TRUE(platform::openTextFile(file, "T.TXT"));
    std::vector<std::string> out;
    // One string serves all reads, so remains of a longer earlier line would show up in the
    // result.
    std::string line;
    for (;;) {
        auto r = platform::readTextLine(file, line, maxLength);
        // Error leaves the loop as well, so a failing read is reported once and does not repeat
        // forever.
        if (r != platform::LineRead::Line) {
            EXPECT_EQ(r, platform::LineRead::End);
            break;
        }
        out.push_back(line);
    }
    platform::closeTextFile(file);
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

// A line end closes a line and does not open another: "one\r\ntwo\r\n" and "one\r\ntwo" both give
// two lines, and an empty file gives none. The lengths 7 and 5 in the last case are needed because
// a string built from a plain literal would stop at its NUL.
TEST(TextFile, LineEndsAndTheEndOfText) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"bare lf", "one\ntwo\n", {"one", "two"}},
        {"bare cr", "one\rtwo", {"one", "two"}},
        {"no final line end", "one\r\ntwo", {"one", "two"}},
        {"empty lines count", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"empty file", "", {}},
        {"ctrl-z ends the text", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
        {"ctrl-z after a line end", "one\r\n\x1A", {"one"}},
        {"nul and high bytes kept", std::string("a\0b\xC4\xFF\r\n", 7), {std::string("a\0b\xC4\xFF", 5)}},
    };
    for (const auto& c : cases) EXPECT_EQ(readLines(c.bytes), c.lines) << c.name;
}

TEST(TextFile, OverLongLinesKeepTheirStartAndTheNextLineIsWhole) {
    // 1 << 20 is 1,048,576 characters; the part beyond 255 must be dropped and not come back as
    // further lines.
    const std::string longLine(1 << 20, 'x');
    auto lines = readLines(longLine + "\r\nnext\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(255, 'x'));
    EXPECT_EQ(lines[1], "next");
}

// Opening a directory for reading succeeds on POSIX systems and the first read fails, so a
// successful open does not prove that there is text to read.
TEST(TextFile, ADirectoryOpensButFailsToRead) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir.file("D.TXT"));
    platform::TextFile file;
    ASSERT_TRUE(platform::openTextFile(file, "D.TXT"));
    std::string line;
    EXPECT_EQ(platform::readTextLine(file, line), platform::LineRead::Error);
    platform::closeTextFile(file);
    EXPECT_FALSE(platform::openTextFile(file, "MISSING.TXT"));
}

TEST(TextFile, DocumentsAreFoundInTheDataDirectoriesThenHere) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir.file("share"));
    std::ofstream(dir.file("HERE.TXT")) << "y";
    std::ofstream(dir.file("DOC.TXT")) << "y";
    std::ofstream(dir.file("share") / "DOC.TXT") << "x";
    // The first directory does not exist and must be passed over without ending the search.
    platform::setDataDirs({"/nonexistent-dir", (dir.path() / "share").string()});
    EXPECT_EQ(platform::findDataFile("DOC.TXT"), (dir.path() / "share" / "DOC.TXT").string());
    EXPECT_EQ(platform::findDataFile("HERE.TXT"), "HERE.TXT");
    // A name found nowhere comes back unchanged, just like one found here, so the result does not
    // tell whether the file exists.
    EXPECT_EQ(platform::findDataFile("NONE.TXT"), "NONE.TXT");
    platform::resetDataDirs();
}

TEST(TextFile, TheDataVariableComesFirstAndTheBuildTreeReadsItsSources) {
    ::setenv("GEMDRAW_DATA", "/some/where", 1);
    // The variable takes effect at the reset, so it has to be set before this call.
    platform::resetDataDirs();
    const auto dirs = platform::currentDataDirs();
    ::unsetenv("GEMDRAW_DATA");
    // Restores the normal directories before the ASSERT below, which could leave the test early.
    // dirs is a copy and keeps the earlier list.
    platform::resetDataDirs();
    ASSERT_GE(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], "/some/where");
    // The tests run from the build tree.
    EXPECT_EQ(dirs[1], std::string(GEM_SOURCE_DIR) + "/data");
    EXPECT_EQ(platform::currentDataDirs().front(), std::string(GEM_SOURCE_DIR) + "/data");
}

// Random files of line ends, Ctrl+Z and long lines, read across buffer
// boundaries, against the same rules stated another way: the text before the
// first Ctrl+Z, split at CR LF, CR or LF, without the empty piece after a
// final line end, each piece cut to the longest line kept.
TEST(TextFile, RandomFilesReadAsTheirLinesSplitAtLineEnds) {
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 rng(2024);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\x1A', '\xFF', '\0'};
    // Weights pair with the alphabet by position and add up to 80: CR and LF together come up
    // about 12 times in 80 bytes, Ctrl+Z about once.
    const unsigned weights[] = {40, 20, 6, 6, 1, 5, 2};
    std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
    for (int round = 0; round < 150; ++round) {
        std::string bytes;
        const size_t length = rng() % 6000;
        for (size_t i = 0; i < length; ++i) bytes += alphabet[pick(rng)];
        // Gives 1 to 300, never 0, so limits on both sides of the default 255 occur.
        const size_t maxLength = 1 + rng() % 300;

        // Without a Ctrl+Z, find returns npos and substr takes the whole text.
        std::string text = bytes.substr(0, bytes.find('\x1A'));
        Lines expected;
        std::string piece;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                expected.push_back(piece.substr(0, maxLength));
                piece.clear();
                // Skips the LF of a CR LF pair; LF followed by CR stays two line ends with an
                // empty line between them.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                piece += text[i];
            }
        }
        if (!piece.empty()) expected.push_back(piece.substr(0, maxLength));
        ASSERT_EQ(readLines(bytes, maxLength), expected) << "round " << round;
    }
}
