#include <gtest/gtest.h>

#include <fstream>

#include "platform/textfile.h"
#include "tests/support/harness.h"

namespace {

std::vector<std::string> readLines(const std::string& bytes, size_t maxLength = 255) {
    testing_support::TempDir dir;
    {
        std::ofstream f(dir.file("T.TXT"), std::ios::binary);
        f << bytes;
    }
    platform::TextFile file;
    EXPECT_TRUE(platform::openTextFile(file, "T.TXT"));
    std::vector<std::string> out;
    std::string line;
    for (;;) {
        auto r = platform::readTextLine(file, line, maxLength);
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
    const std::string longLine(1 << 20, 'x');
    auto lines = readLines(longLine + "\r\nnext\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(255, 'x'));
    EXPECT_EQ(lines[1], "next");
}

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

TEST(TextFile, DocumentsAreFoundHereFirstThenInTheDataDirectories) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir.file("share"));
    std::ofstream(dir.file("share") / "DOC.TXT") << "x";
    platform::setDataDirs({"/nonexistent-dir", (dir.path() / "share").string()});
    EXPECT_EQ(platform::findDataFile("DOC.TXT"), (dir.path() / "share" / "DOC.TXT").string());
    std::ofstream(dir.file("DOC.TXT")) << "y";
    EXPECT_EQ(platform::findDataFile("DOC.TXT"), "DOC.TXT");
    EXPECT_EQ(platform::findDataFile("NONE.TXT"), "NONE.TXT");
    platform::resetDataDirs();
}
