// Closing one graph window: its record and picture segment go, the others stay, and the aliases
// of the current picture name the newest graph left.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class GraphWindowCloseTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterGraphCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphWindows();
        setColumn(1, {1, 2, 2, 3, 3, 3, 4});
        for (int i = 0; i < 3; ++i)
            run({"HISTOGRAM C1"});
    }
    static std::vector<INT4> numbers() {
        std::vector<INT4> shown;
        for (const GraphWindowRecord& record : mGraphWindows())
            shown.push_back(record.number);
        return shown;
    }
};

TEST_F(GraphWindowCloseTest, ClosesOnlyTheGraphAsked) {
    ASSERT_EQ(numbers(), (std::vector<INT4>{0, 1, 2}));
    const std::string middle = mGraphWindows()[1].path;
    EXPECT_NE(gfx::segmentKey(middle), 0);
    EXPECT_TRUE(mCloseGraphWindow(1));
    EXPECT_EQ(numbers(), (std::vector<INT4>{0, 2}));
    EXPECT_EQ(gfx::segmentKey(middle), 0);
    EXPECT_NE(gfx::segmentKey(mGraphWindows()[0].path), 0);
    // Gone already, or never made.
    EXPECT_FALSE(mCloseGraphWindow(1));
    EXPECT_FALSE(mCloseGraphWindow(7));
    // The newest left is the current picture after the newest closes.
    EXPECT_TRUE(mCloseGraphWindow(2));
    EXPECT_EQ(gfx::showAlias("?Picture"), mGraphWindows()[0].path);
    // A new graph still takes the next number.
    run({"HISTOGRAM C1"});
    EXPECT_EQ(numbers(), (std::vector<INT4>{0, 3}));
}

} // namespace
} // namespace ksxtest
