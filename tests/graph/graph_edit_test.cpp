// Editing the objects of a graph: every kind of edit changes the objects as it should and Undo
// puts the graph's segment tree back exactly; the edit commands of the graph window run them;
// the object clipboard carries objects between two graphs; locked data display elements stay put;
// and an edited graph saved to a graph file opens with its edits in a second process.
#include "commands/command_registration.h"
#include "graph/commands/graph_commands.h"
#include "graph/files/graph_export.h"
#include "graph/kit/graph_windows.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graphdoc/arrow_heads.h"
#include "graphdoc/graph_attributes.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_dialogs.h"
#include "graphdoc/graph_edit_ops.h"
#include "graphdoc/graph_mouse.h"
#include "graphdoc/graph_picking.h"
#include "graphdoc/graph_window_commands.h"
#include "graphdoc/user_options.h"
#include "host/clipboard/clipboard.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/graph_pixel.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ksxtest {
namespace {

// The annotation objects of the current graph: the key of each object (a text object by its
// frame), in drawing order.
std::vector<INT4> annotationKeys() {
    std::vector<std::string> paths;
    gfx::beginSegmentSearch("?Current/annotation/*");
    for (std::string path; gfx::findSegment(path);)
        paths.push_back(path);
    gfx::endSegmentSearch();
    std::vector<INT4> keys;
    for (const std::string& path : paths) {
        gfx::beginContentsSearch(path, "geometry");
        gfx::ContentsItem item;
        INT4 chosen = 0;
        while (gfx::findContents(item))
            if (chosen == 0 || ged::mKindOfObject(static_cast<INT4>(item.key)) == 6)
                chosen = static_cast<INT4>(item.key);
        gfx::endContentsSearch();
        if (chosen != 0)
            keys.push_back(chosen);
    }
    return keys;
}

std::string tree() {
    return gfx::dumpTree("?Current");
}

std::string ownerOption(INT4 key, const char* name) {
    gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(key)));
    const std::string value = gfx::showOneUserOption(name).value_or("");
    gfx::closeSegment();
    return value;
}

class GraphEditTest : public CommandSessionTest {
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
        host::clipboard::empty();
        setColumn(1, {1, 2, 3, 4, 5, 6});
        setColumn(2, {2, 6, 3, 5, 1, 4});
        run({"PLOT C2*C1"});
        doc = CmGraphDoc::mGetCurrentGraph();
        ASSERT_NE(doc, nullptr);
        ged::mSetNewTextAsker([](std::string& text) {
            text = "Largest residual";
            return true;
        });
        drawObjects();
    }
    void TearDown() override {
        ged::mCancelModalAction(nullptr);
        ged::mSetNewTextAsker(nullptr);
        host::setDialogResponder({});
        CommandSessionTest::TearDown();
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
    // One object of each kind the tools make: rectangle, ellipse, line, marker, text, polygon.
    void drawObjects() {
        useTool(ged::GE_TOOL_RECTANGLE);
        drag({100, 100}, {200, 160});
        useTool(ged::GE_TOOL_ELLIPSE);
        drag({300, 100}, {380, 150});
        useTool(ged::GE_TOOL_LINE);
        drag({60, 300}, {200, 360});
        useTool(ged::GE_TOOL_MARKER);
        click({420, 300});
        useTool(ged::GE_TOOL_TEXT);
        drag({250, 250}, {400, 290});
        useTool(ged::GE_TOOL_POLYGON);
        for (const Pixel p : {Pixel{500, 100}, Pixel{600, 120}, Pixel{560, 200}})
            click(p);
        ged::mEndModalAction(doc);
        doc->mDiscardUndo();
        keys = annotationKeys();
        ASSERT_EQ(keys.size(), 6u);
    }
    void select(std::initializer_list<size_t> which) {
        doc->mClearSelection();
        for (const size_t i : which)
            ged::mSelectObject(doc, keys[i]);
    }
    std::vector<gfx::Point> pointsOf(INT4 key) {
        const auto item = gfx::showGeometry(static_cast<gfx::Key>(key));
        return item ? item->points.toVector() : std::vector<gfx::Point>{};
    }
    INT4 selected(size_t i) const { return doc->mGetSelection().at(i).lKey; }

    CmGraphDoc* doc = nullptr;
    std::vector<INT4> keys; // rectangle, ellipse, line, marker, text, polygon
};

enum { kRect = 0, kEllipse, kLine, kMarker, kText, kPolygon };

TEST_F(GraphEditTest, EveryEditChangesTheObjectsAndUndoRestoresTheTreeExactly) {
    ged::mSetNewTextAsker([](std::string& text) {
        text = "A new text that is a good deal longer than the old one";
        return true;
    });
    struct Case {
        const char* name;
        std::vector<size_t> objects;
        INT4 action;
        std::function<bool()> edit;
        std::function<void()> check; // the objects after the edit (the selection has their keys)
    };
    std::vector<gfx::Point> before;
    float left0 = 0, bottom0 = 0, right0 = 0, top0 = 0;
    const auto box = [](INT4 key, INT4 kind, float& l, float& b, float& r, float& t) {
        ged::mGetObjectBox(key, kind, l, b, r, t);
    };
    const std::vector<Case> cases = {
        {"move",
         {kRect, kLine},
         ged::GE_UNDO_MOVE,
         [&] { return ged::mGEMoveSelection(doc, 0.1f, -0.05f); },
         [&] {
             const auto p = pointsOf(selected(0));
             EXPECT_NEAR(p[0].x, before[0].x + 0.1f, 1e-5);
             EXPECT_NEAR(p[0].y, before[0].y - 0.05f, 1e-5);
         }},
        {"nudge",
         {kMarker},
         ged::GE_UNDO_MOVE,
         [&] { return ged::mNudgeObject(doc, 1, 0, true, true); },
         [&] {
             // 50 pixels to the right.
             const auto px =
                 gfx::convertPosition("object", {before[0], pointsOf(selected(0))[0]}, "outer pixels");
             EXPECT_NEAR(px[1].x - px[0].x, 50, 0.5);
             EXPECT_NEAR(px[1].y, px[0].y, 0.5);
         }},
        {"move text",
         {kText},
         ged::GE_UNDO_MOVE,
         [&] { return ged::mGEMoveSelection(doc, -0.2f, 0.1f); },
         [&] { EXPECT_NEAR(pointsOf(selected(0))[0].x, before[0].x - 0.2f, 1e-5); }},
        {"align left with each other",
         {kRect, kEllipse},
         ged::GE_UNDO_MOVE,
         [&] { return ged::mGEAlignObjects(doc, false, 1, 0); },
         [&] {
             float l1, b1, r1, t1, l2, b2, r2, t2;
             box(selected(0), 3, l1, b1, r1, t1);
             box(selected(1), 5, l2, b2, r2, t2);
             EXPECT_NEAR(l1, l2, 1e-5);
             EXPECT_NEAR(l1, left0, 1e-5);
         }},
        {"align top with the page",
         {kRect, kEllipse},
         ged::GE_UNDO_MOVE,
         [&] { return ged::mGEAlignObjects(doc, true, 0, 3); },
         [&] {
             // The two move as one block: the rectangle keeps its place beside the ellipse.
             float l1, b1, r1, t1;
             box(selected(0), 3, l1, b1, r1, t1);
             EXPECT_NEAR(l1, left0, 1e-5);
             EXPECT_GT(t1, top0);
         }},
        {"rotate",
         {kRect, kMarker},
         ged::GE_UNDO_ROTATE,
         [&] { return ged::mGERotate(doc, 30); },
         [&] {
             EXPECT_EQ(ownerOption(selected(0), "Angle"), "30");
             EXPECT_EQ(pointsOf(selected(1))[0].x, before.size() > 4 ? before[4].x : 0); // a marker stays
         }},
        {"rotate text",
         {kText},
         ged::GE_UNDO_ROTATE,
         [&] { return ged::mGERotate(doc, 90); },
         [&] { EXPECT_EQ(ownerOption(selected(0), "Angle"), "90"); }},
        {"flip horizontally",
         {kPolygon},
         ged::GE_UNDO_FLIP_H,
         [&] { return ged::mGEFlip(doc, true); },
         [&] {
             const auto p = pointsOf(selected(0));
             const float c = (left0 + right0) / 2;
             for (size_t i = 0; i < p.size(); ++i)
                 EXPECT_NEAR(p[i].x, 2 * c - before[i].x, 1e-5);
         }},
        {"flip vertically",
         {kEllipse, kLine},
         ged::GE_UNDO_FLIP_V,
         [&] { return ged::mGEFlip(doc, false); },
         [&] { EXPECT_NE(pointsOf(selected(1))[0].y, before[0].y); }},
        {"resize rectangle",
         {kRect},
         ged::GE_UNDO_RESIZE,
         [&] {
             return ged::mResizeObject(doc, 0, {left0, top0, 0}, {right0 + 0.2f, bottom0 - 0.1f, 0});
         },
         [&] {
             float l, b, r, t;
             box(selected(0), 3, l, b, r, t);
             EXPECT_NEAR(r, right0 + 0.2f, 1e-5);
             EXPECT_NEAR(b, bottom0 - 0.1f, 1e-5);
             EXPECT_NEAR(l, left0, 1e-5);
         }},
        {"resize ellipse",
         {kEllipse},
         ged::GE_UNDO_RESIZE,
         [&] {
             return ged::mResizeObject(doc, 0, {left0, top0, 0}, {right0 + 0.1f, bottom0, 0});
         },
         [&] {
             float l, b, r, t;
             box(selected(0), 5, l, b, r, t);
             EXPECT_NEAR(r, right0 + 0.1f, 1e-5);
             EXPECT_NEAR(t, top0, 1e-5);
         }},
        {"resize text",
         {kText},
         ged::GE_UNDO_RESIZE,
         [&] {
             return ged::mResizeObject(doc, 0, {left0, top0, 0}, {left0 + 0.15f, bottom0, 0});
         },
         [&] {
             // A narrower frame: the text takes more lines.
             EXPECT_GT(std::atoi(ownerOption(selected(0), "LineCt").c_str()), 1);
         }},
        {"adjust polyline",
         {kLine},
         ged::GE_UNDO_ADJUST,
         [&] {
             return ged::mAdjustVertex(doc, 0, 1, {0.5f, 0.5f, 0});
         },
         [&] {
             EXPECT_EQ(pointsOf(selected(0))[1].x, 0.5f);
             EXPECT_EQ(pointsOf(selected(0))[0].x, before[0].x);
         }},
        {"adjust rectangle",
         {kRect},
         ged::GE_UNDO_ADJUST,
         [&] {
             return ged::mAdjustVertex(doc, 0, 2, {0.1f, 0.1f, 0});
         },
         [&] { EXPECT_EQ(ownerOption(selected(0), "Polygon"), "1"); }},
        {"line type",
         {kLine},
         ged::GE_UNDO_TYPE,
         [&] {
             ged::mChangeType(doc, 2, 3);
             return true;
         },
         [&] {
             gfx::openSegmentByKey(gfx::showOwnerByKey(selected(0)));
             EXPECT_EQ(ged::mReadLineAttribute(false).iType, 3);
             gfx::closeSegment();
         }},
        {"no fill",
         {kRect},
         ged::GE_UNDO_TYPE,
         [&] {
             ged::mChangeType(doc, 3, 0);
             return true;
         },
         [&] {
             gfx::openSegmentByKey(gfx::showOwnerByKey(selected(0)));
             EXPECT_EQ(ged::mReadFillAttribute().bFacesVisible, 0);
             gfx::closeSegment();
         }},
        {"marker size",
         {kMarker},
         ged::GE_UNDO_SIZE,
         [&] {
             ged::mChangeSize(doc, 1, 2.0f);
             return true;
         },
         [&] {
             gfx::openSegmentByKey(gfx::showOwnerByKey(selected(0)));
             EXPECT_NEAR(ged::mReadMarkerAttribute().fSize, 0.84375f, 1e-6);
             gfx::closeSegment();
         }},
        {"fill and edge colour",
         {kEllipse},
         ged::GE_UNDO_COLOR,
         [&] {
             ged::mChangeColor(doc, 3, 2);
             return true;
         },
         [&] {
             gfx::openSegmentByKey(gfx::showOwnerByKey(selected(0)));
             EXPECT_EQ(ged::mReadColorAttribute("faces").iIndex, 2);
             gfx::closeSegment();
         }},
        {"text font",
         {kText},
         ged::GE_UNDO_TYPE,
         [&] {
             ged::mChangeType(doc, 0, 2);
             return true;
         },
         [&] {
             gfx::openSegmentByKey(gfx::showOwnerByKey(selected(0)));
             EXPECT_EQ(ged::mReadTextAttribute().iFont, 2);
             gfx::closeSegment();
         }},
        {"text size",
         {kText},
         ged::GE_UNDO_SIZE,
         [&] {
             ged::mChangeSize(doc, 0, 2.0f);
             return true;
         },
         [&] {
             gfx::openSegmentByKey(gfx::showOwnerByKey(selected(0)));
             EXPECT_NEAR(ged::mReadTextAttribute().fSize, 2 * 0.041175004f, 1e-6);
             gfx::closeSegment();
         }},
        {"arrow heads",
         {kLine},
         ged::GE_UNDO_ARROW_DIR,
         [&] {
             ged::mChangeArrowDirection(doc, 3);
             return true;
         },
         [&] { EXPECT_EQ(ownerOption(selected(0), "ArrowDir"), "3"); }},
        {"edit text",
         {kText},
         ged::GE_UNDO_TEXT,
         [&] { return ged::mEditGeometry(doc); },
         [&] {
             EXPECT_EQ(ged::mGetObjectText(selected(0)),
                       "A new text that is a good deal longer than the old one");
             // The longer text widens its frame about the old centre and stays on one line.
             EXPECT_EQ(ownerOption(selected(0), "LineCt"), "1");
             float l, b, r, t;
             box(selected(0), 6, l, b, r, t);
             EXPECT_GT(r - l, right0 - left0);
             EXPECT_NEAR((l + r) / 2, (left0 + right0) / 2, 1e-4);
         }},
        {"delete",
         {kText, kMarker},
         ged::GE_UNDO_DELETE,
         [&] { return ged::mGEDelete(doc); },
         [&] {
             EXPECT_TRUE(doc->mGetSelection().empty());
             EXPECT_EQ(annotationKeys().size(), 4u);
         }},
        {"duplicate",
         {kRect, kText},
         ged::GE_UNDO_CREATE,
         [&] { return ged::mGEDuplicate(doc); },
         [&] {
             EXPECT_EQ(annotationKeys().size(), 8u);
             EXPECT_EQ(ged::mGetObjectText(selected(1)), "Largest residual");
         }},
        {"copy and paste",
         {kPolygon, kLine},
         ged::GE_UNDO_CREATE,
         [&] { return ged::mGECopyToClipboard(doc) && ged::mGEPasteFromClipboard(doc); },
         [&] {
             // Centred in the window.
             float l1, b1, r1, t1, l2, b2, r2, t2;
             box(selected(0), 3, l1, b1, r1, t1);
             box(selected(1), 4, l2, b2, r2, t2);
             EXPECT_NEAR((std::min(l1, l2) + std::max(r1, r2)) / 2, 0, 1e-5);
             EXPECT_NEAR((std::min(b1, b2) + std::max(t1, t2)) / 2, 0, 1e-5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys = annotationKeys();
        doc->mClearSelection();
        for (const size_t i : c.objects)
            ged::mSelectObject(doc, keys[i]);
        ASSERT_EQ(doc->mGetSelection().size(), c.objects.size());
        before.clear();
        for (const SELECT& s : doc->mGetSelection())
            for (const gfx::Point& p : pointsOf(s.lKey))
                before.push_back(p);
        box(keys[c.objects[0]], doc->mGetSelection()[0].iKind, left0, bottom0, right0, top0);
        const std::string was = tree();
        doc->mSetGraphEdited(false);
        ASSERT_TRUE(c.edit());
        EXPECT_NE(tree(), was);
        EXPECT_TRUE(doc->mIsGraphEdited());
        EXPECT_TRUE(doc->mCanUndo());
        EXPECT_EQ(doc->mGetUndoAction(), c.action);
        c.check();
        const std::string edited = tree();
        // Undo through the graph's Undo command.
        EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdUndo));
        EXPECT_EQ(tree(), was);
        EXPECT_FALSE(doc->mCanUndo());
        if (c.action == ged::GE_UNDO_CREATE) {
            // What was made is gone with its undo.
            EXPECT_FALSE(ged::mGEUndo(doc));
            continue;
        }
        // The Undo command again is the Redo: the change comes back, and can be undone again.
        EXPECT_TRUE(ged::mGEUndo(doc));
        EXPECT_EQ(tree(), edited);
        EXPECT_TRUE(doc->mCanUndo());
        EXPECT_TRUE(ged::mGEUndo(doc));
        EXPECT_EQ(tree(), was);
    }
}

// A rotated text object laid out again after a change of its font, size or text keeps its angle
// and the corner its text starts from (for 30 degrees the frame's leftmost point), and its lines
// run along the rotated frame.
TEST_F(GraphEditTest, ARotatedTextLaidOutAgainKeepsItsRotation) {
    ged::mSetNewTextAsker([](std::string& text) {
        text = "A new text that is a good deal longer than the old one";
        return true;
    });
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"font", [&] { ged::mChangeType(doc, 0, 2); }},
        {"size", [&] { ged::mChangeSize(doc, 0, 2.0f); }},
        {"text", [&] { ged::mEditGeometry(doc); }},
    };
    const auto leftmost = [](const std::vector<gfx::Point>& p) {
        return *std::min_element(p.begin(), p.end(), [](auto a, auto b) { return a.x < b.x; });
    };
    // The direction of a frame edge or of the step between two points on the screen, in degrees
    // counterclockwise.
    const auto direction = [](gfx::Point a, gfx::Point b) {
        const auto px = gfx::convertPosition("object", {a, b}, "outer pixels");
        return std::atan2(-(px[1].y - px[0].y), px[1].x - px[0].x) * 180 / M_PI;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keys = annotationKeys();
        select({kText});
        ASSERT_TRUE(ged::mGERotate(doc, 30));
        const gfx::Point start = leftmost(pointsOf(selected(0)));
        c.change();
        EXPECT_EQ(ownerOption(selected(0), "Angle"), "30");
        const std::vector<gfx::Point> frame = pointsOf(selected(0));
        ASSERT_EQ(frame.size(), 4u);
        EXPECT_NEAR(direction(frame[0], frame[1]), 30, 0.5);
        EXPECT_NEAR(leftmost(frame).x, start.x, 1e-4);
        EXPECT_NEAR(leftmost(frame).y, start.y, 1e-4);
        // Every line starts on the frame's left edge (from its upper left corner, the leftmost
        // point at 30 degrees), which points 90 degrees clockwise from its top edge.
        EXPECT_NEAR(frame[0].x, leftmost(frame).x, 1e-6);
        const std::string owner = gfx::segmentPath(gfx::showOwnerByKey(static_cast<gfx::Key>(selected(0))));
        gfx::beginContentsSearch(owner, "text");
        std::vector<gfx::Point> lines;
        for (gfx::ContentsItem item; gfx::findContents(item);)
            if (const auto g = gfx::showGeometry(item.key); g && !g->points.empty())
                lines.push_back(g->points[0]);
        gfx::endContentsSearch();
        ASSERT_FALSE(lines.empty());
        for (const gfx::Point& line : lines)
            EXPECT_NEAR(direction(frame[0], line), -60, 0.5);
        ASSERT_TRUE(ged::mGERotate(doc, -30));
    }
}

