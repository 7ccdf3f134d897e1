// The trainer's box on a misplayed draw, against a brute force of every draw
// of the dealt hand worked out here; and the play figures of the statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "graphics/bgi.h"
#include "rules/rules.h"
#include "stats/stats.h"
#include "tests/stats/stats_box.h"
#include "tests/support/harness.h"
#include "trainer/trainer.h"

using testing_support::boxFigure;
using testing_support::handNow;
using testing_support::money;
using testing_support::percent;
using testing_support::run;
using testing_support::TempDir;

namespace {

// Half a dollar a coin makes the three-coin bet 1.50, which is the bare 1.5 that turns EV per bet
// into dollars in the tests below. Changing the coin means changing those factors too.
constexpr double kCoin = 0.5;
// Indexed by hand class less 3, so entry 0 pays class 3 and entry 9 pays class 12. Class 2, the
// paying pair, has no entry because perBet returns the bet for it.
constexpr int kPayoffs[10] = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
constexpr double kBonus = 10000;

// Writes the rules the game will read, from the same constants that perBet pays by. If the two
// drifted apart, the brute force would be judging another game. The trainer is not set here: the
// tests turn it on with --trainer.
void writeRules(bool graphics) {
    rules::TableRules r;
    r.graphicsOn = graphics ? 1 : 0;
    for (int i = 0; i < 10; ++i) r.payoffs[static_cast<size_t>(i)] = kPayoffs[i];
    r.jackpotBonus = kBonus;
    r.coinValue = kCoin;
    r.delayFactor = 0;
    r.minPairRank = 12;
    testing_support::writeRulesFile(r);
}

// Bets returned per bet by a final hand of this value with these coins.
double perBet(int handValue, int coins) {
    // The hundreds of a hand value are its class and the rest ranks it within the class, so 211
    // pays nothing and 212 gives the bet back. The 12 has to match minPairRank in writeRules.
    if (handValue < 200 + 12) return 0;
    const int cls = handValue / 100;
    if (cls == 2) return 1;
    double pay = kPayoffs[cls - 3];
    // The bonus is in dollars and the result in bets, so it is divided by the bet: 10000 / (5 *
    // 0.5) adds 4000 bets to the 800. The tests here bet three coins and never reach it.
    if (cls == 12 && coins == 5) pay += kBonus / (coins * kCoin);
    return pay;
}

// Every hold of the dealt hand by brute force: each draw from the 48 unseen
// cards, in turn, evaluated and paid.
std::array<double, 32> everyHold(const std::array<engine::Card, 5>& dealt, int coins) {
    // Both tables may deal the same hand: it is worked out once.
    static std::map<std::pair<std::vector<int>, int>, std::array<double, 32>> done;
    // The key keeps the cards in dealt order, because the bits of a hold stand for places: the
    // same five cards in another order need their own entry. The payoffs are not in the key, which
    // works only while they are constants.
    std::vector<int> key;
    for (const auto& c : dealt) key.push_back(c.rank * 8 + c.suit);
    if (const auto it = done.find({key, coins}); it != done.end()) return it->second;
    std::vector<engine::Card> unseen;
    for (int s = 3; s <= 6; ++s)
        for (int r = 1; r <= 13; ++r)
            unseen.push_back(engine::Card{static_cast<uint8_t>(r), static_cast<uint8_t>(s), 0});
    unseen.push_back(engine::Card{engine::kJokerRank, engine::kJokerSuit, 0});
    // The joker makes 53 cards, and taking out the five dealt leaves 48. Only rank and suit are
    // compared, so whatever the third member holds in a dealt card cannot keep that card in the
    // deck.
    std::erase_if(unseen, [&](const engine::Card& c) {
        return std::any_of(dealt.begin(), dealt.end(),
                           [&](const engine::Card& d) { return d.rank == c.rank && d.suit == c.suit; });
    });
    std::array<double, 32> ev{};
    // Bit p of the mask holds place p + 1. Drawing five alone takes 1,712,304 hands, and the 32
    // holds together 2,869,685, which is why the result is kept for the next call.
    for (unsigned mask = 0; mask < 32; ++mask) {
        std::array<engine::Card, 5> hand;
        int held = 0;
        // Held cards are packed at the front and the drawn ones follow from index `held`, so the
        // hand evaluated is not in table order.
        for (int p = 0; p < 5; ++p)
            if (mask & (1u << p)) hand[static_cast<size_t>(held++)] = dealt[static_cast<size_t>(p)];
        const int draw = 5 - held;
        const int n = static_cast<int>(unseen.size());
        double sum = 0;
        long long draws = 0;
        // Every set of `draw` unseen cards, as ascending indices.
        std::array<int, 5> at{};
        for (int k = 0; k < draw; ++k) at[static_cast<size_t>(k)] = k;
        for (;;) {
            for (int k = 0; k < draw; ++k)
                hand[static_cast<size_t>(held + k)] = unseen[static_cast<size_t>(at[static_cast<size_t>(k)])];
            sum += perBet(engine::tableValueOfCards(hand.data()), coins);
            ++draws;
            // Index k can go no higher than n - draw + k. The rightmost one still below its limit
            // moves up and those after it restart just behind it: with two cards drawn from 48,
            // {0, 47} is followed by {1, 2}, and {46, 47} is the last. When all five are held k
            // starts at -1, so the hand is paid once and `draws` is 1, never zero.
            int k = draw - 1;
            while (k >= 0 && at[static_cast<size_t>(k)] == n - draw + k) --k;
            if (k < 0) break;
            ++at[static_cast<size_t>(k)];
            for (int j = k + 1; j < draw; ++j) at[static_cast<size_t>(j)] = at[static_cast<size_t>(j - 1)] + 1;
        }
        ev[mask] = sum / static_cast<double>(draws);
    }
    done[{key, coins}] = ev;
    return ev;
}

// A card as the table names it: rank and suit symbol, the joker JKR.
std::string named(const engine::Card& c) {
    // The joker is named before the tables are used, as it has no entry in them. Ranks count from
    // 1 for the deuce, so 12 is the king, the lowest paying pair in these rules; suits start at 3,
    // hence the blanks.
    if (c.rank == engine::kJokerRank) return "JKR";
    static const char* const ranks[] = {"", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char* const suits[] = {"", "", "", "♥", "♦", "♣", "♠"};
    return std::string(ranks[c.rank]) + suits[c.suit];
}

// Cards are named in place order with one space between them, and an empty hold has its own
// wording. The box is searched for this exact text, so the two must agree to the letter.
std::string holdNamed(const std::array<engine::Card, 5>& dealt, unsigned mask) {
    std::string s;
    for (int p = 0; p < 5; ++p)
        if (mask & (1u << p)) {
            if (!s.empty()) s += ' ';
            s += named(dealt[static_cast<size_t>(p)]);
        }
    return s.empty() ? "nothing (draw five)" : s;
}

std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
std::string fixed4(double v) { return fixed(v, 4); }

// The engine's places count from 1 and the mask's bits from 0. The shift gives the same numbering
// as everyHold, so the result can be compared with a mask directly.
unsigned heldNow() {
    unsigned mask = 0;
    for (int p = 0; p < 5; ++p)
        if (engine::hand.place[static_cast<size_t>(p + 1)].held) mask |= 1u << p;
    return mask;
}

// The keys that make the hold: H or D for each place, the buck back at 1.
std::string holdKeys(unsigned mask) {
    std::string keys;
    for (int p = 0; p < 5; ++p) keys += (mask & (1u << p)) ? 'h' : 'd';
    return keys;
}

// firstDeal and the tests must share the seed: the holds are worked out from the hand of one game
// and then played in another.
const std::vector<std::string> kArgs = {"--seed=42", "-N"};

// The first hand the seed deals at three coins.
std::array<engine::Card, 5> firstDeal(bool graphics) {
    TempDir dir;
    writeRules(graphics);
    platform::Headless h;
    std::array<engine::Card, 5> dealt{};
    h.type("g3\r");
    h.then([&] { dealt = handNow(); });
    h.type("\x1b\x1bq");
    std::vector<std::string> args = kArgs;
    if (!graphics) args.push_back("-T");
    run(h, args);
    return dealt;
}

// The line break after each row keeps a search from matching text that runs from the end of one
// row into the next.
std::string screenText(const platform::Headless& h) {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += h.row(r) + "\n";
    return all;
}

}  // namespace

// The keys and checks are queued first and carried out in order by run() at the end. The hand is
// played with its worst hold: Enter brings the box, Esc takes it away, Enter brings it again and
// one more Enter draws.
TEST(TrainerBox, AMisplayWaitsWithTheBestHoldAndItsCostEscKeepsTheHandEnterDraws) {
    for (const bool graphics : {false, true}) {
        SCOPED_TRACE(graphics ? "graphics table" : "text table");
        const std::array<engine::Card, 5> dealt = firstDeal(graphics);
        const std::array<double, 32> ev = everyHold(dealt, 3);
        const unsigned best = static_cast<unsigned>(std::max_element(ev.begin(), ev.end()) - ev.begin());
        const unsigned worst = static_cast<unsigned>(std::min_element(ev.begin(), ev.end()) - ev.begin());
        // If all holds were worth the same there would be no misplay and no box, and the rest of
        // the test would mean nothing.
        ASSERT_GT(ev[best] - ev[worst], 1e-9);

        TempDir dir;
        writeRules(graphics);
        platform::Headless h;
        auto shown = std::make_shared<std::vector<uint16_t>>();
        auto pixels = std::make_shared<std::vector<uint8_t>>();
        auto frame = [] {
            const auto fb = graphics::framebuffer();
            return std::vector<uint8_t>(fb.pixels, fb.pixels + fb.width * fb.height);
        };
        h.type("g3\r" + holdKeys(worst));
        // The buck is moved off its starting place before the picture is taken, so the comparison
        // after Esc also covers where the buck stands.
        h.key(console::scan::Right);  // the buck on card 2
        h.then([&] {
            EXPECT_EQ(handNow(), dealt);
            *shown = h.cells();
            *pixels = frame();
        });
        h.type("\r");
        h.then([&] {
            // The draw waits: nothing was drawn, the box is up.
            EXPECT_EQ(handNow(), dealt);
            if (graphics) {
                EXPECT_TRUE(frame() != *pixels);
                return;
            }
            const std::string screen = screenText(h);
            // Any hold tied with the best may be the one named.
            bool bestNamed = false;
            for (unsigned m = 0; m < 32; ++m)
                if (ev[best] - ev[m] < 1e-12 &&
                    screen.find("Best hold:  " + holdNamed(dealt, m) + " ") != std::string::npos)
                    bestNamed = true;
            EXPECT_TRUE(bestNamed) << screen;
            const std::string yourLine = "Your hold:  " + holdNamed(dealt, worst);
            EXPECT_NE(screen.find("EV " + fixed4(ev[best]) + " per bet"), std::string::npos) << screen;
            EXPECT_NE(screen.find(yourLine), std::string::npos) << yourLine << "\n" << screen;
            EXPECT_NE(screen.find("EV " + fixed4(ev[worst]) + " per bet"), std::string::npos) << screen;
            // In bets and in dollars to the cent.
            const double coins = (ev[best] - ev[worst]) * 3;
            const std::string bets = fixed(ev[best] - ev[worst], 2);
            const std::string cost =
                "your hold costs " + bets + (bets == "1.00" ? " bet" : " bets") + " ($" + fixed(coins * kCoin, 2) + ")";
            EXPECT_NE(screen.find(cost), std::string::npos) << cost << "\n" << screen;
        });
        h.type("\x1b");
        h.then([&] {
            // Back to holding with nothing changed, the buck where it was.
            EXPECT_EQ(handNow(), dealt);
            EXPECT_EQ(heldNow(), worst);
            if (graphics) EXPECT_TRUE(frame() == *pixels);
            else EXPECT_EQ(h.cells(), *shown);
            EXPECT_EQ(stats::session.hands, 0u);
        });
        // Esc must not count as an answer to the misplay: the same hold has to bring the box up
        // again.
        h.type("\r");
        h.then([&] { EXPECT_EQ(handNow(), dealt); });
        h.type("\r");  // draw anyway
        h.then([&] {
            EXPECT_EQ(stats::session.hands, 1u);
            EXPECT_EQ(stats::session.misplays, 1u);
            // The held cards stayed; every other place has a new card.
            const auto now = handNow();
            for (size_t p = 0; p < 5; ++p) {
                if (worst & (1u << p)) {
                    EXPECT_EQ(now[p], dealt[p]);
                } else {
                    EXPECT_EQ(std::find(dealt.begin(), dealt.end(), now[p]), dealt.end()) << "place " << p + 1;
                }
            }
            // Worked out on the bet in dollars: 3 coins of 0.50.
            EXPECT_NEAR(stats::session.evBest, ev[best] * 1.5, 1e-9);
            EXPECT_NEAR(stats::session.evPlayed, ev[worst] * 1.5, 1e-9);
            EXPECT_NEAR(stats::session.misplayCost, (ev[best] - ev[worst]) * 1.5, 1e-9);
        });
        // The hand is over, so one Esc leaves the table; firstDeal, which quits in mid-hand, sends
        // two.
        h.type("\x1bq");
        std::vector<std::string> args = kArgs;
        args.push_back("--trainer");
        if (!graphics) args.push_back("-T");
        EXPECT_EQ(run(h, args), 0);
    }
}

TEST(TrainerBox, TheBestHoldDrawsAtOnceAndWithoutTheTrainerAMisplayIsOnlyCounted) {
    const std::array<engine::Card, 5> dealt = firstDeal(false);
    const std::array<double, 32> ev = everyHold(dealt, 3);
    const unsigned best = static_cast<unsigned>(std::max_element(ev.begin(), ev.end()) - ev.begin());
    const unsigned worst = static_cast<unsigned>(std::min_element(ev.begin(), ev.end()) - ev.begin());
    struct Case {
        bool trainer;
        unsigned mask;
        int misplays;
    };
    // The fourth pairing, the trainer on with the worst hold, is the test above. In these three a
    // single Enter must draw, and the count of one hand right after it shows that no box stood in
    // the way.
    for (const Case c : {Case{true, best, 0}, Case{false, worst, 1}, Case{false, best, 0}}) {
        SCOPED_TRACE(testing::Message() << "trainer " << c.trainer << ", hold " << c.mask);
        TempDir dir;
        writeRules(false);
        platform::Headless h;
        h.type("g3\r" + holdKeys(c.mask) + "\r");
        h.then([&] {
            // Drawn at once: the hand was counted.
            EXPECT_EQ(stats::session.hands, 1u);
            EXPECT_EQ(stats::session.misplays, static_cast<uint64_t>(c.misplays));
            EXPECT_NEAR(stats::session.evPlayed, ev[c.mask] * 1.5, 1e-9);
            EXPECT_NEAR(stats::session.evBest, ev[best] * 1.5, 1e-9);
        });
        // The next hand is dealt; F5 shows the play figures of the first.
        h.type(" ");
        h.key(console::scan::F5);
        h.then([&] {
            const double played = ev[c.mask] * 1.5, bestEv = ev[best] * 1.5;
            const std::string one = std::to_string(c.misplays);
            // One hand so far: the session and all time agree.
            EXPECT_EQ(boxFigure(h, "EV of holds played"), std::make_pair(money(played), money(played)));
            EXPECT_EQ(boxFigure(h, "EV of best holds"), std::make_pair(money(bestEv), money(bestEv)));
            // Accuracy is the EV played as a share of the best: 1.20 out of 1.50 shows as 80
            // percent. The divisor is above zero, since drawing five can always end in a paying
            // hand.
            const std::string accuracy = percent(100 * played / bestEv);
            EXPECT_EQ(boxFigure(h, "Play accuracy"), std::make_pair(accuracy, accuracy));
            EXPECT_EQ(boxFigure(h, "Misplays"), std::make_pair(one, one));
            const std::string cost = money(bestEv - played);
            EXPECT_EQ(boxFigure(h, "Cost of misplays"), std::make_pair(cost, cost));
        });
        h.type("\x1b\x1bq");
        std::vector<std::string> args = kArgs;
        args.push_back("-T");
        if (c.trainer) args.push_back("--trainer");
        EXPECT_EQ(run(h, args), 0);
        // Read while the case's folder still exists. The second hand was given up with Esc, and
        // the saved misplays and EV must still be those of the first hand alone.
        const stats::Loaded l = stats::loadFile();
        EXPECT_EQ(l.figures.misplays, static_cast<uint64_t>(c.misplays));
        EXPECT_NEAR(l.figures.evPlayed, ev[c.mask] * 1.5, 1e-9);
    }
}
