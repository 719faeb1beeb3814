// The model column that a dialog's queued design plot fills belongs to the run of queued
// commands that holds the plot: the plot erases it when it runs; when the run ends without the
// plot (an error or an interrupt dropped the rest of the queue), a later plot command finds no
// mark and leaves a column of that number alone.
#include "command/dialog/dialog_commands.h"
#include "commands/command_registration.h"
#include "doe/core/design_temp_column.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "services/macro_state.h"
#include "services/variable_kind.h"
#include "support/command_session.h"

#include <vector>

using ksxtest::CommandSessionTest;

namespace {

class DesignPlotTempColumnTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterGraphTypeCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        previous_ = mSetDesignTempColumnEraser(&mEraseDesignTempColumn);
        mSetDesignTempColumn(0);
        g_iMacroLevel = -99;
    }
    void TearDown() override {
        mSetDesignTempColumn(0);
        mSetDesignTempColumnEraser(previous_);
        mSetErrorCount(0);
        CommandSessionTest::TearDown();
    }
    // What a dialog's OK does: marks the model column for each plot and queues the text.
    static void queueFromDialog(const std::string& text, INT4 plots) {
        for (INT4 i = 0; i < plots; ++i)
            mSetDesignTempColumn(2000);
        mQueueCommandText(2, text);
        mBusyFlag(1);
    }
    static bool inUse(INT4 c) { return mIsRCVarInUse(COLUMN_VARIABLE, c) != 0; }
    DesignTempColumnEraser previous_ = nullptr;
};

TEST_F(DesignPlotTempColumnTest, QueuedPlotErasesItsColumn) {
    setColumn(2000, {1, 2, 3}); // the refit's model column
    queueFromDialog("RSContour C1 C2000.\n", 1);
    run({});
    EXPECT_FALSE(inUse(2000));
    EXPECT_EQ(mDesignTempColumn(), 0);
}

// The contour and surface plot of one dialog were queued, but the run ended after the first:
// the second plot's mark is gone with the run, and a plot typed later leaves a column that the
// user has filled since.
TEST_F(DesignPlotTempColumnTest, MarkOfAPlotThatNeverRanIsForgotten) {
    setColumn(2000, {1, 2, 3});
    queueFromDialog("RSContour C1 C2000.\n", 2);
    run({});
    EXPECT_FALSE(inUse(2000));
    EXPECT_EQ(mDesignTempColumn(), 0);
    setColumn(2000, {7});
    run({"RSContour C1 C2000."});
    ASSERT_TRUE(inUse(2000));
    EXPECT_EQ(column(2000), std::vector<double>{7});
}

// A queue that ends at an unknown command before its plot: nothing of the mark is left.
TEST_F(DesignPlotTempColumnTest, QueueDroppedBeforeThePlot) {
    queueFromDialog("Xyzzy.\nRSContour C1 C2000.\n", 1);
    mInterruptQueuedCommands();
    run({});
    setColumn(2000, {4, 5});
    EXPECT_EQ(mDesignTempColumn(), 0);
    EXPECT_EQ(mEraseDesignTempColumn(), 1);
    EXPECT_EQ(column(2000), (std::vector<double>{4, 5}));
}

} // namespace