// A graph's own labels, selected, become text objects where they were drawn (the x axis label
// "C1" centred below its axis, the y axis label "C2" turned upright and centred beside its
// axis): each keeps its text and angle, and can be rotated and edited like a text the user wrote.
TEST_F(GraphEditTest, ASelectedLabelBecomesATextObjectThatRotates) {
    const struct {
        const char* text;
        bool centredAcross; // else centred up and down
        const char* angle;
        const char* turned; // after a further 90 degrees
    } cases[] = {
        {"C1", true, "0", "90"},
        {"C2", false, "90", "180"},
    };
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        gfx::beginContentsSearch("?Current/...", "text");
        INT4 label = 0;
        gfx::Point at{};
        for (gfx::ContentsItem item; label == 0 && gfx::findContents(item);)
            if (const auto g = gfx::showGeometry(item.key); g && g->text == c.text && !g->points.empty()) {
                label = static_cast<INT4>(item.key);
                at = g->points[0];
            }
        gfx::endContentsSearch();
        ASSERT_NE(label, 0);
        EXPECT_EQ(ged::mKindOfObject(label), 9);
        doc->mClearSelection();
        ged::mSelectObject(doc, label);
        ASSERT_EQ(doc->mGetSelection().size(), 1u);
        EXPECT_EQ(doc->mGetSelection()[0].iKind, 6);
        EXPECT_EQ(ged::mGetObjectText(selected(0)), c.text);
        EXPECT_EQ(ownerOption(selected(0), "Angle"), c.angle);
        float l, b, r, t;
        ged::mGetObjectBox(selected(0), 6, l, b, r, t);
        if (c.centredAcross)
            EXPECT_NEAR((l + r) / 2, at.x, 0.01);
        else
            EXPECT_NEAR((b + t) / 2, at.y, 0.01);
        ASSERT_TRUE(ged::mGERotate(doc, 90));
        EXPECT_EQ(ownerOption(selected(0), "Angle"), c.turned);
        EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdUndo));
        EXPECT_EQ(ownerOption(selected(0), "Angle"), c.angle);
    }
}

// A 3-D graph: its title, drawn flat above the box, becomes a text object that rotates like any
// other and keeps its angle through a font change; the axis labels inside the 3-D box stay 3-D
// text items, edited as one item each, neither framed nor rotated (a rotation leaves the tree as
// it was).
TEST_F(GraphEditTest, ThreeDGraphTitleRotatesAndItsAxisLabelsStay) {
    setColumn(3, {3, 1, 4, 1, 5, 9});
    run({"PLTX C3*C2*C1;", "TITLE \"Cloud\"."});
    doc = CmGraphDoc::mGetCurrentGraph();
    ASSERT_NE(doc, nullptr);
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    const auto textItem = [](const char* text) {
        gfx::beginContentsSearch("?Current/...", "text");
        INT4 found = 0;
        for (gfx::ContentsItem item; found == 0 && gfx::findContents(item);)
            if (const auto g = gfx::showGeometry(item.key); g && g->text == text)
                found = static_cast<INT4>(item.key);
        gfx::endContentsSearch();
        return found;
    };
    const INT4 title = textItem("Cloud");
    ASSERT_NE(title, 0);
    doc->mClearSelection();
    ged::mSelectObject(doc, title);
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    EXPECT_EQ(doc->mGetSelection()[0].iKind, 6);
    ASSERT_TRUE(ged::mGERotate(doc, 30));
    ged::mChangeType(doc, 0, 2);
    EXPECT_EQ(ownerOption(selected(0), "Angle"), "30");
    EXPECT_EQ(ged::mGetObjectText(selected(0)), "Cloud");

    for (const char* label : {"C1", "C2", "C3"}) {
        SCOPED_TRACE(label);
        const INT4 key = textItem(label);
        ASSERT_NE(key, 0);
        doc->mClearSelection();
        ged::mSelectObject(doc, key);
        ASSERT_EQ(doc->mGetSelection().size(), 1u);
        EXPECT_EQ(doc->mGetSelection()[0].iKind, 9);
        EXPECT_EQ(selected(0), key);
        const std::string was = tree();
        ged::mGERotate(doc, 30);
        EXPECT_EQ(tree(), was);
        EXPECT_EQ(ged::mKindOfObject(key), 9);
    }
}

