// A control chart's symbols (the points that pass and those that fail their tests) kept as marker
// lists draw the same picture as with one segment per point, through the marker list's size
// threshold of plots.
#include "commands/command_registration.h"
#include "graph/graph_request.h"
#include "graph/graph_windows.h"
#include "graph/symbols.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "support/command_session.h"

#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class ControlChartMarkerListTest : public CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                      36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                      42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28});
    }
    void TearDown() override {
        g_MarkerListFrom = from;
        CommandSessionTest::TearDown();
    }
    static std::vector<uint8_t> picture() {
        return gfx::renderToRaster(mGraphWindows().back().path, 682, 468).data();
    }
    static int count(const char* kinds) {
        gfx::beginContentsSearch("?Current/.../Annotation/Marker*/...", kinds);
        const int n = gfx::showContentsCount();
        gfx::endContentsSearch();
        return n;
    }
    INT4 from = g_MarkerListFrom;
};

TEST_F(ControlChartMarkerListTest, SymbolsAsMarkerListsDrawTheSamePicture) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"ICHA C1"}, std::vector<std::string>{"ICHA C1;", "TEST 1:8."},
          std::vector<std::string>{"MRCH C1;", "TEST 1."}}) {
        SCOPED_TRACE(command[0]);
        g_MarkerListFrom = 1000000;
        run(command);
        ASSERT_FALSE(mGraphWindows().empty());
        EXPECT_EQ(count("marker lists"), 0);
        const int markers = count("markers");
        EXPECT_GT(markers, 0);
        const std::vector<uint8_t> segments = picture();
        g_MarkerListFrom = 1;
        run(command);
        EXPECT_GT(count("marker lists"), 0);
        EXPECT_EQ(count("markers"), 0);
        EXPECT_TRUE(picture() == segments);
    }
}

} // namespace
} // namespace ksxtest
