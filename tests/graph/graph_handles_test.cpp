// The handle marks of a selected object in a graph window: a polygon has one at each vertex, the
// repeated first point of a closed one included only once; a rectangle standing upright has its
// corners and the middles of its sides, a turned one its four corners only.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_ops.h"
#include "graphdoc/graph_mouse.h"
#include "host/gfx/gfx.h"
#include "host/win/accel.h"
#include "support/command_session.h"

#include <cmath>
#include <vector>

namespace gfx = host::gfx;

namespace {

class GraphHandlesTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
        mRegisterDataCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        host::setKeyDown(host::VK_SHIFT, false);
        setColumn(1, {1, 2, 3, 4});
        setColumn(2, {2, 4, 3, 5});
        run({"PLOT C2*C1"});
        doc = CmGraphDoc::mGetCurrentGraph();
        ASSERT_NE(doc, nullptr);
        doc->mSwitchModes(GRAPH_MODE_EDIT);
    }
    void TearDown() override {
        ged::mCancelModalAction(nullptr);
        CommandSessionTest::TearDown();
    }
    void click(INT4 x, INT4 y) {
        ged::mGELButtonDown(doc, 0, x, y);
        ged::mGELButtonUp(doc, 0, x, y);
    }
    // The one object the tool just made, selected alone.
    INT4 selectNewest() {
        INT4 key = 0;
        gfx::beginContentsSearch("?Current/annotation/*", "polygons");
        gfx::ContentsItem item;
        while (gfx::findContents(item))
            key = static_cast<INT4>(item.key);
        gfx::endContentsSearch();
        doc->mClearSelection();
        ged::mSelectObject(doc, key);
        return key;
    }
    // The handles in the object's own coordinates, as its points are kept.
    std::vector<gfx::Point> handles(INT4 key) {
        std::vector<gfx::Point> px;
        for (const ged::SelectionHandle& h : ged::mGetSelectionHandles(doc))
            px.push_back({h.x, h.y, 0});
        gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(key)));
        std::vector<gfx::Point> out = gfx::convertPosition("outer pixels", px, "object");
        gfx::closeSegment();
        return out;
    }
    static std::vector<gfx::Point> points(INT4 key) { return gfx::showGeometry(key)->points.toVector(); }
    static void expectAt(const std::vector<gfx::Point>& got, const std::vector<gfx::Point>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 2e-3) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 2e-3) << i;
        }
    }
    CmGraphDoc* doc = nullptr;
};

TEST_F(GraphHandlesTest, AClosedPolygonsRepeatedFirstPointHasNoHandleOfItsOwn) {
    doc->mSetTool(ged::GE_TOOL_POLYGON);
    for (const auto& [x, y] : {std::pair{300, 100}, {400, 120}, {360, 200}})
        click(x, y);
    ged::mEndModalAction(doc);
    const INT4 key = selectNewest();
    std::vector<gfx::Point> corners = points(key);
    ASSERT_EQ(corners.size(), 3u);
    expectAt(handles(key), corners);
    // The same outline kept with its first point again at the end.
    ASSERT_TRUE(gfx::editPoints(key, -1, 0, {corners[0]}));
    ASSERT_EQ(points(key).size(), 4u);
    expectAt(handles(key), corners);
}

TEST_F(GraphHandlesTest, ATurnedRectangleHasHandlesAtItsCornersOnly) {
    doc->mSetTool(ged::GE_TOOL_RECTANGLE);
    ged::mGELButtonDown(doc, 0, 100, 100);
    ged::mGEMouseMove(doc, 0, 150, 130);
    ged::mGEMouseMove(doc, 0, 200, 160);
    ged::mGELButtonUp(doc, 0, 200, 160);
    INT4 key = selectNewest();
    // Upright: four corners and four middles.
    EXPECT_EQ(handles(key).size(), 8u);
    ASSERT_TRUE(ged::mGERotate(doc, 30));
    key = doc->mGetSelection().at(0).lKey;
    std::vector<gfx::Point> corners = points(key);
    if (corners.size() == 5)
        corners.pop_back();
    ASSERT_EQ(corners.size(), 4u);
    expectAt(handles(key), corners);
    // A further 60 degrees stand it upright again.
    ASSERT_TRUE(ged::mGERotate(doc, 60));
    key = doc->mGetSelection().at(0).lKey;
    EXPECT_EQ(handles(key).size(), 8u);
}

} // namespace
