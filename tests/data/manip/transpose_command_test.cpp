// TRANSPOSE run on a command object as the command-definition layer hands it over.
#include "support/data_session_fixture.h"

#include "command/cdl/cdl_command.h"
#include "data/manip/transpose_command.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <memory>

namespace {

class TransposeCommandTest : public DataSessionTest {
protected:
    static CmVariable* column(INT4 number) { return mGetCurrentWorksheet()->mGetVariable(number, 3); }
};

// Inputs of different lengths (the definitions refuse them, but the executor must not rely on
// that): the output has as many columns as the first input has rows, and nothing is written
// beyond them.
TEST_F(TransposeCommandTest, NeverWritesPastTheFirstInputsRows) {
    setNumbers(1, {1, 2, 3});
    setNumbers(2, {4, 5, 6, 7, 8});
    CDLKSXCommand command;
    command.mSetNames("TRANSPOSE", "COL_INPUT");
    command.m_vInputArgs.emplace_back(CDL_ARG_COLUMN, column(1), false);
    command.m_vInputArgs.emplace_back(CDL_ARG_COLUMN, column(2), false);
    auto after = std::make_shared<CDLKSXCommand>();
    after->mSetNames("AFTER", "");
    ASSERT_TRUE(command.mAddSubcommand(after, CmString("TRANSPOSE"), false));

    ASSERT_TRUE(mExecTranspose(&command));
    // C3 holds the labels, C4 to C6 the three output columns of two rows each.
    EXPECT_EQ(mGetRCCharCt(3, 3), 2);
    EXPECT_EQ(numbers(4), (std::vector<double>{1, 4}));
    EXPECT_EQ(numbers(5), (std::vector<double>{2, 5}));
    EXPECT_EQ(numbers(6), (std::vector<double>{3, 6}));
    EXPECT_EQ(mGetRCRowCt(3, 7), 0);
    EXPECT_EQ(mGetRCRowCt(3, 8), 0);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetLastColumnInUse(), 6);
}

} // namespace
