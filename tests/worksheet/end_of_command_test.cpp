// The end-of-command check: guard zone repair, large values turned missing with their notes,
// missing counts brought up to date, and compaction of the store.
#include "support/storage_fixture.h"

#include "messages/message_ids.h"
#include "services/macro_state.h"
#include "services/output_state.h"
#include "worksheet/access.h"
#include "worksheet/end_of_command.h"
#include "worksheet/engine_words.h"

#include <cstring>

using namespace ksxtest;

namespace {

class EocCheck : public StorageTest {
protected:
    static void check() { mCheckCellStoreAfterCommand(g_CellStore, 0); }
    static bool noted(const std::string& text) {
        for (const OutputLine& line : mGetPendingOutput())
            if (line.text == text)
                return line.forced;
        return false;
    }
    static INT4 noteCount() {
        INT4 n = 0;
        for (const OutputLine& line : mGetPendingOutput())
            n += line.text.find("converted to missing") != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(EocCheck, LargeConstantsBecomeMissing) {
    struct Case {
        double value;
        bool converted;
    };
    const Case cases[] = {{2.0E18, true},    {1.001E18, true}, {kMissingValue, false},
                          {1.234E30, false}, {-5.0E18, false}, {1E18, false}};
    for (const Case& c : cases) {
        reset();
        mSetConstant(5, c.value);
        check();
        double v = 0;
        mGetConstant(5, &v);
        EXPECT_EQ(v, c.converted ? kMissingValue : c.value) << c.value;
        EXPECT_EQ(noteCount(), c.converted ? 1 : 0) << c.value;
    }
    reset();
    mSetConstant(5, 2E18);
    check();
    EXPECT_TRUE(noted(" * NOTE *  Value larger than 1.0E+18 in constant K5 converted to missing"));
}

TEST_F(EocCheck, ColumnsWithUnknownCountsAreCountedAndConverted) {
    numericColumn(1, {1, 2E18, 3, -4E18, kMissingValue, 6, 1.001E18, 8, 9, 10});
    ASSERT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 1), -1);
    check();
    EXPECT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 1), 4);
    for (INT4 r : {2, 4, 7})
        EXPECT_EQ(mGetNumericCell(1, r), kMissingValue) << r;
    EXPECT_TRUE(noted(" * NOTE * 3 values larger than 1.0E+18 in column C1 converted to missing"));
    EXPECT_EQ(noteCount(), 1);
    // The variable data's missing test agrees with the stored count.
    CmVariableData& data = variable(COLUMN_VARIABLE, 1)->cmVarData;
    INT4 present = 0, missing = 0;
    data.mCountMissing(present, missing, false);
    EXPECT_EQ(missing, 4);
    EXPECT_EQ(present, 6);
}

TEST_F(EocCheck, AKnownCountIsNotScanned) {
    numericColumn(1, {1, 2E18});
    mSetRCMissingCt(COLUMN_VARIABLE, 1, 0);
    check();
    EXPECT_EQ(mGetNumericCell(1, 2), 2E18);
    EXPECT_EQ(noteCount(), 0);
}

TEST_F(EocCheck, TextColumnsCountBlankRows) {
    mAllocTextColumnStorage(3, 4, 2, g_CellStore);
    std::memcpy(g_CellStore.text(2001), "ab              ", 16);
    std::memcpy(g_CellStore.text(2003), "  x     ", 8);
    check();
    EXPECT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 2), 1);
}

TEST_F(EocCheck, DamagedGuardCellsAreRepairedAndReported) {
    g_CellStore.setReal(17, 0.0);
    g_CellStore.setReal(2000, 1.0);
    check();
    EXPECT_EQ(g_CellStore.bits(17), kEmptyMarkerBits);
    EXPECT_EQ(g_CellStore.bits(2000), kEmptyMarkerBits);
    INT4 reports = 0;
    for (const OutputLine& line : mGetPendingOutput())
        reports += line.text.find("AT LINE 089200") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 2);
}

TEST_F(EocCheck, CompactionPacksBlocksAndDropsWorkAreas) {
    numericColumn(1, {1, 2, 3});
    INT4 area = 0;
    mAllocWorkArea(50, WORK_REAL, area);
    numericColumn(2, {4, 5});
    mAllocMatrixStorage(2, 1, 3, 0, 1, g_CellStore);
    g_CellStore.setReal(matrix(3).offset + 2, 7);
    numericColumn(1, {1, 2, 3, 4});                    // a new block; the old one is garbage
    g_MacroAreas.size[1] = 5;                          // 3 cells
    g_MacroAreas.offset[1] = 2 * g_CellStoreState.top; // at the top
    g_CellStore.setReal(g_CellStoreState.top + 1, 42);
    mAllocWorkArea(2, WORK_REAL, area); // room for the macro area (3 cells)
    mAllocWorkArea(10, WORK_REAL, area);
    check();
    EXPECT_EQ(column(2).offset, 2000);
    EXPECT_EQ(matrix(3).offset, 2002);
    EXPECT_EQ(column(1).offset, 2004);
    EXPECT_EQ(g_MacroAreas.offset[1], 2 * 2008);
    EXPECT_EQ(top(), 2011);
    EXPECT_EQ(g_CellStoreState.mark, 2011);
    EXPECT_EQ(mGetNumericCell(2, 2), 5);
    EXPECT_EQ(mGetNumericMatrixCell(3, 2, 1), 7);
    EXPECT_EQ(mGetNumericCell(1, 4), 4);
    EXPECT_EQ(g_CellStore.real(2009), 42);
    // Nothing new: nothing moves.
    check();
    EXPECT_EQ(top(), 2011);
    EXPECT_EQ(column(1).offset, 2004);
    // Mode 1 keeps only the macro's areas.
    mCompactCellStoreEx(g_CellStore, 1);
    EXPECT_EQ(g_MacroAreas.offset[1], 2 * 2000);
    EXPECT_EQ(top(), 2003);
    EXPECT_EQ(g_CellStore.real(2001), 42);
    g_MacroAreas = MacroAreaTable{};
}

TEST_F(EocCheck, TypedCommandsStartCleanExecFilesKeepTheirErrors) {
    g_OutputState.bInteractive = 1;
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    check();
    EXPECT_EQ(mGetSevereErrorCount(), 0);
    EXPECT_EQ(mGetErrorCount(), 0);
    g_OutputState.iInputUnit = g_OutputState.iTerminalInputUnit + 10;
    mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    check();
    EXPECT_GT(mGetSevereErrorCount(), 0);
}

} // namespace
