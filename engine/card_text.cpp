/*
 * Turns card names into Card values and back. Both directions use the same rank and suit order, so
 * an index into the letters plus 1 is the rank code and plus 3 the suit code.
 */
#include "engine/card_text.h"

#include <cctype>

namespace engine {

bool parseCardText(std::string_view token, Card& out) {
    std::string t;
    for (char ch : token) t += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (t == "JK") {
        out = Card{kJokerRank, kJokerSuit, 0};
        return true;
    }
    char rank, suit;
    if (t.size() == 2) {
        rank = t[0];
        suit = t[1];
    } else if (t.size() == 3 && t.compare(0, 2, "10") == 0) {
        rank = 'T';
        suit = t[2];
    } else {
        return false;
    }
    static const std::string ranks = "23456789TJQKA";
    static const std::string suits = "HDCS";  // codes 3..6
    const auto r = ranks.find(rank);
    const auto s = suits.find(suit);
    // On failure the caller's card is left as it was.
    if (r == std::string::npos || s == std::string::npos) return false;
    // "10h" has become T and H: T is at index 8, giving rank 9, and H at index 0, giving suit 3.
    out = Card{static_cast<uint8_t>(r + 1), static_cast<uint8_t>(s + 3), 0};
    return true;
}

std::string cardText(const Card& c) {
    if (c.rank == kJokerRank) return "JK";
    static const char ranks[] = "23456789TJQKA";
    static const char suits[] = "HDCS";
    if (c.rank < 1 || c.rank > 13 || c.suit < 3 || c.suit > 6) return "??";
    return std::string{ranks[c.rank - 1], suits[c.suit - 3]};
}

}  // namespace engine
