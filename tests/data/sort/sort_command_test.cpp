// SORT run from the session on the current worksheet.
#include "commands/command_registration.h"
#include "support/data_session_fixture.h"
#include "support/missing.h"

#include "columns/levels.h"
#include "data/sort/sort_command.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"
#include "worksheet/row_mask.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"
#include "worksheet/worksheet.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class SortCommandTest : public DataSessionTest {
protected:
    void SetUp() override {
        DataSessionTest::SetUp();
        mRegisterSortCommands();
    }
    static void setTexts(INT4 column, const std::vector<std::string>& texts, INT4 width = 8) {
        ASSERT_TRUE(mAllocateAlphaColumn(column, static_cast<INT4>(texts.size()), width));
        for (std::size_t i = 0; i < texts.size(); ++i)
            ASSERT_TRUE(mSetAlphaCell(column, static_cast<INT4>(i + 1), texts[i].c_str()));
    }
    static std::vector<std::string> texts(INT4 column) {
        std::vector<std::string> out;
        for (INT4 r = 1; r <= mGetRCRowCt(3, column); ++r) {
            char buffer[96] = {};
            mGetAlphaCell(column, r, 0, buffer, sizeof buffer);
            out.emplace_back(buffer);
        }
        return out;
    }
};

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// One key column C1 (with a tag column C2 telling the original row), sorted by the
// subcommands given; the expected keys and tags.
struct NumericCase {
    const char* name;
    Numbers keys;
    std::string subcommands;
    Numbers sortedKeys;
    Numbers tags;
};

TEST_F(SortCommandTest, OneNumericKey) {
    const NumericCase cases[] = {
        {"ascending", {3, 1, 2}, "", {1, 2, 3}, {2, 3, 1}},
        {"equal keys keep their order", {2, 1, 2, 1}, "", {1, 1, 2, 2}, {2, 4, 1, 3}},
        {"missing last ascending", {M, 2, M, 1}, "", {1, 2, M, M}, {4, 2, 1, 3}},
        {"missing first descending", {2, M, 1, M}, "DESC C1", {M, M, 2, 1}, {2, 4, 1, 3}},
        {"descending keeps ties", {1, 5, 1, 5}, "DESC C1", {5, 5, 1, 1}, {2, 4, 1, 3}},
        // Keys closer than 1e-14 of the largest magnitude are ties and keep their order.
        {"near ties", {1.0 + 4e-15, 1.0, 0.5}, "", {0.5, 1.0 + 4e-15, 1.0}, {3, 1, 2}},
        {"negative numbers", {-1, -3, 0, -2}, "", {-3, -2, -1, 0}, {2, 4, 1, 3}},
        {"one row", {7}, "", {7}, {1}},
        {"one negative zero", {-0.0}, "", {0}, {1}},
        // Zeros of both signs are equal keys: they keep their rows' order, with their signs.
        {"signed zeros", {0, -0.0, 2, -0.0, 0}, "", {0, 0, 0, 0, 2}, {1, 2, 4, 5, 3}},
        {"signed zeros descending", {-0.0, 1, 0, -0.0}, "DESC C1", {1, 0, 0, 0}, {2, 1, 3, 4}},
        {"signed zeros among near ties",
         {1e-300, -0.0, 0, -1e-300, 1},
         "",
         {1e-300, 0, 0, -1e-300, 1},
         {1, 2, 3, 4, 5}},
    };
    for (const NumericCase& c : cases) {
        mDeleteWorkBook();
        mAddWorksheet(1);
        setNumbers(1, c.keys);
        Numbers tags;
        for (std::size_t i = 1; i <= c.keys.size(); ++i)
            tags.push_back(static_cast<double>(i));
        setNumbers(2, tags);
        const std::string line =
            c.subcommands.empty() ? "SORT C1 C2 C3 C4" : "SORT C1 C2 C3 C4;\n" + c.subcommands + ".";
        run(line);
        EXPECT_EQ(mGetErrorCount(), 0) << c.name;
        EXPECT_EQ(numbers(3), c.sortedKeys) << c.name;
        EXPECT_EQ(numbers(4), c.tags) << c.name;
        EXPECT_EQ(numbers(1), c.keys) << c.name << ": the input is unchanged";
        // The key column sorted alone gives the same values, zeros with the signs of their rows.
        run(c.subcommands.empty() ? "SORT C1 C5" : "SORT C1 C5;\n" + c.subcommands + ".");
        EXPECT_EQ(mGetErrorCount(), 0) << c.name;
        std::vector<uint64_t> sortedBits, aloneBits;
        for (const double x : numbers(3))
            sortedBits.push_back(std::bit_cast<uint64_t>(x));
        for (const double x : numbers(5))
            aloneBits.push_back(std::bit_cast<uint64_t>(x));
        EXPECT_EQ(aloneBits, sortedBits) << c.name;
    }
}

