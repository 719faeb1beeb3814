// TABLE codes a classification column of whole numbers in a short range by value, and counts the
// rows of a table of whole weights by their places; other columns (numbers that are not whole or
// spread over a wide range, text) are coded by their sorted distinct values, and other items
// take the rows of each cell. The same data through the different paths print the same tables:
// the printed words are compared with the labels and names of each variant mapped to those of
// the whole-number columns.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "stats/nonparametric/nonparametric_support.h"
#include "support/command_session.h"
#include "worksheet/row_set.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace ksxtest;
using namespace nonparametric;

namespace {

class TablePathsTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }

    void SetUp() override {
        CommandSessionTest::SetUp();
        std::vector<double> a, b, g, fracA, fracB, wideA, wideB, weight, item;
        std::vector<std::string> textA, textB;
        uint64_t x = 20261216;
        auto next = [&x](uint64_t n) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            return (x >> 33) % n;
        };
        for (int r = 0; r < 3000; ++r) {
            const bool missingA = r % 211 == 5, missingB = r % 307 == 11;
            const double va = missingA ? kMissingValue : static_cast<double>(1 + next(4));
            const double vb = missingB ? kMissingValue : static_cast<double>(1 + next(3));
            a.push_back(va);
            b.push_back(vb);
            g.push_back(static_cast<double>(1 + next(2)));
            fracA.push_back(missingA ? kMissingValue : va + 0.5);
            fracB.push_back(missingB ? kMissingValue : vb + 0.5);
            // the highest level far from the others (labels no wider than the table allows)
            wideA.push_back(missingA ? kMissingValue : va == 4.0 ? 70000.0 : va);
            wideB.push_back(missingB ? kMissingValue : vb == 3.0 ? 90000.0 : vb);
            textA.push_back(missingA ? "" : std::string(1, static_cast<char>('a' + va - 1)));
            textB.push_back(missingB ? "" : std::string(1, static_cast<char>('p' + vb - 1)));
            weight.push_back(static_cast<double>(next(4)));
            item.push_back(static_cast<double>(next(1000)) / 10.0);
        }
        setColumn(1, a);
        setColumn(2, b);
        setColumn(3, g);
        setColumn(4, fracA);
        setColumn(5, fracB);
        setColumn(6, wideA);
        setColumn(7, wideB);
        setColumn(10, weight);
        setColumn(11, item);
        ASSERT_TRUE(mStoreTextColumn(8, textA, 1));
        ASSERT_TRUE(mStoreTextColumn(9, textB, 1));
    }

    // The words of the session lines of TABLE of the columns `a` and `b` (and C3) with the
    // subcommands, each word mapped through `names`.
    std::vector<std::vector<std::string>> words(const std::string& a, const std::string& b,
                                                const std::vector<std::string>& subcommands,
                                                const std::map<std::string, std::string>& names,
                                                const std::string& third = " C3") {
        std::vector<std::string> lines = {"TABLE " + a + " " + b + third + ";"};
        for (std::size_t i = 0; i < subcommands.size(); ++i)
            lines.push_back(subcommands[i] + (i + 1 < subcommands.size() ? ";" : "."));
        std::vector<std::vector<std::string>> out;
        for (const std::string& line : run(lines)) {
            if (line.rfind("SUBC>", 0) == 0 || line.rfind("KSX >", 0) == 0)
                continue; // the typed lines
            std::istringstream in(line);
            std::vector<std::string> w;
            for (std::string word; in >> word;) {
                const auto mapped = names.find(word);
                w.push_back(mapped != names.end() ? mapped->second : word);
            }
            out.push_back(w);
        }
        return out;
    }
};

