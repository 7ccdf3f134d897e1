/*
 * Lets the player edit the table rules line by line on a text screen, and lists the same lines
 * read-only for last night's rules. The line number ties the parts together: it indexes kLines for
 * label and width, screen.fieldPos for the cell where a value stands, and the switches that read
 * or write rules::tableRules. An edit runs from editText through the field editor to
 * applyRuleText, and ShowRuleValue then redraws what was really stored. Values appear only after
 * beginRulesScreen has reset the shared screen state and the labels are written, since that is
 * when the cells are recorded.
 */
#include "adjust/adjust.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "advice/advice.h"
#include "analysis/analysis.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/field.h"
#include "console/flags.h"
#include "console/panel.h"
#include "console/screen.h"
#include "rules/decimal_text.h"
#include "rules/money.h"
#include "rules/pay_tables.h"
#include "rules/rules.h"
#include "strategy/text.h"
#include "viewer/viewer.h"

namespace adjust {

namespace {

struct RuleLine {
    const char* label;
    int row;    // on the adjust screen
    int width;  // edit width
    const char* allowed;
};

// Both cases are listed because the text is upper-cased only after the edit has ended.
constexpr const char* kYesNo = "NYny";
constexpr const char* kNumber = "+-.0123456789";
constexpr const char* kRanks = "23456789AJKQTajkqt";

// Index 0 is unused: the lines are numbered 1..17.
constexpr std::array<RuleLine, kRuleLines + 1> kLines = {{
    {"", 0, 0, ""},
    {"Turn Game graphics on    [Y/N]? ", 2, 1, kYesNo},
    {"Real-Time Delay Factor [0..10]? ", 3, 2, kNumber},
    {"Sound effects on         [Y/N]? ", 4, 1, kYesNo},
    {"Two Pairs                     = ", 7, 5, kNumber},
    {"Three of a kind               = ", 8, 5, kNumber},
    {"Straight                      = ", 9, 5, kNumber},
    {"Flush                         = ", 10, 5, kNumber},
    {"Full House                    = ", 11, 5, kNumber},
    {"Four of a kind                = ", 12, 5, kNumber},
    {"Straight Flush                = ", 13, 5, kNumber},
    {"Five of a kind                = ", 14, 5, kNumber},
    {"Royal Flush with Joker        = ", 15, 5, kNumber},
    {"Royal Flush                   = ", 16, 5, kNumber},
    {"Jackpot Royal Flush Bonus!    = $", 18, 10, kNumber},
    {"Coin to play = $", 20, 6, kNumber},
    {"Your stake   = $", 21, 10, kNumber},
    {"Minimum Pair for Payoff       = ", 24, 1, kRanks},
}};

constexpr int kGraphicsLine = 1, kDelayLine = 2, kSoundLine = 3, kFirstPayoffLine = 4, kLastPayoffLine = 13,
              kBonusLine = 14, kCoinLine = 15, kStakeLine = 16, kMinPairLine = 17;

struct Note {
    int row;
    const char* text;
};
constexpr const char* kMinPairNote = "The Payoff for a minimum pair is 1 coin for each coin played.";
// ShowLastNightsRules cuts this text at its first capital E, so no capital E may come before
// "Enter".
constexpr const char* kCoinNote = "The \"Coin to Play\" may be .25, .50, 1, 5, 10, or 100.  Enter the amount below.";
constexpr std::array<Note, 6> kNotes = {{
    {5, kMinPairNote},
    {6, "Enter the Payoffs for other hands below ( # coins paid for each coin played )."},
    {17, "The \"Jackpot Royal Flush Bonus\" is paid only if five (5) coins are played."},
    {19, kCoinNote},
    {22, "Enter the lowest ranking pair that will pay off (return your coin)."},
    {23, "Enter 2-9 or T, J, Q, K, A  (...usually [A]ce or [K]ing):"},
}};

// The position in this string is the rank less one: '2' is rank 1, 'K' rank 12, 'A' rank 13. Both
// rankLetter and applyRuleText rely on that order.
constexpr const char* kRankLetters = "23456789TJQKA";
// The largest amount with cents that fits the ten-character edit width of the bonus and stake
// lines.
constexpr double kMostMoney = 9999999.99;

struct Cell {
    int col = 0;
    int row = 0;
};

// What the open screen has laid out; each screen starts it afresh.
struct ScreenState {
    int firstField = 1;                           // line 1 (graphics) is left out when graphics are not available
    std::array<Cell, kRuleLines + 1> fieldPos{};  // where each line's value stands; col 0: not shown
};
// Shared by the drawing functions and the F8 and F9 boxes, which redraw values at the cells
// recorded here and so need the adjust screen to be laid out already.
ScreenState screen;

// Sets the four foreground bits to bright white and keeps the background: 0x17 would become 0x1F.
uint8_t brightTableText() { return static_cast<uint8_t>(console::colours.tableText | 0x0F); }

void chooseFirstField() { screen.firstField = console::graphicsAvailable ? 1 : 2; }

std::string yesNo(uint8_t flag) { return flag ? "Y" : "N"; }

// The star in the format takes the width from the argument, so 5 in width 2 gives "5 "
// left-aligned and " 5" otherwise. A number wider than that is not cut.
std::string wholeNumber(long value, int width, bool leftAligned) {
    char buf[32];
    std::snprintf(buf, sizeof buf, leftAligned ? "%-*ld" : "%*ld", width, value);
    return buf;
}

// A rank outside 1..13 shows as '?' instead of indexing past the letters.
char rankLetter(uint8_t rank) { return rank >= 1 && rank <= 13 ? kRankLetters[rank - 1] : '?'; }

// The value as the screens show it.
std::string shownText(int line) {
    const rules::TableRules& r = rules::tableRules;
    switch (line) {
        case kGraphicsLine: return yesNo(r.graphicsOn);
        case kDelayLine: return wholeNumber(r.delayFactor, 2, true);
        case kSoundLine: return yesNo(r.soundEffects);
        case kBonusLine: return rules::FormatMoney(r.jackpotBonus, 10);
        case kCoinLine: return rules::FormatMoney(r.coinValue, 10);
        case kStakeLine: return rules::FormatMoney(r.stake, 10);
        case kMinPairLine: return std::string(1, rankLetter(r.minPairRank));
        default: return wholeNumber(r.payoffs[line - kFirstPayoffLine], 5, false);
    }
}

// The value as the field editor starts with it: right-aligned, then without
// its leading blanks.
std::string editText(int line) {
    // The delay is shown left-aligned, as "5 ", and trimLeft would leave that trailing blank in
    // the edit field. Formatting it right-aligned here gives " 5", which trims to "5".
    std::string t = line == kDelayLine ? wholeNumber(rules::tableRules.delayFactor, 2, false) : shownText(line);
    console::trimLeft(t);
    return t;
}

// A refused amount leaves the field untouched, so the redraw that follows the edit brings the old
// value back on the screen.
void setMoney(rules::Money& field, double value, bool allowed) {
    if (allowed) field = value;
    else console::beep();
}

// Both screens of the rules start alike: a cleared screen in its own colour,
// the title bar, and the lines' value cells forgotten.
void beginRulesScreen(uint8_t screenAttr, const char* title) {
    using namespace console;
    setCursorShape(hiddenCursor);
    fullScreenWindow();
    textAttr = screenAttr;
    clearWindow();
    textAttr = colours.reverse;
    writeBar(1, title);
    // Forgetting the old cells keeps ShowRuleValue from writing at positions that belonged to the
    // other screen.
    screen = ScreenState{};
    // Has to follow the reset, which puts firstField back to 1 even when graphics are not
    // available.
    chooseFirstField();
}

void drawAdjustScreen() {
    using namespace console;
    beginRulesScreen(colours.tableText, " Adjust the Payoffs and Table Rules ");
    textAttr = colours.tableText;
    for (const Note& n : kNotes) writeAt(2, n.row, n.text);
    textAttr = brightTableText();
    for (int line = screen.firstField; line <= kRuleLines; ++line) {
        const RuleLine& l = kLines[line];
        writeAt(2, l.row, l.label);
        // The cursor now stands just past the label, which is where the value goes. ShowRuleValue
        // skips a line whose cell has not been recorded.
        screen.fieldPos[line] = {cursorCol(), cursorRow()};
    }
    for (int line = screen.firstField; line <= kRuleLines; ++line) ShowRuleValue(line);

    textAttr = colours.reverse;
    writeBar(25, "Esc=Exit  F1=Help  \x18\x19/Home/End=Move cursor  F9=Set defaults");
}

// The keys that end an edit, built once on first use. Each needs a case in the switch of
// AdjustRules; a key without one would merely start the edit of the same line again.
const console::CharSet& endingKeys() {
    using namespace console;
    static const CharSet keys = [] {
        CharSet s;
        for (uint8_t k : {keyUp, keyBackspace, keyTab, keyEnter, keyHome, keyDown, keyEnd, keyEsc, keyF1, keyF3, keyF6,
                          keyF8, keyF9})
            s.set(k);
        return s;
    }();
    return keys;
}

}  // namespace

std::optional<int32_t> parseWholeNumber(std::string_view t) {
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        // The sum is kept in 64 bits and checked after each digit, so it cannot overflow however
        // long the text is.
        v = v * 10 + (c - '0');
        if (v > 2147483648LL) return std::nullopt;  // beyond 32 bits either way
    }
    if (negative) v = -v;
    // The digit loop lets 2147483648 through because it is valid with a minus sign; without one it
    // is refused here.
    if (v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

// Checks the shape of the text before converting it. The sign is taken off first and exponents,
// blanks and further signs are refused, so readDecimal sees just digits with at most one point.
std::optional<double> parseAmount(std::string_view t) {
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    int digits = 0, points = 0;
    for (char c : t) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double v = 0;
    if (!rules::readDecimal(t, v)) return std::nullopt;
    return negative ? -v : v;
}

void ShowRuleValue(int line) {
    using namespace console;
    // Lines that the open screen left out have column 0 and are passed over, so callers may ask
    // for any line number.
    if (line < 1 || line > kRuleLines || screen.fieldPos[line].col == 0) return;
    if (line == kGraphicsLine && !console::graphicsAvailable) return;
    gotoCell(screen.fieldPos[line].col, screen.fieldPos[line].row);
    writeText(shownText(line));
    clearToLineEnd();
}

void applyRuleText(int line, const std::string& text) {
    rules::TableRules& r = rules::tableRules;
    const char first = text.empty() ? '\0' : text[0];
    switch (line) {
        // Anything but Y turns graphics off, including the "0" that stands for an emptied field.
        case kGraphicsLine: r.graphicsOn = first == 'Y'; return;
        case kDelayLine: {
            // The number's low byte taken unsigned: a negative number is a big one.
            const auto low = static_cast<uint8_t>(parseWholeNumber(text).value_or(0) & 0xFF);
            // "12" is held to 10, and so is "-1", whose low byte is 255.
            r.delayFactor = std::min<uint8_t>(low, 10);
            return;
        }
        // Here anything but N asks for sound, the opposite default to graphics, but the rule stays
        // 0 while console::soundOn is false.
        case kSoundLine: r.soundEffects = first == 'N' ? 0 : (console::soundOn ? 1 : 0); return;
        case kBonusLine:
        case kStakeLine: {
            // Text that is no amount counts as 0, which is within the range, so it clears the
            // bonus or the stake without a beep.
            const double v = parseAmount(text).value_or(0);
            setMoney(line == kBonusLine ? r.jackpotBonus : r.stake, v, v >= 0 && v <= kMostMoney);
            return;
        }
        case kCoinLine: {
            const double v = parseAmount(text).value_or(0);
            setMoney(r.coinValue, v, rules::isCoinValue(v));
            return;
        }
        case kMinPairLine: {
            // The test for a null character matters: strchr would find the string's terminator and
            // give rank 14. 'K' is found at index 11 and gives rank 12; a character not in the
            // list falls back to 13, the Ace.
            const char* at = first ? std::strchr(kRankLetters, first) : nullptr;
            r.minPairRank = at ? static_cast<uint8_t>(at - kRankLetters + 1) : 13;
            return;
        }
        default:
            if (line >= kFirstPayoffLine && line <= kLastPayoffLine)
                r.payoffs[line - kFirstPayoffLine] = parseWholeNumber(text).value_or(0);
            return;
    }
}

void ChoosePreset() {
    using namespace console;
    fullScreenWindow();
    openBox(5, 12, 70, 3);
    textAttr = colours.message;
    writeAt(7, 13, "Press 'S' for Stingy, 'G' for Generous payoffs, or 'Esc' to exit: ");
    setCursorShape(normalCursor);
    uint8_t k = 0;
    do {
        k = upperKey(readKeyCode());
    } while (k != 'S' && k != 'G' && k != keyEsc);
    if (k == 'G') rules::ApplyGenerous();
    if (k == 'S') rules::ApplyStingy();
    // Runs after either preset, so where both set the same rule the defaults win. Esc changes
    // nothing.
    if (k != keyEsc) rules::ApplyDefaults();
    // Must name the same rectangle as openBox, and must come before the values are redrawn: it
    // puts back the cells from before the change, payoffs included.
    restoreRect(5, 12, 70, 3);
    textAttr = brightTableText();
    for (int line = screen.firstField; line <= kRuleLines; ++line) ShowRuleValue(line);
}

// Gives each table two lines, its number, title and return, then its summary. The returns are
// matched to the tables by position, and a table without one shows 0.
std::vector<std::string> payTableLines(const rules::TableRules& r, const std::vector<double>& returns) {
    std::vector<std::string> lines = {"Kings or better; the return with best play and five coins:", ""};
    const auto tables = rules::namedPayTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%zu  %-38s %9.4f %%%s", i + 1, tables[i].title,
                      i < returns.size() ? returns[i] : 0.0, rules::paysAs(r, tables[i]) ? "  in force" : "");
        lines.push_back(buf);
        lines.push_back(std::string("   ") + tables[i].summary);
    }
    lines.push_back("");
    lines.push_back("A table sets the payoffs, the jackpot bonus and Kings or better;");
    lines.push_back("the stake, the coin, the delay, sound and graphics stay as they are.");
    return lines;
}

