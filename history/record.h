// The hand history: one record for every hand drawn or given up, and the text
// of GEMDRAW.HIS, a version line and then one line a hand, oldest first.
//
//   gemdraw-history 1
//   hand=17 at=2026-01-05T10:25:03+01:00 pays=2,3,5,8,20,35,100,400,200,800 min-pair=K
//     bonus=10000 coin=1 coins=5 dealt=KH,KS,9D,2C,JK held=HHDDH best=HHDDH
//     ev-played=3.0185 ev-best=3.0185 drawn=4D,7C made=three_of_a_kind paid=15 stake=512.5
//
// (one line in the file; the fields always in this order, separated by one
// blank). Holds are written place by place, H held and D drawn; best lists
// the holds tied for the best, separated by commas. The EVs are per coin bet,
// the bonus included (1 is an even game); amounts are dollars, written as the
// shortest text that reads back as the same number. The hand made is named
// as every output for scripts names it (engine::handClassKey); a hand given
// up has drawn=- and made=given_up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "engine/cards.h"
#include "rules/money.h"
#include "rules/rules.h"

namespace history {

struct HandRecord {
    uint64_t number = 0;  // 1, 2, 3 ... in the order the hands were played
    std::string at;       // local date and time, "2026-01-05T10:25:03+01:00"
    // The rules the hand was played under.
    rules::PayoffTable payoffs{};
    uint8_t minPairRank = 12;  // 1 = Two .. 13 = Ace
    rules::Money jackpotBonus = 0;
    rules::Money coinValue = 1;
    uint8_t coins = 1;                    // 1..5
    std::array<engine::Card, 5> dealt{};  // places 1..5 as dealt (held flags 0)
    uint8_t heldMask = 31;                // bit p-1: place p held
    std::vector<uint8_t> bestHolds;       // the holds tied for the best, as the advice lists them
    double evPlayed = 0;                  // per coin bet
    double evBest = 0;
    bool givenUp = false;
    std::array<engine::Card, 5> final{};  // the hand after the draw (the dealt hand when given up)
    uint8_t finalClass = 0;               // HandClass of the final hand; 0 when given up
    rules::Money paid = 0;
    rules::Money stakeAfter = 0;

    bool operator==(const HandRecord&) const = default;
};

// The rules of the hand from the pays it was analysed under.
void setRules(HandRecord& h, const analysis::Pays& pays);
analysis::Pays paysOfRecord(const HandRecord& h);
// The advice's part: the best holds and what the best and the held hold
// return.
void setJudgement(HandRecord& h, const analysis::Advice& advice);

// A misplay: a hold worth less than the best, beyond a tie (never a hand
// given up).
bool isMisplay(const HandRecord& h);
// What the misplay cost in coins per coin bet (0 for a best hold).
double costPerCoin(const HandRecord& h);
// The best hold the advice shows first.
uint8_t firstBestMask(const HandRecord& h);
bool isBestHold(const HandRecord& h, uint8_t mask);
// The cards that came in at the drawn places, in place order.
std::vector<engine::Card> drawnCards(const HandRecord& h);

constexpr const char* kHistoryFileName = "GEMDRAW.HIS";
constexpr const char* kHistoryVersionLine = "gemdraw-history 1";
// The file keeps the last kKeepHands hands: when it reaches kKeepHands +
// kDropBlock, the oldest kDropBlock go at once, so most hands only add a line.
constexpr size_t kKeepHands = 10000;
constexpr size_t kDropBlock = 1000;
constexpr size_t kMaxLineBytes = 512;
constexpr size_t kMaxFileBytes = (kKeepHands + kDropBlock + 1) * kMaxLineBytes;

// One hand's line, without its end.
std::string encodeRecord(const HandRecord& h);
// Strictly: every field in its place with a value the game could have
// written, the cards distinct, the hand made what the final cards make.
bool decodeRecord(std::string_view line, HandRecord& out, std::string& why);

// The whole file.
std::string encodeHistory(const std::vector<HandRecord>& hands);
struct DecodedHistory {
    std::vector<HandRecord> hands;
    // Bytes of a last line without its end: a write cut off by a kill or a
    // power cut, the hand that was being played. Left out of hands.
    size_t tornBytes = 0;
};
// False (with why, "line 4: bad value for 'dealt'") for a file that is not
// this version's, has a bad line, hands out of order or is too large. Only
// the last line may be torn.
bool decodeHistory(std::string_view text, DecodedHistory& out, std::string& why);

// The hands a file keeps once one more is added to these: the last
// kKeepHands when that one makes kKeepHands + kDropBlock, else all.
size_t handsToDrop(size_t handsInFile);

}  // namespace history
