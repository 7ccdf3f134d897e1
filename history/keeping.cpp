#include "history/keeping.h"

#include "engine/evaluate.h"
#include "engine/payout.h"
#include "history/practice.h"
#include "history/store.h"
#include "platform/local_time.h"
#include "rules/rules.h"

namespace history {

void keepHand(const std::array<engine::Card, 5>& dealt, uint8_t heldMask, const analysis::Advice* advice,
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
    const Added a = addHand(h);
    h.number = a.number;
    practice.lastHand = h;
    practice.haveLastHand = true;
    if (!a.keptAs.empty()) practice.notice = "History unreadable, kept as " + a.keptAs + "; it starts afresh";
    if (!a.result && !practice.historySaveTold) {
        practice.historySaveTold = true;
        practice.notice = std::string("The history could not be saved in ") + kHistoryFileName + ": " + a.result.reason;
    }
    if (isMisplay(h)) queueMisplay(h.dealt, h.heldMask, firstBestMask(h), costPerCoin(h));
}

}  // namespace history
