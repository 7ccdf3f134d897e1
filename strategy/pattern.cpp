/*
 * Turns a hold, five cards and a keep mask, into a small integer key, unpacks that key into a
 * descriptive pattern, and words patterns as chart lines. holdKey does the card work and
 * patternOfKey reads its bits back, so the two must agree on the bit layout and be given the same
 * minPairRank. projectPattern then opens the fields a tier does not speak of, and fits tests an
 * exact description against such a line. packPattern, groupOf and readingKey reduce patterns to
 * numbers for comparing, grouping and ordering, while lineName words the members of one group. The
 * functions here keep no state between calls.
 */
#include "strategy/pattern.h"

#include <bit>

#include "engine/cards.h"
#include "engine/evaluate.h"

namespace strategy {

namespace {

// Card loops test for the joker before dividing: 52 % 13 is 0, so it would otherwise pass for a
// Two of a fifth suit.
constexpr int kJoker = 52;
constexpr uint16_t kAllRanks = 0x1FFF;
constexpr uint16_t kRoyalRanks = 0x1F00;  // Ten .. Ace

// Where the packed key keeps what.
constexpr int kKindShift = 13, kSuitedBit = 16, kJokerBit = 17, kFlushBit = 18, kStraightBit = 19, kHighBit = 20;
// The kind has bits 13 to 15 of the key, so no value above 7 fits. kPat changes what the low 13
// bits mean: they then hold a hand class instead of ranks. kUnnamed comes back from patternOfKey
// as Family::none.
enum Kind : uint32_t { kDistinct = 0, kPair, kTwoPairs, kTrips, kQuads, kPat, kUnnamed };

// Bit 12 is the Ace, so window 0 joins it to bits 0 to 3, Two to Five. The others are five bits in
// a row: w = 1 gives 0x1F, Two to Six, and w = 9 gives 0x1F00, the same bits as kRoyalRanks.
constexpr uint16_t windowMask(int w) {  // 0 = Ace-Five, 9 = Ten-Ace
    return w == 0 ? static_cast<uint16_t>(1u << 12 | 0xF) : static_cast<uint16_t>(0x1Fu << (w - 1));
}

// Needs a rank from 1 to 13, as 0 would shift by a negative count. For 12, Kings, the low eleven
// bits are cleared and 0x1800 is left: King and Ace.
uint16_t highRanksFrom(int minPairRank) { return static_cast<uint16_t>(kAllRanks & ~((1u << (minPairRank - 1)) - 1)); }

Penalty fact(bool v) { return v ? Penalty::with : Penalty::without; }

// One-sided: only the line may leave the fact open. A hold whose own value is any does not fit a
// line that asks for with or without.
bool fitsPenalty(Penalty hold, Penalty line) { return line == Penalty::any || hold == line; }

// Windows of every rank set, worked out once: holdKey asks for them for
// every discard of every hold.
struct WindowTable {
    uint8_t count[1 << 13] = {};
    constexpr WindowTable() {
        // A window counts when no rank of the set lies outside it. 7 8 9 fits three (Five-Nine,
        // Six-Ten, Seven-Jack) and a lone Ace two, but the empty set fits all ten, so callers
        // check for a kept card first.
        for (unsigned ranks = 0; ranks < (1u << 13); ++ranks)
            for (int w = 0; w < 10; ++w)
                count[ranks] = static_cast<uint8_t>(count[ranks] + ((ranks & ~windowMask(w)) == 0));
    }
};
constexpr WindowTable windowTable;

}  // namespace

// The mask drops stray high bits, which keeps the index inside the table's 8,192 entries.
int windowsOf(uint16_t ranks) { return windowTable.count[ranks & kAllRanks]; }

// Makes two passes over the cards: the first collects what is kept, and the second, which needs
// the kept ranks and suits complete, judges each discard against them. A hold of all five cards
// returns in between, since it has no discards to judge.
uint32_t holdKey(const uint8_t* card, unsigned mask, int minPairRank) {
    const uint16_t high = highRanksFrom(minPairRank);
    bool joker = false;
    int held = 0;
    uint16_t heldRanks = 0, pairedRanks = 0;
    unsigned heldSuits = 0;
    uint8_t dealtOf[13] = {}, heldOf[13] = {};
    for (int j = 0; j < 5; ++j) {
        const int c = card[j];
        const bool keep = mask >> j & 1;
        if (c == kJoker) {
            joker = joker || keep;
            continue;
        }
        const int r = c % 13;
        // Counted before the keep test, so dealtOf includes the discards; comparing it with heldOf
        // later shows whether a rank was split.
        ++dealtOf[r];
        if (!keep) continue;
        // Must come before the rank's bit is set on the next line, or the first card of a rank
        // would already count as paired.
        if (heldRanks >> r & 1) pairedRanks = static_cast<uint16_t>(pairedRanks | 1u << r);
        heldRanks = static_cast<uint16_t>(heldRanks | 1u << r);
        heldSuits |= 1u << (c / 13);
        ++heldOf[r];
        ++held;
    }
    const uint32_t jokerBit = joker ? 1u << kJokerBit : 0;
    if (mask == 31) {
        engine::Card five[5];
        for (int j = 0; j < 5; ++j)
            five[j] = card[j] == kJoker ? engine::Card{engine::kJokerRank, engine::kJokerSuit, 1}
                                        : engine::Card{static_cast<uint8_t>(card[j] % 13 + 1),
                                                       static_cast<uint8_t>(card[j] / 13 + 3), 1};
        const int cls = engine::classOfCards(five);
        // Four of a kind kept with its fifth card is ruled out here and ends up unnamed; the quads
        // family is reached by holding the four alone. A made hand's class goes where the ranks
        // would be.
        const bool made = cls >= engine::Straight && cls != engine::Fours;
        return (made ? kPat : kUnnamed) << kKindShift | static_cast<uint32_t>(made ? cls : 0) | jokerBit;
    }
    // The facts about the natural cards thrown away.
    bool ofSuit = false, inWindow = false, highOut = false;
    // A single kept card counts as one suit too, so it can have a flush penalty, although the
    // suited bit is set only from two cards up.
    const bool oneSuit = held > 0 && std::popcount(heldSuits) == 1;
    for (int j = 0; j < 5; ++j) {
        const int c = card[j];
        if (c == kJoker || (mask >> j & 1)) continue;
        const int r = c % 13;
        highOut = highOut || (high >> r & 1);
        ofSuit = ofSuit || (oneSuit && (heldSuits >> (c / 13) & 1));
        // A discard of a rank already kept is no straight penalty. With 7 8 9 kept, a discarded
        // Jack is one, since 7 to J is a window; a discarded Queen is not, since 7 to Q spans six
        // ranks.
        inWindow = inWindow || (held > 0 && !(heldRanks >> r & 1) && windowsOf(heldRanks | 1u << r) > 0);
    }
    uint32_t kind = kDistinct;
    if (pairedRanks) {
        // Only every card of a rank, with nothing beside it: a pair is never
        // kept out of trips.
        for (int r = 0; r < 13; ++r)
            if ((heldRanks >> r & 1) && heldOf[r] != dealtOf[r]) return kUnnamed << kKindShift;
        // From here each kept rank is held whole. One rank gives a pair, trips or quads by its
        // count, and two ranks pass only as two pairs, so a pair with a kicker is unnamed.
        const int ranks = std::popcount(heldRanks);
        if (ranks == 1) kind = held == 2 ? kPair : held == 3 ? kTrips : kQuads;
        else if (ranks == 2 && held == 4 && pairedRanks == heldRanks) kind = kTwoPairs;
        else return kUnnamed << kKindShift;
        // The flush and straight facts are not stored for paired holds, so patternOfKey reads them
        // as without, whatever was thrown away. projectPattern relies on knowing this.
        return kind << kKindShift | heldRanks | jokerBit | (highOut ? 1u << kHighBit : 0);
    }
    // The discard facts are dropped as well: each draw of five gives key 0, and each lone joker
    // the joker bit by itself.
    if (held == 0) return jokerBit;  // draw five, or the joker alone
    return heldRanks | jokerBit | (held >= 2 && oneSuit ? 1u << kSuitedBit : 0) | (ofSuit ? 1u << kFlushBit : 0) |
           (inWindow ? 1u << kStraightBit : 0) | (highOut ? 1u << kHighBit : 0);
}

Pattern patternOfKey(uint32_t key, int minPairRank) {
    Pattern p;
    p.joker = key >> kJokerBit & 1;
    const uint32_t kind = key >> kKindShift & 7;
    const uint16_t ranks = static_cast<uint16_t>(key & kAllRanks);
    const uint16_t high = highRanksFrom(minPairRank);
    p.flushPenalty = fact(key >> kFlushBit & 1);
    p.straightPenalty = fact(key >> kStraightBit & 1);
    p.highDiscard = fact(key >> kHighBit & 1);
    switch (kind) {
        case kPat:
            p.family = Family::pat;
            p.cards = static_cast<int8_t>(p.joker ? 4 : 5);
            // In a pat key the low 13 bits are the hand class, not a rank set, so ranks stays
            // open.
            p.handClass = static_cast<int8_t>(ranks);
            return p;
        case kPair:
        case kTwoPairs:
        case kTrips:
        case kQuads:
            p.family = kind == kPair       ? Family::pair
                       : kind == kTwoPairs ? Family::twoPairs
                       : kind == kTrips    ? Family::trips
                                           : Family::quads;
            p.cards = static_cast<int8_t>(kind == kPair ? 2 : kind == kTrips ? 3 : 4);
            p.ranks = ranks;
            p.high = static_cast<int8_t>(std::popcount(static_cast<unsigned>(ranks & high)));
            return p;
        case kDistinct: break;
        default: p.family = Family::none; return p;
    }
    const int n = std::popcount(static_cast<unsigned>(ranks));
    const bool suited = key >> kSuitedBit & 1;
    // The joker counts toward the three cards a flush or straight needs. Unsuited K A has size 2
    // and can only be highCards; with the joker it has size 3, fits Ten-Ace and becomes a
    // straight.
    const int size = n + (p.joker ? 1 : 0);
    p.cards = static_cast<int8_t>(n);
    p.ranks = ranks;
    p.high = static_cast<int8_t>(std::popcount(static_cast<unsigned>(ranks & high)));
    // Guarded because windowsOf gives 10 for an empty set.
    p.windows = static_cast<int8_t>(n > 0 ? windowsOf(ranks) : 0);
    const bool allHigh = p.high == n;
    // The first match wins, so the order matters. Suited Ten-to-Ace cards also fit a window and
    // must be tested as royal before straightFlush, and flush is left with the suited cards that
    // fit no window. Two unsuited low cards without the joker fall through to none.
    if (n == 0) p.family = Family::nothing;
    else if (n == 1) p.family = Family::single;
    else if (suited && (ranks & ~kRoyalRanks) == 0) p.family = Family::royal;
    else if (suited && p.windows > 0) p.family = Family::straightFlush;
    else if (suited && size >= 3) p.family = Family::flush;
    else if (!suited && size >= 3 && p.windows > 0) p.family = Family::straight;
    else if (allHigh) p.family = Family::highCards;
    else p.family = Family::none;
    return p;
}

// Family and joker have no open value and must match exactly. The counts use -1 for open because 0
// high cards or 0 windows is a real requirement; ranks and handClass can use 0.
bool fits(const Pattern& hold, const Pattern& line) {
    return hold.family == line.family && hold.joker == line.joker && (line.cards < 0 || hold.cards == line.cards) &&
           (line.ranks == 0 || hold.ranks == line.ranks) && (line.high < 0 || hold.high == line.high) &&
           (line.windows < 0 || hold.windows == line.windows) &&
           (line.handClass == 0 || hold.handClass == line.handClass) &&
           fitsPenalty(hold.flushPenalty, line.flushPenalty) &&
           fitsPenalty(hold.straightPenalty, line.straightPenalty) && fitsPenalty(hold.highDiscard, line.highDiscard);
}

const char* tierName(Tier tier) {
    switch (tier) {
        case Tier::beginner: return "beginner";
        case Tier::intermediate: return "intermediate";
        case Tier::expert: return "expert";
    }
    return "";
}

// Starts from open fields and copies only what the tier speaks of, so holds that differ elsewhere
// come out equal. With Kings or better, a pair of Aces becomes a pair with high 1 for the
// beginner, and a pair with the Ace's rank bit for the other tiers.
Pattern projectPattern(const Pattern& hold, Tier tier) {
    Pattern p;
    p.joker = hold.joker;
    p.family = hold.family;
    const bool beginner = tier == Tier::beginner;
    switch (hold.family) {
        case Family::none:
        case Family::nothing: return p;
        case Family::pat: p.handClass = hold.handClass; return p;
        case Family::pair:
        case Family::single:
            if (beginner) p.high = hold.high;
            else p.ranks = hold.ranks;
            break;
        case Family::twoPairs:
        case Family::trips:
        case Family::quads:
            if (!beginner) p.ranks = hold.ranks;
            break;
        case Family::royal:
        case Family::highCards:
            p.cards = hold.cards;
            if (beginner) p.high = hold.high;
            else p.ranks = hold.ranks;
            break;
        case Family::straightFlush:
        case Family::straight:
            p.cards = hold.cards;
            p.windows = hold.windows;
            p.high = hold.high;
            break;
        case Family::flush:
            p.cards = hold.cards;
            p.high = hold.high;
            break;
    }
    // The none, nothing and pat families have already returned, so they carry no penalties at any
    // tier.
    if (tier == Tier::expert) {
        // Paired keys hold no flush or straight fact, and their without is only a default. Copying
        // it would print "no flush penalty" on lines where it was never examined.
        const bool distinct = hold.family != Family::pair && hold.family != Family::twoPairs &&
                              hold.family != Family::trips && hold.family != Family::quads;
        if (distinct) {
            p.flushPenalty = hold.flushPenalty;
            p.straightPenalty = hold.straightPenalty;
        }
        if (hold.family != Family::quads) p.highDiscard = hold.highDiscard;
    }
    return p;
}

// The casts to uint8_t matter: an open -1 must become 255 within its own eight bits, as sign
// extension would overwrite every field above it. Adding a field or widening one means moving the
// shifts after it.
uint64_t packPattern(const Pattern& p) {
    return static_cast<uint64_t>(p.joker) | static_cast<uint64_t>(p.family) << 1 |
           static_cast<uint64_t>(static_cast<uint8_t>(p.cards)) << 5 | static_cast<uint64_t>(p.ranks) << 13 |
           static_cast<uint64_t>(static_cast<uint8_t>(p.high)) << 26 |
           static_cast<uint64_t>(static_cast<uint8_t>(p.windows)) << 34 |
           static_cast<uint64_t>(static_cast<uint8_t>(p.handClass)) << 42 |
           static_cast<uint64_t>(p.flushPenalty) << 50 | static_cast<uint64_t>(p.straightPenalty) << 52 |
           static_cast<uint64_t>(p.highDiscard) << 54;
}

namespace {

// Families whose lines differ by the number of cards kept.
bool countsCards(Family f) {
    // For the other families groupOf puts 0 in the count's place, so a line with cards open and an
    // exact hold that has them set still share a group.
    return f == Family::royal || f == Family::straightFlush || f == Family::flush || f == Family::straight ||
           f == Family::highCards;
}

// The penalties read "without" first.
int penaltyOrder(Penalty q) { return q == Penalty::without ? 2 : q == Penalty::any ? 1 : 0; }

}  // namespace

uint32_t groupOf(const Pattern& p) {
    // The count takes the low seven bits, the joker bit 7, the family the bits above. Joker and
    // three to a royal is 8 << 8 | 128 | 4 = 2180. Adding 1 keeps an open -1 from going negative.
    return static_cast<uint32_t>(p.family) << 8 | (p.joker ? 1u << 7 : 0) |
           static_cast<uint32_t>(countsCards(p.family) ? p.cards + 1 : 0);
}

// The + 1 turns an open -1 into 0, so open sorts after any set value. Fields higher in the number
// win outright: 2 windows with 0 high comes before 1 window with 1 high.
uint64_t readingKey(const Pattern& p) {
    // Ranks as a number: the highest rank weighs most.
    return static_cast<uint64_t>(p.handClass + 1) << 56 | static_cast<uint64_t>(p.ranks) << 40 |
           static_cast<uint64_t>(p.windows + 1) << 32 | static_cast<uint64_t>(p.high + 1) << 24 |
           static_cast<uint64_t>(penaltyOrder(p.flushPenalty)) << 4 |
           static_cast<uint64_t>(penaltyOrder(p.straightPenalty)) << 2 |
           static_cast<uint64_t>(penaltyOrder(p.highDiscard));
}

// A rank out of range picks index 0 and prints as a question mark.
char rankLetter(int rank) { return "?23456789TJQKA"[rank >= 1 && rank <= 13 ? rank : 0]; }

std::string ranksText(uint16_t ranks) {
    std::string s;
    for (int r = 13; r >= 1; --r)
        if (ranks >> (r - 1) & 1) {
            if (!s.empty()) s += ' ';
            s += rankLetter(r);
        }
    return s;
}

namespace {

std::string countText(int n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

// What the family is called, for patterns of n natural cards.
std::string headOf(const Pattern& p) {
    // These two families word their own lines: nothing names the joker itself, and pat does not
    // mention it.
    std::string s = p.joker && p.family != Family::nothing && p.family != Family::pat ? "Jkr + " : "";
    switch (p.family) {
        case Family::none: return s + "a hold of no line";
        case Family::nothing: return p.joker ? "Joker alone" : "Draw five";
        case Family::pat: return "Pat";
        case Family::single: return s + "one card";
        case Family::highCards: return s + "unsuited " + (p.ranks ? "" : std::to_string(p.cards) + " high cards");
        case Family::pair: return s + "pair";
        case Family::twoPairs: return s + "two pairs";
        case Family::trips: return s + "three of a kind";
        case Family::quads: return s + "four of a kind";
        case Family::royal: return s + std::to_string(p.cards) + " to a royal";
        case Family::straightFlush: return s + std::to_string(p.cards) + " to a straight flush";
        case Family::flush: return s + std::to_string(p.cards) + " to a flush";
        case Family::straight: return s + std::to_string(p.cards) + " to a straight";
    }
    return s;
}

const char* patName(int handClass) {
    switch (handClass) {
        case 5: return "straight";
        case 6: return "flush";
        case 7: return "full house";
        case 9: return "straight flush";
        case 10: return "five of a kind";
        case 11: return "royal flush with the joker";
        case 12: return "royal flush";
        default: return "hand";
    }
}

// The parts of a pattern its group leaves open, as words.
std::string detailOf(const Pattern& p, bool ranksAlone) {
    std::vector<std::string> parts;
    if (p.family == Family::pat) parts.push_back(p.handClass ? patName(p.handClass) : "straight or better");
    if (p.ranks) parts.push_back(ranksText(p.ranks));
    if (p.windows >= 0) parts.push_back(countText(p.windows, " window", " windows"));
    // Named ranks already show which cards are high, so the count is printed only without them. A
    // pair or single has one rank, so its count of 0 or 1 reads as low or high.
    if (p.high >= 0 && !p.ranks) {
        if (p.family == Family::pair || p.family == Family::single) parts.push_back(p.high ? "high" : "low");
        else parts.push_back(std::to_string(p.high) + " high");
    }
    auto qualifier = [&](Penalty q, const char* what) {
        if (q != Penalty::any) parts.push_back(std::string(q == Penalty::with ? "" : "no ") + what);
    };
    qualifier(p.flushPenalty, "flush penalty");
    qualifier(p.straightPenalty, "straight penalty");
    qualifier(p.highDiscard, "high discard");
    std::string s;
    for (const std::string& part : parts) {
        if (!s.empty()) s += ranksAlone ? " " : ", ";
        s += part;
    }
    return s;
}

std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

// Expects the members to be of one group and already in printing order: the head comes from the
// first alone, and the details are joined as they stand.
std::string lineName(const std::vector<Pattern>& members) {
    if (members.empty()) return "";
    const Pattern& first = members.front();
    std::string head = headOf(first);
    if (first.family == Family::nothing || first.family == Family::none) return capitalised(head);
    // Members named by their ranks alone read as a list: "Pair of 7, 6, 5".
    bool ranksAlone = true;
    // One member with open ranks or a set penalty makes this false for the whole line, which
    // changes the separators of all its details.
    for (const Pattern& m : members)
        ranksAlone = ranksAlone && m.ranks && m.flushPenalty == Penalty::any && m.straightPenalty == Penalty::any &&
                     m.highDiscard == Penalty::any;
    std::vector<std::string> details;
    for (const Pattern& m : members) details.push_back(detailOf(m, ranksAlone));
    // A lone pattern with nothing set beyond its group, such as the beginner's two pairs, prints
    // as its head without a colon.
    const bool open = details.size() == 1 && details[0].empty();
    if (first.family == Family::pat) {
        // Classes 12, 9 and 6 give "Pat royal flush, straight flush or flush". A detail is never
        // empty here, as an open class reads "straight or better".
        std::string s = "Pat ";
        for (size_t i = 0; i < details.size(); ++i)
            s += (i == 0 ? "" : i + 1 == details.size() ? " or " : ", ") + details[i];
        return s;
    }
    if (open) return capitalised(head);
    // With ranks named, this head already ends in a space, so the ranks follow it directly:
    // "Unsuited A K".
    if (first.family == Family::highCards && ranksAlone) {
        std::string s = head;
        for (size_t i = 0; i < details.size(); ++i) s += (i ? ", " : "") + details[i];
        return capitalised(s);
    }
    if (ranksAlone && (first.family == Family::pair || first.family == Family::trips || first.family == Family::quads ||
                       first.family == Family::single)) {
        std::string s = head + (first.family == Family::single ? ": " : " of ");
        for (size_t i = 0; i < details.size(); ++i) s += (i ? ", " : "") + details[i];
        return capitalised(s);
    }
    // Details with several parts contain commas themselves, so members are then set apart by
    // semicolons; plain rank lists need only commas.
    std::string s = head + ": ";
    for (size_t i = 0; i < details.size(); ++i) s += (i ? (ranksAlone ? ", " : "; ") : "") + details[i];
    return capitalised(s);
}

}  // namespace strategy
