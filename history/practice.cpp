#include "history/practice.h"

#include <algorithm>
#include <cstdio>

#include "analysis/chances.h"
#include "console/screen.h"
#include "engine/evaluate.h"
#include "engine/hand_text.h"
#include "engine/payout.h"
#include "history/lines.h"
#include "history/listing.h"
#include "history/store.h"
#include "platform/journal.h"
#include "platform/local_time.h"
#include "rules/rules.h"

namespace history {

PracticeState practice;

namespace {

// The misplays of the history's hands after the queue's mark, into the
// queue. True when it changed.
bool foldHistory(ReviewQueue& q, const std::vector<HandRecord>& hands, bool restarted) {
    if (restarted) q.historyUpTo = 0;
    if (hands.empty()) return restarted;
    for (const HandRecord& h : hands)
        if (isMisplay(h))
            addMisplay(q, reviewItemOf(h.dealt, h.heldMask, firstBestMask(h), costPerCoin(h), paysOfRecord(h)));
    q.historyUpTo = hands.back().number;
    return true;
}

// A change to the queue as the file has it now (another game in this folder
// may have changed it), with the misplays played since it was last read
// (kept in the history with their hands) folded in: read and written in one
// step of the player's files.
template <typename Change>
void changeQueue(Change change) {
    platform::FileStep step;
    LoadedQueue l = loadQueue(step);
    if (l.result == Load::SetAside)
        practice.notice = "Review queue unreadable, kept as " + l.keptAs + "; it starts afresh";
    if (l.result == Load::Unreadable) {
        practice.notice = std::string(kQueueFileName) + " is unreadable; the review queue is not kept";
        practice.queueLoaded = true;  // the file stays, and is not written over
        return;
    }
    bool restarted = false;
    const std::vector<HandRecord> hands = handsAfter(step, l.queue.historyUpTo, restarted);
    bool changed = foldHistory(l.queue, hands, restarted);
    changed = change(l.queue) || changed;
    if (changed) {
        saveQueue(step, l.queue);
        platform::FileResult r = step.commit();
        if (r) r = step.filesWritten();
        if (!r && !practice.queueSaveTold) {
            practice.queueSaveTold = true;
            practice.notice = std::string("The review queue could not be saved in ") + kQueueFileName + ": " + r.reason;
        }
    }
    practice.queue = std::move(l.queue);
    practice.queueLoaded = true;
}

// The queue as the file has it now, for a deal.
ReviewQueue& freshQueue() {
    practice.queueLoaded = false;
    return reviewQueue();
}

}  // namespace

ReviewItem reviewItemOf(const std::array<engine::Card, 5>& dealt, uint8_t played, uint8_t best, double costPerCoin,
                        const analysis::Pays& pays) {
    const DealInClass d = classOfDeal(dealt);
    ReviewItem it;
    it.classIndex = d.index;
    it.played = holdInClass(played, d);
    it.best = holdInClass(best, d);
    it.cost = costPerCoin;
    // The pair of lines, where the chart of the hand's own rules is made (the
    // rules in force may have changed since it was played).
    if (const auto c = strategy::builtChart(chartPaysOf(pays), kChartTier); c && it.classIndex != kNoClass)
        linesOfMisplay(*c, dealt, played, best, it.linePlayed, it.lineBest);
    return it;
}

namespace {

std::array<engine::Card, 5> handCards() {
    std::array<engine::Card, 5> five{};
    for (size_t i = 0; i < 5; ++i)
        five[i] = engine::Card{engine::hand.place[i + 1].rank, engine::hand.place[i + 1].suit, 0};
    return five;
}

uint8_t heldMask() {
    uint8_t m = 0;
    for (int i = 1; i <= 5; ++i)
        if (engine::hand.place[static_cast<size_t>(i)].held) m = static_cast<uint8_t>(m | 1u << (i - 1));
    return m;
}

// Puts these cards next in the pack, in this order; the rest keep their
// shuffled order around them.
void stackPack(const std::array<engine::Card, 5>& five) {
    engine::Deck& d = engine::deck;
    for (size_t k = 0; k < 5; ++k) {
        const size_t at = d.nextCard + k;
        for (size_t j = at; j <= d.cardsInPack; ++j) {
            if (d.cards[j].rank == five[k].rank && d.cards[j].suit == five[k].suit) {
                std::swap(d.cards[at], d.cards[j]);
                break;
            }
        }
    }
}

// Of the classes a pair of lines decides, as many as a drill draws from: a
// sample is enough, and it is found again for each pair asked for.
constexpr size_t kPairSample = 3000;

const ClassPool* pairPool(const ReviewItem& it) {
    const auto c = madeChart();
    if (!c) return nullptr;
    if (practice.pairPoolKey != it.linePlayed + ">" + it.lineBest) {
        practice.pairPoolKey = it.linePlayed + ">" + it.lineBest;
        practice.pairPool = poolOf(classesOfPair(*c, it, practice.rng, kPairSample));
    }
    return &practice.pairPool;
}

// The pool of a close-call or line drill for the rules of this hand: found
// again when they changed. The coins only matter where the bonus is paid (a
// natural royal flush with five coins), so every other bet shares a pool.
void preparePool() {
    const analysis::Pays pays = chartPays();
    auto same = [](const analysis::Pays& a, const analysis::Pays& b) {
        return a.payoffs == b.payoffs && a.minPairRank == b.minPairRank && a.jackpotBonus == b.jackpotBonus &&
               a.coinValue == b.coinValue && a.coins == b.coins;
    };
    if (practice.kind == DrillKind::Line) {
        if (!same(practice.poolPays, pays) || practice.pool.deals() == 0)
            practice.pool = poolOf(classesOfLine(*chartNow(), practice.line));
        practice.poolPays = pays;
        return;
    }
    // Close calls: kept for five coins and for fewer, a bet changed back and
    // forth finds its pool again.
    PracticeState::ClosePool& kept = practice.closePools[pays.coins == 5 ? 1 : 0];
    if (!same(kept.pays, pays) || kept.pool.deals() == 0) {
        kept.pays = pays;
        kept.pool = closeCalls(analysis::valueClassHolds(pays));
    }
    practice.pool = kept.pool;
    practice.poolPays = pays;
}

console::Panel box(std::string title, std::vector<std::string> lines, std::string closing, std::vector<uint8_t> keys,
                   bool atTop) {
    console::Panel p{std::move(title), std::move(lines), std::move(closing), std::move(keys)};
    p.atTop = atTop;
    return p;
}

const std::vector<uint8_t> kEnterOrEsc = {console::keyEnter, console::keyEsc};

std::string percent(uint32_t part, uint32_t whole) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f%%", whole ? 100.0 * part / whole : 0.0);
    return buf;
}

}  // namespace

