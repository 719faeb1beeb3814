// A time series plot's markers kept as one marker list draw the same picture as one marker item
// per point (the marker list's size threshold of plots moved to one and back).
#include "commands/command_registration.h"
#include "graph/elements/symbols.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "support/command_session.h"

#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

class TsPlotMarkerListTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterTimeSeriesCommands();
        mRegisterGraphCommands();
        mRegisterDataCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, {3, 5, 4, kMissingValue, 6, 8, 7, 2, 5, 9});
    }
    void TearDown() override {
        g_MarkerListFrom = from;
        CommandSessionTest::TearDown();
    }
    static std::vector<uint8_t> picture() {
        return gfx::renderToRaster(mGraphWindows().back().path, 682, 468).data();
    }
    static int count(const char* kinds) {
        gfx::beginContentsSearch("?Current/.../Object/Data", kinds);
        const int n = gfx::showContentsCount();
        gfx::endContentsSearch();
        return n;
    }
    // The points of each polyline of the data's line.
    static std::vector<std::size_t> lineRuns() {
        std::vector<std::size_t> runs;
        gfx::beginContentsSearch("?Current/.../Object/Data/...", "polylines");
        for (gfx::ContentsItem item; gfx::findContents(item);)
            runs.push_back(gfx::showGeometry(item.key)->points.size());
        gfx::endContentsSearch();
        return runs;
    }
    INT4 from = g_MarkerListFrom;
};

TEST_F(TsPlotMarkerListTest, MarkersAsOneListDrawTheSamePicture) {
    g_MarkerListFrom = 1000000;
    run({"TSPLOT C1"});
    ASSERT_FALSE(mGraphWindows().empty());
    EXPECT_EQ(count("marker lists"), 0);
    EXPECT_EQ(count("markers"), 9); // the missing row has none
    const std::vector<uint8_t> items = picture();
    g_MarkerListFrom = 1;
    run({"TSPLOT C1"});
    EXPECT_EQ(count("marker lists"), 1);
    EXPECT_EQ(count("markers"), 0);
    EXPECT_TRUE(picture() == items);
}

// The line through the points breaks at a missing value into runs of the points on either side.
TEST_F(TsPlotMarkerListTest, LineBreaksAtTheMissingValue) {
    for (const INT4 listFrom : {1000000, 1}) {
        SCOPED_TRACE(listFrom);
        g_MarkerListFrom = listFrom;
        run({"TSPLOT C1"});
        ASSERT_FALSE(mGraphWindows().empty());
        EXPECT_EQ(lineRuns(), (std::vector<std::size_t>{3, 6}));
    }
}

} // namespace
} // namespace ksxtest
