// The mouse in a graph window, on a real plot and without any window: picking the object under a
// point or inside a rectangle, the drawing tools making new annotation objects where the pointer
// went (kept by a graph file that a second process opens), clicks selecting, and brushing by
// dragging a rectangle around the points.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/files/brushing.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_dialogs.h"
#include "graphdoc/graph_mouse.h"
#include "graphdoc/graph_picking.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/graph_text_fill.h"
#include "graphdoc/graph_window_commands.h"
#include "host/gfx/gfx.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "support/graph_command_session.h"
#include "support/graph_pixel.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

constexpr const char* kMousePointSegments = "?Current/Figure*/Object/*/Symbol*/Points/*";

// The annotation objects of the current graph: kind and points of each, in drawing order.
std::vector<gfx::Item> annotationObjects() {
    std::vector<std::string> paths;
    gfx::beginSegmentSearch("?Current/annotation/*");
    for (std::string path; gfx::findSegment(path);)
        paths.push_back(path);
    gfx::endSegmentSearch();
    std::vector<gfx::Item> items;
    for (const std::string& path : paths) {
        gfx::beginContentsSearch(path, "geometry");
        gfx::ContentsItem item;
        while (gfx::findContents(item))
            if (auto geometry = gfx::showGeometry(item.key))
                items.push_back(*geometry);
        gfx::endContentsSearch();
    }
    return items;
}

// Object coordinates of a client pixel, as the annotation segment sees them.
gfx::Point objectOf(Pixel p) {
    gfx::openSegment("?Current/annotation");
    const auto q = gfx::convertPosition("outer pixels", {{float(p.x), float(p.y), 0}}, "object");
    gfx::closeSegment();
    return q.front();
}

void expectNear(const gfx::Point& a, const gfx::Point& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}

class GraphMouseTest : public GraphCommandSessionTest {
protected:
    void SetUp() override {
        GraphCommandSessionTest::SetUp();
        mResetBrushingState();
        mRegisterBrushingExports();
        host::setKeyDown(host::VK_SHIFT, false);
        setColumn(1, {1, 2, 3, 4, 5, 6});
        setColumn(2, {2, 6, 3, 5, 1, 4});
        run({"PLOT C2*C1"});
        doc = CmGraphDoc::mGetCurrentGraph();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->mIsEditable());
        findPoints();
        ged::mSetNewTextAsker(nullptr);
    }
    void TearDown() override {
        ged::mCancelModalAction(nullptr);
        ged::mSetNewTextAsker(nullptr);
        mResetBrushingState();
        CommandSessionTest::TearDown();
    }
    void findPoints() {
        gfx::beginSegmentSearch(kMousePointSegments);
        std::vector<std::string> paths;
        for (std::string path; gfx::findSegment(path);)
            paths.push_back(path);
        gfx::endSegmentSearch();
        for (const std::string& path : paths) {
            gfx::openSegment(path);
            const INT4 row = static_cast<INT4>(gfx::showUserValue());
            gfx::beginContentsSearch(".", "markers");
            gfx::ContentsItem item;
            if (gfx::findContents(item)) {
                const auto geometry = gfx::showGeometry(item.key);
                const auto pixel = gfx::convertPosition("object", {geometry->points.front()}, "outer pixels");
                pixels[row] = {static_cast<INT4>(std::lround(pixel[0].x)),
                               static_cast<INT4>(std::lround(pixel[0].y))};
                markerKeys[row] = static_cast<INT4>(item.key);
            }
            gfx::endContentsSearch();
            gfx::closeSegment();
        }
    }
    void drag(Pixel a, Pixel b, UINT4 flags = 0) {
        ged::mGELButtonDown(doc, flags, a.x, a.y);
        ged::mGEMouseMove(doc, flags, (a.x + b.x) / 2, (a.y + b.y) / 2);
        ged::mGEMouseMove(doc, flags, b.x, b.y);
        ged::mGELButtonUp(doc, flags, b.x, b.y);
    }
    void click(Pixel a) {
        ged::mGELButtonDown(doc, 0, a.x, a.y);
        ged::mGELButtonUp(doc, 0, a.x, a.y);
    }
    void useTool(INT4 tool) {
        doc->mSwitchModes(GRAPH_MODE_EDIT);
        doc->mSetTool(tool);
    }

    CmGraphDoc* doc = nullptr;
    std::map<INT4, Pixel> pixels;
    std::map<INT4, INT4> markerKeys;
};