ReviewQueue& reviewQueue() {
    if (!practice.queueLoaded) changeQueue([](ReviewQueue&) { return false; });
    return practice.queue;
}

namespace {

// The line a line drill takes when none is chosen: the one the player's
// costliest pair of misplays should have been played by, else the line that
// decides the most deals (the last lines of the sections aside: they take
// whatever is left).
std::string lineToDrill(const strategy::Chart& chart) {
    for (const std::vector<size_t>& group : itemsByPair(reviewQueue())) {
        const ReviewItem& it = reviewQueue().items[group.front()];
        if (!it.lineBest.empty() && !classesOfLine(chart, it.lineBest).empty()) return it.lineBest;
    }
    std::string most;
    double share = -1;
    for (int s = 0; s < 2; ++s) {
        const auto& lines = chart.sections[static_cast<size_t>(s)].lines;
        for (size_t l = 0; l + 1 < lines.size(); ++l)
            if (lines[l].figures.decides > share) {
                share = lines[l].figures.decides;
                most = lineKey(lines[l].name);
            }
    }
    return most;
}

// The line for a line drill, chosen in a box: its number typed, then Enter.
bool chooseLine(BoxShower show, std::string& key) {
    const std::vector<ChartLine> all = chartLines(*chartNow());
    std::string typed;
    for (;;) {
        std::vector<std::string> lines = {"Type the number of a line, then Enter: " + typed + "_", ""};
        for (size_t i = 0; i < all.size(); ++i) {
            char buf[120];
            std::snprintf(buf, sizeof buf, "%3zu  %s%s", i + 1, all[i].section ? "(joker) " : "", all[i].name.c_str());
            lines.push_back(buf);
        }
        std::vector<uint8_t> keys = {console::keyEnter, console::keyEsc, 8};
        for (char d = '0'; d <= '9'; ++d) keys.push_back(static_cast<uint8_t>(d));
        const uint8_t k = show(box("A line of the chart", lines, "Enter=Drill it  Esc=No drill", keys, false));
        if (k == console::keyEsc) return false;
        if (k == 8 && !typed.empty()) typed.pop_back();
        if (k >= '0' && k <= '9' && typed.size() < 3) typed += static_cast<char>(k);
        if (k != console::keyEnter) continue;
        const size_t n = typed.empty() ? 0 : std::stoul(typed);
        if (n >= 1 && n <= all.size()) {
            key = all[n - 1].key;
            return true;
        }
        typed.clear();
    }
}

}  // namespace

