// WHERE conditions evaluated through the LET statement language into row flags.
#include "support/data_session_fixture.h"
#include "support/missing.h"

#include "data/let/let_where.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class WhereConditionTest : public DataSessionTest {
protected:
    // The flags of `condition` with room for `capacity`; `count` receives the count returned.
    static std::vector<INT4> evaluate(const std::string& condition, INT4 capacity, INT4& count) {
        std::vector<INT4> flags(static_cast<std::size_t>(capacity), -99);
        count = capacity;
        mEvaluateWhereCondition(condition.data(), static_cast<INT4>(condition.size()), flags.data(), count);
        flags.resize(static_cast<std::size_t>(count > 0 ? count : 0));
        return flags;
    }
    static bool temporaryColumnLeft() {
        for (INT4 c = 2000; c <= 4000; ++c)
            if (mIsRCVarInUse(3, c) != 0)
                return true;
        return false;
    }
};

TEST_F(WhereConditionTest, FlagsOfEachRow) {
    struct Case {
        const char* condition;
        INT4 capacity;
        std::vector<INT4> flags;
    };
    const Case cases[] = {
        {"C1 > 2", 10, {0, 0, 1, 1, 0}},
        {"C1 = 2 | C2 = 4", 10, {0, 1, 0, 1, 0}},
        {"C1 > 2", 3, {0, 0, 1}},             // no more flags than room
        {"C1 / 2", 10, {1, 1, 2, 2, 0}},      // rounded, halves away from zero
        {"-C1 / 2", 10, {-1, -1, -2, -2, 0}}, // and below zero
        {"C1", 10, {1, 2, 3, 4, 0}},          // the missing value chooses nothing
    };
    setNumbers(1, {1, 2, 3, 4, M});
    setNumbers(2, {5, 4, 3, 4, 0});
    for (const Case& c : cases) {
        mClearMessages();
        INT4 count = 0;
        const std::vector<INT4> flags = evaluate(c.condition, c.capacity, count);
        EXPECT_EQ(mGetErrorCount(), 0) << c.condition;
        EXPECT_EQ(count, static_cast<INT4>(c.flags.size())) << c.condition;
        EXPECT_EQ(flags, c.flags) << c.condition;
        EXPECT_FALSE(temporaryColumnLeft()) << c.condition;
    }
}

TEST_F(WhereConditionTest, FailuresGiveMinusOne) {
    setNumbers(1, {1, 2});
    for (const char* condition : {"C1 +* 2", "NoSuchName > 1", "C1 > (2", "C9999 = 1"}) {
        mClearMessages();
        INT4 count = 0;
        evaluate(condition, 5, count);
        EXPECT_EQ(count, -1) << condition;
        EXPECT_GT(mGetErrorCount(), 0) << condition;
        EXPECT_FALSE(temporaryColumnLeft()) << condition;
    }
    // An error already counted for the command: nothing is evaluated.
    mClearMessages();
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    INT4 count = 0;
    evaluate("C1 > 0", 5, count);
    EXPECT_EQ(count, -1);
    EXPECT_FALSE(temporaryColumnLeft());
}

TEST_F(WhereConditionTest, ReaderStateIsKeptAndTheDataIsUntouched) {
    setNumbers(1, {1, 2, 3});
    g_iConditionColumn = 17;
    std::strcpy(g_FreeReadState.lineBuffer, "SUBSET;");
    g_FreeReadState.lineLength = 160;
    INT4 count = 0;
    // A condition that runs well past the reader's line width.
    const std::string condition = "C1" + std::string(300, ' ') + "> 1";
    EXPECT_EQ(evaluate(condition, 3, count), (std::vector<INT4>{0, 1, 1}));
    EXPECT_EQ(g_iConditionColumn, 17);
    EXPECT_EQ(std::string(g_FreeReadState.lineBuffer, 7), "SUBSET;");
    EXPECT_EQ(g_FreeReadState.lineLength, 160);
    EXPECT_EQ(numbers(1), (std::vector<double>{1, 2, 3}));
    g_iConditionColumn = 0;
}

} // namespace