TEST_F(GraphMouseTest, PickingFindsTheObjectUnderThePointAndInsideARectangle) {
    ASSERT_EQ(pixels.size(), 6u);
    // On a marker, and a few pixels beside it (within the pick tolerance): that marker first.
    for (const Pixel offset : {Pixel{0, 0}, Pixel{3, -2}}) {
        const Pixel at{pixels[3].x + offset.x, pixels[3].y + offset.y};
        ASSERT_GT(ged::mGenerateSelectionByPoint(at.x, at.y), 0);
        EXPECT_TRUE(ged::mAnyQueuedSelection());
        const auto& queue = ged::mSelectionQueue();
        EXPECT_NE(std::find(queue.begin(), queue.end(), markerKeys[3]), queue.end());
    }
    // The window's corner lies in the figure's box, which is picked; outside every figure's
    // window nothing is, and the queue is empty.
    ASSERT_EQ(ged::mGenerateSelectionByPoint(1, 1), 1);
    EXPECT_EQ(gfx::showGeometry(ged::mSelectionQueue()[0])->kind, gfx::Kind::Polygon);
    EXPECT_EQ(ged::mGenerateSelectionByPoint(-40, -40), 0);
    EXPECT_FALSE(ged::mAnyQueuedSelection());
    // A rectangle around rows 2 and 4 only (of the markers), one reaching beyond the window
    // picks in the clipped part, and one wholly outside picks nothing.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ged::mClientToOuterWindow(pixels[2].x - 6, pixels[2].y - 6, x0, y0);
    ged::mClientToOuterWindow(pixels[4].x + 6, pixels[4].y + 6, x1, y1);
    ASSERT_GT(ged::mGenerateSelectionByArea(x0, y0, x1, y1), 0);
    std::vector<INT4> rows;
    for (const auto& [row, key] : markerKeys) {
        const auto& queue = ged::mSelectionQueue();
        if (std::find(queue.begin(), queue.end(), key) != queue.end())
            rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<INT4>{2, 4}));
    EXPECT_GT(ged::mGenerateSelectionByArea(-3, -3, 3, 3), ged::mGenerateSelectionByArea(x0, y0, x1, y1));
    EXPECT_EQ(ged::mGenerateSelectionByArea(1.5f, 1.5f, 2.5f, 2.5f), 0);
    ged::mEmptySelectionQueue();
}

TEST_F(GraphMouseTest, ThePickToleranceIsTheSelectionProximityPreference) {
    ASSERT_EQ(pixels.size(), 6u);
    // Centimetres on the screen: 0.1 cm is 3.78 pixels, along the shorter side of the window.
    EXPECT_NEAR(ged::mPickProximity(0.1, 682, 468), 2 * 3.7795 / 468, 1e-4);
    EXPECT_NEAR(ged::mPickProximity(1.0, 300, 600), 2 * 37.795 / 300, 1e-3);
    EXPECT_EQ(ged::mPickProximity(-1, 682, 468), 0.0f);
    EXPECT_EQ(ged::mPickProximity(std::nan(""), 682, 468), 0.0f);
    EXPECT_EQ(ged::mPickProximity(1e30, 0, 0), 4.0f);
    // Ten pixels beside a marker: picked with a tolerance of 0.5 cm, not with 0.05 cm.
    // (The preference in effect, as the Graph Editing page leaves it after OK.)
    auto& prefs = const_cast<ged::GraphPrefs&>(ged::mGraphPrefs());
    const double kept = prefs.selectionProximity;
    const Pixel at{pixels[3].x + 10, pixels[3].y};
    const auto picksMarker = [&](double centimetres) {
        prefs.selectionProximity = centimetres;
        ged::mGenerateSelectionByPoint(at.x, at.y);
        const auto& queue = ged::mSelectionQueue();
        return std::find(queue.begin(), queue.end(), markerKeys[3]) != queue.end();
    };
    EXPECT_TRUE(picksMarker(0.5));
    EXPECT_FALSE(picksMarker(0.05));
    prefs.selectionProximity = kept;
    ged::mEmptySelectionQueue();
}

