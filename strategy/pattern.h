// The language of a strategy chart's lines: what a hold keeps, described the
// way a player reads a hand. A hold is described exactly (the joker, the kind
// of cards kept, their ranks, and three facts about the cards thrown away);
// a line is the same description with some fields left open, and takes
// every hold whose description fits it. docs/STRATEGY.md writes the
// language out for players.
//
// Cards are numbered as in the analysis: suit s, rank r (1 = Two .. 13 =
// Ace) is 13 * s + r - 1, the joker 52. A hold is a mask of five bits over
// the five cards, bit j keeping card j. A rank set is 13 bits, bit r - 1 for
// rank r.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace strategy {

enum class Family : uint8_t {
    none,           // a hold the language has no words for (a pair with a kicker, ...)
    nothing,        // no natural card kept: draw five, or the joker alone
    single,         // one natural card
    highCards,      // natural cards of different ranks, all paying ranks, not one suit, not a straight draw
    pair,           // both cards of a rank dealt exactly twice
    twoPairs,       // both pairs of two ranks dealt twice each
    trips,          // the three cards of a rank dealt three times
    quads,          // the four cards of a rank
    royal,          // cards of one suit, all Ten to Ace
    straightFlush,  // cards of one suit that fit a five-rank window
    flush,          // three or four to a flush counting the joker, fitting no window
    straight,       // three or four to a straight counting the joker, not one suit
    pat,            // all five cards kept: a straight or better
};

// A fact about the discards, open or required either way.
enum class Penalty : uint8_t { any, with, without };

struct Pattern {
    bool joker = false;  // the joker kept
    Family family = Family::none;
    int8_t cards = -1;                       // natural cards kept (-1: any number)
    uint16_t ranks = 0;                      // the ranks kept, exactly (0: open); a pair's rank, two pairs' two
    int8_t high = -1;                        // kept ranks of the lowest paying rank or above (-1: open)
    int8_t windows = -1;                     // five-rank windows the kept ranks fit, the ace low counting (-1: open)
    int8_t handClass = 0;                    // pat: the engine's hand class (0: any)
    Penalty flushPenalty = Penalty::any;     // a discard of the kept suit
    Penalty straightPenalty = Penalty::any;  // a discard that fits a window with the kept ranks
    Penalty highDiscard = Penalty::any;      // a discard of the lowest paying rank or above

    bool operator==(const Pattern&) const = default;
};

// Whether a hold's exact description fits a line's pattern.
bool fits(const Pattern& hold, const Pattern& line);

// The exact description of a hold, packed: the joker, the kind of cards, their
// ranks (a pat hand's class), whether they share a suit and the three facts
// about the discards. It fits in kKeyBits bits.
constexpr int kKeyBits = 21;
uint32_t holdKey(const uint8_t* card, unsigned mask, int minPairRank);
// The description a key stands for, with the lowest paying rank.
Pattern patternOfKey(uint32_t key, int minPairRank);
inline Pattern describeHold(const uint8_t* card, unsigned mask, int minPairRank) {
    return patternOfKey(holdKey(card, mask, minPairRank), minPairRank);
}

// Five-rank windows (Ace-Five .. Ten-Ace) holding every rank of the set.
int windowsOf(uint16_t ranks);

// The printed tiers of the chart: what each may say about a hold.
enum class Tier : uint8_t { beginner, intermediate, expert };
constexpr int kTiers = 3;
const char* tierName(Tier tier);  // "beginner", "intermediate", "expert"

// The line of a tier a hold's exact description falls in: the fields that
// tier does not speak of left open.
Pattern projectPattern(const Pattern& hold, Tier tier);

// A pattern as a 64-bit number (equal patterns, equal numbers).
uint64_t packPattern(const Pattern& p);

// Patterns shown together as one printed line when they stand next to each
// other ("Pair of 7, 6, 5"): the same family, joker and number of cards.
uint32_t groupOf(const Pattern& p);
// Within a group, the order a reader expects (higher ranks, more windows,
// more high cards first; without a penalty before with): larger first.
uint64_t readingKey(const Pattern& p);

// How a line of patterns of one group reads on the chart: "Pair of K, A",
// "Jkr + 3 to a royal: K Q J", "4 to a straight flush: 2 windows, 0 high; 1
// window, 1 high". Ranks are written 2..9 T J Q K A.
std::string lineName(const std::vector<Pattern>& members);
inline std::string patternName(const Pattern& p) { return lineName({p}); }

// Ranks as the chart writes them, "A K Q", highest first.
std::string ranksText(uint16_t ranks);
char rankLetter(int rank);  // 1..13 -> '2'..'A'

}  // namespace strategy
