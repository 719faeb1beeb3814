// The fitted-model tables: models recorded per response, refits in place, the 101st response
// over model 0, lookups that fall back to model 0, and the model's terms as text.
#include "doe/core/fitted_models.h"

#include <gtest/gtest.h>

namespace {

CmDesignBlock surfaceDesign() {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_CENTRAL_COMPOSITE;
    d.factorCount = 2;
    d.termCodes = {1, 2, 11, 22, 12};
    return d;
}

CmDesignAnalysis analysisOf(std::vector<INT4> responses, std::vector<bool> terms) {
    CmDesignAnalysis a;
    a.responseColumns = std::move(responses);
    a.terms = std::move(terms);
    return a;
}

TEST(FittedModelsTest, RecordsRefitsAndTheFullTable) {
    CmDOEFittedModels table;
    const CmDesignBlock d = surfaceDesign();
    mStoreAnalysisModels(table, d, analysisOf({8, 9}, {true, true, false, false, true}), {});
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_TRUE(mIsTermIncluded(table, 9, 5));
    EXPECT_FALSE(mIsTermIncluded(table, 9, 3));
    // A refit replaces the model in place.
    mStoreAnalysisModels(table, d, analysisOf({9}, {true, false, true, true, true}), {});
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_TRUE(mIsTermIncluded(table, 9, 3));
    EXPECT_EQ(mGetTermsText(table, d, 9), "A AA BB AB ");
    // A response without a model is answered by model 0.
    EXPECT_EQ(mGetTermsText(table, d, 50), "A B AB ");
    for (INT4 r = 100; r < 198; ++r)
        mStoreAnalysisModels(table, d, analysisOf({r}, {true}), {});
    ASSERT_EQ(table.entries.size(), kMaxFittedModels);
    mStoreAnalysisModels(table, d, analysisOf({500}, {false, true}), {});
    EXPECT_EQ(table.entries.size(), kMaxFittedModels);
    EXPECT_EQ(table.entries.front().key, 500);
}

TEST(FittedModelsTest, FactorialModelsAsText) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_FF_FULL;
    d.factorCount = 3;
    d.version = "DOE_VERSION_3";
    CmDesignAnalysis a = analysisOf({7}, {true, false, true});
    a.blocksInModel = true;
    CmDOEFittedModels table;
    mStoreAnalysisModels(table, d, a, {"A", "B", "C", "AB", "AC"});
    EXPECT_TRUE(mHasBlocks(table, 7));
    EXPECT_FALSE(mHasCenterPoint(table, 7));
    EXPECT_TRUE(mHasSeveralTerms(table, d, 7));
    EXPECT_EQ(mGetTermsText(table, d, 7), "AB AC A C ");
    std::string text = "FFactorial C7 = ";
    mAppendModelText(text, table, d, 7);
    EXPECT_EQ(text, "FFactorial C7 = C5*C6 C5*C7 C5 C7;\n");
}

} // namespace
