// The game on the graphics table: the bet, the deal, the hold phase, the draw,
// the result and the payout, and help, until Esc leaves for the main menu.
#include "graphics/play.h"

#include <vector>

#include "console/console.h"
#include "console/flags.h"
#include "console/screen.h"
#include "console/termination.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "graphics/bgi.h"
#include "graphics/cards.h"
#include "graphics/panel.h"
#include "graphics/table.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "stats/trainer.h"
#include "viewer/viewer.h"

namespace graphics {

PlayState play;

namespace {

bool savedDirectVideo = true;

void takeCoins(int coins) { engine::TakeFromStake(coins * rules::tableRules.coinValue); }

void showMoney() {
    ShowBetAmount();
    ShowStake();
}

bool isBettingKey(uint8_t key) {
    return key == 'I' || key == '+' || key == '-' || (key >= '1' && key <= '5') || key == console::keyF1;
}

void moveBuckRight() { play.selected = play.selected == 5 ? 1 : play.selected + 1; }
void moveBuckLeft() { play.selected = play.selected == 1 ? 5 : play.selected - 1; }

void setHeld(int place, uint8_t held) {
    engine::hand.place[place].held = held;
    ShowCard(place);
    DrawHoldBox(place);
}

void holdAll() {
    for (int i = 1; i <= 5; ++i)
        if (engine::hand.place[i].held == 0) setHeld(i, 1);
}

void dealInto(int place) {
    engine::DealCard(place);
    engine::DealTick();
    DrawCardFace(place, engine::rankLabel, engine::hand.place[place].suit);
    engine::PacingPause();
}

// A short notice on the message line, then the line as it was.
void flashNotice(const std::string& text) {
    ShowStatus(text);
    stats::pauseForNotice();
    ShowStatus(kHoldStatus);
}

void theDraw() {
    std::vector<int> toDraw;
    for (int i = 1; i <= 5; ++i)
        if (engine::hand.place[i].held == 0) toDraw.push_back(i);
    for (int i : toDraw) ClearCardPlace(i);
    for (int i : toDraw) dealInto(i);
    engine::EvaluateHand();
    ShowResult();
    if (engine::evaluation.winner == 1) PayOut();
}

}  // namespace

void ResetCardImages() {
    cardImages = CardImages{};
    viewer::view.graphicsImagesAllocated = false;
    buckImage.clear();
    highlightedColumn = 0;
    buckAt = 0;
    hintText.clear();
    play = PlayState{};
}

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
    setup.maxColour = GetMaxColor();
    setup.maxX = GetMaxX();
    setup.maxY = GetMaxY();
    tableSetup = setup;
    ComputeCardGeometry();
    return true;
}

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
    savedDirectVideo = console::directVideo;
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
        ShowStatus(kHoldStatus);
        if (engine::coinsPlayed < 1 || engine::coinsPlayed > 5) {
            engine::coinsPlayed = play.lastCoinsPlayed;
            ShowCoinsPlayed();
            HighlightCoinColumn(engine::coinsPlayed, false);
            takeCoins(engine::coinsPlayed);
            showMoney();
        }
        play.lastCoinsPlayed = static_cast<uint8_t>(engine::coinsPlayed);
        ClearResult();
        ClearHint();
        engine::StartHand();
        for (int i = 1; i <= 5; ++i) {
            engine::hand.dealtCount = 5;
            dealInto(i);
        }
        for (int i = 1; i <= 5; ++i) DrawHoldBox(i);
        ShowHint();
        HoldAndDraw();
    }
    CloseGraphicsTable();
    console::directVideo = savedDirectVideo;
}

bool TakeFirstBet() {
    OpenBetPrompt();
    const uint8_t key = TakeBet(console::normalCursor);
    CloseBetPrompt();
    if (key != console::keyEsc && engine::coinsPlayed == 0) {
        engine::coinsPlayed = 1;
        ShowCoinsPlayed();
        HighlightCoinColumn(1, true);
        takeCoins(1);
        showMoney();
    }
    return key != console::keyEsc;
}

