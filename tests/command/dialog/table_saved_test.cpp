// Saved table books: a book flattened and rebuilt, damaged data restoring no tables, attribute
// tables whose targets changed dropped, a record with fewer columns than the saved table, and the
// per-dialog files that keep their names and go at restart.
#include "command/dialog/table_saved.h"

#include "command/dialog/table_attributes.h"
#include "command/dialog/table_cells.h"
#include "command/dialog/table_display.h"
#include "support/table_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ksxtest::kAttributeElement;
using ksxtest::kDisplayElement;
using ksxtest::kGraphElement;

class TableSavedTest : public ksxtest::TableFixture {
protected:
    void TearDown() override {
        mDeleteSavedTableFiles();
        TableFixture::TearDown();
    }
    // A book with two graphs, a grouped data-display row with its attribute table, and a second row.
    CmSavedBook savedBook() {
        const CmTableHandle g = mCreateTable(kGraphElement), d = mCreateTable(kDisplayElement);
        {
            CmPushedTable pushed(g);
            mSetCellText(1, "C1", false, 1);
            mSetCellText(2, "C2", false, 1);
            mSetCellText(1, "C2", false, 2);
        }
        {
            CmPushedTable pushed(d);
            mSetCellText(2, "Group", false, 1);
            mSetCellText(3, "C4", false, 1);
            mSetCellText(1, "Connect", false, 2);
        }
        int box = 0;
        EXPECT_TRUE(mOpenAttributeTable(d, 1, box));
        {
            CmPushedTable pushed(mFindTable(kAttributeElement));
            mSetColumnText(2, "5", true);
        }
        CmSavedBook book;
        EXPECT_TRUE(mSaveTableBook(book));
        return book;
    }
    void restartBook() {
        mFreeTableBook();
        mBeginTableBook(&record);
    }
};

TEST_F(TableSavedTest, BookComesBackAsSaved) {
    const CmSavedBook book = savedBook();
    EXPECT_EQ(book.ints[0], static_cast<int32_t>(book.ints.size()));
    EXPECT_EQ(book.ints[1], static_cast<int32_t>(book.texts.size()));
    EXPECT_EQ(book.ints[2], 3); // graph, data display, attribute table
    CmSavedBook parsed;
    ASSERT_TRUE(mParseSavedBook(mSavedBookBytes(book), parsed));
    restartBook();
    ASSERT_TRUE(mRestoreTableBook(parsed));
    EXPECT_EQ(mTableList().size(), 3u);
    EXPECT_EQ(mTableBookState().graphCt, 2);
    EXPECT_EQ(mTableBookState().pointCt, 10);
    {
        CmPushedTable pushed(mFindTable(kGraphElement));
        EXPECT_EQ(mGetCellText(1, 2), "C2");
        EXPECT_EQ(mGetCellText(2, 1), "C2");
    }
    const CmTableHandle d = mFindTable(kDisplayElement);
    CmTableHandle a = 0;
    {
        CmPushedTable pushed(d);
        EXPECT_EQ(mGetCellText(1, 2), "Connect");
        EXPECT_EQ(mGetCellText(3, 1), "C4");
        a = mGetRowTable(kDisplayHandlesColumn, 0);
    }
    ASSERT_NE(a, 0u);
    CmPushedTable pushed(a);
    EXPECT_EQ(mActiveTable()->rowCt, 2u);
    EXPECT_EQ(mGetCellText(2, 2), "5");
    EXPECT_TRUE(mActiveTable()->columns[2].touched);
    EXPECT_TRUE(mActiveTable()->hasStatus);
    int width = 0;
    EXPECT_EQ(mGetRowLabel(2, 0, width), "2");
}

