// The by-group service over numeric, text and date columns, with value orders, all
// combinations and combination counts that cannot be held.
#include "support/missing.h"
#include "support/storage_fixture.h"

#include "base/engine_text.h"
#include "base/string_manip.h"
#include "support/box_recorder.h"
#include "worksheet/grouping.h"

#include <string>
#include <vector>

using namespace ksxtest;

namespace {

class Grouping : public StorageTest {
protected:
    CmVariable* numbers(INT4 c, const std::vector<double>& values) {
        CmVariable* v = g_pCurrentWorksheet->mGetVariable(c, COLUMN_VARIABLE);
        v->cmVarData.mSetNumericVector(static_cast<INT4>(values.size()), 1, values, false);
        return v;
    }
    CmVariable* texts(INT4 c, const std::vector<std::string>& values) {
        CmVariable* v = g_pCurrentWorksheet->mGetVariable(c, COLUMN_VARIABLE);
        std::vector<CmString> cells;
        for (const std::string& s : values)
            cells.emplace_back(s);
        v->cmVarData.mSetTextValues(static_cast<INT4>(cells.size()), 1, cells.data(), 8, false);
        return v;
    }
    static std::vector<INT4> rows(INT4 n) {
        std::vector<INT4> r;
        for (INT4 i = 1; i <= n; ++i)
            r.push_back(i);
        return r;
    }
    static std::vector<std::string> textValues(const CmGroupColumn& column) {
        std::vector<std::string> out;
        for (INT4 i = 0; i < column.mGetValueCt(); ++i)
            out.push_back(column.mGetTextValue(i).str());
        return out;
    }
};

TEST_F(Grouping, NumericColumnGroupsInValueOrderWithMissingLast) {
    CmGrouping g;
    ASSERT_TRUE(g.mInitialize({numbers(1, {3, 1, 3, M})}, rows(4), false, true));
    ASSERT_EQ(g.mGetNumberOfGroups(), 3);
    std::vector<INT4> r;
    g.mGetGroupRows(1, r);
    EXPECT_EQ(r, (std::vector<INT4>{1, 3}));
    EXPECT_EQ(g.mGetGroupColumn(0).mGetNumericValue(2), M);
    CmString text;
    g.mFormatGroupValue(2, 0, 4, FMT_RIGHT, false, text);
    EXPECT_EQ(text.str(), "   *");
}

TEST_F(Grouping, TextOrders) {
    struct Case {
        std::vector<std::string> values;
        INT4 order;
        std::vector<const char*> listed;
        bool emptyLast;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"b", "", "a"}, ORDER_ALPHABETICAL, {}, true, {"a", "b", ""}},
        {{"b", "", "a"}, ORDER_ALPHABETICAL, {}, false, {"", "a", "b"}},
        {{"mid", "high", "low", "x"}, ORDER_USER, {"low", "high"}, false, {"low", "high", "mid", "x"}},
        {{"b", "a", "b"}, ORDER_WORKSHEET, {}, false, {"b", "a"}},
        {{"b", "a", "B", "A"}, ORDER_ALPHABETICAL, {}, false, {"a", "A", "b", "B"}},
    };
    for (const Case& c : cases) {
        reset();
        CmVariable* v = texts(1, c.values);
        if (!c.listed.empty())
            v->cmVarData.mSetTextOrderFromChars(c.listed.data(), static_cast<INT4>(c.listed.size()), false);
        v->cmVarData.mSetValueOrder(c.order);
        CmGrouping g;
        ASSERT_TRUE(g.mInitialize({v}, rows(static_cast<INT4>(c.values.size())), c.emptyLast, true));
        EXPECT_EQ(textValues(g.mGetGroupColumn(0)), c.expected);
    }
}

