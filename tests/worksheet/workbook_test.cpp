// The worksheet object and the set of open worksheets: variables created on first use, used
// ranges, titles made unique, descriptions, adding, switching, removing and temporarily current
// worksheets, window captions.
#include "files/projman/projman_notify.h"
#include "graphdoc/graph_doc.h"
#include "services/yield_loop.h"
#include "support/variable_fixture.h"
#include "worksheet/engine_constants.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/worksheet_title.h"

#include <string>

namespace ksxtest {
namespace {

class WorkbookTest : public VariableTest {
protected:
    static CmWorksheet& current() { return *mGetCurrentWorksheet(); }
};

TEST_F(WorkbookTest, VariablesAreCreatedOnFirstUseWithTheirSlots) {
    CmWorksheet worksheet(7);
    CmVariable* column = worksheet.mGetVariable(5, COLUMN_VARIABLE);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->cmVarId.mGetOwner(), 7u);
    EXPECT_EQ(column->cmVarId.mGetNumber(), 5);
    EXPECT_EQ(column->cmVarId.mGeteVariable(), COLUMN_VARIABLE);
    EXPECT_TRUE(column->cmVarId.mGetAttached());
    EXPECT_EQ(worksheet.mGetSlotCount(COLUMN_VARIABLE), 26);
    worksheet.mGetVariable(5, CONSTANT_VARIABLE);
    EXPECT_EQ(worksheet.mGetSlotCount(CONSTANT_VARIABLE), 5);
    EXPECT_EQ(worksheet.mGetVariable(1, 1), nullptr);
    EXPECT_EQ(worksheet.mGetVariable(0, COLUMN_VARIABLE), nullptr);
    // A new column with nothing in it does not widen the used range.
    EXPECT_EQ(worksheet.mGetUsedRange(COLUMN_VARIABLE).last, -1);
    EXPECT_EQ(worksheet.mGetLastColumnInUse(), 0);
    // Queries never create objects.
    EXPECT_TRUE(worksheet.mIsVarEmpty(COLUMN_VARIABLE, 9));
    EXPECT_EQ(worksheet.mGetVarRowCt(MATRIX_VARIABLE, 3), 0);
    EXPECT_EQ(worksheet.mFindVariable(9, COLUMN_VARIABLE), nullptr);
}

TEST_F(WorkbookTest, VariablesInUseWidenTheUsedRangeAndDeletingAllResetsIt) {
    mAddWorksheet(1);
    CmWorksheet& worksheet = current();
    CmVariable* column = worksheet.mGetVariable(4, COLUMN_VARIABLE);
    column->mSetLabel("Sales", false, false, false, false);
    worksheet.mGetVariable(4, COLUMN_VARIABLE);
    EXPECT_EQ(worksheet.mGetUsedRange(COLUMN_VARIABLE).first, 4);
    EXPECT_EQ(worksheet.mGetUsedRange(COLUMN_VARIABLE).last, 4);
    EXPECT_EQ(worksheet.mGetLastColumnInUse(), 4);
    EXPECT_EQ(worksheet.mCountColumnsInUse(), 1);
    EXPECT_FALSE(worksheet.mIsEmpty());
    worksheet.mClearChanged();

    worksheet.mDeleteAllVariables();
    EXPECT_TRUE(worksheet.mIsChanged());
    EXPECT_FALSE(worksheet.mIsSavedToFile());
    EXPECT_TRUE(worksheet.mGetStoreReload());
    EXPECT_EQ(worksheet.mGetUsedRange(COLUMN_VARIABLE).first, kUnusedFirst);
    EXPECT_EQ(worksheet.mGetUsedRange(COLUMN_VARIABLE).last, -1);
    EXPECT_EQ(worksheet.mFindVariable(4, COLUMN_VARIABLE), nullptr);
    EXPECT_EQ(worksheet.mGetSlotCount(COLUMN_VARIABLE), 25);
    EXPECT_TRUE(worksheet.mIsEmpty());
}

TEST_F(WorkbookTest, AddedWindowsAreNumberedAndTheCurrentCaptionIsMarked) {
    const OwnerId w1 = mCreateDeditWindow();
    const OwnerId w2 = mCreateDeditWindow();
    const OwnerId w3 = mCreateDeditWindow();
    ASSERT_NE(w3, 0u);
    EXPECT_EQ(mGetWorksheetCt(), 3);
    EXPECT_EQ(mFindWorksheet(w1)->mGetTitle().str(), "Worksheet 1");
    EXPECT_EQ(mFindWorksheet(w2)->mGetTitle().str(), "Worksheet 2");
    EXPECT_EQ(mFindWorksheet(w3)->mGetTitle().str(), "Worksheet 3");
    EXPECT_EQ(mFindWorksheet(w1)->mGetFileName().str(), "");
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), w3);
    EXPECT_EQ(mGetFrameCaption(w3), "Worksheet 3 ***");
    EXPECT_EQ(mGetFrameCaption(w1), "Worksheet 1");
    EXPECT_EQ(mGetStatusBarText(), "Current Worksheet: Worksheet 3");
    EXPECT_EQ(mFindWorksheet(w3)->mGetView()->mGetDocTitle(), "Worksheet 3 ***");

    ASSERT_TRUE(mSetCurrentWorksheet(w1));
    EXPECT_EQ(mGetFrameCaption(w1), "Worksheet 1 ***");
    EXPECT_EQ(mGetFrameCaption(w3), "Worksheet 3");
    EXPECT_EQ(mGetPrevCurrentWorksheet(), mFindWorksheet(w3));
    std::string header;
    mGetResultsHeader(header);
    EXPECT_EQ(header, "Results for: Worksheet 1");
    char line[24];
    mGetWorksheetLineText(line, 24);
    EXPECT_EQ(std::string(line, 24), "Worksheet \"Worksheet 1\" ");
}