TEST_F(GraphEditTest, EditsThatChangeNothingRecordNothing) {
    select({kRect});
    float l, b, r, t;
    ged::mGetObjectBox(keys[kRect], 3, l, b, r, t);
    const std::string was = tree();
    EXPECT_FALSE(ged::mResizeObject(doc, 0, {l, t, 0}, {r, b, 0})); // the same box
    EXPECT_FALSE(ged::mResizeObject(doc, 0, {l, t, 0}, {l, b, 0})); // no width
    EXPECT_FALSE(ged::mGEMoveSelection(doc, 0, 0));
    EXPECT_FALSE(ged::mGERotate(doc, 0));
    EXPECT_FALSE(ged::mGERotate(doc, std::nanf("")));
    EXPECT_FALSE(ged::mAdjustVertex(doc, 0, 9, {0, 0, 0}));
    EXPECT_FALSE(ged::mAdjustVertex(doc, 3, 0, {0, 0, 0}));
    EXPECT_FALSE(ged::mGEAlignObjects(doc, false, 0, 0));
    select({kMarker});
    EXPECT_FALSE(ged::mResizeObject(doc, 0, {0, 0, 0}, {0.1f, 0.1f, 0})); // a marker has no size box
    doc->mClearSelection();
    EXPECT_FALSE(ged::mGEDelete(doc));
    EXPECT_FALSE(ged::mGEDuplicate(doc));
    EXPECT_FALSE(ged::mGECopyToClipboard(doc));
    EXPECT_FALSE(ged::mEditGeometry(doc));
    EXPECT_EQ(tree(), was);
    EXPECT_FALSE(doc->mCanUndo());
    // With nothing selected an attribute change goes to the tool's defaults, and nothing else.
    useTool(ged::GE_TOOL_POLYLINE);
    ged::mChangeType(doc, 2, 4);
    ged::mChangeColor(doc, 2, 5);
    EXPECT_EQ(doc->mLineDefaults().iType, 4);
    EXPECT_EQ(doc->mLineDefaults().color.iIndex, 5);
    EXPECT_EQ(doc->mFillDefaults().edge.iType, 1);
    EXPECT_EQ(tree(), was);
    EXPECT_FALSE(doc->mCanUndo());
    ged::mChangeColor(doc, 2, 99); // outside the colour table: nothing
    EXPECT_EQ(doc->mLineDefaults().color.iIndex, 5);
}

TEST_F(GraphEditTest, TheEditCommandsOfTheGraphWindowRunTheEdits) {
    // Select All takes every object of the graph, the plot's own too.
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdSelectAll));
    EXPECT_GT(doc->mGetSelection().size(), 6u);
    // Delete, Undo.
    select({kMarker});
    const std::string was = tree();
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdDelete));
    EXPECT_EQ(annotationKeys().size(), 5u);
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdUndo));
    EXPECT_EQ(tree(), was);
    // Duplicate three times: evenly spaced copies, 20 pixels apart.
    keys = annotationKeys();
    select({kMarker});
    const gfx::Point start = pointsOf(keys[kMarker])[0];
    std::vector<gfx::Point> copies;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdDuplicate));
        copies.push_back(pointsOf(selected(0))[0]);
    }
    const auto px = gfx::convertPosition("object", {start, copies[0], copies[1], copies[2]}, "outer pixels");
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_NEAR(px[i].x - px[0].x, 20.0 * static_cast<double>(i), 0.5);
        EXPECT_NEAR(px[i].y - px[0].y, 20.0 * static_cast<double>(i), 0.5);
    }
    // Rotate and flip commands, Align with the dialog's answer.
    keys = annotationKeys();
    select({kRect});
    EXPECT_TRUE(doc->mDoMenuCommand(48045));
    EXPECT_EQ(ownerOption(selected(0), "Angle"), "45");
    EXPECT_TRUE(doc->mDoMenuCommand(48075)); // 45 to the right
    EXPECT_EQ(ownerOption(selected(0), "Angle"), "0");
    host::setDialogResponder([](host::WindowId dlg) {
        host::setWindowText(host::childById(dlg, ged::kGedEdit), "60");
        host::clickButton(dlg, host::IDOK);
    });
    EXPECT_TRUE(doc->mDoMenuCommand(48060));
    EXPECT_EQ(ownerOption(selected(0), "Angle"), "60");
    const std::vector<gfx::Point> p0 = pointsOf(selected(0));
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdFlipHorizontal));
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdFlipHorizontal));
    const std::vector<gfx::Point> p2 = pointsOf(selected(0));
    for (size_t i = 0; i < p0.size(); ++i)
        EXPECT_NEAR(p2[i].x, p0[i].x, 1e-5);
    select({kRect, kEllipse});
    host::setDialogResponder(
        [](host::WindowId dlg) { host::clickButton(dlg, host::IDOK); }); // left, with each other
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdAlign));
    EXPECT_EQ(doc->mGetUndoAction(), ged::GE_UNDO_MOVE);
    // The attribute palette's menu commands: a colour (for the attribute target) and a line type.
    select({kLine});
    EXPECT_TRUE(doc->mDoMenuCommand(51082));
    gfx::openSegmentByKey(gfx::showOwnerByKey(selected(0)));
    EXPECT_EQ(ged::mReadLineAttribute(false).iType, 2);
    gfx::closeSegment();
}

TEST_F(GraphEditTest, CutAndPasteCarryObjectsToAnotherGraph) {
    select({kText, kEllipse});
    const std::string text = ged::mGetObjectText(keys[kText]);
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdCut));
    EXPECT_EQ(annotationKeys().size(), 4u);
    // The text went as plain text too.
    std::string plain;
    ASSERT_TRUE(host::clipboard::getData(host::clipboard::CF_TEXT, plain));
    EXPECT_EQ(plain, text);
    run({"PLOT C1*C2"});
    CmGraphDoc* second = CmGraphDoc::mGetCurrentGraph();
    ASSERT_NE(second, doc);
    second->mSwitchModes(GRAPH_MODE_EDIT);
    EXPECT_TRUE(second->mDoMenuCommand(ged::kCmdPaste));
    ASSERT_EQ(second->mGetSelection().size(), 2u);
    EXPECT_EQ(second->mGetSelection()[0].iKind, 6);
    EXPECT_EQ(ged::mGetObjectText(second->mGetSelection()[0].lKey), text);
    EXPECT_EQ(second->mGetSelection()[1].iKind, 5);
    // The first paste centred the objects; the second lands where the first did... on the
    // coordinates they were copied from.
    const auto first = pointsOf(second->mGetSelection()[1].lKey);
    EXPECT_TRUE(second->mDoMenuCommand(ged::kCmdPaste));
    const auto again = pointsOf(second->mGetSelection()[1].lKey);
    EXPECT_NE(first[0].x, again[0].x);
    // Plain text from elsewhere becomes a text object; too long a text is refused.
    host::clipboard::empty();
    host::clipboard::setData(host::clipboard::CF_TEXT, "pasted words");
    EXPECT_TRUE(second->mDoMenuCommand(ged::kCmdPaste));
    ASSERT_EQ(second->mGetSelection().size(), 1u);
    EXPECT_EQ(ged::mGetObjectText(second->mGetSelection()[0].lKey), "pasted words");
    host::clipboard::empty();
    host::clipboard::setData(host::clipboard::CF_TEXT, std::string(251, 'x'));
    const std::string was = gfx::dumpTree("?Current");
    second->mDoMenuCommand(ged::kCmdPaste);
    EXPECT_EQ(gfx::dumpTree("?Current"), was);
    // A block of another version, or cut short, makes nothing.
    std::string block = ged::mGEWriteClip(second);
    block[0] = 2;
    EXPECT_FALSE(ged::mGEReadClip(second, block, true));
    block = ged::mGEWriteClip(second);
    block.resize(block.size() - 3);
    EXPECT_FALSE(ged::mGEReadClip(second, block, true));
    // An ellipse record of two points makes nothing, not even an empty segment.
    std::string ellipse;
    {
        const INT4 version = 1, count = 1, first = 24, zero = 0, attributes = 76, points = 2;
        const INT2 kind = 5, pad = 0;
        const float centre[3] = {0, 0, 0}, window[4] = {-1, 1, -1, 1}, point[6] = {0, 0, 0, 0.1f, 0, 0};
        const auto add = [&ellipse](const void* p, size_t size) {
            ellipse.append(static_cast<const char*>(p), size);
        };
        add(&version, 4), add(&count, 4), add(&first, 4), add(centre, 12);
        add(&zero, 4), add(&zero, 4), add(&attributes, 4), add(&points, 4), add(&zero, 4), add(&kind, 2),
            add(&pad, 2);
        add(window, 16), add(point, 24);
        ellipse.append(76, '\0');
    }
    EXPECT_FALSE(ged::mGEReadClip(second, ellipse, false));
    EXPECT_EQ(gfx::dumpTree("?Current"), was);
}

// A block another program offers is taken only when every number in it can be placed: a damaged
// coordinate, window, angle or size refuses the whole block (offsets of the first record: its
// window at 48, its first point at 64; its attributes after its points).
TEST_F(GraphEditTest, ABlockFromAnotherProgramIsTakenOnlyWhenItsNumbersCanBePlaced) {
    select({kEllipse});
    const std::string block = ged::mGEWriteClip(doc);
    ASSERT_TRUE(ged::mGEClipBlockIsSound(block));
    INT4 points = 0;
    std::memcpy(&points, block.data() + 24 + 12, 4);
    const size_t attributesAt = 64 + 12 * static_cast<size_t>(points);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        size_t at;
        float value;
    } damages[] = {
        {"a point's x is NaN", 64, nan},
        {"a point's y is infinite", 68, inf},
        {"a point lies 1e30 away", 72, 1e30f},
        {"the window has no width", 52, -1.0f},
        {"the window's top is NaN", 60, nan},
        {"the block's centre is infinite", 12, inf},
        {"the fill's angle is NaN", attributesAt, nan},
        {"the edge's weight is 1e9", attributesAt + 24, 1e9f},
    };
    for (const auto& d : damages) {
        std::string damaged = block;
        std::memcpy(damaged.data() + d.at, &d.value, 4);
        EXPECT_FALSE(ged::mGEClipBlockIsSound(damaged)) << d.what;
    }
    std::string shortened = block.substr(0, block.size() - 1);
    EXPECT_FALSE(ged::mGEClipBlockIsSound(shortened)) << "cut short";
    std::string other = block;
    other[0] = 2;
    EXPECT_FALSE(ged::mGEClipBlockIsSound(other)) << "another version";
}

TEST_F(GraphEditTest, LockedDataStaysAndTheObjectLimitHolds) {
    // A data point of the plot: locked until the data display is unlocked.
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdSelectAll));
    INT4 dataKey = 0;
    for (const SELECT& s : doc->mGetSelection())
        if (s.iKind == 1 && std::find(keys.begin(), keys.end(), s.lKey) == keys.end())
            dataKey = s.lKey;
    ASSERT_NE(dataKey, 0);
    doc->mClearSelection();
    ged::mSelectObject(doc, dataKey);
    const std::string was = tree();
    {
        BoxRecorder boxes;
        EXPECT_FALSE(ged::mGEMoveSelection(doc, 0.1f, 0.1f));
        EXPECT_FALSE(ged::mGEDelete(doc));
        EXPECT_FALSE(ged::mGERotate(doc, 90));
        // Dragging the point with the mouse moves nothing either.
        useTool(ged::GE_TOOL_SELECT);
        ged::mSelectObject(doc, dataKey);
        const auto item = gfx::showGeometry(static_cast<gfx::Key>(dataKey));
        gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(dataKey)));
        const auto px = gfx::convertPosition("object", {item->points[0]}, "outer pixels");
        gfx::closeSegment();
        drag({static_cast<INT4>(px[0].x), static_cast<INT4>(px[0].y)},
             {static_cast<INT4>(px[0].x) + 40, static_cast<INT4>(px[0].y) + 40});
        EXPECT_EQ(tree(), was);
        ASSERT_GE(boxes.boxes.size(), 4u);
        for (const auto& box : boxes.boxes) {
            EXPECT_EQ(box.text, "Please unlock data display elements before moving them.");
            EXPECT_EQ(box.caption, "KESTRIX");
        }
    }
    doc->mSetDataUnlocked(true);
    EXPECT_TRUE(ged::mGEMoveSelection(doc, 0.1f, 0.1f));
    EXPECT_TRUE(ged::mGEUndo(doc));
    EXPECT_EQ(tree(), was);
    // Duplicating beyond 500 annotation objects is refused.
    select({kMarker});
    doc->mSetAnnotationCount(500);
    BoxRecorder boxes;
    EXPECT_FALSE(ged::mGEDuplicate(doc));
    EXPECT_EQ(tree(), was);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Sorry, that would make too many objects.");
}