TEST_F(GraphMouseTest, DrawingToolsMakeObjectsWhereThePointerWent) {
    const Pixel a{120, 100}, b{260, 180};
    struct Case {
        INT4 tool;
        const char* kind;
        size_t points;
    };
    const Case cases[] = {
        {ged::GE_TOOL_RECTANGLE, "polygon", 4},
        {ged::GE_TOOL_ELLIPSE, "ellipse", 3},
        {ged::GE_TOOL_LINE, "polyline", 2},
    };
    size_t objects = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        useTool(c.tool);
        drag(a, b);
        const auto items = annotationObjects();
        ASSERT_EQ(items.size(), ++objects);
        EXPECT_EQ(gfx::kindName(items.back().kind), std::string(c.kind));
        ASSERT_EQ(items.back().points.size(), c.points);
        // Back to selecting, with the new object the one selected, Undo offered, graph edited.
        EXPECT_EQ(doc->mGetTool(), ged::GE_TOOL_SELECT);
        ASSERT_EQ(doc->mGetSelection().size(), 1u);
        EXPECT_EQ(doc->mGetSelection()[0].lKey, items.back().key);
        EXPECT_TRUE(doc->mCanUndo());
        EXPECT_EQ(doc->mGetUndoAction(), ged::GE_UNDO_CREATE);
        EXPECT_TRUE(doc->mIsGraphEdited());
    }
    const auto items = annotationObjects();
    // The rectangle's corners and the line's ends are the press and release points.
    expectNear(items[0].points[0], objectOf(a));
    expectNear(items[0].points[2], objectOf(b));
    expectNear(items[1].points[0], objectOf({(a.x + b.x) / 2, (a.y + b.y) / 2}));
    expectNear(items[2].points[0], objectOf(a));
    expectNear(items[2].points[1], objectOf(b));
    // The outline that followed the pointer is gone.
    gfx::beginContentsSearch("?Current/ghost", "geometry");
    EXPECT_EQ(gfx::showContentsCount(), 0);
    gfx::endContentsSearch();

    // A marker where the click was.
    useTool(ged::GE_TOOL_MARKER);
    click({300, 200});
    ASSERT_EQ(annotationObjects().size(), 4u);
    EXPECT_EQ(annotationObjects().back().kind, gfx::Kind::Marker);
    expectNear(annotationObjects().back().points[0], objectOf({300, 200}));

    // Nothing without a drag, after Escape, or for a rectangle of no height.
    useTool(ged::GE_TOOL_RECTANGLE);
    click(a);
    ged::mGELButtonDown(doc, 0, a.x, a.y);
    ged::mGEMouseMove(doc, 0, b.x, b.y);
    EXPECT_TRUE(ged::mGEKeyDown(doc, ged::GE_VK_ESCAPE, 0));
    EXPECT_FALSE(ged::mIsDragging());
    ged::mGELButtonUp(doc, 0, b.x, b.y);
    drag(a, {b.x, a.y});
    EXPECT_EQ(annotationObjects().size(), 4u);
    // Shift makes the rectangle a square on the screen.
    drag(a, b, ged::GE_MK_SHIFT);
    ASSERT_EQ(annotationObjects().size(), 5u);
    {
        const auto corners = annotationObjects().back().points;
        const auto px = gfx::convertPosition("object", {corners[0], corners[2]}, "outer pixels");
        EXPECT_NEAR(std::fabs(px[1].x - px[0].x), std::fabs(px[1].y - px[0].y), 1.0);
    }

    // A text box: the text asked for goes into the box the drag made.
    ged::mSetNewTextAsker([](std::string& text) {
        text = "Outlier?";
        return true;
    });
    useTool(ged::GE_TOOL_TEXT);
    drag(a, b);
    auto texts = annotationObjects();
    ASSERT_EQ(texts.size(), 7u); // the text and its frame
    EXPECT_EQ(texts[5].kind, gfx::Kind::Text);
    EXPECT_EQ(texts[5].text, "Outlier?");
    EXPECT_EQ(texts[6].kind, gfx::Kind::Polygon);
    expectNear(texts[6].points[0], {objectOf(a).x, objectOf(a).y, 0});
    // Cancelled, no text box.
    ged::mSetNewTextAsker([](std::string&) { return false; });
    useTool(ged::GE_TOOL_TEXT);
    click(a);
    EXPECT_EQ(annotationObjects().size(), 7u);
    EXPECT_EQ(gfx::segmentKey("?Current/temp"), 0);
}