TEST_F(WorkbookTest, TitlesAreMadeUniqueIgnoringCaseAndStayWithin256Characters) {
    const OwnerId w1 = mCreateDeditWindow();
    const OwnerId w2 = mCreateDeditWindow();
    CmWorksheet& first = *mFindWorksheet(w1);
    CmWorksheet& second = *mFindWorksheet(w2);
    first.mSetTitle("Sales", false);
    EXPECT_EQ(first.mGetTitle().str(), "Sales");
    second.mSetTitle("SALES", false);
    EXPECT_EQ(second.mGetTitle().str(), "SALES[W1]"); // the counter (2) minus 1
    EXPECT_EQ(mGetFrameCaption(w2), "SALES[W1] ***");
    // A worksheet may keep its own title.
    first.mSetTitle("sales", false);
    EXPECT_EQ(first.mGetTitle().str(), "sales");

    const std::string longTitle(300, 'x');
    first.mSetTitle(longTitle.c_str(), false);
    EXPECT_EQ(first.mGetTitle().GetLength(), 256);
    second.mSetTitle(longTitle.c_str(), false);
    EXPECT_EQ(second.mGetTitle().str(), std::string(252, 'x').append("[W1]"));

    CmString unique;
    EXPECT_EQ(mGetWorkBook().mMakeUniqueTitle(unique, CmString("Sales")), 5);
    EXPECT_EQ(mFindWorksheetByTitle("SALES[w1]"), 0u);
    EXPECT_EQ(mFindWorksheetByTitle(first.mGetTitle().c_str()), w1);
}

TEST_F(WorkbookTest, RenamingMovesTheGraphsOfTheWorksheet) {
    const OwnerId w1 = mCreateDeditWindow();
    CmGraphDoc graph(CmString("Worksheet 1"));
    CmGraphDoc other(CmString("Elsewhere"));
    mFindWorksheet(w1)->mSetTitle("Plant A", true);
    EXPECT_EQ(graph.mGetWorksheetTitle().str(), "Plant A");
    EXPECT_EQ(other.mGetWorksheetTitle().str(), "Elsewhere");
    mFindWorksheet(w1)->mSetTitle("Plant B", false);
    EXPECT_EQ(graph.mGetWorksheetTitle().str(), "Plant A");
}

