// The game on the graphics table: the bet, the deal, the hold phase, the draw,
// the result and the payout, and help, until Esc leaves for the main menu.
#include "graphics/play.h"

#include <vector>

#include "advice/advice.h"
#include "console/console.h"
#include "console/flags.h"
#include "console/screen.h"
#include "console/termination.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/holding.h"
#include "engine/payout.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"
#include "graphics/panel.h"
#include "graphics/table.h"
#include "history/practice.h"
#include "history/screen.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "trainer/trainer.h"
#include "viewer/viewer.h"

namespace graphics {

// Shared by the functions below for one visit: tableOpen keeps the main loop going, firstHand
// marks the time before the first deal, selected and shownAt steer the marker under the cards, and
// savedDirectVideo is the console setting to give back.
PlayState play;

namespace {

void showMoney() {
    ShowBetAmount();
    ShowStake();
}

// Sounds and shows what a betting key did to the coins and the stake.
void showBetMove(engine::BetMove move) {
    if (move == engine::BetMove::Refused) console::beep();
    if (!engine::changesBet(move)) return;
    if (move == engine::BetMove::AddCoin) engine::CoinSound();
    ShowCoinsPlayed();
    // Forced at the prompt: the fresh panel may show nothing where
    // marks.highlightedColumn still says the column of the last visit.
    HighlightCoinColumn(engine::coinsPlayed, play.firstHand);
    if (move == engine::BetMove::SetCoins) engine::namedBetSounds(engine::coinsPlayed);
    showMoney();
}

// Paints the card in place as its held flag now says, with its box.
void paintHeld(int place) {
    ShowCard(place);
    DrawHoldBox(place);
}

// The label comes from engine::rankLabel, which is not kept per place, so each face is drawn
// before the next card is dealt.
void dealInto(int place) {
    engine::DealCard(place);
    engine::DealTick();
    DrawCardFace(place, engine::rankLabel, engine::hand.place[place].suit);
    engine::PacingPause();
}

// The phases' key lines; a drill or a practice hand says so there.
std::string holdStatus() { return history::keyLine(kHoldStatus, true); }
std::string betStatus() { return history::keyLine(kBetStatus, false); }

// A short notice on the message line, then the line as it was.
void flashNotice(const std::string& text) {
    ShowStatus(text);
    console::pauseForNotice();
    ShowStatus(holdStatus());
}

// The hand history on the text screen, then the table again.
void showHistory(std::string_view statusText) {
    RestoreCrtMode();
    console::directVideo = play.savedDirectVideo;
    history::showHistory();
    backToTheTable(statusText);
}

// The draw: the unheld cards replaced, the result shown, a winner paid.
void drawAndPay() {
    std::vector<int> toDraw;
    for (int i = 1; i <= 5; ++i)
        if (engine::hand.place[i].held == 0) toDraw.push_back(i);
    for (int i : toDraw) ClearCardPlace(i);
    for (int i : toDraw) dealInto(i);
    engine::EvaluateHand();
    ShowResult();
    if (engine::evaluation.winner == 1 && !history::inPracticeHand()) PayOut();
}

}  // namespace

void resetCardImages() {
    cardImages = CardImages{};
    viewer::view.graphicsImagesAllocated = false;
    marks = TableMarks{};
    play = PlayState{};
}

// InitGraph replaces Detect with the driver it found, and the switch picks the mode and colours
// from that. An unlisted driver is closed again and reported as a failure. The shared tableSetup
// is assigned only on success.
bool OpenGraphics() {
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) return false;
    TableSetup setup;
    switch (driver) {
        case EGA: setup.graphicsMode = EGAHi; break;
        case VGA: setup.graphicsMode = VGAHi; break;
        case EGA64: setup.graphicsMode = EGA64Lo; break;
        case EGAMono:
            setup.graphicsMode = EGAMonoHi;
            setup.redSuitColour = Black;
            setup.graphicsFelt = Black;
            break;
        default: CloseGraph(); return false;
    }
    SetGraphMode(setup.graphicsMode);
    setup.unit = 2;
    setup.border = 3;
    setup.margin = setup.unit;
    // The limits are read after SetGraphMode because they belong to the mode now set; VGAHi gives
    // 639 and 479.
    setup.maxColour = GetMaxColor();
    setup.maxX = GetMaxX();
    setup.maxY = GetMaxY();
    tableSetup = setup;
    ComputeCardGeometry();
    return true;
}

