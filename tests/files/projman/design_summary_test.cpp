// The design summaries: each family's size lines, display lines, factor tables and models, with
// the cases where cells or lines are left out.
#include "files/projman/design_summary.h"
#include "support/box_recorder.h"
#include "support/text_search.h"

#include <gtest/gtest.h>

namespace {

CmDesignFactor numeric(const char* name, double low, double high, const char* generator = "") {
    CmDesignFactor f;
    f.name = name;
    f.low = low;
    f.high = high;
    f.generator = generator;
    return f;
}

CmDesignBlock twoLevel(bool custom, UINT2 blocks) {
    CmDesignBlock d;
    d.present = true;
    d.type = DESIGN_FF_FRACTIONAL;
    d.custom = custom;
    d.factorCount = 2;
    d.addedFactorCount = 1;
    d.baseRuns = 8;
    d.runs = 10;
    d.replicates = 1;
    d.blocks = blocks;
    d.centerPoints = 2;
    d.factors = {numeric("Time", 10, 20), numeric("Temp", 150, 200), numeric("Press", 1, 2, "AB")};
    return d;
}

} // namespace

TEST(DesignSummaryTest, TwoLevelFactorialCellsAndLines) {
    struct Case {
        const char* what;
        bool custom;
        UINT2 blocks;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"stored, one block",
         false,
         1,
         {"Factors:", "Base Design:", "3, 8", "Replicates:", "Blocks:", "none", "Center pts (total):"},
         {"Block Generators"}},
        {"custom, two blocks",
         true,
         2,
         {"Center pts (total):", "Blocks:   2"},
         {"Base Design:", "Replicates:", "none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = mDesignSummaryText(twoLevel(c.custom, c.blocks), {}, {}, ',');
        for (const std::string& p : c.present)
            EXPECT_TRUE(has(text, p)) << p << "\n" << text;
        for (const std::string& p : c.absent)
            EXPECT_FALSE(has(text, p)) << p << "\n" << text;
    }
}

TEST(DesignSummaryTest, TwoLevelFactorialWhole) {
    CmDesignBlock d = twoLevel(false, 2);
    d.blockGenerators = {"AB", "AC"};
    d.runOrder = true;
    d.displayUnits = 1;
    CmDesignModel model;
    model.response = "Yield";
    model.terms = "A B AB";
    model.blocks = true;
    const std::string text = mDesignSummaryText(d, {model}, {}, ';');
    EXPECT_TRUE(has(text, "3; 8")) << text;
    EXPECT_TRUE(has(text, "\r\nBlock Generators: AB; AC\r\n")) << text;
    EXPECT_TRUE(has(text, "\r\nDisplay Order: Run Order\r\nDisplay Units: Coded\r\n")) << text;
    EXPECT_TRUE(has(text, "Factors and Their Uncoded Levels")) << text;
    EXPECT_TRUE(has(text, "Generator")) << text;
    EXPECT_TRUE(has(text, "\r\n\r\nResponses and Models\r\n\r\nResponse:  Yield\r\nTerms:     A B AB\r\n"
                          "Blocks included in model\r\n"))
        << text;
    EXPECT_FALSE(has(text, "Covariates: ")) << text;
    EXPECT_FALSE(has(text, "Center point column")) << text;
    // The factor letters skip I.
    EXPECT_EQ(mGetFactorLetter(0), "A");
    EXPECT_EQ(mGetFactorLetter(8), "J");
}

TEST(DesignSummaryTest, SizeLinesOfTheOtherFamilies) {
    struct Case {
        const char* what;
        INT4 type;
        bool custom;
        UINT2 blocks;
        std::string expected; // the text begins with it
    };
    const Case cases[] = {
        {"general factorial", DESIGN_GENERAL_FULL, false, 1,
         "Factors:   2     Factor Levels: 3, 4\r\nRuns:     24     Replicates:    2\r\n"},
        {"general factorial, custom", DESIGN_GENERAL_FULL, true, 1,
         "Factors:   2     Factor Levels: 3, 4\r\nRuns:     24\r\n"},
        {"Box-Behnken, one block", DESIGN_BOX_BEHNKEN, false, 1,
         "Factors:   2      Blocks:       none\r\nRuns:     24      Center points:   3\r\n"},
        {"Box-Behnken, blocks", DESIGN_BOX_BEHNKEN, true, 2,
         "Factors:   2      Blocks:          2\r\nRuns:     24\r\n"},
        {"central composite", DESIGN_CENTRAL_COMPOSITE, false, 1,
         "Factors:     2    Blocks:    none    Center points in cube:    3\r\nRuns:       24    Alpha:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CmDesignBlock d;
        d.present = true;
        d.type = c.type;
        d.custom = c.custom;
        d.factorCount = 2;
        d.runs = 24;
        d.replicates = 2;
        d.blocks = c.blocks;
        d.centerPoints = 3;
        d.starCenterPoints = 4;
        d.alpha = 1.41421;
        d.factors = {numeric("A1", 0, 1), numeric("B1", 0, 1)};
        d.factors[0].levelCount = 3;
        d.factors[1].levelCount = 4;
        const std::string text = mDesignSummaryText(d, {}, {}, ',');
        EXPECT_EQ(text.substr(0, c.expected.size()), c.expected) << text;
        if (c.type == DESIGN_CENTRAL_COMPOSITE) {
            EXPECT_TRUE(has(text, "1.41421")) << text;
            EXPECT_TRUE(has(text, "    Center points in star:    4\r\n")) << text;
        }
    }
}

TEST(DesignSummaryTest, MixtureTotalsTablesAndModels) {
    struct Case {
        std::vector<double> totals;
        const char* line;
    };
    for (const Case& c : {Case{{1}, "Mixture total: 1\r\n"}, Case{{0.5, 1}, "Mixture totals: 0.5 1\r\n"}}) {
        CmDesignBlock d;
        d.present = true;
        d.type = DESIGN_SIMPLEX_LATTICE;
        d.factorCount = 2;
        d.runs = 6;
        d.degree = 2;
        d.displayUnits = 3;
        d.mixtureTotals = c.totals;
        d.factors = {numeric("Water", 0, 1), numeric("Sugar", 0, 1)};
        CmDesignConstraint constraint;
        constraint.lower = 0.1;
        constraint.coefficients = {1, -1};
        constraint.upper = 0.9;
        d.constraints = {constraint};
        CmMixtureModel model;
        model.response = "Taste";
        model.terms = {"Water", "Sugar", "Water*Sugar"};
        const std::string text = mDesignSummaryText(d, {}, {model}, ',');
        EXPECT_TRUE(has(text, "Components:        2     Design points:     6\r\n")) << text;
        EXPECT_TRUE(has(text, "Process variables: 0     Lattice degree:    2\r\n\r\n")) << text;
        EXPECT_TRUE(has(text, c.line)) << text;
        EXPECT_TRUE(has(text, "Display Units: Proportions\r\n")) << text;
        EXPECT_TRUE(has(text, "Bounds of Mixture Components (In Amount Units)")) << text;
        EXPECT_TRUE(has(text, "Linear Constraints of Mixture Components")) << text;
        EXPECT_FALSE(has(text, "Process Variables and Their Uncoded Levels")) << text;
        EXPECT_FALSE(has(text, "Factors and Their Uncoded Levels")) << text;
        EXPECT_TRUE(has(text, "Response: Taste\r\nTerms:   Water Sugar Water*Sugar\r\n")) << text;
    }
}

TEST(DesignSummaryTest, TaguchiArraySignalAndRatio) {
    CmTaguchiBlock t;
    t.present = true;
    t.runs = 8;
    t.levels1 = 2;
    t.columns1 = 7;
    t.used1 = 3;
    t.factors = {{"A", "Speed", "1 2", 1}, {"B", "Feed", "1 2", 2}, {"C", "Depth", "1 2", 4}};
    t.hasAnalysis = true;
    t.responses = "Y1 Y2";
    t.signalToNoise = 1;
    t.lnOfS = true;
    const std::string stat = mTaguchiSummaryText(t);
    EXPECT_EQ(stat.rfind("L8 (2**7)\r\n\r\nFactors:", 0), 0u) << stat;
    EXPECT_TRUE(has(stat, "Factors:  3\r\nRuns:     8\r\n")) << stat;
    EXPECT_TRUE(has(stat, "Columns of L8 (2**3)\r\n\r\n1 2 4\r\n")) << stat;
    EXPECT_TRUE(has(stat, "Display Units: Uncoded\r\n")) << stat;
    EXPECT_FALSE(has(stat, "\r\nSignal  ")) << stat;
    EXPECT_TRUE(has(stat, "Signal to Noise Ratio:  Nominal is best\r\nFormula:  -10*Log(s**2)\r\n")) << stat;
    EXPECT_TRUE(has(stat, "Use ln(s) in graphs and tables for standard deviations")) << stat;
    EXPECT_FALSE(has(stat, "Display Order")) << stat;
    // A dynamic design's signal factor is the last row.
    t.hasSignal = true;
    t.signal = {"", "Load", "10 20", 0};
    const std::string dynamic = mTaguchiSummaryText(t);
    const std::size_t signal = dynamic.find("\r\nSignal  ");
    ASSERT_NE(signal, std::string::npos) << dynamic;
    EXPECT_GT(signal, dynamic.find("Depth"));
    // A mixed array names both level counts.
    t.levels2 = 3;
    t.columns2 = 2;
    EXPECT_EQ(mTaguchiSummaryText(t).rfind("L8 (2**7 3**2)\r\n\r\n", 0), 0u) << mTaguchiSummaryText(t);
}

TEST(DesignSummaryTest, UnknownDisplayUnitsAreReported) {
    ksxtest::BoxRecorder boxes;
    CmDesignBlock d = twoLevel(false, 1);
    d.displayUnits = 9;
    const std::string text = mDesignSummaryText(d, {}, {}, ',');
    EXPECT_EQ(boxes.assertions(), (std::vector<std::string>{"false"}));
    EXPECT_TRUE(has(text, "Display Units: \r\n")) << text;
}
