/*
 * Runs the strategy tester's screen, where the player's hand is tried over many simulated draws.
 * OpenTester saves the game's state and screen, draws the panels and answers keys until Esc, then
 * puts everything back. Drawing a panel records where its values belong, so the show functions can
 * later rewrite just those cells; panels must therefore be drawn before figures are refreshed.
 * Successive runs add to the current figures, while the previous-test figures hold the latest run
 * alone.
 */
#include "tester/tester.h"

#include <array>
#include <cstdio>
#include <string>

#include "advice/advice.h"
#include "console/boxes.h"
#include "console/field.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "rules/money.h"
#include "rules/rules.h"
#include "tester/simulate.h"
#include "viewer/viewer.h"

namespace tester {

namespace {

using rules::Money;

// The limit for one answer; several runs may add up to more.
constexpr uint64_t kMaxTestHands = 1000000000;
constexpr uint64_t kRefreshMs = 200;  // the figures climb several times a second

// Totals over the runs since the last ClearTest. Entries 0 and 1 of the occurrences stay zero,
// because hands that do not pay are not copied here.
struct CurrentTest {
    uint64_t testHands = 0;
    uint64_t wonCount = 0;
    std::array<uint64_t, 13> occurrences{};  // by HandClass (2 = a paying pair)
    // Starts at the table's stake and moves with the simulated gains; the table's own stake is not
    // touched.
    Money testStake = 0;
    Money testBet = 0;
    bool occurrencesShown = false;  // the cells show "..." until a test fills them
};

// One run only, not the running total. The gain is negative after a loss.
struct PreviousTest {
    uint64_t prevHands = 0;
    uint64_t prevWon = 0;
    uint64_t prevLost = 0;
    Money prevGain = 0;
    std::array<engine::Card, 6> prevHand{};  // 1-based
};

struct Cell {
    int col = 0, row = 0;
};

CurrentTest current;
PreviousTest previous;

// For the whole run: the key the help alone would tell of is named once.
struct TesterMarks {
    bool keysNamed = false;
};
// Outlives a visit to the tester, so the notice comes back only after resetTester.
TesterMarks marks;

constexpr const char* kKeyLine = "Esc=Exit  F1=Help  F2=Run Test  F9=Clear";
constexpr const char* kKeysNotice = "F3=Exact odds of each paying hand, over every draw";

// Where the values go, recorded while the panels are drawn.
struct Cells {
    // Row k shows outcome k + 1: row 1 is the paying pair (2) and row 11 the highest class (12).
    std::array<Cell, 12> occurrence{};  // panel rows 1..11
    std::array<Cell, 12> odds{};
    Cell stake, hands, won, lost, testStake, dealInput;
    Cell prevHand, prevHands, prevWon, prevLost, prevGain;
    // Set while the current panel is drawn and read by the previous panel to put its gain on the
    // same row.
    int testStakeRow = 0;
    // Lengths of the amounts as last written: a longer one runs past its
    // field, and a shorter one after it blanks what it used.
    size_t stakeShown = 0, testStakeShown = 0, prevGainShown = 0;
};
Cells cells;

void at(const Cell& c) { console::gotoCell(c.col, c.row); }
Cell here() { return {console::cursorCol(), console::cursorRow()}; }

// The format must take exactly one double. Text beyond the buffer is cut off.
std::string fmt(const char* f, double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// The width is a minimum: shorter numbers are padded on the left, longer ones are not cut.
std::string count(uint64_t v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*llu", width, static_cast<unsigned long long>(v));
    return buf;
}

// Odds of a class as N to 1, in the ten cells before the panel's right edge.
std::string oddsText(uint64_t hands, uint64_t occurred) {
    // Without an occurrence the odds would divide by zero. The padding makes ten cells, so older
    // figures are overwritten.
    if (occurred == 0) return std::string("...") + std::string(7, ' ');
    // Misses against hits: 40 occurrences in 1000 hands give 960 / 40, shown as 24.00. Decimals
    // are dropped as the odds grow, to stay within the ten cells.
    const double odds = static_cast<double>(hands - occurred) / static_cast<double>(occurred);
    const char* f = odds < 100 ? "%10.2f" : odds < 10000 ? "%10.1f" : "%10.0f";
    return fmt(f, odds);
}

// Both columns are blanked back to dots while no test has filled them, with the padding wiping the
// digits of an earlier test.
void showOccurrenceCells() {
    console::textAttr = console::colours.reverse;
    for (int k = 1; k <= 11; ++k) {
        at(cells.occurrence[static_cast<size_t>(k)]);
        if (current.occurrencesShown) console::writeText(count(current.occurrences[static_cast<size_t>(k + 1)], 11));
        else console::writeText("...        ");
        at(cells.odds[static_cast<size_t>(k)]);
        if (current.occurrencesShown)
            console::writeText(oddsText(current.testHands, current.occurrences[static_cast<size_t>(k + 1)]));
        else console::writeText("...       ");
    }
}

void showCurrentValues() {
    console::textAttr = console::colours.reverse;
    const uint8_t reverse = console::colours.reverse;
    console::writeValueAt(cells.stake.col, cells.stake.row, rules::FormatMoney(rules::tableRules.stake, 14),
                          cells.stakeShown, reverse);
    at(cells.hands);
    console::writeText(count(current.testHands, 10));
    at(cells.won);
    console::writeText(count(current.wonCount, 10));
    at(cells.lost);
    console::writeText(count(current.testHands - current.wonCount, 10));
    console::writeValueAt(cells.testStake.col, cells.testStake.row, rules::FormatMoney(current.testStake, 12),
                          cells.testStakeShown, reverse);
}

void showPreviousValues() {
    console::textAttr = console::colours.reverse;
    at(cells.prevHand);
    std::string handText;
    for (int i = 1; i <= 5; ++i) {
        const engine::Card& c = previous.prevHand[static_cast<size_t>(i)];
        // Rank 0 is a place never filled, as after clearPreviousTest. It shows as a dot, like a
        // card that was not held.
        if (c.rank != 0 && c.held) {
            std::string r, s;
            engine::labelsOf(c, r, s);
            handText += r + s;
        } else {
            handText += ".";
        }
    }
    // Five places of up to three characters fit before the frame.
    handText.resize(15, ' ');
    console::writeText(handText);
    at(cells.prevHands);
    console::writeText(count(previous.prevHands, 10));
    const double wonPct = previous.prevHands
                              ? static_cast<double>(previous.prevWon) * 100.0 / static_cast<double>(previous.prevHands)
                              : 0.0;
    // Taken as the rest of 100, so 300 won of 1000 shows 30.00 and 70.00. With no hands played
    // both stay 0 and nothing is divided by zero.
    const double lostPct = previous.prevHands ? 100.0 - wonPct : 0.0;
    at(cells.prevWon);
    console::writeText(count(previous.prevWon, 10) + " " + fmt("%6.2f", wonPct) + "%");
    at(cells.prevLost);
    console::writeText(count(previous.prevLost, 10) + " " + fmt("%6.2f", lostPct) + "%");
    console::writeValueAt(
        cells.prevGain.col, cells.prevGain.row,
        std::string(previous.prevGain >= 0 ? "Gain" : "Loss") + " $  " + rules::FormatMoney(previous.prevGain, 12),
        cells.prevGainShown, console::colours.reverse);
}

void refreshFigures() {
    showCurrentValues();
    showOccurrenceCells();
}

}  // namespace

// Leaves the number of hands and the stake alone; ClearTest resets those as well.
void clearOccurrenceTotals() {
    current.occurrences.fill(0);
    current.occurrencesShown = false;
}

void clearPreviousTest() { previous = PreviousTest{}; }

void resetTester() { marks = TesterMarks{}; }

// The previous test's figures and the bet survive this; the bet is set when the tester opens.
void ClearTest() {
    current.testStake = rules::tableRules.stake;
    current.testHands = 0;
    current.wonCount = 0;
    clearOccurrenceTotals();
}

void DrawOccurrencePanel() {
    using namespace console;
    textAttr = colours.reverse;
    for (int row = 1; row <= 11; ++row) {
        // Clearing to the line's end also wipes its last column, so the right border is written
        // after it.
        writeAt(1, row, "\xB3");
        clearToLineEnd();
        writeAt(80, row, "\xB3");
    }
    gotoCell(1, 12);
    writeText("\xC1" + std::string(78, '\xC4') + "\xC1");
    // Ranks count from 1 for a two, so 12 picks K and 13 picks A; the lowest paying rank must lie
    // in 1 to 13.
    writeAt(2, 1,
            std::string("Pair ") + "23456789TJQKA"[rules::tableRules.minPairRank - 1] + "'s or >       1" + " for 1");
    for (int i = 0; i < 10; ++i) {
        char payoff[16];
        std::snprintf(payoff, sizeof payoff, "%5d", rules::tableRules.payoffs[static_cast<size_t>(i)]);
        writeAt(2, 2 + i, std::string(rules::payoffRowName[static_cast<size_t>(i)]) + " " + payoff + " for 1");
    }
    for (int row = 1; row <= 11; ++row) {
        writeAt(32, row, "# Occurrences: ");
        // The cursor now stands just past the label, which is where later refreshes must write.
        cells.occurrence[static_cast<size_t>(row)] = here();
        writeText("...");
        // Nine cells beyond the three dots leaves twelve in all: an eleven-digit count and a blank
        // before the next label.
        gotoCell(cursorCol() + 9, row);
        writeText("Odds to 1: ");
        cells.odds[static_cast<size_t>(row)] = here();
        writeText("...");
    }
}

namespace {

// The three count lines both panels share; their values line up four cells
// past "#Test hands:".
void drawCountLabels(int c, int r, Cell& hands, Cell& won, Cell& lost) {
    using namespace console;
    writeAt(c + 2, r + 2, "#Test hands:");
    const int valueCol = cursorCol() + 4;
    hands = {valueCol, r + 2};
    writeAt(c + 10, r + 3, "Won:");
    won = {valueCol, r + 3};
    writeAt(c + 9, r + 4, "Lost:");
    lost = {valueCol, r + 4};
}

}  // namespace

// Takes the panel's top left corner. The current panel has to be drawn first, since the previous
// one uses the row it records.
void DrawTestPanel(int c, int r, bool isCurrent) {
    using namespace console;
    textAttr = colours.reverse;
    if (isCurrent) {
        // A freshly drawn panel holds no old amounts, so there is nothing longer to blank.
        cells.stakeShown = cells.testStakeShown = 0;
        writeAt(c + 7, r + 1, "Stake $");
        cells.stake = here();
        drawCountLabels(c, r, cells.hands, cells.won, cells.lost);
        writeAt(c + 2, r + 5, "Test ");
        writeText("Stake $");
        cells.testStake = {cursorCol() + 2, r + 5};
        cells.testStakeRow = r + 5;
        writeAt(c + 2, r + 6, "# Test hands to deal: ");
        cells.dealInput = here();
        showCurrentValues();
    } else {
        writeAt(c + 7, r + 1, "Previous Test ");
        cells.prevHand = here();
        drawCountLabels(c, r, cells.prevHands, cells.prevWon, cells.prevLost);
        cells.prevGain = {c + 8, cells.testStakeRow};
        cells.prevGainShown = 0;
        showPreviousValues();
    }
}

namespace {

// Asks for the number of hands; 0 when the answer is refused or abandoned.
uint64_t askHandsToDeal() {
    using namespace console;
    // Letters, signs and separators can be typed, but the digit check further down refuses them
    // with a beep; even "1,000" is turned away.
    uint8_t exitKey = 0;
    const CharSet allowed = charSet("0123456789+-.,") | charRange('A', 'Z') | charRange('a', 'z');
    const CharSet enders = charSet(std::string{static_cast<char>(keyEnter), static_cast<char>(keyEsc)});
    setCursorShape(normalCursor);
    std::string text = editField(cells.dealInput.col, cells.dealInput.row, 10, "", false, allowed, enders, exitKey);
    setCursorShape(hiddenCursor);
    textAttr = colours.reverse;
    at(cells.dealInput);
    // Empties the field after either ending key, so the next question starts on blank cells.
    writeText(std::string(10, ' '));
    if (exitKey == keyEsc) return 0;
    trimBoth(text);
    // A whole number of 1 to 1,000,000,000, digits only.
    uint64_t n = 0;
    // Ten digits at most keep an accepted number far below the 64-bit limit.
    bool ok = !text.empty() && text.size() <= 10;
    for (char ch : text) {
        if (ch < '0' || ch > '9') ok = false;
        else n = n * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (!ok || n < 1 || n > kMaxTestHands) {
        beep();
        return 0;
    }
    return n;
}

void runTest(uint64_t hands, Simulation& sim) {
    const Money startStake = current.testStake;
    // A snapshot to add to, because each poll reports the whole run so far. With 1000 hands
    // before, polls of 400 and 900 must show 1400 and 1900, not 2300.
    const CurrentTest before = current;
    uint64_t lastRefresh = console::nowMs();
    // The figures shown are those of the run so far; only this thread draws
    // them and reads the keys.
    auto show = [&](const Counts& run) {
        current.testHands = before.testHands + run.hands;
        current.wonCount = before.wonCount + run.won;
        for (int o = 2; o < kResults; ++o)
            current.occurrences[static_cast<size_t>(o)] =
                before.occurrences[static_cast<size_t>(o)] + run.outcomes[static_cast<size_t>(o)];
        current.testStake = startStake + gainOf(sim, run, current.testBet);
        current.occurrencesShown = true;
    };
    auto poll = [&](const Counts& run) {
        show(run);
        // Polls arrive every few milliseconds, so the figures are always updated but drawn only
        // when kRefreshMs has passed.
        if (console::nowMs() - lastRefresh >= kRefreshMs) {
            refreshFigures();
            lastRefresh = console::nowMs();
        }
        // Esc stops the run after the hands dealt so far; other keys are dropped.
        bool stop = false;
        // Empties the whole key queue, so that keys pressed during a run do not act as commands
        // afterwards.
        while (console::keyWaiting())
            if (console::readKeyCode() == console::keyEsc) stop = true;
        return stop;
    };
    // May hold fewer hands than asked for if Esc stopped the run. The figures are shown once more
    // below, since the last poll need not have seen the final counts.
    const Counts run = runTestHands(sim, hands, engine::randomWord(), testThreads(), poll);
    show(run);
    refreshFigures();
    previous.prevHands = run.hands;
    previous.prevWon = run.won;
    previous.prevLost = run.hands - run.won;
    // The stake at the start of this run is subtracted, so gains of earlier runs do not count.
    previous.prevGain = current.testStake - startStake;
    previous.prevHand = engine::hand.place;
    showPreviousValues();
}

}  // namespace

void OpenTester() {
    using namespace console;
    // The engine's state is copied before anything else happens and written back after the loop.
    const engine::Hand savedHand = engine::hand;
    engine::savedDeck = engine::deck;
    const engine::Deck savedDeck = engine::deck;
    const engine::Evaluation savedEvaluation = engine::evaluation;
    const uint16_t savedShape = getCursorShape();
    const uint8_t savedAttr = textAttr;
    fullScreenWindow();
    saveRect(1, 1, 80, 25);

    // The window confines the two inserted lines to the card rows, pushing those down without
    // moving the rest of the screen.
    setWindow(1, 11, 80, 11 + textCardHeight - 1);
    gotoCell(1, 1);
    textAttr = colours.tableText;
    insertLine();
    insertLine();
    fullScreenWindow();

    DrawOccurrencePanel();
    textAttr = colours.reverse;
    drawDoubleFrame(17, 4, 24, 77);
    textAttr = colours.highlight;
    writeBar(25, marks.keysNamed ? kKeyLine : kKeysNotice);
    textAttr = colours.reverse;

    // Must precede the panels, which print these values as they are drawn. Each visit thus starts
    // from zero, with the previous test still on show.
    ClearTest();
    // Fixed for the visit: 5 coins at a coin value of 100 would bet 500 a hand.
    current.testBet = engine::coinsPlayed * rules::tableRules.coinValue;
    DrawTestPanel(4, 17, true);
    DrawTestPanel(40, 17, false);

    if (!marks.keysNamed) {
        marks.keysNamed = true;
        pauseForNotice();
        textAttr = colours.highlight;
        writeBar(25, kKeyLine);
        textAttr = colours.reverse;
    }

    // Prepared at the first run and kept for later ones, so draws already evaluated need not be
    // worked out again; preparing anew would empty the table.
    Simulation sim;
    bool prepared = false;
    for (;;) {
        setCursorShape(hiddenCursor);
        const uint8_t k = readKeyCode();
        if (k == keyEsc) break;
        if (k == keyF1) {
            viewer::viewDocument("GEMDRAW.HLP", "TESTER", false, true);
        } else if (k == keyF3) {
            // The exact figures beside what the runs so far have counted.
            advice::showExactOdds(
                {current.testHands, current.occurrences, current.testStake - rules::tableRules.stake, current.testBet});
        } else if (k == keyF9) {
            ClearTest();
            refreshFigures();
        } else if (k == keyF2) {
            const uint64_t hands = askHandsToDeal();
            if (hands > 0) {
                if (!prepared) prepareSimulation(sim, engine::hand, engine::coinsPlayed);
                prepared = true;
                runTest(hands, sim);
            }
        }
    }

    // Back to full-screen coordinates first, so the saved rectangle lands where it was taken.
    fullScreenWindow();
    restoreRect(1, 1, 80, 25);
    engine::hand = savedHand;
    engine::deck = savedDeck;
    engine::EvaluateHand();
    // Comes after EvaluateHand so that the saved evaluation is the one left standing.
    engine::evaluation = savedEvaluation;
    // Skipped when no hands are counted, as after F9 without another run; the hand recorded
    // earlier then stays.
    if (current.testHands > 0) previous.prevHand = engine::hand.place;
    setCursorShape(savedShape);
    textAttr = savedAttr;
}

}  // namespace tester
