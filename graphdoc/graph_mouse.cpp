#include "graphdoc/graph_mouse.h"

#include "graphdoc/arrow_heads.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_dialogs.h"
#include "graphdoc/graph_edit_ops.h"
#include "graphdoc/graph_picking.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/graph_text_fill.h"
#include "graphdoc/graph_window_commands.h"
#include "graphdoc/host_calls.h"
#include "host/exports/exports.h"
#include "host/gfx/gfx.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace gfx = host::gfx;

namespace ged {
namespace {

// The one drag or drawing of the library (the user works in one window at a time).
struct MouseState {
    CmGraphDoc* doc = nullptr;
    bool dragging = false;
    bool stepped = false;  // the drag had at least one step
    bool beyond = false;   // the pointer went beyond the movement threshold
    bool shift = false;    // Shift held at the last event
    bool timedOut = false; // the button stayed down 300 ms
    INT4 mode = GRAPH_MODE_VIEW;
    INT4 tool = GE_TOOL_SELECT;
    INT4 pressX = 0, pressY = 0, lastX = 0, lastY = 0;
    gfx::Point start{}, last{}; // object coordinates of the annotation segment
    gfx::Key feedback = 0;      // the outline that follows the pointer
    // A polyline or polygon being drawn.
    CmGraphDoc* drawingDoc = nullptr;
    INT4 drawingTool = 0;
    std::vector<gfx::Point> points;
    std::vector<gfx::Key> marks; // handle marks at its points
    // What a press of the select tool began: a rectangle around objects, a move of the
    // selection, a handle's drag, or nothing more (a Shift click that added or removed one).
    enum class Select { Area, Move, Handle, Done } select = Select::Area;
    SelectionHandle handle;
    float box[4] = {0, 0, 0, 0}; // the selection's box in pixels at the press
};

MouseState& S() {
    static MouseState state;
    return state;
}

NewTextAsker& textAsker() {
    static NewTextAsker asker = nullptr;
    return asker;
}

std::string stringOf(UINT4 id, const char* fallback) {
    std::string s;
    return host::loadString(id, s) ? s : std::string(fallback);
}

bool isOpen(const CmGraphDoc* doc) {
    return doc != nullptr && CmGraphDoc::mIsOpen(doc);
}

// The graph becomes current, so that "?Current" names its segment.
bool makeCurrent(CmGraphDoc* doc) {
    if (!isOpen(doc))
        return false;
    if (CmGraphDoc::mGetCurrentGraph() != doc)
        CmGraphDoc::mSetCurrentGraph(doc);
    return gfx::segmentKey("?Current") != 0;
}

// The segment that holds the outlines of a drag: dashed lines, no faces.
void openGhost() {
    const bool made = gfx::segmentKey("?Current/ghost") == 0;
    gfx::openSegment("?Current/ghost");
    if (made) {
        gfx::setHeuristics("quick moves");
        gfx::setVisibility("lines=on, edges=on, faces=off");
        gfx::setLinePattern("-- --");
        gfx::setEdgePattern("-- --");
        gfx::setSelectability("everything=off");
    }
}

void removeFeedback() {
    MouseState& s = S();
    if (s.feedback != 0 && gfx::showGeometry(s.feedback))
        gfx::deleteByKey(s.feedback);
    s.feedback = 0;
}

gfx::Point objectPoint(CmGraphDoc* doc, INT4 x, INT4 y, bool snap = false) {
    float p[3];
    mConvertClientToObject(doc, x, y, p);
    if (snap)
        mSnapToGrid(doc, p);
    return {p[0], p[1], p[2]};
}

// The drawing tools put their points on the grid; picking and brushing follow the pointer.
bool snaps(INT4 mode, INT4 tool) {
    return mode == GRAPH_MODE_EDIT && tool != GE_TOOL_SELECT;
}

// Width over height and height over width of the window, so that distances compare on screen.
void stretching(float& sx, float& sy) {
    const gfx::PixelSize size = gfx::driverWindowSize("?Current");
    const float w = static_cast<float>(std::max(size.width, 1)),
                h = static_cast<float>(std::max(size.height, 1));
    sx = w > h ? w / h : 1.0f;
    sy = w > h ? 1.0f : h / w;
}

bool thresholdExceeded(const gfx::Point& a, const gfx::Point& b) {
    float sx = 1, sy = 1;
    stretching(sx, sy);
    const double t = mGraphPrefs().movementThreshold;
    const double dx = (b.x - a.x) * sx, dy = (b.y - a.y) * sy, dz = b.z - a.z;
    return dx * dx + dy * dy + dz * dz >= t * t;
}

// b moved so that a..b is a square on the screen.
gfx::Point constrainSquare(const gfx::Point& a, gfx::Point b) {
    float sx = 1, sy = 1;
    stretching(sx, sy);
    const float dx = (b.x - a.x) * sx, dy = (b.y - a.y) * sy;
    const float side = std::max(std::fabs(dx), std::fabs(dy));
    b.x = a.x + std::copysign(side, dx) / sx;
    b.y = a.y + std::copysign(side, dy) / sy;
    return b;
}

// b turned so that a..b is horizontal, vertical or diagonal on the screen.
gfx::Point constrainSegment(const gfx::Point& a, gfx::Point b) {
    float sx = 1, sy = 1;
    stretching(sx, sy);
    const float dx = (b.x - a.x) * sx, dy = (b.y - a.y) * sy;
    const float adx = std::fabs(dx), ady = std::fabs(dy);
    if (ady < adx * 0.41421356f)
        b.y = a.y;
    else if (adx < ady * 0.41421356f)
        b.x = a.x;
    else
        return constrainSquare(a, b);
    return b;
}

std::vector<gfx::Point> rectanglePoints(const gfx::Point& a, const gfx::Point& b) {
    return {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}};
}

// The ellipse inside the box a..b: centre and the two axis points, the longer one on screen first.
gfx::Key insertEllipseIn(const gfx::Point& a, const gfx::Point& b) {
    float sx = 1, sy = 1;
    stretching(sx, sy);
    const gfx::Point c{(a.x + b.x) / 2, (a.y + b.y) / 2, a.z};
    if (a.x == b.x || a.y == b.y)
        return 0;
    const gfx::Point horizontal{b.x, c.y, a.z}, vertical{c.x, b.y, a.z};
    if (sy * std::fabs(b.y - a.y) > sx * std::fabs(b.x - a.x))
        return gfx::insertEllipse(c, vertical, horizontal);
    return gfx::insertEllipse(c, horizontal, vertical);
}

// The shape the tool makes between the start and the current point, into the open segment.
gfx::Key drawShape(INT4 tool, const gfx::Point& a, gfx::Point b, bool shift) {
    switch (tool) {
    case GE_TOOL_RECTANGLE:
    case GE_TOOL_TEXT:
        if (shift)
            b = constrainSquare(a, b);
        return gfx::insertPolygon(rectanglePoints(a, b));
    case GE_TOOL_ELLIPSE:
        if (shift)
            b = constrainSquare(a, b);
        return insertEllipseIn(a, b);
    case GE_TOOL_LINE:
    case GE_TOOL_POLYLINE:
    case GE_TOOL_POLYGON:
        if (shift)
            b = constrainSegment(a, b);
        return gfx::insertPolyline({a, b});
    default:
        return 0;
    }
}

void drawFeedback(INT4 tool, const gfx::Point& a, const gfx::Point& b, bool shift) {
    openGhost();
    removeFeedback();
    S().feedback = drawShape(tool, a, b, shift);
    gfx::closeSegment();
}

// Kind of an object as the selection and undo records count them.
INT4 kindOfItem(gfx::Key key) {
    return mKindOfObject(static_cast<INT4>(key));
}

// The new object is kept: Undo can take it away, the graph is edited, and unless the user keeps
// the tool it goes back to selecting, with the new object the one selected.
void finishNewObject(CmGraphDoc* doc, gfx::Key key, INT4 kind) {
    if (UNDO* undo = CmGraphDoc::mStartNewUndo(1, STR_UNDO_CREATE, GE_UNDO_CREATE)) {
        undo->lKey = static_cast<INT4>(key);
        undo->iKind = static_cast<INT2>(kind);
        doc->mEndNewUndo();
    }
    doc->mSetGraphEdited(true);
    if (!mGraphPrefs().retainToolAfterDrawing) {
        doc->mSetTool(GE_TOOL_SELECT);
        doc->mClearSelection();
        SELECT object;
        object.lKey = static_cast<INT4>(key);
        object.lOwner = static_cast<INT4>(gfx::showOwnerByKey(key));
        object.iKind = kind;
        doc->mAddToSelection(object);
        mEndNewSelection(doc);
    }
    gfx::updateDisplay();
}

// The objects keyed `keys` become the selection, or with Shift each joins it or, when it is
// selected already, leaves it.
void selectPicked(CmGraphDoc* doc, const std::vector<INT4>& keys, bool shift) {
    if (!shift)
        doc->mClearSelection();
    for (const INT4 key : keys) {
        auto& current = doc->mSelectionEntries();
        const auto at =
            std::find_if(current.begin(), current.end(), [key](const SELECT& s) { return s.lKey == key; });
        if (at != current.end()) {
            if (shift) {
                current.erase(at);
                doc->mSetDuplicateOffset(false);
            }
            continue;
        }
        SELECT object;
        object.lKey = key;
        object.lOwner = static_cast<INT4>(gfx::showOwnerByKey(key));
        object.iKind = kindOfItem(key);
        if (object.iKind != 0)
            doc->mAddToSelection(object);
        if (shift)
            doc->mSetDuplicateOffset(false);
    }
    mEndNewSelection(doc);
}

bool isSelected(const CmGraphDoc* doc, INT4 key) {
    const auto& current = doc->mGetSelection();
    return std::any_of(current.begin(), current.end(), [key](const SELECT& s) { return s.lKey == key; });
}

// Whether a press on the object takes hold of it (to select and move it). A press inside a
// plot's own frames (polygons of the graph that are not editor shapes) starts a rectangle
// around objects instead, unless the frame is selected already.
bool grabs(const CmGraphDoc* doc, INT4 key) {
    if (isSelected(doc, key))
        return true;
    const auto item = gfx::showGeometry(static_cast<gfx::Key>(key));
    if (!item || item->kind != gfx::Kind::Polygon)
        return true;
    const gfx::Key owner = gfx::showOwnerByKey(static_cast<gfx::Key>(key));
    if (owner == 0 || !gfx::openSegmentByKey(owner))
        return false;
    const bool shape = gfx::showOneNetUserOption("Polygon").has_value();
    gfx::closeSegment();
    return shape;
}

// A closed or open outline in outer pixels drawn as the drag's feedback.
void drawPixelFeedback(CmGraphDoc* doc, const std::vector<EditPoint>& pixels) {
    std::vector<gfx::Point> points;
    for (const EditPoint& p : pixels)
        points.push_back(
            objectPoint(doc, static_cast<INT4>(std::lround(p.x)), static_cast<INT4>(std::lround(p.y))));
    openGhost();
    removeFeedback();
    if (points.size() >= 2)
        S().feedback = gfx::insertPolyline(points);
    gfx::closeSegment();
}

// The offset of a move with Shift: horizontal, vertical or diagonal on the screen.
void constrainOffset(INT4& dx, INT4& dy) {
    const double ax = std::abs(dx), ay = std::abs(dy);
    if (ay <= 0.41421 * ax)
        dy = 0;
    else if (ay > 2.41421 * ax)
        dx = 0;
    else {
        const INT4 m = static_cast<INT4>(std::max(ax, ay));
        dx = dx < 0 ? -m : m;
        dy = dy < 0 ? -m : m;
    }
}

// Whether a selected object belongs to the graph's data display (its segment or one above it
// says "IsData").
bool anyDataSelected(const std::vector<SELECT>& selection) {
    for (const SELECT& object : selection) {
        const gfx::Key owner = gfx::showOwnerByKey(object.lKey);
        if (owner == 0)
            continue;
        if (!gfx::openSegmentByKey(owner))
            continue;
        const auto value = gfx::showOneNetUserOption("IsData");
        gfx::closeSegment();
        if (value && std::atoi(value->c_str()) != 0)
            return true;
    }
    return false;
}

using BrushDrag = void (*)(INT4, INT4, INT4, INT4, bool);

void brush(INT4 x0, INT4 y0, INT4 x1, INT4 y1, bool escaped) {
    if (const auto drag = host::findExportAs<BrushDrag>("mBrushDrag"))
        drag(x0, y0, x1, y1, escaped);
}

bool askText(std::string& text) {
    if (textAsker() != nullptr)
        return textAsker()(text);
    const CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
    return mGETextDialog(doc != nullptr ? doc->mGetViewWindow() : 0, text) == 1;
}

// The text box from p to q (a click: one line wide, q not yet set).
gfx::Key makeTextBox(CmGraphDoc* doc, gfx::Point p, gfx::Point q, bool click) {
    if (click || q.x == p.x)
        q.x = p.x + 1.0f;
    if (click || q.y == p.y)
        q.y = p.y - 0.2f;
    // The box shows while the user types.
    gfx::openSegment("?Current/temp");
    gfx::setEdgePattern("-- --");
    gfx::setVisibility("faces=off");
    gfx::setHeuristics("quick moves");
    gfx::insertPolygon(rectanglePoints(p, q));
    gfx::closeSegment();
    gfx::updateDisplay();
    std::string text;
    const bool ok = askText(text);
    gfx::deleteSegment("?Current/temp");
    if (!ok || text.empty())
        return 0;
    mOpenNextAnnotationSegment(doc);
    // The frame is there to be picked, not seen.
    gfx::setVisibility("polygons=off, faces=off, edges=off");
    gfx::setSelectability("polygons=on!,text=off");
    mApplyTextAttribute(doc->mTextDefaults());
    gfx::setTextAlignment("<v");
    gfx::openSegment("raw");
    gfx::setVisibility("off");
    gfx::insertText({0, 0, 0}, text);
    gfx::closeSegment();
    float left = std::min(p.x, q.x), right = std::max(p.x, q.x);
    const float top = std::max(p.y, q.y);
    float bottom = std::min(p.y, q.y);
    // The text is filled into lines across the box from its top; a click makes the box as wide
    // as the widest line, and the box reaches down to the last line.
    const float widest = mFillText(doc, text, top, left, bottom, right);
    if (click)
        right = left + widest;
    const gfx::Key frame = gfx::insertPolygon(rectanglePoints({left, top, p.z}, {right, bottom, p.z}));
    gfx::closeSegment();
    return frame;
}

// The drag of a drawing tool ended at the current point: the object, when there is one.
void createObject(CmGraphDoc* doc, INT4 tool, bool escaped) {
    MouseState& s = S();
    if (escaped)
        return;
    gfx::Key key = 0;
    INT4 kind = 0;
    switch (tool) {
    case GE_TOOL_RECTANGLE:
    case GE_TOOL_ELLIPSE: {
        if (!s.stepped)
            return;
        const gfx::Point b = s.shift ? constrainSquare(s.start, s.last) : s.last;
        if (b.x == s.start.x || b.y == s.start.y)
            return;
        mOpenNextAnnotationSegment(doc);
        mApplyFillAttribute(doc->mFillDefaults());
        key = drawShape(tool, s.start, s.last, s.shift);
        if (tool == GE_TOOL_RECTANGLE)
            gfx::setUserOptions("Polygon = 2");
        gfx::closeSegment();
        kind = tool == GE_TOOL_RECTANGLE ? 3 : 5;
        break;
    }
    case GE_TOOL_LINE:
        if (!s.stepped || !s.beyond)
            return;
        mOpenNextAnnotationSegment(doc);
        mApplyLineAttribute(doc->mLineDefaults(), false);
        key = drawShape(tool, s.start, s.last, s.shift);
        mDrawArrowHeads(key, doc->mLineDefaults());
        gfx::closeSegment();
        kind = 4;
        break;
    case GE_TOOL_MARKER:
        mOpenNextAnnotationSegment(doc);
        mApplyMarkerAttribute(doc->mMarkerDefaults());
        key = gfx::insertMarker(s.start);
        gfx::closeSegment();
        kind = 1;
        break;
    case GE_TOOL_TEXT:
        key = makeTextBox(doc, s.start, s.shift ? constrainSquare(s.start, s.last) : s.last, !s.beyond);
        kind = 6;
        break;
    default:
        return;
    }
    if (key != 0)
        finishNewObject(doc, key, kind);
}

void clearDrawing();

// A click of the polyline or polygon tool: its first point, or one more.
void addDrawingPoint(CmGraphDoc* doc, INT4 tool, gfx::Point p) {
    MouseState& s = S();
    if (s.drawingDoc != doc || s.drawingTool != tool) {
        // A drawing of another graph or tool is dropped.
        clearDrawing();
        makeCurrent(doc);
        s.drawingDoc = doc;
        s.drawingTool = tool;
        s.points.clear();
        s.marks.clear();
    }
    if (!s.points.empty()) {
        if (s.shift)
            p = constrainSegment(s.points.back(), p);
        const gfx::Point& first = s.points.front();
        const float dx = p.x - first.x, dy = p.y - first.y, dz = p.z - first.z;
        // A polygon closes where it began.
        if (tool == GE_TOOL_POLYGON && s.points.size() >= 3 && dx * dx + dy * dy + dz * dz < 0.0004f) {
            mEndModalAction(doc);
            return;
        }
        const gfx::Point& b = s.points.back();
        if (p.x == b.x && p.y == b.y)
            return;
    }
    s.points.push_back(p);
    openGhost();
    s.marks.push_back(gfx::insertMarker(p));
    if (s.points.size() >= 2)
        s.marks.push_back(gfx::insertPolyline({s.points[s.points.size() - 2], p}));
    gfx::closeSegment();
    gfx::updateDisplay();
}

// The drag going on ends without a trace: its outline goes, and a brushing drag is told it
// was escaped.
void cancelDrag() {
    MouseState& s = S();
    s.dragging = false;
    if (makeCurrent(s.doc)) {
        removeFeedback();
        if (s.mode == GRAPH_MODE_BRUSH)
            brush(s.pressX, s.pressY, s.lastX, s.lastY, true);
    }
    s.feedback = 0;
}

void clearDrawing() {
    MouseState& s = S();
    if (s.drawingDoc != nullptr && makeCurrent(s.drawingDoc))
        for (const gfx::Key key : s.marks)
            if (gfx::showGeometry(key))
                gfx::deleteByKey(key);
    s.drawingDoc = nullptr;
    s.drawingTool = 0;
    s.points.clear();
    s.marks.clear();
}

} // namespace

