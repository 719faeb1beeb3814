// READ, SET and INSERT with their data lines typed in the session.
#include "support/data_session_fixture.h"
#include "support/missing.h"

#include "data/entry/data_entry.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/variable_kind.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/worksheet.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

using DataEntryTest = DataSessionTest;

TEST(SetLineScanner, ValuesThruConstructsAndGroups) {
    struct Case {
        const char* line;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"1 2 3", {1, 2, 3}},
        {"1:5", {1, 2, 3, 4, 5}},
        {"5:1", {5, 4, 3, 2, 1}},
        {"1:2/0.25", {1, 1.25, 1.5, 1.75, 2}},
        {"1:5/-1", {1, 2, 3, 4, 5}},
        {"2(1 3)", {1, 3, 1, 3}},
        {"(1 3)2", {1, 1, 3, 3}},
        {"2(1 3)2", {1, 1, 3, 3, 1, 1, 3, 3}},
        {"1 * 3", {1, M, 3}},
        {"1,2, 3", {1, 2, 3}},
        // a number run into other characters is one value that cannot be read
        {"5 1..2 7", {5, M, 7}},
        {"1e5e3 2", {M, 2}},
        {"12a 1.2.3", {M, M}},
        {"1-2 3/4", {1, -2, 3, 4}},
        {"2(1 3) 4&", {1, 3, 1, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        std::string message;
        INT4 at = 0;
        EXPECT_TRUE(mScanSetLine(c.line, values, message, at)) << c.line;
        EXPECT_EQ(values, c.values) << c.line;
    }
    std::vector<double> eleven;
    std::string message;
    INT4 at = 0;
    ASSERT_TRUE(mScanSetLine("0:1/0.1", eleven, message, at));
    EXPECT_EQ(eleven.size(), 11u);
}

TEST(SetLineScanner, Errors) {
    // The place of the faulty token, and the values before it that stay stored.
    struct Case {
        const char* line;
        const char* message;
        INT4 at;
        std::vector<double> kept;
    };
    const Case cases[] = {
        {"1:2/0", "Thru construct has illegal increment.", 2, {}},
        {"(1 (2))", "Parentheses cannot be nested.", 4, {}},
        {"1.5(2)", "* ERROR * Incorrect character, missing blank,", 1, {}},
        {"7 0(2)", "* ERROR * Incorrect character, missing blank,", 3, {7}},
        {"1 2)", "Unmatched parenthesis.", 4, {1, 2}},
        {"1:", "* ERROR * Thru construct cannot be continued,", 2, {}},
        {"1:1e20/1e-30", "Increment too small relative to start and end.", 2, {}},
        {"1:100000000", "Too many data items.", 2, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        std::string message;
        INT4 at = 0;
        EXPECT_FALSE(mScanSetLine(c.line, values, message, at)) << c.line;
        EXPECT_EQ(message, c.message) << c.line;
        EXPECT_EQ(at, c.at) << c.line;
        if (std::string(c.message) != "Too many data items.") {
            EXPECT_EQ(values, c.kept) << c.line;
        }
    }
}

TEST(SetLineScanner, ARefusedRangeStoresNothingOfItself) {
    // The values before a refused thru construct stay; its start value and any values it
    // began to make are taken back, in the value list and in an open group alike.
    struct Case {
        const char* line;
        const char* message;
        std::vector<double> kept;
    };
    const Case cases[] = {
        {"3 1:5/0", "Thru construct has illegal increment.", {3}},
        {"3 1:5/x", "Illegal thru construct.", {3}},
        {"3 1:x", "Illegal thru construct.", {3}},
        {"3 1:", "* ERROR * Thru construct cannot be continued,", {3}},
        {"1:100000000", "Too many data items.", {}},
        {"4 1:100000000", "Too many data items.", {4}},
        {"4 -5:5/1e-8", "Too many data items.", {4}},
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        std::string message;
        INT4 at = 0;
        EXPECT_FALSE(mScanSetLine(c.line, values, message, at)) << c.line;
        EXPECT_EQ(message, c.message) << c.line;
        EXPECT_EQ(values, c.kept) << c.line;
    }
    SetGroupState group;
    std::vector<double> values;
    std::string message;
    INT4 at = 0;
    EXPECT_FALSE(mScanSetLine("7 2(1 2 3:9/0", values, message, at, &group));
    EXPECT_EQ(values, (std::vector<double>{7}));
    EXPECT_TRUE(group.open);
    EXPECT_EQ(group.values, (std::vector<double>{1, 2}));
}

TEST_F(DataEntryTest, ARefusedRangeIsNotStored) {
    // END right after the refusal stores only what came before the refused range (the lines
    // re-entered after it are in the session transcripts).
    struct Case {
        const char* lines;
        std::vector<double> column;
    };
    const Case cases[] = {
        {"SET C1\n3 1:5/0\nEND", {3}},
        {"SET C1\n1:100000000\nEND", {}},
        {"SET C1\n2 3 1:x\nEND", {2, 3}},
    };
    for (const Case& c : cases) {
        mResetForCommand(1);
        type(c.lines);
        read();
        INT4 result = -1;
        mPrepareCommandText();
        mDispatchCommand(result);
        EXPECT_EQ(numbers(1), c.column) << c.lines;
        EXPECT_TRUE(shows("Reenter from X on.")) << c.lines;
    }
}

TEST(SetLineScanner, GroupsGoOnOverLines) {
    SetGroupState group;
    std::vector<double> values;
    std::string message;
    INT4 at = 0;
    ASSERT_TRUE(mScanSetLine("7 2(1", values, message, at, &group));
    EXPECT_TRUE(group.open);
    EXPECT_EQ(values, (std::vector<double>{7}));
    ASSERT_TRUE(mScanSetLine("3)2 8", values, message, at, &group));
    EXPECT_FALSE(group.open);
    EXPECT_EQ(values, (std::vector<double>{7, 1, 1, 3, 3, 1, 1, 3, 3, 8}));
    // Without a group state the line must close its own group.
    std::vector<double> alone;
    EXPECT_FALSE(mScanSetLine("2(1", alone, message, at));
    EXPECT_EQ(message, "Unmatched parenthesis in data for SET.");
}

TEST_F(DataEntryTest, SetStoresTheValuesOfStoredConstants) {
    // K and digits, or a quoted constant name, stand for the constant's value, or for a repeat
    // factor before "(" or after ")"; a K without digits, or a quoted name of no constant, is
    // text: the missing value in its place.
    mSetConstant(5, 7);
    mSetConstant(6, 2);
    mSetConstant(8, 1.5);
    mSetVarNameText(CONSTANT_VARIABLE, 6, "reps", 4);
    struct Case {
        const char* line;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"1 K5 3", {1, 7, 3}},           {"k5", {7}},
        {"K6(1 2)", {1, 2, 1, 2}},       {"(1 2)K6", {1, 1, 2, 2}},
        {"'reps' 'reps'(4)", {2, 4, 4}}, {"(4)'reps' 1", {4, 4, 1}},
        {"'*' 1 *", {M, 1, M}},          {"1 K 2", {1, M, 2}},
        {"(1 2)x 3", {1, 2, M, 3}},      {"(1 2)(3)", {1, 2, 3}},
        {"1 'nobody' 2", {1, M, 2}},     {"K8:3", {1.5, 2.5}},
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        SetGroupState group;
        const SetScanResult result = mScanSetTokens(c.line, values, group);
        EXPECT_EQ(result.code, 0) << c.line;
        EXPECT_EQ(values, c.values) << c.line;
        mClearMessages();
    }
}

TEST_F(DataEntryTest, SetRefusesBadConstantsAndNumbers) {
    // The code and the place of the faulty token; the values before it stay.
    mSetConstant(5, 7);
    mSetConstant(8, 1.5);
    mSetConstant(9, kMissingValue);
    struct Case {
        const char* line;
        INT4 code;
        INT4 at;
        std::vector<double> kept;
    };
    const Case cases[] = {
        {"1 K7", SET_UNDEFINED_CONSTANT, 3, {1}}, {"K1001", SET_INVALID_CONSTANT, 1, {}},
        {"2 K0", SET_INVALID_CONSTANT, 3, {2}},   {"K8(1)", SET_BAD_CHARACTER, 1, {}},
        {"K9(1)", SET_BAD_CHARACTER, 1, {}},      {"(1)K8", SET_INVALID_CONSTANT, 4, {}},
        {"(1)K7", SET_UNDEFINED_CONSTANT, 4, {}}, {"(1)*", SET_BAD_CHARACTER, 4, {}},
        {"(1)'*'", SET_BAD_CHARACTER, 4, {}},     {"(1)2.5", SET_BAD_CHARACTER, 4, {}},
        {"4 1e999", SET_ILLEGAL_NUMBER, 3, {4}},  {"'*'(2)", SET_BAD_CHARACTER, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        SetGroupState group;
        const SetScanResult result = mScanSetTokens(c.line, values, group);
        EXPECT_EQ(result.code, c.code) << c.line;
        EXPECT_EQ(result.at, c.at) << c.line;
        EXPECT_EQ(values, c.kept) << c.line;
        mClearMessages();
    }
}

TEST_F(DataEntryTest, InsideAMacroNamesInSetDataAreVariables) {
    // A name or K, C or M with a number reads a stored constant; columns and matrices are refused.
    mSetConstant(5, 3);
    mSetVarNameText(CONSTANT_VARIABLE, 5, "reps", 4);
    g_iMacroLevel = 1;
    struct Case {
        const char* line;
        INT4 code;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"1 reps K5", 0, {1, 3, 3}},      {"reps(4)", 0, {4, 4, 4}},
        {"(4)reps", 0, {4, 4, 4}},        {"1 C2", SET_INVALID_CONSTANT, {1}},
        {"M1", SET_INVALID_CONSTANT, {}}, {"nobody", SET_UNDEFINED_CONSTANT, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> values;
        SetGroupState group;
        EXPECT_EQ(mScanSetTokens(c.line, values, group).code, c.code) << c.line;
        EXPECT_EQ(values, c.values) << c.line;
        mClearMessages();
    }
    g_iMacroLevel = -99;
}

TEST_F(DataEntryTest, SetStopsAtTheRowLimit) {
    // NOBS bounds the values: the one after the last is "too many" and those before stay.
    std::vector<double> values;
    SetGroupState group;
    group.limit = 3;
    const SetScanResult result = mScanSetTokens("1 2 3 4", values, group);
    EXPECT_EQ(result.code, SET_TOO_MANY);
    EXPECT_EQ(result.at, 7);
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
    std::vector<double> thru;
    EXPECT_EQ(mScanSetTokens("0:9", thru, group).code, SET_TOO_MANY);
    EXPECT_EQ(thru, (std::vector<double>{0, 1, 2}));
}

TEST_F(DataEntryTest, SetFillsOneColumnUntilEnd) {
    type("SET C1\n1 2 3\n4:6\nEND");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    EXPECT_EQ(numbers(1), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(mGetErrorCount(), 0);
}

TEST_F(DataEntryTest, DataEntryMarksEveryColumnChanged) {
    // The data window reads the change marks: after READ every column of the worksheet is marked,
    // not only those read.
    setNumbers(3, {7, 8});
    mGetCurrentWorksheet()->mClearChangeMark(COLUMN_VARIABLE, 3);
    type("READ C1\n1\nEND");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    EXPECT_TRUE(mGetCurrentWorksheet()->mGetChangeMark(COLUMN_VARIABLE, 1));
    EXPECT_TRUE(mGetCurrentWorksheet()->mGetChangeMark(COLUMN_VARIABLE, 3));
    EXPECT_FALSE(mGetCurrentWorksheet()->mGetChangeMark(COLUMN_VARIABLE, 2));
}

TEST_F(DataEntryTest, SetTakesAConstantsValueNotItsNumber) {
    mSetConstant(5, 40);
    type("SET C1\n1 K5 3\nEND");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    EXPECT_EQ(numbers(1), (std::vector<double>{1, 40, 3}));
}

TEST_F(DataEntryTest, IncompleteRowsOfADataFileBecomeMissing) {
    const std::string name = "/tmp/ksx_entry_" + std::to_string(::getpid()) + ".dat";
    {
        std::ofstream out(name);
        out << "1 2\n3 4\n5\n6 7\n";
    }
    type("READ '" + name + "' C1 C2");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    std::remove(name.c_str());
    EXPECT_EQ(numbers(1), (std::vector<double>{1, 3, M, 6}));
    EXPECT_EQ(numbers(2), (std::vector<double>{2, 4, M, 7}));
    EXPECT_TRUE(shows("      4 rows read.")) << sessionText();
    EXPECT_TRUE(shows("* WARNING * 1 rows were incomplete or contained invalid values.\n"
                      "          * They have been set to missing.  The row numbers were\n3 "))
        << sessionText();
    // The brief echo of the columns read from the file.
    EXPECT_TRUE(shows(" Row   C1  C2\n\n   1    1   2")) << sessionText();
}

// A row count wider than its six places is written whole, never as 1E+06.
TEST_F(DataEntryTest, AMillionRowsAreCountedInFull) {
    const std::string name = "/tmp/ksx_entry_" + std::to_string(::getpid()) + ".dat";
    {
        std::ofstream out(name);
        for (int i = 0; i < 1000000; ++i)
            out << "1\n";
    }
    type("READ '" + name + "' C1");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    std::remove(name.c_str());
    EXPECT_TRUE(shows(" 1000000 rows read.")) << sessionText().substr(0, 400);
}

TEST_F(DataEntryTest, InsertBetweenRows) {
    setNumbers(1, {1, 2, 3, 4, 5});
    type("INSERT 2 3 C1\n9 9\nEND");
    read();
    INT4 result = -1;
    mPrepareCommandText();
    mDispatchCommand(result);
    EXPECT_EQ(numbers(1), (std::vector<double>{1, 2, 9, 9, 3, 4, 5}));
}

// Free-format SET and INSERT gather their values where the column's new block goes: lists over
// several lines, a row limit that cuts a line short, INSERT's kept rows on both sides, and a
// column that already holds many rows replaced by a longer one.
TEST_F(DataEntryTest, FreeFormatValuesBecomeTheColumn) {
    struct Case {
        const char* lines;
        std::vector<double> before;
        std::vector<double> column;
    };
    const Case cases[] = {
        {"SET C1\n3(1.5)\n1:4\nEND", {8, 9}, {1.5, 1.5, 1.5, 1, 2, 3, 4}},
        // At the row limit the data end: no END follows.
        {"SET C1;\nNOBS 5.\n1:3\n4:9", {}, {1, 2, 3, 4, 5}},
        {"INSERT C1\n2(7)\n8\nEND", {1, 2}, {1, 2, 7, 7, 8}},
        {"INSERT 1 2 C1\n1:3\nEND", {5, 6}, {5, 1, 2, 3, 6}},
        {"INSERT 1 2 C1;\nNOBS 2.\n1:3", {5, 6, 7}, {5, 1, 2, 6, 7}},
    };
    for (const Case& c : cases) {
        mAllocateColumn(1, 0, 0, 0);
        setNumbers(1, c.before);
        run(c.lines);
        EXPECT_EQ(numbers(1), c.column) << c.lines;
    }
    setNumbers(1, std::vector<double>(300000, 2.0));
    run("SET C1\n400000(0.5)\n1:3\nEND");
    const std::vector<double> column = numbers(1);
    ASSERT_EQ(column.size(), 400003u);
    EXPECT_EQ(column[0], 0.5);
    EXPECT_EQ(column[399999], 0.5);
    EXPECT_EQ(column[400002], 3);
}

TEST_F(DataEntryTest, ReaderRefusals) {
    run("SET C1 C2");
    EXPECT_NE(g_MessageCollector.find(4), nullptr);
    run("READ K1");
    EXPECT_NE(g_MessageCollector.find(11), nullptr);
}

} // namespace
