// The review queue: items counted once per decision, reviewed through the
// Leitner boxes until they leave, dealt by priority, and kept in a file that
// reads back and refuses what the game did not write.
#include "history/queue.h"

#include <gtest/gtest.h>

#include "analysis/paytable.h"
#include "history/deals.h"
#include "tests/history/history_support.h"

using history::ReviewItem;
using history::ReviewQueue;

namespace {

// An item for the class of these cards, the holds given on the hand's places.
ReviewItem itemOf(const std::string& hand, uint8_t played, uint8_t best, double cost, std::string lines = "") {
    const history::DealInClass d = history::classOfDeal(history_test::cards(hand));
    ReviewItem it;
    it.classIndex = d.index;
    it.played = history::holdInClass(played, d);
    it.best = history::holdInClass(best, d);
    it.cost = cost;
    if (!lines.empty()) {
        it.linePlayed = lines.substr(0, lines.find('>'));
        it.lineBest = lines.substr(lines.find('>') + 1);
    }
    return it;
}

}  // namespace

TEST(HistoryQueue, AMisplayMadeAgainIsTheSameItemCountedAgainWhateverItsSuitsAndPlaces) {
    ReviewQueue q;
    // A pair of kings held instead of the four hearts, dealt three ways.
    EXPECT_EQ(history::addMisplay(q, itemOf("KH KS 9H 2H 5H", 0b00011, 0b11101, 0.4)), 0u);
    EXPECT_EQ(history::addMisplay(q, itemOf("5S 2S KS 9S KD", 0b10100, 0b01111, 0.4)), 0u);
    EXPECT_EQ(history::addMisplay(q, itemOf("KC 9D KD 2D 5D", 0b00101, 0b11110, 0.4)), 0u);
    ASSERT_EQ(q.items.size(), 1u);
    EXPECT_EQ(q.items[0].times, 3u);
    EXPECT_DOUBLE_EQ(history::priority(q.items[0]), 1.2);
    // Another wrong hold of the same deal is another item.
    EXPECT_EQ(history::addMisplay(q, itemOf("KH KS 9H 2H 5H", 0b00001, 0b11101, 0.9)), 1u);
    // With the chart's lines, the lines decide: the same hold pair under
    // another line pair is another item.
    ReviewQueue lined;
    history::addMisplay(lined, itemOf("KH KS 9H 2H 5H", 0b00011, 0b11101, 0.4, "high-pair>4-flush"));
    history::addMisplay(lined, itemOf("KH KS 9H 2H 5H", 0b00011, 0b11101, 0.4, "high-pair>4-flush"));
    history::addMisplay(lined, itemOf("KH KS 9H 2H 5H", 0b00011, 0b11101, 0.4, "pair>4-flush"));
    ASSERT_EQ(lined.items.size(), 2u);
    EXPECT_EQ(lined.items[0].times, 2u);
}

TEST(HistoryQueue, AnItemLeavesAfterFiveRightAnswersInARowAndAWrongOneStartsItAgain) {
    ReviewQueue q;
    history::addMisplay(q, itemOf("KH KS 9H 2H 5H", 0b00011, 0b11101, 0.4));
    // Right, right, wrong, then right five times: it leaves at the last one,
    // and is due after 1, 2, 4, 8 and 16 hands in its boxes.
    const bool answers[] = {true, true, false, true, true, true, true, true};
    const int boxAfter[] = {2, 3, 1, 2, 3, 4, 5, 0};
    for (size_t k = 0; k < std::size(answers); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(history::nextItem(q), 0);
        const uint64_t turn = q.turn;
        const bool left = history::answerItem(q, 0, answers[k]);
        EXPECT_EQ(q.turn, turn + 1);
        EXPECT_EQ(left, boxAfter[k] == 0);
        if (left) break;
        EXPECT_EQ(q.items[0].box, boxAfter[k]);
        EXPECT_EQ(q.items[0].due, turn + (1u << (boxAfter[k] - 1)));
    }
    EXPECT_TRUE(q.items.empty());
    EXPECT_EQ(history::nextItem(q), -1);
}