std::string drillName(DrillKind kind) {
    switch (kind) {
        case DrillKind::Review: return "review";
        case DrillKind::Close: return "close calls";
        case DrillKind::Line: return "chart line " + practice.line.substr(0, 30);
        default: return "";
    }
}

bool drillOn() { return practice.kind != DrillKind::None; }

bool startDrill(DrillKind kind, const std::string& line) {
    if (drillOn()) endDrill();
    // Read again: the misplays played since the queue was last read come
    // into it from the history.
    if (kind == DrillKind::Review && freshQueue().items.empty()) {
        practice.notice = "The review queue is empty: your misplays go into it as you play";
        return false;
    }
    std::string chosen = line;
    if (kind == DrillKind::Line) {
        const auto c = chartNow();
        if (chosen.empty()) chosen = lineToDrill(*c);
        if (classesOfLine(*c, chosen).empty()) {
            practice.notice = "No line of the strategy chart is called " + chosen;
            return false;
        }
    }
    practice.kind = kind;
    practice.line = chosen;
    practice.rng = engine::splitStream(engine::randomWord(), 0);
    practice.pool = ClassPool{};
    practice.figures = DrillFigures{};
    return true;
}

std::vector<std::string> endDrill() {
    const DrillFigures f = practice.figures;
    std::vector<std::string> lines;
    lines.push_back("The drill (" + drillName(practice.kind) + ") is over.");
    lines.push_back("");
    char buf[120];
    std::snprintf(buf, sizeof buf, "Hands dealt         %u", f.hands);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "Held right          %u (%s)", f.right, percent(f.right, f.hands).c_str());
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "Cost of the others  %.4f bets = $%.2f", f.costPerBet, f.costDollars);
    lines.push_back(buf);
    if (practice.kind == DrillKind::Review) {
        std::snprintf(buf, sizeof buf, "Left in the queue   %zu", reviewQueue().items.size());
        lines.push_back(buf);
    }
    practice.kind = DrillKind::None;
    practice.figures = DrillFigures{};
    practice.pool = ClassPool{};
    return lines;
}

void replayNext(const HandRecord& h) {
    practice.replayNext = true;
    practice.replayCards = h.dealt;
    practice.replayNumber = h.number;
    practice.replayCoins = h.coins;
}

