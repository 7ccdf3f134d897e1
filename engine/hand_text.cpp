/*
 * Turns typed card text into Card values and back, and builds the texts for holds and error
 * messages. parseHandText splits a line at blanks, gives each token to parseCardText and quotes a
 * bad one through shownToken. Ranks run from 1 for the two to 13 for the ace, so a character's
 * position in the lookup strings gives its code, in both directions.
 */
#include "engine/hand_text.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

constexpr size_t kMaxShown = 20;  // characters of a bad token echoed back

char upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace

bool parseCardText(std::string_view t, Card& out) {
    if (t.size() == 2 && upper(t[0]) == 'J' && upper(t[1]) == 'K') {
        out = Card{kJokerRank, kJokerSuit, 0};
        return true;
    }
    char rank, suit;
    if (t.size() == 2) {
        rank = upper(t[0]);
        suit = upper(t[1]);
    } else if (t.size() == 3 && t[0] == '1' && t[1] == '0') {
        rank = 'T';
        suit = upper(t[2]);
    } else {
        return false;
    }
    // The order of both strings fixes the codes and has to match appendCardText. For "10h", T
    // stands at position 8 and gives rank 9, and H at position 0 gives suit 3.
    static constexpr std::string_view ranks = "23456789TJQKA";
    static constexpr std::string_view suits = "HDCS";  // codes 3..6
    const auto r = ranks.find(rank);
    const auto s = suits.find(suit);
    if (r == std::string_view::npos || s == std::string_view::npos) return false;
    out = Card{static_cast<uint8_t>(r + 1), static_cast<uint8_t>(s + 3), 0};
    return true;
}

void appendCardText(std::string& line, const Card& c) {
    if (c.rank == kJokerRank) {
        line += "JK";
        return;
    }
    static const char ranks[] = "23456789TJQKA";
    static const char suits[] = "HDCS";
    // Needs a natural card, rank 1..13 and suit 3..6, as neither index is checked.
    line += ranks[c.rank - 1];
    line += suits[c.suit - 3];
}

std::string holdText(const Card* five, unsigned mask, CardNames names) {
    std::string text;
    for (int p = 0; p < 5; ++p) {
        if (!(mask >> p & 1)) continue;
        if (!text.empty()) text += ' ';
        if (names == CardNames::Typed) {
            appendCardText(text, five[p]);
        } else {
            std::string rank, suit;
            labelsOf(five[p], rank, suit);
            text += rank + suit;
        }
    }
    if (text.empty()) return names == CardNames::Typed ? "nothing" : "nothing (draw five)";
    return text;
}

std::string shownToken(std::string_view token) {
    std::string out;
    size_t fits = 0;  // how much of `out` stays when it has to be cut
    for (const char ch : token) {
        const auto b = static_cast<unsigned char>(ch);
        char piece[5] = {ch, '\0'};
        if (b < 0x20 || b >= 0x7F) std::snprintf(piece, sizeof piece, "\\x%02X", b);
        out += piece;
        // Remembers the last end of a whole piece that leaves room for the three dots, so a \xNN
        // is never split. Sixteen letters and two bytes of 0x80 reach 24 characters; the cut goes
        // back to 16 and the result has 19.
        if (out.size() <= kMaxShown - 3) fits = out.size();
        if (out.size() > kMaxShown) break;
    }
    if (out.size() > kMaxShown) out.replace(fits, std::string::npos, "...");
    return out;
}

namespace {

// A line feed is not a blank here: it would become part of a token.
bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

}  // namespace

bool parseHandText(std::string_view text, std::array<Card, 5>& cards, std::string& error) {
    size_t count = 0;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i == text.size()) break;
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        const std::string_view tok = text.substr(start, i - start);
        Card c;
        if (!parseCardText(tok, c)) {
            error = "bad card '" + shownToken(tok) + "'";
            return false;
        }
        // Only the first five cards are stored, so later ones are compared with those alone.
        // Counting goes on past five so that the error can give the real number.
        for (size_t k = 0; k < std::min<size_t>(count, 5); ++k) {
            if (cards[k].rank == c.rank && cards[k].suit == c.suit) {
                error = (c.rank == kJokerRank ? "two jokers '" : "card given twice '") + shownToken(tok) + "'";
                return false;
            }
        }
        if (count < 5) cards[count] = c;
        ++count;
    }
    if (count != 5) {
        error = "a hand is five cards, not " + std::to_string(count);
        return false;
    }
    return true;
}

}  // namespace engine