class TableLayoutPathsTest : public TablePathsTest,
                             public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(TableLayoutPathsTest, WholeNumberCodesAndOtherValuesPrintTheSameTables) {
    const std::map<std::string, std::string> none;
    const std::map<std::string, std::string> fractional = {{"C4", "C1"},   {"C5", "C2"},   {"C4:", "C1:"},
                                                           {"C4,", "C1,"}, {"C5,", "C2,"}, {"1.5", "1"},
                                                           {"2.5", "2"},   {"3.5", "3"},   {"4.5", "4"}};
    const std::map<std::string, std::string> wide = {{"C6", "C1"},   {"C7", "C2"},   {"C6:", "C1:"},
                                                     {"C6,", "C1,"}, {"C7,", "C2,"}, {"70000", "4"},
                                                     {"90000", "3"}};
    const std::map<std::string, std::string> text = {
        {"C8", "C1"}, {"C9", "C2"}, {"C8:", "C1:"}, {"C8,", "C1,"}, {"C9,", "C2,"}, {"a", "1"},
        {"b", "2"},   {"c", "3"},   {"d", "4"},     {"p", "1"},     {"q", "2"},     {"r", "3"}};
    // the subcommands with the MISSING columns of each variant
    auto with = [](const std::string& missing) {
        std::vector<std::string> s = GetParam();
        for (std::string& line : s)
            if (line.rfind("MISSING", 0) == 0)
                line = "MISSING " + missing;
        return s;
    };
    const auto byValue = words("C1", "C2", with("C1 C2"), none);
    ASSERT_GT(byValue.size(), 10u);
    EXPECT_EQ(words("C4", "C5", with("C4 C5"), fractional), byValue) << "numbers that are not whole";
    EXPECT_EQ(words("C6", "C7", with("C6 C7"), wide), byValue) << "whole numbers over a wide range";
    EXPECT_EQ(words("C8", "C9", with("C8 C9"), text), byValue) << "text";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TableLayoutPathsTest,
    ::testing::Values(std::vector<std::string>{"COUNTS", "ROWPERCENTS", "COLPERCENTS", "TOTPERCENTS",
                                               "MEAN C11"},
                      std::vector<std::string>{"FREQ C10", "COUNTS", "MISSING C1 C2", "STDEV C11"},
                      std::vector<std::string>{"LAYOUT 2 1", "COUNTS", "TOTPERCENTS"},
                      std::vector<std::string>{"LAYOUT 1 2", "FREQ C10", "COUNTS", "COLPERCENTS"}));

// A table of two whole-number columns and counts alone is counted from the columns' cells (no
// codes are made for the rows): in one pass over both when their numbers lie close together,
// else from each column's cells; the same tables through codes of sorted values (text, numbers
// that are not whole) print the same.
TEST_F(TablePathsTest, TwoColumnsCountedFromTheirCellsPrintTheSameTables) {
    const std::map<std::string, std::string> text = {
        {"C8", "C1"}, {"C9", "C2"}, {"C8:", "C1:"}, {"C8,", "C1,"}, {"C9,", "C2,"}, {"a", "1"},
        {"b", "2"},   {"c", "3"},   {"d", "4"},     {"p", "1"},     {"q", "2"},     {"r", "3"}};
    const std::map<std::string, std::string> fractional = {{"C4", "C1"},   {"C5", "C2"},   {"C4:", "C1:"},
                                                           {"C4,", "C1,"}, {"C5,", "C2,"}, {"1.5", "1"},
                                                           {"2.5", "2"},   {"3.5", "3"},   {"4.5", "4"}};
    // the level 4 of C1 as 1000: beyond the narrow window of the pairs, within the short range
    std::vector<double> middle;
    for (INT4 r = 1; r <= 3000; ++r) {
        const double v = cellValue(1, r).number;
        middle.push_back(v == 4.0 ? 1000.0 : v);
    }
    setColumn(12, middle);
    const std::map<std::string, std::string> apart = {
        {"C12", "C1"}, {"C12:", "C1:"}, {"C12,", "C1,"}, {"1000", "4"}};
    for (const std::string chi : {"CHISQUARE 3", "COUNTS"}) {
        for (const bool missing : {false, true}) {
            SCOPED_TRACE(chi + (missing ? " with MISSING" : ""));
            auto subcommands = [&](const std::string& columns) {
                std::vector<std::string> s = {chi};
                if (missing)
                    s.push_back("MISSING " + columns);
                return s;
            };
            const auto byCells = words("C1", "C2", subcommands("C1 C2"), {}, "");
            ASSERT_GT(byCells.size(), 8u);
            EXPECT_EQ(words("C8", "C9", subcommands("C8 C9"), text, ""), byCells) << "text";
            EXPECT_EQ(words("C4", "C5", subcommands("C4 C5"), fractional, ""), byCells) << "not whole";
            EXPECT_EQ(words("C12", "C2", subcommands("C12 C2"), apart, ""), byCells) << "apart";
        }
    }
}