// The whole graph selected (its data points and frame lines with the annotation objects) moves
// by the same number of window pixels whatever segment each object is drawn in: the arrow keys by
// their step (1, 10 with Ctrl, 5 with Shift, 50 with both), a drag by the pointer's way. Nothing
// is reported about the frame lines' patterns, and Undo puts the graph back.
TEST_F(GraphEditTest, EveryObjectOfTheGraphMovesByTheSameWindowPixels) {
    doc->mSetDataUnlocked(true);
    useTool(ged::GE_TOOL_SELECT);
    ASSERT_TRUE(doc->mDoMenuCommand(ged::kCmdSelectAll));
    const auto firstPixels = [&] {
        std::vector<gfx::Point> out;
        for (const SELECT& s : doc->mGetSelection()) {
            gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(s.lKey)));
            out.push_back(gfx::convertPosition("object", {pointsOf(s.lKey).at(0)}, "outer pixels").at(0));
            gfx::closeSegment();
        }
        return out;
    };
    // what the selection holds besides the annotation objects
    bool frameLine = false, dataPoint = false;
    for (const SELECT& s : doc->mGetSelection()) {
        const std::string owner = gfx::segmentPath(gfx::showOwnerByKey(static_cast<gfx::Key>(s.lKey)));
        frameLine = frameLine || (s.iKind == 4 && owner.find("annotation") == std::string::npos);
        dataPoint = dataPoint || (s.iKind == 1 && owner.find("annotation") == std::string::npos);
    }
    ASSERT_TRUE(frameLine);
    ASSERT_TRUE(dataPoint);
    const std::string was = tree();
    struct Case {
        const char* name;
        std::function<bool()> move;
        double dx, dy;
    };
    const std::vector<Case> cases = {
        {"right", [&] { return ged::mGEKeyDown(doc, ged::GE_VK_RIGHT, 0); }, 1, 0},
        {"ctrl right", [&] { return ged::mGEKeyDown(doc, ged::GE_VK_RIGHT, ged::GE_MK_CONTROL); }, 10, 0},
        {"shift up", [&] { return ged::mGEKeyDown(doc, ged::GE_VK_UP, ged::GE_MK_SHIFT); }, 0, -5},
        {"ctrl shift left",
         [&] { return ged::mGEKeyDown(doc, ged::GE_VK_LEFT, ged::GE_MK_CONTROL | ged::GE_MK_SHIFT); }, -50,
         0},
        {"ctrl down", [&] { return ged::mGEKeyDown(doc, ged::GE_VK_DOWN, ged::GE_MK_CONTROL); }, 0, 10},
        {"drag",
         [&] {
             // from a data point of the plot
             for (const SELECT& s : doc->mGetSelection())
                 if (s.iKind == 1 && std::find(keys.begin(), keys.end(), s.lKey) == keys.end()) {
                     gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(s.lKey)));
                     const auto p = gfx::convertPosition("object", {pointsOf(s.lKey).at(0)}, "outer pixels");
                     gfx::closeSegment();
                     const Pixel from{static_cast<INT4>(std::lround(p[0].x)),
                                      static_cast<INT4>(std::lround(p[0].y))};
                     drag(from, {from.x + 40, from.y + 30});
                     return true;
                 }
             return false;
         },
         40, 30},
    };
    for (const Case& c : cases) {
        BoxRecorder boxes;
        const std::vector<gfx::Point> before = firstPixels();
        ASSERT_TRUE(c.move()) << c.name;
        const std::vector<gfx::Point> after = firstPixels();
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(after[i].x - before[i].x, c.dx, 0.6) << c.name << " object " << i;
            EXPECT_NEAR(after[i].y - before[i].y, c.dy, 0.6) << c.name << " object " << i;
        }
        EXPECT_TRUE(boxes.boxes.empty()) << c.name << ": " << boxes.boxes.front().text;
        EXPECT_EQ(doc->mGetUndoAction(), ged::GE_UNDO_MOVE) << c.name;
        ASSERT_TRUE(ged::mGEUndo(doc)) << c.name;
        EXPECT_EQ(tree(), was) << c.name;
        ASSERT_TRUE(doc->mDoMenuCommand(ged::kCmdSelectAll)) << c.name;
    }
}

// Align lines up a data point of the plot (drawn in its data region's segment) with annotation
// objects (each in a segment of its own) as they look in the window: with each other the chosen
// edges or centres agree with the selection's outer edge or centre; with the page the selection
// moves as one block to the window's edge or centre. Undo puts the graph back.
TEST_F(GraphEditTest, AlignLinesUpDataPointsAndAnnotationsInWindowPixels) {
    doc->mSetDataUnlocked(true);
    struct PixelBox {
        double left, right, top, bottom; // pixels grow downward: top < bottom
    };
    const auto pixelBox = [](const SELECT& s) {
        float l, b, r, t;
        ged::mGetObjectBox(s.lKey, s.iKind, l, b, r, t);
        gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(s.lKey)));
        const auto p = gfx::convertPosition("object", {{l, b, 0}, {r, t, 0}}, "outer pixels");
        gfx::closeSegment();
        return PixelBox{std::min(p.at(0).x, p.at(1).x), std::max(p.at(0).x, p.at(1).x),
                        std::min(p.at(0).y, p.at(1).y), std::max(p.at(0).y, p.at(1).y)};
    };
    const auto boxes = [&] {
        std::vector<PixelBox> out;
        for (const SELECT& s : doc->mGetSelection())
            out.push_back(pixelBox(s));
        return out;
    };
    const auto unionOf = [](const std::vector<PixelBox>& b) {
        PixelBox u = b.at(0);
        for (const PixelBox& x : b)
            u = {std::min(u.left, x.left), std::max(u.right, x.right), std::min(u.top, x.top),
                 std::max(u.bottom, x.bottom)};
        return u;
    };
    // the horizontal choice (1 left, 2 centre, 3 right) of a box, and the vertical one (1 bottom,
    // 2 centre, 3 top)
    const auto hEdge = [](INT4 choice, const PixelBox& b) {
        return choice == 1 ? b.left : choice == 2 ? (b.left + b.right) / 2 : b.right;
    };
    const auto vEdge = [](INT4 choice, const PixelBox& b) {
        return choice == 1 ? b.bottom : choice == 2 ? (b.top + b.bottom) / 2 : b.top;
    };
    // the window's centre in pixels: the page's edges lie mirrored about it from the corner (0, 0)
    gfx::openSegment("?Current");
    const gfx::Point middle = gfx::convertPosition("object", {{0, 0, 0}}, "outer pixels").at(0);
    gfx::closeSegment();
    const auto pageEdge = [](INT4 choice, double middle, bool vertical) {
        const double low = vertical ? 2 * middle : 0, high = vertical ? 0 : 2 * middle;
        return choice == 1 ? low : choice == 2 ? middle : high;
    };
    // the first data point of the plot (not an annotation marker)
    const auto dataPoint = [&] {
        EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdSelectAll));
        for (const SELECT& s : doc->mGetSelection()) {
            const std::string owner = gfx::segmentPath(gfx::showOwnerByKey(static_cast<gfx::Key>(s.lKey)));
            if (s.iKind == 1 && owner.find("annotation") == std::string::npos)
                return s.lKey;
        }
        return INT4{0};
    };
    ASSERT_NE(dataPoint(), 0); // Select All makes text objects of the plot's labels first
    const std::string was = tree();
    struct Case {
        const char* name;
        size_t annotation;
        bool page;
        INT4 horizontal, vertical;
    };
    const std::vector<Case> cases = {
        {"left with a text", kText, false, 1, 0},
        {"top with a rectangle", kRect, false, 0, 3},
        {"centres with a text", kText, false, 2, 2},
        {"right and bottom with a rectangle", kRect, false, 3, 1},
        {"left and top with the page", kText, true, 1, 3},
        {"centres with the page", kRect, true, 2, 2},
        {"right and bottom with the page", kText, true, 3, 1},
    };
    for (const Case& c : cases) {
        keys = annotationKeys();
        const INT4 data = dataPoint();
        ASSERT_NE(data, 0) << c.name;
        doc->mClearSelection();
        ged::mSelectObject(doc, data);
        ged::mSelectObject(doc, keys[c.annotation]);
        ASSERT_EQ(doc->mGetSelection().size(), 2u) << c.name;
        const std::vector<PixelBox> before = boxes();
        const PixelBox u = unionOf(before);
        ASSERT_TRUE(ged::mGEAlignObjects(doc, c.page, c.horizontal, c.vertical)) << c.name;
        const std::vector<PixelBox> after = boxes();
        ASSERT_EQ(after.size(), 2u) << c.name;
        for (size_t i = 0; i < 2; ++i) {
            if (c.page) {
                // one block: the union's edge goes to the page's, each object by the same pixels
                const double dx =
                    c.horizontal == 0 ? 0 : pageEdge(c.horizontal, middle.x, false) - hEdge(c.horizontal, u);
                const double dy =
                    c.vertical == 0 ? 0 : pageEdge(c.vertical, middle.y, true) - vEdge(c.vertical, u);
                EXPECT_NEAR(after[i].left - before[i].left, dx, 0.6) << c.name << " object " << i;
                EXPECT_NEAR(after[i].top - before[i].top, dy, 0.6) << c.name << " object " << i;
                continue;
            }
            if (c.horizontal != 0)
                EXPECT_NEAR(hEdge(c.horizontal, after[i]), hEdge(c.horizontal, u), 0.6)
                    << c.name << " object " << i;
            else
                EXPECT_NEAR(after[i].left, before[i].left, 0.6) << c.name << " object " << i;
            if (c.vertical != 0)
                EXPECT_NEAR(vEdge(c.vertical, after[i]), vEdge(c.vertical, u), 0.6)
                    << c.name << " object " << i;
            else
                EXPECT_NEAR(after[i].top, before[i].top, 0.6) << c.name << " object " << i;
        }
        EXPECT_EQ(doc->mGetUndoAction(), ged::GE_UNDO_MOVE) << c.name;
        ASSERT_TRUE(ged::mGEUndo(doc)) << c.name;
        EXPECT_EQ(tree(), was) << c.name;
    }
}

