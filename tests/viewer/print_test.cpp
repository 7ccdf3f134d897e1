#include <unistd.h>

#include <cstdlib>

#include "tests/support/harness.h"
#include "tests/viewer/viewer_support.h"

using namespace viewer_testing;

namespace {

// Opens a page but does not close one: callers add "\f" after the lines of each page, the last
// page included.
std::string header(int page) { return "\r\n\r\nPage # " + std::to_string(page) + "\r\n\r\n"; }
// Both ends are inclusive, so (55, 55) gives one line; from greater than to gives an empty string.
std::string printedLines(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += "Line " + std::to_string(i) + "\r\n";
    return s;
}

// The text after the last CR LF is kept as a piece of its own, even when empty: "a\r\nb" gives
// {"a", "b"} and "a\r\n" gives {"a", ""}.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = s.find("\r\n", start)) != std::string::npos; start = p + 2)
        out.push_back(s.substr(start, p - start));
    out.push_back(s.substr(start));
    return out;
}

}  // namespace

// The cases sit on the page boundary: 54 lines fill one page without starting an empty second, 55
// put one line on page 2, and 109 = 2 * 54 + 1 put one line on page 3.
TEST_F(ViewerTest, PagesHoldFiftyFourLinesUnderTheirHeader) {
    struct Case {
        int lines;
        std::string printout;
    } cases[] = {
        {1, header(1) + printedLines(1, 1) + "\f"},
        {54, header(1) + printedLines(1, 54) + "\f"},
        {55, header(1) + printedLines(1, 54) + "\f" + header(2) + printedLines(55, 55) + "\f"},
        {109, header(1) + printedLines(1, 54) + "\f" + header(2) + printedLines(55, 108) + "\f" + header(3) +
                  printedLines(109, 109) + "\f"},
    };
    for (const auto& c : cases) {
        // GoogleTest has already run SetUp once before the body; it runs again here for each case.
        SetUp();
        writeFile("GEMDRAW.HLP", numbered(c.lines));
        printed.clear();
        h.key(PgDn);  // what is on the screen does not matter: the whole document prints
        h.key(F9);
        // Esc leaves the viewer so that view() can return.
        h.type(Esc);
        ASSERT_TRUE(view("GEMDRAW.HLP"));
        EXPECT_EQ(printed, c.printout) << c.lines;
    }
}

// An arrow followed by the corner \xD9 is matched as a whole: "\x1B\xC4\xD9" becomes "<-|", while
// byte by byte it would be "<-", "-" and "+". Without the corner, "\x1B\xC4x" does go byte by byte
// to "<--x". One byte can become two characters, so a line may grow, and bytes such as \x82 and
// \xAB pass unchanged.
TEST_F(ViewerTest, PrintableTextSpellsOutTheGraphicCharacters) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\xB3 Press \x11\xC4\xD9 to draw \xB3", "| Press <-| to draw |"},
        {"\x18 moves up, \x19 down, \xC4\xCD\xB0", "Up moves up, Dn down, --:"},
        {"\x1B\xC4\xD9", "<-|"},
        {"\x11 x", "<- x"},
        {"\x1B\xC4x", "<--x"},
        {"\x10\x1A", "->->"},
        {"5 \xF1 1", "5 +- 1"},
        {"\x03\x04\x05\x06", "HDCS"},
        {"\xDA\xBF\xC0\xD9\xC9\xBB\xC8\xBC", "++++++++"},
        {"\xBA\xB3", "||"},
        {"plain \x82 \xAB text", "plain \x82 \xAB text"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // printableText rewrites its argument in place, so it gets a copy and c.in stays whole for
        // the failure message.
        std::string line = c.in;
        viewer::printableText(line);
        EXPECT_EQ(line, c.out) << c.in;
    }
}

