// The history list reaches the open project's saved state through the hooks it declares.
#include "app/layer_hooks.h"
#include "session/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool g_saved = false;
int g_changeMarks = 0;

class HistoryHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetHistory();
        g_saved = false;
        g_changeMarks = 0;
    }
    void TearDown() override {
        mResetHistory();
        mInstallLayerHooks(); // the project's hooks again
    }
};

TEST_F(HistoryHooksTest, ChangesAreMarkedOnlyWhileTheProjectIsSaved) {
    mSetProjectSavedStateHooks({[] { return g_saved; },
                                [] {
                                    ++g_changeMarks;
                                    g_saved = false;
                                }});
    mHistory().mAddLine("LET C1 = 1");
    EXPECT_EQ(g_changeMarks, 0);
    g_saved = true;
    mHistory().mAddLine("RETR 'a.mtw'");
    mHistory().mAddLine("PROJ");
    mHistory().mAddNote("Results for: a.mtw");
    EXPECT_EQ(g_changeMarks, 0);
    mHistory().mAddLine("LET C1 = 1");
    EXPECT_EQ(g_changeMarks, 1);
    mHistory().mAddLine("LET C1 = 2");
    EXPECT_EQ(g_changeMarks, 1);
}

TEST_F(HistoryHooksTest, WithoutHooksNoProjectIsSaved) {
    mSetProjectSavedStateHooks({});
    mHistory().mAddLine("LET C1 = 1");
    mHistory().mAddLine("RETR 'a.mtw'");
    EXPECT_EQ(mHistory().mGetCount(), 2);
    // Nothing was classified: the RETR line did not count as a retrieve.
    EXPECT_FALSE(g_bAfterRetrieve);
}

} // namespace