// Rotating and flipping a selection that mixes objects of the plot (a data point and an axis line,
// drawn in the plot's own coordinates, here those of a figure region far wider than high) with
// annotation objects (in the window's coordinates) works on what the window shows. A flip mirrors
// every object about the middle of the whole selection's box in window pixels. A rotation turns
// each object's shape about its own middle in window pixels, so that a square stays a square on
// the screen; a point keeps its place. Undo puts the graph back.
TEST_F(GraphEditTest, RotateAndFlipTurnDataPointsAndAnnotationsInWindowPixels) {
    run({"PLOT C2*C1;", "FIGURE 0.1 0.9 0.4 0.6."});
    doc = CmGraphDoc::mGetCurrentGraph();
    ASSERT_NE(doc, nullptr);
    drawObjects();
    doc->mSetDataUnlocked(true);
    // a data point and the X axis line of the plot (Select All makes text objects of the labels)
    const auto plotObjects = [&] {
        EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdSelectAll));
        INT4 dataPoint = 0, axisLine = 0;
        for (const SELECT& s : doc->mGetSelection()) {
            const std::string owner = gfx::segmentPath(gfx::showOwnerByKey(static_cast<gfx::Key>(s.lKey)));
            if (s.iKind == 1 && owner.find("/data/") != std::string::npos && dataPoint == 0)
                dataPoint = s.lKey;
            if (s.iKind == 4 && owner.find("/Axis/") != std::string::npos && axisLine == 0)
                axisLine = s.lKey;
        }
        return std::vector<INT4>{dataPoint, axisLine};
    };
    const std::vector<INT4> found = plotObjects();
    ASSERT_EQ(std::count(found.begin(), found.end(), 0), 0);
    using Shape = std::vector<gfx::Point>;
    const auto pixels = [&](INT4 key) {
        gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(key)));
        const Shape p = gfx::convertPosition("object", pointsOf(key), "outer pixels");
        gfx::closeSegment();
        return p;
    };
    const auto selectedPixels = [&] {
        std::vector<Shape> out;
        for (const SELECT& s : doc->mGetSelection())
            out.push_back(pixels(s.lKey));
        return out;
    };
    const std::string was = tree();
    struct Case {
        const char* name;
        INT4 action;
        float degrees;   // a rotation to the left (negative: to the right) ...
        char flip = ' '; // ... or a flip: 'h' horizontal, 'v' vertical
    };
    const std::vector<Case> cases = {
        {"rotate left by 90", ged::GE_UNDO_ROTATE, 90},   {"rotate right by 90", ged::GE_UNDO_ROTATE, -90},
        {"rotate left by 30", ged::GE_UNDO_ROTATE, 30},   {"flip horizontally", ged::GE_UNDO_FLIP_H, 0, 'h'},
        {"flip vertically", ged::GE_UNDO_FLIP_V, 0, 'v'},
    };
    for (const Case& c : cases) {
        std::vector<INT4> chosen = plotObjects();
        keys = annotationKeys();
        chosen.insert(chosen.end(), {keys[kRect], keys[kLine]});
        doc->mClearSelection();
        for (const INT4 key : chosen)
            ged::mSelectObject(doc, key);
        ASSERT_EQ(doc->mGetSelection().size(), 4u) << c.name;
        const std::vector<Shape> before = selectedPixels();
        // the selection's box in window pixels, and each object's own middle
        double left = before[0][0].x, right = left, top = before[0][0].y, bottom = top;
        std::vector<gfx::Point> middles;
        for (const Shape& shape : before) {
            double l = shape[0].x, r = l, t = shape[0].y, b = t;
            for (const gfx::Point& q : shape) {
                l = std::min<double>(l, q.x);
                r = std::max<double>(r, q.x);
                t = std::min<double>(t, q.y);
                b = std::max<double>(b, q.y);
            }
            middles.push_back({static_cast<float>((l + r) / 2), static_cast<float>((t + b) / 2), 0});
            left = std::min(left, l);
            right = std::max(right, r);
            top = std::min(top, t);
            bottom = std::max(bottom, b);
        }
        ASSERT_TRUE(c.flip == ' ' ? ged::mGERotate(doc, c.degrees) : ged::mGEFlip(doc, c.flip == 'h'))
            << c.name;
        const std::vector<Shape> after = selectedPixels();
        ASSERT_EQ(after.size(), before.size()) << c.name;
        const double a = c.degrees * M_PI / 180, cosine = std::cos(a), sine = std::sin(a);
        for (size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(after[i].size(), before[i].size()) << c.name << " object " << i;
            for (size_t k = 0; k < before[i].size(); ++k) {
                const gfx::Point p = before[i][k];
                double x = p.x, y = p.y;
                if (c.flip == 'h') {
                    x = left + right - p.x;
                } else if (c.flip == 'v') {
                    y = top + bottom - p.y;
                } else if (before[i].size() > 1) {
                    // to the left as seen: pixels grow downward
                    const double dx = p.x - middles[i].x, dy = p.y - middles[i].y;
                    x = middles[i].x + dx * cosine + dy * sine;
                    y = middles[i].y - dx * sine + dy * cosine;
                }
                EXPECT_NEAR(after[i][k].x, x, 0.5) << c.name << " object " << i << " point " << k;
                EXPECT_NEAR(after[i][k].y, y, 0.5) << c.name << " object " << i << " point " << k;
            }
        }
        EXPECT_EQ(doc->mGetUndoAction(), c.action) << c.name;
        ASSERT_TRUE(ged::mGEUndo(doc)) << c.name;
        EXPECT_EQ(tree(), was) << c.name;
    }
}

// A flip mirrors a rectangle about its own middle exactly, and two flips the same way give back
// the very objects they began with, at any size of the window: the rectangle's corners, placed
// on whole window pixels as the mouse places them, to the last bit, and so the picture pixel for
// pixel (an edge that went a hair below its whole pixel was drawn on the pixel before it). Alone
// and beside a data point, whose coordinates are its data region's.
TEST_F(GraphEditTest, FlippingTwiceGivesBackTheObjectsExactly) {
    const std::string path = mGraphWindows().front().path;
    doc->mSetDataUnlocked(true);
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdSelectAll));
    INT4 dataPoint = 0;
    for (const SELECT& s : doc->mGetSelection())
        if (s.iKind == 1 &&
            gfx::segmentPath(gfx::showOwnerByKey(static_cast<gfx::Key>(s.lKey))).find("/data/") !=
                std::string::npos)
            dataPoint = s.lKey;
    ASSERT_NE(dataPoint, 0);
    keys = annotationKeys();
    struct Case {
        int width, height;
        bool horizontal;
    };
    const Case cases[] = {{682, 468, true}, {682, 468, false}, {681, 468, true},   {681, 467, false},
                          {640, 440, true}, {641, 441, false}, {1001, 687, false}, {1001, 687, true}};
    for (const Case& c : cases) {
        gfx::setDriverWindowSize(path, {c.width, c.height});
        for (const bool withData : {false, true}) {
            // the rectangle's edges across the flip's axis at these pixels, 83 pixels deep
            for (int low = 50; low < 150; low += 7)
                for (int high = low + 20; high < 400; high += 23) {
                    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                             (c.horizontal ? " across " : " down ") + std::to_string(low) +
                                             "-" + std::to_string(high) +
                                             (withData ? " with a data point" : "");
                    select({kRect});
                    const Pixel a = c.horizontal ? Pixel{low, 100} : Pixel{100, low};
                    const Pixel b = c.horizontal ? Pixel{high, 183} : Pixel{183, high};
                    gfx::openSegment("?Current/annotation");
                    const auto corners =
                        gfx::convertPosition("outer pixels",
                                             {{static_cast<float>(a.x), static_cast<float>(a.y), 0},
                                              {static_cast<float>(b.x), static_cast<float>(b.y), 0}},
                                             "object");
                    gfx::closeSegment();
                    ASSERT_TRUE(ged::mResizeObject(doc, 0, {corners[0].x, corners[0].y, 0},
                                                   {corners[1].x, corners[1].y, 0}))
                        << name;
                    keys[kRect] = selected(0);
                    if (withData)
                        ged::mSelectObject(doc, dataPoint);
                    std::vector<std::vector<gfx::Point>> before;
                    for (const SELECT& s : doc->mGetSelection())
                        before.push_back(pointsOf(s.lKey));
                    // the picture at the size a graph window first has (where the fault was seen)
                    const bool drawn = c.width == 682 && !withData;
                    const auto picture =
                        drawn ? gfx::renderToRaster(path, c.width, c.height).data() : std::vector<uint8_t>{};
                    float l0, b0, r0, t0, l1, b1, r1, t1;
                    ged::mGetObjectBox(selected(0), 3, l0, b0, r0, t0);
                    ASSERT_TRUE(ged::mGEFlip(doc, c.horizontal)) << name;
                    EXPECT_NE(pointsOf(selected(0)), before[0]) << name;
                    if (!withData) {
                        // mirrored about its own middle: its corners trade places exactly (the
                        // picture may differ at the corner its outline starts from)
                        ged::mGetObjectBox(selected(0), 3, l1, b1, r1, t1);
                        ASSERT_TRUE(l1 == l0 && r1 == r0 && b1 == b0 && t1 == t0) << name;
                    }
                    ASSERT_TRUE(ged::mGEFlip(doc, c.horizontal)) << name;
                    for (size_t i = 0; i < before.size(); ++i)
                        ASSERT_EQ(pointsOf(selected(i)), before[i]) << name << ", object " << i;
                    if (drawn) {
                        ASSERT_EQ(gfx::renderToRaster(path, c.width, c.height).data(), picture) << name;
                    }
                    keys[kRect] = selected(0);
                    dataPoint = withData ? selected(1) : dataPoint;
                }
        }
    }
}

TEST_F(GraphEditTest, TheMouseMovesTheSelectionAndReshapesObjectsByTheirHandles) {
    useTool(ged::GE_TOOL_SELECT);
    const auto pixelOf = [](INT4 key, size_t i) {
        gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(key)));
        const auto p = gfx::convertPosition("object", {gfx::showGeometry(key)->points.at(i)}, "outer pixels");
        gfx::closeSegment();
        return Pixel{static_cast<INT4>(std::lround(p[0].x)), static_cast<INT4>(std::lround(p[0].y))};
    };
    // A press on the rectangle's edge selects it; the drag moves it by the pointer's way.
    const Pixel edge{150, 100};
    const std::string was = tree();
    drag(edge, {edge.x + 40, edge.y + 30});
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    EXPECT_EQ(doc->mGetSelection()[0].iKind, 3);
    Pixel corner = pixelOf(selected(0), 0);
    EXPECT_NEAR(corner.x, 140, 1);
    EXPECT_NEAR(corner.y, 130, 1);
    EXPECT_EQ(doc->mGetUndoAction(), ged::GE_UNDO_MOVE);
    // Its handles: four corners and four middles; the bottom-right corner's drag resizes it.
    const auto handles = ged::mGetSelectionHandles(doc);
    ASSERT_EQ(handles.size(), 8u);
    EXPECT_TRUE(handles[4].active);
    const Pixel bottomRight{static_cast<INT4>(std::lround(handles[4].x)),
                            static_cast<INT4>(std::lround(handles[4].y))};
    EXPECT_NEAR(bottomRight.x, 240, 1);
    EXPECT_NEAR(bottomRight.y, 190, 1);
    drag(bottomRight, {bottomRight.x + 60, bottomRight.y + 20});
    EXPECT_EQ(doc->mGetUndoAction(), ged::GE_UNDO_RESIZE);
    float l, b, r, t;
    ged::mGetObjectBox(selected(0), 3, l, b, r, t);
    gfx::openSegment("?Current/annotation");
    const auto px = gfx::convertPosition("object", {{l, t, 0}, {r, b, 0}}, "outer pixels");
    gfx::closeSegment();
    EXPECT_NEAR(px[0].x, 140, 1);
    EXPECT_NEAR(px[0].y, 130, 1);
    EXPECT_NEAR(px[1].x, 300, 1);
    EXPECT_NEAR(px[1].y, 210, 1);
    // The middle of the top side moves only the top.
    const auto h2 = ged::mGetSelectionHandles(doc);
    drag({static_cast<INT4>(std::lround(h2[1].x)), static_cast<INT4>(std::lround(h2[1].y))}, {200, 110});
    ged::mGetObjectBox(selected(0), 3, l, b, r, t);
    gfx::openSegment("?Current/annotation");
    const auto px2 = gfx::convertPosition("object", {{l, t, 0}, {r, b, 0}}, "outer pixels");
    gfx::closeSegment();
    EXPECT_NEAR(px2[0].y, 110, 1);
    EXPECT_NEAR(px2[0].x, 140, 1);
    EXPECT_NEAR(px2[1].x, 300, 1);
    // Undo takes the last change back; a line's vertex moves by its handle.
    EXPECT_TRUE(ged::mGEUndo(doc));
    keys = annotationKeys();
    select({kLine});
    const Pixel end = pixelOf(keys[kLine], 1);
    drag(end, {end.x + 10, end.y - 50});
    EXPECT_EQ(doc->mGetUndoAction(), ged::GE_UNDO_ADJUST);
    const Pixel moved = pixelOf(selected(0), 1);
    EXPECT_NEAR(moved.x, end.x + 10, 1);
    EXPECT_NEAR(moved.y, end.y - 50, 1);
    // Shift-click adds an object and removes it again, keeping the others.
    ged::mGELButtonDown(doc, ged::GE_MK_SHIFT, 420, 300);
    ged::mGELButtonUp(doc, ged::GE_MK_SHIFT, 420, 300);
    ASSERT_EQ(doc->mGetSelection().size(), 2u);
    EXPECT_EQ(doc->mGetSelection()[1].iKind, 1);
    ged::mGELButtonDown(doc, ged::GE_MK_SHIFT, 420, 300);
    ged::mGELButtonUp(doc, ged::GE_MK_SHIFT, 420, 300);
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    EXPECT_EQ(doc->mGetSelection()[0].iKind, 4);
    // The arrow keys nudge, Escape drops a move going on.
    const Pixel before = pixelOf(selected(0), 0);
    EXPECT_TRUE(ged::mGEKeyDown(doc, ged::GE_VK_RIGHT, ged::GE_MK_CONTROL));
    EXPECT_NEAR(pixelOf(selected(0), 0).x, before.x + 10, 1);
    const std::string kept = tree();
    const Pixel grip = pixelOf(selected(0), 0);
    ged::mGELButtonDown(doc, 0, grip.x, grip.y);
    ged::mGEMouseMove(doc, 0, grip.x + 50, grip.y + 50);
    ged::mGEKeyDown(doc, ged::GE_VK_ESCAPE, 0);
    ged::mGELButtonUp(doc, 0, grip.x + 50, grip.y + 50);
    EXPECT_EQ(tree(), kept);
    // A double click on a text object edits its text.
    ged::mSetNewTextAsker([](std::string& text) {
        text = "Edited";
        return true;
    });
    // (A click inside the text's frame selects it, though the frame is not drawn.)
    click({300, 260});
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    EXPECT_EQ(doc->mGetSelection()[0].iKind, 6);
    EXPECT_TRUE(ged::mGELButtonDblClk(doc, 0, 300, 260));
    EXPECT_EQ(ged::mGetObjectText(selected(0)), "Edited");
    EXPECT_NE(tree(), was);
}

