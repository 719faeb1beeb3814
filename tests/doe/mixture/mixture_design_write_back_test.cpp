// A mixture design command that a design dialog queued leaves the bounds and constraints it
// used in the worksheet's stored design; a typed one leaves the design alone.
#include "support/data_session_fixture.h"

#include "command/dialog/dialog_design_command.h"
#include "doe/core/design_block.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

class MixtureDesignWriteBackTest : public DataSessionTest {
protected:
    void SetUp() override {
        DataSessionTest::SetUp();
        mRegisterDesignCommands();
    }
    void TearDown() override {
        mSetDialogDesignCommand(0);
        DataSessionTest::TearDown();
    }
};

// The design a dialog stores before it queues its command: three components, bounds 0 and 1,
// two constraints.
CmDOEObj& storeDialogDesign(INT4 type) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = type;
    d.factorCount = 3;
    d.factors.resize(3);
    for (CmDesignFactor& f : d.factors) {
        f.low = 0.0;
        f.high = 1.0;
    }
    d.constraints = {{0.0, {1, 0, 0}, 0.5}, {0.0, {0, 1, 0}, 0.5}};
    CmWorksheet* worksheet = mGetCurrentWorksheet();
    EXPECT_NE(worksheet, nullptr);
    mStoreWorksheetDesign(worksheet->mGetDesign(), mEncodeDesignBlock(d, mDefaultDesignBlock()));
    return worksheet->mGetDesign();
}

TEST_F(MixtureDesignWriteBackTest, TheBoundsAndConstraintsUsedReachTheDesign) {
    struct Case {
        const char* command;
        INT4 type;
        INT4 flag;
        std::vector<double> lows, highs;
        std::size_t constraints;
    };
    const std::vector<double> unchangedLows{0, 0, 0}, unchangedHighs{1, 1, 1};
    for (const Case& c : {
             Case{"SCDesign 3;\nLower 0.1 0.2 0.1.", DESIGN_SIMPLEX_CENTROID, 0, unchangedLows,
                  unchangedHighs, 2},
             Case{"SCDesign 3;\nLower 0.1 0.2 0.1.",
                  DESIGN_SIMPLEX_CENTROID,
                  1,
                  {0.1, 0.2, 0.1},
                  {0.7, 0.8, 0.7},
                  2},
             // The bounds come back tightened by what the other bounds and the constraint
             // 0.3 <= A + B <= 0.7 leave (C = 1 - A - B lies in [0.3, 0.7]); one constraint
             // replaces two.
             Case{"EVDesign 3;\nLower 0.1 0.1 0.1;\nUpper 0.9 0.9 0.9;\nLinear 0.3 1 1 0 0.7.",
                  DESIGN_EXTREME_VERTICES,
                  1,
                  {0.1, 0.1, 0.3},
                  {0.6, 0.6, 0.7},
                  1},
         }) {
        SCOPED_TRACE(c.command);
        CmDOEObj& doe = storeDialogDesign(c.type);
        doe.analysis.block.assign(static_cast<std::size_t>(CmDOEObj::kAnalysisBlockSize), 3);
        mSetDialogDesignCommand(c.flag);
        run(c.command);
        EXPECT_EQ(mIsDialogDesignCommand(), 0) << sessionText();
        CmDesignBlock d;
        ASSERT_TRUE(mDecodeWorksheetDesign(doe, d));
        ASSERT_EQ(d.factors.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(d.factors[i].low, c.lows[i], 1e-12) << i;
            EXPECT_NEAR(d.factors[i].high, c.highs[i], 1e-12) << i;
        }
        EXPECT_EQ(d.constraints.size(), c.constraints);
        EXPECT_EQ(doe.analysis.block.size(), static_cast<std::size_t>(CmDOEObj::kAnalysisBlockSize));
    }
}

} // namespace