TEST(HistoryQueue, TheNextItemIsOfThePairWithTheMostToLearnThatIsDue) {
    ReviewQueue q;
    // One costly item, and a pair of lines misplayed in three classes at a
    // smaller cost each but more in all.
    history::addMisplay(q, itemOf("AH KD 9C 4S 2H", 0b00000, 0b00011, 0.5, "draw-five>two-high"));
    history::addMisplay(q, itemOf("KH KS 9H 2H 5H", 0b00011, 0b11101, 0.3, "high-pair>4-flush"));
    history::addMisplay(q, itemOf("QH QS 9H 2H 5H", 0b00011, 0b11101, 0.35, "high-pair>4-flush"));
    history::addMisplay(q, itemOf("AH AS 9H 2H 5H", 0b00011, 0b11101, 0.25, "high-pair>4-flush"));
    const auto groups = history::itemsByPair(q);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (std::vector<size_t>{1, 2, 3}));
    EXPECT_EQ(history::nextItem(q), 2);  // the pair's costliest item
    history::answerItem(q, 2, true);
    EXPECT_EQ(history::nextItem(q), 1);  // of what is due, the pair still weighs more
    // The pair's items not due: the other one; nothing due: the one due first.
    for (size_t i : {1, 2, 3}) q.items[i].due = q.turn + 5;
    EXPECT_EQ(history::nextItem(q), 0);
    q.items[0].due = q.turn + 3;
    EXPECT_EQ(history::nextItem(q), 0);
    q.items[0].due = q.turn + 6;
    EXPECT_EQ(history::nextItem(q), 2);  // due as early as 1 and 3, and worth more
}

TEST(HistoryQueue, TheFileReadsBackAndRefusesWhatTheGameDidNotWrite) {
    ReviewQueue q;
    history::addMisplay(q, itemOf("KH KS 9H 2H 5H", 0b00011, 0b11101, 0.4));
    history::addMisplay(q, itemOf("JK 5D 6D 7D QS", 0b00001, 0b01111, 0.0123456789, "joker-only>joker-3-sf"));
    history::addMisplay(q, itemOf("KH KS 9H 2H 5H", 0b00011, 0b11101, 0.4));
    history::answerItem(q, 1, true);
    const std::string text = history::encodeQueue(q);
    ReviewQueue back;
    std::string why;
    ASSERT_TRUE(history::decodeQueue(text, back, why)) << why;
    EXPECT_EQ(back, q);
    q.historyUpTo = 17;
    EXPECT_TRUE(history::decodeQueue(history::encodeQueue(q), back, why) && back == q) << why;
    q.historyUpTo = 0;
    EXPECT_EQ(text.substr(0, text.find('\n', text.find("item"))),
              "gemdraw-review 1\nturn=1\nhistory=0\nitem cards=2H,5H,9H,KH,KD played=DDDHH best=HHHHD line-played=- "
              "line-best=- cost=0.4 times=2 box=1 due=0");

    const std::string item = text.substr(text.find("item"), text.find('\n', text.find("item")) - text.find("item"));
    auto with = [&](const std::string& from, const std::string& to) {
        std::string line = item;
        const size_t at = line.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return "gemdraw-review 1\nturn=1\nhistory=0\n" + line.replace(at, from.size(), to) + "\n";
    };
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"empty", "", "empty"},
        {"cut short", text.substr(0, text.size() - 3), "cut short"},
        {"another version", "gemdraw-review 2\nturn=0\nhistory=0\n", "not a review queue"},
        {"the history", "gemdraw-history 1\n", "not a review queue"},
        {"no turn", "gemdraw-review 1\n", "turn is missing"},
        {"a bad turn", "gemdraw-review 1\nturn=-1\n", "bad turn"},
        {"cards not of a class's own deal", with("cards=", "cards=KD,"), "'cards'"},
        {"cards out of their order", with("2H,5H", "5H,2H"), "'cards'"},
        {"suits not named as the class names them", with("2H,5H,9H,KH", "2S,5S,9S,KS"), "'cards'"},
        {"the same hold played as best", with("played=DDDHH", "played=HHHHD"), "'best'"},
        {"one line without the other", with("line-played=-", "line-played=pair"), "'line-best'"},
        {"no cost", with("cost=0.4", "cost=0"), "'cost'"},
        {"a sixth box", with("box=1", "box=6"), "'box'"},
        {"due past its box", with("due=0", "due=99"), "'due'"},
        {"an item twice", "gemdraw-review 1\nturn=1\nhistory=0\n" + item + "\n" + item + "\n", "given twice"},
        {"no history mark", "gemdraw-review 1\nturn=1\n", "history mark is missing"},
        {"a bad history mark", "gemdraw-review 1\nturn=1\nhistory=x\n", "bad history mark"},
        {"a field too many", with("due=0", "due=0 more=1"), "too many fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReviewQueue d;
        why.clear();
        EXPECT_FALSE(history::decodeQueue(c.text, d, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}
