// The blocks and centre points of a worksheet's design counted again from its columns when a
// design dialog loads it: blocks (or centre points) the columns hold where the design had none go
// into the analysis's model.
#include "support/data_session_fixture.h"

#include "doe/design_columns.h"
#include "doe/design_load.h"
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
