// DO lists: the values a loop variable runs through, and the errors of bad lists.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "command/macro/macro_do_list.h"
#include "command/macro/macro_errors.h"
#include "services/engine_support.h"
#include "services/session_link.h"
#include "worksheet/access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MacroDoList : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetMacroErrors();
    }
    void TearDown() override {
        mSetInputDecimalByRef(".");
        mSetInputListSeparatorByRef(" ");
        mResetEngineState();
        mResetMacroErrors();
    }

    // Every value of the list, at most 50; the loop variable must be K1.
    static std::vector<double> values(const std::vector<std::string>& lines) {
        std::vector<double> out;
        MacroDoState state;
        bool more = mMacroStartDo(lines, state);
        EXPECT_EQ(state.variable, more ? 1 : state.variable);
        while (more && out.size() < 50) {
            out.push_back(state.current);
            more = mMacroAdvanceDo(lines, state);
        }
        return out;
    }
};

TEST_F(MacroDoList, Values) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<double> expected;
    };
    const std::vector<Case> cases{
        {{"DO K1 = 1:3"}, {1, 2, 3}},
        {{"DO K1 = 1+1 2*3 5 - 1 5-1"}, {2, 6, 4, 5, -1}},
        {{"DO K1 = 3:1"}, {3, 2, 1}},
        {{"DO K1 = 1:2/0.5"}, {1, 1.5, 2}},
        {{"DO K1 = 0:1/0.25"}, {0, 0.25, 0.5, 0.75, 1}},
        {{"DO K1 = 0:0.3/0.1"}, {0, 0.1, 0.2, 0.30000000000000004}},
        {{"DO K1 = 5, 7, 2:4"}, {5, 7, 2, 3, 4}},
        {{"DO K1 = 1 2 3 &", "4 5"}, {1, 2, 3, 4, 5}},
        {{"DO K1 = 1 ++", "2"}, {1, 2}},
        {{"DO K1 = '*'"}, {kMissingValue}},
        {{"DO K1 = 2 2 0"}, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        mResetMacroErrors();
        mClearPendingOutput();
        EXPECT_EQ(values(c.lines), c.expected);
        for (const auto& line : mGetPendingOutput())
            ADD_FAILURE() << line.text;
        EXPECT_EQ(g_MacroErrors.highestSeverity, 0);
    }
}

// With the decimal comma, ";" separates the elements, also directly after a range.
TEST_F(MacroDoList, SeparatorAfterRangeWithDecimalComma) {
    mSetInputDecimalByRef(",");
    mSetInputListSeparatorByRef(";");
    EXPECT_EQ(values({"DO K1 = 1:2; 4"}), (std::vector<double>{1, 2, 4}));
    EXPECT_EQ(values({"DO K1 = 1,5:2,5/0,5; 4; 5"}), (std::vector<double>{1.5, 2, 2.5, 4, 5}));
    EXPECT_EQ(g_MacroErrors.highestSeverity, 0);
}

TEST_F(MacroDoList, Errors) {
    struct Case {
        std::string line;
        INT4 code;
        std::string message;
    };
    const std::vector<Case> cases{
        {"DO K1 = 1:2/-1", 24,
         "** ERROR ** Illegal starting, ending or increment of a DO construct at DO K1 = 1:2/-1"},
        {"DO K1 = K9:3", 24, "** ERROR ** Illegal starting, ending or increment of a DO construct at K9"},
        {"DO K1 = 1 ) 2", 44, "** ERROR ** Illegal DO statement at: )"},
        {"DO K1 = 1:)", 44, "** ERROR ** Illegal DO statement at: )"},
        {"DO K1 1:3", 42, "** ERROR ** Illegal DO statement."},
        {"DO 5 = 1:3", 42, "** ERROR ** Illegal DO statement."},
        {"DO C1 = 1:3", 43, "** ERROR ** Symbol C1 is not a constant variable."},
        {"DO 'K1 = 1:3", 14, "** ERROR ** Improper use of quotes: DO 'K1 = 1:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        mResetMacroErrors();
        mClearPendingOutput();
        MacroDoState state;
        EXPECT_FALSE(mMacroStartDo({c.line}, state));
        EXPECT_EQ(g_MacroErrors.counts[c.code], 1);
        ASSERT_FALSE(mGetPendingOutput().empty());
        EXPECT_EQ(mGetPendingOutput().back().text, c.message);
    }
}

// A range whose step no longer changes the value (beyond 2^53 for step 1) would never end: it is
// refused with macro error 24 at the first step that is lost, after the values that were exact.
TEST_F(MacroDoList, StepLostAtLargeMagnitude) {
    struct Case {
        std::string line;
        std::vector<double> before;
    };
    const std::vector<Case> cases{
        {"DO K1 = 1E17:1E19", {1e17}},
        {"DO K1 = 9007199254740990:9007199254740999",
         {9007199254740990.0, 9007199254740991.0, 9007199254740992.0}},
        {"DO K1 = -1E17:-1E19", {-1e17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        mResetMacroErrors();
        mClearPendingOutput();
        EXPECT_EQ(values({c.line}), c.before);
        EXPECT_EQ(g_MacroErrors.counts[24], 1);
        ASSERT_FALSE(mGetPendingOutput().empty());
        EXPECT_EQ(mGetPendingOutput().back().text,
                  "** ERROR ** Illegal starting, ending or increment of a DO construct at " + c.line);
    }
}

} // namespace