TEST_F(WorkbookTest, DescriptionsAndFileNames) {
    mProjManSetExists(true);
    mAddWorksheet(1);
    CmWorksheet& worksheet = current();
    worksheet.mClearChanged();
    mProjManResetHintCounts();
    EXPECT_EQ(worksheet.mSetCreator("QA group"), 8);
    EXPECT_TRUE(worksheet.mIsChanged());
    EXPECT_EQ(mProjManHintCount(7), 1);
    EXPECT_EQ(worksheet.mSetDates(nullptr), -1);
    worksheet.mAppendComments("first");
    worksheet.mAppendComments(" second");
    EXPECT_EQ(worksheet.mGetComments().str(), "first second");
    EXPECT_EQ(mProjManHintCount(7), 1);
    EXPECT_TRUE(worksheet.mHasDescription());
    worksheet.mClearDescription();
    EXPECT_FALSE(worksheet.mHasDescription());

    const std::string longName(300, 'f');
    std::string given = longName;
    worksheet.mSetFileName(given.c_str());
    EXPECT_EQ(worksheet.mGetFileName().str(), std::string(256, 'f'));
    EXPECT_EQ(given, longName);
    worksheet.mSetFileName("/data/plant/line1.ksw");
    CmString folder;
    worksheet.mGetFolder(folder);
    EXPECT_EQ(folder.str(), "/data/plant/");

    EXPECT_TRUE(worksheet.mSetChanged(true));
    worksheet.mSetSavedToFile(true);
    worksheet.mSetChanged(true);
    EXPECT_FALSE(worksheet.mIsSavedToFile());
}

TEST_F(WorkbookTest, ClosingTheCurrentWorksheetReturnsToThePreviousOne) {
    const OwnerId w1 = mCreateDeditWindow();
    const OwnerId w2 = mCreateDeditWindow();
    const OwnerId w3 = mCreateDeditWindow();
    ASSERT_TRUE(mSetCurrentWorksheet(w2));
    mClearWorksheetListChanged();
    mCloseWorksheetWindowNoPrompt(*mFindWorksheet(w2));
    EXPECT_TRUE(mIsWorksheetListChanged());
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), w3);
    EXPECT_FALSE(mIsWorksheetOpen(w2));
    EXPECT_EQ(mGetFrameCaption(w3), "Worksheet 3 ***");
    // The neighbour of the new current worksheet becomes the previous one.
    EXPECT_EQ(mGetWorkBook().mGetPreviousHandle(), w1);
    mCloseWorksheetWindowNoPrompt(*mFindWorksheet(w3));
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), w1);
}

TEST_F(WorkbookTest, ClosingTheOnlyWorksheetOpensANewOneUnlessExiting) {
    const OwnerId w1 = mCreateDeditWindow();
    mCloseWorksheetWindowNoPrompt(*mFindWorksheet(w1));
    EXPECT_EQ(mGetWorksheetCt(), 1);
    ASSERT_NE(mGetCurrentWorksheet(), nullptr);
    EXPECT_EQ(mGetCurrentWorksheetTitle().str(), "Worksheet 2");
    EXPECT_FALSE(mIsNewWorksheetForHistory());

    mSetWindowCreationRefused(true);
    EXPECT_FALSE(mRemoveWorksheet(mCGetCurrentWorksheetHandle()));
    EXPECT_EQ(mGetCurrentWorksheet(), nullptr);
    mSetWindowCreationRefused(false);

    mCreateDeditWindow();
    mSetExiting();
    EXPECT_TRUE(mRemoveWorksheet(mCGetCurrentWorksheetHandle()));
    EXPECT_EQ(mGetWorksheetCt(), 0);
    EXPECT_EQ(mGetCurrentWorksheet(), nullptr);
}

TEST_F(WorkbookTest, CloseAllLeavesTheWorksheetsKeptOpen) {
    const OwnerId w1 = mCreateDeditWindow();
    mSetAllKeptOpen();
    mCreateDeditWindow();
    mCreateDeditWindow();
    mSetExiting();
    mGetWorkBook().mCloseAll();
    EXPECT_EQ(mGetWorksheetCt(), 1);
    EXPECT_TRUE(mIsWorksheetOpen(w1));
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), w1);
}

TEST_F(WorkbookTest, NextWalksTheListInOrder) {
    mAddWorksheet(1);
    mAddWorksheet(2);
    mAddWorksheet(3);
    CmWorkBook& book = mGetWorkBook();
    INT4 context = 2;
    EXPECT_EQ(book.mGetNext(&context, false), mFindWorksheet(3));
    EXPECT_EQ(context, 3);
    EXPECT_EQ(book.mGetNext(&context, false), nullptr);
    EXPECT_EQ(book.mGetNext(&context, true), mFindWorksheet(1));
    context = -1;
    EXPECT_EQ(book.mGetNext(&context, false), nullptr);
    EXPECT_EQ(context, 0);
}

