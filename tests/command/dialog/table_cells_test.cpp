// Table cells: what each storage kind reads, single-cell, range and whole-column writes with the
// row bookkeeping after them, keyword matching and defaults, and the 80-character cell limit.
#include "command/dialog/table_cells.h"

#include "support/table_fixture.h"

#include <gtest/gtest.h>

namespace {

using ksxtest::kAttributeElement;
using ksxtest::kDisplayElement;
using ksxtest::kGraphElement;

class TableCellsTest : public ksxtest::TableFixture {
protected:
    std::vector<std::string> column(int c, uint32_t rows) {
        std::vector<std::string> out;
        for (uint32_t r = 1; r <= rows; ++r)
            out.push_back(mGetCellText(c, r));
        return out;
    }
};

TEST_F(TableCellsTest, StorageKindsRead) {
    const CmTableHandle a = mCreateTable(kAttributeElement);
    CmPushedTable pushed(a);
    CmTable* t = mActiveTable();
    t->rowCt = t->maxRows = 7;
    struct Case {
        int16_t storage;
        std::vector<std::string> texts;
        int16_t ws;
        uint32_t rows;
        std::vector<std::string> reads;
    };
    const Case cases[] = {
        {CS_LIST, {"A", "B", "C"}, 0, 7, {"A", "B", "C", "A", "B", "C", "A"}},
        {CS_COLUMN, {"C6"}, 6, 6, {"101", "102", "103", "104", "101", "102", ""}},
        {CS_CONSTANT, {"Red"}, 0, 7, {"Red", "Red", "Red", "Red", "Red", "Red", "Red"}},
        {CS_ROWS, {"x", "", "z"}, 0, 3, {"x", "", "z", "", "", "", ""}},
        {CS_EMPTY, {}, 0, 0, {"", "", "", "", "", "", ""}},
        {CS_COLUMN, {"C9"}, 9, 7, {"", "", "", "", "", "", ""}}, // a column without rows
    };
    for (const Case& c : cases) {
        CmDialogTableColumn& col = mActiveTable()->columns[1];
        col.storage = c.storage;
        col.texts = c.texts;
        col.wsColumn = c.ws;
        col.rowCt = c.rows;
        EXPECT_EQ(column(1, 7), c.reads) << c.storage;
    }
}

TEST_F(TableCellsTest, WritesAndRowBookkeeping) {
    const CmTableHandle g = mCreateTable(kGraphElement);
    mOpenTable(g);
    CmPushedTable pushed(g);
    ASSERT_TRUE(mSetCellText(1, "C1", false, 1));
    ASSERT_TRUE(mSetCellText(1, "C2", false, 3));
    EXPECT_EQ(mActiveTable()->rowCt, 3u);
    EXPECT_EQ(mTableBookState().graphCt, 2);
    // The same text again changes nothing and leaves the column untouched.
    mActiveTable()->columns[1].touched = false;
    EXPECT_TRUE(mSetCellText(1, "C2", false, 3));
    EXPECT_FALSE(mActiveTable()->columns[1].touched);
    // Blanking the last used row shrinks the column and the table to the last non-blank row.
    EXPECT_TRUE(mSetCellText(1, "", false, 3));
    EXPECT_EQ(mGetColumnRowCt(1), 1u);
    EXPECT_EQ(mActiveTable()->rowCt, 1u);
    // Blanking every row frees the column's data.
    EXPECT_TRUE(mSetCellText(1, "", false, 1));
    EXPECT_EQ(mActiveTable()->columns[1].storage, CS_EMPTY);
    EXPECT_EQ(mActiveTable()->rowCt, 0u);
    // A text that does not check changes nothing; its message is shown.
    EXPECT_FALSE(mSetCellText(1, "C1 C2", false, 1));
    EXPECT_EQ(mGetCellText(1, 1), "");
    EXPECT_EQ(boxes.boxes.size(), 1u);
    // Rows past the table's maximum are refused.
    EXPECT_FALSE(mSetCellText(1, "C1", false, 101));
}

TEST_F(TableCellsTest, RangesAndWholeColumns) {
    const CmTableHandle a = mCreateTable(kAttributeElement);
    CmPushedTable pushed(a);
    // A parsed list of five values into three selected rows fills them and drops the rest.
    ASSERT_TRUE(mSetCellRange(1, "1 2 3 4 5", false, 4, 2));
    EXPECT_EQ(column(1, 5), (std::vector<std::string>{"", "1", "2", "3", ""}));
    // A constant range.
    ASSERT_TRUE(mSetCellRange(2, "7", true, 1, 2));
    EXPECT_EQ(column(2, 3), (std::vector<std::string>{"7", "7", ""}));
    // A whole column: one worksheet column cycles over its rows, a list cycles, a code column
    // holds one constant.
    ASSERT_TRUE(mSetColumnText(1, "C6", false));
    EXPECT_EQ(mActiveTable()->columns[1].storage, CS_COLUMN);
    EXPECT_EQ(column(1, 6), (std::vector<std::string>{"101", "102", "103", "104", "101", "102"}));
    ASSERT_TRUE(mSetColumnText(3, "1 2", false));
    EXPECT_EQ(column(3, 3), (std::vector<std::string>{"1", "2", "1"}));
    ASSERT_TRUE(mSetColumnText(2, "5", false));
    EXPECT_EQ(mActiveTable()->columns[2].storage, CS_CONSTANT);
    // An empty list changes nothing.
    EXPECT_TRUE(mSetColumnText(3, "", false));
    EXPECT_EQ(mGetCellText(3, 1), "1");
}

TEST_F(TableCellsTest, KeywordMatching) {
    const CmTable& d = *mTableOf(mCreateTable(kDisplayElement));
    const int display = d.columns[1].def;
    struct Case {
        const char* text;
        bool matches;
        int value;
    };
    const Case cases[] = {
        {"Symbol", true, 0}, {"  mean symbol ", true, 2}, {"AREA", true, 4}, {"Symbols", false, 0},
        {"", false, 0},      {"Mean", false, 0},
    };
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(mMatchKeyword(display, c.text, value), c.matches) << c.text;
        if (c.matches) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(mShownKeyword("&1 Sy&mbol", true), "Symbol");
    EXPECT_EQ(mShownKeyword("Sy&mbol", false), "Symbol");
}

TEST_F(TableCellsTest, MnemonicAndCodeNumberKeywords) {
    // A column with mnemonic prefixes (flag 0x001) and the code-number rule (flag 0x800).
    std::string error;
    const std::string source = "dialog 1\nbox \"B\" 10 10 0 0\n"
                               "element table 0 0 0 10 10 -1 8=\"T\" 9=16\n"
                               "column 5 8 30 \"\" \"\" \"\" \"\" -1 -2\n"
                               "column 0 0x801 60 \"K\" \"\" \"K\" \"\" -1 -2 keywords \"&1 Zero\" \"&2 "
                               "One\" \"Tw&o\" \"Three\" \"Four\"\n"
                               "end\n";
    CmDialogRecord other(mAssembleDialogRecord(source, 1, error));
    ASSERT_EQ(error, "");
    mBeginTableBook(&other);
    const CmTableHandle h = mCreateTable(0);
    ASSERT_NE(h, 0u);
    const int def = mTableOf(h)->columns[1].def;
    const std::pair<const char*, int> cases[] = {
        {"zero", 10}, {" ONE ", 11}, {"two", 12}, {"Three", 13}, {"four", 2}};
    for (const auto& [text, value] : cases) {
        int got = -1;
        EXPECT_TRUE(mMatchKeyword(def, text, got)) << text;
        EXPECT_EQ(got, value) << text;
    }
    EXPECT_EQ(mGetColumnDefault(mTableOf(h)->columns[1], 0), "Zero");
    mBeginTableBook(&record);
}

TEST_F(TableCellsTest, BlankUnsetAndDefaults) {
    const CmTableHandle a = mCreateTable(kAttributeElement);
    CmPushedTable pushed(a);
    CmDialogTableColumn& c = mActiveTable()->columns[1];
    c.storage = CS_ROWS;
    c.texts = {"Auto", "  ", "A"};
    c.rowCt = 3;
    EXPECT_TRUE(mIsCellUnset(c, 1));
    EXPECT_TRUE(mIsCellUnset(c, 2));
    EXPECT_FALSE(mIsCellUnset(c, 3));
    EXPECT_TRUE(mIsCellUnset(c, 4));
    EXPECT_FALSE(mIsCellBlank(c, 1));
    EXPECT_TRUE(mIsCellBlank(c, 2));
    EXPECT_TRUE(mIsCellDefaultOrBlank(c, 1));
    EXPECT_FALSE(mIsCellDefaultOrBlank(c, 3));
    EXPECT_EQ(mGetColumnDefault(c, -2), "");
    EXPECT_EQ(mGetColumnDefault(c, -1), "Auto");
    EXPECT_EQ(mGetColumnDefault(c, 2), "B");
    // "Auto" passes where the default is "Auto"; a word that is no keyword and no number fails.
    int start = 0, length = 0;
    EXPECT_TRUE(mCheckCellText(1, "auto", c, true, start, length));
    EXPECT_TRUE(mCheckCellText(1, "b", c, true, start, length));
    EXPECT_FALSE(mCheckCellText(1, "Q", c, true, start, length));
}

// No cell grows beyond 80 characters, whatever writes it.
TEST_F(TableCellsTest, CellsHoldAtMostEightyCharacters) {
    const std::string longText(120, '7');
    const CmTableHandle a = mCreateTable(kAttributeElement);
    CmPushedTable pushed(a);
    ASSERT_TRUE(mSetCellText(2, longText, true, 1));
    EXPECT_EQ(mGetCellText(2, 1).size(), 80u);
    ASSERT_TRUE(mSetCellRange(2, longText, true, 2, 3));
    EXPECT_EQ(mGetCellText(2, 3).size(), 80u);
    ASSERT_TRUE(mSetColumnText(2, longText, true));
    EXPECT_EQ(mGetCellText(2, 5).size(), 80u);
}

TEST_F(TableCellsTest, RowLimitForSingleCellEdits) {
    const CmTableHandle a = mCreateTable(kAttributeElement);
    CmPushedTable pushed(a);
    mActiveTable()->rowCt = mActiveTable()->maxRows = 1001;
    EXPECT_FALSE(mSetCellText(2, "3", false, 5));
    EXPECT_FALSE(mSetCellRange(2, "3", true, 5, 6));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(
        boxes.boxes[0].text,
        "Because there are more than 1000 rows, you can make changes only if the whole column is selected.");
    EXPECT_TRUE(mSetColumnText(2, "3", true));
}

} // namespace