// Every count, position and text offset is checked before anything is rebuilt: damaged data
// restores no table.
TEST_F(TableSavedTest, DamagedDataRestoresNoTables) {
    const CmSavedBook good = savedBook();
    const int32_t graphRecord = good.ints[static_cast<std::size_t>(7 + 2 * good.ints[6])];
    const int32_t firstColumn = good.ints[static_cast<std::size_t>(graphRecord + 7)];
    struct Case {
        const char* what;
        std::size_t at;
        int32_t value;
    };
    const Case cases[] = {
        {"integer count", 0, 9999},
        {"text length", 1, 5},
        {"table count", 2, 400},
        {"pair count", 6, 100000},
        {"table position", static_cast<std::size_t>(7 + 2 * good.ints[6]), 1 << 30},
        {"column count", static_cast<std::size_t>(graphRecord + 2), 70000},
        {"status position", static_cast<std::size_t>(graphRecord + 1), 1 << 29},
        {"column position", static_cast<std::size_t>(graphRecord + 7), -4},
        {"storage kind", static_cast<std::size_t>(firstColumn), 42},
        {"row count", static_cast<std::size_t>(firstColumn + 1), 1 << 30},
        {"text offset", static_cast<std::size_t>(firstColumn + 3), 1 << 20},
    };
    for (const Case& c : cases) {
        CmSavedBook bad = good;
        bad.ints[c.at] = c.value;
        CmSavedBook parsed;
        restartBook();
        const bool restored = mParseSavedBook(mSavedBookBytes(bad), parsed) && mRestoreTableBook(parsed);
        EXPECT_FALSE(restored) << c.what;
        EXPECT_TRUE(mTableList().empty()) << c.what;
    }
    // Files shorter or longer than their counts say.
    const std::string bytes = mSavedBookBytes(good);
    CmSavedBook parsed;
    EXPECT_FALSE(mParseSavedBook(bytes + "x", parsed));
    EXPECT_FALSE(mParseSavedBook(bytes.substr(0, bytes.size() - 3), parsed));
    EXPECT_FALSE(mParseSavedBook("", parsed));
    EXPECT_TRUE(boxes.assertions().empty());
}

// A grouping variable whose distinct values changed drops the row's attribute table: the row
// then targets Graph with no grouping variables.
TEST_F(TableSavedTest, ChangedGroupsDropTheAttributeTable) {
    const CmSavedBook book = savedBook();
    mSetNumericCell(4, 3, 7); // a third distinct value
    restartBook();
    ASSERT_TRUE(mRestoreTableBook(book));
    EXPECT_EQ(mTableList().size(), 2u);
    CmPushedTable pushed(mFindTable(kDisplayElement));
    EXPECT_EQ(mGetCellText(2, 1), "Graph");
    EXPECT_EQ(mGetCellText(3, 1), "");
    EXPECT_EQ(mGetRowTable(kDisplayHandlesColumn, 0), 0u);
}

// A record whose table now has fewer columns than were saved: only the columns it has are
// restored, none written beyond them.
TEST_F(TableSavedTest, FewerColumnsThanSaved) {
    const CmSavedBook book = savedBook();
    std::string source = ksxtest::plotDialogSource();
    const std::string x = "column 3 0 60 \"X\" \"\" \"X variable\" \"\" -1 -2" + ksxtest::variableArgs(1) +
                          " arg.29=\"X variable\"\n";
    source.erase(source.find(x), x.size());
    source.replace(source.find("rowcheck 2 1 2\n"), 15, "");
    std::string error;
    CmDialogRecord narrower(mAssembleDialogRecord(source, 1, error));
    ASSERT_EQ(error, "");
    mFreeTableBook();
    mBeginTableBook(&narrower);
    ASSERT_TRUE(mRestoreTableBook(book));
    CmPushedTable pushed(mFindTable(kGraphElement));
    EXPECT_EQ(mActiveTable()->columnCt, 2);
    EXPECT_EQ(mActiveTable()->columns.size(), 2u);
    EXPECT_EQ(mGetCellText(1, 1), "C1");
    mPopActiveTable(mFindTable(kGraphElement));
    mPushActiveTable(mFindTable(kGraphElement));
    mFreeTableBook();
    mBeginTableBook(&record);
}

TEST_F(TableSavedTest, FilesKeepTheirNamesAndGoAtRestart) {
    savedBook();
    ASSERT_TRUE(mWriteSavedTables(12));
    const std::string name = mSavedTableFile(12);
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name.find("ksx"), std::string::npos);
    ASSERT_TRUE(mWriteSavedTables(12));
    EXPECT_EQ(mSavedTableFile(12), name);
    // Read back into a new book.
    restartBook();
    ASSERT_TRUE(mReadSavedTables(12));
    EXPECT_EQ(mTableList().size(), 3u);
    // A damaged file is reported and restores nothing.
    std::filesystem::resize_file(name, 20);
    restartBook();
    boxes.boxes.clear();
    EXPECT_TRUE(mReadSavedTables(12));
    EXPECT_TRUE(mTableList().empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, name);
    // A book without tables deletes the dialog's file.
    ASSERT_TRUE(mWriteSavedTables(12));
    EXPECT_EQ(mSavedTableFile(12), "");
    EXPECT_FALSE(std::filesystem::exists(name));
    // Restart deletes every file.
    savedBook();
    ASSERT_TRUE(mWriteSavedTables(3));
    const std::string third = mSavedTableFile(3);
    EXPECT_TRUE(std::filesystem::exists(third));
    mDeleteSavedTableFiles();
    EXPECT_FALSE(std::filesystem::exists(third));
    EXPECT_EQ(mSavedTableFile(3), "");
}

} // namespace
