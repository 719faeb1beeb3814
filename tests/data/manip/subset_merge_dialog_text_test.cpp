// The command texts of the Subset and Merge dialogs: quotes, refusals, long texts, wrapped item
// lists and the options of either worksheet.
#include "data/manip/merge_dialog.h"
#include "data/manip/subset_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SubsetDialogText, QuoteRuns) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C1 > 2", "C1 > 2"},       {"C2 = \"a\"", "C2 = \"\"a\"\""},
        {"C2 = \"\"", "C2 = \"\""}, {"\"\"\"", "\"\"\"\""},
        {"x\"", "x\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mEvenQuoteRuns(c.in), c.out) << c.in;
}

TEST(SubsetDialogText, CommandTexts) {
    const struct {
        CmSubsetChoice choice;
        const char* text;
        UINT4 failed;
    } cases[] = {
        {{"", "C1 > 2", "", "", true, SUBSET_ROWS_MATCHING},
         "Subset;\n  Where \"C1 > 2\";\n  NoMatrices;\n  NoConstants;\n  Include.\n",
         0},
        {{"  Subset of Data  ", "C1 = \"a\"\r\nAnd C2 > 1", "", "", false, SUBSET_ROWS_MATCHING},
         "Subset;\n  Where \"C1 = \"\"a\"\"  And C2 > 1\";\n  Name \"Subset of Data\";\n  NoMatrices;\n"
         "  NoConstants;\n  Exclude.\n",
         0},
        {{"Odd \"One\"", "", "", "", true, SUBSET_ROWS_BRUSHED},
         "Subset;\n  Brushed;\n  Name \"Odd \"\"One\"\"\";\n  NoMatrices;\n  NoConstants;\n  Include.\n",
         0},
        {{"", "", "1:3\n7", "", true, SUBSET_ROWS_NUMBERED},
         "Subset;\n  Rows 1:3 7;\n  NoMatrices;\n  NoConstants;\n  Include.\n",
         0},
        {{"", "", "1:3", "C1 C4", true, SUBSET_ROWS_NUMBERED},
         "Subset;\n  Rows 1:3;\n  Columns C1 C4;\n  NoMatrices;\n  NoConstants;\n  Include.\n",
         0},
        {{"", "  \r\n ", "", "", true, SUBSET_ROWS_MATCHING}, "", SUBSET_NEEDS_CONDITION},
        {{"", "C1 > 2", " \n", "", true, SUBSET_ROWS_NUMBERED}, "", SUBSET_NEEDS_ROWS},
        {{"Bad\tname", "C1 > 2", "", "", true, SUBSET_ROWS_MATCHING}, "", 1},
    };
    for (const auto& c : cases) {
        UINT4 failed = 99;
        EXPECT_EQ(mSubsetCommandText(c.choice, failed), c.text) << c.choice.name << c.choice.condition;
        EXPECT_EQ(failed, c.failed);
    }
}

// The Where line, "  Where \"...\";", is kept whole up to the 160 characters of a command line;
// a longer one is refused, counted after trimming and with each double quote written twice.
TEST(SubsetDialogText, ConditionLineLength) {
    const auto condition = [](std::size_t chars) { return "C1 = " + std::string(chars - 5, '1'); };
    const struct {
        std::string condition;
        std::size_t line; // of the Where line written
        bool fits;
    } cases[] = {
        {condition(148), 159, true},
        {condition(149), 160, true},
        {condition(150), 161, false},
        {"  " + condition(149) + " \r\n", 160, true},
        // 149 typed characters, 150 once the quote is doubled.
        {"C2 = \"" + std::string(143, 'a'), 161, false},
    };
    for (const auto& c : cases) {
        CmSubsetChoice choice;
        choice.condition = c.condition;
        UINT4 failed = 99;
        const std::string text = mSubsetCommandText(choice, failed);
        EXPECT_EQ(mConditionFitsCommand(c.condition), c.fits) << c.line;
        if (c.fits) {
            EXPECT_EQ(failed, 0u) << c.line;
            const std::size_t start = text.find("  Where ");
            ASSERT_NE(start, std::string::npos);
            EXPECT_EQ(text.find('\n', start) - start, c.line);
        } else {
            EXPECT_EQ(text, "") << c.line;
            EXPECT_EQ(failed, SUBSET_CONDITION_TOO_LONG) << c.line;
        }
    }
    // A long condition matters only when rows are chosen by it.
    CmSubsetChoice brushed;
    brushed.condition = condition(400);
    brushed.mode = SUBSET_ROWS_BRUSHED;
    UINT4 failed = 99;
    EXPECT_NE(mSubsetCommandText(brushed, failed), "");
    EXPECT_EQ(failed, 0u);
}

