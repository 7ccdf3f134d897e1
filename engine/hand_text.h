// Hands written as text on the command line ("AS KD 10h jk 2c"), for
// --evaluate and --advise alike.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/cards.h"

namespace engine {

// "AS", "td", "10H", "JK": a card, or false for anything else.
bool parseCardText(std::string_view token, Card& out);
// "TD", "AS", "JK", appended.
void appendCardText(std::string& line, const Card& c);

// How the cards of a hold are written: as they are typed on the command
// line ("AS JK"; nothing held: "nothing"), or as the tables label them, the
// suit as its symbol ("A\x06 JKR"; nothing held: "nothing (draw five)").
enum class CardNames { Typed, Table };
// The cards of the five whose bit is set in mask (bit p: five[p]), blanks between.
std::string holdText(const Card* five, unsigned mask, CardNames names);

// A token as it goes into a message: bytes outside printable ASCII as \xNN,
// cut with "..." to at most 20 characters.
std::string shownToken(std::string_view token);

// Five cards separated by blanks, or false with the error in `error` (bad
// card, card given twice, two jokers, not five), naming the bad token.
bool parseHandText(std::string_view text, std::array<Card, 5>& cards, std::string& error);

}  // namespace engine
