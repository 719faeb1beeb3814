// The pending session output: gathered in one buffer and inserted into the session window in
// blocks.
#include "app/engine_reset.h"
#include "session/line_store.h"
#include "session/session_output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SessionOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mSessionView().mEnableCommands(1);
    }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(SessionOutputTest, PendingTextIsInsertedBeforeItWouldOverflow) {
    const std::string line(4094, 'x');
    mAppendPendingOutput(line.data(), static_cast<INT4>(line.size()), 1);
    EXPECT_EQ(mPendingOutputLength(), 4095);
    mAppendPendingOutput("y", 1, 1);
    EXPECT_EQ(mPendingOutputLength(), 2);
    EXPECT_EQ(mSessionView().line(0).text, line);
}

} // namespace
