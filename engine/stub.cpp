// Placeholder for the engine until its own sources land.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cards.h"
#include "engine/money.h"

namespace engine {
Deck deck;
Hand hand;
void resetCards() {}
void setFixedSeed(bool, uint64_t) {}
std::string FormatMoney(Money amount, int width) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.2f", width, amount);
    return buf;
}
}  // namespace engine
namespace engine {
int RunEvaluateCommand(const std::vector<std::string>&) { return -1; }
}