// Four printouts run in a single view() call: one resumed, one stopped, one with a stray key, then
// the order form. The 30 lines fit on one page, so a full printout has one header and one form
// feed.
TEST_F(ViewerTest, ThePrintingBoxAndStoppingWithEsc) {
    writeFile("GEMDRAW.HLP", numbered(30));
    // Esc, then N: the question goes and the printout runs to its end.
    h.key(F9);
    h.typeAfter(0, Esc);
    h.then([&] {
        // The border is 33 bars and two corners, 35 columns from column 22, and the texts inside
        // begin at column 24. This callback runs while the question is still open.
        EXPECT_EQ(
            h.text(22, 14, 35), "╔" + [] {
                std::string s;
                for (int i = 0; i < 33; ++i) s += "═";
                return s;
            }() + "╗");
        EXPECT_EQ(h.text(24, 15, 31), "Printing.  Press 'Esc' to stop.");
        EXPECT_EQ(h.text(24, 16, 21), "Stop printing [Y/N]? ");
        EXPECT_EQ(h.attr(24, 16), 0x70);
        EXPECT_TRUE(h.cursorShown());
    });
    h.type("x");  // only Y or N answer
    h.type("n");
    h.then([&] {
        EXPECT_EQ(printed, header(1) + printedLines(1, 30) + "\f");
        EXPECT_EQ(h.row(15), shownRow("Line 14"));  // the box is gone
        EXPECT_EQ(h.row(17), shownRow("Line 16"));
        // Cleared inside the callback, between two printouts; a clear written outside h.then would
        // run before view() has printed anything.
        printed.clear();
    });
    // Esc, then Y: the printout stops after the line being printed.
    h.key(F9);
    h.typeAfter(0, Esc);
    h.type("y");
    h.then([&] {
        // A stopped printout still ends its page with a form feed.
        EXPECT_EQ(printed, header(1) + printedLines(1, 1) + "\f");
        EXPECT_EQ(h.row(15), shownRow("Line 14"));
        printed.clear();
    });
    // Any other key during printing is swallowed: PgDn does not page.
    h.key(F9);
    // An extended key arrives as a zero byte followed by its code. The braces build a
    // two-character string; a plain C string would end at the zero.
    h.typeAfter(0, std::string{'\0', static_cast<char>(PgDn)});
    h.then([&] {
        EXPECT_EQ(printed, header(1) + printedLines(1, 30) + "\f");
        EXPECT_EQ(h.row(2), shownRow("Line 1"));
        printed.clear();
    });
    h.key(F10);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(h.scriptDone());

    // The order form: four empty lines, each line indented by five blanks,
    // empty lines after the address, the note, the products, the reduction,
    // shipping, tax and the address blanks.
    const auto out = splitLines(printed);
    std::vector<std::string> expected(4, "");
    // i counts the form's lines from 1 to match the list of positions below, hence i - 1 as the
    // index.
    for (int i = 1; i <= 29; ++i) {
        expected.push_back(std::string("     ") + viewer::orderForm[static_cast<size_t>(i - 1)]);
        for (int after : {2, 5, 11, 12, 15, 16, 22, 23})
            if (i == after) expected.push_back("");
    }
    // No line end follows the form feed, so splitLines returns it as the last piece.
    expected.push_back("\f");
    // The expected lines go through the same conversion as the printout, so this compares the
    // layout and not the spelling of graphic characters.
    for (auto& line : expected) viewer::printableText(line);
    EXPECT_EQ(out, expected);
}

