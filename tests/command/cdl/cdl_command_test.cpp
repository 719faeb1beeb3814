// Command objects: rounding of integer arguments, attaching and finding subcommand objects,
// accessors past the end of the arguments.
#include "command/cdl/cdl_command.h"
#include "support/box_recorder.h"
#include "worksheet/variable.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<CDLKSXCommand> named(const char* name) {
    auto c = std::make_shared<CDLKSXCommand>();
    c->mSetNames(name, "");
    return c;
}

TEST(CdlCommand, IntegerArgumentsRoundHalfAwayFromZero) {
    const std::pair<double, INT4> cases[] = {{2.5, 3},  {-2.5, -3}, {2.4999, 2},
                                             {-0.4, 0}, {0.5, 1},   {1e12, 2147483647}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(mCDLRoundToInt(value), expected) << value;
}

TEST(CdlCommand, NonRepeatableSubcommandReplacesTheEarlierOne) {
    CDLKSXCommand cmd;
    cmd.mSetNames("MAIN", "");
    auto first = named("TEST");
    auto second = named("TEST");
    cmd.mAddSubcommand(first, "MAIN", false);
    cmd.mAddSubcommand(second, "MAIN", false);
    ASSERT_EQ(cmd.mGetSubcommandCount(), 1);
    EXPECT_EQ(cmd.mGetSubcommands()[0], second);
    cmd.mAddSubcommand(named("TEST"), "MAIN", true);
    EXPECT_EQ(cmd.mGetSubcommandCount(), 2);
}

TEST(CdlCommand, NestedSubcommandIsFoundFromTheMainObject) {
    ksxtest::BoxRecorder boxes;
    CDLKSXCommand cmd;
    cmd.mSetNames("MIXREG", "");
    cmd.mAddSubcommand(named("STEPWISE"), "MIXREG", false);
    cmd.mAddSubcommand(named("AENTER"), "STEPWISE", false);
    CDLCommandBase* found = cmd.mFindObject("AENTER");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->mGetName().str(), "AENTER");
    EXPECT_EQ(cmd.mFindObject("STEPWISE")->mGetSubcommandCount(), 1);
    EXPECT_FALSE(cmd.mAddSubcommand(named("X"), "NOWHERE", false)); // assertion, nothing attached
    EXPECT_EQ(boxes.boxes.size(), 1u);
    cmd.mReleaseArguments();
    EXPECT_EQ(cmd.mGetSubcommandCount(), 0);
    cmd.mReleaseArguments(); // a second release finds nothing
    EXPECT_EQ(cmd.mGetName().str(), "MIXREG");
}

TEST(CdlCommand, AccessorsNeverReadPastTheArguments) {
    ksxtest::BoxRecorder boxes;
    CDLKSXCommand cmd;
    auto* column = new CmColumnVariable(); // made for the command: released with it
    cmd.m_vInputArgs.emplace_back(CDL_ARG_COLUMN, column, true);
    std::vector<CmVariable*> columns;
    EXPECT_EQ(cmd.mGetInputColumnsFrom(0, columns), 1);
    EXPECT_EQ(columns, std::vector<CmVariable*>{column});
    EXPECT_EQ(cmd.mGetInputColumnsFrom(1, columns), 0);
    EXPECT_TRUE(columns.empty());
    EXPECT_EQ(cmd.mGetInputVariable(5), nullptr);
    EXPECT_EQ(cmd.mGetOutputColumn(0), nullptr);
    EXPECT_EQ(cmd.mGetInputArgValue(-1), 0.0);
    CmString text("x");
    EXPECT_EQ(cmd.mGetInputArgText(3, text), 0);
    EXPECT_TRUE(text.IsEmpty());
    // A column asked for as a matrix: the assertion, and still the variable.
    EXPECT_EQ(cmd.mGetInputMatrix(0), column);
    EXPECT_GE(boxes.boxes.size(), 5u);
}

} // namespace