TEST_F(GraphMouseTest, TheGridsCommandSetsTheGraphsSnapping) {
    // OK takes the dialog's choices, Cancel leaves the graph's settings.
    host::setDialogResponder([](host::WindowId dlg) {
        host::clickButton(dlg, ged::kGridSnapX);
        host::clickButton(dlg, host::IDOK);
    });
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdGrids));
    EXPECT_TRUE(doc->mGridInfo().bSnapX);
    EXPECT_FALSE(doc->mGridInfo().bSnapY);
    host::setDialogResponder([](host::WindowId dlg) {
        host::clickButton(dlg, ged::kGridSnapX);
        host::clickButton(dlg, host::IDCANCEL);
    });
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdGrids));
    EXPECT_TRUE(doc->mGridInfo().bSnapX);
    host::setDialogResponder({});
}

TEST(TextFillTest, TextBreaksIntoLinesThatFitTheBox) {
    // Every character one unit wide.
    const auto measure = [](const std::string& s) { return static_cast<float>(s.size()); };
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
        float widestLine, widestOverflow;
    };
    const Case cases[] = {
        {"one two three", 100, {"one two three"}, 13, 100},
        {"one two three", 8, {"one two", "three"}, 7, 8},
        {"one two three", 7, {"one two", "three"}, 7, 7},
        {"a enormousword b", 5, {"a", "enormousword", "b"}, 12, 12}, // the box widens to the word
        {"line\r\nnext", 100, {"line", "next"}, 4, 100},             // a hard break
        {"line\nnext", 100, {"line next"}, 9, 100},                  // a line feed is a space
        {"aa  bb cc", 5, {"aa", "bb cc"}, 5, 5},                     // the second space goes at the break
        {"aa  bb", 100, {"aa  bb"}, 6, 100},                         // and stays inside a line
        {"a\tb", 100, {"a b"}, 3, 100},
        {"", 10, {""}, 0, 10},
        {"end\r\n", 10, {"end", ""}, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ged::FilledText filled = ged::mBreakTextIntoLines(c.text, c.width, measure);
        EXPECT_EQ(filled.lines, c.lines);
        EXPECT_EQ(filled.widestLine, c.widestLine);
        EXPECT_EQ(filled.widestOverflow, c.widestOverflow);
    }
    EXPECT_EQ(ged::mBreakTextIntoLines("a\tb\nc", 10, measure).normalised, "a b c");
}

