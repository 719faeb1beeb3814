// The blocks and centre points of a worksheet's design counted again from its columns when a
// design dialog loads it: blocks (or centre points) the columns hold where the design had none go
// into the analysis's model.
#include "support/data_session_fixture.h"

#include "doe/core/design_columns.h"
#include "doe/core/design_load.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

// R's npk layout: blocks in C1, the factors N P K in C2-C4 (coded), the response in C5; the
// custom design's standard order in C6, run order in C7 and point types in C8.
const std::vector<double> kBlocks{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6};
const std::vector<double> kN{-1, 1, -1, 1,  1, 1,  -1, -1, -1, 1, 1,  -1,
                             1,  1, -1, -1, 1, -1, 1,  -1, 1,  1, -1, -1};
const std::vector<double> kP{1,  1, -1, -1, -1, 1,  -1, 1, 1,  1, -1, -1,
                             -1, 1, -1, 1,  1,  -1, -1, 1, -1, 1, 1,  -1};
const std::vector<double> kK{1,  -1, -1, 1,  -1, 1,  1, -1, -1, 1,  -1, 1,
                             -1, 1,  1,  -1, -1, -1, 1, 1,  1,  -1, 1,  -1};

CmDesignBlock customDesign() {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_FF_FULL;
    d.custom = true;
    d.version = "DOE_VERSION_3";
    d.factorCount = 3;
    d.factors.assign(3, CmDesignFactor{});
    for (CmDesignFactor& f : d.factors) {
        f.low = -1;
        f.high = 1;
    }
    d.displayUnits = 1;
    d.blocks = 1;
    d.centerPoints = 0;
    d.customFactorColumns = {2, 3, 4};
    d.customStdOrderColumn = 6;
    d.customRunOrderColumn = 7;
    d.customBlocksColumn = 1;
    d.customPointTypeColumn = 8;
    return d;
}

class DesignLoadTest : public DataSessionTest {
protected:
    static void fillColumns(const std::vector<double>& blocks, const std::vector<double>& pointTypes);
};

void DesignLoadTest::fillColumns(const std::vector<double>& blocks, const std::vector<double>& pointTypes) {
    run("ERASE C1-C8");
    std::vector<double> order;
    for (std::size_t i = 1; i <= kN.size(); ++i)
        order.push_back(static_cast<double>(i));
    const std::vector<double> yield(kN.size(), 50.0);
    for (INT4 c = 1; c <= 8; ++c) {
        const std::vector<double>* values[] = {&blocks, &kN, &kP, &kK, &yield, &order, &order, &pointTypes};
        for (std::size_t i = 0; i < values[c - 1]->size(); ++i)
            mSetNumericCell(c, static_cast<INT4>(i + 1), (*values[c - 1])[i]);
    }
}

} // namespace

