// The trainer's settings in the rules file's spare bytes: kept and read back,
// off and judging by the EV in a file the PC game wrote.
#include <gtest/gtest.h>

#include "rules/rules.h"

TEST(RulesRecord, TheTrainersSettingsRideInTheSpareBytes) {
    rules::TableRules r;
    r.trainerOn = 1;
    r.trainerJudges = rules::kJudgeByExpertChart;
    auto rec = rules::encodeRecord(r);
    EXPECT_EQ(rec[62], 1);
    EXPECT_EQ(rec[63], rules::kJudgeByExpertChart);
    for (size_t i = 64; i < rec.size(); ++i) ASSERT_EQ(rec[i], 0) << i;
    rules::TableRules back;
    ASSERT_TRUE(rules::decodeRecord(rec.data(), rec.size(), back));
    EXPECT_EQ(back.trainerOn, 1);
    EXPECT_EQ(back.trainerJudges, rules::kJudgeByExpertChart);
    // Zeros, as the PC wrote them: off, by the EV; a byte from nowhere: by the EV.
    rec[62] = 0;
    rec[63] = 0;
    ASSERT_TRUE(rules::decodeRecord(rec.data(), rec.size(), back));
    EXPECT_EQ(back.trainerOn, 0);
    EXPECT_EQ(back.trainerJudges, rules::kJudgeByEv);
    rec[62] = 7;
    rec[63] = 200;
    ASSERT_TRUE(rules::decodeRecord(rec.data(), rec.size(), back));
    EXPECT_EQ(back.trainerOn, 1);
    EXPECT_EQ(back.trainerJudges, rules::kJudgeByEv);
}
