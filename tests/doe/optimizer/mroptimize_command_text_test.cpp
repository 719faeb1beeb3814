// The MROptimize text that the Response Optimizer dialog queues: temporary columns from C4000
// down, the re-fits, the response and model lists, the goals and bounds, the options and the
// plots of the stored desirability; and the 156-byte response record.
#include "doe/optimizer/mroptimize_command_text.h"

#include "base/missing_value.h"
#include "doe/core/design_command_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

CmDesignBlock factorialDesign() {
    CmDesignBlock d;
    d.present = true;
    d.type = 0;
    d.factorCount = 3;
    d.displayUnits = 0;
    for (const auto& [name, low, high] :
         {std::tuple{"Temp", 150.0, 200.0}, std::tuple{"Time", 10.0, 20.5}, std::tuple{"Speed", 1.0, 2.0}}) {
        CmDesignFactor f;
        f.name = name;
        f.low = low;
        f.high = high;
        d.factors.push_back(f);
    }
    return d;
}

CmDOEFittedModels models() {
    CmDOEFittedModels table;
    for (INT4 response : {5, 6}) {
        CmDOEFittedModel m;
        m.key = response;
        m.terms = {1, 1, 0};
        table.entries.push_back(m);
    }
    return table;
}

CmMROptResponse response(INT4 column, INT4 goal) {
    CmMROptResponse r;
    r.column = column;
    r.selected = true;
    r.goal = goal;
    r.lower = "10";
    r.target = "20";
    r.upper = "30";
    r.weight = "1";
    r.importance = "2";
    return r;
}

struct Fixture {
    CmDesignBlock design = factorialDesign();
    CmDOEFittedModels table = models();
    std::set<INT4> used;
    CmMROptCommandContext context() {
        CmMROptCommandContext c;
        c.design = &design;
        c.factorialModels = &table;
        c.surfaceModels = &table;
        c.columnInUse = [this](INT4 n) { return used.count(n) > 0; };
        c.freeColumnAfter = [] { return 9; };
        c.analysis.freeNameSuffix = [](const std::string&, INT4) { return 2; };
        c.analysis.isVariableName = [](const std::string&) { return false; };
        return c;
    }
};

TEST(MROptimizeCommandText, FactorialDesignTwoResponses) {
    Fixture fx;
    CmMROptCommandSettings s;
    s.optiPlot = false;
    s.responses = {response(5, 3), response(6, 1)};
    const CmMROptCommandText built = mBuildMROptimizeCommandText(s, fx.context());
    ASSERT_TRUE(built.built);
    EXPECT_EQ(built.columns, (std::vector<INT4>{4000, 3999}));
    const std::string tail = built.text.substr(built.text.find("MROptimize"));
    EXPECT_EQ(tail, "MROptimize C5 C6;\n"
                    "  Factorials C4000 C3999;\n"
                    "    InUnit 1;\n"
                    "    FLevels 150 200 10 20.5;\n"
                    "  Goal 3 1;\n"
                    "  Minaccept 10 20;\n"
                    "  Target 20 20;\n"
                    "  Maxaccept 20 30;\n"
                    "  UTWeight 1 1;\n"
                    "  Importance 2 2.\n");
    EXPECT_EQ(built.text.find("FFactorial C5"), 0u);
    EXPECT_NE(built.text.find("FFactorial C6"), std::string::npos);
}

TEST(MROptimizeCommandText, OptionsPlotsAndUsedColumns) {
    Fixture fx;
    fx.used = {4000, 3999};
    CmMROptCommandSettings s;
    s.responses = {response(5, 2)};
    s.storeDesirability = true;
    s.locals = true;
    s.contourPlot = true;
    s.contourFactors = {0, 1};
    s.startGiven = true;
    s.startTexts = {"160", "12", "1.5"};
    CmMROptCommandContext c = fx.context();
    c.firstFactorColumn = 1;
    const CmMROptCommandText built = mBuildMROptimizeCommandText(s, c);
    ASSERT_TRUE(built.built);
    EXPECT_EQ(built.columns, (std::vector<INT4>{3998}));
    EXPECT_NE(built.text.find("Name C9 'DESIR2'.\n"), std::string::npos);
    EXPECT_NE(built.text.find("  Start 160 12;\n"), std::string::npos);
    EXPECT_NE(built.text.find("  DStore 'DESIR2';\n  OptiPlot;\n  Locals.\nContourPlot 'DESIR2'*C2*C1;\n"),
              std::string::npos);
    EXPECT_EQ(built.text.substr(built.text.size() - 12), "NMesh 2 35.\n");
}

// Three components, a numeric and a text process variable, one constraint without an upper bound.
CmDesignBlock mixtureDesign() {
    CmDesignBlock d;
    d.present = true;
    d.type = DESIGN_EXTREME_VERTICES;
    d.factorCount = 3;
    d.displayUnits = 3;
    for (const char* name : {"A", "B", "C"}) {
        CmDesignFactor f;
        f.name = name;
        f.high = 1;
        d.factors.push_back(f);
    }
    CmDesignFactor temp;
    temp.name = "Temp";
    temp.low = 150;
    temp.high = 172.5;
    CmDesignFactor catalyst;
    catalyst.name = "Cat";
    catalyst.text = true;
    catalyst.lowText = "Old";
    catalyst.highText = "New";
    d.processVariables = {temp, catalyst};
    d.mixtureTotals = {1};
    CmDesignConstraint c;
    c.lower = 0.25;
    c.coefficients = {1, 0.5, kMissingValue};
    c.upper = kMissingValue;
    d.constraints = {c};
    return d;
}