// Runs on the normal way out and also as the termination hook while the table is open, so it hands
// the hook back to console::exitHandler once the graphics are closed.
void CloseGraphicsTable() {
    CloseGraph();
    console::terminationHook = console::exitHandler;
}

void PlayGraphicsTable() {
    console::displayMode = OpenGraphics() ? 1 : 0;
    if (console::displayMode == 0) {
        console::graphicsAvailable = false;
        return;
    }
    console::terminationHook = CloseGraphicsTable;
    play.savedDirectVideo = console::directVideo;
    console::directVideo = false;

    DrawGraphicsTable();
    if (allPipImagesSaved()) {
        DrawTableFittings();
    } else {
        // The first visit of the run: the demonstration cards fill the image caches.
        PrimeCardImages();
        DrawTableFittings();
        for (int i = 1; i <= 5; ++i) engine::hand.place[i] = engine::Card{};
        for (int i = 1; i <= 5; ++i)
            if (engine::hand.place[i].held == 0) ClearCardPlace(i);
    }
    // The image buffers now hold their pictures for the rest of the run.
    viewer::view.graphicsImagesAllocated = true;

    play.firstHand = true;
    play.tableOpen = TakeFirstBet();
    while (play.tableOpen) {
        if (play.firstHand) {
            play.firstHand = false;
        } else {
            play.tableOpen = TakeBet(console::hiddenCursor) != console::keyEsc;
            if (!play.tableOpen) break;
        }
        for (int i = 1; i <= 5; ++i) ClearCardPlace(i);
        ShowStatus(holdStatus());
        if (engine::takeBetForDeal(play.bet)) {
            ShowCoinsPlayed();
            HighlightCoinColumn(engine::coinsPlayed, false);
            showMoney();
        }
        ClearResult();
        ClearHint();
        engine::StartHand();
        if (history::stackPracticeHand(play.bet)) {
            ShowCoinsPlayed();
            HighlightCoinColumn(engine::coinsPlayed, false);
            showMoney();
            ShowStatus(holdStatus());
        }
        for (int i = 1; i <= 5; ++i) {
            engine::hand.dealtCount = 5;
            dealInto(i);
        }
        for (int i = 1; i <= 5; ++i) DrawHoldBox(i);
        ShowHint();
        HoldAndDraw();
    }
    CloseGraphicsTable();
    console::directVideo = play.savedDirectVideo;
}

bool TakeFirstBet() {
    OpenBetPrompt();
    const uint8_t key = TakeBet(console::normalCursor);
    CloseBetPrompt();
    if (key != console::keyEsc && engine::betOneCoinIfNone()) {
        ShowCoinsPlayed();
        HighlightCoinColumn(1, true);
        showMoney();
    }
    return key != console::keyEsc;
}

uint8_t TakeBet(uint16_t cursorShape) {
    const int x = GetX(), y = GetY();
    TextSettingsType settings;
    GetTextSettings(settings);
    engine::startBetting(play.bet);
    ShowCoinsPlayed();
    ShowBetAmount();
    ShowStatus(betStatus());

    uint8_t key = 0;
    engine::BetMove move;
    do {
        fullScreenViewport();
        MoveTo(x, y);
        if (cursorShape == console::normalCursor) BlinkCursor(settings);
        key = console::upperKey(console::readKeyCode());
        move = engine::pressBetKey(play.bet, key);
        showBetMove(move);
        if (move == engine::BetMove::Help || move == engine::BetMove::History || move == engine::BetMove::Chart) {
            if (move == engine::BetMove::Help) ShowHelp("PLAYING", betStatus());
            else if (move == engine::BetMove::Chart) showChart(betStatus());
            else showHistory(betStatus());
            ShowStatus(betStatus());  // a hand chosen to deal again shows there
            if (!play.firstHand) {
                redrawHint();
                ShowResult();
            }
        }
        switch (move) {
            case engine::BetMove::Advice: graphics::showPanel(history::lastHandPanel()); break;
            case engine::BetMove::Trainer: trainer::settingsKey(graphics::showPanel); break;
            case engine::BetMove::Statistics: graphics::showPanel(stats::statisticsPanel()); break;
            case engine::BetMove::Drills:
                history::drillKey(graphics::showPanel);
                ShowStatus(betStatus());
                break;
            default: break;
        }
    } while (engine::bettingGoesOn(move));
    return key;
}

