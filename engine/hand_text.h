// Hands written as text on the command line ("AS KD 10h jk 2c"), and one
// hand a line from standard input, for --evaluate and --advise alike.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/cards.h"

namespace engine {

// "AS", "td", "10H", "JK": a card, or false for anything else.
bool parseCardText(std::string_view token, Card& out);
// "TD", "AS", "JK", appended.
void appendCardText(std::string& line, const Card& c);

// A token as it goes into a message: bytes outside printable ASCII as \xNN,
// cut with "..." to at most 20 characters.
std::string shownToken(std::string_view token);

// Five cards separated by blanks, or false with the error in `error` (bad
// card, card given twice, two jokers, not five), naming the bad token.
bool parseHandText(std::string_view text, std::array<Card, 5>& cards, std::string& error);

// Reads standard input a block at a time and hands each line that is not
// blank to `answer`, which appends its output (without the line end) and
// returns false for a bad line; that output then starts with "error: ". A
// line is held whole only up to 4096 bytes: a longer one is "error: line too
// long". What has come is written before waiting for more. Returns 2 after a
// bad line, else 0.
int AnswerEachLine(const std::function<bool(std::string_view line, std::string& out)>& answer);

}  // namespace engine