TEST(MROptimizeCommandText, MixtureDesign) {
    Fixture fx;
    fx.design = mixtureDesign();
    CmMROptCommandSettings s;
    s.optiPlot = false;
    s.responses = {response(7, 3), response(8, 2)};
    s.startGiven = true;
    s.startTexts = {"0.5", "0.3", "0.2", "160", " 1"};
    CmMROptCommandContext c = fx.context();
    c.mixtureRefit = [](INT4 response, INT4 column) {
        return "MixRegress C" + std::to_string(response) + " -> C" + std::to_string(column) + ".\n";
    };
    // C7's model uses the text process variable, C8's the numeric one.
    c.mixtureProcessVars = [](INT4 response) { return std::vector<INT4>{response == 7 ? 1 : 0}; };
    const CmMROptCommandText built = mBuildMROptimizeCommandText(s, c);
    ASSERT_TRUE(built.built);
    EXPECT_EQ(built.text, "MixRegress C7 -> C4000.\n"
                          "MixRegress C8 -> C3999.\n"
                          "MROptimize C7 C8;\n"
                          "  Models C4000 C3999;\n"
                          "    Total 1.0;\n"
                          "    Linear 0.25 1 0.5 0 '*';\n"
                          "    InUnit 1;\n"
                          "    FLevels 150.0 172.5 \"Old\" \"New\";\n"
                          "  Goal 3 2;\n"
                          "  Minaccept 10 10;\n"
                          "  Target 20 20;\n"
                          "  Maxaccept 20 30;\n"
                          "  UTWeight 1 1;\n"
                          "  Importance 2 2;\n"
                          "  Start 0.5 0.3 0.2 160 \"New\".\n");

    // Without process variables in the models, no levels; a design in amounts writes its totals.
    fx.design.displayUnits = 2;
    fx.design.mixtureTotals = {10, 12.5};
    fx.design.constraints.clear();
    c.mixtureProcessVars = [](INT4) { return std::vector<INT4>{}; };
    s.startGiven = false;
    const CmMROptCommandText amounts = mBuildMROptimizeCommandText(s, c);
    ASSERT_TRUE(amounts.built);
    EXPECT_NE(amounts.text.find("  Models C4000 C3999;\n    Total 10.0 12.5;\n  Goal 3 2;\n"),
              std::string::npos);
}

// The design keeps its constraints in amounts; the Linear lines give them in the units of the
// component columns. Total 10, lower bounds 1, 2 and 3 (proportions 0.1, 0.2, 0.3, sum 0.6) and
// 5 <= A + B <= 8: in proportions 0.5 and 0.8, in pseudocomponents (0.5 - 0.3) / 0.4 = 0.5 and
// (0.8 - 0.3) / 0.4 = 1.25.
TEST(MROptimizeCommandText, MixtureConstraintBoundsInDesignUnits) {
    const struct {
        INT4 units;
        const char* lines;
    } cases[] = {
        {2, "    Total 10;\n    Linear 5 1 1 0 8;\n"},
        {3, "    Total 1.0;\n    Linear 0.5 1 1 0 0.8;\n"},
        {4, "    Total 1.0;\n    Linear 0.5 1 1 0 1.25;\n"},
    };
    for (const auto& k : cases) {
        Fixture fx;
        fx.design = mixtureDesign();
        fx.design.displayUnits = k.units;
        fx.design.mixtureTotals = {10};
        fx.design.processVariables.clear();
        for (std::size_t j = 0; j < 3; ++j) {
            fx.design.factors[j].low = static_cast<double>(j + 1);
            fx.design.factors[j].high = 10;
        }
        fx.design.constraints = {{5, {1, 1, kMissingValue}, 8}};
        CmMROptCommandSettings s;
        s.responses = {response(7, 3)};
        CmMROptCommandContext c = fx.context();
        c.mixtureRefit = [](INT4, INT4) { return std::string(); };
        c.mixtureProcessVars = [](INT4) { return std::vector<INT4>{}; };
        const CmMROptCommandText built = mBuildMROptimizeCommandText(s, c);
        ASSERT_TRUE(built.built);
        EXPECT_NE(built.text.find(std::string("  Models C4000;\n") + k.lines + "  Goal 3;\n"),
                  std::string::npos)
            << k.units << "\n"
            << built.text;
    }
}

TEST(MROptimizeCommandText, TooFewFreeColumns) {
    Fixture fx;
    for (INT4 n = 1; n <= 4000; ++n)
        fx.used.insert(n);
    CmMROptCommandSettings s;
    s.responses = {response(5, 2)};
    const CmMROptCommandText built = mBuildMROptimizeCommandText(s, fx.context());
    EXPECT_FALSE(built.built);
    EXPECT_TRUE(built.tooFewColumns);
    EXPECT_TRUE(built.text.empty());
}

TEST(MROptimizeCommandText, ResponseRecordRoundTrip) {
    CmMROptResponse r = response(12, 3);
    r.text = "C12    Yield";
    const std::array<uint8_t, 156> bytes = mEncodeMROptResponse(r);
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(bytes[152], 3);
    const CmMROptResponse back = mDecodeMROptResponse(bytes);
    EXPECT_EQ(back.column, 12);
    EXPECT_EQ(back.text, "C12    Yield");
    EXPECT_TRUE(back.selected);
    EXPECT_EQ(back.target, "20");
    EXPECT_EQ(back.importance, "2");
    EXPECT_EQ(back.goal, 3);
}

} // namespace
