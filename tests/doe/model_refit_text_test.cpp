// The silent refits of a fitted model and the column-list text.
#include "doe/core/fitted_models.h"
#include "doe/core/model_refit_text.h"
#include "support/two_factor_design.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelRefitTextTest, ResponseSurfaceRefit) {
    CmDesignBlock d = designOf(DESIGN_CENTRAL_COMPOSITE);
    d.termCodes = {1, 2, 11, 22, 12};
    CmDOEFittedModels table;
    CmDesignAnalysis a;
    a.responseColumns = {9};
    a.terms = {true, true, true, false, true};
    mStoreAnalysisModels(table, d, a, {});
    EXPECT_EQ(mBuildRSRegressFitText(d, table, true, 9, 12), "RSRegress C9 = C4 C5 C4*C4 C4*C5;\n"
                                                             "  Quadratic C12;\n"
                                                             "  InUnit 1 0;\n"
                                                             "  Levels 10.5 20 1 2 ; \n"
                                                             "Brief 0.\n");
}

TEST(ModelRefitTextTest, FactorialRefit) {
    CmDesignBlock d = designOf(DESIGN_FF_FULL);
    CmDOEFittedModels table;
    CmDesignAnalysis a;
    a.responseColumns = {9};
    a.terms = {true, false};
    a.blocksInModel = true;
    a.centreTerm = true;
    mStoreAnalysisModels(table, d, a, {"A", "B", "AB"});
    EXPECT_EQ(mBuildFFactorialFitText(d, table, 9, 12, AnalysisTextContext{}), "FFactorial C9 = C5*C6 C5;\n"
                                                                               "  Blocks C4;\n"
                                                                               "  FitC;\n"
                                                                               "  InUnit 1;\n"
                                                                               "  Levels 10.5 20.0;\n"
                                                                               "  CTPT C3;\n"
                                                                               "  Factorial C12;\n"
                                                                               "  Brief 0.\n");
}

TEST(ModelRefitTextTest, ColumnLists) {
    const auto nameOf = [](INT4 c) { return c == 2 ? std::string("Yield") : std::string(); };
    EXPECT_EQ(mColumnListText({1, 2, 3}, true, nameOf), "C1 'Yield' C3 ");
    EXPECT_EQ(mColumnListText({1, 2, 3}, false, nameOf), "C1 C2 C3 ");
    std::vector<INT4> many;
    for (INT4 c = 100; c < 130; ++c)
        many.push_back(c);
    EXPECT_NE(mColumnListText(many, false, nameOf).find("&\n"), std::string::npos);
}

} // namespace
