// The analysis command text of a design: the storage Name command and the FFactorial, GLM or
// RSRegress command with its subcommands.
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_command_text.h"

#include <gtest/gtest.h>

namespace {

CmDesignBlock twoLevelDesign() {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_FF_FULL;
    d.factorCount = 2;
    d.baseRuns = 4;
    d.termCodes = {1, 2, 12};
    d.factors.clear();
    for (const char* name : {"Temp", "Time"}) {
        CmDesignFactor f;
        f.name = name;
        f.low = 10;
        f.high = 20.5;
        d.factors.push_back(f);
    }
    return d;
}

AnalysisTextContext context() {
    AnalysisTextContext c;
    c.isVariableName = [](const std::string& name) { return name == "Yield" || name == "Cost"; };
    c.freeNameSuffix = [](const std::string& prefix, INT4) { return prefix == "FITS" ? 3 : 1; };
    c.firstFreeColumn = 10;
    c.firstFreeMatrix = 1;
    return c;
}

TEST(AnalysisCommandTextTest, TwoLevelAnalysisOfTwoResponsesWithFitsStored) {
    CmDesignAnalysis a;
    a.responses = "Yield Cost";
    a.responseColumns = {8, 9};
    a.terms = {true, true, true};
    a.storage[0] = true;
    a.aliasOption = 1;
    a.residualType = 7;
    a.printout = 1;
    EXPECT_EQ(mBuildAnalysisCommandText(twoLevelDesign(), a, context()),
              "Name C10 'FITS3' C11 'FITS4'\n"
              "FFactorial 'Yield' 'Cost' = C5 C6 C5*C6;\n"
              "  InUnit 1;\n"
              "  Levels 10.0 20.5 10.0 20.5;\n"
              "  CTPT C3;\n"
              "  Brief 0;\n"
              "  Fits 'FITS3' - 'FITS4'.\n");
    // One response: the one-column form.
    a.responses = "Yield";
    a.responseColumns = {8};
    const std::string one = mBuildAnalysisCommandText(twoLevelDesign(), a, context());
    EXPECT_NE(one.find("  Fits 'FITS3'.\n"), std::string::npos) << one;
}

// A custom two-level design names its own columns: its factors, its blocks and run order, and no
// CTPT when it has no point-type column (the fixed places of a created design hold other data).
TEST(AnalysisCommandTextTest, CustomDesignNamesItsOwnColumns) {
    CmDesignBlock d = twoLevelDesign();
    d.customFactorColumns = {12, 14};
    d.customRunOrderColumn = 11;
    d.customBlocksColumn = 13;
    CmDesignAnalysis a;
    a.responses = "Yield";
    a.responseColumns = {8};
    a.terms = {true, true, true};
    a.blocksInModel = true;
    a.graphs[5] = true;
    a.printout = 1;
    const std::string text = mBuildAnalysisCommandText(d, a, context());
    EXPECT_EQ(text.find("CTPT"), std::string::npos) << text;
    EXPECT_NE(text.find("  Block C13;\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  GOrder C11;\n"), std::string::npos) << text;
    d.customPointTypeColumn = 15;
    EXPECT_NE(mBuildAnalysisCommandText(d, a, context()).find("  CTPT C15;\n"), std::string::npos);
}

TEST(AnalysisCommandTextTest, PlackettBurmanHasNoBriefAndRangesStayRanges) {
    CmDesignBlock d = twoLevelDesign();
    d.type = DESIGN_PLACKETT_BURMAN;
    CmDesignAnalysis a;
    a.responses = "C8 - C9";
    a.responseColumns = {8, 9};
    a.terms = {true, false, false};
    a.residualType = 0;
    a.printout = 3;
    EXPECT_EQ(mBuildAnalysisCommandText(d, a, context()),
              "FFactorial C8 - C9 = C5;\n  InUnit 1;\n  Levels 10.0 20.5;\n  CTPT C3;\n  RType 1.\n");
}

TEST(AnalysisCommandTextTest, ResponseSurfaceAnalysis) {
    CmDesignBlock d = twoLevelDesign();
    d.type = DESIGN_CENTRAL_COMPOSITE;
    d.version = "DOE_VERSION_3";
    d.termCodes = {1, 2, 11, 22, 12};
    CmDesignAnalysis a;
    a.responses = "Yield";
    a.responseColumns = {8};
    a.terms = {true, true, true, true, true};
    a.secondUnits = 0;
    a.blocksInModel = true;
    a.storage[10] = true;
    a.residualType = 9;
    a.graphs[3] = true;
    EXPECT_EQ(mBuildAnalysisCommandText(d, a, context()), "Name C10 'QUAD1'\n"
                                                          "RSRegress 'Yield' = C4 C5 C4*C4 C5*C5 C4*C5;\n"
                                                          "  InUnit 1 1;\n"
                                                          "  Levels 10.0 20.5 10.0 20.5;\n"
                                                          "  Block C3;\n"
                                                          "  GNormal;\n"
                                                          "  Brief 2;\n"
                                                          "  Quadratic 'QUAD1'.\n");
}

TEST(AnalysisCommandTextTest, AnalysisRecordRoundTrip) {
    CmDesignAnalysis a;
    a.responses = "Yield Cost";
    a.responseColumns = {8, 9};
    a.terms = {true, false, true};
    a.meansTerms = {false, true, false};
    a.effectsAlpha = 0.05;
    a.graphs[1] = true;
    a.storage[4] = true;
    a.storeModel = true;
    const std::vector<uint8_t> record = mEncodeAnalysisBlock(a, {});
    ASSERT_EQ(record.size(), 5392u);
    const CmDesignAnalysis b = mDecodeAnalysisBlock(record);
    EXPECT_EQ(b.responses, a.responses);
    EXPECT_EQ(b.responseColumns, a.responseColumns);
    EXPECT_EQ(b.terms, a.terms);
    EXPECT_EQ(b.meansTerms, a.meansTerms);
    EXPECT_EQ(b.effectsAlpha, 0.05);
    EXPECT_TRUE(b.graphs[1]);
    EXPECT_TRUE(b.storage[4]);
    EXPECT_TRUE(b.storeModel);
}

} // namespace
