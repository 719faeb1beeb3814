// Value field formats chosen from the data, justified writers, levels in value order, row
// sorting and the by-variable cell index.
#include "support/missing.h"
#include "support/storage_fixture.h"

#include "columns/field_formats.h"
#include "columns/levels.h"
#include "services/variable_kind.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace ksxtest;

namespace {

class CellData : public StorageTest {
protected:
    void column(INT4 c, const std::vector<double>& values) {
        mAllocColumnStorage(static_cast<INT4>(values.size()), c, 0, 1, g_CellStore);
        for (size_t r = 0; r < values.size(); ++r)
            g_CellStore.setReal(StorageTest::column(c).offset + static_cast<INT4>(r) + 1, values[r]);
    }
    void textColumn(INT4 c, const std::vector<std::string>& texts, INT4 width = 8) {
        mAllocTextColumnStorage(static_cast<INT4>(texts.size()), width, c, g_CellStore);
        const INT4 perRow = (width - 1) / 8 + 1;
        for (size_t r = 0; r < texts.size(); ++r) {
            char* cell = g_CellStore.text(StorageTest::column(c).offset + static_cast<INT4>(r) * perRow + 1);
            std::memset(cell, ' ', static_cast<size_t>(perRow * 8));
            std::memcpy(cell, texts[r].data(), texts[r].size());
        }
    }
    std::vector<double> levels(INT4 k, INT4 L) {
        std::vector<double> v;
        for (INT4 i = 0; i < k; ++i)
            v.push_back(g_CellStore.real(L + i));
        return v;
    }
};

TEST_F(CellData, FieldFormatsFromTheData) {
    struct Case {
        std::vector<double> values;
        INT4 width, decimals;
        std::string printed; // row 1 right-justified in a 10-character field
    };
    const Case cases[] = {
        {{1, 2.5, 10}, 4, 1, "       1.0"}, {{M, M}, 1, 0, "         *"},
        {{-3.25, 1}, 5, 2, "     -3.25"},   {{0.1234567, 1}, 7, 5, "   0.12346"},
        {{100, 300}, 3, 0, "       100"},   {{123456789, 1}, 9, 0, " 123456789"},
    };
    for (const Case& c : cases) {
        reset();
        column(1, c.values);
        CmFieldFormat format;
        mGetVariableFormat(1, format, g_CellStore);
        EXPECT_EQ(format.width, c.width) << c.values.front();
        EXPECT_EQ(format.decimals, c.decimals) << c.values.front();
        EXPECT_EQ(mFormatWidth(1, format), c.width);
        char field[10];
        mFormatValueText(1, 1, field, 10, JUSTIFY_RIGHT, 0, format, g_CellStore);
        EXPECT_EQ(std::string(field, 10), c.printed) << c.values.front();
    }
}

// Long columns (taken in runs of values) with values that are hard to size: sums such as
// 0.1 + 0.2, missing values among them, a finer decimal only in the last row, large and tiny
// magnitudes, zeros of both signs and nothing but missing values.
TEST_F(CellData, FieldFormatsOfLongColumns) {
    struct Case {
        const char* name;
        double (*value)(INT4 row);
        INT4 width, decimals;
        std::string printed; // the last row right-justified in a 14-character field (a number too
                             // wide for the field takes the exponent form)
    };
    const Case cases[] = {
        {"sums of tenths", [](INT4 r) { return (r % 5) * 0.1 + (r % 3) * 0.2; }, 3, 1, "           0.4"},
        {"missing among hundredths", [](INT4 r) { return r % 7 < 3 ? M : (r % 400) * 0.01 - 1.0; }, 5, 2,
         "         -1.00"},
        {"a finer decimal last", [](INT4 r) { return r == 2000 ? 0.001 : r % 97 * 1.0; }, 6, 3,
         "         0.001"},
        {"large", [](INT4 r) { return (r % 11) * 1E15 - 5E15 + (r % 2) * 0.5; }, 12, 0, "  4.000000E+15"},
        {"tiny", [](INT4 r) { return (r % 13) * 1E-300; }, 7, 5, "       0.00000"},
        {"zeros of both signs, then negatives",
         [](INT4 r) { return r < 1000 ? (r % 2 ? 0.0 : -0.0) : -r * 0.25; }, 7, 2, "       -500.00"},
        {"every digit", [](INT4 r) { return std::sin(r * 1.37) * 123.0; }, 8, 3, "        62.309"},
        {"all missing", [](INT4) { return M; }, 1, 0, "             *"},
    };
    constexpr INT4 kRows = 2000;
    for (const Case& c : cases) {
        reset();
        std::vector<double> values(kRows);
        for (INT4 r = 0; r < kRows; ++r)
            values[static_cast<size_t>(r)] = c.value(r + 1);
        column(1, values);
        CmFieldFormat format;
        mGetVariableFormat(1, format, g_CellStore);
        char field[14];
        mFormatValueText(1, kRows, field, 14, JUSTIFY_RIGHT, 0, format, g_CellStore);
        EXPECT_EQ(format.width, c.width) << c.name;
        EXPECT_EQ(format.decimals, c.decimals) << c.name;
        EXPECT_EQ(std::string(field, 14), c.printed) << c.name;
    }
}

TEST_F(CellData, JustificationAndTextEntries) {
    column(1, {1, 2.5, 10});
    CmFieldFormat format;
    mGetVariableFormat(1, format, g_CellStore);
    char field[10];
    mFormatValueText(1, 3, field, 10, JUSTIFY_CENTRE, 0, format, g_CellStore);
    EXPECT_EQ(std::string(field, 10), "   10.0   "); // starts at position 4
    mFormatValueText(1, 1, field, 10, JUSTIFY_CENTRE, 1, format, g_CellStore);
    EXPECT_EQ(std::string(field, 10), "   1.0    ");
    textColumn(2, {"alpha", "beta", "gamma"});
    CmFieldFormat text;
    mGetVariableFormat(2, text, g_CellStore);
    EXPECT_EQ(text.width, 8);
    EXPECT_EQ(text.decimals, -1);
    INT4 area = 0;
    mAllocWorkArea(2, WORK_REAL, area);
    const INT4 base = area - 1;       // entry e is cell base + e
    g_CellStore.setReal(base + 2, 3); // entry 2 holds row 3
    mPutFormattedValue(2, 2, base, field, 10, JUSTIFY_LEFT, 0, text, g_CellStore);
    EXPECT_EQ(std::string(field, 10), "gamma     ");
    mPutFormattedValue(2, 0, base, field, 10, JUSTIFY_LEFT, 0, text, g_CellStore);
    EXPECT_EQ(std::string(field, 10), "          ");
}

TEST(TextHelpers, FixedLengthTexts) {
    EXPECT_EQ(mDigitCount(0), 1);
    EXPECT_EQ(mDigitCount(-123), 4);
    EXPECT_EQ(mTrimmedLength("ab  ", 4), 2);
    char out[8] = {};
    EXPECT_EQ(mJoinTrimmed("ab  ", "cd ", out, 8), 4);
    EXPECT_EQ(std::string(out, 4), "abcd");
    EXPECT_EQ(mCompareIgnoreCase("abc", "ABD", 3), -1);
    EXPECT_EQ(mCompareIgnoreCase("abc", "ABC", 3), 0);
    EXPECT_EQ(mCopyUpperName(out, "k1\0x", 5), 2);
    EXPECT_EQ(std::string(out, 2), "K1");
}

TEST_F(CellData, NumericLevelsInValueOrder) {
    column(1, {2, 1, 1 + 1e-14, M, 2, 1.001});
    INT4 k = 0, L = 0;
    std::vector<INT4> codes(6, 0);
    mGetLevels(StorageTest::column(1).offset, 6, 1, 0, nullptr, 1, 10, codes.data(), k, L, g_CellStore);
    ASSERT_EQ(k, 4);
    EXPECT_EQ(levels(k, L), (std::vector<double>{1, 1.001, 2, M}));
    EXPECT_EQ(codes, (std::vector<INT4>{20, 0, 0, 30, 20, 10}));
    INT4 level = 0;
    mLevelOfRow(StorageTest::column(1).offset, 3, level, L, g_CellStore);
    EXPECT_EQ(level, 1);
    mLevelOfRow(StorageTest::column(1).offset, 4, level, L, g_CellStore);
    EXPECT_EQ(level, 0);
    mFindDistinctValuesMasked(StorageTest::column(1).offset, 6, 1, 0, k, L, g_CellStore);
    EXPECT_EQ(k, 3);
}

// A column of few distinct numbers (group codes) and one of many take their levels alike: a
// number joins the level whose smallest number lies within 1E-12 of it, the level is the number of
// its first row, zeros of either sign are one level. Each case's rows are taken alone, then with
// 300 distinct numbers after them (between the case's own levels, so that the closeness tolerance
// stays), and must fall into levels of the same numbers both times.
TEST_F(CellData, NumericLevelsOfFewAndOfManyDistinctNumbers) {
    struct Case {
        std::vector<double> values;
        std::vector<double> rowLevels; // the level of each row
    };
    const Case cases[] = {
        {{1 + 1e-14, 1, 2, 1}, {1 + 1e-14, 1 + 1e-14, 2, 1 + 1e-14}},
        {{1 + 0.6e-12, 1, 1 + 1.2e-12, 2}, {1 + 0.6e-12, 1 + 0.6e-12, 1 + 1.2e-12, 2}},
        {{-0.0, 0.0, M, 3, 0.0}, {-0.0, -0.0, M, 3, -0.0}},
        {{0.0, 2, -0.0}, {0.0, 2, 0.0}},
    };
    for (const Case& c : cases) {
        for (const bool many : {false, true}) {
            reset();
            std::vector<double> values = c.values;
            if (many)
                for (int i = 0; i < 300; ++i)
                    values.push_back(1.5 + 0.001 * i);
            const auto n = static_cast<INT4>(values.size());
            column(1, values);
            INT4 k = 0, L = 0;
            std::vector<INT4> codes(values.size(), 1);
            mGetLevels(StorageTest::column(1).offset, n, 1, 0, nullptr, 1, 1, codes.data(), k, L,
                       g_CellStore);
            const std::vector<double> table = levels(k, L);
            std::vector<double> distinct = c.rowLevels;
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            EXPECT_EQ(k, static_cast<INT4>(distinct.size()) + (many ? 300 : 0)) << c.values[0];
            for (std::size_t r = 0; r < c.values.size(); ++r) {
                ASSERT_GE(codes[r], 1);
                ASSERT_LE(codes[r], k);
                const double level = table[static_cast<std::size_t>(codes[r] - 1)];
                EXPECT_EQ(level, c.rowLevels[r])
                    << "case " << c.values[0] << " row " << r + 1 << " many " << many;
                EXPECT_EQ(std::signbit(level), std::signbit(c.rowLevels[r])) << "row " << r + 1;
            }
        }
    }
}

TEST_F(CellData, TextLevelsInTheirValueOrders) {
    textColumn(1, {"b", "a", "B", "b", "c"});
    INT4 k = 0, L = 0;
    const INT4 offset = StorageTest::column(1).offset;
    mGetLevels(offset, 5, 1, 0, nullptr, 0, 0, nullptr, k, L, g_CellStore);
    EXPECT_EQ(levels(k, L), (std::vector<double>{2, 1, 3, 5})); // a, b, B, c: rows of first texts
    CmVariable* c1 = variable(COLUMN_VARIABLE, 1);
    ASSERT_NE(c1, nullptr);
    c1->cmVarData.mSetValueOrder(ORDER_WORKSHEET);
    mGetLevels(offset, 5, 1, 0, nullptr, 0, 0, nullptr, k, L, g_CellStore);
    EXPECT_EQ(levels(k, L), (std::vector<double>{1, 2, 3, 5}));
    const char* order[] = {"c", "b"};
    c1->cmVarData.mSetTextOrderFromChars(order, 2, false);
    c1->cmVarData.mSetValueOrder(ORDER_USER);
    mGetLevels(offset, 5, 1, 0, nullptr, 0, 0, nullptr, k, L, g_CellStore);
    EXPECT_EQ(levels(k, L), (std::vector<double>{5, 1, 2, 3})); // c, b, then the rest by first row
}

// A caller holding a text column's levels sorted (DESCRIBE and TABLE by a column) lists them in
// the order the column's level routine gives for its value order.
TEST_F(CellData, SortedLevelsTakeTheValueOrder) {
    textColumn(1, {"b", "a", "B", "b", "c"});
    const INT4 offset = StorageTest::column(1).offset;
    const std::vector<INT4> sortedFirstRows = {2, 1, 3, 5}; // a, b, B, c
    struct Case {
        INT4 order;
        std::vector<const char*> list;
        std::vector<INT4> firstRows; // in the value order
    };
    const Case cases[] = {
        {ORDER_ALPHABETICAL, {}, {2, 1, 3, 5}},
        {ORDER_WORKSHEET, {}, {1, 2, 3, 5}},
        {ORDER_USER, {"c", "b"}, {5, 1, 2, 3}},
        // a listed text the column lacks takes no place; the texts left out follow by first row
        {ORDER_USER, {"B", "zz", "a"}, {3, 2, 1, 5}},
    };
    CmVariable* c1 = variable(COLUMN_VARIABLE, 1);
    ASSERT_NE(c1, nullptr);
    for (const Case& c : cases) {
        c1->cmVarData.mSetTextOrderFromChars(c.list.data(), static_cast<INT4>(c.list.size()), false);
        c1->cmVarData.mSetValueOrder(c.order);
        std::vector<INT4> rows;
        for (const INT4 index : mIndexesInValueOrder(1, sortedFirstRows, g_CellStore))
            rows.push_back(sortedFirstRows[static_cast<size_t>(index)]);
        EXPECT_EQ(rows, c.firstRows) << "order " << c.order;
        INT4 k = 0, L = 0;
        mGetLevels(offset, 5, 1, 0, nullptr, 0, 0, nullptr, k, L, g_CellStore);
        EXPECT_EQ(levels(k, L), std::vector<double>(rows.begin(), rows.end())) << "order " << c.order;
    }
    // numbers keep the order given
    column(2, {3, 1, 2});
    EXPECT_EQ(mIndexesInValueOrder(2, {2, 3, 1}, g_CellStore), (std::vector<INT4>{0, 1, 2}));
}

TEST_F(CellData, RowSortsAreStable) {
    textColumn(1, {"b", "A", "a", "B"});
    std::vector<INT4> index{1, 2, 3, 4};
    mSortRowsByColumn(1, 4, index.data(), 0, 1, g_CellStore);
    EXPECT_EQ(index, (std::vector<INT4>{2, 3, 1, 4})); // case-blind ties keep their order
    column(2, {3, M, 1, 3});
    index = {1, 2, 3, 4};
    mSortRowsByColumn(2, 4, index.data(), 1, 0, g_CellStore);
    EXPECT_EQ(index, (std::vector<INT4>{2, 1, 4, 3}));
}

TEST_F(CellData, CellIndexOfTwoByVariables) {
    column(1, {1, 2, 1, 2});
    textColumn(2, {"x", "y", "z", "x"});
    const INT4 by[] = {1, 2};
    INT4 T = 0;
    mBuildCellIndex(2, by, 0, 0, nullptr, T, g_CellStore);
    ASSERT_GT(T, 0);
    INT4 counters[3];
    ASSERT_EQ(mFirstCell(T, 2, 0, counters, g_CellStore), 6);
    std::vector<INT4> sizes, firsts;
    for (INT4 c = 0; c < 6; ++c) {
        INT4 n = 0, first = 0;
        mStepCell(T, 2, 0, counters, n, first, g_CellStore);
        sizes.push_back(n);
        firsts.push_back(n > 0 ? g_CellStore.integer(first) : 0);
    }
    EXPECT_EQ(sizes, (std::vector<INT4>{1, 0, 1, 1, 1, 0}));
    EXPECT_EQ(firsts, (std::vector<INT4>{1, 0, 3, 4, 2, 0}));
}

TEST_F(CellData, TooManyGroupsStopsTheBuild) {
    std::vector<double> values(50000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i);
    column(1, values);
    column(2, values);
    const INT4 by[] = {1, 2};
    INT4 T = 7;
    mBuildCellIndex(2, by, 0, 0, nullptr, T, g_CellStore);
    EXPECT_EQ(T, 0);
    bool written = false;
    for (const OutputLine& line : mGetPendingOutput())
        written = written || line.text.find("Too many groups.") != std::string::npos;
    EXPECT_TRUE(written);
}

} // namespace