void choosePayTable() {
    using namespace console;
    const auto tables = rules::namedPayTables();
    Panel box{"Named pay tables",
              payTableLines(rules::tableRules, advice::namedTableReturns()),
              "1-" + std::to_string(tables.size()) + " takes that table   Esc leaves the rules as they are",
              {keyEsc}};
    // Each table is taken with a single digit key, so this numbering holds for up to nine tables.
    for (size_t i = 0; i < tables.size(); ++i) box.closeKeys.push_back(static_cast<uint8_t>('1' + i));
    const uint8_t k = showPanel(box);
    if (k == keyEsc) return;
    // The digit becomes an index, '3' giving tables[2], which relies on showPanel returning one of
    // the close keys. Starting from the current rules is what keeps the stake, coin and other
    // settings.
    rules::tableRules = rules::withPayTable(rules::tableRules, tables[static_cast<size_t>(k - '1')]);
    fullScreenWindow();
    textAttr = brightTableText();
    for (int line = screen.firstField; line <= kRuleLines; ++line) ShowRuleValue(line);
}

void AdjustRules() {
    using namespace console;
    drawAdjustScreen();
    int current = screen.firstField;
    for (;;) {
        const RuleLine& l = kLines[current];
        const Cell at = screen.fieldPos[current];
        textAttr = brightTableText();
        gotoCell(at.col, at.row);
        const std::string initial = editText(current);
        setCursorShape(normalCursor);
        // Wipes the shown value first, because a payoff is displayed right-aligned but edited from
        // the left, and its old digits would remain beside the field.
        clearToLineEnd();
        uint8_t key = 0;
        std::string text = editField(at.col, at.row, l.width, initial, false, charSet(l.allowed), endingKeys(), key);
        setCursorShape(hiddenCursor);
        trimBoth(text);
        upperCase(text);
        // An emptied field therefore means 0 on the number lines, while on the letter lines it
        // turns graphics off, asks for sound and makes Aces the minimum pair.
        if (text.empty()) text += '0';
        // Whatever ended the edit, Esc included, the text counts.
        applyRuleText(current, text);
        textAttr = brightTableText();
        // Shows the stored rule instead of the typed text; the two differ when an amount was
        // refused or the delay was limited.
        ShowRuleValue(current);

        if (key == keyEsc) break;
        switch (key) {
            case keyUp:
            case keyBackspace: current = current == screen.firstField ? kRuleLines : current - 1; break;
            case keyTab:
            case keyEnter:
            case keyDown: current = current == kRuleLines ? screen.firstField : current + 1; break;
            case keyHome: current = screen.firstField; break;
            case keyEnd: current = kRuleLines; break;
            case keyF1:
                viewer::viewDocument("GEMDRAW.HLP", "ADJUST", false, true);
                fullScreenWindow();
                break;
            case keyF3: advice::showTableReturn(); break;  // the line just taken counts
            case keyF6: showRulesChart(); break;           // the rules as they stand, five coins
            case keyF8: choosePayTable(); break;           // the line just taken counts, as for F9
            case keyF9: ChoosePreset(); break;
            default: break;
        }
    }
    // These two settings derive from the rules and are brought up to date once, on leaving, so a
    // changed delay or graphics choice does not reach them while the screen is open.
    rules::delaysOn = rules::tableRules.delayFactor != 0;
    if (console::graphicsAvailable) console::displayMode = rules::tableRules.graphicsOn;
}