// Many rows by one numeric key: the sorted key column is written from the keys as the sort
// leaves them, every other column by moving its cells; a key column sorted alone is sorted as
// values, with no index of rows. All agree row by row, bit for bit, with the row sort (zeros keep
// their signs, near ties the order the band merge gives them), in place and crossed too: on
// keys of near ties among signed zeros, tiny and missing values, on chains of near ties among
// plain numbers, on more pairs of near ties than are looked up at once, and on keys with a value
// not a number (sorted through the index).
TEST_F(SortCommandTest, ManyRowsByOneKeyWriteTheKeyColumnAsTheRowsMove) {
    enum Draw { Drawn, Pairs, Chains };
    const auto drawKeys = [](INT4 rows, uint64_t state, Draw draw) {
        const auto next = [&state] {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<double>(state >> 11) * 0x1.0p-53;
        };
        Numbers keys;
        for (INT4 r = 0; r < rows; ++r) {
            const double u = next();
            const double drawn[] = {-0.0, 0.0, M, -2.5, 1.0, 1.0 + 3e-15, 1.0 - 2e-15, 1e-300, -1e-300};
            if (draw == Pairs) // a number and one 1e-13 of it away, in rows far apart
                keys.push_back(r % 2 == 0 ? (u - 0.5) * 1e4
                                          : keys[static_cast<std::size_t>(r - 1)] * (1 + 1e-13));
            else if (draw == Chains) // chains of near ties by 1, clusters of three, plain numbers between
                keys.push_back(u < 0.3   ? 1 + 3e-9 * next()
                               : u < 0.5 ? std::floor(next() * 50) + 0.5 + 1e-13 * std::floor(next() * 3)
                                         : std::round(next() * 1e4) / 100);
            else
                keys.push_back(u < 0.5 ? drawn[static_cast<std::size_t>(u * 18)]
                                       : std::round(u * 1e6) / 100.0);
        }
        if (draw == Pairs) {
            for (std::size_t i = keys.size() - 1; i > 0; --i) {
                state = state * 6364136223846793005ull + 1442695040888963407ull;
                std::swap(keys[i], keys[(state >> 33) % (i + 1)]);
            }
        }
        return keys;
    };
    struct Keys {
        const char* name;
        Numbers keys;
    };
    Keys shapes[] = {
        {"near ties and signed zeros", drawKeys(6000, 5, Drawn)},
        {"chains of near ties among plain numbers", drawKeys(4000, 7, Chains)},
        {"pairs of near ties", drawKeys(10000, 9, Pairs)},
        {"not a number", drawKeys(500, 3, Drawn)},
    };
    shapes[3].keys[77] = std::nan("");
    const auto bits = [](double x) { return std::bit_cast<uint64_t>(x); };
    struct Case {
        const char* name;
        std::string line;
        INT4 keyColumn, tagColumn; // tagColumn 0: the key alone is sorted
        INT4 descending;
    } cases[] = {
        {"ascending", "SORT C1 C2 C3 C4", 3, 4, 0},
        {"descending", "SORT C1 C2 C3 C4;\nDESC C1.", 3, 4, 1},
        {"in place", "SORT C1 C2 C1 C2", 1, 2, 0},
        {"crossed", "SORT C1 C2 C2 C1", 2, 1, 0},
        {"the key alone", "SORT C1 C3", 3, 0, 0},
        {"the key alone by itself, descending", "SORT C1 C3;\nBY C1;\nDESC C1.", 3, 0, 1},
        {"the key alone in place", "SORT C1 C1", 1, 0, 0},
    };
    for (const Keys& shape : shapes) {
        const Numbers& keys = shape.keys;
        const auto rows = static_cast<INT4>(keys.size());
        Numbers tags;
        for (INT4 r = 0; r < rows; ++r)
            tags.push_back(r + 1.0);
        // the row sort's order, ascending and descending
        std::vector<INT4> orders[2];
        setNumbers(1, keys);
        for (const INT4 descending : {0, 1}) {
            std::vector<INT4>& order = orders[descending];
            for (INT4 r = 0; r < rows; ++r)
                order.push_back(r + 1);
            mSortRowsByColumn(1, rows, order.data(), descending, 0, g_CellStore);
        }
        for (const Case& c : cases) {
            mDeleteWorkBook();
            mAddWorksheet(1);
            setNumbers(1, keys);
            setNumbers(2, tags);
            const std::vector<INT4>& order = orders[c.descending];
            run(c.line);
            ASSERT_EQ(mGetErrorCount(), 0) << shape.name << ": " << c.name;
            const Numbers sortedKeys = numbers(c.keyColumn);
            ASSERT_EQ(sortedKeys.size(), keys.size()) << shape.name << ": " << c.name;
            const Numbers movedTags = c.tagColumn > 0 ? numbers(c.tagColumn) : Numbers{};
            for (INT4 r = 0; r < rows; ++r) {
                const auto i = static_cast<std::size_t>(r);
                if (c.tagColumn > 0) {
                    ASSERT_EQ(movedTags[i], order[i]) << shape.name << ": " << c.name << " row " << r + 1;
                }
                ASSERT_EQ(bits(sortedKeys[i]), bits(keys[static_cast<std::size_t>(order[i] - 1)]))
                    << shape.name << ": " << c.name << " row " << r + 1;
            }
        }
    }
}