// The counts of a cell summed by place (COUNTS) and the weighted number of a column without
// missing values taken over the cell's rows (N) are one number in every cell and margin.
// Rows that the row mask leaves out take no part: the table of the rows kept is the table of
// columns holding only them (the weights of the rows are then kept row by row).
TEST_F(TablePathsTest, RowsLeftOutByTheMaskTakeNoPart) {
    std::vector<double> a, b;
    std::vector<INT4> flags;
    for (INT4 r = 1; r <= 3000; ++r) {
        const bool kept = r % 3 != 0;
        flags.push_back(kept ? 1 : 0);
        if (kept) {
            a.push_back(cellValue(1, r).number);
            b.push_back(cellValue(2, r).number);
        }
    }
    setColumn(14, a);
    setColumn(15, b);
    const std::map<std::string, std::string> kept = {
        {"C14", "C1"}, {"C15", "C2"}, {"C14:", "C1:"}, {"C14,", "C1,"}};
    const auto whole = words("C14", "C15", {"CHISQUARE 3", "MISSING C14 C15"}, kept, "");
    ASSERT_GT(whole.size(), 8u);
    mGetCurrentWorksheet()->mGetRowSet().mSetFromFlags(flags);
    EXPECT_EQ(words("C1", "C2", {"CHISQUARE 3", "MISSING C1 C2"}, {}, ""), whole);
    mGetCurrentWorksheet()->mGetRowSet().mClear();
}

// With two columns and no FREQ column, the counts come from the columns' cells and N from the
// rows' codes, made when a cell's rows are wanted.
TEST_F(TablePathsTest, CountsByPlaceAreTheRowsOfEachCell) {
    for (const std::vector<std::string>& subcommands :
         std::vector<std::vector<std::string>>{{"FREQ C10", "COUNTS", "N C11", "MISSING C1 C2"},
                                               {"LAYOUT 2 1", "FREQ C10", "COUNTS", "N C11"},
                                               {"LAYOUT 1 2", "COUNTS", "N C11"},
                                               {"COUNTS", "N C11"},
                                               {"COUNTS", "N C11", "MISSING C1 C2"}}) {
        SCOPED_TRACE(subcommands.front() + " " + std::to_string(subcommands.size()));
        const bool two = subcommands.front() == "COUNTS";
        const auto out = words("C1", "C2", subcommands, {}, two ? "" : " C3");
        std::size_t pairs = 0;
        for (std::size_t i = 0; i + 1 < out.size(); ++i) {
            // a row's count line then its N line: the N line has no label of its own
            const auto& count = out[i];
            const auto& n = out[i + 1];
            if (count.size() < 3 || n.size() + 1 != count.size() || n.empty() ||
                n.front().find_first_not_of("0123456789") != std::string::npos)
                continue;
            EXPECT_EQ(
                std::vector<std::string>(count.end() - static_cast<std::ptrdiff_t>(n.size()), count.end()), n)
                << "line " << i;
            ++pairs;
        }
        EXPECT_GE(pairs, 3u);
    }
}

} // namespace