void mSetNewTextAsker(NewTextAsker asker) {
    textAsker() = asker;
}

bool mGEAskText(CmGraphDoc* doc, std::string& text) {
    if (textAsker() != nullptr)
        return textAsker()(text);
    return mGETextDialog(doc != nullptr ? doc->mGetViewWindow() : 0, text) == 1;
}

void mGridCountsFor(const GRIDINFO& grid, INT4 width, INT4 height, float& nx, float& ny) {
    // The window model's screens have 96 pixels to the inch.
    const double perDivision = grid.iUnit == 1 ? 96.0 / 2.54 : 96.0;
    const double lines = std::clamp(grid.iLinesPerDivision, 1, 16);
    nx = static_cast<float>(std::max(1.0, std::round(std::max(width, 1) / perDivision * lines)));
    ny = static_cast<float>(std::max(1.0, std::round(std::max(height, 1) / perDivision * lines)));
}

void mSnapToGrid(const CmGraphDoc* doc, float point[3]) {
    if (doc == nullptr)
        return;
    const GRIDINFO& grid = doc->mGridInfo();
    if (!grid.bSnapX && !grid.bSnapY)
        return;
    float nx = grid.fXGridCount, ny = grid.fYGridCount;
    if (!(nx > 0) || !(ny > 0)) {
        const gfx::PixelSize size = gfx::driverWindowSize("?Current");
        float wx = 0, wy = 0;
        mGridCountsFor(grid, size.width, size.height, wx, wy);
        if (!(nx > 0))
            nx = wx;
        if (!(ny > 0))
            ny = wy;
    }
    if (grid.bSnapX)
        point[0] = static_cast<float>(2.0 * std::trunc((point[0] + 1.0) * nx / 2.0 + 0.5) / nx - 1.0);
    if (grid.bSnapY)
        point[1] = static_cast<float>(1.0 - 2.0 * std::trunc((1.0 - point[1]) * ny / 2.0 + 0.5) / ny);
}