// Labels cut to a field print apart: the field stays as it is while they do, else it widens to
// the first character that tells the closest two apart, never past the widest label.
TEST(DistinctTextWidth, WidensOnlyAsFarAsTellsTheLabelsApart) {
    struct Case {
        std::vector<std::string> labels;
        INT4 width, expected;
    };
    const Case cases[] = {
        {{"Treatment A", "Treatment B"}, 8, 11},
        {{"Dose level one", "Dose level two"}, 8, 12},
        {{"Short", "Also short"}, 8, 8},
        {{"Sepal.Length", "Sepal.Width", "Petal.Length"}, 8, 8},
        {{"Sepal.Length", "Sepal.Width"}, 6, 7},
        {{"Treat", "Treatment"}, 4, 6},
        {{"Treatment", "Treatment A"}, 8, 11},
        {{"Same name", "Same name"}, 8, 8},
        {{"Control    ", "Controlled"}, 8, 8},
        {{"abcdefghijX", "abcdefghijY", "k"}, 8, 11},
        {{"one"}, 2, 2},
        {{}, 8, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mDistinctTextWidth(c.labels, c.width), c.expected) << c.labels.size();
}

// Columns' names print apart in the fields of output lines: the 8-character field while they
// do, else the long names cut where the closest two differ; a name alone keeps its 8.
TEST_F(CellData, ColumnNamesWidenOnlyWhereTheyPrintAlike) {
    for (INT4 c = 1; c <= 4; ++c)
        column(c, {1.0, 2.0});
    mSetVarNameText(COLUMN_VARIABLE, 1, "Treatment.A", 11);
    mSetVarNameText(COLUMN_VARIABLE, 2, "Treatment.B", 11);
    mSetVarNameText(COLUMN_VARIABLE, 3, "Alpha.Long", 10);
    struct Case {
        std::vector<INT4> columns;
        INT4 expected;
    };
    const Case cases[] = {
        {{1, 2}, 11}, {{1, 3}, 8}, {{1}, 8}, {{3, 4}, 8}, {{1, 2, 1}, 11}, {{}, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mDistinctColumnNameWidth(c.columns, 8), c.expected) << c.columns.size();
    EXPECT_EQ(mDistinctTermNameWidth({{1, 3}, {2}}, 8), 11);
    EXPECT_EQ(mColumnNameAt(1, 8, 0), "Treatmen");
    EXPECT_EQ(mColumnNameAt(1, 12, 0), "Treatment.A ");
    EXPECT_EQ(mColumnNameAt(3, 12, 1), "  Alpha.Long");
    EXPECT_EQ(mColumnNameAt(4, 9, 0), "C4       ");
    EXPECT_EQ(mColumnNameCut(1, 9), "Treatment");
    EXPECT_EQ(mColumnNameCut(3, 8), "Alpha.Lo");
}
