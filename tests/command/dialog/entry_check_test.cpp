// The text box entry checks: the codes and faulty ranges of typed texts against the kinds of
// box, the items they give (through constructs, colon ranges), and the messages shown.
#include "command/dialog/entry_check.h"

#include "services/variable_kind.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class EntryCheckTest : public SessionFixture {
protected:
    void SetUp() override {
        mDeleteWorkBook();
        SessionFixture::SetUp();
        mAddWorksheet(1);
        // C1-C3 five numbers; C2 holds a missing value; C4 is empty; C5 text; C6 three rows;
        // C7 named Sales; C8 all missing; K1 5, K2 1.5, K3 text; M1 2 x 2.
        for (int column : {1, 2, 3, 7})
            for (int row = 1; row <= 5; ++row)
                mSetNumericCell(column, row, row);
        mSetNumericCell(2, 3, kMissingValue);
        for (int row = 1; row <= 5; ++row)
            mSetAlphaCell(5, row, "abc");
        for (int row = 1; row <= 3; ++row)
            mSetNumericCell(6, row, row);
        for (int row = 1; row <= 5; ++row)
            mSetNumericCell(8, row, kMissingValue);
        mSetVarLabel(COLUMN_VARIABLE, 7, "Sales", 0, 0);
        mSetVarLabel(COLUMN_VARIABLE, 3, "C9", 0, 0);
        mSetConstant(1, 5.0);
        mSetConstant(2, 1.5);
        mSetAlphaConstant(3, "word");
        mAllocateMatrix(1, 2, 2, 0);
    }
    void TearDown() override {
        mCloseEntryTables();
        SessionFixture::TearDown();
        mDeleteWorkBook();
    }
    // An input box of any number of columns.
    static CmEntrySpec columns() {
        CmEntrySpec s;
        s.flags = kEntryColumns;
        s.columnsAllowed = true;
        s.constantsAllowed = false;
        s.maxItems = -1;
        s.label = "Variables";
        return s;
    }
    static CmEntrySpec numbers() {
        CmEntrySpec s;
        s.flags = kEntryConstants;
        s.maxItems = -1;
        s.lowerKind = s.upperKind = -1;
        s.realsAllowed = true;
        s.label = "Values";
        return s;
    }
    struct Result {
        int code;
        int start, length;
        std::vector<CmEntryItem> items;
        CmEntryError error;
    };
    static Result check(const CmEntrySpec& spec, const std::string& text, bool final = true) {
        Result r{};
        int names[3] = {0, 0, 0};
        r.code = mCheckTextBox(spec, text, names, r.items, kItemTableSize, final, r.error);
        r.start = r.error.start;
        r.length = r.error.length;
        return r;
    }
};

struct Case {
    const char* text;
    std::function<void(CmEntrySpec&)> change;
    int code;
    int start, length; // checked when code is not 0
    bool columnsBox = true;
};

