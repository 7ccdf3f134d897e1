/*
 * Builds, shuffles and deals the pack, labels its cards, and supplies the random numbers, sounds
 * and pauses of play. NewPack fills the pack, reseeds and shuffles; StartHand empties the five
 * places, reseeds and shuffles the same pack again; DealCard then copies cards into hand.place
 * from deck.nextCard onward. Game draws share the one generator in rng, while splitStream returns
 * a separate stream and leaves rng untouched.
 */
#include "engine/cards.h"

#include "console/console.h"
#include "engine/evaluate.h"
#include "engine/payout.h"
#include "rules/table_rules.h"

namespace engine {

Deck deck;
Hand hand;
Deck savedDeck;

const std::array<const char*, 15> rankName = {
    "", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Jack", "Queen", "King", "Ace", "Joker",
};
const std::array<const char*, 7> suitName = {"", "", "", "Hearts", "Diam's", "Clubs", "Spades"};
std::string rankLabel;
std::string suitLabel;

// ---------------------------------------------------------------------------
// The random generator: xoshiro256** seeded through splitmix64.

namespace {

struct RandomState {
    RandomStream stream;
    bool fixed = false;
    uint64_t seed = 0;
    uint64_t reseeds = 0;
};
RandomState rng;

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

RandomStream streamOf(uint64_t value) {
    RandomStream r;
    uint64_t x = value;
    // Each call moves x on, so the four words come from different inputs and cannot all be zero, a
    // state xoshiro256** could never leave.
    for (auto& word : r.s) word = splitmix64(x);
    return r;
}

void seedState(uint64_t value) { rng.stream = streamOf(value); }

// The sound of a tone: on for ms milliseconds, then silence.
void tone(int hz, int ms) {
    console::toneOn(hz);
    console::delayMs(ms);
    console::toneOff();
}

}  // namespace

void reseedRandom() {
    if (rng.fixed) {
        // Each reseed of a seeded session gets its own stream, so hands differ
        // while the whole session repeats exactly.
        uint64_t counter = ++rng.reseeds;
        // The counter is a copy because splitmix64 changes its argument; rng.reseeds must go up by
        // exactly one each time.
        seedState(rng.seed ^ splitmix64(counter));
    } else {
        seedState(console::timeOfDay().micros);
    }
}

uint32_t randomBelow(uint32_t n) { return rng.stream.below(n); }

uint64_t randomWord() { return rng.stream.next(); }

RandomStream splitStream(uint64_t seed, uint64_t part) {
    uint64_t counter = part;
    return streamOf(seed ^ splitmix64(counter));
}

void setFixedSeed(bool on, uint64_t seed) {
    rng.fixed = on;
    rng.seed = seed;
    // Counting from zero again makes the same seed replay the same hands.
    rng.reseeds = 0;
}

// ---------------------------------------------------------------------------
// The pack and the hand.

void fillPack() {
    deck.cards.fill(Card{});
    savedDeck.cards.fill(Card{});
    for (int i = 0; i < 53; ++i) deck.cards[static_cast<size_t>(i + 1)] = packCard(i);
    deck.cardsInPack = 53;
}

Card packCard(int position) {
    if (position == 52) return Card{kJokerRank, kJokerSuit, 0};
    // Position 25 gives rank 25 % 13 + 1 = 13 and suit 25 / 13 + 3 = 4, the Ace of diamonds.
    return Card{static_cast<uint8_t>(position % 13 + 1), static_cast<uint8_t>(position / 13 + 3), 0};
}

void NewPack() {
    fillPack();
    reseedRandom();
    Shuffle();
}

void Shuffle() {
    // A pack of one card has no other place to swap with.
    const uint32_t n = deck.cardsInPack;
    Card* cards = deck.cards.data();
    for (uint32_t i = 1; n >= 2 && i <= n; ++i) {
        uint32_t j;
        // Draws again until j differs from i, so each step moves a card.
        do {
            j = 1 + randomBelow(n);
        } while (j == i);
        const Card t = cards[i];
        cards[i] = cards[j];
        cards[j] = t;
    }
    deck.nextCard = 1;
}

// Does not refill the pack: it shuffles the cards in the order they lie, so fillPack or NewPack
// must have run since resetCards.
void StartHand() {
    hand.handStarted = true;
    for (int p = 1; p <= 5; ++p) hand.place[p] = Card{};
    deck.cardsInPack = 53;
    reseedRandom();
    Shuffle();
    Shuffle();
    Shuffle();
    hand.dealtCount = 0;
    payout = 0;
    evaluation.flushDrawCount = 0;
    evaluation.straightDrawCount = 0;
}

// The card arrives marked as held, while the pack's own copy stays as it was. dealtCount is left
// to the caller, and nextCard must not have passed the end of the pack.
void DealCard(int place) {
    const Card& c = deck.cards[deck.nextCard];
    hand.place[place] = Card{c.rank, c.suit, 1};
    MakeLabels(place);
    ++deck.nextCard;
}

void labelsOf(const Card& c, std::string& rank, std::string& suit) {
    static const char* const faces[] = {"J", "Q", "K", "A"};
    if (c.rank == kJokerRank) {
        rank = "JK";
        suit.assign(1, 'R');
        return;
    }
    // Rank 1 is the Two, so the number shown is one higher: rank 9 gives "10", and the letters
    // start at rank 10 with "J".
    if (c.rank >= 1 && c.rank <= 9) rank = std::to_string(c.rank + 1);
    else if (c.rank >= 10 && c.rank <= 13) rank = faces[c.rank - 10];
    else rank.clear();  // an empty place has no labels
    if (c.rank == 0) suit.clear();
    else suit = std::string(1, static_cast<char>(c.suit));
}

void MakeLabels(int place) { labelsOf(hand.place[place], rankLabel, suitLabel); }

// ---------------------------------------------------------------------------
// Sounds and pauses.

void DealTick() {
    // Silent or not, the tick lasts 21 ms, so dealing keeps its pace.
    if (rules::delaysOn && hand.handStarted && rules::tableRules.soundEffects) tone(123, 21);
    else console::delayMs(21);
}

void PacingPause() {
    if (!(rules::delaysOn && hand.handStarted)) return;
    if (rules::tableRules.soundEffects) tone(66, 14);
    else console::delayMs(14);
    // 16-bit arithmetic as the table has it; the pause itself is unsigned.
    const int16_t f = static_cast<int16_t>(rules::tableRules.delayFactor - 1);
    // A factor of 1 gives no pause and 4 gives 3 * 3 * 25 = 225 ms. At 38 the product, 34225,
    // turns negative in 16 bits, and the unsigned cast below brings it back to 34225.
    const int16_t pause = static_cast<int16_t>(f * f * 25);
    console::delayMs(static_cast<uint16_t>(pause));
}

void CoinSound() {
    if (rules::tableRules.soundEffects) {
        tone(528, 7);
        console::delayMs(42);
        tone(528, 7);
        console::delayMs(28);
        tone(82, 7);
    } else {
        console::delayMs(1);
    }
}

void PayoutTick() {
    if (!rules::tableRules.soundEffects) return;
    tone(728, 7);
    console::delayMs(42);
    tone(728, 7);
    console::delayMs(28);
    tone(82, 7);
}

void resetCards() {
    deck = Deck{};
    hand = Hand{};
    savedDeck = Deck{};
    rankLabel.clear();
    suitLabel.clear();
    rng = RandomState{};
    // The cleared generator state is all zeros and would yield nothing but zeros, so it is seeded
    // at once.
    seedState(0);
    evaluation = Evaluation{};
    payout = 0;
    coinsPlayed = 0;
}

}  // namespace engine