TEST_F(SortCommandTest, SeveralKeysEachWithItsDirection) {
    setNumbers(1, {2, 1, 2, 1, 2});
    setNumbers(2, {10, 30, 30, 20, 20});
    setNumbers(3, {1, 2, 3, 4, 5});
    run("SORT C1 C2 C3 C4 C5 C6;\nBY C2 C1;\nDESC C1.");
    EXPECT_EQ(mGetErrorCount(), 0);
    // C2 ascending, ties by C1 descending.
    EXPECT_EQ(numbers(4), (Numbers{2, 2, 1, 2, 1}));
    EXPECT_EQ(numbers(5), (Numbers{10, 20, 20, 30, 30}));
    EXPECT_EQ(numbers(6), (Numbers{1, 5, 4, 3, 2}));
    run("SORT C3 C1 C7 C8;\nBY C1 C2.");
    EXPECT_EQ(numbers(7), (Numbers{4, 2, 1, 5, 3}));
    // The BY column need not be one of those sorted.
    run("SORT C3 C9;\nBY C2;\nDESCENDING C2.");
    EXPECT_EQ(numbers(9), (Numbers{2, 3, 4, 5, 1}));
}

TEST_F(SortCommandTest, LaterSubcommandsReplaceEarlierOnes) {
    setNumbers(1, {1, 2, 3});
    setNumbers(2, {3, 2, 1});
    run("SORT C1 C3;\nBY C1;\nBY C2.");
    EXPECT_EQ(numbers(3), (Numbers{3, 2, 1}));
    run("SORT C1 C3;\nDESC C1;\nDESC C2;\nBY C1 C2.");
    EXPECT_EQ(numbers(3), (Numbers{1, 2, 3}));
}

TEST_F(SortCommandTest, InPlaceAndCrossedPairs) {
    setNumbers(1, {3, 1, 2});
    setNumbers(2, {30, 10, 20});
    run("SORT C1 C1");
    EXPECT_EQ(numbers(1), (Numbers{1, 2, 3}));
    setNumbers(1, {3, 1, 2});
    // Outputs swap the two columns: each output is read from the input as it was.
    run("SORT C1 C2 C2 C1");
    EXPECT_EQ(numbers(2), (Numbers{1, 2, 3}));
    EXPECT_EQ(numbers(1), (Numbers{10, 20, 30}));
}

TEST_F(SortCommandTest, TextKeysAndTextColumns) {
    struct TextCase {
        const char* name;
        std::string subcommands;
        Texts sorted;
    };
    const TextCase cases[] = {
        {"case-sensitive", "", {"abc", "ABC", "abd", "b"}},
        {"NOCASE ties", "NOCASE", {"ABC", "abc", "abd", "b"}},
        {"ASCII after NOCASE", "NOCA;\nASCI", {"abc", "ABC", "abd", "b"}},
        {"descending", "DESC C1", {"b", "abd", "ABC", "abc"}},
    };
    for (const TextCase& c : cases) {
        mDeleteWorkBook();
        mAddWorksheet(1);
        setTexts(1, {"b", "ABC", "abd", "abc"}, 12);
        run(c.subcommands.empty() ? "SORT C1 C2" : "SORT C1 C2;\n" + c.subcommands + ".");
        EXPECT_EQ(mGetErrorCount(), 0) << c.name;
        EXPECT_EQ(texts(2), c.sorted) << c.name;
        EXPECT_EQ(mGetRCCharCt(3, 2), 12) << c.name << ": the output keeps the input's width";
    }
}

