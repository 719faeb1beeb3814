// The window front end's input of a graph window reaches the graph: points in the window's pixels
// land where they point in the graph whatever the window's size, and the pointer's shape follows
// the graph's mode, tool and the handle under it.
#include "app/graph_windows/graph_window_input.h"
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/three_d_plots.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_mouse.h"
#include "host/gfx/gfx.h"
#include "support/command_session.h"

#include <memory>

namespace gfx = host::gfx;
using host::front::ViewInput;
using host::front::WindowModelAccess;

namespace ksxtest {
namespace {

class GraphWindowInputTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
        mRegisterDataCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, {1, 2, 3});
        setColumn(2, {3, 1, 2});
        run({"PLOT C2*C1"});
        ASSERT_EQ(mGraphWindows().size(), 1u);
        graph = static_cast<uint32_t>(mGraphWindows()[0].number);
        doc = mGraphWindows()[0].doc;
    }
    void TearDown() override {
        ged::mCancelModalAction(nullptr);
        CommandSessionTest::TearDown();
    }
    bool send(ViewInput::Kind kind, int32_t x, int32_t y, int32_t width, int32_t height) {
        ViewInput input;
        input.kind = kind;
        input.x = x;
        input.y = y;
        return mGraphWindowInput(graph, width, height, input);
    }

    uint32_t graph = 0;
    CmGraphDoc* doc = nullptr;
};

TEST_F(GraphWindowInputTest, PointsOfAWindowOfAnySizeLandWhereTheyPoint) {
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    const gfx::PixelSize size = gfx::driverWindowSize(mGraphWindows()[0].path);
    // A window twice the graph's own size: its centre is the graph's centre.
    const int32_t w = size.width * 2, h = size.height * 2;
    for (const int32_t scale : {1, 2}) {
        doc->mSetTool(ged::GE_TOOL_MARKER);
        EXPECT_FALSE(send(ViewInput::MouseDown, w / 2 / scale, h / 2 / scale, w / scale, h / scale));
        EXPECT_TRUE(send(ViewInput::MouseUp, w / 2 / scale, h / 2 / scale, w / scale, h / scale));
    }
    gfx::beginContentsSearch("?Current/annotation/*", "markers");
    std::vector<gfx::Point> points;
    gfx::ContentsItem item;
    while (gfx::findContents(item))
        points.push_back(gfx::showGeometry(item.key)->points[0]);
    gfx::endContentsSearch();
    ASSERT_EQ(points.size(), 2u);
    for (const gfx::Point& p : points) {
        EXPECT_NEAR(p.x, 0.0, 0.01);
        EXPECT_NEAR(p.y, 0.0, 0.01);
    }
    // Input of a graph that is not there, or of a window of no size, does nothing.
    graph += 7;
    EXPECT_FALSE(send(ViewInput::MouseDown, 1, 1, w, h));
    graph -= 7;
    EXPECT_FALSE(send(ViewInput::MouseDown, 1, 1, 0, 0));
}

TEST_F(GraphWindowInputTest, ThePointerFollowsTheModeAndTool) {
    EXPECT_EQ(mGraphWindowCursor(graph), WindowModelAccess::kGraphCursorArrow);
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    EXPECT_EQ(mGraphWindowCursor(graph), WindowModelAccess::kGraphCursorArrow);
    doc->mSetTool(ged::GE_TOOL_LINE);
    EXPECT_EQ(mGraphWindowCursor(graph), WindowModelAccess::kGraphCursorDraw);
    doc->mSwitchModes(GRAPH_MODE_BRUSH);
    EXPECT_EQ(mGraphWindowCursor(graph), WindowModelAccess::kGraphCursorBrush);
    EXPECT_EQ(mGraphWindowCursor(graph + 7), WindowModelAccess::kGraphCursorArrow);
}

