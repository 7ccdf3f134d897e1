#include "texttable/play.h"

#include <cmath>

#include "console/boxes.h"
#include "console/console.h"
#include "console/flags.h"
#include "console/panel.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "stats/trainer.h"
#include "tester/tester.h"
#include "texttable/layout.h"
#include "viewer/viewer.h"

namespace texttable {

uint8_t lastCoinsPlayed = 1;
bool tableOpen = false;
int selected = 1;

namespace {

using engine::coinsPlayed;

engine::Card& cardAt(int i) { return engine::hand.place[static_cast<size_t>(i)]; }

rules::Money coinValue() { return rules::tableRules.coinValue; }

void showBet() {
    ShowCoinsPlayed();
    HighlightCoinColumn(coinsPlayed);
}

void showMoney() {
    ShowBetAmount();
    ShowStake();
}

void insertCoin() {
    if (coinsPlayed >= 5) {
        console::beep();
        return;
    }
    engine::CoinSound();
    ++coinsPlayed;
    showBet();
    engine::TakeFromStake(coinValue());
    showMoney();
}

void takeCoinBack() {
    if (coinsPlayed > 1) {
        --coinsPlayed;
        showBet();
        engine::TakeFromStake(-coinValue());
        showMoney();
    } else if (lastCoinsPlayed > 1) {
        // A repeated bet would be more than one coin: make it exactly one.
        if (coinsPlayed == 0) {
            coinsPlayed = 1;
            engine::TakeFromStake(coinValue());
        }
        lastCoinsPlayed = 1;
        ShowCoinsPlayed();
        HighlightCoinColumn(1);
        showMoney();
    } else {
        console::beep();
    }
}

void betCoins(int d) {
    const int difference = d - coinsPlayed;
    coinsPlayed = static_cast<int16_t>(d);
    showBet();
    for (int k = 1; k <= d; ++k) {
        engine::CoinSound();
        if (k < d) console::delayMs(100);
    }
    engine::TakeFromStake(difference * coinValue());
    showMoney();
}

bool isBettingKey(uint8_t k) {
    return k == 'I' || k == '+' || k == '-' || (k >= '1' && k <= '5') || k == console::keyF1;
}

// Hold the card as "R" does: repaint it and its labels.
void holdCard(int i) {
    cardAt(i).held = 1;
    PaintHoldState(i);
    if (console::cardText) WriteCardText(i);
    ShowHoldLabels(i);
}

void markForDrawing(int i) {
    cardAt(i).held = 0;
    PaintHoldState(i);
    ShowHoldLabels(i);
}

// A short notice on the message line, then the line as it was.
void flashNotice(const std::string& text) {
    ShowStatus(text);
    stats::pauseForNotice();
    ShowStatus(kHoldStatus);
}

int rightOf(int i) { return i == 5 ? 1 : i + 1; }
int leftOf(int i) { return i == 1 ? 5 : i - 1; }

// Amounts compared in whole cents, so a coin such as 0.10 counts its last step.
long long cents(rules::Money m) { return std::llround(m * 100.0); }

}  // namespace

void PlayTextTable() {
    layout.resultPos = {35, 21};
    tester::ClearPreviousTest();
    DrawTextTable();
    firstHand = true;
    tableOpen = TakeFirstBet();
    while (tableOpen) {
        if (firstHand) {
            firstHand = false;
        } else {
            tableOpen = TakeBet(console::hiddenCursor) != console::keyEsc;
            if (!tableOpen) break;
        }
        ClearCardPlaces();
        ClearResultRows();
        ShowStatus(kHoldStatus);
        if (coinsPlayed < 1 || coinsPlayed > 5) {
            coinsPlayed = lastCoinsPlayed;
            ShowCoinsPlayed();
            HighlightCoinColumn(coinsPlayed);
            engine::TakeFromStake(coinsPlayed * coinValue());
        }
        showMoney();
        lastCoinsPlayed = static_cast<uint8_t>(coinsPlayed);
        engine::StartHand();
        DealCards(5);
        if (console::cardText) WriteCardText(0);
        ShowAllHoldLabels();
        ShowHint();
        HoldAndDraw();
    }
}

bool TakeFirstBet() {
    OpenBetPrompt();
    const uint8_t key = TakeBet(console::normalCursor);
    CloseBetPrompt();
    if (key != console::keyEsc && coinsPlayed == 0) {
        coinsPlayed = 1;
        ShowCoinsPlayed();
        HighlightCoinColumn(1);
        engine::TakeFromStake(coinValue());
        showMoney();
    }
    return key != console::keyEsc;
}

uint8_t TakeBet(uint16_t cursorShape) {
    console::saveCursorPos();
    const rules::Money undo = rules::tableRules.stake;
    coinsPlayed = 0;
    ShowCoinsPlayed();
    ShowBetAmount();
    ShowStatus(kBetStatus);
    uint8_t key;
    do {
        console::restoreCursorPos();
        console::setCursorShape(cursorShape);
        key = console::upperKey(console::readKeyCode());
        console::setCursorShape(console::hiddenCursor);
        if (key == 'I' || key == '+') insertCoin();
        else if (key == '-') takeCoinBack();
        else if (key >= '1' && key <= '5') betCoins(key - '0');
        else if (key == console::keyF1) viewer::viewDocument("GEMDRAW.HLP", "PLAYING", false, true);
    } while (isBettingKey(key));
    if (key == console::keyEsc) rules::tableRules.stake = undo;
    return key;
}

void HoldAndDraw() {
    using namespace console;
    selected = 1;
    if (const std::string notice = stats::takeNotice(); !notice.empty()) flashNotice(notice);
    for (;;) {
        ShowBuck(selected);
        const uint8_t key = upperKey(readKeyCode());
        if (key == keyUp || key == 'H') {
            holdCard(selected);
            selected = rightOf(selected);
        } else if (key == keyDown || key == 'D') {
            markForDrawing(selected);
            selected = rightOf(selected);
        } else if (key == keyRight || key == ' ') {
            selected = rightOf(selected);
        } else if (key == keyLeft) {
            selected = leftOf(selected);
        } else if (key == 'R' || key == keyDel) {
            for (int i = 1; i <= 5; ++i)
                if (cardAt(i).held == 0) holdCard(i);
        } else if (key == 'T' || key == keyIns) {
            SuggestHolds();
        } else if (key == keyF1) {
            viewer::viewDocument("GEMDRAW.HLP", "BUCK", false, true);
        } else if (key == keyF2) {
            tester::OpenTester();
        } else if (key == keyF4) {
            flashNotice(stats::toggleTrainer());
        } else if (key == keyF5) {
            console::showPanel("Statistics", stats::statisticsPanelLines(), "\x1b");
        } else if (key == keyEnter || key == '+') {
            if (!stats::approveDraw(console::showPanel)) continue;
            Draw();
            stats::countDrawnHand();
            return;
        } else if (key == keyEsc) {
            // The hand is abandoned; its bet stays taken.
            stats::countAbandonedHand();
            tableOpen = false;
            return;
        }
    }
}

void Draw() {
    EraseBuck(selected);
    EraseDrawCards();
    for (int i = 1; i <= 5; ++i) {
        if (cardAt(i).held != 0) continue;
        engine::DealCard(i);
        engine::DealTick();
        console::setCursorShape(console::hiddenCursor);
        console::drawTextCard(kCardRow, cardColumn(i), engine::rankLabel, engine::suitLabel, true);
        engine::PacingPause();
        if (console::cardText) WriteCardText(i);
    }
    engine::EvaluateHand();
    ShowResult();
    if (engine::evaluation.winner) PayOut();
}

void PayOut() {
    rules::Money shown = rules::tableRules.stake;
    engine::ComputePayout();
    engine::CreditPayout();
    if (rules::delaysOn) {
        const rules::Money step = coinsPlayed * coinValue();
        // A waiting key ends the count-up and stays for the next bet.
        for (int n = 0; n < 21 && !console::keyWaiting(); ++n) {
            if (cents(shown + step) > cents(rules::tableRules.stake)) break;
            shown += step;
            ShowStakeValue(shown);
            engine::PayoutTick();
            console::delayMs(250);
        }
    }
    ShowStake();
}

void SuggestHolds() {
    const int value = engine::evaluation.handValue;
    const int cls = value / 100;
    const int keyRank = value % 100;
    int secondRank = 0;
    switch (cls) {
        case engine::HighCard:
        case engine::OnePair:
        case engine::Trips:
        case engine::Fours:
            break;
        case engine::TwoPairs:
            secondRank = engine::evaluation.secondValue % 100;
            break;
        default:
            return;  // a made hand keeps what it has
    }
    for (int i = 1; i <= 5; ++i) {
        const engine::Card& c = cardAt(i);
        const bool keep = c.rank == keyRank || c.rank == engine::kJokerRank || (secondRank != 0 && c.rank == secondRank);
        if (keep) {
            if (c.held == 0) holdCard(i);
        } else {
            markForDrawing(i);
        }
    }
}

void resetTextPlay() {
    lastCoinsPlayed = 1;
    tableOpen = false;
    selected = 1;
    resetTextTable();
}

}  // namespace texttable