TEST_F(SortCommandTest, TextColumnsMoveWithANumericKey) {
    setNumbers(1, {2, 3, 1});
    setTexts(2, {"two", "three", "a long text over 8"}, 20);
    run("SORT C2 C1 C3 C4;\nBY C1.");
    EXPECT_EQ(texts(3), (Texts{"a long text over 8", "two", "three"}));
    EXPECT_EQ(numbers(4), (Numbers{1, 2, 3}));
}

TEST_F(SortCommandTest, CustomValueOrderOfATextKey) {
    setTexts(1, {"Low", "High", "Other", "Mid", "Low"});
    CmVariable* key = g_pCurrentWorksheet->mFindVariable(1, 3);
    ASSERT_NE(key, nullptr);
    const char* order[] = {"High", "Mid", "Low"};
    key->cmVarData.mSetTextOrderFromChars(order, 3, false);
    key->cmVarData.mSetValueOrder(ORDER_USER);
    setNumbers(2, {1, 2, 3, 4, 5});
    run("SORT C1 C2 C3 C4");
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(texts(3), (Texts{"High", "Mid", "Low", "Low", "Other"}));
    EXPECT_EQ(numbers(4), (Numbers{2, 4, 1, 5, 3}));
    // The output takes the input's value order.
    const CmVariable* out = g_pCurrentWorksheet->mFindVariable(3, 3);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->cmVarData.mGetValueOrder(), ORDER_USER);
    EXPECT_TRUE(out->cmVarData.mHasSameOrder(key->cmVarData));
}

TEST_F(SortCommandTest, RowMaskIsNeitherConsultedNorChanged) {
    setNumbers(1, {3, 1, 2});
    g_pCurrentWorksheet->mGetRowSet().mSetFromFlags(std::vector<INT4>{1, 0, 1});
    run("SORT C1 C2");
    EXPECT_EQ(numbers(2), (Numbers{1, 2, 3})); // every row is sorted
    EXPECT_EQ(mIsRowInMask(2), 0);
    EXPECT_EQ(mCountRowsInMask(3), 2);
}

TEST_F(SortCommandTest, ErrorsLeaveTheOutputsAlone) {
    struct ErrorCase {
        const char* command;
        UINT4 message;    // the message queued
        const char* line; // an error line written, or null
    };
    const ErrorCase cases[] = {
        {"SORT C1", 4, nullptr},
        {"SORT C1 C2 C3", 4, nullptr},
        {"SORT C1 K1", 11, nullptr},
        {"SORT M1 C9", 11, nullptr},
        {"SORT C1 C9;\nDESC C2.", 24, "* ERROR * DESCENDING column must also be BY column"},
        {"SORT C1 C9;\nBY C1 C2;\nDESC C2 C5.", 24, "DESCENDING column must also be BY column"},
        {"SORT C1 C5 C9 C9", 14, nullptr},
        {"SORT C6 C9", 3, nullptr},
        {"SORT C1 C9;\nBY C5.", 14, nullptr},
        {"SORT C1 C9;\nBY C6.", 3, nullptr},
    };
    for (const ErrorCase& c : cases) {
        mClearMessages();
        mDeleteWorkBook();
        mAddWorksheet(1);
        setNumbers(1, {2, 1});
        setNumbers(2, {5, 6});
        setNumbers(5, {1, 2, 3});
        setNumbers(9, {7});
        mSessionView().mClearAll();
        run(c.command);
        EXPECT_GT(mGetErrorCount(), 0) << c.command;
        EXPECT_NE(g_MessageCollector.find(c.message), nullptr) << c.command;
        if (c.line != nullptr) {
            EXPECT_TRUE(shows(c.line)) << c.command << "\n" << sessionText();
        }
        EXPECT_EQ(numbers(9), (Numbers{7})) << c.command;
    }
}

TEST_F(SortCommandTest, AbortRunsNothing) {
    setNumbers(1, {2, 1});
    run("SORT C1 C2;\nABORT");
    EXPECT_TRUE(numbers(2).empty());
}

} // namespace