TEST_F(ViewerTest, APrinterThatIsNotReadyShowsItsBoxAndPrintsNothing) {
    writeFile("GEMDRAW.HLP", numbered(30));
    std::filesystem::create_directory(dir.file("spool"));
    platform::setPrinterCapture(nullptr);
    platform::setPrinterFile(dir.file("spool").string());  // a directory cannot be printed to
    std::string before;
    // The screen is recorded from within the script, once the viewer has drawn it.
    h.then([&] { before = h.dump(); });
    for (uint8_t key : {F9, F10}) {
        h.key(key);
        // The callback runs inside view(), after this loop has ended, so it must not use key,
        // which is captured by reference and gone by then.
        h.then([&] {
            std::string top = "╔", bottom = "╚";
            // 35 bars plus two corners make the 37 columns compared below.
            for (int i = 0; i < 35; ++i) top += "═", bottom += "═";
            EXPECT_EQ(h.text(21, 5, 37), top + "╗");
            EXPECT_EQ(h.text(21, 6, 37), "║Printer is off-line or out of paper║");
            EXPECT_EQ(h.text(21, 7, 37), "║    Press a key to continue.       ║");
            EXPECT_EQ(h.text(21, 8, 37), bottom + "╝");
            EXPECT_EQ(h.attr(21, 5), 0x70);
            EXPECT_EQ(h.attr(40, 7), 0x70);
        });
        h.type("x");
        h.then([&] { EXPECT_EQ(h.dump(), before); });
    }
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("spool")));
    EXPECT_EQ(beeps(), 2u);

    // F10 on the order screen of a missing document: the same box, then the
    // cursor waits where it did.
    h.type("x");  // past "Can't find or load file"
    h.then([&] { before = h.dump(); });
    h.key(F10);
    h.then([&] { EXPECT_EQ(h.text(22, 6, 35), "Printer is off-line or out of paper"); });
    h.type("x");
    h.then([&] {
        EXPECT_EQ(h.dump(), before);
        EXPECT_EQ(h.cursorCol(), 53);
        EXPECT_EQ(h.cursorRow(), 8);
    });
    h.type(Esc);
    ASSERT_TRUE(view("NOSUCH.INF"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("spool")));
    // The count runs on from the first view: 2 from there and 2 more from this one.
    EXPECT_EQ(beeps(), 4u);
}

TEST_F(ViewerTest, PrintoutsGoToAFileWhenThereIsNoSpooler) {
    writeFile("GEMDRAW.HLP", std::string("\xB3 Hearts \x03 and ") + "\xAB\r\n");
    platform::setPrinterCapture(nullptr);
    setenv("PATH", dir.path().c_str(), 1);  // no lp to be found
    // Two printouts in one session: the second is appended to LPT1.TXT and does not replace the
    // first.
    h.key(F9);
    h.key(F9);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    const std::string one = header(1) + "| Hearts H and ½\r\n\f";  // code page 437 leaves as UTF-8
    EXPECT_EQ(testing_support::fileText(dir.file("LPT1.TXT")), one + one);

    platform::setPrinterFile(dir.file("printout.txt").string());
    h.key(F9);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_EQ(testing_support::fileText(dir.file("printout.txt")), one);
    // A named printer file takes the printout in place of LPT1.TXT, which still holds just the two
    // earlier copies.
    EXPECT_EQ(testing_support::fileText(dir.file("LPT1.TXT")), one + one);
}