TEST_F(GraphEditTest, LayoutModeMovesAndSizesTheFigures) {
    const auto figureBox = [] {
        // The figure box's corners in the window's pixels.
        gfx::beginSegmentSearch("?Current/Figure1/region/Figure Box/*");
        std::string path;
        gfx::findSegment(path);
        gfx::endSegmentSearch();
        gfx::beginContentsSearch(path, "polygons");
        gfx::ContentsItem item;
        gfx::findContents(item);
        gfx::endContentsSearch();
        gfx::openSegment(path);
        const auto px = gfx::convertPosition("object", gfx::showGeometry(item.key)->points, "outer pixels");
        gfx::closeSegment();
        float l = px[0].x, r = px[0].x, t = px[0].y, b = px[0].y;
        for (const auto& p : px) {
            l = std::min(l, p.x);
            r = std::max(r, p.x);
            t = std::min(t, p.y);
            b = std::max(b, p.y);
        }
        return std::vector<float>{l, t, r, b};
    };
    // In and out without a change: the graph is as it was.
    doc->mClearSelection();
    const std::string was = tree();
    const std::vector<float> box = figureBox();
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdLayoutMode));
    EXPECT_NE(gfx::segmentKey("?Current/Layout"), 0);
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdEditMode));
    EXPECT_EQ(tree(), was);
    // The figure's rectangle dragged 30 pixels to the left and its bottom-right corner 40 pixels
    // further in: the figure box lands on the rectangle.
    doc->mDoMenuCommand(ged::kCmdLayoutMode);
    const Pixel inside{static_cast<INT4>((box[0] + box[2]) / 2), static_cast<INT4>((box[1] + box[3]) / 2)};
    drag(inside, {inside.x - 30, inside.y});
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    const auto handles = ged::mGetSelectionHandles(doc);
    ASSERT_EQ(handles.size(), 8u);
    drag({static_cast<INT4>(std::lround(handles[4].x)), static_cast<INT4>(std::lround(handles[4].y))},
         {static_cast<INT4>(std::lround(handles[4].x)) - 40,
          static_cast<INT4>(std::lround(handles[4].y)) - 40});
    doc->mSwitchModes(GRAPH_MODE_VIEW);
    EXPECT_EQ(gfx::segmentKey("?Current/Layout"), 0);
    const std::vector<float> now = figureBox();
    EXPECT_NEAR(now[0], box[0] - 30, 1.5);
    EXPECT_NEAR(now[1], box[1], 1.5);
    EXPECT_NEAR(now[2], box[2] - 70, 1.5);
    EXPECT_NEAR(now[3], box[3] - 40, 1.5);
    EXPECT_TRUE(doc->mIsGraphEdited());
}

TEST_F(GraphEditTest, ThePictureShowsTheHandlesAndTheGridWhileEditingAndTheTreeKeepsNeither) {
    const std::string path = doc->mGetHoopsSegmentName().str();
    const auto picture = [&path] {
        std::vector<uint8_t> rgb;
        ged::mWithSelectionMarks(path, [&] { rgb = gfx::renderToRaster(path, 300, 200).data(); });
        return rgb;
    };
    const auto differs = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    };
    doc->mClearSelection();
    const std::string was = tree();
    const auto plain = picture();
    select({kRect});
    const auto handles = picture();
    EXPECT_GT(differs(plain, handles), 50u);
    doc->mClearSelection();
    doc->mGridInfo().bShowGrid = true;
    const auto grid = picture();
    EXPECT_GT(differs(plain, grid), 1000u);
    EXPECT_EQ(tree(), was);
    // Not in view mode.
    doc->mSwitchModes(GRAPH_MODE_VIEW);
    EXPECT_EQ(differs(plain, picture()), 0u);
}

// An edited graph saved to a graph file: a second run of this program opens it and finds the
// edits (run as a child process by the test below).
TEST_F(GraphEditTest, SecondProcessOpensTheEditedGraph) {
    const char* file = std::getenv("KSX_GRAPH_EDIT_FILE");
    if (file == nullptr)
        GTEST_SKIP() << "run by EditedGraphsAreKeptByTheGraphFile";
    ASSERT_TRUE(mOpenGraphFile(file, false));
    std::ifstream in(std::string(file) + ".tree");
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(gfx::dumpTree("?Current/annotation"), expected.str());
}

TEST_F(GraphEditTest, EditedGraphsAreKeptByTheGraphFile) {
    if (std::getenv("KSX_GRAPH_EDIT_FILE") != nullptr)
        GTEST_SKIP();
    select({kRect});
    ged::mGERotate(doc, 30);
    select({kText});
    ged::mChangeColor(doc, 0, 3);
    ged::mGEMoveSelection(doc, 0.1f, 0.1f);
    select({kLine});
    ged::mChangeArrowDirection(doc, 1);
    ged::mChangeType(doc, 2, 2);
    select({kMarker});
    ged::mGEDelete(doc);
    select({kEllipse});
    ged::mGEDuplicate(doc);
    doc->mClearSelection();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("graph_edit_" + std::to_string(::getpid()) + ".kgf"))
            .string();
    ASSERT_TRUE(mSaveGraphFile(0, path));
    std::ofstream(path + ".tree") << gfx::dumpTree("?Current/annotation");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("KSX_GRAPH_EDIT_FILE", path.c_str(), 1);
        ::execl("/proc/self/exe", "test_graph",
                "--gtest_filter=GraphEditTest.SecondProcessOpensTheEditedGraph", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::remove(path.c_str());
    std::remove((path + ".tree").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Arrow heads are polygons in the line's segment at the ends its direction names, in its style,
// and they follow the line when it moves; direction "none" leaves none.
TEST_F(GraphEditTest, ArrowHeadsStandAtTheLinesEndsAndFollowIt) {
    select({kLine});
    const gfx::Key owner = gfx::showOwnerByKey(static_cast<gfx::Key>(keys[kLine]));
    auto heads = [&] {
        std::vector<gfx::Key> found;
        gfx::beginContentsSearch(gfx::segmentPath(owner), "polygons");
        gfx::ContentsItem item;
        while (gfx::findContents(item))
            found.push_back(item.key);
        gfx::endContentsSearch();
        return found;
    };
    auto tipOf = [&](const char* option) -> std::optional<gfx::Point> {
        const std::string key = ownerOption(selected(0), option);
        const auto head = gfx::showGeometry(static_cast<gfx::Key>(std::atoi(key.c_str())));
        return head ? std::optional(head->points.front()) : std::nullopt;
    };
    struct Case {
        INT4 direction;
        bool forward, backward;
    };
    for (const Case c :
         {Case{1, true, false}, Case{2, false, true}, Case{3, true, true}, Case{0, false, false}}) {
        ged::mChangeArrowDirection(doc, c.direction);
        const std::vector<gfx::Point> line = pointsOf(selected(0));
        EXPECT_EQ(heads().size(), (c.forward ? 1u : 0u) + (c.backward ? 1u : 0u)) << c.direction;
        EXPECT_EQ(tipOf("forward arrow"), c.forward ? std::optional(line.back()) : std::nullopt)
            << c.direction;
        EXPECT_EQ(tipOf("backward arrow"), c.backward ? std::optional(line.front()) : std::nullopt)
            << c.direction;
    }
    ged::mChangeArrowDirection(doc, 1);
    ASSERT_EQ(heads().size(), 1u);
    EXPECT_EQ(gfx::showGeometry(heads()[0])->points.size(), 4u); // the notched head new lines get
    ged::mChangeArrowStyle(doc, 2);
    ASSERT_EQ(heads().size(), 1u);
    EXPECT_EQ(gfx::showGeometry(heads()[0])->points.size(), 3u); // a triangle
    ged::mGEMoveSelection(doc, 0.1f, 0.1f);
    EXPECT_EQ(heads().size(), 1u);
    EXPECT_EQ(tipOf("forward arrow"), std::optional(pointsOf(selected(0)).back()));
    // The head's shape, in a square window: 0.075 long at 20 degrees either side of the line.
    const ged::ArrowHeads plain = ged::mArrowHeadPolygons({-0.5f, 0, 0}, {0.5f, 0, 0}, true, true, 3, 0);
    ASSERT_EQ(plain.atQ.size(), 4u);
    EXPECT_NEAR(plain.atQ[1].x, 0.5 - 0.075 * std::cos(0.34906557), 1e-6);
    EXPECT_NEAR(std::fabs(plain.atQ[1].y), 0.075 * std::sin(0.34906557), 1e-6);
    EXPECT_NEAR(plain.atQ[2].x, 0.5 - 0.02625, 1e-6);
    EXPECT_NEAR(plain.atP[2].x, -0.5 + 0.02625, 1e-6);
}

} // namespace

// An axis label, once selected, is a text object whose invisible box is what is picked: it is
// picked again afterwards (by area and at its middle), and after an undo of a change to it.
TEST_F(GraphEditTest, ALabelOnceSelectedIsPickedAgain) {
    doc->mSwitchModes(GRAPH_MODE_EDIT);
    const auto pickedByArea = [] {
        ged::mGenerateSelectionByArea(-1, -1, 1, 1);
        const std::size_t n = ged::mTakeQueuedObjects(false).size();
        ged::mEmptySelectionQueue();
        return n;
    };
    const std::size_t all = pickedByArea();
    gfx::beginContentsSearch("?Current/...", "text");
    INT4 label = 0;
    for (gfx::ContentsItem item; label == 0 && gfx::findContents(item);)
        if (const auto g = gfx::showGeometry(item.key); g && g->text == "C1" && !g->points.empty())
            label = static_cast<INT4>(item.key);
    gfx::endContentsSearch();
    ASSERT_NE(label, 0);
    doc->mClearSelection();
    ged::mSelectObject(doc, label);
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    const INT4 text = doc->mGetSelection()[0].lKey; // the label as a text object
    doc->mClearSelection();
    EXPECT_EQ(pickedByArea(), all);
    ged::mSelectObject(doc, text);
    ASSERT_TRUE(ged::mGERotate(doc, 90));
    EXPECT_TRUE(doc->mDoMenuCommand(ged::kCmdUndo));
    doc->mClearSelection();
    EXPECT_EQ(pickedByArea(), all);
}

namespace {

// Client pixel of point `i` of object `key`, as its own segment places it.
Pixel pixelOfPoint(INT4 key, size_t i) {
    gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(key)));
    const auto p = gfx::convertPosition("object", {gfx::showGeometry(key)->points.at(i)}, "outer pixels");
    gfx::closeSegment();
    return Pixel{static_cast<INT4>(std::lround(p[0].x)), static_cast<INT4>(std::lround(p[0].y))};
}

