// The one change notice of variables (engine writes, names, class code) and the check before a
// command opens a new worksheet.
#include "support/storage_fixture.h"

#include "files/projman/projman_notify.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "worksheet/access.h"
#include "worksheet/engine_names.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable_store_calls.h"

using namespace ksxtest;

namespace {

class Names2Test : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        g_VariableStoreCalls = kCellStoreCalls;
        mProjManResetHintCounts();
        mProjManSetExists(true);
    }
    void TearDown() override {
        mProjManSetExists(false);
        StorageTest::TearDown();
    }
    static void settle() {
        g_pCurrentWorksheet->mClearChanged();
        mMarkWorksheetUnmodified();
        g_pCurrentWorksheet->mSetUntouched(true);
        mDDEClearColumnMarks();
        mProjManResetHintCounts();
    }
};

TEST_F(Names2Test, EveryChangeGivesTheSameNotice) {
    // Each way a variable changes: an engine write into the store, a name given by a command,
    // the class-code notice.
    const struct {
        const char* what;
        void (*change)();
    } cases[] = {
        {"store write", [] { mSetNumericCell(1, 2, 5.0); }},
        {"store block", [] { mAllocColumnStorage(3, 1, 0, 1, g_CellStore); }},
        {"name", [] { mSetVarNameText(COLUMN_VARIABLE, 1, "Sales", 5); }},
        {"class code", [] { mNoteVarChangedC(COLUMN_VARIABLE, 1); }},
    };
    for (const auto& c : cases) {
        mSetNumericCell(1, 1, 1.0);
        variable(COLUMN_VARIABLE, 1)->mSetChanged(false);
        settle();
        c.change();
        EXPECT_TRUE(g_pCurrentWorksheet->mGetChangeMark(COLUMN_VARIABLE, 1)) << c.what;
        EXPECT_TRUE(variable(COLUMN_VARIABLE, 1)->mIsChanged()) << c.what;
        EXPECT_TRUE(g_pCurrentWorksheet->mIsChanged()) << c.what;
        EXPECT_TRUE(g_pCurrentWorksheet->mIsModifiedByCommand()) << c.what;
        EXPECT_FALSE(g_pCurrentWorksheet->mIsUntouched()) << c.what;
        EXPECT_TRUE(mDDEIsColumnMarked(1, g_pCurrentWorksheet)) << c.what;
        EXPECT_GE(mProjManHintCount(15), 1) << c.what;
    }
}

TEST_F(Names2Test, VariablesOfARunningLocalMacroAreSkipped) {
    mSetNumericCell(1, 1, 1.0);
    variable(COLUMN_VARIABLE, 1)->mSetTemporary(true);
    settle();
    g_iMacroLevel = 1;
    mNoteVarChanged(COLUMN_VARIABLE, 1);
    EXPECT_FALSE(g_pCurrentWorksheet->mIsChanged());
    EXPECT_FALSE(mDDEIsColumnMarked(1, g_pCurrentWorksheet));
    g_iMacroLevel = -99;
    mNoteVarChanged(COLUMN_VARIABLE, 1);
    EXPECT_TRUE(g_pCurrentWorksheet->mIsChanged());
}

TEST_F(Names2Test, ModifiedFlagForClassCode) {
    settle();
    mSetWorksheetModifiedC();
    EXPECT_TRUE(g_pCurrentWorksheet->mIsModifiedByCommand());
    mClearWorksheetModified();
    EXPECT_FALSE(g_pCurrentWorksheet->mIsModifiedByCommand());
}

TEST_F(Names2Test, ConfirmNewWorksheet) {
    INT4 answer = -1;
    EXPECT_EQ(mConfirmNewWorksheet("RETRIEVE", 8, answer), 1);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(mConfirmNewWorksheet("A TITLE THAT IS TOO LONG", 24, answer), 0);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(reported("292400"));
}

} // namespace