// The pointer while the left button is down in edit mode: on a selected object it becomes the
// move pointer once the button has been held 300 ms (the window says so) or the pointer went
// beyond the movement threshold, on a handle the reshaping pointer at once, on empty space the
// rectangle's pointer (brushing's); a drawing tool keeps its own. Holding the button moves
// nothing, and the pointer is the tool's again when the button comes up.
TEST_F(GraphWindowInputTest, ThePointerWhileTheButtonIsDown) {
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    const gfx::PixelSize size = gfx::driverWindowSize(mGraphWindows()[0].path);
    const int32_t w = size.width, h = size.height;
    // A rectangle from (100, 100) to (200, 160), selected once drawn.
    doc->mSetTool(ged::GE_TOOL_RECTANGLE);
    send(ViewInput::MouseDown, 100, 100, w, h);
    send(ViewInput::MouseMove, 150, 130, w, h);
    send(ViewInput::MouseMove, 200, 160, w, h);
    send(ViewInput::MouseUp, 200, 160, w, h);
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    struct Step {
        ViewInput::Kind kind;
        int32_t x, y;
        int32_t cursor;
    };
    struct Case {
        const char* what;
        INT4 tool;
        std::vector<Step> steps;
    };
    using A = WindowModelAccess;
    const Case cases[] = {
        {"held on the selected rectangle",
         ged::GE_TOOL_SELECT,
         {{ViewInput::MouseDown, 125, 100, A::kGraphCursorArrow},
          {ViewInput::MouseMove, 126, 100, A::kGraphCursorArrow},
          {ViewInput::Held, 0, 0, A::kGraphCursorMove},
          {ViewInput::MouseUp, 126, 100, A::kGraphCursorArrow}}},
        {"dragged at once",
         ged::GE_TOOL_SELECT,
         {{ViewInput::MouseDown, 125, 100, A::kGraphCursorArrow},
          {ViewInput::MouseMove, 180, 120, A::kGraphCursorMove},
          {ViewInput::Held, 0, 0, A::kGraphCursorMove},
          {ViewInput::MouseUp, 125, 100, A::kGraphCursorArrow}}},
        {"on a corner's handle",
         ged::GE_TOOL_SELECT,
         {{ViewInput::MouseDown, 200, 160, A::kGraphCursorHandle},
          {ViewInput::Held, 0, 0, A::kGraphCursorHandle},
          {ViewInput::MouseUp, 200, 160, A::kGraphCursorArrow}}},
        {"on empty space",
         ged::GE_TOOL_SELECT,
         {{ViewInput::MouseDown, 4, 4, A::kGraphCursorBrush},
          {ViewInput::Held, 0, 0, A::kGraphCursorBrush},
          {ViewInput::MouseUp, 4, 4, A::kGraphCursorArrow}}},
        {"with the line tool",
         ged::GE_TOOL_LINE,
         {{ViewInput::MouseDown, 150, 100, A::kGraphCursorDraw},
          {ViewInput::Held, 0, 0, A::kGraphCursorDraw},
          {ViewInput::MouseUp, 150, 100, A::kGraphCursorDraw}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc->mSetTool(c.tool);
        const std::string was = gfx::dumpTree("?Current");
        for (const Step& step : c.steps) {
            send(step.kind, step.x, step.y, w, h);
            EXPECT_EQ(mGraphWindowCursor(graph), step.cursor) << "after step " << step.kind;
        }
        EXPECT_EQ(gfx::dumpTree("?Current"), was);
        if (c.tool == ged::GE_TOOL_SELECT) {
            // Each case starts with the rectangle selected again.
            doc->mClearSelection();
            ged::mGELButtonDown(doc, 0, 125, 100);
            ged::mGELButtonUp(doc, 0, 125, 100);
            ASSERT_EQ(doc->mGetSelection().size(), 1u);
        }
    }
}

// With no button down the pointer over a selected object's handle is the reshaping one, wherever
// the window's size puts the handle, while the select tool is chosen (in edit and layout modes);
// elsewhere it is the tool's or the mode's. Asking changes nothing: not the picture, not which
// graph is current.
TEST_F(GraphWindowInputTest, ThePointerOverAHandleIsTheReshapingOne) {
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    const gfx::PixelSize size = gfx::driverWindowSize(mGraphWindows()[0].path);
    const int32_t w = size.width, h = size.height;
    // A rectangle from (100, 100) to (200, 160), selected once drawn.
    doc->mSetTool(ged::GE_TOOL_RECTANGLE);
    send(ViewInput::MouseDown, 100, 100, w, h);
    send(ViewInput::MouseMove, 150, 130, w, h);
    send(ViewInput::MouseMove, 200, 160, w, h);
    send(ViewInput::MouseUp, 200, 160, w, h);
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    using A = WindowModelAccess;
    struct Case {
        const char* what;
        INT4 mode, tool;
        int32_t x, y;  // the pointer in the graph's own pixels (-1: not over the window)
        int32_t scale; // the window's size over the graph's own
        int32_t cursor;
    };
    const Case cases[] = {
        {"on a corner's handle", GRAPH_MODE_EDIT, ged::GE_TOOL_SELECT, 200, 160, 1, A::kGraphCursorHandle},
        {"beside a side's handle", GRAPH_MODE_EDIT, ged::GE_TOOL_SELECT, 153, 97, 1, A::kGraphCursorHandle},
        {"on a handle of a window twice the size", GRAPH_MODE_EDIT, ged::GE_TOOL_SELECT, 100, 160, 2,
         A::kGraphCursorHandle},
        {"on the rectangle's edge between handles", GRAPH_MODE_EDIT, ged::GE_TOOL_SELECT, 125, 100, 1,
         A::kGraphCursorArrow},
        {"just beyond a handle", GRAPH_MODE_EDIT, ged::GE_TOOL_SELECT, 207, 160, 1, A::kGraphCursorArrow},
        {"on empty space", GRAPH_MODE_EDIT, ged::GE_TOOL_SELECT, 4, 4, 1, A::kGraphCursorArrow},
        {"not over the window", GRAPH_MODE_EDIT, ged::GE_TOOL_SELECT, -1, -1, 1, A::kGraphCursorArrow},
        {"on a handle with the line tool", GRAPH_MODE_EDIT, ged::GE_TOOL_LINE, 200, 160, 1,
         A::kGraphCursorDraw},
        {"on a handle in view mode", GRAPH_MODE_VIEW, ged::GE_TOOL_SELECT, 200, 160, 1, A::kGraphCursorArrow},
        {"on a handle in brush mode", GRAPH_MODE_BRUSH, ged::GE_TOOL_SELECT, 200, 160, 1,
         A::kGraphCursorBrush},
    };
    // another graph is current while the pointer is over this one
    run({"PLOT C1*C2"});
    CmGraphDoc* const other = CmGraphDoc::mGetCurrentGraph();
    ASSERT_NE(other, doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (doc->mGEGetMode() != c.mode) {
            doc->mSwitchModes(c.mode);
            ASSERT_EQ(doc->mGEGetMode(), c.mode);
        }
        doc->mSetTool(c.tool);
        CmGraphDoc::mSetCurrentGraph(doc);
        const std::string tree = gfx::dumpTree("?Current");
        CmGraphDoc::mSetCurrentGraph(other);
        const int updates = gfx::updateCount();
        const int32_t at = c.x < 0 ? -1 : c.x * c.scale;
        EXPECT_EQ(mGraphWindowCursor(graph, at, c.y < 0 ? -1 : c.y * c.scale, w * c.scale, h * c.scale),
                  c.cursor);
        EXPECT_EQ(CmGraphDoc::mGetCurrentGraph(), other);
        EXPECT_EQ(gfx::updateCount(), updates);
        CmGraphDoc::mSetCurrentGraph(doc);
        EXPECT_EQ(gfx::dumpTree("?Current"), tree);
    }
}

// The keys of a 3-D graph's window turn it outside edit mode: the arrows by a step each way, "+"
// and "-" zoom, Home back to the view it was drawn with; a 2-D graph and edit mode leave them to
// the graph editor.
TEST_F(GraphWindowInputTest, KeysTurnA3DGraphOutsideEditMode) {
    setColumn(3, {2, 3, 1});
    auto key = [this](uint32_t code) {
        ViewInput input;
        input.kind = ViewInput::KeyDown;
        input.key = code;
        return mGraphWindowInput(graph, 400, 300, input);
    };
    EXPECT_FALSE(key(0x25)); // the plot has nothing to turn
    run({"PLTX C3*C2*C1"});
    graph = static_cast<uint32_t>(mGraphWindows().back().number);
    doc = mGraphWindows().back().doc;
    const std::shared_ptr<ThreeDScene> scene = mLast3DScene();
    ASSERT_TRUE(scene != nullptr);
    const ThreeDView first = m3DSceneView(*scene);
    EXPECT_TRUE(key(0x25));
    EXPECT_NE(m3DSceneView(*scene).position[1], first.position[1]);
    EXPECT_TRUE(doc->mIsGraphEdited());
    EXPECT_TRUE(key(0x6B));
    EXPECT_LT(m3DSceneView(*scene).size[0], first.size[0]);
    EXPECT_TRUE(key(0x24));
    EXPECT_EQ(m3DSceneView(*scene).position[1], first.position[1]);
    EXPECT_EQ(m3DSceneView(*scene).size[0], first.size[0]);
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    key(0x27);
    EXPECT_EQ(m3DSceneView(*scene).position[1], first.position[1]);
}

} // namespace
} // namespace ksxtest