bool stackPracticeHand(const engine::BetState& bet) {
    practice.handIsPractice = practice.handIsReplay = false;
    std::array<engine::Card, 5> five{};
    if (practice.replayNext) {
        practice.replayNext = false;
        practice.handIsReplay = true;
        practice.deal = DrillDeal{};
        five = practice.replayCards;
        engine::coinsPlayed = practice.replayCoins;
    } else if (practice.kind == DrillKind::Review) {
        practice.deal = reviewDeal(freshQueue(), practice.rng, madeChart() ? PairPool(pairPool) : PairPool{});
        if (practice.deal.item < 0) return false;
        five = practice.deal.cards;
    } else if (practice.kind == DrillKind::Close || practice.kind == DrillKind::Line) {
        preparePool();
        practice.deal = poolDeal(practice.pool, practice.rng);
        if (practice.deal.where.index == kNoClass) return false;
        five = practice.deal.cards;
    } else {
        return false;
    }
    stackPack(five);
    practice.handIsPractice = true;
    practice.stake = bet.stakeAtStart;
    rules::tableRules.stake = practice.stake;
    return true;
}

bool inPracticeHand() { return practice.handIsPractice; }

void drawPractice(BoxShower show, void (*draw)()) {
    const std::array<engine::Card, 5> dealt = handCards();
    const uint8_t held = heldMask();
    const analysis::Pays pays = analysis::paysOf(rules::tableRules, engine::coinsPlayed);
    const analysis::Advice a = analysis::adviseHand(dealt.data(), pays);
    const bool right = a.isBest(held);
    const double cost = a.value[a.best()].perCoin - a.value[held].perCoin;
    std::vector<std::string> lines;
    char buf[120];
    if (right) std::snprintf(buf, sizeof buf, "Right: your hold is the best.");
    else std::snprintf(buf, sizeof buf, "Wrong: the best hold returns %.4f a bet more.", cost);
    lines.push_back(buf);
    lines.push_back("");
    // The box covers the cards on the text table: they are named here.
    lines.push_back("Dealt               " + engine::holdText(dealt.data(), 31, engine::CardNames::Table));
    for (const std::string& l : analysis::twoHoldsLines(a, pays, dealt.data(), held, right ? held : a.best()))
        lines.push_back(l);
    show(box(practice.handIsReplay ? "Practice hand" : "Drill", lines, "Enter or Esc draws", kEnterOrEsc, true));
    draw();
    rules::tableRules.stake = practice.stake;
    {
        // The hand for F3 between hands, as the history would show it.
        HandRecord& h = practice.lastHand;
        h = HandRecord{};
        h.at = platform::localDateTime();
        setRules(h, pays);
        h.dealt = dealt;
        h.heldMask = held;
        setJudgement(h, a);
        h.final = handCards();
        h.finalClass = static_cast<uint8_t>(engine::evaluation.handValue / 100);
        h.stakeAfter = practice.stake;
        practice.haveLastHand = true;
        practice.lastHandPractice = true;
    }

    DrillFigures& f = practice.figures;
    if (!practice.handIsReplay) {
        ++f.hands;
        f.right += right;
        if (!right) {
            f.costPerBet += cost;
            f.costDollars += cost * engine::coinsPlayed * rules::tableRules.coinValue;
        }
    }
    // The queue learns from every practice hand: a review item moves through
    // its boxes, and a wrong hold elsewhere becomes an item of its own.
    const ReviewItem asked =
        practice.deal.item >= 0 && practice.deal.item < static_cast<int>(reviewQueue().items.size())
            ? reviewQueue().items[static_cast<size_t>(practice.deal.item)]
            : ReviewItem{};
    const bool reviewed = practice.kind == DrillKind::Review && practice.deal.item >= 0 && !practice.handIsReplay;
    changeQueue([&](ReviewQueue& q) {
        bool itemAnswered = false;
        if (reviewed) {
            for (size_t i = 0; i < q.items.size() && !itemAnswered; ++i) {
                if (!sameItem(q.items[i], asked)) continue;
                answerItem(q, i, right);
                itemAnswered = true;
            }
        }
        const bool ownClass = itemAnswered && asked.classIndex == practice.deal.where.index;
        if (!right && !ownClass) addMisplay(q, reviewItemOf(dealt, held, static_cast<uint8_t>(a.best()), cost, pays));
        return itemAnswered || !right;
    });
    practice.handIsPractice = practice.handIsReplay = false;
    if (practice.kind == DrillKind::Review && practice.queue.items.empty())
        show(box("Drill", endDrill(), "Enter=Go on", kEnterOrEsc, true));
}