void mToggleSnapToGrid(CmGraphDoc* doc) {
    if (doc == nullptr)
        return;
    ged::GRIDINFO& grid = doc->mGridInfo();
    grid.bSnapX = !grid.bSnapX;
    grid.bSnapY = !grid.bSnapY;
}

bool mIsDragging() {
    return S().dragging;
}

bool mGEDragTimedOut(CmGraphDoc* doc) {
    MouseState& s = S();
    if (!s.dragging || s.doc != doc || s.timedOut)
        return false;
    const INT4 was = mGEDragCursor(doc);
    s.timedOut = true;
    return mGEDragCursor(doc) != was;
}

INT4 mGEDragCursor(const CmGraphDoc* doc) {
    const MouseState& s = S();
    if (!s.dragging || s.doc != doc || !isOpen(doc) || s.tool != GE_TOOL_SELECT ||
        (s.mode != GRAPH_MODE_EDIT && s.mode != GRAPH_MODE_LAYOUT))
        return 0;
    switch (s.select) {
    case MouseState::Select::Move:
        // Objects that may not move keep the pointer as it was (the user is told when they try).
        if (!(s.timedOut || s.beyond) || !mSelectionMayChange(s.doc, true, true))
            return 0;
        return GE_CURSOR_MOVE;
    case MouseState::Select::Handle:
        return GE_CURSOR_HANDLE;
    case MouseState::Select::Area:
        return s.mode == GRAPH_MODE_EDIT ? GE_CURSOR_AREA : 0;
    default:
        return 0;
    }
}

