#include "app/startup/engine_reset.h"
#include "command/session_reset.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/test_defaults.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_constants.h"

#include <gtest/gtest.h>

namespace {

class SessionResetTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(SessionResetTest, SettingsReturnToTheirStartValues) {
    g_OutputState.iDetailLevel = 4;
    g_OutputState.iOutputWidth = 100;
    g_SessionControl.bShowTitles = 0;
    g_SessionControl.bProfessionalGraphics = 0;
    g_FreeReadState.lineLength = 300;
    g_iMacroLevel = 1;
    g_DefaultTestParameters[0] = 99;
    g_EngineConstants.largestRowCount = 5000;
    g_CellStore.setReal(5, 1.0);
    mSetCellStoreTop(2400);
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    mSetMessageContext(1);

    mResetSession();
    EXPECT_EQ(g_OutputState.iDetailLevel, 2);
    EXPECT_EQ(g_OutputState.iOutputWidth, 79);
    EXPECT_EQ(g_SessionControl.bShowTitles, 1);
    EXPECT_EQ(g_SessionControl.bProfessionalGraphics, 1);
    EXPECT_EQ(g_FreeReadState.lineLength, 160);
    EXPECT_EQ(g_iMacroLevel, -99);
    EXPECT_EQ(g_DefaultTestParameters[0], 3.0);
    EXPECT_EQ(g_EngineConstants.largestRowCount, 200);
    EXPECT_EQ(g_CellStore.bits(5), kEmptyMarkerBits);
    EXPECT_EQ(g_CellStoreState.top, 2000);
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(mGetSevereErrorCount(), 0);
    EXPECT_EQ(g_MessageCollector.baseline, 0u);
}

TEST_F(SessionResetTest, ArgumentsAreRefused) {
    g_StatementState.iArgCount = 1;
    g_OutputState.iOutputWidth = 100;
    mResetSession();
    EXPECT_NE(g_MessageCollector.find(4), nullptr);
    EXPECT_EQ(g_OutputState.iOutputWidth, 100);
}

} // namespace