TEST_F(GraphMouseTest, ATextBoxHoldsItsTextInLinesAcrossTheBox) {
    ged::mSetNewTextAsker([](std::string& text) {
        text = "The largest residual comes from the sixth run of the experiment";
        return true;
    });
    useTool(ged::GE_TOOL_TEXT);
    const Pixel a{100, 80}, b{220, 120};
    drag(a, b);
    std::vector<gfx::Item> lines;
    gfx::Item frame;
    for (const gfx::Item& item : annotationObjects()) {
        if (item.kind == gfx::Kind::Text)
            lines.push_back(item);
        else if (item.kind == gfx::Kind::Polygon)
            frame = item;
    }
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        joined += (i > 0 ? " " : "") + lines[i].text;
        // At the left edge, each line below the one before.
        EXPECT_NEAR(lines[i].points[0].x, objectOf(a).x, 1e-4);
        if (i > 0) {
            EXPECT_LT(lines[i].points[0].y, lines[i - 1].points[0].y);
        }
    }
    EXPECT_EQ(joined, "The largest residual comes from the sixth run of the experiment");
    // The frame keeps the box's width and reaches below the last line.
    ASSERT_EQ(frame.points.size(), 4u);
    EXPECT_NEAR(frame.points[2].x, objectOf(b).x, 1e-4);
    EXPECT_LT(frame.points[2].y, lines.back().points[0].y);
}

TEST_F(GraphMouseTest, DrawingSnapsToTheGridWhileF6HasSnappingOn) {
    // Off at first: a line's ends are where the pointer was.
    const Pixel a{123, 101}, b{257, 183};
    EXPECT_FALSE(doc->mGridInfo().bSnapX || doc->mGridInfo().bSnapY);
    ged::GRIDINFO& grid = doc->mGridInfo();
    grid.fXGridCount = 4; // lines at x = -1, -0.5, 0, 0.5, 1
    grid.fYGridCount = 10;
    ged::mGEKeyDown(doc, ged::GE_VK_F6, 0);
    EXPECT_TRUE(grid.bSnapX && grid.bSnapY);
    useTool(ged::GE_TOOL_LINE);
    drag(a, b);
    auto items = annotationObjects();
    ASSERT_EQ(items.size(), 1u);
    for (INT4 i = 0; i < 2; ++i) {
        const gfx::Point want = objectOf(i == 0 ? a : b);
        const gfx::Point got = items[0].points[static_cast<size_t>(i)];
        EXPECT_NEAR(got.x, std::round((want.x + 1) * 2) / 2 - 1, 1e-5);
        EXPECT_NEAR(got.y, 1 - std::round((1 - want.y) * 5) / 5, 1e-5);
    }
    // Picking is not snapped, and F6 again switches snapping off.
    ged::mGEKeyDown(doc, ged::GE_VK_F6, 0);
    EXPECT_FALSE(grid.bSnapX || grid.bSnapY);
    useTool(ged::GE_TOOL_MARKER);
    click(a);
    items = annotationObjects();
    ASSERT_EQ(items.size(), 2u);
    expectNear(items[1].points[0], objectOf(a));

    // Snapping one way only, and the formula at the edges of the window.
    struct Case {
        bool x, y;
        float in[2], out[2];
    };
    const Case cases[] = {
        {true, false, {0.26f, 0.33f}, {0.5f, 0.33f}},
        {false, true, {0.26f, 0.33f}, {0.26f, 0.4f}},
        {true, true, {-1.0f, 1.0f}, {-1.0f, 1.0f}},
        {true, true, {0.24f, -0.94f}, {0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        grid.bSnapX = c.x;
        grid.bSnapY = c.y;
        float p[3] = {c.in[0], c.in[1], 0.25f};
        ged::mSnapToGrid(doc, p);
        EXPECT_NEAR(p[0], c.out[0], 1e-6);
        EXPECT_NEAR(p[1], c.out[1], 1e-6);
        EXPECT_EQ(p[2], 0.25f);
    }
    // Counts of 0 follow from the grid settings and the window: 8 lines an inch by default.
    ged::GRIDINFO settings;
    float nx = 0, ny = 0;
    ged::mGridCountsFor(settings, 960, 480, nx, ny);
    EXPECT_EQ(nx, 80.0f);
    EXPECT_EQ(ny, 40.0f);
    settings.iUnit = 1;
    settings.iLinesPerDivision = 1;
    ged::mGridCountsFor(settings, 378, 0, nx, ny);
    EXPECT_EQ(nx, 10.0f);
    EXPECT_EQ(ny, 1.0f);
    grid.fXGridCount = grid.fYGridCount = 0;
    grid.bSnapX = grid.bSnapY = true;
    float p[3] = {0.123f, -0.456f, 0};
    ged::mSnapToGrid(doc, p);
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    EXPECT_NEAR(p[0], 0.123f, 0.05);
}

TEST_F(GraphMouseTest, PolylinesTakeAClickPerPointAndEndWithADoubleClickOrEnter) {
    useTool(ged::GE_TOOL_POLYLINE);
    const Pixel points[] = {{100, 100}, {200, 150}, {250, 90}};
    for (const Pixel p : points)
        click(p);
    EXPECT_TRUE(annotationObjects().empty()); // still being drawn
    EXPECT_TRUE(ged::mGELButtonDblClk(doc, 0, 250, 90));
    auto items = annotationObjects();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, gfx::Kind::Polyline);
    ASSERT_EQ(items[0].points.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        expectNear(items[0].points[i], objectOf(points[i]));
    // A polygon ended by Enter; one cancelled by Escape leaves nothing.
    useTool(ged::GE_TOOL_POLYGON);
    for (const Pixel p : points)
        click(p);
    EXPECT_TRUE(ged::mGEKeyDown(doc, ged::GE_VK_RETURN, 0));
    items = annotationObjects();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].kind, gfx::Kind::Polygon);
    useTool(ged::GE_TOOL_POLYLINE);
    click(points[0]);
    click(points[1]);
    EXPECT_TRUE(ged::mGEKeyDown(doc, ged::GE_VK_ESCAPE, 0));
    EXPECT_FALSE(ged::mEndModalAction(doc));
    EXPECT_EQ(annotationObjects().size(), 2u);
    // In view mode a double click only switches to edit mode.
    doc->mSwitchModes(GRAPH_MODE_VIEW);
    click(points[0]);
    EXPECT_EQ(annotationObjects().size(), 2u);
    ged::mGELButtonDblClk(doc, 0, 1, 1);
    EXPECT_EQ(doc->mGEGetMode(), GRAPH_MODE_EDIT);
}

