// The text table drawn on a headless console, with the rules of a fresh start.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "platform/cp437.h"
#include "rules/rules.h"
#include "shell/flags.h"
#include "tests/support/console_fixture.h"
#include "texttable/layout.h"
#include "texttable/play.h"

namespace testing_support {

// "KS" is the King of spades, "TH" the Ten of hearts, "JK" the joker.
inline engine::Card card(const std::string& name) {
    if (name == "JK") return engine::Card{engine::kJokerRank, engine::kJokerSuit, 1};
    const std::string ranks = "23456789TJQKA";
    const std::string suits = "HDCS";
    return engine::Card{static_cast<uint8_t>(ranks.find(name[0]) + 1), static_cast<uint8_t>(suits.find(name[1]) + 3), 1};
}

class TableTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        rules::resetRules();
        engine::resetCards();
        texttable::resetTextPlay();
        shell::cardText = false;
        rules::ApplyGenerous();
        rules::ApplyDefaults();
    }
    void TearDown() override {
        shell::cardText = false;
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
        engine::FillPack();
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

}  // namespace testing_support
