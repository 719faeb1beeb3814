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

// A long condition is kept whole, on one line.
TEST(SubsetDialogText, LongConditionIsKeptWhole) {
    CmSubsetChoice choice;
    for (int i = 1; i <= 80; ++i)
        choice.condition += (i > 1 ? " Or C1 = " : "C1 = ") + std::to_string(i);
    UINT4 failed = 0;
    const std::string text = mSubsetCommandText(choice, failed);
    EXPECT_GT(text.size(), 700u);
    EXPECT_NE(text.find("  Where \"" + choice.condition + "\";\n"), std::string::npos);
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