void mConvertClientToObject(CmGraphDoc* doc, INT4 x, INT4 y, float point[3]) {
    const float z = doc != nullptr ? doc->mGetDrawingZ() : 0.0f;
    const bool opened = gfx::segmentKey("?Current/annotation") != 0;
    if (opened)
        gfx::openSegment("?Current/annotation");
    const auto p =
        gfx::convertPosition("outer pixels", {{static_cast<float>(x), static_cast<float>(y), z}}, "object");
    if (opened)
        gfx::closeSegment();
    point[0] = p.empty() ? 0 : p[0].x;
    point[1] = p.empty() ? 0 : p[0].y;
    point[2] = z;
}

bool mHoldsAnnotationObject(INT4 segmentKey) {
    const auto owner = static_cast<gfx::Key>(segmentKey);
    const gfx::Key annotation = gfx::segmentKey("?Current/annotation");
    if (owner == 0 || annotation == 0 || gfx::showOwnerByKey(owner) != annotation)
        return false;
    gfx::beginContentsSearch(gfx::segmentPath(owner), "geometry");
    const bool holds = gfx::showContentsCount() > 0;
    gfx::endContentsSearch();
    return holds;
}

namespace {

// The annotation segments of the current graph that hold an object. A segment that Delete
// emptied stays in the picture for Undo but holds nothing, so it is not counted.
INT4 countHeldAnnotationSegments() {
    std::vector<std::string> paths;
    gfx::beginSegmentSearch("?Current/annotation/*");
    for (std::string path; gfx::findSegment(path);)
        paths.push_back(path);
    gfx::endSegmentSearch();
    INT4 count = 0;
    for (const std::string& path : paths) {
        gfx::beginContentsSearch(path, "geometry");
        if (gfx::showContentsCount() > 0)
            ++count;
        gfx::endContentsSearch();
    }
    return count;
}

} // namespace