uint8_t TakeBet(uint16_t cursorShape) {
    const int x = GetX(), y = GetY();
    TextSettingsType settings;
    GetTextSettings(settings);
    const rules::Money undo = rules::tableRules.stake;

    engine::coinsPlayed = 0;
    ShowCoinsPlayed();
    ShowBetAmount();
    ShowStatus(kBetStatus);

    uint8_t key = 0;
    do {
        fullScreenViewport();
        MoveTo(x, y);
        if (cursorShape == console::normalCursor) BlinkCursor(settings);
        key = console::upperKey(console::readKeyCode());
        if (key == 'I' || key == '+') {
            if (engine::coinsPlayed < 5) {
                engine::CoinSound();
                ++engine::coinsPlayed;
                ShowCoinsPlayed();
                HighlightCoinColumn(engine::coinsPlayed, play.firstHand);
                takeCoins(1);
                showMoney();
            } else {
                console::beep();
            }
        } else if (key == '-') {
            if (engine::coinsPlayed > 1) {
                --engine::coinsPlayed;
                ShowCoinsPlayed();
                HighlightCoinColumn(engine::coinsPlayed, play.firstHand);
                takeCoins(-1);
                showMoney();
            } else if (play.lastCoinsPlayed > 1) {
                // The repeated bet would be more than one coin: it becomes exactly one.
                if (engine::coinsPlayed == 0) {
                    engine::coinsPlayed = 1;
                    takeCoins(1);
                }
                play.lastCoinsPlayed = 1;
                ShowCoinsPlayed();
                // Forced at the prompt: the fresh panel may show nothing where
                // highlightedColumn still says 1 from the last visit.
                HighlightCoinColumn(1, play.firstHand);
                showMoney();
            } else {
                console::beep();
            }
        } else if (key >= '1' && key <= '5') {
            const int coins = key - '0';
            const int difference = coins - engine::coinsPlayed;
            engine::coinsPlayed = static_cast<int16_t>(coins);
            ShowCoinsPlayed();
            HighlightCoinColumn(coins, play.firstHand);
            for (int k = 1; k <= coins; ++k) {
                engine::CoinSound();
                if (k < coins) console::delayMs(100);
            }
            takeCoins(difference);
            showMoney();
        } else if (key == console::keyF1) {
            ShowHelp("PLAYING", kBetStatus);
            if (!play.firstHand) {
                RedrawHint();
                ShowResult();
            }
        }
    } while (isBettingKey(key));
    if (key == console::keyEsc) rules::tableRules.stake = undo;  // the coins of this phase go back
    return key;
}

void HoldAndDraw() {
    play.selected = 1;
    play.shownAt = 0;
    if (const std::string notice = stats::takeNotice(); !notice.empty()) flashNotice(notice);
    for (;;) {
        if (play.selected != play.shownAt) {
            ShowBuck(play.selected);
            play.shownAt = play.selected;
        }
        const uint8_t key = console::upperKey(console::readKeyCode());
        if (key == console::keyUp || key == 'H') {
            setHeld(play.selected, 1);
            moveBuckRight();
        } else if (key == console::keyDown || key == 'D') {
            setHeld(play.selected, 0);
            moveBuckRight();
        } else if (key == console::keyRight || key == ' ') {
            moveBuckRight();
        } else if (key == console::keyLeft) {
            moveBuckLeft();
        } else if (key == 'R' || key == console::keyDel) {
            holdAll();
        } else if (key == 'T' || key == console::keyIns) {
            SuggestHolds();
        } else if (key == console::keyF1) {
            ShowHelp("BUCK", kHoldStatus);
            RedrawHint();
            play.shownAt = 0;
        } else if (key == console::keyF4) {
            flashNotice(stats::toggleTrainer());
        } else if (key == console::keyF5) {
            ShowPanel("Statistics", stats::statisticsPanelLines(), "\x1b");
        } else if (key == console::keyEnter || key == '+') {
            if (!stats::approveDraw(ShowPanel)) continue;
            theDraw();
            stats::countDrawnHand();
            return;
        } else if (key == console::keyEsc) {
            stats::countAbandonedHand();
            play.tableOpen = false;  // the hand is abandoned; its bet stays taken
            return;
        }
    }
}

void PayOut() {
    rules::Money shown = rules::tableRules.stake;
    engine::ComputePayout();
    engine::CreditPayout();
    const rules::Money stake = rules::tableRules.stake;
    if (rules::delaysOn) {
        const rules::Money step = engine::coinsPlayed * rules::tableRules.coinValue;
        // Half a cent of slack, so that sums of coins that binary fractions
        // cannot hold exactly still reach the final figure.
        for (int n = 0; n < 21 && !console::keyWaiting(); ++n) {
            if (shown + step > stake + 0.005) break;
            shown += step;
            ShowStakeValue(shown);
            engine::PayoutTick();
            console::delayMs(250);
        }
    }
    if (shown != stake) ShowStake();
}

void SuggestHolds() {
    const int value = engine::evaluation.handValue;
    const int handClass = value / 100;
    const int keyRank = value % 100;
    int secondRank = 0;
    if (handClass == engine::TwoPairs) secondRank = engine::evaluation.secondValue % 100;
    else if (handClass != engine::HighCard && handClass != engine::OnePair && handClass != engine::Trips &&
             handClass != engine::Fours)
        return;
    for (int i = 1; i <= 5; ++i) {
        const engine::Card& c = engine::hand.place[i];
        const bool keep = c.rank == keyRank || c.rank == engine::kJokerRank || (secondRank != 0 && c.rank == secondRank);
        if (keep) {
            if (c.held == 0) setHeld(i, 1);
        } else {
            setHeld(i, 0);
        }
    }
}

void ShowHelp(const std::string& topic, std::string_view statusText) {
    RestoreCrtMode();
    console::directVideo = savedDirectVideo;
    viewer::viewDocument("GEMDRAW.HLP", topic, false, false);
    console::directVideo = false;
    SetGraphMode(tableSetup.graphicsMode);

    DrawGraphicsTable();
    ShowStatus(statusText);
    ShowCoinsPlayed();
    DrawTableFittings();
    ShowBetAmount();
    HighlightCoinColumn(engine::coinsPlayed > 0 ? engine::coinsPlayed : play.lastCoinsPlayed, true);
    if (play.firstHand) {
        OpenBetPrompt();
    } else {
        for (int i = 1; i <= 5; ++i) ShowCard(i);
    }
}

}  // namespace graphics