TEST_F(EntryCheckTest, CodesAndFaultyRanges) {
    const auto none = [](CmEntrySpec&) {};
    const auto storage = [](CmEntrySpec& s) { s.needsData = false; };
    const auto whole = [](CmEntrySpec& s) {
        s.realsAllowed = false;
        s.lowerKind = s.upperKind = 1;
        s.lowerBound = 0;
        s.upperBound = 10;
    };
    const auto bounded = [](CmEntrySpec& s) {
        s.lowerKind = 0;
        s.lowerBound = 0;
        s.upperKind = 1;
        s.upperBound = 10;
    };
    const auto strictTop = [](CmEntrySpec& s) {
        s.upperKind = 0;
        s.upperBound = 10;
    };
    const auto colons = [](CmEntrySpec& s) { s.flags |= kEntryColonRanges; };
    const auto noDuplicates = [](CmEntrySpec& s) { s.duplicatesAllowed = false; };
    const auto withConstants = [](CmEntrySpec& s) {
        s.constantsAllowed = true;
        s.realsAllowed = true;
        s.lowerKind = s.upperKind = -1;
    };
    const Case cases[] = {
        {"C1 C2", none, 0, 0, 0},
        {"C4000", storage, 0, 0, 0},
        {"C0", none, 11, 0, 2},
        {"C4001", none, 11, 0, 5},
        {"C1 C4", none, 31, 3, 2},
        {"C5", none, 29, 0, 2},
        {"C1 C6", none, 33, 3, 2},
        {"C8", none, 32, 0, 2},
        {"Sales", none, 0, 0, 0},
        {"sales", none, 0, 0, 0},
        {"Nothing", none, 38, 0, 7},
        {"NewName", storage, 0, 0, 0},
        {"C1-C3-C5", none, 59, 0, 5},
        {"C1-K3", withConstants, 41, 0, 5},
        {"5 - C3", withConstants, 42, 0, 1},
        {"5-C3", withConstants, 8, 0, 4},
        {"C1-", none, 40, 0, 3},
        {"C1 - C4", none, 31, 5, 2},
        {"C1 C1", noDuplicates, 4, 0, 5},
        {"C1 C1", none, 0, 0, 0},
        {"K1", none, 13, 0, 2},
        {"M1", none, 26, 0, 2},
        {"C1/", none, 66, 2, 1},
        {"1:5", withConstants, 43, 1, 1},
        {"a_b", none, 10, 0, 3},
        {"'*abc'", storage, 12, 0, 6},
        {"''", storage, 36, 0, 2},
        {"' a'", storage, 37, 0, 4},
        {"'open", none, 5, 0, 5},
        {"'ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF'", storage, 35, 0, 34},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF", storage, 35, 0, 32},
        {"\"text\"", none, 14, 0, 6},
        // Numbers.
        {"1.5", whole, 23, 0, 3, false},
        {"1.004", whole, 0, 0, 0, false},
        {"3000000000", whole, 19, 0, 10, false},
        {"0", bounded, 21, 0, 1, false},
        {"10", bounded, 0, 0, 0, false},
        {"9.999999999", strictTop, 22, 0, 11, false},
        {"*", none, 18, 0, 1, false},
        {"'*'", none, 18, 0, 3, false},
        {"*x", none, 6, 0, 2, false},
        {"1.2.3", none, 9, 0, 5, false},
        {"1E", none, 6, 0, 2, false},
        {"1E2.5", none, 8, 0, 5, false},
        {"123456789012345678901", none, 7, 0, 21, false},
        {"2E18", none, 20, 0, 4, false},
        {"K2", whole, 23, 0, 2, false},
        {"K3", none, 14, 0, 2, false},
        {"K9", none, 16, 0, 2, false},
        {"C1", none, 28, 0, 2, false},
        {"1 2 3", [](CmEntrySpec& s) { s.maxItems = 2; }, 2, 3, 2, false},
        {"1:5", colons, 0, 0, 0, false},
        {"1:3000", colons, 2, 0, 6, false},
        {"1:", colons, 44, 0, 2, false},
        {"* : 3", [](CmEntrySpec& s) { s.flags |= kEntryColonRanges, s.missingAllowed = true; }, 46, 0, 1,
         false},
        {"/", colons, 65, 0, 1, false},
        {"1:2:3", colons, 59, 3, 1, false},
        {"3:1", [](CmEntrySpec& s) { s.flags |= kEntryColonPairs; }, 47, 0, 3, false},
        {"3 1", [](CmEntrySpec& s) { s.flags |= kEntryIncreasing; }, 63, 0, 3, false},
        {"1 2 3", [](CmEntrySpec& s) { s.flags |= kEntryPairs; }, 62, 0, 5, false},
        {"", [](CmEntrySpec& s) { s.minItems = 1; }, 3, 0, 0, false},
        {"", [](CmEntrySpec& s) { s.minItems = 1, s.flags |= kEntryEmptyPasses; }, 0, 0, 0, false},
        {"1 %", none, 6, 2, 1, false},
    };
    for (const Case& c : cases) {
        CmEntrySpec spec = c.columnsBox ? columns() : numbers();
        c.change(spec);
        const Result r = check(spec, c.text);
        EXPECT_EQ(r.code, c.code) << c.text;
        if (c.code != 0 && r.code == c.code) {
            EXPECT_EQ(r.start, c.start) << c.text;
            EXPECT_EQ(r.length, c.length) << c.text;
        }
    }
}

