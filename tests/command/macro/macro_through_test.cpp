// Through constructs between names of a running local macro and the macro names that output
// shows for the worksheet variables standing for them. The name table is filled as a routine's
// activation fills it: X (column), Y.1-Y.3 (columns), K (constant), Z (column), W.1-W.2
// (columns), in that order; the columns stand for C100, C200-C202, C300, C400-C401.
#include "command/macro/macro_errors.h"
#include "command/macro/macro_names.h"
#include "services/macro_state.h"
#include "services/session_link.h"
#include "services/variable_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MacroThrough : public ::testing::Test {
protected:
    void SetUp() override {
        mResetMacroNames();
        mResetMacroErrors();
        mClearPendingOutput();
        g_iMacroLevel = 1;
        mMacroDeclareName("X", COLUMN_VARIABLE, 1, 0, 0);
        mMacroDeclareName("Y", COLUMN_VARIABLE, 2, 1, 3);
        mMacroDeclareName("K", CONSTANT_VARIABLE, 1, 0, 0);
        mMacroDeclareName("Z", COLUMN_VARIABLE, 5, 0, 0);
        mMacroDeclareName("W", COLUMN_VARIABLE, 6, 1, 2);
        const INT4 globals[] = {100, 200, 201, 202, 300, 400, 401};
        for (INT4 local = 1; local <= 7; ++local)
            mMacroSetHostSlot(COLUMN_VARIABLE, local, globals[local - 1]);
        mMacroSetHostSlot(CONSTANT_VARIABLE, 1, 50);
    }
    void TearDown() override {
        g_iMacroLevel = -99;
        mResetMacroNames();
        mResetMacroErrors();
    }
};

TEST_F(MacroThrough, Elements) {
    struct Case {
        const char *first, *second;
        INT4 result;
        std::vector<INT4> elements; // after the first end
    };
    const Case cases[] = {
        {"Y.1", "Y.3", 1, {201, 202}},
        {"Y.3", "Y.1", 1, {201, 200}},
        {"y.2", "Y.2", 1, {}},
        {"X", "Y.2", 1, {200, 201}},
        {"Y.2", "W.1", 1, {202, 300, 400}},
        {"W.2", "Y.3", 1, {400, 300, 202}},
        {"Z", "X", 1, {202, 201, 200, 100}},
        {"X", "K", -1, {}},
        {"C1", "Y.2", 0, {}},
        {"Y.1", "C5", 0, {}},
        {"Y.4", "Y.1", 0, {}},
        {"X.1", "Y.1", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "-" + c.second);
        mResetMacroErrors();
        INT4 kind = 0;
        std::vector<INT4> elements;
        EXPECT_EQ(mMacroExpandThrough(c.first, c.second, kind, elements), c.result);
        EXPECT_EQ(elements, c.elements);
        EXPECT_EQ(g_MacroErrors.counts[30], c.result < 0 ? 1 : 0);
    }
    // Outside a local macro the names mean nothing.
    g_iMacroLevel = 2;
    INT4 kind = 0;
    std::vector<INT4> elements;
    EXPECT_EQ(mMacroExpandThrough("Y.1", "Y.3", kind, elements), 0);
}

TEST_F(MacroThrough, NamesOfHosts) {
    struct Case {
        INT4 kind, global;
        const char* name; // empty: none
    };
    const Case cases[] = {
        {COLUMN_VARIABLE, 100, "X"},  {COLUMN_VARIABLE, 202, "Y.3"}, {COLUMN_VARIABLE, 401, "W.2"},
        {CONSTANT_VARIABLE, 50, "K"}, {COLUMN_VARIABLE, 50, ""},     {MATRIX_VARIABLE, 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.global);
        std::string name;
        EXPECT_EQ(mMacroGetVariableName(c.kind, c.global, name), *c.name != '\0');
        EXPECT_EQ(name, c.name);
    }
}

} // namespace
