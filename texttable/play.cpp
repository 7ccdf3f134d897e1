/*
 * Runs the game on the text table: a bet, five cards, the hold phase, the draw and the payout,
 * repeated until the player leaves. The engine decides what a key means; TakeBet and HoldAndDraw
 * pass it the key, repaint what changed and then carry out the move it returns. play.tableOpen
 * ends the loop and can be cleared from the betting or from the hold phase. The drawing functions
 * read the engine's hand and coin count, so each engine step has to come before the drawing that
 * shows it.
 */
#include "texttable/play.h"

#include "advice/advice.h"
#include "console/boxes.h"
#include "console/console.h"
#include "console/flags.h"
#include "console/panel.h"
#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/holding.h"
#include "engine/payout.h"
#include "history/practice.h"
#include "history/screen.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "tester/tester.h"
#include "texttable/layout.h"
#include "trainer/trainer.h"
#include "viewer/viewer.h"

namespace texttable {

PlayState play;

namespace {

using engine::coinsPlayed;

engine::Card& cardAt(int i) { return engine::hand.place[static_cast<size_t>(i)]; }

void showBet() {
    ShowCoinsPlayed();
    HighlightCoinColumn(coinsPlayed);
}

void showMoney() {
    ShowBetAmount();
    ShowStake();
}

// Sounds and shows what a betting key did to the coins and the stake.
void showBetMove(engine::BetMove move) {
    // The coin count and column are repainted before a named bet's sounds, and the amounts follow
    // after them.
    if (move == engine::BetMove::Refused) console::beep();
    if (!engine::changesBet(move)) return;
    if (move == engine::BetMove::AddCoin) engine::CoinSound();
    showBet();
    if (move == engine::BetMove::SetCoins) engine::namedBetSounds(coinsPlayed);
    showMoney();
}

// Paints card i as its held flag now says, with its labels.
void paintHeld(int i) {
    // The fill overwrites the rows of the card text, so the text must be written after it. A card
    // no longer held loses its text this way.
    PaintHoldState(i);
    if (cardAt(i).held != 0 && console::cardText) WriteCardText(i);
    ShowHoldLabels(i);
}

// The hold phase's key line; a drill or a practice hand says so there.
void showHoldStatus() { ShowStatus(history::keyLine(kHoldStatus, true)); }

// A short notice on the message line, then the line as it was.
void flashNotice(const std::string& text) {
    // Ends on the hold phase's key line, so it does not suit the betting phase.
    ShowStatus(text);
    console::pauseForNotice();
    showHoldStatus();
}

}  // namespace

void PlayTextTable() {
    layout.resultPos = {35, 21};
    tester::clearPreviousTest();
    DrawTextTable();
    // Must be set before the first bet is taken, because HighlightCoinColumn reads it to repaint a
    // column it remembers from an earlier opening.
    play.firstHand = true;
    play.tableOpen = TakeFirstBet();
    while (play.tableOpen) {
        // The first hand's bet was already taken in the prompt box. Later hands are bet here
        // without the box and with the cursor hidden.
        if (play.firstHand) {
            play.firstHand = false;
        } else {
            play.tableOpen = TakeBet(console::hiddenCursor) != console::keyEsc;
            if (!play.tableOpen) break;
        }
        // The old cards are cleared while engine::hand still describes them, before StartHand.
        ClearCardPlaces();
        ClearResultRows();
        showHoldStatus();
        if (engine::takeBetForDeal(play.bet)) showBet();
        showMoney();
        engine::StartHand();
        // This sits between StartHand and the deal so that a practice hand is in place before its
        // cards are dealt. The bet and the key line are redrawn to match it.
        if (history::stackPracticeHand(play.bet)) {
            showBet();
            showMoney();
            showHoldStatus();
        }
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
    // The Esc test comes first, so leaving at the prompt never puts in a coin. Any other ending
    // with no coins bet plays one.
    if (key != console::keyEsc && engine::betOneCoinIfNone()) {
        showBet();
        showMoney();
    }
    return key != console::keyEsc;
}

// The cursor position on entry is where the cursor waits for keys: behind the question when the
// prompt box is open.
uint8_t TakeBet(uint16_t cursorShape) {
    console::saveCursorPos();
    engine::startBetting(play.bet);
    ShowCoinsPlayed();
    ShowBetAmount();
    ShowStatus(history::keyLine(kBetStatus, false));
    uint8_t key;
    engine::BetMove move;
    do {
        // Showing the coins and amounts moves the cursor, so it is put back before each wait.
        console::restoreCursorPos();
        console::setCursorShape(cursorShape);
        key = console::upperKey(console::readKeyCode());
        console::setCursorShape(console::hiddenCursor);
        move = engine::pressBetKey(play.bet, key);
        showBetMove(move);
        if (move == engine::BetMove::Help) viewer::viewDocument("GEMDRAW.HLP", "PLAYING", false, true);
        switch (move) {
            case engine::BetMove::Advice: console::showPanel(history::lastHandPanel()); break;
            case engine::BetMove::Trainer: trainer::settingsKey(console::showPanel); break;
            case engine::BetMove::Statistics: console::showPanel(stats::statisticsPanel()); break;
            case engine::BetMove::Chart: trainer::showStrategyChart(true); break;
            case engine::BetMove::History:
            case engine::BetMove::Drills:
                // A hand chosen to deal again, or a drill, shows on the key line.
                if (move == engine::BetMove::History) history::showHistory();
                else history::drillKey(console::showPanel);
                ShowStatus(history::keyLine(kBetStatus, false));
                break;
            default: break;
        }
    } while (engine::bettingGoesOn(move));
    return key;
}

// Returns after a completed draw with the table still open, or with play.tableOpen cleared when
// the player leaves.
void HoldAndDraw() {
    using engine::HoldMove;
    play.selected = 1;
    ShowBuck(play.selected);  // the table whole while a notice is up
    if (const std::string notice = stats::takeNotice(); !notice.empty()) flashNotice(notice);
    if (const std::string notice = history::takeNotice(); !notice.empty()) flashNotice(notice);
    if (!play.keysNamed) flashNotice(engine::kHoldKeysNotice);
    play.keysNamed = true;
    for (;;) {
        // The last key may have moved the selection, so the buck is drawn again on each pass.
        ShowBuck(play.selected);
        const engine::HoldResult result =
            engine::pressHoldKey(play.selected, console::upperKey(console::readKeyCode()));
        for (int i : result.repaint) paintHeld(i);
        switch (result.move) {
            case HoldMove::Help: viewer::viewDocument("GEMDRAW.HLP", "BUCK", false, true); break;
            case HoldMove::Tester: tester::OpenTester(); break;
            case HoldMove::Advice: advice::showHoldAdvice(); break;
            case HoldMove::Trainer: flashNotice(trainer::toggleTrainer()); break;
            case HoldMove::Statistics: console::showPanel(stats::statisticsPanel()); break;
            case HoldMove::Chart: trainer::showStrategyChart(true); break;
            case HoldMove::History: history::showHistory(); break;
            case HoldMove::Drills:
                history::drillKey(console::showPanel);
                showHoldStatus();
                break;
            case HoldMove::Draw:
                // A practice hand is drawn at once, past the chart and the trainer's judging
                // below.
                if (history::inPracticeHand()) {
                    history::drawPractice(console::showPanel, drawAndPay);
                    return;
                }
                if (trainer::chartToWorkOut()) {
                    ShowStatus(trainer::kChartNotice);
                    // Puts the notice on the screen before the work starts; otherwise it could
                    // stay unseen until the work is over.
                    console::present();
                    trainer::workOutChart();
                    showHoldStatus();
                }
                // A false result means the draw did not go ahead, so the hand stays as it is and
                // holding continues.
                if (trainer::drawJudged(console::showPanel, drawAndPay, advice::showHoldAdvice)) return;
                break;  // back to holding
            case HoldMove::Leave:
                if (history::inPracticeHand()) history::abandonPractice();
                else trainer::countAbandonedHand();
                play.tableOpen = false;  // the hand is abandoned; its bet stays taken
                return;
            default: break;
        }
    }
}

void drawAndPay() {
    // The buck and the result share rows 21 to 23, so the buck must go before ShowResult; erased
    // later, it would blank part of the result.
    EraseBuck(play.selected);
    EraseDrawCards();
    for (int i = 1; i <= 5; ++i) {
        // The same test as in EraseDrawCards, so the places just blanked are the ones dealt again.
        if (cardAt(i).held != 0) continue;
        engine::DealCard(i);
        engine::DealTick();
        console::setCursorShape(console::hiddenCursor);
        console::drawTextCard(kCardRow, cardColumn(i), engine::rankLabel, engine::suitLabel, true);
        engine::PacingPause();
        if (console::cardText) WriteCardText(i);
    }
    // The hand is evaluated once all its replacements are in, and ShowResult and the winner test
    // both use that result. A practice hand is shown but not paid.
    engine::EvaluateHand();
    ShowResult();
    if (engine::evaluation.winner && !history::inPracticeHand()) PayOut();
}

void PayOut() {
    engine::payAndCountUp(ShowStakeValue);
    // The count-up drew amounts handed to it; this last call shows the stake as the rules now hold
    // it.
    ShowStake();
}

void SuggestHolds() {
    for (int i : engine::SuggestHolds()) paintHeld(i);
}

// Resets the drawing state too, so the remembered column and buck do not outlast the play state
// they belong to.
void resetTextPlay() {
    play = PlayState{};
    resetTextTable();
}

}  // namespace texttable