// Object coordinates of the annotation segments at client pixel (x, y).
gfx::Point annotationPoint(INT4 x, INT4 y) {
    gfx::openSegment("?Current/annotation");
    const auto p =
        gfx::convertPosition("outer pixels", {{static_cast<float>(x), static_cast<float>(y), 0}}, "object");
    gfx::closeSegment();
    return p.at(0);
}

} // namespace

// Which handles the mouse can take: none of a marker's or a 3-D text's, none of an object of a
// 3-D graph or of a data display element while the data display is locked, none of an ellipse or
// text object turned by other than a multiple of 90 degrees (the angle's name read in either
// case); a turned rectangle is reshaped by its vertices. Each case works on a copy of the object.
TEST_F(GraphEditTest, HandlesTheMouseCanTakeFollowKindAngleAndOwner) {
    struct Case {
        const char* what;
        INT4 object; // -1: a 3-D text of its own segment
        float turn;
        const char* ownerOptions;
        bool unlocked;
        bool active;
        bool vertex;
    };
    const Case cases[] = {
        {"marker", kMarker, 0, nullptr, false, false, false},
        {"3-D text", -1, 0, nullptr, false, false, false},
        {"text object", kText, 0, nullptr, false, true, false},
        {"text object turned 30 degrees", kText, 30, nullptr, false, false, false},
        {"text object turned 90 degrees", kText, 90, nullptr, false, true, false},
        {"text object turned 180 degrees", kText, 180, nullptr, false, true, false},
        {"text object whose \"angle\" is 45", kText, 0, "angle = 45", false, false, false},
        {"text object whose \"angle\" is 270", kText, 0, "angle = 270", false, true, false},
        {"ellipse turned 45 degrees", kEllipse, 45, nullptr, false, false, false},
        {"ellipse turned 180 degrees", kEllipse, 180, nullptr, false, true, false},
        {"rectangle turned 30 degrees", kRect, 30, nullptr, false, true, true},
        {"rectangle of a 3-D graph", kRect, 0, "3D = 1", false, false, false},
        {"locked data display element", kPolygon, 0, "IsData = 1", false, false, false},
        {"unlocked data display element", kPolygon, 0, "IsData = 1", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys = annotationKeys();
        doc->mSetDataUnlocked(c.unlocked);
        if (c.object < 0) {
            ged::mOpenNextAnnotationSegment(doc);
            gfx::setUserOptions("3D = 1");
            const gfx::Key text = gfx::insertText({0.2f, -0.6f, 0}, "Depth");
            gfx::closeSegment();
            doc->mClearSelection();
            ged::mSelectObject(doc, static_cast<INT4>(text));
        } else {
            select({static_cast<size_t>(c.object)});
            ASSERT_TRUE(ged::mGEDuplicate(doc));
        }
        ASSERT_EQ(doc->mGetSelection().size(), 1u);
        if (c.turn != 0) {
            ASSERT_TRUE(ged::mGERotate(doc, c.turn));
        }
        if (c.ownerOptions != nullptr) {
            gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(selected(0))));
            gfx::setUserOptions(c.ownerOptions);
            gfx::closeSegment();
        }
        const std::vector<ged::SelectionHandle> handles = ged::mGetSelectionHandles(doc);
        ASSERT_FALSE(handles.empty());
        for (const ged::SelectionHandle& h : handles) {
            EXPECT_EQ(h.active, c.active) << "handle " << h.index;
            if (c.active) {
                EXPECT_EQ(h.vertex, c.vertex) << "handle " << h.index;
            }
        }
        // The mouse takes a handle only where it may.
        ged::SelectionHandle taken;
        EXPECT_EQ(ged::mHandleAt(doc, static_cast<INT4>(std::lround(handles[0].x)),
                                 static_cast<INT4>(std::lround(handles[0].y)), taken),
                  c.active);
    }
}

// An object whose segment is a response-optimizer plot's movable line ("OptiLine" 1) joins only
// an empty selection: added to one that holds something it is left out, and no one is told.
TEST_F(GraphEditTest, AnOptimizerLineJoinsOnlyAnEmptySelection) {
    gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(keys[kLine])));
    gfx::setUserOptions("OptiLine = 1");
    gfx::closeSegment();
    BoxRecorder boxes;
    select({kRect, kLine});
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    EXPECT_EQ(selected(0), keys[kRect]);
    select({kLine, kRect});
    ASSERT_EQ(doc->mGetSelection().size(), 2u);
    EXPECT_EQ(selected(0), keys[kLine]);
    // A Shift click on the line adds nothing to the rectangle's selection either.
    select({kRect});
    useTool(ged::GE_TOOL_SELECT);
    ged::mGELButtonDown(doc, ged::GE_MK_SHIFT, 130, 330);
    ged::mGELButtonUp(doc, ged::GE_MK_SHIFT, 130, 330);
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    EXPECT_EQ(selected(0), keys[kRect]);
    EXPECT_TRUE(boxes.boxes.empty());
}

// A vertex dragged by its handle with Shift held goes where its segment from the vertex before it
// is horizontal, vertical or diagonal on the screen: for a polygon's first vertex that is the
// polygon's last vertex, for a polyline's first vertex (which has none before it) the one after
// it. The outline that follows the pointer joins the vertex to its neighbours, a polygon's first
// vertex to its last one. A corner's handle with Shift makes the rectangle a square.
TEST_F(GraphEditTest, ShiftHoldsAVertexToItsNeighbourAndACornerToASquare) {
    useTool(ged::GE_TOOL_SELECT);
    // The polygon's vertices (500,100), (600,120), (560,200); the line (60,300) to (200,360).
    struct Case {
        const char* what;
        size_t object;
        INT4 handle;
        Pixel to;
        Pixel expected;                // where the vertex (or the dragged corner) goes
        std::vector<Pixel> neighbours; // the outline's other points, in order (vertices only)
    };
    const std::vector<Case> cases = {
        {"polygon's first vertex", kPolygon, 0, {530, 150}, {510, 150}, {{560, 200}, {600, 120}}},
        {"polygon's second vertex", kPolygon, 1, {620, 105}, {620, 100}, {{500, 100}, {560, 200}}},
        {"polygon's last vertex", kPolygon, 2, {590, 230}, {600, 230}, {{600, 120}, {500, 100}}},
        {"polyline's first vertex", kLine, 0, {80, 200}, {40, 200}, {{200, 360}}},
        {"polyline's last vertex", kLine, 1, {300, 370}, {300, 300}, {{60, 300}}},
        {"rectangle's bottom-right corner", kRect, 4, {260, 180}, {260, 260}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys = annotationKeys();
        select({c.object});
        const std::vector<ged::SelectionHandle> handles = ged::mGetSelectionHandles(doc);
        ASSERT_GT(handles.size(), static_cast<size_t>(c.handle));
        const ged::SelectionHandle& h = handles[static_cast<size_t>(c.handle)];
        const Pixel from{static_cast<INT4>(std::lround(h.x)), static_cast<INT4>(std::lround(h.y))};
        if (h.vertex) {
            const std::vector<ged::EditPoint> outline = ged::mHandleFeedback(doc, h, c.to.x, c.to.y, true);
            ASSERT_EQ(outline.size(), c.neighbours.size() + 1);
            std::vector<Pixel> others;
            for (size_t i = 0; i < outline.size(); ++i) {
                const Pixel p{static_cast<INT4>(std::lround(outline[i].x)),
                              static_cast<INT4>(std::lround(outline[i].y))};
                if (std::abs(p.x - c.expected.x) <= 1 && std::abs(p.y - c.expected.y) <= 1)
                    continue;
                others.push_back(p);
            }
            ASSERT_EQ(others.size(), c.neighbours.size());
            for (size_t i = 0; i < others.size(); ++i) {
                EXPECT_NEAR(others[i].x, c.neighbours[i].x, 1) << "neighbour " << i;
                EXPECT_NEAR(others[i].y, c.neighbours[i].y, 1) << "neighbour " << i;
            }
        }
        ged::mGELButtonDown(doc, ged::GE_MK_SHIFT, from.x, from.y);
        ged::mGEMouseMove(doc, ged::GE_MK_SHIFT, (from.x + c.to.x) / 2, (from.y + c.to.y) / 2);
        ged::mGEMouseMove(doc, ged::GE_MK_SHIFT, c.to.x, c.to.y);
        ged::mGELButtonUp(doc, ged::GE_MK_SHIFT, c.to.x, c.to.y);
        // The object was reshaped, not taken out of the selection.
        ASSERT_EQ(doc->mGetSelection().size(), 1u);
        const std::vector<ged::SelectionHandle> after = ged::mGetSelectionHandles(doc);
        ASSERT_GT(after.size(), static_cast<size_t>(c.handle));
        EXPECT_NEAR(after[static_cast<size_t>(c.handle)].x, c.expected.x, 1);
        EXPECT_NEAR(after[static_cast<size_t>(c.handle)].y, c.expected.y, 1);
        EXPECT_TRUE(ged::mGEUndo(doc));
    }
}

// A polygon drawn with its first point repeated at its end: its first vertex's handle moves both
// ends, so it stays closed, and the outline joins it to the last vertex that is not a repeat.
TEST_F(GraphEditTest, APolygonThatRepeatsItsFirstPointMovesBothEnds) {
    ged::mOpenNextAnnotationSegment(doc);
    gfx::setUserOptions("Polygon = 1");
    const gfx::Key key = gfx::insertPolygon({annotationPoint(100, 400), annotationPoint(200, 400),
                                             annotationPoint(150, 450), annotationPoint(100, 400)});
    gfx::closeSegment();
    doc->mClearSelection();
    ged::mSelectObject(doc, static_cast<INT4>(key));
    useTool(ged::GE_TOOL_SELECT);
    const std::vector<ged::SelectionHandle> handles = ged::mGetSelectionHandles(doc);
    ASSERT_EQ(handles.size(), 3u);
    const std::vector<ged::EditPoint> outline = ged::mHandleFeedback(doc, handles[0], 90, 380);
    ASSERT_EQ(outline.size(), 3u);
    EXPECT_NEAR(outline[0].x, 150, 1);
    EXPECT_NEAR(outline[0].y, 450, 1);
    EXPECT_NEAR(outline[2].x, 200, 1);
    EXPECT_NEAR(outline[2].y, 400, 1);
    ged::mGELButtonDown(doc, 0, 100, 400);
    ged::mGEMouseMove(doc, 0, 95, 390);
    ged::mGEMouseMove(doc, 0, 90, 380);
    ged::mGELButtonUp(doc, 0, 90, 380);
    const INT4 moved = selected(0);
    ASSERT_EQ(pointsOf(moved).size(), 4u);
    for (const size_t i : {size_t{0}, size_t{3}}) {
        const Pixel p = pixelOfPoint(moved, i);
        EXPECT_NEAR(p.x, 90, 1) << "point " << i;
        EXPECT_NEAR(p.y, 380, 1) << "point " << i;
    }
    EXPECT_NEAR(pixelOfPoint(moved, 1).x, 200, 1);
}

// A double click that comes while a drag goes on ends the drag where the pointer is (as the
// button's release would) before it does its own work; the release after it changes nothing.
TEST_F(GraphEditTest, ADoubleClickEndsTheDragGoingOn) {
    useTool(ged::GE_TOOL_SELECT);
    ged::mSetNewTextAsker([](std::string& text) {
        text = "Edited";
        return true;
    });
    click({300, 260});
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    const Pixel corner = pixelOfPoint(selected(0), 0);
    ged::mGELButtonDown(doc, 0, 300, 260);
    ged::mGEMouseMove(doc, 0, 320, 270);
    ged::mGEMouseMove(doc, 0, 340, 280);
    EXPECT_TRUE(ged::mGELButtonDblClk(doc, 0, 340, 280));
    EXPECT_FALSE(ged::mIsDragging());
    ASSERT_EQ(doc->mGetSelection().size(), 1u);
    EXPECT_EQ(ged::mGetObjectText(selected(0)), "Edited");
    const Pixel now = pixelOfPoint(selected(0), 0);
    EXPECT_NEAR(now.x, corner.x + 40, 1);
    EXPECT_NEAR(now.y, corner.y + 20, 1);
    const std::string was = tree();
    EXPECT_FALSE(ged::mGELButtonUp(doc, 0, 340, 280));
    EXPECT_EQ(tree(), was);
}

// Saving the graph while objects are selected: the file holds no handle marks, and the selection
// and its handles are as they were.
TEST_F(GraphEditTest, SavingAGraphLeavesTheSelectionAndItsHandles) {
    select({kRect, kText});
    const std::vector<ged::SelectionHandle> before = ged::mGetSelectionHandles(doc);
    const std::vector<SELECT> selection = doc->mGetSelection();
    const std::string was = gfx::dumpTree("?Current/annotation");
    const std::string path =
        (std::filesystem::temp_directory_path() / ("graph_handles_" + std::to_string(::getpid()) + ".kgf"))
            .string();
    ASSERT_TRUE(mSaveGraphFile(0, path));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_EQ(bytes.find("selection marks"), std::string::npos);
    EXPECT_EQ(gfx::dumpTree("?Current/annotation"), was);
    ASSERT_EQ(doc->mGetSelection().size(), selection.size());
    for (size_t i = 0; i < selection.size(); ++i)
        EXPECT_EQ(doc->mGetSelection()[i].lKey, selection[i].lKey);
    const std::vector<ged::SelectionHandle> after = ged::mGetSelectionHandles(doc);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].y, before[i].y);
        EXPECT_EQ(after[i].active, before[i].active);
    }
}

