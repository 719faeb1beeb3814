// The columns Display Design leaves out of its sort are kept as the fourth text of the design's
// analysis record, so that they travel with the worksheet; writing them changes no other byte.
#include "doe/core/analysis_command_text.h"

#include <gtest/gtest.h>

TEST(ExcludedColumnsRecordTest, TheTextIsTheRecordsFourthAndNothingElseChanges) {
    CmDesignAnalysis a;
    a.responses = "Yield";
    a.covariates = "C9";
    a.residualVariables = "C10";
    a.responseColumns = {8};
    a.terms = {true, false, true};
    std::vector<uint8_t> record = mEncodeAnalysisBlock(a, {});
    const std::vector<uint8_t> before = record;
    mSetExcludedColumnsText(record, "C8 'Lot number'");
    ASSERT_EQ(record.size(), before.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (i < 28 + 3 * 512 || i >= 28 + 4 * 512) {
            ASSERT_EQ(record[i], before[i]) << "byte " << i;
        }
    }
    const CmDesignAnalysis back = mDecodeAnalysisBlock(record);
    EXPECT_EQ(back.excludedColumns, "C8 'Lot number'");
    EXPECT_EQ(back.responses, "Yield");
    EXPECT_EQ(back.residualVariables, "C10");
    // The analysis dialogs' own encoding keeps it.
    EXPECT_EQ(mDecodeAnalysisBlock(mEncodeAnalysisBlock(back, record)).excludedColumns, "C8 'Lot number'");
    mSetExcludedColumnsText(record, "");
    EXPECT_EQ(mDecodeAnalysisBlock(record).excludedColumns, "");
}