void abandonPractice() {
    rules::tableRules.stake = practice.stake;
    practice.handIsPractice = practice.handIsReplay = false;
}

std::string keyLine(std::string_view tableLine, bool holding) {
    // Whether the hand on the table is a practice hand; while betting,
    // whether the next one will be.
    const std::string score = std::to_string(practice.figures.right) + "/" + std::to_string(practice.figures.hands);
    std::string what;
    if (holding && practice.handIsReplay) {
        what = "Practice: hand " + std::to_string(practice.replayNumber) + " again, nothing bet";
    } else if (!holding && practice.replayNext) {
        what = "Practice next: hand " + std::to_string(practice.replayNumber) + " again";
    } else if (drillOn()) {
        what = "Drill: " + drillName(practice.kind) + " " + score + " right" +
               (holding && !practice.handIsPractice ? " from the next deal" : "") + "  F8=End";
    } else if (holding && practice.handIsPractice) {
        what = "Practice hand: nothing bet";
    } else {
        return std::string(tableLine);
    }
    return what + (holding ? "  \x11\xC4\xD9/+=Draw" : "  Esc=Exit  Any other key=Deal");
}

std::string takeNotice() {
    std::string n;
    std::swap(n, practice.notice);
    return n;
}

void drillKey(BoxShower show) {
    if (drillOn()) {
        show(box("Drill", endDrill(), "Enter=Go on", kEnterOrEsc, false));
        return;
    }
    const ReviewQueue& q = freshQueue();
    size_t due = 0;
    for (const ReviewItem& it : q.items) due += it.due <= q.turn;
    char buf[120];
    std::vector<std::string> lines;
    std::snprintf(buf, sizeof buf, "R  Review your own misplays (%zu in the queue, %zu due)", q.items.size(), due);
    lines.push_back(buf);
    std::snprintf(buf, sizeof buf, "C  Close calls: the best two holds less than %.2f a bet apart", kCloseGap);
    lines.push_back(buf);
    std::vector<uint8_t> keys = {'R', 'C', 'L', console::keyEsc};
    lines.push_back("L  A line of the strategy chart: the hands where it decides");
    lines.push_back("");
    lines.push_back("Practice hands take no money and pay none; F8 again ends the drill.");
    const uint8_t key = show(box("Drills", lines, "Esc=No drill", keys, false));
    const DrillKind kind = key == 'R'   ? DrillKind::Review
                           : key == 'C' ? DrillKind::Close
                           : key == 'L' ? DrillKind::Line
                                        : DrillKind::None;
    if (kind == DrillKind::None) return;
    std::string line;
    if (kind == DrillKind::Line && !chooseLine(show, line)) return;
    if (!startDrill(kind, line)) show(box("Drills", {takeNotice()}, "Esc=Back", kEnterOrEsc, false));
}

console::Panel lastHandPanel() {
    std::vector<std::string> lines = {"No hand has been played at the table yet."};
    std::string title = "Last hand";
    if (practice.haveLastHand) {
        lines = handLines(practice.lastHand);
        if (practice.lastHandPractice) {
            lines[0] = "A practice hand: nothing was bet or paid";
            title = "Last hand (practice)";
        }
    }
    return box(title, lines, "Esc or F3 closes", {console::keyEsc, console::keyF3}, false);
}

void resetPractice() { practice = PracticeState{}; }

}  // namespace history
