// The main line of the row-sampling command: argument checks and the fields its executor reads.
#include "support/storage_fixture.h"

#include "numeric/dist_command_state.h"
#include "services/command_args.h"
#include "services/statement_state.h"
#include "stats/dist/dist_command.h"
#include "worksheet/cell_store.h"

#include <vector>

using namespace ksxtest;

namespace {

struct Arg {
    INT4 kind;
    INT4 id;
    double number;
};

class SampleReader : public StorageTest {
protected:
    // Reads a main line without subcommands; returns the number of the queued message (0: none).
    static INT4 read(const std::vector<Arg>& args) {
        mResetMessageCollector();
        g_FreeReadState.lastNonBlank = 0;
        for (size_t i = 0; i < args.size(); ++i) {
            const INT4 n = static_cast<INT4>(i) + 1;
            mSetArgKind(n, args[i].kind);
            mSetArgId(n, args[i].id);
            mSetArgNumber(n, args[i].number);
        }
        g_StatementState.iArgCount = static_cast<INT4>(args.size());
        INT4 result = 0;
        mReadSampleRowsCommand(result);
        return g_MessageCollector.queue.empty() ? 0 : static_cast<INT4>(g_MessageCollector.queue.front().id);
    }
};

TEST_F(SampleReader, RefusesBadMainLines) {
    const Arg five{ARG_NUMBER, 0, 5}, c1{ARG_COLUMN, 1, 0}, c2{ARG_COLUMN, 2, 0};
    const Arg undefined{ARG_NUMBER, 0, kMissingValue}, k1{ARG_CONSTANT, 1, 0};
    struct Case {
        std::vector<Arg> args;
        INT4 message;
    };
    const Case cases[] = {
        {{five, c1}, 8},      {{five, c1, c2, c1}, 4}, {{undefined, c1, c2}, 52},
        {{five, c1, k1}, 11}, {{five, k1, c2}, 11},    {{five, c1, c2}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.args), c.message) << c.args.size();
}

TEST_F(SampleReader, KeepsTheFieldsOfTheExecutor) {
    ASSERT_EQ(read({{ARG_NUMBER, 0, 5.6},
                    {ARG_COLUMN, 1, 0},
                    {ARG_COLUMN, 4, 0},
                    {ARG_COLUMN, 7, 0},
                    {ARG_COLUMN, 9, 0}}),
              0);
    const DistCommandState& st = g_DistCommandState;
    EXPECT_EQ(st.commandCode, 6);      // rows to draw
    EXPECT_EQ(st.distribution, 2);     // column pairs
    EXPECT_EQ(st.valuePairCount, 0);   // no replacement
    EXPECT_EQ(st.subcommandsGiven, 0); // no weights column
    const INT4 ids[] = {0, 1, 4, 7, 9};
    for (INT4 i = 1; i < 5; ++i)
        EXPECT_EQ(g_CellStore.integer(st.stopFlag + i), ids[i]);
}

} // namespace