// Items of through constructs and colon ranges; the check on leaving a box skips the count rules.
TEST_F(EntryCheckTest, ItemsOfConstructs) {
    struct ItemCase {
        const char* text;
        bool columnsBox;
        std::vector<double> expected; // variable numbers or values
    };
    const ItemCase cases[] = {
        {"C1 - C3", true, {1, 2, 3}},    {"C3-C1", true, {3, 2, 1}},      {"C1 Sales", true, {1, 7}},
        {"1:5", false, {1, 2, 3, 4, 5}}, {"1:2/0.5", false, {1, 1.5, 2}}, {"5:1", false, {5, 4, 3, 2, 1}},
    };
    for (const ItemCase& c : cases) {
        CmEntrySpec spec = c.columnsBox ? columns() : numbers();
        spec.flags |= kEntryColonRanges;
        const Result r = check(spec, c.text);
        ASSERT_EQ(r.code, 0) << c.text;
        std::vector<double> got;
        for (const CmEntryItem& item : r.items)
            got.push_back(c.columnsBox ? item.number : item.value);
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // A variable inside a range is named by its letter and number.
    mEraseVariable(COLUMN_VARIABLE, 2);
    const Result r = check(columns(), "C1-C3");
    EXPECT_EQ(r.code, 31);
    EXPECT_EQ(r.error.item, "C2");
    // Too few items only on OK.
    CmEntrySpec two = columns();
    two.minItems = 2;
    EXPECT_EQ(check(two, "C1", false).code, 0);
    EXPECT_EQ(check(two, "C1", true).code, 3);
}

TEST_F(EntryCheckTest, StringsBoxes) {
    CmEntrySpec one;
    one.flags = kEntryStrings;
    one.stringsBox = true;
    one.constantsAllowed = false;
    one.keepBlanks = false;
    one.maxTextLength = 5;
    one.label = "Title";
    Result r = check(one, " abc");
    EXPECT_EQ(r.code, 25);
    EXPECT_EQ(r.start, 0);
    EXPECT_EQ(r.length, 1);
    EXPECT_EQ(check(one, "abcdefg").code, 24);
    EXPECT_EQ(check(one, "abc").items.size(), 1u);
    CmEntrySpec list = one;
    list.maxItems = -1;
    list.columnsAllowed = true;
    list.textAllowed = true;
    list.flags |= kEntryColumns;
    mSetVarLabel(COLUMN_VARIABLE, 5, "North", 0, 0);
    EXPECT_EQ(check(list, "east \"west\"").items.size(), 2u);
    EXPECT_EQ(check(list, "east C5").code, 60);
    EXPECT_EQ(check(list, "C5 east").code, 2);
    EXPECT_EQ(check(list, "North").items.at(0).number, 5);
    EXPECT_EQ(check(list, "\"open").code, 64);
}

// The message: heading, sentence with the item, and what the box expects.
TEST_F(EntryCheckTest, Messages) {
    struct MessageCase {
        std::function<CmEntrySpec()> spec;
        const char* text;
        const char* message;
    };
    const MessageCase cases[] = {
        {[] { return columns(); }, "C5",
         "Invalid Variables.\n\nThe following is a text column: \"C5\".\n\nUse numeric columns of equal "
         "length."},
        {[] {
             CmEntrySpec s = columns();
             s.minItems = 1;
             s.maxItems = 1;
             return s;
         },
         "C1 C2", "Invalid Variables.\n\nToo many items.\n\nUse a single numeric column."},
        {[] {
             CmEntrySpec s = numbers();
             s.realsAllowed = false;
             s.lowerKind = 0;
             s.lowerBound = 0;
             s.upperKind = 1;
             s.upperBound = 10;
             s.minItems = 1;
             s.maxItems = 3;
             return s;
         },
         "K2",
         "Invalid Values.\n\nThe following is not an integer: \"K2\" = 1.5.\n\nUse at least 1 and at most 3 "
         "integer constants > 0 and <= 10."},
        {[] {
             CmEntrySpec s = columns();
             s.constantsAllowed = true;
             s.matricesAllowed = true;
             s.lowerKind = s.upperKind = -1;
             s.realsAllowed = true;
             return s;
         },
         "Nothing",
         "Invalid Variables.\n\nThere is no variable by this name: \"Nothing\".\n\nUse numeric columns of "
         "equal length, numeric constants, or matrices containing data."},
        {[] {
             CmEntrySpec s = columns();
             s.flags |= kEntrySingleColumnOrConstants;
             s.constantsAllowed = true;
             s.realsAllowed = true;
             s.lowerKind = s.upperKind = -1;
             s.minItems = 2;
             s.maxItems = 2;
             return s;
         },
         "K1 C1",
         "Invalid Variables.\n\nColumns and constants mixed.\n\nUse a single numeric column or 2 numeric "
         "constants."},
        {[] {
             CmEntrySpec s = columns();
             s.duplicatesAllowed = false;
             return s;
         },
         "C1 C1", "Invalid Variables.\n\nDuplicated items.\n\nUse distinct numeric columns of equal length."},
        {[] {
             CmEntrySpec s = columns();
             s.constantsAllowed = true;
             s.lowerKind = s.upperKind = -1;
             return s;
         },
         "C1-K3",
         "Invalid Variables.\n\nMismatch in through construct.  The following is a constant: \"K3\".  The "
         "following is a column: \"C1\".\n\nUse numeric columns of equal length or integer constants."},
    };
    ksxtest::BoxRecorder boxes;
    for (const MessageCase& c : cases) {
        boxes.boxes.clear();
        int count = 0, start = 0, length = 0;
        EXPECT_NE(mCheckEntryWithMessage(c.spec(), c.text, count, start, length), 0) << c.text;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes.boxes[0].text, c.message);
    }
}

} // namespace