TEST_F(DesignLoadTest, BlocksAndCentrePointsAreCountedFromTheirColumns) {
    const std::vector<double> ones(24, 1.0);
    std::vector<double> twoCentres = ones;
    twoCentres[3] = 0;
    twoCentres[10] = 0;
    struct Case {
        const char* what;
        std::vector<double> blocks, pointTypes;
        UINT2 blocksBefore;
        UINT4 centresBefore;
        UINT2 blocksAfter;
        UINT4 centresAfter;
        bool blocksAppeared, centresAppeared, changed;
    };
    const Case cases[] = {
        {"six blocks where the design said one", kBlocks, ones, 1, 0, 6, 0, true, false, true},
        {"six blocks, known already", kBlocks, ones, 6, 0, 6, 0, false, false, false},
        {"one block value: no blocks", ones, ones, 1, 0, 1, 0, false, false, false},
        {"centre points typed into the point types", ones, twoCentres, 1, 0, 1, 2, false, true, true},
        {"centre points erased", ones, ones, 1, 2, 1, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillColumns(c.blocks, c.pointTypes);
        CmDesignBlock design = customDesign();
        design.blocks = c.blocksBefore;
        design.centerPoints = c.centresBefore;
        DesignLoadProblem problem;
        DesignRecount recount;
        ASSERT_TRUE(mLoadWorksheetDesign(*mGetCurrentWorksheet(), design, problem, &recount))
            << problem.message;
        EXPECT_EQ(design.runs, 24);
        EXPECT_EQ(design.blocks, c.blocksAfter);
        EXPECT_EQ(design.centerPoints, c.centresAfter);
        EXPECT_EQ(recount.blocksAppeared, c.blocksAppeared);
        EXPECT_EQ(recount.centrePointsAppeared, c.centresAppeared);
        EXPECT_EQ(recount.countsChanged, c.changed);
        CmDesignAnalysis analysis;
        mApplyDesignRecount(recount, analysis);
        EXPECT_EQ(analysis.blocksInModel, c.blocksAppeared);
        EXPECT_EQ(analysis.centreTerm, c.centresAppeared);
    }
}

// A design made here keeps its centre points per block as asked for while the columns still hold
// centre points (the rows are that count times the blocks).
TEST_F(DesignLoadTest, ADesignMadeHereKeepsItsCentrePointsPerBlock) {
    std::vector<double> pointTypes(24, 1.0);
    for (INT4 r : {0, 5, 12, 17})
        pointTypes[static_cast<std::size_t>(r)] = 0;
    CmDesignBlock design = customDesign();
    design.custom = false;
    design.customFactorColumns.clear();
    design.customStdOrderColumn = design.customRunOrderColumn = 0;
    design.customBlocksColumn = design.customPointTypeColumn = 0;
    ASSERT_FALSE(mHasCustomColumns(design));
    // The fixed places: standard order, run order, point type, blocks, then the factors.
    const std::vector<double> blocks{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    std::vector<double> order;
    for (std::size_t i = 1; i <= 24; ++i)
        order.push_back(static_cast<double>(i));
    const std::vector<double>* values[] = {&order, &order, &pointTypes, &blocks, &kN, &kP, &kK};
    for (INT4 c = 1; c <= 7; ++c)
        for (std::size_t i = 0; i < 24; ++i)
            mSetNumericCell(c, static_cast<INT4>(i + 1), (*values[c - 1])[i]);
    design.blocks = 2;
    design.centerPoints = 2;
    DesignLoadProblem problem;
    DesignRecount recount;
    ASSERT_TRUE(mLoadWorksheetDesign(*mGetCurrentWorksheet(), design, problem, &recount)) << problem.message;
    EXPECT_EQ(design.blocks, 2);
    EXPECT_EQ(design.centerPoints, 2u);
    EXPECT_FALSE(recount.blocksAppeared);
    EXPECT_FALSE(recount.centrePointsAppeared);
    EXPECT_FALSE(recount.countsChanged);
}

// The deep check's factor levels: a two-level design made here (factors in C5 and C6), shown in
// coded or uncoded units, and a general full factorial (factor in C4).
TEST_F(DesignLoadTest, FactorColumnsHoldTheirLevels) {
    struct Case {
        const char* what;
        INT4 type, units;
        bool textFactor;
        std::vector<std::string> cells; // the second factor's column, each a LET right side
        bool tolerate;
        std::string message; // empty: the check passes
    };
    const Case cases[] = {
        {"coded, with a centre value", DESIGN_FF_FULL, 1, false, {"-1", "1", "0", "1"}, false, ""},
        {"coded, a value at no level",
         DESIGN_FF_FULL,
         1,
         false,
         {"-1", "1", "2", "1"},
         false,
         "DOE design corrupted.  The level 2 in column C6 is invalid."},
        {"coded, a value at no level tolerated", DESIGN_FF_FULL, 1, false, {"-1", "1", "2", "1"}, true, ""},
        {"coded, the high level gone",
         DESIGN_FF_FULL,
         1,
         false,
         {"-1", "-1", "-1", "-1"},
         false,
         "DOE design corrupted.  The level 1 was not found."},
        {"uncoded 10 to 20, within a relative 1e-12",
         DESIGN_FF_FULL,
         0,
         false,
         {"10", "20.000000000000004", "15", "10"},
         false,
         ""},
        {"uncoded, 20.5",
         DESIGN_FF_FULL,
         0,
         false,
         {"10", "20.5", "20", "10"},
         false,
         "DOE design corrupted.  The level 20.5 in column C6 is invalid."},
        {"text levels ignoring case",
         DESIGN_FF_FULL,
         0,
         true,
         {"\"Low\"", "\"HIGH\"", "\"low \"", "\"High\""},
         false,
         ""},
        {"a third text",
         DESIGN_FF_FULL,
         0,
         true,
         {"\"Low\"", "\"Mid\"", "\"low\"", "\"High\""},
         false,
         "DOE design corrupted.  The level \"Mid\" in column C6 is invalid."},
        {"a text level gone",
         DESIGN_FF_FULL,
         0,
         true,
         {"\"Low\"", "\"low\"", "\"low\"", "\"LOW\""},
         false,
         "DOE design corrupted.  The level \"High\" was not found."},
        {"a text factor in coded units holding text",
         DESIGN_FF_FULL,
         1,
         true,
         {"\"Low\"", "\"High\"", "\"Low\"", "\"High\""},
         false,
         "DOE design corrupted.  Column C6 is not a numeric column."},
        {"general full factorial, a level gone",
         DESIGN_GENERAL_FULL,
         0,
         false,
         {"10", "20", "20", "10"},
         false,
         "DOE design corrupted.  The level 30 was not found."},
        {"general full factorial, its levels",
         DESIGN_GENERAL_FULL,
         0,
         false,
         {"10", "20", "30", "10"},
         false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run("ERASE C1-C8");
        CmDesignBlock design = mDecodeDesignBlock(mDefaultDesignBlock());
        design.type = c.type;
        design.version = "DOE_VERSION_3";
        design.factorCount = 2;
        design.factors.assign(2, CmDesignFactor{});
        design.displayUnits = c.units;
        design.runs = 4;
        design.centerPoints = 0;
        for (CmDesignFactor& f : design.factors) {
            f.low = 10;
            f.high = 20;
            f.levelCount = c.type == DESIGN_GENERAL_FULL ? 3 : 0;
            f.levelText = "10 20 30";
        }
        CmDesignFactor& second = design.factors[1];
        second.text = c.textFactor;
        second.lowText = "Low";
        second.highText = "High";
        const INT4 first = mFactorColumn(design, 0), column = mFactorColumn(design, 1);
        ASSERT_EQ(column, c.type == DESIGN_GENERAL_FULL ? 5 : 6);
        const std::vector<double> firstLevels =
            c.units == 1 ? std::vector<double>{-1, 1, -1, 1}
                         : std::vector<double>{10, 20, c.type == DESIGN_GENERAL_FULL ? 30.0 : 10.0, 20};
        for (INT4 r = 1; r <= 4; ++r) {
            mSetNumericCell(first, r, firstLevels[static_cast<std::size_t>(r - 1)]);
            run("LET C" + std::to_string(column) + "(" + std::to_string(r) +
                ") = " + c.cells[static_cast<std::size_t>(r - 1)]);
        }
        DesignLoadProblem problem;
        EXPECT_EQ(mCheckDesignFactorLevels(*mGetCurrentWorksheet(), design, c.tolerate, problem),
                  c.message.empty());
        EXPECT_EQ(problem.message, c.message);
    }
}
