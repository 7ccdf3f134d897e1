#include "history/keeping.h"

#include <algorithm>

#include "engine/evaluate.h"
#include "engine/payout.h"
#include "history/deals.h"
#include "history/practice.h"
#include "history/store.h"
#include "platform/local_time.h"
#include "rules/rules.h"

namespace history {

namespace {

// Hands waiting for a step that kept nothing (another game held the folder
// too long) are kept by the next; a run that can keep none does not hoard.
constexpr size_t kMostWaiting = 1000;

}  // namespace

void prepareHand(const std::array<engine::Card, 5>& dealt, uint8_t heldMask, const analysis::Advice* advice,
                 bool givenUp) {
    if (!analysis::isValidHand(dealt.data())) return;
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, engine::coinsPlayed);
    analysis::Advice worked;
    if (!advice) {
        worked = analysis::adviseHand(dealt.data(), pays);
        advice = &worked;
    }
    HandRecord h;
    h.at = platform::localDateTime();
    setRules(h, pays);
    h.dealt = dealt;
    h.heldMask = heldMask & 31;
    setJudgement(h, *advice);
    h.givenUp = givenUp;
    h.final = dealt;
    if (!givenUp) {
        for (size_t p = 0; p < 5; ++p)
            h.final[p] = engine::Card{engine::hand.place[p + 1].rank, engine::hand.place[p + 1].suit, 0};
        h.finalClass = static_cast<uint8_t>(engine::evaluation.handValue / 100);
        h.paid = engine::evaluation.winner ? engine::payout : 0;
    }
    h.stakeAfter = rules::tableRules.stake;
    // Never a line the file's reader would refuse (a hand the table did not
    // finish, as in a test of a screen alone): that would cost the history.
    HandRecord check = h, back;
    check.number = 1;
    std::string why;
    if (!decodeRecord(encodeRecord(check), back, why)) return;
    practice.lastHand = h;
    practice.lastHandPractice = false;
    practice.haveLastHand = true;
    practice.waiting.push_back(std::move(h));
    if (practice.waiting.size() > kMostWaiting) practice.waiting.erase(practice.waiting.begin());
}

void keepInStep(platform::FileStep& step, size_t hands) {
    std::vector<HandRecord>& waiting = practice.waiting;
    if (waiting.size() > hands) waiting.erase(waiting.begin(), waiting.end() - static_cast<std::ptrdiff_t>(hands));
    if (waiting.empty()) return;
    std::vector<HandRecord> kept = waiting;
    const Added a = addHands(step, kept, practice.lastNumber);
    if (!a.keptAs.empty()) practice.notice = "History unreadable, kept as " + a.keptAs + "; it starts afresh";
    if (!a.result) {
        if (!practice.historySaveTold) {
            practice.historySaveTold = true;
            practice.notice =
                std::string("The history could not be saved in ") + kHistoryFileName + ": " + a.result.reason;
        }
    } else {
        practice.lastNumber = a.number;
        practice.lastHand.number = a.number;
    }
}

}  // namespace history
