// The cards of the game: the pack of 53 with its joker, the shuffle, the
// player's hand of five places, dealing, labels, and the sounds and pauses of
// dealing, coins and payouts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

struct Card {
    uint8_t rank = 0;  // 1 = Two .. 13 = Ace, 14 = joker, 0 = empty place
    uint8_t suit = 0;  // 3 hearts, 4 diamonds, 5 clubs, 6 spades, 7 joker
    uint8_t held = 0;  // 1 held, 0 to be drawn
    bool operator==(const Card&) const = default;
};

constexpr uint8_t kJokerRank = 14;
constexpr uint8_t kJokerSuit = 7;

struct Deck {
    std::array<Card, 54> cards{};  // 1-based: cards[1..53]
    uint8_t cardsInPack = 53;
    uint8_t nextCard = 1;
};

struct Hand {
    std::array<Card, 6> place{};  // 1-based: place[1..5]
    uint8_t dealtCount = 0;
    bool handStarted = false;
};

extern Deck deck;
extern Hand hand;
// The strategy tester's copy of the pack while it is open; NewPack clears it.
extern Deck savedDeck;

extern const std::array<const char*, 15> rankName;  // [1..14]
extern const std::array<const char*, 7> suitName;   // [3..6]
extern std::string rankLabel;
extern std::string suitLabel;

// The pack in order, unshuffled: Two..Ace of hearts, diamonds, clubs, spades,
// then the joker (the first steps of NewPack).
void fillPack();
// The card at a position 0..52 of that pack (its card number).
Card packCard(int position);
void NewPack();
void Shuffle();
void StartHand();
void DealCard(int place);
void MakeLabels(int place);
// The labels of any card, as MakeLabels makes them.
void labelsOf(const Card& c, std::string& rank, std::string& suit);

void DealTick();
void PacingPause();
void CoinSound();
void PayoutTick();

// The random generator (xoshiro256**): uniform in 0..n-1 without modulo bias;
// reseeded from the time of day at full resolution, or, after
// setFixedSeed(true, N), from N and a count of reseeds, so a seeded session
// repeats exactly while its hands still differ.
void reseedRandom();
uint32_t randomBelow(uint32_t n);
void setFixedSeed(bool on, uint64_t seed);

// The same generator as a value of its own, inline for bulk work (the
// strategy tester's threads): next() and below() as the game's generator.
struct RandomStream {
    uint64_t s[4] = {0, 0, 0, 0};

    static uint64_t rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
    uint64_t next() {
        const uint64_t result = rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
    // Uniform in 0..n-1: Lemire's multiply-and-reject, exact without a
    // division in the common case.
    uint32_t below(uint32_t n) {
        if (n <= 1) return 0;
        uint64_t m = (next() >> 32) * static_cast<uint64_t>(n);
        uint32_t low = static_cast<uint32_t>(m);
        if (low < n) {
            const uint32_t threshold = static_cast<uint32_t>(-n) % n;
            while (low < threshold) {
                m = (next() >> 32) * static_cast<uint64_t>(n);
                low = static_cast<uint32_t>(m);
            }
        }
        return static_cast<uint32_t>(m >> 32);
    }
};

// 64 bits from the game's generator.
uint64_t randomWord();
// A stream of its own for part `part` of a piece of work seeded with `seed`:
// the same seed and part always give the same stream, different parts
// unrelated ones.
RandomStream splitStream(uint64_t seed, uint64_t part);

// Fresh state for a new run: empty pack and hand, generator unseeded.
void resetCards();

}  // namespace engine
