// The text table drawn on a headless console, with the rules of a fresh start.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "console/flags.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "platform/cp437.h"
#include "rules/rules.h"
#include "tests/support/console_fixture.h"
#include "texttable/layout.h"
#include "texttable/play.h"

namespace testing_support {

// "KS" is the King of spades, "TH" the Ten of hearts, "JK" the joker.
inline engine::Card card(const std::string& name) {
    if (name == "JK") return engine::Card{engine::kJokerRank, engine::kJokerSuit, 1};
    const std::string ranks = "23456789TJQKA";
    const std::string suits = "HDCS";
    return engine::Card{static_cast<uint8_t>(ranks.find(name[0]) + 1), static_cast<uint8_t>(suits.find(name[1]) + 3),
                        1};
}

class TableTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        rules::resetRules();
        engine::resetCards();
        texttable::resetTextPlay();
        console::cardText = false;
        rules::ApplyGenerous();
        rules::ApplyDefaults();
    }
    void TearDown() override {
        console::cardText = false;
        ConsoleTest::TearDown();
    }

    // The screen in memory as UTF-8.
    static std::string u8(int col, int row, int len) { return platform::cp437ToUtf8(textAt(col, row, len)); }

    // Puts five cards in the hand as dealt (all held) and draws their faces.
    static void setHand(std::initializer_list<const char*> names) {
        int i = 0;
        for (const char* n : names) {
            engine::hand.place[static_cast<size_t>(++i)] = card(n);
            texttable::DrawCardFace(i);
        }
        engine::hand.dealtCount = static_cast<uint8_t>(i);
    }

    // Places the named cards on top of the pack, so the next deal gives them.
    static void stackPack(std::initializer_list<const char*> names) {
        engine::fillPack();
        int i = 0;
        for (const char* n : names) {
            const engine::Card want = card(n);
            for (int k = 1; k <= 53; ++k) {
                auto& c = engine::deck.cards[static_cast<size_t>(k)];
                if (c.rank == want.rank && c.suit == want.suit) {
                    std::swap(c, engine::deck.cards[static_cast<size_t>(++i)]);
                    break;
                }
            }
        }
        engine::deck.nextCard = 1;
    }
};

// Amounts in whole cents, as the money checks compare them.
inline long long cents(double m) { return std::llround(m * 100.0); }

// What a final hand pays, from the table of the rules; worked out here on its
// own rather than through the engine's payout.
inline double expectedPayout(int handValue, int coins) {
    const auto& r = rules::tableRules;
    if (handValue < 200 + r.minPairRank) return 0;
    const double bet = coins * r.coinValue;
    if (handValue < 300) return bet;
    const int i = handValue / 100 - 3;
    double pay = r.payoffs[static_cast<size_t>(i)] * bet;
    if (i == 9 && coins == 5) pay += r.jackpotBonus;
    return pay;
}

}  // namespace testing_support