TEST_F(GraphMouseTest, UndoTakesTheNewObjectAway) {
    useTool(ged::GE_TOOL_LINE);
    drag({50, 60}, {200, 220});
    useTool(ged::GE_TOOL_RECTANGLE);
    drag({120, 100}, {260, 180});
    ASSERT_EQ(annotationObjects().size(), 2u);
    const INT4 count = doc->mGetAnnotationCount();
    // The Undo command of the graph's menus takes the rectangle (the last change) away.
    EXPECT_TRUE(doc->mDoMenuCommand(57643));
    const auto items = annotationObjects();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, gfx::Kind::Polyline);
    EXPECT_EQ(doc->mGetAnnotationCount(), count - 1);
    EXPECT_FALSE(doc->mCanUndo());
    EXPECT_TRUE(doc->mGetSelection().empty());
    EXPECT_FALSE(ged::mUndoCreate(doc));
}

TEST_F(GraphMouseTest, DeleteRunsTheDeleteCommandUnlessLockedDataIsSelected) {
    std::vector<UINT4> sent;
    static std::vector<UINT4>* seen = nullptr;
    seen = &sent;
    CmGraphDoc::mSetMenuCommandHandler([](CmGraphDoc*, UINT4 id) {
        seen->push_back(id);
        return true;
    });
    useTool(ged::GE_TOOL_MARKER);
    EXPECT_FALSE(ged::mGEKeyDown(doc, ged::GE_VK_DELETE, 0)); // nothing selected
    click({300, 200});
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    EXPECT_TRUE(ged::mGEKeyDown(doc, ged::GE_VK_DELETE, 0));
    // A data point of the plot is locked until the data display is unlocked.
    useTool(ged::GE_TOOL_SELECT);
    click(pixels[3]);
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    gfx::openSegmentByKey(gfx::showOwnerByKey(markerKeys[3]));
    ASSERT_EQ(gfx::showOneNetUserOption("IsData").value_or("0"), "1");
    gfx::closeSegment();
    EXPECT_FALSE(ged::mGEKeyDown(doc, ged::GE_VK_DELETE, 0));
    doc->mSetDataUnlocked(true);
    EXPECT_TRUE(ged::mGEKeyDown(doc, ged::GE_VK_DELETE, 0));
    CmGraphDoc::mSetMenuCommandHandler(nullptr);
    EXPECT_EQ(sent, std::vector<UINT4>(2, ged::GE_CMD_DELETE));
}