TEST(SubsetDialogText, ColumnChooserItems) {
    EXPECT_EQ(mSubsetColumnItem(3, "Height", 12), "C3      Height        12");
    EXPECT_EQ(mSubsetColumnItem(1234, "AVeryLongColumnLabel", 5), "C1234   AVeryLongCol  5");
    EXPECT_EQ(mSubsetItemRows("C3      Height        12"), 12);
    EXPECT_EQ(mSubsetColumnList({"C3      Height        12", "C10             12"}), "C3 C10");
    EXPECT_EQ(mSubsetColumnList({}), "");
}

std::vector<CmMergeEntry> entries(const std::vector<std::pair<long, std::string>>& columns) {
    std::vector<CmMergeEntry> out;
    for (const auto& [column, name] : columns)
        out.push_back(mMakeMergeEntry(column, name));
    return out;
}

TEST(MergeDialogText, Entries) {
    EXPECT_EQ(mMakeMergeEntry(4, "").text, "C4");
    EXPECT_EQ(mMakeMergeEntry(4, "Weight").text, "C4      Weight");
    EXPECT_EQ(mMakeMergeEntry(123456789, "Id").text, "C123456789Id");
}

TEST(MergeDialogText, ItemListsWrapAtEighty) {
    EXPECT_EQ(mMergeItemList("    By", entries({{1, ""}, {2, "Id"}, {3, "O'Neil"}})),
              "    By C1 'Id' 'O''Neil'");
    // Ten items of nine characters after a head of 11: the running width reaches 81 at the seventh.
    std::vector<std::pair<long, std::string>> named;
    for (int i = 1; i <= 10; ++i)
        named.push_back({i, "Column" + std::to_string(i % 10)});
    EXPECT_EQ(mMergeItemList("    Include", entries(named)),
              "    Include 'Column1' 'Column2' 'Column3' 'Column4' 'Column5' 'Column6' &\n"
              "    'Column7' 'Column8' 'Column9' 'Column0'");
}

TEST(MergeDialogText, CommandTexts) {
    CmMergeSide a, b;
    mResetMergeSide(a, "Sales", entries({{1, "Id"}, {2, "Amount"}, {3, ""}}));
    mResetMergeSide(b, "Regions \"East\"", entries({{1, "Id"}, {2, "Region"}}));
    EXPECT_EQ(mMergeCommandText("Merge Worksheet", a, b, true),
              "Merge;\n  Name \"Merge Worksheet\";\n  Worksheet \"Sales\";\n"
              "  Worksheet \"Regions \"\"East\"\"\".\n");

    a.hasBy = b.hasBy = true;
    a.by = {a.entries[0]};
    b.by = {b.entries[0]};
    a.multiple = false;
    b.unmatched = false;
    b.allIncluded = false;
    b.included = {b.entries[1]};
    EXPECT_EQ(mMergeCommandText("Out", a, b, true),
              "Merge;\n  Name \"Out\";\n  Worksheet \"Sales\";\n    By 'Id';\n    NoMultiples;\n"
              "  Worksheet \"Regions \"\"East\"\"\";\n    By 'Id';\n    NoUnmatched;\n    Include 'Region';\n"
              "  Missing.\n");
    EXPECT_EQ(mMergeCommandText("Out\nStop", a, b, false), "");
    a.title = "Tab\there";
    EXPECT_EQ(mMergeCommandText("Out", a, b, false), "");
}

} // namespace
