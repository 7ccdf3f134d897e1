// gemdraw --evaluate: what five cards make, from the command line or one hand
// a line from standard input.
#include "engine/evaluate.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "engine/cards.h"
#include "engine/hand_text.h"
#include "engine/payout.h"
#include "rules/rules.h"

namespace commands {

namespace {

// What a line says after its cards, by the packed value of the hand (class
// << 4 | deciding rank): the same for every hand of that value, so made
// once. A hand's value follows from its lookup key (its ranks and whether
// its natural cards share a suit), so each key is evaluated once too; the
// threads share what was found (two may find the same, and write the same).
struct Answers {
    std::vector<std::atomic<uint8_t>> packedOfKey = std::vector<std::atomic<uint8_t>>(engine::handkey::kSize);
    std::array<std::string, 256> tail;

    Answers() {
        for (int cls = engine::HighCard; cls <= engine::Jackpot; ++cls)
            for (int rank = 0; rank <= 15; ++rank) {
                // As EvaluateHand names and judges the hand.
                const int value = 100 * cls + rank;
                std::string& t = tail[static_cast<size_t>(cls << 4 | rank)];
                t += '\t';
                t += engine::handClassKey[static_cast<size_t>(cls)];
                t += "\t\"";
                t += engine::handClassName[static_cast<size_t>(cls)];
                t += "\"\t\"";
                t += engine::handDetailOf(value);
                t += "\"\t";
                t += std::to_string(value);
                t += '\t';
                t += engine::handPays(value, rules::tableRules.minPairRank) ? "pays" : "does not pay";
            }
    }

    const std::string& tailOf(uint32_t key, const std::array<engine::Card, 5>& cards) {
        uint8_t packed = packedOfKey[key].load(std::memory_order_relaxed);  // 0: not yet
        if (packed == 0) {
            const int16_t value = engine::handValueOfCards(cards.data());
            packed = static_cast<uint8_t>((value / 100) << 4 | (value % 100));
            packedOfKey[key].store(packed, std::memory_order_relaxed);
        }
        return tail[packed];
    }
};

// By character: the rank (1..13) or suit (3..6) a card's letter names, 0
// for none.
struct Letters {
    uint8_t rank[256] = {}, suit[256] = {};
    constexpr Letters() {
        const char ranks[] = "23456789TJQKA", suits[] = "HDCS";
        for (int i = 0; i < 13; ++i) {
            rank[static_cast<uint8_t>(ranks[i])] = static_cast<uint8_t>(i + 1);
            rank[static_cast<uint8_t>(ranks[i] | 0x20)] = static_cast<uint8_t>(i + 1);  // lower case ('2' stays)
        }
        for (int i = 0; i < 4; ++i) {
            suit[static_cast<uint8_t>(suits[i])] = static_cast<uint8_t>(i + 3);
            suit[static_cast<uint8_t>(suits[i] | 0x20)] = static_cast<uint8_t>(i + 3);
        }
    }
};
constexpr Letters kLetters;

struct Hand {
    std::array<engine::Card, 5> cards;
    uint32_t key = 0;  // engine::handkey::indexOf
};

// The line almost every hand comes as: five cards of two letters each, one
// blank between ("AS KD jk 2c TH"). Anything else goes the long way, which
// also says what is wrong.
bool quickHand(std::string_view text, Hand& h) {
    if (text.size() != 14) return false;
    uint64_t seen = 0, sum = 0, either = 0;
    for (size_t k = 0; k < 5; ++k) {
        const uint8_t a = static_cast<uint8_t>(text[3 * k]), b = static_cast<uint8_t>(text[3 * k + 1]);
        if (k < 4 && text[3 * k + 2] != ' ') return false;
        uint8_t rank = kLetters.rank[a], suit = kLetters.suit[b];
        if ((a | 0x20) == 'j' && (b | 0x20) == 'k') rank = engine::kJokerRank, suit = engine::kJokerSuit;
        if (rank == 0 || suit == 0) return false;
        const uint64_t bit = uint64_t{1} << (rank * 4 + suit - 3);
        if (seen & bit) return false;
        seen |= bit;
        h.cards[k] = engine::Card{rank, suit, 0};
        const uint64_t term = engine::handkey::cardTerms.term[suit * 256u + rank];
        sum += term;
        either |= term;
    }
    h.key = engine::handkey::indexOfTerms(sum, either);
    return true;
}

// A quick line's letters as the answer writes them: its bytes are all below
// 0x80, and only the lower-case letters reach 0x60; each of those loses 0x20.
// No byte carries into the next.
uint64_t capitals(uint64_t letters) {
    constexpr uint64_t k20 = 0x2020202020202020, k80 = 0x8080808080808080;
    return letters & ~(((letters + k20) & k80) >> 2);
}

// One hand, its tokens separated by blanks: appends its result line (no
// line end), or the error without "error: " and returns false.
bool evaluateLine(Answers& answers, std::string_view text, std::string& line) {
    Hand h;
    char shown[14];
    if (quickHand(text, h)) {
        // Eight letters at a time (the two words overlap).
        uint64_t front, back;
        std::memcpy(&front, text.data(), 8);
        std::memcpy(&back, text.data() + 6, 8);
        front = capitals(front);
        back = capitals(back);
        std::memcpy(shown, &front, 8);
        std::memcpy(shown + 6, &back, 8);
    } else {
        std::string error;
        if (!engine::parseHandText(text, h.cards, error)) {
            line += error;
            return false;
        }
        h.key = engine::handkey::indexOf(h.cards.data());
        std::string cards;
        for (size_t k = 0; k < 5; ++k) {
            if (k) cards += ' ';
            engine::appendCardText(cards, h.cards[k]);
        }
        std::memcpy(shown, cards.data(), sizeof shown);
    }
    line.append(shown, sizeof shown);
    line += answers.tailOf(h.key, h.cards);
    return true;
}

}  // namespace

int runEvaluate(const CommandLine& command) {
    // Whether a hand pays is the rules' question.
    readRulesInForce(command);
    const unsigned threads = threadsOf(command);
    const auto answers = std::make_unique<Answers>();
    auto answer = [&](std::string_view text, std::string& line, unsigned) {
        return evaluateLine(*answers, text, line);
    };
    if (readsStandardInput(command)) return answerEachLine(answer, threads);
    std::string line;
    if (!answer(joinedWords(command), line, 0)) return refuse(line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace commands
