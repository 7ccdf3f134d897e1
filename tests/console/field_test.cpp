/*
 * Runs the one-line field editor against a scripted keyboard and checks the text it returns, the
 * key that ended it, the cursor and the cells of the field. The fixture makes its headless
 * platform the backend and resets the console; its edit helper queues the keys, hooks a snapshot
 * in before the last one and then calls editField, which works through the script. A table of
 * cases covers the edit keys, and the tests after it cover keys with two roles, upper-casing,
 * insert mode and the state left on the screen.
 */
#include "console/field.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "platform/headless.h"

namespace {

using console::CharSet;

// Keys as the keyboard delivers them; the extended keys have the same codes
// as their Ctrl letters.
const std::string kLeft = "\x13", kRight = "\x04", kHome = "\x17", kEnd = "\x1a", kIns = "\x16", kDel = "\x7f",
                  kClear = "\x19", kBack = "\x08", kEnter = "\r", kEsc = "\x1b", kTab = "\t";

constexpr int kCol = 10, kRow = 5;

const CharSet kDigits = console::charSet("+-.0123456789");
// Backspace, Home and End are in this set, so they are edit keys that can also end the edit. Left,
// Right, Ins, Del and Ctrl+Y are not, and only edit.
const CharSet kAdjustEnds = [] {
    CharSet s = console::charSet("\x05\x08\x09\x0d\x17\x18\x1a\x1b");
    s.set(console::keyF1);
    s.set(console::keyF9);
    return s;
}();
const CharSet kEnterOnly = console::charSet("\r");

struct Outcome {
    std::string text;
    uint8_t exitKey = 0;
    int posAtLastKey = 0;      // the cursor's place in the field when the last key was read
    std::string barAtLastKey;  // the field's cells then, code 0 shown as '~'
};

class FieldEditor : public ::testing::Test {
protected:
    // Tests also call this by hand between two edits, so that the second starts from a reset
    // console and toolkit.
    void SetUp() override {
        platform::setBackend(&h);
        console::resetConsole();
        console::resetScreenToolkit();
    }
    // The backend points at a member of this fixture, so it is taken away before the fixture is
    // destroyed.
    void TearDown() override { platform::setBackend(nullptr); }

    // Keys are queued one at a time so that the snapshot can be placed just before the last. It
    // therefore shows the effect of the keys before that one: for 12 and Enter on 500 it sees 120
    // with the cursor on position 3, before Enter is read.
    Outcome edit(int maxLen, const std::string& initial, const std::string& keys, const CharSet& allowed = kDigits,
                 const CharSet& ends = kAdjustEnds, bool upcase = false) {
        Outcome out;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i + 1 == keys.size()) {
                // The callback runs inside editField below, while out and the captured references
                // are still alive.
                h.then([&, maxLen] {
                    // Turns a screen column into a place counted from 1: column 12 with the field
                    // at column 10 is position 3.
                    out.posAtLastKey = h.cursorCol() - kCol + 1;
                    for (int c = kCol; c < kCol + maxLen; ++c)
                        out.barAtLastKey += h.ch(c, kRow) == 0 ? '~' : static_cast<char>(h.ch(c, kRow));
                });
            }
            h.type(std::string(1, keys[i]));
        }
        out.text = console::editField(kCol, kRow, maxLen, initial, upcase, allowed, ends, out.exitKey);
        return out;
    }

    platform::Headless h;
};

struct Case {
    const char* what;
    int maxLen;
    const char* initial;
    std::string keys;
    const char* text;
    uint8_t exitKey;
    int posAtLastKey;
    const char* bar;
    bool onlyEnterEnds = false;  // so that Home and End act as edit keys only
};

