// Cards written as text on the command line: "AS", "td", "10H", "JK".
#pragma once

#include <string>
#include <string_view>

#include "engine/cards.h"

namespace engine {

// A card from its rank (2-9, T or 10, J, Q, K, A) and suit (S, H, D, C), in
// either case, or JK for the joker; false for anything else.
bool parseCardText(std::string_view token, Card& out);
// "TD", "AS", "JK".
std::string cardText(const Card& c);

}  // namespace engine