// The arrow keys move nothing on a response-optimizer plot, whether it is the optimizer's live
// plot or a plot read back from a graph file as a picture (its segment still says "OptiPlot").
TEST_F(GraphEditTest, TheArrowKeysMoveNothingOnAnOptimizerPlot) {
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "live plot" : "plot read back");
        select({kMarker});
        if (live) {
            doc->mSetOptiPlot(1);
        } else {
            gfx::openSegment("?Current");
            gfx::setUserOptions("OptiPlot = 1");
            gfx::closeSegment();
        }
        const std::string was = tree();
        EXPECT_FALSE(ged::mGEKeyDown(doc, ged::GE_VK_RIGHT, ged::GE_MK_CONTROL | ged::GE_MK_SHIFT));
        EXPECT_FALSE(ged::mNudgeObject(doc, 0, 1, false, false));
        EXPECT_EQ(tree(), was);
        doc->mSetOptiPlot(0);
        gfx::openSegment("?Current");
        gfx::setUserOptions("OptiPlot = 0");
        gfx::closeSegment();
    }
    // The same keys move the marker on the plain plot.
    EXPECT_TRUE(ged::mGEKeyDown(doc, ged::GE_VK_RIGHT, 0));
}

// The limit of 500 annotation objects counts the objects the graph holds: the segments that
// Delete empties (kept for Undo) do not count, so 400 markers drawn and deleted leave room for 400
// more. Undo of a Delete counts the objects it brings back, and is refused with the limit's
// message, the graph as it was, when they would pass the limit.
TEST_F(GraphEditTest, DeletedObjectsLeaveRoomUnderTheObjectLimit) {
    const auto drawMarkers = [&](int n) {
        for (int i = 0; i < n; ++i) {
            useTool(ged::GE_TOOL_MARKER);
            click({420 + i % 50, 320 + i / 50});
        }
    };
    const auto deleteAllBut = [&](size_t kept) {
        const std::vector<INT4> now = annotationKeys();
        doc->mClearSelection();
        for (size_t i = kept; i < now.size(); ++i)
            ged::mSelectObject(doc, now[i]);
        ASSERT_TRUE(ged::mGEDelete(doc));
    };
    drawMarkers(400);
    ASSERT_EQ(annotationKeys().size(), 406u);
    deleteAllBut(6);
    EXPECT_EQ(doc->mGetAnnotationCount(), 6);
    {
        BoxRecorder boxes;
        drawMarkers(400);
        EXPECT_TRUE(boxes.boxes.empty());
    }
    EXPECT_EQ(annotationKeys().size(), 406u);
    EXPECT_EQ(doc->mGetAnnotationCount(), 406);

    // Undo of a Delete of 400 objects: refused above 100 others, allowed at 100.
    deleteAllBut(6);
    struct Case {
        const char* what;
        INT4 others;
        bool undone;
    };
    for (const Case c : {Case{"101 others", 101, false}, Case{"100 others", 100, true}}) {
        SCOPED_TRACE(c.what);
        doc->mSetAnnotationCount(c.others);
        const std::string was = tree();
        BoxRecorder boxes;
        EXPECT_EQ(ged::mGEUndo(doc), c.undone);
        if (c.undone) {
            EXPECT_TRUE(boxes.boxes.empty());
            EXPECT_EQ(annotationKeys().size(), 406u);
            EXPECT_EQ(doc->mGetAnnotationCount(), 500);
        } else {
            EXPECT_TRUE(tree() == was); // the tree holds 400 emptied segments
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, "Sorry, that would make too many objects.");
            EXPECT_EQ(doc->mGetAnnotationCount(), c.others);
        }
    }
    // The next Ctrl+Z deletes them again, and they no longer count.
    EXPECT_TRUE(ged::mGEUndo(doc));
    EXPECT_EQ(annotationKeys().size(), 6u);
    EXPECT_EQ(doc->mGetAnnotationCount(), 100);
}

// A graph whose count is not yet known counts only the annotation segments that hold an object.
TEST_F(GraphEditTest, TheObjectCountOfAGraphLeavesOutEmptiedSegments) {
    select({kRect, kMarker, kText});
    ASSERT_TRUE(ged::mGEDelete(doc));
    EXPECT_EQ(doc->mGetAnnotationCount(), 3);
    doc->mSetAnnotationCount(-1);
    BoxRecorder boxes;
    EXPECT_TRUE(ged::mCanWeDrawMore(doc, 497));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(doc->mGetAnnotationCount(), 3);
}

// Paste keeps to the limit of 500 annotation objects: a block of two objects goes in while the
// graph holds 498 and is refused (with the limit's message, nothing made) at 499; a plain text
// goes in at 499 and is refused at 500.
TEST_F(GraphEditTest, PasteKeepsToTheLimitOfAnnotationObjects) {
    select({kRect, kMarker});
    ASSERT_TRUE(ged::mGECopyToClipboard(doc));
    const std::string objects = [] {
        std::string block;
        host::clipboard::getData(ged::mGEClipboardFormat(), block);
        return block;
    }();
    struct Case {
        const char* what;
        bool plainText;
        INT4 count;
        bool pasted;
    };
    for (const Case c :
         {Case{"two objects at 498", false, 498, true}, Case{"two objects at 499", false, 499, false},
          Case{"a text at 499", true, 499, true}, Case{"a text at 500", true, 500, false}}) {
        SCOPED_TRACE(c.what);
        host::clipboard::empty();
        if (c.plainText)
            host::clipboard::setData(host::clipboard::CF_TEXT, "Outlier");
        else
            host::clipboard::setData(ged::mGEClipboardFormat(), objects);
        doc->mSetAnnotationCount(c.count);
        const std::string was = tree();
        BoxRecorder boxes;
        EXPECT_EQ(ged::mGEPasteFromClipboard(doc), c.pasted);
        if (c.pasted) {
            EXPECT_NE(tree(), was);
            EXPECT_TRUE(boxes.boxes.empty());
        } else {
            EXPECT_EQ(tree(), was);
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, "Sorry, that would make too many objects.");
        }
    }
}

// The records of the object clip block: the extra bytes a text object's record carries are its
// "CharCt" plus one, filled by its text and a zero byte; a 3-D text's are its text's length plus
// one; a marker's none. A record of a 3-D text, read back, takes the 28 bytes of text attributes
// that a text object's record has, and the record after it is read from where they end.
TEST_F(GraphEditTest, ClipRecordsCarryTextInTheirExtraBytes) {
    ged::mOpenNextAnnotationSegment(doc);
    gfx::setUserOptions("3D = 1");
    gfx::setTextFont("size=0.05 sru");
    const gfx::Key depth = gfx::insertText({0.2f, -0.6f, 0}, "Depth");
    gfx::closeSegment();
    select({kMarker, kText});
    ged::mSelectObject(doc, static_cast<INT4>(depth));
    ASSERT_EQ(doc->mGetSelection().size(), 3u);
    ASSERT_EQ(doc->mGetSelection()[2].iKind, 9);
    const std::string text = ged::mGetObjectText(keys[kText]);
    const INT4 charCt = std::atoi(ownerOption(keys[kText], "CharCt").c_str());
    ASSERT_EQ(static_cast<size_t>(charCt), text.size());
    std::string block = ged::mGEWriteClip(doc);
    const auto word = [&block](size_t at) {
        INT4 value = 0;
        std::memcpy(&value, block.data() + at, 4);
        return value;
    };
    struct Record {
        const char* what;
        INT2 kind;
        INT4 attributes, extra;
        std::string text;
    };
    const Record records[] = {
        {"marker", 1, 36, 0, ""}, {"text object", 6, 28, charCt + 1, text}, {"3-D text", 9, 28, 6, "Depth"}};
    size_t at = static_cast<size_t>(word(8));
    for (const Record& r : records) {
        SCOPED_TRACE(r.what);
        ASSERT_LE(at + 40, block.size());
        INT2 kind = 0;
        std::memcpy(&kind, block.data() + at + 20, 2);
        EXPECT_EQ(kind, r.kind);
        EXPECT_EQ(word(at + 8), r.attributes);
        EXPECT_EQ(word(at + 4), r.extra);
        const size_t extraAt =
            at + 40 + 12 * static_cast<size_t>(word(at + 12)) + static_cast<size_t>(word(at + 8));
        if (r.extra > 0) {
            EXPECT_EQ(block.substr(extraAt, static_cast<size_t>(r.extra)), r.text + std::string(1, '\0'));
        }
        at = extraAt + static_cast<size_t>(word(at + 4));
    }
    EXPECT_EQ(at, block.size());
    // Read back: the 3-D text's string and size, and the marker, text object and text after it.
    std::string reordered;
    {
        // The 3-D text's record first, the two others after it.
        const size_t first = static_cast<size_t>(word(8));
        const size_t markerEnd = first + 40 + 12 + 36;
        const size_t textEnd = markerEnd + 40 + 12 * static_cast<size_t>(word(markerEnd + 12)) + 28 +
                               static_cast<size_t>(charCt + 1);
        reordered = block.substr(0, first) + block.substr(textEnd) + block.substr(first, textEnd - first);
    }
    doc->mClearSelection();
    ASSERT_TRUE(ged::mGEReadClip(doc, reordered, false));
    ASSERT_EQ(doc->mGetSelection().size(), 3u);
    const INT4 pasted = doc->mGetSelection()[0].lKey;
    EXPECT_EQ(ged::mGetObjectText(pasted).empty() ? gfx::showGeometry(static_cast<gfx::Key>(pasted))->text
                                                  : ged::mGetObjectText(pasted),
              "Depth");
    gfx::openSegmentByKey(gfx::showOwnerByKey(static_cast<gfx::Key>(pasted)));
    EXPECT_NEAR(ged::mReadTextAttribute().fSize, 0.05f, 1e-6);
    gfx::closeSegment();
    EXPECT_EQ(doc->mGetSelection()[1].iKind, 1);
    EXPECT_EQ(doc->mGetSelection()[2].iKind, 6);
    EXPECT_EQ(ged::mGetObjectText(doc->mGetSelection()[2].lKey), text);
    // A 3-D text's record claiming another class's attribute size is not ours.
    std::string wrong = reordered;
    const INT4 fill = 76;
    std::memcpy(wrong.data() + static_cast<size_t>(word(8)) + 8, &fill, 4);
    EXPECT_FALSE(ged::mGEClipBlockIsSound(wrong));
}

} // namespace ksxtest