TEST_F(GraphMouseTest, StrayEventsAndAGraphClosedMidwayChangeNothing) {
    useTool(ged::GE_TOOL_LINE);
    // A move or release without a press, a press outside the window, a second press.
    EXPECT_FALSE(ged::mGEMouseMove(doc, 0, 100, 100));
    EXPECT_FALSE(ged::mGELButtonUp(doc, 0, 100, 100));
    EXPECT_FALSE(ged::mGELButtonDown(nullptr, 0, 1, 1));
    drag({-500, -500}, {5000, 5000});
    ASSERT_EQ(annotationObjects().size(), 1u);
    EXPECT_FALSE(ged::mIsDragging());
    // A graph that is not editable takes no mouse.
    doc->mSetEditable(false);
    useTool(ged::GE_TOOL_MARKER);
    click({100, 100});
    EXPECT_EQ(annotationObjects().size(), 1u);
    doc->mSetEditable(true);
    // The graph goes while a polyline is drawn and while a drag goes on.
    useTool(ged::GE_TOOL_POLYLINE);
    click({100, 100});
    click({150, 120});
    useTool(ged::GE_TOOL_RECTANGLE);
    ged::mGELButtonDown(doc, 0, 10, 10);
    CmGraphDoc* closed = doc;
    ASSERT_TRUE(mCloseGraphWindow(0));
    EXPECT_FALSE(CmGraphDoc::mIsOpen(closed));
    EXPECT_FALSE(ged::mGEMouseMove(closed, 0, 50, 50));
    EXPECT_FALSE(ged::mGELButtonUp(closed, 0, 50, 50));
    EXPECT_FALSE(ged::mEndModalAction(closed));
    EXPECT_FALSE(ged::mGEKeyDown(closed, ged::GE_VK_ESCAPE, 0));
    ged::mCancelModalAction(nullptr);
    EXPECT_FALSE(ged::mIsDragging());
    // A new graph draws as before.
    run({"PLOT C1*C2"});
    doc = CmGraphDoc::mGetCurrentGraph();
    ASSERT_NE(doc, nullptr);
    useTool(ged::GE_TOOL_LINE);
    drag({20, 20}, {80, 90});
    EXPECT_EQ(annotationObjects().size(), 1u);
}

TEST_F(GraphMouseTest, AClickSelectsTheObjectUnderThePointerAndARectangleWhatIsInside) {
    useTool(ged::GE_TOOL_SELECT);
    click(pixels[5]);
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    EXPECT_EQ(doc->mGetSelection()[0].lKey, markerKeys[5]);
    EXPECT_EQ(doc->mGetSelection()[0].iKind, 1);
    click({-40, -40});
    EXPECT_TRUE(doc->mGetSelection().empty());
    drag({pixels[2].x - 6, pixels[2].y - 6}, {pixels[4].x + 6, pixels[4].y + 6});
    std::vector<INT4> keys;
    for (const SELECT& s : doc->mGetSelection())
        keys.push_back(s.lKey);
    EXPECT_NE(std::find(keys.begin(), keys.end(), markerKeys[2]), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), markerKeys[4]), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), markerKeys[1]), keys.end());
}