TEST_F(ViewerTest, PrintoutsGoToTheSpoolerOnItsStandardInput) {
    // A stand-in lp records its arguments and what it reads; lpstat names a default.
    const auto bin = dir.file("bin");
    std::filesystem::create_directory(bin);
    const auto job = dir.file("job.txt");
    const auto args = dir.file("args.txt");
    {
        // The inner block closes both streams, so the scripts are complete on disk before anything
        // runs them.
        std::ofstream lp(bin / "lp");
        // Records the argument count and the arguments: "0:" means lp was called with none and had
        // to read the job from its input.
        lp << "#!/bin/sh\necho \"$#:$*\" > '" << args.string() << "'\ncat > '" << job.string()
           << "'\necho 'request id is fake-1 (1 file(s))'\n";
        std::ofstream lpstat(bin / "lpstat");
        lpstat << "#!/bin/sh\n[ \"$1\" = -d ] && echo 'system default destination: fake'\n";
    }
    std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
    std::filesystem::permissions(bin / "lpstat", std::filesystem::perms::owner_all);
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);

    writeFile("GEMDRAW.HLP", numbered(2));
    platform::setPrinterCapture(nullptr);
    h.key(F9);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_EQ(testing_support::fileText(job), header(1) + printedLines(1, 2) + "\f");
    EXPECT_EQ(testing_support::fileText(args), "0:\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("LPT1.TXT")));

    // Without a default destination the printout goes to the file.
    {
        // Rewriting the file keeps its execute permission. The new answer still contains the words
        // "system default destination", so finding that phrase alone does not prove there is a
        // default.
        std::ofstream lpstat(bin / "lpstat");
        lpstat << "#!/bin/sh\necho 'no system default destination'\n";
    }
    h.key(F9);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_EQ(testing_support::fileText(dir.file("LPT1.TXT")), header(1) + printedLines(1, 2) + "\f");

    // A spooler that refuses the job: nothing is lost, the file gets it.
    {
        std::ofstream lp(bin / "lp");
        lp << "#!/bin/sh\nexit 1\n";
        std::ofstream lpstat(bin / "lpstat");
        lpstat << "#!/bin/sh\necho 'system default destination: fake'\n";
    }
    // Printouts append, so the copy from the step before has to go or the file would hold two.
    std::filesystem::remove(dir.file("LPT1.TXT"));
    h.key(F9);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_EQ(testing_support::fileText(dir.file("LPT1.TXT")), header(1) + printedLines(1, 2) + "\f");
}

namespace {

// Compares a printout with tests/data/golden/NAME.prn. A missing golden is
// written for a person to look at and the check fails; a different printout
// is written beside the build as NAME-ACTUAL.prn.
::testing::AssertionResult matchesGoldenPrintout(const std::string& name, const std::string& printout) {
    const std::filesystem::path golden = std::filesystem::path(GEM_TEST_DATA) / "golden" / (name + ".prn");
    if (!std::filesystem::exists(golden)) {
        // The check fails on this run, but the next run compares with the file written here.
        std::ofstream(golden, std::ios::binary) << printout;
        return ::testing::AssertionFailure() << golden << " was missing and has been written: look at it";
    }
    const std::string expected = testing_support::fileText(golden);
    if (expected == printout) return ::testing::AssertionSuccess();
    const auto actualDir = std::filesystem::path(GEM_BINARY).parent_path() / "golden-actual";
    std::filesystem::create_directories(actualDir);
    std::ofstream(actualDir / (name + "-ACTUAL.prn"), std::ios::binary) << printout;
    // Ends at the first differing byte, or at the shorter length when one text begins the other:
    // "abc" against "abcd" gives 3.
    size_t at = 0;
    while (at < expected.size() && at < printout.size() && expected[at] == printout[at]) ++at;
    return ::testing::AssertionFailure() << name << ": the printout differs from byte " << at << "; see "
                                         << (actualDir / (name + "-ACTUAL.prn"));
}

}  // namespace

TEST_F(ViewerTest, PrintoutsMatchTheirGoldenFiles) {
    writeFile("GEMDRAW.HLP",
              "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
              "\xBA Marsh Gem help \xBA\r\n"
              "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n"
              "\r\n"
              " \x18 or H   hold      \x19 or D   draw      \x11\xC4\xD9 or +   deal\r\n"
              " \x11\xC4 \xC4\x10   move the buck      \x1B or \x10 also\r\n"
              " Suits: \x03 hearts \x04 diamonds \x05 clubs \x06 spades   Odds 2 \xF1 1\r\n"
              " \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF\r\n"
              " \xB3\xB0\xB0\xB0\xB0\xB0\xB0\xB3 a card's back\r\n"
              " \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9\r\n");
    h.key(F9);
    h.then([&] {
        // EXPECT lets the test go on after a mismatch, so the order form is checked in the same
        // run.
        EXPECT_TRUE(matchesGoldenPrintout("printout_document", printed));
        printed.clear();
    });
    h.key(F10);
    h.type(Esc);
    ASSERT_TRUE(view("GEMDRAW.HLP"));
    EXPECT_TRUE(matchesGoldenPrintout("printout_order_form", printed));
}