TEST_F(FieldEditor, EditsAsTheKeysSay) {
    // The bar tells blanks that belong to the text from unused cells. In the case that fills a
    // gap, 1 followed by three Rights puts the cursor on position 4; the 7 lands there, positions
    // 2 and 3 become real blanks, and only the fifth cell is still code 0, which gives "1  7~".
    const Case cases[] = {
        {"typing overwrites from the first position", 5, "500", "12" + kEnter, "120", 13, 3, "120~~"},
        {"Backspace on position 1 ends and changes nothing", 5, "45", kBack, "45", 8, 1, "45~~~"},
        {"Backspace elsewhere deletes left of the cursor and goes on", 5, "456", kRight + kRight + kBack + kEnter, "46",
         13, 2, "46~~~"},
        {"Backspace past the end of a short text only moves", 5, "4", kRight + kRight + kBack + kEnter, "4", 13, 2,
         "4~~~~"},
        {"overwrite on the last place of a full field stays there", 3, "123", kRight + kRight + "98" + kEnter, "128",
         13, 3, "128"},
        {"insert on a full field overwrites", 3, "123", kIns + "9" + kEnter, "923", 13, 2, "923"},
        {"insert on a short field moves the rest right", 5, "123", kIns + "9" + kEnter, "9123", 13, 2, "9123~"},
        {"insert past the end fills the gap with blanks", 5, "1", kIns + kRight + kRight + kRight + "7" + kEnter,
         "1  7", 13, 5, "1  7~"},
        {"Right goes past a short text and typing fills the gap", 5, "1", kRight + kRight + "7" + kEnter, "1 7", 13, 4,
         "1 7~~"},
        {"Right stops at the end of the field", 3, "", kRight + kRight + kRight + kRight + "7" + kEnter, "  7", 13, 3,
         "  7"},
        {"Left stops at the first position", 5, "12", kLeft + kLeft + "9" + kEnter, "92", 13, 2, "92~~~"},
        {"End on an empty text stays on the first position", 5, "", kEnd + "5" + kEnter, "5", 13, 2, "5~~~~", true},
        {"End stands on the last character", 5, "123", kEnd + "9" + kEnter, "129", 13, 4, "129~~", true},
        {"Home goes back to the first position", 5, "123", kRight + kRight + kHome + "7" + kEnter, "723", 13, 2,
         "723~~", true},
        {"Del deletes under the cursor, not past the end", 5, "123", kDel + kRight + kRight + kRight + kDel + kEnter,
         "23", 13, 4, "23~~~"},
        {"Ctrl+Y empties the field", 5, "500", kRight + kClear + "7" + kEnter, "7", 13, 2, "7~~~~"},
        {"a key neither allowed nor ending is ignored", 5, "12", "x" + kEnter, "12", 13, 1, "12~~~"},
        {"an ending key that is not allowed ends with the text unchanged", 5, "12", kTab, "12", 9, 1, "12~~~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the console is reset here before each of them.
        SetUp();
        // With kAdjustEnds, Home or End would end the edit at once and the keys after it would
        // stay unread; cases that go on after them need kEnterOnly.
        Outcome o = edit(c.maxLen, c.initial, c.keys, kDigits, c.onlyEnterEnds ? kEnterOnly : kAdjustEnds);
        EXPECT_EQ(o.text, c.text);
        EXPECT_EQ(o.exitKey, c.exitKey);
        EXPECT_EQ(o.posAtLastKey, c.posAtLastKey);
        EXPECT_EQ(o.barAtLastKey, c.bar);
        // Fails if the edit ended early and left keys in the script.
        EXPECT_TRUE(h.scriptDone());
    }
}

TEST_F(FieldEditor, EditKeysThatAlsoEndTheEditActFirst) {
    // Home moves to the start and ends in the same keystroke; so does End.
    Outcome home = edit(5, "123", kRight + kRight + kHome);
    EXPECT_EQ(home.exitKey, console::keyHome);
    EXPECT_EQ(home.text, "123");
    // The snapshot is taken before Home is read, so it still shows position 3, where the two
    // Rights had led.
    EXPECT_EQ(home.posAtLastKey, 3);

    SetUp();
    Outcome end = edit(5, "123", kEnd);
    EXPECT_EQ(end.exitKey, console::keyEnd);

    // Left and Del allowed as characters still act as edit keys.
    SetUp();
    // Left and Del are added to a copy of the digits. Right and Left bring the cursor back to
    // position 1, where 9 replaces the 1; had Left been typed as a character, its code would be in
    // the text.
    CharSet allowed = kDigits;
    allowed.set(console::keyLeft);
    allowed.set(console::keyDel);
    Outcome o = edit(5, "12", kRight + kLeft + "9" + kEnter, allowed);
    EXPECT_EQ(o.text, "92");
}

TEST_F(FieldEditor, UpperCasesOnlyWhenAsked) {
    // Only the capitals are allowed, so a small y is accepted after upper-casing and is otherwise
    // ignored, leaving N.
    const CharSet yesNo = console::charSet("NY");
    EXPECT_EQ(edit(1, "N", "y" + kEnter, yesNo, kAdjustEnds, true).text, "Y");
    SetUp();
    EXPECT_EQ(edit(1, "N", "y" + kEnter, yesNo, kAdjustEnds, false).text, "N");
}

TEST_F(FieldEditor, InsertIsOffAtTheStartOfEveryCall) {
    // There is no reset between these two edits, so insert mode carried over from the first would
    // show up in the second.
    EXPECT_EQ(edit(5, "123", kIns + "9" + kEnter).text, "9123");
    // The next call starts in overwrite again.
    EXPECT_EQ(edit(5, "123", "9" + kEnter).text, "923");
}

TEST_F(FieldEditor, DrawsAReverseBarAndPutsTheCursorBack) {
    // Colour, cursor place and cursor shape are given values unlike those the editor uses, so that
    // what it changes or puts back can be seen afterwards.
    console::textAttr = 0x1E;
    console::gotoCell(kCol + 5, kRow);
    console::writeChar('#');  // the cell right after the field
    console::gotoCell(3, 4);
    console::setCursorShape(console::hiddenCursor);

    // Guards against the checks in the callback passing merely because it never ran.
    bool checked = false;
    h.then([&] {
        checked = true;
        EXPECT_TRUE(h.cursorShown());
        EXPECT_EQ(h.cursorShape(), console::normalCursor);
        EXPECT_EQ(h.cursorRow(), kRow);
        EXPECT_EQ(h.cursorCol(), kCol);
        for (int c = kCol; c < kCol + 5; ++c) EXPECT_EQ(h.attr(c, kRow), 0x70) << c;
        EXPECT_EQ(h.ch(kCol + 1, kRow), '2');
        EXPECT_EQ(h.ch(kCol + 2, kRow), 0);  // code 0 after a short text, shown blank
        // Reading the row as text turns code 0 into a blank: two characters, three unused cells
        // and the mark behind the field.
        EXPECT_EQ(h.text(kCol, kRow, 6), "12   #");
        EXPECT_EQ(h.attr(kCol + 5, kRow), 0x1E);
    });
    h.type(kEnter);
    uint8_t exitKey = 0;
    EXPECT_EQ(console::editField(kCol, kRow, 5, "12", false, kDigits, kAdjustEnds, exitKey), "12");
    EXPECT_TRUE(checked);
    EXPECT_EQ(console::getCursorShape(), console::hiddenCursor);
    EXPECT_EQ(console::cursorCol(), 3);
    EXPECT_EQ(console::cursorRow(), 4);
    // Cursor place and shape come back, but the colour does not: it stays at the field's reverse,
    // and a caller that needs its old colour must set it again.
    EXPECT_EQ(console::textAttr, 0x70);
}

}  // namespace