void HoldAndDraw() {
    using engine::HoldMove;
    play.selected = 1;
    ShowBuck(play.selected);  // the table whole while a notice is up
    play.shownAt = play.selected;
    if (const std::string notice = stats::takeNotice(); !notice.empty()) flashNotice(notice);
    if (const std::string notice = history::takeNotice(); !notice.empty()) flashNotice(notice);
    if (!play.keysNamed) flashNotice(engine::kHoldKeysNotice);
    play.keysNamed = true;
    for (;;) {
        if (play.selected != play.shownAt) {
            ShowBuck(play.selected);
            play.shownAt = play.selected;
        }
        const engine::HoldResult result =
            engine::pressHoldKey(play.selected, console::upperKey(console::readKeyCode()));
        for (int i : result.repaint) paintHeld(i);
        switch (result.move) {
            case HoldMove::Help:
                ShowHelp("BUCK", holdStatus());
                redrawHint();
                play.shownAt = 0;
                break;
            case HoldMove::History:
                showHistory(holdStatus());
                redrawHint();
                play.shownAt = 0;
                break;
            case HoldMove::Drills:
                history::drillKey(graphics::showPanel);
                ShowStatus(holdStatus());
                break;
            case HoldMove::Advice: showAdvice(); break;
            case HoldMove::Trainer: flashNotice(trainer::toggleTrainer()); break;
            case HoldMove::Statistics: graphics::showPanel(stats::statisticsPanel()); break;
            case HoldMove::Chart:
                showChart(holdStatus());
                redrawHint();
                play.shownAt = 0;
                break;
            case HoldMove::Draw:
                if (history::inPracticeHand()) {
                    history::drawPractice(graphics::showPanel, drawAndPay);
                    return;
                }
                if (trainer::chartToWorkOut()) {
                    ShowStatus(trainer::kChartNotice);
                    console::present();
                    trainer::workOutChart();
                    ShowStatus(holdStatus());
                }
                if (trainer::drawJudged(graphics::showPanel, drawAndPay, showAdvice)) return;
                break;  // back to holding
            case HoldMove::Leave:
                if (history::inPracticeHand()) history::abandonPractice();
                else trainer::countAbandonedHand();
                play.tableOpen = false;  // the hand is abandoned; its bet stays taken
                return;
            default: break;  // no strategy tester on this table
        }
    }
}

void PayOut() {
    engine::payAndCountUp(ShowStakeValue);
    ShowStake();
}

void SuggestHolds() {
    for (int i : engine::SuggestHolds()) paintHeld(i);
}

void ShowHelp(const std::string& topic, std::string_view statusText) {
    RestoreCrtMode();
    console::directVideo = play.savedDirectVideo;
    viewer::viewDocument("GEMDRAW.HLP", topic, false, false);
    backToTheTable(statusText);
}

// The chart in the text viewer, as the help is shown: the table is drawn
// afresh after it.
void showChart(std::string_view statusText) {
    RestoreCrtMode();
    console::directVideo = play.savedDirectVideo;
    trainer::showStrategyChart(false);
    backToTheTable(statusText);
}

void showAdvice() {
    console::Panel box = advice::holdAdvicePanel();
    box.atTop = true;  // over the payoffs, as the trainer's: the cards stay in view
    graphics::showPanel(box);
}

void backToTheTable(std::string_view statusText) {
    console::directVideo = false;
    SetGraphMode(tableSetup.graphicsMode);

    DrawGraphicsTable();
    ShowStatus(statusText);
    ShowCoinsPlayed();
    DrawTableFittings();
    ShowBetAmount();
    HighlightCoinColumn(engine::coinsPlayed > 0 ? engine::coinsPlayed : play.bet.lastCoinsPlayed, true);
    if (play.firstHand) {
        OpenBetPrompt();
    } else {
        for (int i = 1; i <= 5; ++i) ShowCard(i);
    }
}

}  // namespace graphics