TEST_F(WorkbookTest, TemporaryCurrentWorksheetsNestAndReturn) {
    mAddWorksheet(1);
    mAddWorksheet(2);
    mAddWorksheet(3);
    ASSERT_EQ(mCGetCurrentWorksheetHandle(), 3u);
    EXPECT_TRUE(mSetTempCurrentWorksheet(1, true));
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 1u);
    EXPECT_TRUE(mCIsTempCurrentWorksheet());
    EXPECT_TRUE(mSetTempCurrentWorksheet(2, true));
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 2u);
    mSetTempCurrentWorksheet(2, false);
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 1u);
    EXPECT_TRUE(mCIsTempCurrentWorksheet());
    mSetTempCurrentWorksheet(1, false);
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 3u);
    EXPECT_FALSE(mCIsTempCurrentWorksheet());
    // The captions never moved.
    EXPECT_EQ(mGetFrameCaption(3), "Worksheet 3 ***");

    char title[8];
    mCGetSpecWorksheetTitle(1, title, sizeof title);
    EXPECT_STREQ(title, "Workshe");
    mCGetSpecWorksheetTitle(99, title, sizeof title);
    EXPECT_STREQ(title, "");
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 3u);
    EXPECT_FALSE(mCIsTempCurrentWorksheet());
}

TEST_F(WorkbookTest, CurrentWorksheetFlagsAndAssertionsWithoutOne) {
    EXPECT_FALSE(mIsCurrentUntouched());
    mMarkCurrentModified(1);
    mAddWorksheet(1);
    EXPECT_TRUE(mIsCurrentUntouched());
    mMarkCurrentModified(1);
    EXPECT_FALSE(mIsCurrentUntouched());
    EXPECT_TRUE(current().mIsModifiedByCommand());
    mMarkCurrentModified(0);
    EXPECT_FALSE(current().mIsModifiedByCommand());
    mSetDataWindowNote(true);
    mAddWorksheet(2);
    EXPECT_TRUE(mGetPrevDataWindowNote());
    EXPECT_FALSE(mGetDataWindowNote());
    std::string note;
    mGetDataWindowNoteText(note);
    EXPECT_EQ(note, "NOTE *** Data window was used to change the worksheet");
}

TEST_F(WorkbookTest, MarksReachTheWorksheetOfTheOwner) {
    mAddWorksheet(1);
    mAddWorksheet(2);
    CmVariableId id(1, 7, COLUMN_VARIABLE);
    mMarkVariableChanged(id); // not attached: nothing
    EXPECT_FALSE(mFindWorksheet(1)->mGetChangeMark(COLUMN_VARIABLE, 7));
    id.mSetAttached(true);
    mMarkVariableChanged(id);
    EXPECT_TRUE(mFindWorksheet(1)->mGetChangeMark(COLUMN_VARIABLE, 7));
    EXPECT_TRUE(mFindWorksheet(1)->mHasAnyMark());
    EXPECT_FALSE(mFindWorksheet(2)->mHasAnyMark());
    mMarkVariableChanged(CmVariableId(9, 1, COLUMN_VARIABLE)); // no such worksheet
}

TEST_F(WorkbookTest, SwitchingIsRefusedBeyond5000OpenWorksheets) {
    for (OwnerId owner = 1; owner <= kMaxOpenWorksheets; ++owner)
        ASSERT_TRUE(mAddWorksheet(owner));
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 5000u);
    // The 5001st is added but does not become current; no switch is possible any more.
    EXPECT_FALSE(mAddWorksheet(5001));
    EXPECT_EQ(mGetWorksheetCt(), 5001);
    EXPECT_TRUE(mIsWorksheetOpen(5001));
    EXPECT_EQ(mCGetCurrentWorksheetHandle(), 5000u);
    EXPECT_FALSE(mSetCurrentWorksheet(1));
    mRemoveWorksheet(5001);
    EXPECT_TRUE(mSetCurrentWorksheet(1));
}

TEST_F(WorkbookTest, ResetDeletesTheWorkbook) {
    mCreateDeditWindow();
    mResetEngineState();
    EXPECT_EQ(mGetCurrentWorksheet(), nullptr);
    EXPECT_EQ(mGetWorksheetCt(), 0);
    const OwnerId first = mCreateDeditWindow();
    EXPECT_EQ(mGetCurrentWorksheetTitle().str(), "Worksheet 1");
    EXPECT_EQ(mCreateDeditWindow(), first + 1);
}

} // namespace
} // namespace ksxtest
