// Hands for the history's tests, made as the game makes them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "engine/cards.h"
#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "history/record.h"

namespace history_test {

inline std::array<engine::Card, 5> cards(const std::string& text) {
    std::array<engine::Card, 5> five{};
    std::string error;
    engine::parseHandText(text, five, error);
    return five;
}

// Five distinct cards of the pack at random.
inline std::array<engine::Card, 5> randomDeal(engine::RandomStream& rng) {
    std::array<int, 53> pack;
    for (int k = 0; k < 53; ++k) pack[static_cast<size_t>(k)] = k;
    std::array<engine::Card, 5> hand;
    for (size_t p = 0; p < 5; ++p) {
        // Step p draws from the 53 - p places not yet settled, so a card already taken can't come
        // up again; five steps are enough, and the rest of the pack stays unshuffled.
        std::swap(pack[p], pack[p + rng.below(static_cast<uint32_t>(53 - p))]);
        const int n = pack[p];
        // Numbers run suit by suit with the joker last: 40 gives rank 40 % 13 + 1 = 2 and suit 40
        // / 13 + 3 = 6.
        hand[p] = n == 52 ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 0}
                          : engine::Card{static_cast<uint8_t>(n % 13 + 1), static_cast<uint8_t>(n / 13 + 3), 0};
    }
    return hand;
}

// n hands dealt, held (best or at random), judged, drawn and paid under
// rules that change from hand to hand; every seventh given up.
inline std::vector<history::HandRecord> playedHands(int n, uint64_t seed) {
    engine::RandomStream rng = engine::splitStream(seed, 0);
    std::vector<history::HandRecord> out;
    double stake = 500;
    for (int i = 0; i < n; ++i) {
        int pack[53];
        for (int k = 0; k < 53; ++k) pack[k] = k;
        // The whole pack is shuffled, since a hand may use ten cards: five dealt and up to five
        // drawn.
        for (int k = 52; k > 0; --k) std::swap(pack[k], pack[rng.below(static_cast<uint32_t>(k + 1))]);
        auto card = [](int k) {
            return k == 52 ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 0}
                           : engine::Card{static_cast<uint8_t>(k % 13 + 1), static_cast<uint8_t>(k / 13 + 3), 0};
        };
        history::HandRecord h;
        // Numbers go 3, 6, 9, so they don't match a hand's place in the list.
        h.number = static_cast<uint64_t>(i + 1) * 3;
        // Days stay within 10 to 27 and seconds within 0 to 9, which keeps every field at its
        // fixed width without padding.
        h.at = "2026-02-" + std::to_string(10 + i % 18) + "T23:59:0" + std::to_string(i % 10) +
               (i % 2 ? "+05:30" : "-08:00");
        analysis::Pays pays;
        pays.payoffs = {2, 3, 5, 8, 20, 35, 100, 400, 200, 800};
        if (i % 3 == 1) pays.payoffs = {1, 2, 3, 5, 7, 20, 50, 200, 100, -9999};
        pays.minPairRank = 1 + i % 13;
        pays.jackpotBonus = i % 4 == 0 ? 0 : 1234.56;
        pays.coinValue = i % 5 == 0 ? 0.1 : 0.25 * (1 + i % 3);
        pays.coins = 1 + i % 5;
        history::setRules(h, pays);
        for (size_t p = 0; p < 5; ++p) h.dealt[p] = card(pack[p]);
        const analysis::Advice a = analysis::adviseHand(h.dealt.data(), pays);
        h.heldMask = static_cast<uint8_t>(i % 2 ? a.best() : rng.below(32));
        history::setJudgement(h, a);
        // Held cards, and all five of a hand given up, stay as dealt; the draw below overwrites
        // only the other places.
        h.final = h.dealt;
        h.givenUp = i % 7 == 3;
        if (!h.givenUp) {
            // Draws go on from the sixth card of the pack, so none repeats a dealt one: mask
            // 0b00011 fills places 2, 3 and 4 from pack[5], pack[6] and pack[7].
            int next = 5;
            for (size_t p = 0; p < 5; ++p)
                if (!(h.heldMask >> p & 1)) h.final[p] = card(pack[next++]);
            h.finalClass = static_cast<uint8_t>(engine::classOfCards(h.final.data()));
            h.paid = h.finalClass >= 3 ? pays.coins * pays.coinValue * pays.payoffs[h.finalClass - 3] : 0;
        }
        // The stake carries over between hands: the first bets one coin of 0.1, leaving 499.9 if
        // nothing is paid.
        stake += h.paid - pays.coins * pays.coinValue;
        h.stakeAfter = stake;
        out.push_back(h);
    }
    return out;
}

}  // namespace history_test