TEST_F(Grouping, NumericValueOrdersRaiseNoAssertion) {
    CmVariable* v = numbers(1, {5, 2, 9, 2});
    const double order[] = {9, 5};
    v->cmVarData.mSetNumericOrder(order, 2, false);
    v->cmVarData.mSetValueOrder(ORDER_USER);
    BoxRecorder boxes; // an assertion would show a box
    CmGrouping g;
    ASSERT_TRUE(g.mInitialize({v}, rows(4), false, true));
    EXPECT_EQ(g.mGetGroupColumn(0).mGetNumericValue(0), 9);
    EXPECT_EQ(g.mGetGroupColumn(0).mGetNumericValue(1), 5);
    EXPECT_EQ(g.mGetGroupColumn(0).mGetNumericValue(2), 2);
    v->cmVarData.mClearOrders(false);
    v->cmVarData.mSetValueOrder(ORDER_WORKSHEET);
    ASSERT_TRUE(g.mInitialize({v}, rows(4), false, true));
    EXPECT_EQ(g.mGetGroupColumn(0).mGetNumericValue(0), 5);
    EXPECT_EQ(g.mGetGroupColumn(0).mGetNumericValue(1), 2);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Grouping, AllCombinationsAndOccurringOnly) {
    CmVariable* a = numbers(1, {1, 2, 1, 2});
    CmVariable* b = texts(2, {"x", "y", "z", "x"});
    CmGrouping all;
    ASSERT_TRUE(all.mInitialize(std::vector<CmVariable*>{a, b}, rows(4), false, false));
    ASSERT_EQ(all.mGetNumberOfGroups(), 6);
    std::vector<INT4> counts;
    for (INT4 g = 0; g < 6; ++g)
        counts.push_back(all.mGetGroupRowCt(g));
    EXPECT_EQ(counts, (std::vector<INT4>{1, 0, 1, 1, 1, 0}));
    EXPECT_EQ(all.mGetValueIndex(4, 0), 1);
    EXPECT_EQ(all.mGetValueIndex(4, 1), 1);
    CmGrouping some;
    ASSERT_TRUE(some.mInitialize(std::vector<CmVariable*>{a, b}, rows(4), false, true));
    EXPECT_EQ(some.mGetNumberOfGroups(), 4);
    CmString text;
    some.mGetGroupDescription(2, text); // key 3: 2 and x
    EXPECT_EQ(text.str(), std::string("C1 = 2") + mGetOutputListSeparator() + " C2 = x");
}

TEST_F(Grouping, DateColumnsGroupByDay) {
    CmVariable* d = numbers(1, {36526, 36525, 36526});
    d->mSetFormatKind(CLASS_DATETIME);
    CmGrouping g;
    ASSERT_TRUE(g.mInitialize({d}, rows(3), false, true));
    ASSERT_EQ(g.mGetNumberOfGroups(), 2);
    EXPECT_EQ(g.mGetGroupRowCt(1), 2);
    CmString text;
    g.mFormatGroupValue(1, 0, 20, FMT_LEFT, true, text);
    EXPECT_NE(text.str().find("2000"), std::string::npos) << text.str();
}

TEST_F(Grouping, CombinationCountsThatCannotBeHeldAreRefused) {
    // Three columns of 2000 distinct values: 8E9 combinations fit in 64 bits but not in a
    // group count; the service refuses instead of making the groups.
    std::vector<double> values(2000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i);
    std::vector<CmVariable*> columns{numbers(1, values), numbers(2, values), numbers(3, values)};
    CmGrouping all;
    EXPECT_FALSE(all.mInitialize(columns, rows(2000), false, false));
    EXPECT_TRUE(queued(24));
    CmGrouping some;
    mClearMessages();
    EXPECT_TRUE(some.mInitialize(columns, rows(2000), false, true));
    EXPECT_EQ(some.mGetNumberOfGroups(), 2000);
    // Beyond 2^64 - 1 combinations even the keys cannot be formed.
    std::vector<CmVariable*> many;
    for (INT4 c = 1; c <= 6; ++c)
        many.push_back(numbers(c, values));
    mClearMessages();
    EXPECT_FALSE(some.mInitialize(many, rows(2000), false, true));
    EXPECT_TRUE(queued(24));
}

TEST_F(Grouping, MergeGivesBothGroupingsTheSameValues) {
    CmGrouping a, b;
    ASSERT_TRUE(a.mInitialize({numbers(1, {1, 3})}, rows(2), false, true));
    ASSERT_TRUE(b.mInitialize({numbers(2, {2, 3, 3})}, rows(3), false, true));
    ASSERT_TRUE(a.mMerge(b));
    EXPECT_TRUE(a.mGetGroupColumn(0) == b.mGetGroupColumn(0));
    EXPECT_EQ(a.mGetValueCt(0), 3);
    EXPECT_EQ(b.mGetNumberOfGroups(), 2);
}

} // namespace
