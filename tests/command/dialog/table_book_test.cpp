// The table book: creation with the default cells, the active-table stack and its limits, the
// backup that a close with revert puts back, destroying the attribute-table cache entry, and a
// commit whose status block cannot be rebuilt.
#include "command/dialog/table_book.h"

#include "command/dialog/table_attributes.h"
#include "command/dialog/table_cells.h"
#include "support/table_fixture.h"

#include <gtest/gtest.h>

namespace {

using ksxtest::kAttributeElement;
using ksxtest::kDisplayElement;
using ksxtest::kGraphElement;

class TableBookTest : public ksxtest::TableFixture {};

TEST_F(TableBookTest, CreationGivesClosedTablesWithTheirDefaults) {
    const CmTableHandle graph = mCreateTable(kGraphElement);
    const CmTableHandle display = mCreateTable(kDisplayElement);
    ASSERT_NE(graph, 0u);
    ASSERT_NE(display, 0u);
    EXPECT_EQ(mFindTable(kGraphElement), graph);
    EXPECT_EQ(mFindTable(kDisplayElement), display);
    EXPECT_EQ(mFindTable(0), 0u);
    const CmTable* g = mTableOf(graph);
    EXPECT_FALSE(g->open);
    EXPECT_EQ(g->columnCt, 3);
    EXPECT_EQ(g->maxRows, 100u);
    EXPECT_EQ(g->rowCt, 0u);
    EXPECT_EQ(g->columns[0].storage, CS_ROW_NUMBERS);
    // The data-display table has its hidden handles column; its default cells fill row 1.
    const CmTable* d = mTableOf(display);
    EXPECT_EQ(d->columnCt, 5);
    EXPECT_EQ(d->columns[4].cls, SSFC_HANDLES);
    EXPECT_EQ(d->rowCt, 1u);
    CmPushedTable pushed(display);
    EXPECT_EQ(mGetCellText(1, 1), "Symbol");
    EXPECT_EQ(mGetCellText(2, 1), "Graph");
    EXPECT_EQ(mGetCellText(1, 2), "");
    EXPECT_EQ(mTableBookState().graphTable, graph);
    EXPECT_EQ(mTableBookState().dataDisplayTable, display);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TableBookTest, StackNeverPassesItsMaximumOrItsBottom) {
    const CmTableHandle a = mCreateTable(kGraphElement);
    const CmTableHandle b = mCreateTable(kDisplayElement);
    // Pushing the active table keeps it active and remembers it.
    mPushActiveTable(a);
    mPushActiveTable(a);
    EXPECT_TRUE(mIsTableActive(a));
    for (int i = 2; i < kTableMaxStack; ++i)
        mPushActiveTable(i % 2 == 0 ? b : a);
    EXPECT_EQ(mStackDepth(), 10u);
    const CmTableHandle top = mActiveTable() == mTableOf(a) ? a : b;
    mPushActiveTable(top == a ? b : a);
    EXPECT_EQ(mStackDepth(), 10u);
    EXPECT_TRUE(mIsTableActive(top)); // the refused push changed nothing
    // Popping a table that is not active is refused and leaves the stack as it is.
    mPopActiveTable(top == a ? b : a);
    EXPECT_EQ(mStackDepth(), 10u);
    for (int i = kTableMaxStack - 1; i >= 0; --i)
        mPopActiveTable(mActiveTable() == mTableOf(a) ? a : b);
    EXPECT_EQ(mStackDepth(), 0u);
    EXPECT_EQ(mActiveTable(), nullptr);
    mPopActiveTable(a);
    EXPECT_EQ(mStackDepth(), 0u);
    EXPECT_EQ(boxes.assertions(), (std::vector<std::string>{"u2StackCt < TBL_MAX_STACK",
                                                            "hTable == hActiveTable", "u2StackCt > 0"}));
}

TEST_F(TableBookTest, ActivationProtocolErrors) {
    const CmTableHandle a = mCreateTable(kGraphElement);
    const CmTableHandle b = mCreateTable(kDisplayElement);
    mSetActiveTable(a, true);
    mSetActiveTable(b, true);
    mSetActiveTable(b, false);
    EXPECT_TRUE(mIsTableActive(a));
    mOpenTable(a);
    mSetActiveTable(a, false);
    mOpenTable(a);
    mOpenTable(a);
    mCloseTable(a, true);
    EXPECT_EQ(boxes.assertions(),
              (std::vector<std::string>{"! hActiveTable", "false", "! mIsTableActive( hTable )",
                                        "! ptableActive->bOpen"}));
    EXPECT_FALSE(mTableOf(a)->open);
}

// A box's Cancel restores every column of a table as it was when the table was opened; in the
// graph table an edit is final once the graph recount has accepted it.
TEST_F(TableBookTest, RevertRestoresWhatTheOpenSaw) {
    const CmTableHandle display = mCreateTable(kDisplayElement);
    const CmTableHandle graph = mCreateTable(kGraphElement);
    mOpenTable(display);
    mOpenTable(graph);
    {
        CmPushedTable pushed(display);
        EXPECT_TRUE(mSetCellText(1, "Connect", false, 1));
        EXPECT_TRUE(mSetCellText(1, "Area", false, 2));
        EXPECT_TRUE(mSetCellText(1, "Mean Symbol", false, 1));
        EXPECT_EQ(mActiveTable()->rowCt, 2u);
    }
    {
        CmPushedTable pushed(graph);
        EXPECT_TRUE(mSetCellText(1, "C1", false, 1));
    }
    mCloseTable(display, false);
    mCloseTable(graph, false);
    {
        CmPushedTable pushed(display);
        EXPECT_EQ(mGetCellText(1, 1), "Symbol");
        EXPECT_EQ(mGetCellText(1, 2), "");
        EXPECT_EQ(mActiveTable()->rowCt, 1u);
    }
    CmPushedTable pushed(graph);
    EXPECT_EQ(mGetCellText(1, 1), "C1");
    EXPECT_EQ(mTableBookState().graphCt, 1);
    EXPECT_EQ(mTableBookState().pointCt, 10);
}

TEST_F(TableBookTest, CommitKeepsEditsAndDropsBackups) {
    const CmTableHandle display = mCreateTable(kDisplayElement);
    mOpenTable(display);
    {
        CmPushedTable pushed(display);
        mSetCellText(1, "Area", false, 1);
        EXPECT_TRUE(mActiveTable()->columns[1].backup != nullptr);
    }
    mCloseTable(display, true);
    EXPECT_TRUE(mTableOf(display)->columns[1].backup == nullptr);
    CmPushedTable pushed(display);
    EXPECT_EQ(mGetCellText(1, 1), "Area");
}

// Destroying the attribute table that is entry 0 clears that entry; the element then finds
// another row's table (the first in the list) or none.
TEST_F(TableBookTest, DestroyingTheCachedAttributeTable) {
    const CmTableHandle first = mCreateTable(kAttributeElement);
    const CmTableHandle second = mCreateTable(kAttributeElement);
    EXPECT_EQ(mFindTable(kAttributeElement), second);
    mDestroyTable(second);
    EXPECT_EQ(mTableOf(second), nullptr);
    EXPECT_EQ(mFindTable(kAttributeElement), first);
    mDestroyTable(first);
    EXPECT_EQ(mFindTable(kAttributeElement), 0u);
    EXPECT_TRUE(mTableList().empty());
    EXPECT_TRUE(boxes.assertions().empty());
}

// A commit whose status block cannot be rebuilt keeps the previous block whole and still ends
// with the table closed and not active.
TEST_F(TableBookTest, FailedStatusRebuildKeepsTheOldBlock) {
    const CmTableHandle a = mCreateTable(kAttributeElement);
    CmTable* t = mTableOf(a);
    ASSERT_TRUE(mBuildStatusBlock(*t, ksxtest::kAttributeBox, false));
    const std::vector<uint8_t> before = t->status;
    t->statusBox = 99; // no such box: the rebuild fails
    mOpenTable(a);
    mTableBookState().statusChanged = true;
    mCloseTable(a, true);
    EXPECT_FALSE(mTableOf(a)->open);
    EXPECT_FALSE(mIsTableActive(a));
    EXPECT_EQ(mTableOf(a)->status, before);
    EXPECT_FALSE(mTableBookState().statusChanged);
}

TEST_F(TableBookTest, RefusedElements) {
    EXPECT_EQ(mCreateTable(0), 0u); // a push button
    EXPECT_EQ(mCreateTable(-1), 0u);
    EXPECT_EQ(mCreateTable(500), 0u);
    EXPECT_TRUE(mTableList().empty());
}

TEST_F(TableBookTest, ClearAndResetTables) {
    const CmTableHandle graph = mCreateTable(kGraphElement);
    const CmTableHandle display = mCreateTable(kDisplayElement);
    mCreateTable(kAttributeElement);
    {
        CmPushedTable pushed(graph);
        mSetCellText(1, "C1", false, 1);
        mSetCellText(2, "C2", false, 2);
    }
    {
        CmPushedTable pushed(display);
        mSetCellText(1, "Area", false, 1);
    }
    mResetTables();
    ASSERT_EQ(mTableList().size(), 2u);
    {
        CmPushedTable pushed(graph);
        EXPECT_EQ(mActiveTable()->rowCt, 0u);
        EXPECT_EQ(mGetCellText(1, 1), "");
    }
    EXPECT_EQ(mTableBookState().graphCt, 0);
    CmPushedTable pushed(display);
    EXPECT_EQ(mGetCellText(1, 1), "Symbol");
}

} // namespace