void showRulesChart() {
    // Works from a copy of the payoffs taken now. The lambda below refers to this local, so it may
    // be called only until viewMadeDocument returns.
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, 5);
    viewer::viewMadeDocument(
        strategy::kChartTitle, [&] { return strategy::chartDocument(pays); },
        strategy::chartStart(rules::tableRules.trainerJudges), true);
    console::fullScreenWindow();
}

void ShowLastNightsRules() {
    using namespace console;
    beginRulesScreen(colours.highlight, "Using Last Nite's Rules");
    // The list needs two rows more than the screen has below the title: the
    // coin note stands right under the jackpot bonus and right above the
    // coin, without the blank rows around it, so that the stake and the
    // lowest paying pair end on rows 23 and 24, above the key line.
    int row = 3;
    auto note = [&](const char* text) {
        textAttr = colours.normal;
        writeAt(2, row++, text);
    };
    for (int line = 1; line <= kRuleLines; ++line) {
        if (line == kFirstPayoffLine) {
            ++row;
            note(kMinPairNote);
            ++row;
        } else if (line == kBonusLine) {
            ++row;
        } else if (line == kCoinLine) {
            // The coin note without its last sentence.
            const std::string coinNote(kCoinNote);
            note(coinNote.substr(0, coinNote.find('E')).c_str());
        }
        if (line != kGraphicsLine || console::graphicsAvailable) {
            textAttr = colours.normal;
            writeAt(2, row, kLines[line].label);
            screen.fieldPos[line] = {cursorCol(), cursorRow()};
            // ShowRuleValue writes in the current attribute, so the colour changes between label
            // and value.
            textAttr = colours.highlight;
            ShowRuleValue(line);
        }
        // Without graphics row 3 just stays blank, and Two Pairs still lands on row 9.
        ++row;
    }

    // The top bit of a text attribute makes the key line blink.
    textAttr = static_cast<uint8_t>(colours.reverse | 0x80);
    writeBar(25, " Press a key to continue.");
    setCursorShape(normalCursor);
    readKeyCode();
}

}  // namespace adjust