void mCountAnnotationChange(CmGraphDoc* doc, INT4 change) {
    if (doc != nullptr && doc->mGetAnnotationCount() >= 0)
        doc->mSetAnnotationCount(std::max<INT4>(0, doc->mGetAnnotationCount() + change));
}

bool mCanWeDrawMore(CmGraphDoc* doc, INT4 n) {
    if (doc == nullptr)
        return false;
    if (doc->mGetAnnotationCount() < 0)
        doc->mSetAnnotationCount(countHeldAnnotationSegments());
    if (doc->mGetAnnotationCount() + n <= GE_MAX_ANNOTATION_OBJECTS)
        return true;
    host::showMessageBox(doc->mGetViewWindow(),
                         stringOf(STR_TOO_MANY_OBJECTS, "Sorry, that would make too many objects."),
                         "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    return false;
}

INT4 mOpenNextAnnotationSegment(CmGraphDoc* doc) {
    gfx::openSegment("?Current/annotation");
    const gfx::Key key = gfx::openSegment("");
    gfx::closeSegment();
    gfx::closeSegment();
    gfx::bringToFront(gfx::segmentPath(key));
    gfx::openSegmentByKey(key);
    if (doc != nullptr) {
        // The new segment holds nothing yet, so the count leaves it out.
        if (doc->mGetAnnotationCount() < 0)
            doc->mSetAnnotationCount(countHeldAnnotationSegments());
        doc->mSetAnnotationCount(doc->mGetAnnotationCount() + 1);
    }
    return static_cast<INT4>(key);
}

bool mUndoCreate(CmGraphDoc* doc) {
    if (!makeCurrent(doc) || !doc->mCanUndo() || doc->mGetUndoAction() != GE_UNDO_CREATE)
        return false;
    doc->mClearSelection();
    const gfx::Key annotation = gfx::segmentKey("?Current/annotation");
    for (const UNDO& record : doc->mGetUndo()) {
        const gfx::Key owner = gfx::showOwnerByKey(record.lKey);
        // Only an object of its own annotation segment goes with that segment.
        if (owner == 0 || gfx::showOwnerByKey(owner) != annotation)
            continue;
        gfx::deleteByKey(owner);
        if (doc->mGetAnnotationCount() > 0)
            doc->mSetAnnotationCount(doc->mGetAnnotationCount() - 1);
    }
    doc->mDiscardUndo();
    doc->mSetGraphEdited(true);
    gfx::updateDisplay();
    return true;
}

bool mGELButtonDown(CmGraphDoc* doc, UINT4 flags, INT4 x, INT4 y) {
    MouseState& s = S();
    if (!makeCurrent(doc) || !doc->mIsEditable() || s.dragging)
        return false;
    const INT4 mode = doc->mGEGetMode();
    if (mode == GRAPH_MODE_VIEW)
        return false;
    const INT4 tool = mode == GRAPH_MODE_EDIT ? doc->mGetTool() : GE_TOOL_SELECT;
    if (mode == GRAPH_MODE_EDIT && tool != GE_TOOL_SELECT && tool != GE_TOOL_POLYLINE &&
        tool != GE_TOOL_POLYGON && !mCanWeDrawMore(doc, 1))
        return false;
    s.doc = doc;
    s.mode = mode;
    s.tool = tool;
    s.dragging = true;
    s.stepped = s.beyond = s.timedOut = false;
    s.shift = (flags & GE_MK_SHIFT) != 0;
    s.pressX = s.lastX = x;
    s.pressY = s.lastY = y;
    s.start = s.last = objectPoint(doc, x, y, snaps(mode, tool));
    s.feedback = 0;
    if (mode == GRAPH_MODE_EDIT && tool != GE_TOOL_SELECT && tool != GE_TOOL_POLYLINE &&
        tool != GE_TOOL_POLYGON)
        doc->mClearSelection();
    s.select = MouseState::Select::Area;
    const bool layout = mode == GRAPH_MODE_LAYOUT;
    if ((mode == GRAPH_MODE_EDIT && tool == GE_TOOL_SELECT) || layout) {
        // A handle of a selected object reshapes it; an object under the pointer is selected
        // (Shift adds or removes it) and a drag moves the selection; elsewhere a drag selects
        // what lies inside its rectangle.
        s.select = MouseState::Select::Area;
        // (Shift held while a handle is dragged keeps the new shape square or the moved side
        // straight.)
        if (mHandleAt(doc, x, y, s.handle)) {
            s.select = MouseState::Select::Handle;
            return false;
        }
        // In layout mode only the figures' rectangles can be taken.
        const INT4 text = layout ? mLayoutRectangleAt(doc, x, y) : mTextObjectAt(doc, x, y);
        if (text != 0 || (!layout && mGenerateSelectionByPoint(x, y) > 0 &&
                          (mSelectionQueuePoints().front() >= 0 || grabs(doc, mSelectionQueue().front())))) {
            INT4 key = text;
            if (key == 0) {
                const std::vector<INT4> picked = mTakeQueuedObjects(true);
                key = picked.empty() ? 0 : picked.front();
            }
            mEmptySelectionQueue();
            if (s.shift) {
                selectPicked(doc, {key}, true);
                s.select = MouseState::Select::Done;
            } else {
                if (!isSelected(doc, key))
                    selectPicked(doc, {key}, false);
                s.select = isSelected(doc, key) ? MouseState::Select::Move : MouseState::Select::Done;
                mSelectionPixelBox(doc, s.box[0], s.box[1], s.box[2], s.box[3]);
            }
            gfx::updateDisplay();
            return true;
        }
        mEmptySelectionQueue();
    }
    return false;
}

bool mGEMouseMove(CmGraphDoc* doc, UINT4 flags, INT4 x, INT4 y) {
    MouseState& s = S();
    if (!s.dragging || s.doc != doc || !makeCurrent(doc))
        return false;
    s.shift = (flags & GE_MK_SHIFT) != 0;
    s.lastX = x;
    s.lastY = y;
    s.last = objectPoint(doc, x, y, snaps(s.mode, s.tool));
    s.stepped = true;
    if (thresholdExceeded(s.start, s.last))
        s.beyond = true;
    if (s.mode != GRAPH_MODE_EDIT && s.mode != GRAPH_MODE_LAYOUT)
        return false; // the brushing rectangle is drawn when the drag ends
    switch (s.tool) {
    case GE_TOOL_SELECT:
        if (!s.beyond || s.select == MouseState::Select::Done)
            return false;
        if (s.select == MouseState::Select::Move) {
            INT4 dx = x - s.pressX, dy = y - s.pressY;
            if (s.shift)
                constrainOffset(dx, dy);
            const float l = s.box[0] + static_cast<float>(dx), t = s.box[1] + static_cast<float>(dy);
            const float r = s.box[2] + static_cast<float>(dx), b = s.box[3] + static_cast<float>(dy);
            drawPixelFeedback(doc, {{l, t, 0}, {r, t, 0}, {r, b, 0}, {l, b, 0}, {l, t, 0}});
            return true;
        }
        if (s.select == MouseState::Select::Handle) {
            drawPixelFeedback(doc, mHandleFeedback(doc, s.handle, x, y, s.shift));
            return true;
        }
        drawFeedback(GE_TOOL_RECTANGLE, s.start, s.last, false);
        return true;
    case GE_TOOL_RECTANGLE:
    case GE_TOOL_ELLIPSE:
    case GE_TOOL_LINE:
        drawFeedback(s.tool, s.start, s.last, s.shift);
        return true;
    case GE_TOOL_TEXT:
        if (!s.beyond)
            return false;
        drawFeedback(GE_TOOL_TEXT, s.start, s.last, s.shift);
        return true;
    case GE_TOOL_POLYLINE:
    case GE_TOOL_POLYGON:
        if (s.drawingDoc == doc && !s.points.empty()) {
            drawFeedback(s.tool, s.points.back(), s.last, s.shift);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool mGELButtonUp(CmGraphDoc* doc, UINT4 flags, INT4 x, INT4 y) {
    MouseState& s = S();
    if (!s.dragging || s.doc != doc || !makeCurrent(doc))
        return false;
    if (x != s.lastX || y != s.lastY)
        mGEMouseMove(doc, flags, x, y);
    s.shift = (flags & GE_MK_SHIFT) != 0;
    s.dragging = false;
    if (s.feedback != 0) {
        removeFeedback();
    }
    if (s.mode == GRAPH_MODE_BRUSH) {
        brush(s.pressX, s.pressY, x, y, false);
        return true;
    }
    switch (s.tool) {
    case GE_TOOL_SELECT:
        if (s.mode != GRAPH_MODE_BRUSH && s.select == MouseState::Select::Done)
            return true;
        if (s.mode != GRAPH_MODE_BRUSH && s.select == MouseState::Select::Move) {
            if (!s.beyond || doc->mGetSelection().empty())
                return true;
            INT4 dx = x - s.pressX, dy = y - s.pressY;
            if (s.shift)
                constrainOffset(dx, dy);
            mGEMoveSelectionByPixels(doc, static_cast<float>(dx), static_cast<float>(dy));
            return true;
        }
        if (s.mode != GRAPH_MODE_BRUSH && s.select == MouseState::Select::Handle) {
            if (s.stepped && s.beyond) {
                mDragHandle(doc, s.handle, x, y, s.shift);
            } else if (s.shift && s.handle.entry < doc->mGetSelection().size()) {
                // A Shift click that did not drag the handle takes its object out of the
                // selection, as a Shift click on the object does (a small text's handles cover it).
                selectPicked(doc, {doc->mGetSelection()[s.handle.entry].lKey}, true);
            }
            gfx::updateDisplay();
            return true;
        }
        if (s.mode == GRAPH_MODE_LAYOUT) {
            doc->mClearSelection(); // a press beside the rectangles
            gfx::updateDisplay();
            return true;
        }
        if (!s.beyond) {
            mGenerateSelectionByPoint(s.pressX, s.pressY);
            selectPicked(doc, mTakeQueuedObjects(true), s.shift);
        } else {
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            mClientToOuterWindow(s.pressX, s.pressY, x0, y0);
            mClientToOuterWindow(x, y, x1, y1);
            mGenerateSelectionByArea(x0, y0, x1, y1);
            selectPicked(doc, mTakeQueuedObjects(false), s.shift);
        }
        mEmptySelectionQueue();
        gfx::updateDisplay();
        return true;
    case GE_TOOL_POLYLINE:
    case GE_TOOL_POLYGON:
        if (s.drawingDoc != doc && !mCanWeDrawMore(doc, 1))
            return true;
        addDrawingPoint(doc, s.tool, s.drawingDoc == doc && !s.points.empty() ? s.last : s.start);
        return true;
    default:
        createObject(doc, s.tool, false);
        gfx::updateDisplay();
        return true;
    }
}

bool mGELButtonDblClk(CmGraphDoc* doc, UINT4 flags, INT4 x, INT4 y) {
    if (!makeCurrent(doc) || !doc->mIsEditable())
        return false;
    // A double click ends the drag it comes in (its button's release would come too late).
    if (S().dragging && S().doc == doc)
        mGELButtonUp(doc, flags, x, y);
    if (doc->mGEGetMode() != GRAPH_MODE_EDIT) {
        doc->mChangeMode(GRAPH_MODE_EDIT);
        return true;
    }
    // Ends a polyline or polygon being drawn; otherwise edits the selected texts.
    return mEndModalAction(doc) || mEditGeometry(doc);
}

bool mGEKeyDown(CmGraphDoc* doc, UINT4 key, UINT4 flags) {
    if (!makeCurrent(doc) || !doc->mIsEditable())
        return false;
    if (key == GE_VK_RETURN)
        return mEndModalAction(doc) || (doc->mIsEditMode() && mEditGeometry(doc));
    if (key >= GE_VK_LEFT && key <= GE_VK_DOWN) {
        if (!doc->mIsEditMode() || S().dragging)
            return false;
        const INT4 dx = key == GE_VK_LEFT ? -1 : key == GE_VK_RIGHT ? 1 : 0;
        const INT4 dy = key == GE_VK_UP ? -1 : key == GE_VK_DOWN ? 1 : 0;
        return mNudgeObject(doc, dx, dy, (flags & GE_MK_CONTROL) != 0, (flags & GE_MK_SHIFT) != 0);
    }
    if (key == GE_VK_F6) {
        mToggleSnapToGrid(doc);
        return false;
    }
    if (key == GE_VK_DELETE) {
        const auto& selection = doc->mGetSelection();
        if (selection.empty() || (!doc->mIsDataUnlocked() && anyDataSelected(selection)))
            return false;
        return doc->mDoMenuCommand(GE_CMD_DELETE);
    }
    if (key == GE_VK_ESCAPE) {
        MouseState& s = S();
        // In the middle of a drag Escape ends the drag alone, as the drag's own loop takes the
        // key: the polyline or polygon being drawn keeps the points placed before it.
        if (s.dragging && s.doc == doc) {
            cancelDrag();
            gfx::updateDisplay();
            return true;
        }
        const bool busy = s.drawingDoc != nullptr;
        mCancelModalAction(doc);
        if (busy || !doc->mIsEditMode() || doc->mGetSelection().empty())
            return busy;
        // Nothing being drawn or dragged: Escape lets go of the selection, as a click on empty
        // space does.
        doc->mClearSelection();
        mEndNewSelection(doc);
        gfx::updateDisplay();
        return true;
    }
    return false;
}

bool mEndModalAction(CmGraphDoc* doc) {
    MouseState& s = S();
    if (s.drawingDoc == nullptr || s.drawingDoc != doc || !makeCurrent(doc))
        return false;
    const INT4 tool = s.drawingTool;
    const std::vector<gfx::Point> points = s.points;
    clearDrawing();
    if (points.size() < 2 || (tool == GE_TOOL_POLYGON && points.size() < 3)) {
        gfx::updateDisplay();
        return true;
    }
    mOpenNextAnnotationSegment(doc);
    gfx::Key key = 0;
    if (tool == GE_TOOL_POLYGON) {
        mApplyFillAttribute(doc->mFillDefaults());
        gfx::setUserOptions("Polygon = 1");
        key = gfx::insertPolygon(points);
    } else {
        mApplyLineAttribute(doc->mLineDefaults(), false);
        key = gfx::insertPolyline(points);
        mDrawArrowHeads(key, doc->mLineDefaults());
    }
    gfx::closeSegment();
    finishNewObject(doc, key, tool == GE_TOOL_POLYGON ? 3 : 4);
    return true;
}

void mCancelModalAction(CmGraphDoc* doc) {
    MouseState& s = S();
    if (s.dragging && (doc == nullptr || s.doc == doc))
        cancelDrag();
    if (s.drawingDoc != nullptr && (doc == nullptr || s.drawingDoc == doc)) {
        CmGraphDoc* const drawn = s.drawingDoc;
        clearDrawing();
        // The drawing tool goes back to selecting, as after a new object, unless the user keeps it.
        if (isOpen(drawn) && !mGraphPrefs().retainToolAfterDrawing)
            drawn->mSetTool(GE_TOOL_SELECT);
    }
    if (isOpen(doc) && makeCurrent(doc))
        gfx::updateDisplay();
}

uint32_t mGEContextMenu(CmGraphDoc* doc, int32_t x, int32_t y) {
    if (!makeCurrent(doc) || mOKToDisplayPopupMenu() == 0)
        return 0;
    // The keyboard's context key gives no point: the menu opens a little inside the view's
    // top-left corner.
    if (x <= 0) {
        const host::Rect view = host::windowRect(doc->mGetViewWindow());
        x = view.left + kKeyboardMenuInset;
        y = view.top + kKeyboardMenuInset;
    }
    return mGEPopupGraphEditMenu(doc, x, y);
}

} // namespace ged