TEST_F(GraphMouseTest, BrushingByDraggingSelectsTheRowsInsideTheRectangle) {
    mBeginBrushing();
    ASSERT_EQ(doc->mGEGetMode(), GRAPH_MODE_BRUSH);
    const OwnerId sheet = mCGetCurrentWorksheetHandle();
    // The rectangle from the top-left of row 2's point to the bottom-right of row 4's: the rows
    // whose points lie inside it, compared with the points' own coordinates.
    const Pixel a{pixels[2].x - 5, pixels[2].y - 5}, b{pixels[4].x + 5, pixels[4].y + 5};
    std::vector<INT4> inside;
    for (const auto& [row, p] : pixels)
        if (p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y)
            inside.push_back(row);
    drag(a, b);
    EXPECT_EQ(mBrushedRows(sheet), inside);
    EXPECT_NE(mGetBrushRectangleKey(), 0);
    // A click on a point brushes that row alone; Escape during a drag changes nothing.
    click(pixels[6]);
    EXPECT_EQ(mBrushedRows(sheet), std::vector<INT4>{6});
    ged::mGELButtonDown(doc, 0, 1, 1);
    ged::mGEMouseMove(doc, 0, 600, 400);
    ged::mGEKeyDown(doc, ged::GE_VK_ESCAPE, 0);
    EXPECT_EQ(mBrushedRows(sheet), std::vector<INT4>{6});
    mEndBrushing(false);
}

// The objects drawn are kept by the graph file: a second run of this program opens it and finds
// them (run as a child process by the test below).
TEST_F(GraphMouseTest, SecondProcessOpensTheDrawnObjects) {
    const char* file = std::getenv("KSX_GRAPH_MOUSE_FILE");
    if (file == nullptr)
        GTEST_SKIP() << "run by DrawnObjectsAreKeptByTheGraphFile";
    ASSERT_TRUE(mOpenGraphFile(file, false));
    const auto items = annotationObjects();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].kind, gfx::Kind::Polygon);
    EXPECT_EQ(items[1].kind, gfx::Kind::Marker);
    EXPECT_EQ(items[2].kind, gfx::Kind::Polyline);
    // The text box: its two lines and its frame.
    EXPECT_EQ(items[3].text, "first line");
    EXPECT_EQ(items[4].text, "second");
    EXPECT_LT(items[4].points[0].y, items[3].points[0].y);
    EXPECT_EQ(items[5].kind, gfx::Kind::Polygon);
    const std::string marker = std::getenv("KSX_GRAPH_MOUSE_MARKER");
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(marker.c_str(), "%g %g", &x, &y), 2);
    expectNear(items[1].points[0], {x, y, 0});
}

TEST_F(GraphMouseTest, DrawnObjectsAreKeptByTheGraphFile) {
    if (std::getenv("KSX_GRAPH_MOUSE_FILE") != nullptr)
        GTEST_SKIP();
    useTool(ged::GE_TOOL_RECTANGLE);
    drag({120, 100}, {260, 180});
    useTool(ged::GE_TOOL_MARKER);
    click({300, 200});
    useTool(ged::GE_TOOL_LINE);
    drag({50, 60}, {200, 220});
    ged::mSetNewTextAsker([](std::string& text) {
        text = "first line\r\nsecond";
        return true;
    });
    useTool(ged::GE_TOOL_TEXT);
    drag({100, 250}, {400, 300});
    const auto items = annotationObjects();
    ASSERT_EQ(items.size(), 6u);
    char marker[64];
    std::snprintf(marker, sizeof marker, "%.9g %.9g", items[1].points[0].x, items[1].points[0].y);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("graph_mouse_" + std::to_string(::getpid()) + ".kgf"))
            .string();
    ASSERT_TRUE(mSaveGraphFile(0, path));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("KSX_GRAPH_MOUSE_FILE", path.c_str(), 1);
        ::setenv("KSX_GRAPH_MOUSE_MARKER", marker, 1);
        ::execl("/proc/self/exe", "test_graph",
                "--gtest_filter=GraphMouseTest.SecondProcessOpensTheDrawnObjects",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::remove(path.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace ksxtest
