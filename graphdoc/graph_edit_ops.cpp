#include "graphdoc/graph_edit_ops.h"

#include "base/assert.h"
#include "graphdoc/arrow_heads.h"
#include "graphdoc/attribute_palette.h"
#include "graphdoc/graph_attributes.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_dialogs.h"
#include "graphdoc/graph_mouse.h"
#include "graphdoc/graph_picking.h"
#include "graphdoc/graph_text_fill.h"
#include "graphdoc/user_options.h"
#include "host/clipboard/clipboard.h"
#include "host/gfx/gfx.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace gfx = host::gfx;

namespace ged {
namespace {

using Points = std::vector<gfx::Point>;

std::string editOpsStringOf(UINT4 id, const char* fallback) {
    std::string s;
    return host::loadString(id, s) ? s : std::string(fallback);
}

bool ready(CmGraphDoc* doc) {
    if (doc == nullptr || !CmGraphDoc::mIsOpen(doc))
        return false;
    if (CmGraphDoc::mGetCurrentGraph() != doc)
        CmGraphDoc::mSetCurrentGraph(doc);
    return gfx::segmentKey("?Current") != 0;
}

// Width over height and height over width of the window (1 for the shorter side), so that
// shapes keep their look on the screen.
void editOpsStretching(float& sx, float& sy) {
    const gfx::PixelSize size = gfx::driverWindowSize("?Current");
    const float w = static_cast<float>(std::max(size.width, 1)),
                h = static_cast<float>(std::max(size.height, 1));
    sx = w > h ? w / h : 1.0f;
    sy = w > h ? 1.0f : h / w;
}

// A user option of the segment of `key` (the segment itself when it is one), read through the
// segments above it too.
std::string netOptionOf(gfx::Key owner, std::string_view name) {
    if (owner == 0 || !gfx::openSegmentByKey(owner))
        return {};
    const auto value = gfx::showOneNetUserOption(name);
    gfx::closeSegment();
    return value.value_or("");
}

INT4 integerOption(gfx::Key owner, std::string_view name) {
    return std::atoi(netOptionOf(owner, name).c_str());
}

double realOption(gfx::Key owner, std::string_view name) {
    return std::atof(netOptionOf(owner, name).c_str());
}

gfx::Key ownerOf(INT4 key) {
    return gfx::showOwnerByKey(static_cast<gfx::Key>(key));
}

// The geometry items of a segment itself (not its subsegments), in order.
std::vector<gfx::Key> itemsOf(gfx::Key owner, std::string_view kinds = "geometry") {
    std::vector<gfx::Key> keys;
    const std::string path = gfx::segmentPath(owner);
    if (path.empty())
        return keys;
    gfx::beginContentsSearch(path, kinds);
    gfx::ContentsItem item;
    while (gfx::findContents(item))
        keys.push_back(item.key);
    gfx::endContentsSearch();
    return keys;
}

// ---- undo records: a copy of each changed object's segment ----

UNDO* beginChange(CmGraphDoc* doc, INT4 stringId, INT4 action) {
    const auto& selection = doc->mGetSelection();
    UNDO* records = CmGraphDoc::mStartNewUndo(static_cast<INT4>(selection.size()), stringId, action);
    if (records == nullptr)
        return nullptr;
    std::map<gfx::Key, std::string> copies;
    for (size_t i = 0; i < selection.size(); ++i) {
        UNDO& r = records[i];
        const gfx::Key owner = ownerOf(selection[i].lKey);
        r.lKey = selection[i].lKey;
        r.iKind = static_cast<INT2>(selection[i].iKind);
        r.lOwner = static_cast<INT4>(owner);
        const auto items = itemsOf(owner);
        const auto at = std::find(items.begin(), items.end(), static_cast<gfx::Key>(selection[i].lKey));
        r.iIndex = static_cast<INT4>(at - items.begin());
        auto copy = copies.find(owner);
        if (copy == copies.end())
            copy = copies.emplace(owner, gfx::metafileText(gfx::segmentPath(owner), "")).first;
        r.sSnapshot = copy->second;
    }
    return records;
}

void endChange(CmGraphDoc* doc) {
    doc->mEndNewUndo();
    doc->mSetGraphEdited(true);
    gfx::updateDisplay();
}

std::vector<INT4> ownersOf(const std::vector<UNDO>& records) {
    std::vector<INT4> owners;
    for (const UNDO& r : records)
        owners.push_back(r.lOwner);
    return owners;
}

// The annotation segments among the owners that hold an object now.
std::set<INT4> heldAnnotationOwners(const std::vector<INT4>& owners) {
    std::set<INT4> held;
    for (const INT4 owner : owners)
        if (mHoldsAnnotationObject(owner))
            held.insert(owner);
    return held;
}

// The annotation segments among the owners that hold nothing now: Undo brings their objects back.
INT4 emptiedAnnotationOwners(const std::vector<INT4>& owners) {
    const gfx::Key annotation = gfx::segmentKey("?Current/annotation");
    std::set<INT4> emptied;
    for (const INT4 owner : owners)
        if (annotation != 0 && ownerOf(owner) == annotation && !mHoldsAnnotationObject(owner))
            emptied.insert(owner);
    return static_cast<INT4>(emptied.size());
}

// Puts the recorded segments back as they were and selects the objects again.
void restoreSnapshots(CmGraphDoc* doc, const std::vector<UNDO>& records) {
    std::set<INT4> restored;
    for (const UNDO& r : records) {
        if (!restored.insert(r.lOwner).second)
            continue;
        const std::string path = gfx::segmentPath(static_cast<gfx::Key>(r.lOwner));
        if (path.empty())
            continue;
        gfx::flushContents(path, "everything");
        gfx::readMetafileText(r.sSnapshot, path);
    }
    doc->mClearSelection();
    for (const UNDO& r : records) {
        const auto items = itemsOf(static_cast<gfx::Key>(r.lOwner));
        if (r.iIndex >= 0 && static_cast<size_t>(r.iIndex) < items.size())
            mSelectObject(doc, static_cast<INT4>(items[static_cast<size_t>(r.iIndex)]));
    }
    mEndNewSelection(doc);
}

// ---- geometry ----

Points pointsOf(INT4 key) {
    const auto item = gfx::showGeometry(static_cast<gfx::Key>(key));
    return item ? item->points.toVector() : Points{};
}

// The vertices of a closed shape: a last point that repeats the first is not one of them.
size_t distinctVertices(const Points& p) {
    if (p.size() >= 2 && p.back().x == p.front().x && p.back().y == p.front().y && p.back().z == p.front().z)
        return p.size() - 1;
    return p.size();
}

struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
};

Box boxOf(INT4 key, INT4 kind) {
    Box b;
    mGetObjectBox(key, kind, b.left, b.bottom, b.right, b.top);
    return b;
}

// Points of the segment `owner` converted from one of its coordinate spaces to another; empty when
// the segment is gone.
Points convertIn(gfx::Key owner, std::string_view from, const Points& points, std::string_view to) {
    if (points.empty() || owner == 0 || !gfx::openSegmentByKey(owner))
        return {};
    Points out = gfx::convertPosition(from, points, to);
    gfx::closeSegment();
    return out.size() == points.size() ? out : Points{};
}

// The offset, in an object's own coordinates, that moves it by (dx, dy) window pixels. Each
// segment has a coordinate system of its own (a data point's is its data region's, an
// annotation's the window's), so the offset is found in the object's segment where its first
// point lies on the screen.
gfx::Point offsetForPixels(INT4 key, float dx, float dy) {
    const Points p = pointsOf(key);
    if ((dx == 0 && dy == 0) || p.empty())
        return {0, 0, 0};
    const gfx::Key owner = ownerOf(key);
    Points px = convertIn(owner, "object", {p[0]}, "outer pixels");
    if (px.empty())
        return {0, 0, 0};
    px[0].x += dx;
    px[0].y += dy;
    const Points back = convertIn(owner, "outer pixels", px, "object");
    return back.empty() ? gfx::Point{0, 0, 0} : gfx::Point{back[0].x - p[0].x, back[0].y - p[0].y, 0};
}

// A box in window pixels: x grows to the right, y downward (top < bottom).
struct PixelBox {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// An object's box (an ellipse's by its corners) as it lies in the window.
PixelBox pixelBoxOf(INT4 key, INT4 kind) {
    const Box b = boxOf(key, kind);
    const Points px =
        convertIn(ownerOf(key), "object", {{b.left, b.bottom, 0}, {b.right, b.top, 0}}, "outer pixels");
    if (px.size() != 2)
        return {};
    return {std::min(px[0].x, px[1].x), std::max(px[0].x, px[1].x), std::min(px[0].y, px[1].y),
            std::max(px[0].y, px[1].y)};
}

// Each selected object's box in window pixels.
std::vector<PixelBox> pixelBoxesOf(const std::vector<SELECT>& selection) {
    std::vector<PixelBox> boxes;
    for (const SELECT& s : selection)
        boxes.push_back(pixelBoxOf(s.lKey, s.iKind));
    return boxes;
}

// The box that holds all the boxes (at least one).
PixelBox unionOf(const std::vector<PixelBox>& boxes) {
    PixelBox u = boxes.front();
    for (const PixelBox& b : boxes)
        u = {std::min(u.left, b.left), std::max(u.right, b.right), std::min(u.top, b.top),
             std::max(u.bottom, b.bottom)};
    return u;
}

// Points of an object's segment changed where they lie in the window: brought to window pixels,
// changed there by `change` and brought back (each keeping its depth). Empty when they cannot be.
template <class Change> Points changedInPixels(gfx::Key owner, const Points& points, Change change) {
    Points px = convertIn(owner, "object", points, "outer pixels");
    if (px.empty())
        return {};
    change(px);
    Points back = convertIn(owner, "outer pixels", px, "object");
    for (size_t i = 0; i < back.size(); ++i)
        back[i].z = points[i].z;
    return back;
}

// Inserts the shape of `kind` into the open segment.
gfx::Key insertShape(INT4 kind, const Points& p, const gfx::Item* was) {
    switch (kind) {
    case 1:
        return p.empty() ? 0 : gfx::insertMarker(p[0]);
    case 3:
    case 6:
        return gfx::insertPolygon(p);
    case 4:
        return gfx::insertPolyline(p);
    case 5:
        return p.size() < 3 ? 0 : gfx::insertEllipse(p[0], p[1], p[2]);
    case 7:
        return was != nullptr ? gfx::insertMesh(was->rows, was->columns, p) : 0;
    default:
        return 0;
    }
}

// The object replaced by one of the same kind with new points, in its own segment; its new key.
INT4 replaceObject(INT4 key, INT4 kind, const Points& points) {
    const auto item = gfx::showGeometry(static_cast<gfx::Key>(key));
    const gfx::Key owner = ownerOf(key);
    if (!item || owner == 0)
        return key;
    if (kind == 9) {
        if (!points.empty())
            gfx::moveText(static_cast<gfx::Key>(key), points[0]);
        return key;
    }
    if (!gfx::openSegmentByKey(owner))
        return key;
    gfx::deleteByKey(static_cast<gfx::Key>(key));
    // a marker list stays one, each point with its value
    const gfx::Key made = item->kind != gfx::Kind::MarkerList ? insertShape(kind, points, &*item)
                          : item->values.empty()
                              ? gfx::insertMarkerList(points, item->firstValue, item->valueStep)
                              : gfx::insertMarkerList(points, item->values);
    if (kind == 4 && made != 0)
        mDrawArrowHeads(made, mReadLineAttribute(false)); // the heads follow the line's ends
    gfx::closeSegment();
    return static_cast<INT4>(made);
}

// The text lines of a text object (the text items of its segment) moved by (dx, dy).
void offsetTextLines(gfx::Key owner, float dx, float dy) {
    for (const gfx::Key line : itemsOf(owner, "text")) {
        const auto item = gfx::showGeometry(line);
        if (item && !item->points.empty())
            gfx::moveText(line, {item->points[0].x + dx, item->points[0].y + dy, item->points[0].z});
    }
}

// Moves one object by (dx, dy); its new key.
INT4 offsetObject(INT4 key, INT4 kind, float dx, float dy) {
    Points p = pointsOf(key);
    for (gfx::Point& q : p) {
        q.x += dx;
        q.y += dy;
    }
    if (kind == 6)
        offsetTextLines(ownerOf(key), dx, dy);
    return replaceObject(key, kind, p);
}

bool anyMarked(const std::vector<SELECT>& selection, std::string_view option) {
    return std::any_of(selection.begin(), selection.end(),
                       [option](const SELECT& s) { return integerOption(ownerOf(s.lKey), option) != 0; });
}

} // namespace

INT4 mSelectedWithOption(const CmGraphDoc* doc, std::string_view option) {
    if (doc == nullptr)
        return 0;
    const auto& selection = doc->mGetSelection();
    return static_cast<INT4>(std::count_if(selection.begin(), selection.end(), [option](const SELECT& s) {
        return integerOption(ownerOf(s.lKey), option) != 0;
    }));
}

namespace {

// The user is told why nothing moves: 3-D objects never move, data display elements not while
// they are locked.
void tellLocked(CmGraphDoc* doc, bool threeD) {
    const std::string text =
        threeD ? editOpsStringOf(STR_3D_LOCKED, "Sorry. 3D objects cannot be moved.")
               : editOpsStringOf(STR_DATA_LOCKED, "Please unlock data display elements before moving them.");
    host::showMessageBox(doc->mGetViewWindow(), text, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

// Points in window pixels turned by `degrees` to the left, as seen, about `centre`. Pixels grow
// downward, so the turn is clockwise in their own axes. Quarter turns are exact.
void turnPixels(Points& points, float degrees, gfx::Point centre) {
    double cosine = 0, sine = 0;
    if (std::fmod(degrees, 90.0f) == 0) {
        static const double quarter[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const int n = ((static_cast<int>(degrees / 90) % 4) + 4) % 4;
        cosine = quarter[n][0];
        sine = quarter[n][1];
    } else {
        const double a = degrees * M_PI / 180.0;
        cosine = std::cos(a);
        sine = std::sin(a);
    }
    for (gfx::Point& q : points) {
        const double dx = q.x - centre.x, dy = q.y - centre.y;
        q.x = static_cast<float>(centre.x + dx * cosine + dy * sine);
        q.y = static_cast<float>(centre.y - dx * sine + dy * cosine);
    }
}

INT4 wholeAngle(double a) {
    return ((static_cast<INT4>(std::trunc(a)) % 360) + 360) % 360;
}

void setAngleOf(gfx::Key owner, INT4 angle) {
    if (!gfx::openSegmentByKey(owner))
        return;
    mSetUserInteger("Angle", angle);
    gfx::closeSegment();
}

void setTextDirection(INT4 angle) {
    const double a = angle * 3.14159 / 180.0;
    switch (angle) {
    case 0:
        gfx::setTextPath(1, 0, 0);
        break;
    case 90:
        gfx::setTextPath(0, 1, 0);
        break;
    case 180:
        gfx::setTextPath(-1, 0, 0);
        break;
    case 270:
        gfx::setTextPath(0, -1, 0);
        break;
    default:
        gfx::setTextPath(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0);
    }
    gfx::setTextAlignment(angle < 90 ? "<v" : angle < 180 ? ">v" : angle < 270 ? ">^" : "<^");
}

// Rotates one object about `centre`; its new key.
INT4 rotateObject(INT4 key, INT4 kind, float degrees, gfx::Point centre) {
    // A marker keeps its look; a text item shares its segment's text path with the texts beside
    // it (tick labels, titles), so it is not turned either.
    if (kind == 1 || kind == 9)
        return key;
    // Turned as it looks in the window, whatever the proportions of its segment's coordinates:
    // its points, the positions of a text object's lines and the centre, all in window pixels.
    const gfx::Key owner = ownerOf(key);
    Points p = pointsOf(key);
    const size_t count = p.size();
    std::vector<gfx::Key> lines;
    if (kind == 6)
        for (const gfx::Key line : itemsOf(owner, "text")) {
            const auto item = gfx::showGeometry(line);
            if (item && !item->points.empty()) {
                lines.push_back(line);
                p.push_back(item->points[0]);
            }
        }
    p.push_back(centre);
    p = changedInPixels(owner, p, [degrees](Points& px) {
        const gfx::Point c = px.back();
        turnPixels(px, degrees, c);
    });
    if (p.size() < count + lines.size())
        return key;
    for (size_t i = 0; i < lines.size(); ++i)
        gfx::moveText(lines[i], p[count + i]);
    p.resize(count);
    const INT4 made = replaceObject(key, kind, p);
    const INT4 angle = wholeAngle(realOption(owner, "Angle") + degrees + 360);
    setAngleOf(owner, angle);
    if ((kind == 6 || kind == 9) && gfx::openSegmentByKey(owner)) {
        setTextDirection(angle);
        gfx::closeSegment();
    }
    return made;
}

gfx::Point centreOf(INT4 key, INT4 kind) {
    if (kind == 5) {
        const Points p = pointsOf(key);
        if (!p.empty())
            return p[0];
    }
    const Box b = boxOf(key, kind);
    return {(b.left + b.right) / 2, (b.bottom + b.top) / 2, 0};
}

// The corner of a text object's frame (turned by `angle` degrees) from which its text starts;
// the first of equal points wins.
gfx::Point textUpperLeft(const Points& p, INT4 angle) {
    if (p.empty())
        return {};
    const auto pick = [&](auto better) {
        gfx::Point chosen = p[0];
        for (const gfx::Point& q : p)
            if (better(q, chosen))
                chosen = q;
        return chosen;
    };
    float left = p[0].x, right = p[0].x, bottom = p[0].y, top = p[0].y;
    for (const gfx::Point& q : p) {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        bottom = std::min(bottom, q.y);
        top = std::max(top, q.y);
    }
    const float z = p[0].z;
    if (angle < 90)
        return pick([](gfx::Point a, gfx::Point b) { return a.x < b.x; });
    if (angle == 90)
        return {left, bottom, z};
    if (angle < 180)
        return pick([](gfx::Point a, gfx::Point b) { return a.y < b.y; });
    if (angle == 180)
        return {right, bottom, z};
    if (angle < 270)
        return pick([](gfx::Point a, gfx::Point b) { return a.x > b.x; });
    if (angle == 270)
        return {right, top, z};
    return pick([](gfx::Point a, gfx::Point b) { return a.y > b.y; });
}

// ---- text objects ----

std::string rawTextOf(gfx::Key owner) {
    const std::string path = gfx::segmentPath(owner) + "/raw";
    if (gfx::segmentKey(path) == 0)
        return {};
    std::string text;
    gfx::beginContentsSearch(path, "text");
    gfx::ContentsItem item;
    if (gfx::findContents(item))
        if (const auto g = gfx::showGeometry(item.key))
            text = g->text;
    gfx::endContentsSearch();
    return text;
}

// Lays the open text object segment's text out in the frame (left, top, right) and draws the frame;
// the frame's key.
gfx::Key layOutText(CmGraphDoc* doc, std::string text, float left, float top, float right, float z) {
    float bottom = top;
    mFillText(doc, text, top, left, bottom, right);
    return gfx::insertPolygon({{left, top, z}, {right, top, z}, {right, bottom, z}, {left, bottom, z}});
}

// A new text object in the open (new) segment: its attributes, raw text and lines; the frame.
gfx::Key makeTextObject(CmGraphDoc* doc, const TEXTATTRIBUTE& attributes, const std::string& text, float left,
                        float top, float right, float z) {
    gfx::setVisibility("polygons=off, faces=off, edges=off");
    gfx::setSelectability("polygons=on!,text=off");
    mApplyTextAttribute(attributes);
    gfx::setTextAlignment("<v");
    gfx::openSegment("raw");
    gfx::setVisibility("off");
    gfx::insertText({0, 0, 0}, text);
    gfx::closeSegment();
    return layOutText(doc, text, left, top, right, z);
}

// ---- clip blocks ----

constexpr INT4 kClipVersion = 1;
constexpr size_t kHeaderSize = 24, kRecordFixed = 40;

size_t attributeSize(INT4 kind) {
    switch (kind) {
    case 1:
        return 36;
    case 3:
    case 5:
    case 7:
        return 76;
    case 4:
        return 44;
    case 6:
    case 9:
        return 28;
    default:
        return 0;
    }
}

static_assert(sizeof(MARKERATTRIBUTE) == 36 && sizeof(LINEATTRIBUTE) == 44 && sizeof(TEXTATTRIBUTE) == 28,
              "attribute records keep their clipboard sizes");

template <typename T> void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <typename T> T get(const std::string& in, size_t at) {
    T value{};
    if (at + sizeof(T) <= in.size())
        std::memcpy(&value, in.data() + at, sizeof(T));
    return value;
}

// The 76 bytes of a fill record.
void putFill(std::string& out, const FILLATTRIBUTE& f) {
    put(out, f.fAngle);
    put(out, f.edge);
    put(out, f.iPattern);
    put(out, INT2{0});
    put(out, f.bPatternSet);
    put(out, f.faceColor);
    put(out, f.bFacesVisible);
    put(out, static_cast<INT2>(f.bVisibilitySet ? 1 : 0));
    put(out, f.iPolygon);
    put(out, f.iSolidFill);
    put(out, INT2{0});
}

FILLATTRIBUTE getFill(const std::string& in, size_t at) {
    FILLATTRIBUTE f;
    f.fAngle = get<float>(in, at);
    std::memcpy(&f.edge, in.data() + at + 4, sizeof(LINEATTRIBUTE));
    f.iPattern = get<INT2>(in, at + 48);
    f.bPatternSet = get<INT4>(in, at + 52);
    f.faceColor.bSet = get<INT4>(in, at + 56);
    f.faceColor.iIndex = get<INT2>(in, at + 60);
    f.bFacesVisible = get<INT4>(in, at + 64);
    f.bVisibilitySet = get<INT2>(in, at + 68) != 0;
    f.iPolygon = get<INT2>(in, at + 70);
    f.iSolidFill = get<INT2>(in, at + 72);
    return f;
}

// Records of our own block are read back field by field, so that a flag of any value reads as
// a flag.
template <typename T> T getRecord(const std::string& in, size_t at) {
    T value{};
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, in.data() + at, sizeof(T));
    if constexpr (std::is_same_v<T, MARKERATTRIBUTE>)
        bytes[32] = bytes[32] != 0 ? 1 : 0;
    if constexpr (std::is_same_v<T, LINEATTRIBUTE>)
        bytes[32] = bytes[32] != 0 ? 1 : 0;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

struct ClipObject {
    INT4 kind = 0;
    Points points;
    INT4 rows = 0;
    float window[4] = {-1, 1, -1, 1};
    MARKERATTRIBUTE marker;
    LINEATTRIBUTE line;
    FILLATTRIBUTE fill;
    TEXTATTRIBUTE text;
    std::string string;
};

// The object as a clip record reads it: points, window, attributes and text of its segment.
ClipObject readObject(const SELECT& s) {
    ClipObject o;
    o.kind = s.iKind;
    const auto item = gfx::showGeometry(static_cast<gfx::Key>(s.lKey));
    if (item) {
        o.points = item->points.toVector();
        o.rows = item->rows;
        if (s.iKind == 9)
            o.string = item->text;
    }
    const gfx::Key owner = ownerOf(s.lKey);
    if (s.iKind == 6)
        o.string = rawTextOf(owner);
    if (gfx::openSegmentByKey(owner)) {
        if (const auto w = gfx::showWindow()) {
            o.window[0] = w->left;
            o.window[1] = w->right;
            o.window[2] = w->bottom;
            o.window[3] = w->top;
        }
        switch (s.iKind) {
        case 1:
            o.marker = mReadMarkerAttribute();
            break;
        case 3:
        case 5:
        case 7:
            o.fill = mReadFillAttribute();
            o.fill.edge.bMesh = s.iKind == 7 ? 1 : 0;
            break;
        case 4:
            o.line = mReadLineAttribute(false);
            break;
        case 6:
        case 9:
            o.text = mReadTextAttribute();
            break;
        default:
            break;
        }
        gfx::closeSegment();
    }
    return o;
}

// A new annotation object made from `o` moved by (dx, dy); its key (0 when it cannot be made).
INT4 editOpsCreateObject(CmGraphDoc* doc, const ClipObject& o, float dx, float dy) {
    Points p = o.points;
    for (gfx::Point& q : p) {
        q.x += dx;
        q.y += dy;
    }
    // A record whose points cannot make its kind makes nothing (and no empty segment).
    const size_t n = p.size();
    const bool fits = o.kind == 1 || o.kind == 9 || o.kind == 6 ? n >= 1
                      : o.kind == 3                             ? n >= 3
                      : o.kind == 4                             ? n >= 2
                      : o.kind == 5                             ? n == 3
                      : o.kind == 7 ? o.rows > 0 && n % static_cast<size_t>(o.rows) == 0 && n > 0
                                    : false;
    if (!fits)
        return 0;
    mOpenNextAnnotationSegment(doc);
    if (!(o.window[0] == -1 && o.window[1] == 1 && o.window[2] == -1 && o.window[3] == 1))
        gfx::setWindow(o.window[0], o.window[1], o.window[2], o.window[3]);
    gfx::Key key = 0;
    switch (o.kind) {
    case 1:
        mApplyMarkerAttribute(o.marker);
        key = n == 1 ? gfx::insertMarker(p[0]) : gfx::insertMarkerList(p, 0, 0); // a plot's markers
        break;
    case 3:
    case 5:
        mApplyFillAttribute(o.fill);
        key = insertShape(o.kind, p, nullptr);
        break;
    case 7:
        mApplyFillAttribute(o.fill);
        key = gfx::insertMesh(o.rows, static_cast<int>(n) / o.rows, p);
        break;
    case 4:
        mApplyLineAttribute(o.line, false);
        key = gfx::insertPolyline(p);
        mDrawArrowHeads(key, o.line);
        break;
    case 6: {
        float left = p[0].x, right = p[0].x, top = p[0].y;
        for (const gfx::Point& q : p) {
            left = std::min(left, q.x);
            right = std::max(right, q.x);
            top = std::max(top, q.y);
        }
        key = makeTextObject(doc, o.text, o.string.empty() ? std::string(" ") : o.string, left, top, right,
                             p[0].z);
        break;
    }
    case 9:
        mApplyTextAttribute(o.text);
        key = gfx::insertText(p[0], o.string);
        break;
    default:
        mAssert("false", __FILE__, __LINE__);
        break;
    }
    gfx::closeSegment();
    return static_cast<INT4>(key);
}

void writeObject(std::string& out, const ClipObject& o, INT4 owner) {
    const size_t extra = o.kind == 6 || o.kind == 9 ? o.string.size() + 1 : 0;
    put(out, owner);
    put(out, static_cast<INT4>(extra));
    put(out, static_cast<INT4>(attributeSize(o.kind)));
    put(out, static_cast<INT4>(o.points.size()));
    put(out, static_cast<INT4>(o.kind == 7 ? o.rows : 0));
    put(out, static_cast<INT2>(o.kind));
    put(out, INT2{0});
    for (const float w : o.window)
        put(out, w);
    for (const gfx::Point& q : o.points) {
        put(out, q.x);
        put(out, q.y);
        put(out, q.z);
    }
    switch (o.kind) {
    case 1:
        put(out, o.marker);
        break;
    case 3:
    case 5:
    case 7:
        putFill(out, o.fill);
        break;
    case 4:
        put(out, o.line);
        break;
    default:
        put(out, o.text);
        break;
    }
    if (extra > 0) {
        out += o.string;
        out += '\0';
    }
}

// The records of a block; false when it is not a block of ours or is cut short.
// A block may come from another program: what it holds must be numbers the kit can place and
// scale (no infinity, no NaN, nothing past a million graph units, no window of no width or height).
bool soundNumber(float v, float limit = 1e6f) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

bool soundObject(const ClipObject& o) {
    for (const gfx::Point& q : o.points)
        if (!soundNumber(q.x) || !soundNumber(q.y) || !soundNumber(q.z))
            return false;
    for (const float w : o.window)
        if (!soundNumber(w))
            return false;
    if (o.window[0] == o.window[1] || o.window[2] == o.window[3])
        return false;
    const float angles[] = {o.marker.fAngle, o.line.fAngle, o.fill.fAngle, o.fill.edge.fAngle, o.text.fAngle};
    for (const float a : angles)
        if (!soundNumber(a))
            return false;
    const float sizes[] = {o.marker.fSize, o.line.fWeight, o.fill.edge.fWeight, o.text.fSize};
    for (const float size : sizes)
        if (!soundNumber(size, 1000.0f))
            return false;
    return o.rows >= 0;
}

bool readBlock(const std::string& block, std::vector<ClipObject>& objects) {
    if (block.size() < kHeaderSize)
        return false;
    const INT4 count = get<INT4>(block, 4);
    size_t at = static_cast<size_t>(std::max(get<INT4>(block, 8), 0));
    for (INT4 i = 0; i < count; ++i) {
        if (at + kRecordFixed > block.size())
            return false;
        ClipObject o;
        const INT4 extra = get<INT4>(block, at + 4), attributes = get<INT4>(block, at + 8),
                   n = get<INT4>(block, at + 12);
        o.rows = get<INT4>(block, at + 16);
        o.kind = get<INT2>(block, at + 20);
        for (int k = 0; k < 4; ++k)
            o.window[k] = get<float>(block, at + 24 + 4 * static_cast<size_t>(k));
        if (extra < 0 || n < 0 || n > 1000000 || static_cast<size_t>(attributes) != attributeSize(o.kind))
            return false;
        const size_t pointsAt = at + kRecordFixed, attributesAt = pointsAt + 12 * static_cast<size_t>(n);
        const size_t end = attributesAt + static_cast<size_t>(attributes) + static_cast<size_t>(extra);
        if (end > block.size())
            return false;
        for (INT4 k = 0; k < n; ++k) {
            const size_t q = pointsAt + 12 * static_cast<size_t>(k);
            o.points.push_back({get<float>(block, q), get<float>(block, q + 4), get<float>(block, q + 8)});
        }
        switch (o.kind) {
        case 1:
            o.marker = getRecord<MARKERATTRIBUTE>(block, attributesAt);
            break;
        case 3:
        case 5:
        case 7:
            o.fill = getFill(block, attributesAt);
            break;
        case 4:
            o.line = getRecord<LINEATTRIBUTE>(block, attributesAt);
            break;
        default:
            o.text = getRecord<TEXTATTRIBUTE>(block, attributesAt);
            break;
        }
        if (extra > 0) {
            const char* s = block.data() + attributesAt + attributes;
            o.string.assign(s, strnlen(s, static_cast<size_t>(extra)));
        }
        if (!soundObject(o))
            return false;
        objects.push_back(std::move(o));
        at = end;
    }
    return true;
}

// Objects made as a new selection with one Undo that takes them away again.
void selectCreated(CmGraphDoc* doc, const std::vector<INT4>& keys) {
    doc->mClearSelection();
    std::vector<INT4> made;
    for (const INT4 key : keys)
        if (key != 0)
            made.push_back(key);
    if (UNDO* records =
            CmGraphDoc::mStartNewUndo(static_cast<INT4>(made.size()), STR_UNDO_CREATE, GE_UNDO_CREATE)) {
        for (size_t i = 0; i < made.size(); ++i) {
            records[i].lKey = made[i];
            records[i].iKind = static_cast<INT2>(mKindOfObject(made[i]));
            mSelectObject(doc, made[i]);
        }
        doc->mEndNewUndo();
    }
    mEndNewSelection(doc);
    doc->mSetGraphEdited(true);
}

} // namespace

// ---- objects ----

INT4 mKindOfObject(INT4 key) {
    const auto item = gfx::showGeometry(static_cast<gfx::Key>(key));
    if (!item)
        return 0;
    switch (item->kind) {
    case gfx::Kind::Marker:
    case gfx::Kind::MarkerList: // the markers of a plot's points held as one object
        return 1;
    case gfx::Kind::Polygon: {
        const gfx::Key owner = ownerOf(key);
        if (owner == 0 || !gfx::openSegmentByKey(owner))
            return 3;
        const auto value = gfx::showOneUserOption("Polygon");
        gfx::closeSegment();
        return value && std::atoi(value->c_str()) == 3 ? 6 : 3;
    }
    case gfx::Kind::Line:
    case gfx::Kind::Polyline:
        return 4;
    case gfx::Kind::Ellipse:
        return 5;
    case gfx::Kind::Mesh:
        return 7;
    case gfx::Kind::Text:
        return 9;
    default:
        return 0;
    }
}

void mSelectObject(CmGraphDoc* doc, INT4 key) {
    SELECT object;
    object.lKey = key;
    object.lOwner = static_cast<INT4>(ownerOf(key));
    object.iKind = mKindOfObject(key);
    if (object.iKind != 0)
        doc->mAddToSelection(object);
}

void mEndNewSelection(CmGraphDoc* doc) {
    if (doc == nullptr)
        return;
    CmGraphDoc::mDisableAttributePalette();
    if (doc->mSelectCount(1) > 0)
        CmGraphDoc::mEnableMarkerPalette();
    if (doc->mSelectCount(0) > 0)
        CmGraphDoc::mEnableTextPalette();
    if (doc->mSelectCount(2) > 0)
        CmGraphDoc::mEnableLinePalette();
    if (doc->mSelectCount(3) > 0) {
        CmGraphDoc::mEnableFillPalette();
        CmGraphDoc::mEnableEdgePalette();
    }
}

std::vector<EditPoint> mGetObjectPoints(INT4 key) {
    std::vector<EditPoint> out;
    for (const gfx::Point& p : pointsOf(key))
        out.push_back({p.x, p.y, p.z});
    return out;
}

void mGetObjectBox(INT4 key, INT4 kind, float& left, float& bottom, float& right, float& top) {
    const Points p = pointsOf(key);
    left = bottom = right = top = 0;
    if (p.empty())
        return;
    if (kind == 5 && p.size() >= 3) {
        // An axis-parallel ellipse's box; a turned one is boxed by its axis ends.
        float w = std::max(std::fabs(p[1].x - p[0].x), std::fabs(p[2].x - p[0].x));
        float h = std::max(std::fabs(p[1].y - p[0].y), std::fabs(p[2].y - p[0].y));
        left = p[0].x - w;
        right = p[0].x + w;
        bottom = p[0].y - h;
        top = p[0].y + h;
        return;
    }
    left = right = p[0].x;
    bottom = top = p[0].y;
    for (const gfx::Point& q : p) {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        bottom = std::min(bottom, q.y);
        top = std::max(top, q.y);
    }
}

bool mSelectionMayChange(CmGraphDoc* doc, bool moving, bool quiet) {
    const auto& selection = doc->mGetSelection();
    const bool threeD = moving && anyMarked(selection, "3D");
    const bool locked = threeD || (!doc->mIsDataUnlocked() && anyMarked(selection, "IsData"));
    if (locked && !quiet)
        tellLocked(doc, threeD);
    return !locked;
}

// ---- moving, aligning, rotating, flipping, reshaping ----

bool mGEMoveSelection(CmGraphDoc* doc, float dx, float dy) {
    if (!ready(doc) || doc->mGetSelection().empty() || (dx == 0 && dy == 0) ||
        !mSelectionMayChange(doc, true))
        return false;
    beginChange(doc, STR_UNDO_MOVE, GE_UNDO_MOVE);
    for (SELECT& s : doc->mSelectionEntries())
        s.lKey = offsetObject(s.lKey, s.iKind, dx, dy);
    endChange(doc);
    return true;
}

namespace {

// Moves each selected object by its own offset (in its segment's coordinates) as one Move of the
// undo list.
bool moveSelectionBy(CmGraphDoc* doc, const std::vector<gfx::Point>& offsets) {
    beginChange(doc, STR_UNDO_MOVE, GE_UNDO_MOVE);
    auto& entries = doc->mSelectionEntries();
    for (size_t i = 0; i < entries.size() && i < offsets.size(); ++i)
        if (offsets[i].x != 0 || offsets[i].y != 0)
            entries[i].lKey = offsetObject(entries[i].lKey, entries[i].iKind, offsets[i].x, offsets[i].y);
    endChange(doc);
    return true;
}

} // namespace

bool mGEMoveSelectionByPixels(CmGraphDoc* doc, float dx, float dy) {
    if (!ready(doc) || doc->mGetSelection().empty() || (dx == 0 && dy == 0) ||
        !mSelectionMayChange(doc, true))
        return false;
    std::vector<gfx::Point> offsets;
    for (const SELECT& s : doc->mGetSelection())
        offsets.push_back(offsetForPixels(s.lKey, dx, dy));
    return moveSelectionBy(doc, offsets);
}

bool mNudgeObject(CmGraphDoc* doc, INT4 dx, INT4 dy, bool ctrl, bool shift) {
    if (!ready(doc) || doc->mGetSelection().empty() || doc->mGetOptiPlot() != 0)
        return false;
    gfx::openSegment("?Current");
    const bool opti = mShowUserInteger("OptiPlot") != 0;
    gfx::closeSegment();
    if (opti)
        return false;
    const INT4 step = (ctrl ? 10 : 1) * (shift ? 5 : 1);
    return mGEMoveSelectionByPixels(doc, static_cast<float>(dx * step), static_cast<float>(dy * step));
}

bool mGEAlignObjects(CmGraphDoc* doc, bool page, INT4 horizontal, INT4 vertical) {
    if (!ready(doc) || doc->mGetSelection().empty() || (horizontal == 0 && vertical == 0) ||
        !mSelectionMayChange(doc, true))
        return false;
    // The objects are compared as they look in the window: a data point's coordinates are its
    // data region's and an annotation's the window's, so every box is taken in window pixels in
    // the object's own segment, and each object's offset in pixels is brought back there.
    const auto& selection = doc->mGetSelection();
    const std::vector<PixelBox> boxes = pixelBoxesOf(selection);
    const PixelBox u = unionOf(boxes);
    // the page: the window's top left corner and its mirror about the window's centre
    PixelBox pageBox;
    if (page) {
        gfx::openSegment("?Current");
        const auto corner = gfx::convertPosition("outer pixels", {{0, 0, 0}}, "object");
        const gfx::Point c = corner.empty() ? gfx::Point{0, 0, 0} : corner[0];
        const auto px = gfx::convertPosition("object", {{c.x, c.y, 0}, {-c.x, -c.y, 0}}, "outer pixels");
        gfx::closeSegment();
        if (px.size() == 2)
            pageBox = {std::min(px[0].x, px[1].x), std::max(px[0].x, px[1].x), std::min(px[0].y, px[1].y),
                       std::max(px[0].y, px[1].y)};
    }
    // horizontally 1 left, 2 centre, 3 right; vertically 1 bottom, 2 centre, 3 top
    const auto edgeX = [horizontal](const PixelBox& b) {
        return horizontal == 1 ? b.left : horizontal == 2 ? (b.left + b.right) / 2 : b.right;
    };
    const auto edgeY = [vertical](const PixelBox& b) {
        return vertical == 1 ? b.bottom : vertical == 2 ? (b.top + b.bottom) / 2 : b.top;
    };
    std::vector<gfx::Point> offsets;
    for (size_t i = 0; i < selection.size(); ++i) {
        float dx = 0, dy = 0;
        if (horizontal != 0)
            dx = page ? edgeX(pageBox) - edgeX(u) : edgeX(u) - edgeX(boxes[i]);
        if (vertical != 0)
            dy = page ? edgeY(pageBox) - edgeY(u) : edgeY(u) - edgeY(boxes[i]);
        gfx::Point offset = offsetForPixels(selection[i].lKey, dx, dy);
        if (horizontal == 0)
            offset.x = 0;
        if (vertical == 0)
            offset.y = 0;
        offsets.push_back(offset);
    }
    return moveSelectionBy(doc, offsets);
}

bool mGEAlign(CmGraphDoc* doc) {
    if (!ready(doc) || doc->mGetSelection().empty())
        return false;
    ALIGNDLGINFO info = doc->mAlignInfo();
    if (mGEAlignDialog(doc->mGetViewWindow(), info) == 0 || (!info.bHorizontal && !info.bVertical))
        return false;
    doc->mAlignInfo() = info;
    return mGEAlignObjects(doc, info.iRelativeToPage != 0, info.bHorizontal ? info.iHorizontal : 0,
                           info.bVertical ? info.iVertical : 0);
}

bool mGERotate(CmGraphDoc* doc, float degrees) {
    if (!ready(doc) || doc->mGetSelection().empty() || !std::isfinite(degrees) || degrees == 0 ||
        !mSelectionMayChange(doc, true))
        return false;
    beginChange(doc, STR_UNDO_ROTATE, GE_UNDO_ROTATE);
    for (SELECT& s : doc->mSelectionEntries())
        s.lKey = rotateObject(s.lKey, s.iKind, degrees, centreOf(s.lKey, s.iKind));
    endChange(doc);
    return true;
}

bool mDoRotateCommand(CmGraphDoc* doc, UINT4 id) {
    static const std::map<UINT4, float> angles = {{48035, 15},  {48040, 30},  {48045, 45},  {48050, 60},
                                                  {48055, 90},  {48065, -15}, {48070, -30}, {48075, -45},
                                                  {48080, -60}, {48085, -90}};
    if (!ready(doc))
        return false;
    float degrees = 0;
    if (id == 48060 || id == 48090) {
        ROTATEDLGINFO info;
        const std::string caption =
            editOpsStringOf(id == 48060 ? 23017 : 23016, id == 48060 ? "Rotate Left" : "Rotate Right");
        std::snprintf(info.szCaption, sizeof info.szCaption, "%s", caption.c_str());
        info.lHelpContext = id == 48060 ? 55409 : 55410;
        if (mGERotateDialog(doc->mGetViewWindow(), info) == 0)
            return false;
        degrees = id == 48060 ? info.fAngle : -info.fAngle;
    } else if (const auto at = angles.find(id); at != angles.end()) {
        degrees = at->second;
    } else {
        mAssert("false", __FILE__, __LINE__);
        return false;
    }
    return mGERotate(doc, degrees);
}

namespace {

// Where the selection's box lies along the axis of a flip, in each selected object's own
// coordinates: its low and high edges.
struct MirrorEdges {
    double low = 0, high = 0;
};

// The selection's box in the coordinates of each object's segment. Objects whose segments lie
// alike in the window (the annotations, the points of one data region) form a group; a group
// holding an edge of the whole box keeps that edge as its own coordinate, exactly, and takes the
// other from the box in window pixels brought into its coordinates in double precision.
std::vector<MirrorEdges> mirrorEdges(const std::vector<SELECT>& selection, bool horizontal) {
    struct Group {
        double scale = 1, offset = 0; // window pixel = coordinate * scale + offset
        float low = 0, high = 0;      // the group's own box
        double pixel(double v) const { return v * scale + offset; }
    };
    std::vector<Group> groups;
    std::vector<size_t> groupOf;
    for (const SELECT& s : selection) {
        Group mine;
        if (const gfx::Key owner = ownerOf(s.lKey); owner != 0 && gfx::openSegmentByKey(owner)) {
            const gfx::PixelMapping m = gfx::objectToPixels();
            gfx::closeSegment();
            mine.scale = horizontal ? m.scaleX : m.scaleY;
            mine.offset = horizontal ? m.offsetX : m.offsetY;
        }
        const Box b = boxOf(s.lKey, s.iKind);
        mine.low = horizontal ? b.left : b.bottom;
        mine.high = horizontal ? b.right : b.top;
        size_t g = 0;
        while (g < groups.size() && !(groups[g].scale == mine.scale && groups[g].offset == mine.offset))
            ++g;
        if (g == groups.size()) {
            groups.push_back(mine);
        } else {
            groups[g].low = std::min(groups[g].low, mine.low);
            groups[g].high = std::max(groups[g].high, mine.high);
        }
        groupOf.push_back(g);
    }
    double first = groups[0].pixel(groups[0].low), last = first;
    for (const Group& g : groups)
        for (const double v : {g.pixel(g.low), g.pixel(g.high)}) {
            first = std::min(first, v);
            last = std::max(last, v);
        }
    std::vector<MirrorEdges> edges;
    for (const size_t g : groupOf) {
        const Group& group = groups[g];
        if (group.scale == 0) { // a window of no size: the group's own box
            edges.push_back({group.low, group.high});
            continue;
        }
        // (pixels grow downward, coordinates upward: the low edge is then the last pixel)
        const double lowPixel = group.scale > 0 ? first : last, highPixel = group.scale > 0 ? last : first;
        edges.push_back(
            {group.pixel(group.low) == lowPixel ? group.low : (lowPixel - group.offset) / group.scale,
             group.pixel(group.high) == highPixel ? group.high : (highPixel - group.offset) / group.scale});
    }
    return edges;
}

// The last flip: the objects it made and the points each was made from. A mirror's points are
// rounded to the kit's floats, and a point that the mirror takes where coordinates are coarser
// (further from 0) cannot come back to its last bit; so a flip the same way of the very objects
// the last flip made gives them back their points from before it.
struct LastFlip {
    const CmGraphDoc* doc = nullptr;
    bool horizontal = false;
    std::vector<INT4> keys;
    std::vector<Points> from, to;
};
LastFlip g_lastFlip;

// Whether the selection is what the last flip the same way made of it, untouched since.
bool undoesLastFlip(const CmGraphDoc* doc, bool horizontal) {
    const auto& selection = doc->mGetSelection();
    if (g_lastFlip.doc != doc || g_lastFlip.horizontal != horizontal ||
        g_lastFlip.keys.size() != selection.size())
        return false;
    for (size_t i = 0; i < selection.size(); ++i)
        if (selection[i].lKey != g_lastFlip.keys[i] || pointsOf(selection[i].lKey) != g_lastFlip.to[i])
            return false;
    return true;
}

} // namespace

bool mGEFlip(CmGraphDoc* doc, bool horizontal) {
    if (!ready(doc) || doc->mGetSelection().empty() || !mSelectionMayChange(doc, true))
        return false;
    // The selection is mirrored as it looks in the window, about the middle of the box of all its
    // objects in window pixels; each object's points are mirrored in its own segment's
    // coordinates (a data point's are its data region's, an annotation's the window's) between
    // the box's edges there, so that a point on one edge goes exactly to the other whatever the
    // window's size. A second flip of what the first made gives back the points it began with.
    const bool back = undoesLastFlip(doc, horizontal);
    const std::vector<MirrorEdges> edges =
        back ? std::vector<MirrorEdges>{} : mirrorEdges(doc->mGetSelection(), horizontal);
    LastFlip made{doc, horizontal, {}, {}, {}};
    beginChange(doc, STR_UNDO_FLIP, horizontal ? GE_UNDO_FLIP_H : GE_UNDO_FLIP_V);
    auto& selection = doc->mSelectionEntries();
    for (size_t i = 0; i < selection.size(); ++i) {
        SELECT& s = selection[i];
        const gfx::Key owner = ownerOf(s.lKey);
        const Points was = pointsOf(s.lKey);
        if (owner == 0 || was.empty())
            continue;
        Points p = was;
        if (back) {
            p = g_lastFlip.from[i];
        } else {
            for (gfx::Point& q : p) {
                float& v = horizontal ? q.x : q.y;
                v = static_cast<float>(edges[i].low + (edges[i].high - v));
            }
        }
        s.lKey = replaceObject(s.lKey, s.iKind, p);
        const INT4 angle = wholeAngle(360 - wholeAngle(realOption(owner, "Angle")));
        if (s.iKind != 1)
            setAngleOf(owner, angle);
        if (s.iKind == 6)
            s.lKey = mRefillText(doc, s.lKey);
        made.keys.push_back(s.lKey);
        made.from.push_back(was);
        made.to.push_back(pointsOf(s.lKey));
    }
    endChange(doc);
    // (an object whose segment was gone is left out: the next flip then works the mirror out)
    g_lastFlip = made.keys.size() == selection.size() ? std::move(made) : LastFlip{};
    return true;
}

bool mResizeObject(CmGraphDoc* doc, size_t index, EditPoint a, EditPoint b) {
    if (!ready(doc) || index >= doc->mGetSelection().size() || !mSelectionMayChange(doc, false))
        return false;
    SELECT& s = doc->mSelectionEntries()[index];
    const gfx::Key owner = ownerOf(s.lKey);
    const bool upright = wholeAngle(realOption(owner, "Angle")) % 90 == 0;
    if (!(s.iKind == 3 || s.iKind == 5 || s.iKind == 6) || !upright || a.x == b.x || a.y == b.y)
        return false;
    if (s.iKind == 3 && integerOption(owner, "Polygon") != 2)
        return false;
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    const Box was = boxOf(s.lKey, s.iKind);
    if (was.left == left && was.right == right && was.bottom == bottom && was.top == top)
        return false;
    const float z = pointsOf(s.lKey).empty() ? 0 : pointsOf(s.lKey)[0].z;
    beginChange(doc, STR_UNDO_RESIZE, GE_UNDO_RESIZE);
    Points p;
    if (s.iKind == 5) {
        const gfx::Point c{(left + right) / 2, (bottom + top) / 2, z};
        float sx = 1, sy = 1;
        editOpsStretching(sx, sy);
        const gfx::Point horizontal{right, c.y, z}, vertical{c.x, top, z};
        p = sy * (top - bottom) > sx * (right - left) ? Points{c, vertical, horizontal}
                                                      : Points{c, horizontal, vertical};
    } else {
        p = {{left, top, z}, {right, top, z}, {right, bottom, z}, {left, bottom, z}};
    }
    s.lKey = replaceObject(s.lKey, s.iKind, p);
    if (s.iKind == 6)
        s.lKey = mRefillText(doc, s.lKey);
    doc->mSetDuplicateOffset(false);
    endChange(doc);
    return true;
}

bool mAdjustVertex(CmGraphDoc* doc, size_t index, size_t vertex, EditPoint to) {
    if (!ready(doc) || index >= doc->mGetSelection().size() || !mSelectionMayChange(doc, false))
        return false;
    SELECT& s = doc->mSelectionEntries()[index];
    const Points p = pointsOf(s.lKey);
    if (!(s.iKind == 3 || s.iKind == 4) || vertex >= p.size() || (p[vertex].x == to.x && p[vertex].y == to.y))
        return false;
    beginChange(doc, STR_UNDO_ADJUST, GE_UNDO_ADJUST);
    const auto item = gfx::showGeometry(static_cast<gfx::Key>(s.lKey));
    if (item && item->kind == gfx::Kind::Line) {
        Points q = p;
        q[vertex] = {to.x, to.y, p[vertex].z};
        s.lKey = replaceObject(s.lKey, 4, q);
    } else {
        gfx::editPoints(static_cast<gfx::Key>(s.lKey), static_cast<int>(vertex), 1,
                        {{to.x, to.y, p[vertex].z}});
        // A polygon that repeats its first point at its end stays closed.
        if (s.iKind == 3 && vertex == 0 && distinctVertices(p) < p.size())
            gfx::editPoints(static_cast<gfx::Key>(s.lKey), static_cast<int>(p.size() - 1), 1,
                            {{to.x, to.y, p.back().z}});
        if (s.iKind == 4 && gfx::openSegmentByKey(ownerOf(s.lKey))) {
            mDrawArrowHeads(static_cast<gfx::Key>(s.lKey), mReadLineAttribute(false));
            gfx::closeSegment();
        }
    }
    if (s.iKind == 3 && gfx::openSegmentByKey(ownerOf(s.lKey))) {
        mSetUserInteger("Polygon", 1); // no longer a rectangle
        gfx::closeSegment();
    }
    doc->mSetDuplicateOffset(false);
    endChange(doc);
    return true;
}

// ---- attributes ----

namespace {

INT4 toolClass(INT4 tool) {
    switch (tool) {
    case GE_TOOL_TEXT:
        return 0;
    case GE_TOOL_MARKER:
        return 1;
    case GE_TOOL_LINE:
    case GE_TOOL_POLYLINE:
        return 2;
    default:
        return 3;
    }
}

enum class Change { Type, Size, Color };

// One object's attribute changed in its open segment; true when it was laid out again (text).
bool applyChange(INT4 kind, INT4 cls, Change change, float value, CmGraphDoc* doc) {
    const INT4 v = static_cast<INT4>(value);
    switch (kind) {
    case 1:
        if (cls != 1)
            return false;
        if (change == Change::Type) {
            gfx::setMarkerSymbol(kMarkerSymbols[static_cast<size_t>(std::clamp(v, 0, MAX_MARKER_INDEX - 1))]);
            gfx::setVisibility("markers=on");
        } else if (change == Change::Size) {
            gfx::setMarkerSize(value * 0.421875f);
        } else {
            gfx::setColorByIndex("markers", v);
        }
        return false;
    case 3:
    case 5:
    case 7:
        if (cls == 2) {
            if (change == Change::Type) {
                if (v <= 0) {
                    gfx::setVisibility("edges=off");
                } else {
                    gfx::setEdgePattern(kLineTypes[static_cast<size_t>(std::min(v, MAX_LINE_INDEX - 1))]);
                    gfx::setVisibility(kind == 7 ? "edges=mesh quads only" : "edges=on");
                }
            } else if (change == Change::Size) {
                gfx::setEdgeWeight(value);
            } else {
                gfx::setColorByIndex("edges, face contrast", v);
            }
        } else if (cls == 3) {
            if (change == Change::Type) {
                if (v <= 0) {
                    gfx::setVisibility("faces=off");
                } else {
                    gfx::setFacePattern(kFillPatterns[static_cast<size_t>(std::min(v, MAX_FILL_INDEX - 1))]);
                    gfx::setVisibility("faces=on");
                    mSetUserInteger("SolidFill", v == 1 ? 1 : 0);
                }
            } else if (change == Change::Color) {
                gfx::setColorByIndex("faces", v);
            } else {
                return false;
            }
        } else {
            return false;
        }
        hmSolidFillKludge();
        return false;
    case 4:
        if (cls != 2)
            return false;
        if (change == Change::Type) {
            if (v <= 0) {
                gfx::setVisibility("lines=off");
            } else {
                gfx::setLinePattern(kLineTypes[static_cast<size_t>(std::min(v, MAX_LINE_INDEX - 1))]);
                gfx::setVisibility("lines=on");
            }
        } else if (change == Change::Size) {
            gfx::setLineWeight(value);
        } else {
            gfx::setColorByIndex("lines, faces, edges", v);
        }
        return false;
    case 6:
    case 9:
        if (cls != 0)
            return false;
        if (change == Change::Type) {
            gfx::setTextFont("name=" + mKitFontName(v));
        } else if (change == Change::Size) {
            gfx::setTextFont("size=" + mKitReal(value * doc->mGetTextScale() * 0.041175004) + " sru");
        } else {
            gfx::setColorByIndex("text", v);
            return false;
        }
        return kind == 6;
    default:
        mAssert("false", __FILE__, __LINE__);
        return false;
    }
}

// The defaults of the current tool take the change (nothing is recorded).
void changeDefaults(CmGraphDoc* doc, INT4 cls, Change change, float value) {
    const INT4 tool = doc->mGetTool();
    if (tool <= 0 || tool > 7)
        return;
    const INT4 v = static_cast<INT4>(value);
    const INT4 own = toolClass(tool);
    // Shape tools take both their edge (2) and face (3) changes.
    if (!(cls == own || (own == 3 && cls == 2)))
        return;
    CmGraphDoc* defaults = doc;
    switch (cls) {
    case 0: {
        auto& t = const_cast<TEXTATTRIBUTE&>(defaults->mTextDefaults());
        if (change == Change::Type)
            t.iFont = static_cast<INT2>(v);
        else if (change == Change::Size)
            t.fSize = value * doc->mGetTextScale() * 0.041175004f;
        else
            t.color = mMakeColorAttribute(v);
        break;
    }
    case 1: {
        auto& m = const_cast<MARKERATTRIBUTE&>(defaults->mMarkerDefaults());
        if (change == Change::Type) {
            m.iSymbol = static_cast<INT2>(std::clamp(v, 0, MAX_MARKER_INDEX - 1));
            m.bVisible = 1;
        } else if (change == Change::Size) {
            m.fSize = value * 0.421875f;
        } else {
            m.color = mMakeColorAttribute(v);
        }
        break;
    }
    case 2: {
        auto& l = own == 2 ? const_cast<LINEATTRIBUTE&>(defaults->mLineDefaults())
                           : const_cast<FILLATTRIBUTE&>(defaults->mFillDefaults()).edge;
        if (change == Change::Type) {
            l.bVisible = v > 0 ? 1 : 0;
            if (v > 0)
                l.iType = static_cast<INT2>(std::min(v, MAX_LINE_INDEX - 1));
        } else if (change == Change::Size) {
            l.fWeight = value;
        } else {
            l.color = mMakeColorAttribute(v);
        }
        break;
    }
    default: {
        auto& f = const_cast<FILLATTRIBUTE&>(defaults->mFillDefaults());
        if (change == Change::Type) {
            f.bFacesVisible = v > 0 ? 1 : 0;
            if (v > 0) {
                f.iPattern = static_cast<INT2>(std::min(v, MAX_FILL_INDEX - 1));
                f.iSolidFill = v == 1 ? 1 : 0;
            }
        } else if (change == Change::Color) {
            f.faceColor = mMakeColorAttribute(v);
        }
        break;
    }
    }
}

void changeAttribute(CmGraphDoc* doc, INT4 cls, Change change, float value) {
    if (!ready(doc))
        return;
    if (cls == 4)
        cls = 2;
    if (change == Change::Color && (value < 0 || value >= 32))
        return;
    if (doc->mGetSelection().empty()) {
        changeDefaults(doc, cls, change, value);
        return;
    }
    const INT4 stringId = change == Change::Type   ? STR_UNDO_TYPE
                          : change == Change::Size ? STR_UNDO_SIZE
                                                   : STR_UNDO_COLOR;
    const INT4 action = change == Change::Type   ? GE_UNDO_TYPE
                        : change == Change::Size ? GE_UNDO_SIZE
                                                 : GE_UNDO_COLOR;
    beginChange(doc, stringId, action);
    for (SELECT& s : doc->mSelectionEntries()) {
        const gfx::Key owner = ownerOf(s.lKey);
        if (!gfx::openSegmentByKey(owner))
            continue;
        const bool relayout = applyChange(s.iKind, cls, change, value, doc);
        gfx::closeSegment();
        if (relayout)
            s.lKey = mRefillText(doc, s.lKey);
    }
    endChange(doc);
}

void changeArrows(CmGraphDoc* doc, const char* option, INT4 value, INT4 stringId, INT4 action) {
    if (!ready(doc))
        return;
    if (doc->mGetSelection().empty()) {
        const INT4 tool = doc->mGetTool();
        if (tool != GE_TOOL_LINE && tool != GE_TOOL_POLYLINE)
            return;
        auto& l = const_cast<LINEATTRIBUTE&>(doc->mLineDefaults());
        (std::string(option) == "ArrowDir" ? l.iArrowDir : l.iArrowStyle) = static_cast<INT2>(value);
        return;
    }
    beginChange(doc, stringId, action);
    for (const SELECT& s : doc->mGetSelection()) {
        const gfx::Key owner = ownerOf(s.lKey);
        if (s.iKind != 4 || integerOption(owner, "3D") != 0 || !gfx::openSegmentByKey(owner))
            continue;
        if (std::string(option) == "ArrowDir") {
            // The segment's settings for heads, which a graph's own line may lack: filled in the
            // line's colour, not pickable.
            const INT2 colour = mReadColorAttribute("lines").iIndex;
            gfx::setFacePattern("solid");
            gfx::setEdgePattern("---");
            gfx::setColorByIndex("faces, edges", colour);
            gfx::setEdgeWeight(1.0f);
            gfx::setVisibility("faces=on,edges=on");
            gfx::setSelectability("polygons=off");
        }
        mSetUserInteger(option, value);
        mDrawArrowHeads(static_cast<gfx::Key>(s.lKey), mReadLineAttribute(false));
        gfx::closeSegment();
    }
    endChange(doc);
}

} // namespace

void mChangeType(CmGraphDoc* doc, INT4 cls, INT4 value) {
    changeAttribute(doc, cls, Change::Type, static_cast<float>(value));
}

void mChangeSize(CmGraphDoc* doc, INT4 cls, float value) {
    if (std::isfinite(value) && value > 0)
        changeAttribute(doc, cls, Change::Size, value);
}

void mChangeColor(CmGraphDoc* doc, INT4 cls, INT4 index) {
    changeAttribute(doc, cls, Change::Color, static_cast<float>(index));
}

void mChangeArrowDirection(CmGraphDoc* doc, INT4 direction) {
    if (direction >= 0 && direction <= 3)
        changeArrows(doc, "ArrowDir", direction, STR_UNDO_ARROW_DIR, GE_UNDO_ARROW_DIR);
}

void mChangeArrowStyle(CmGraphDoc* doc, INT4 style) {
    if (style >= 0 && style <= 2)
        changeArrows(doc, "ArrowStyle", style, STR_UNDO_ARROW_STYLE, GE_UNDO_ARROW_STYLE);
}

bool mDoAttributeCommand(CmGraphDoc* doc, UINT4 id) {
    static const float textSizes[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.25f, 1.5f};
    static const float markerSizes[] = {0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f};
    static const float lineSizes[] = {1, 2, 3, 4, 5};
    float size = 0;
    if (id >= 49308 && id <= 49312) {
        mChangeType(doc, 0, static_cast<INT4>(id - 49308));
    } else if (id == 49313) {
        INT4 position = 0;
        if (mGEFontDialog(doc->mGetViewWindow(), position) != 0)
            mChangeType(doc, 0, position + kBuiltInFontCount);
    } else if (id >= 49314 && id <= 49321) {
        mChangeSize(doc, 0, textSizes[id - 49314]);
    } else if (id == 49322 || id == 49331 || id == 51065) {
        const INT4 cls = id == 49322 ? 0 : id == 49331 ? 1 : 2;
        if (mGEAskSize(cls, size))
            mChangeSize(doc, cls, size);
    } else if (id >= 49323 && id <= 49330) {
        mChangeSize(doc, 1, markerSizes[id - 49323]);
    } else if (id >= 51060 && id <= 51064) {
        mChangeSize(doc, 2, lineSizes[id - 51060]);
    } else if (id == 51076) {
        mChangeArrowDirection(doc, 0);
    } else if (id >= 51070 && id <= 51072) {
        mChangeArrowDirection(doc, static_cast<INT4>(id - 51069));
    } else if (id >= 51073 && id <= 51075) {
        mChangeArrowStyle(doc, static_cast<INT4>(id - 51073));
    } else if (id >= 51080 && id <= 51087) {
        mChangeType(doc, 2, static_cast<INT4>(id - 51080));
    } else if (id >= 51090 && id <= 51099) {
        mChangeType(doc, 3, static_cast<INT4>(id - 51090));
    } else if (id >= 51200 && id <= 51229) {
        mChangeType(doc, 1, static_cast<INT4>(id - 51200));
    } else if (id >= 51020 && id <= 51051) {
        mChangeColor(doc, ::mGetAttributeTarget(), static_cast<INT4>(id - 51020));
    } else if (id == ID_COLOR_CUSTOM) {
        // "Custom:": the colour dialog on the custom colours; a colour picked among them applies.
        if (const INT4 index = ::mGEDefineCustomColor(); index >= 0)
            mChangeColor(doc, ::mGetAttributeTarget(), index);
    } else {
        return false;
    }
    return true;
}

// ---- text ----

std::string mGetObjectText(INT4 key) {
    return mKindOfObject(key) == 6 ? rawTextOf(ownerOf(key)) : std::string();
}

INT4 mRefillText(CmGraphDoc* doc, INT4 key, bool widen) {
    if (mKindOfObject(key) != 6)
        return key;
    const gfx::Key owner = ownerOf(key);
    const INT4 angle = wholeAngle(realOption(owner, "Angle"));
    gfx::Point start{};
    if (angle != 0) {
        // Laid out upright: the frame turned back about its centre (its lines go with it, to be
        // replaced below), the text's starting corner remembered.
        start = textUpperLeft(pointsOf(key), angle);
        key = rotateObject(key, 6, static_cast<float>(-angle), centreOf(key, 6));
    }
    const Points frame = pointsOf(key);
    if (frame.empty() || !gfx::openSegmentByKey(owner))
        return key;
    float left = frame[0].x, right = frame[0].x, top = frame[0].y;
    for (const gfx::Point& q : frame) {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::max(top, q.y);
    }
    const std::string raw = rawTextOf(owner);
    if (widen) {
        // A text made longer widens its box about its centre until each of its lines (between
        // hard breaks) fits on one line, as a label keeps its place under an axis.
        float widest = 0;
        const std::string path = gfx::segmentPath(owner);
        for (std::size_t from = 0; from <= raw.size();) {
            std::size_t to = raw.find('\r', from);
            if (to == std::string::npos)
                to = raw.size();
            float w = 0, h = 0;
            gfx::computeTextExtent(path, raw.substr(from, to - from), w, h);
            widest = std::max(widest, 2 * w * 1.001f);
            from = to + 1;
            if (from < raw.size() && raw[from] == '\n')
                ++from;
        }
        if (widest > right - left) {
            const float grow = (widest - (right - left)) / 2;
            left -= grow;
            right += grow;
        }
    }
    for (const gfx::Key item : itemsOf(owner, "text, polygons"))
        gfx::deleteByKey(item);
    INT4 made = static_cast<INT4>(layOutText(doc, raw, left, top, right, frame[0].z));
    gfx::closeSegment();
    if (angle != 0) {
        // Turned again about the new frame's centre, then moved so that the text starts where
        // it did.
        made = rotateObject(made, 6, static_cast<float>(angle), centreOf(made, 6));
        const gfx::Point now = textUpperLeft(pointsOf(made), angle);
        made = offsetObject(made, 6, start.x - now.x, start.y - now.y);
    }
    return made;
}

INT4 mConvertText(CmGraphDoc* doc, INT4 key, INT4& kind) {
    const auto item = gfx::showGeometry(static_cast<gfx::Key>(key));
    const gfx::Key owner = ownerOf(key);
    if (kind != 9 || mKindOfObject(key) != 9 || !item || item->points.empty() || owner == 0 ||
        integerOption(owner, "3D") != 0 || integerOption(owner, "Polygon") == 3)
        return key;
    const std::string path = gfx::segmentPath(owner);
    const std::string text = item->text.empty() ? std::string(" ") : item->text;
    const gfx::Point at = item->points[0];
    float px = 1, py = 0, pz = 0;
    if (const auto direction = gfx::showNetAt(path, "text path"))
        std::sscanf(direction->c_str(), "%f %f %f", &px, &py, &pz);
    if (pz != 0) {
        mAssert("fZPath == 0.0F", __FILE__, __LINE__);
        return key;
    }
    const INT4 angle = wholeAngle(std::atan2(py, px) * 180.0 / 3.14159 + 360);
    const std::string alignment = gfx::showNetAt(path, "text alignment").value_or("<v");
    if (!gfx::openSegmentByKey(owner))
        return key;
    // Measured upright: the text's size along its own path.
    gfx::setTextPath(1, 0, 0);
    // The box is the one the text is drawn aligned by (from its lowest ink to a capital's height),
    // not the kit's line height: the text object's first line, aligned by its lower edge, then
    // stands where the plain text stood.
    float w = 0, h = 0, xw = 0, xh = 0;
    gfx::computeTextBox(path, text, w, h);
    gfx::computeTextExtent(path, "X", xw, xh);
    const float width = 2 * w, height = 2 * h, line = 2 * xh;
    // The centre of the text: its alignment places the box the turned text covers on the screen
    // ("<" that box's left edge at the point, ">" its right edge, "^" its top, "v" its bottom,
    // anything else its middle).
    float sx = 1, sy = 1;
    editOpsStretching(sx, sy);
    const double a = angle * 3.14159 / 180.0;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const float boxWidth = static_cast<float>((width * sx * c + height * sy * s) / sx);
    const float boxHeight = static_cast<float>((width * sx * s + height * sy * c) / sy);
    const char across = alignment.empty() ? '*' : alignment[0];
    const char up = alignment.size() < 2 ? '*' : alignment[1];
    const gfx::Point centre{at.x + (across == '<'   ? boxWidth / 2
                                    : across == '>' ? -boxWidth / 2
                                                    : 0),
                            at.y + (up == '^'   ? -boxHeight / 2
                                    : up == 'v' ? boxHeight / 2
                                                : 0),
                            at.z};
    gfx::deleteByKey(static_cast<gfx::Key>(key));
    gfx::setVisibility("polygons=off, faces=off, edges=off");
    gfx::setSelectability("polygons=on!,text=off");
    gfx::setTextAlignment("<v");
    mSetUserInteger("Angle", 0);
    gfx::openSegment("raw");
    gfx::setVisibility("off");
    gfx::insertText({0, 0, 0}, text);
    gfx::closeSegment();
    const float left = centre.x - width / 2, bottom = centre.y - height / 2;
    // (a hair wider than the text, so that it stays on one line)
    INT4 made =
        static_cast<INT4>(layOutText(doc, text, left, bottom + 1.25f * line, left + width * 1.001f, at.z));
    gfx::closeSegment();
    if (angle != 0)
        made = rotateObject(made, 6, static_cast<float>(angle), centre);
    kind = 6;
    if (doc != nullptr)
        doc->mSetGraphEdited(true);
    return made;
}

INT4 mReplaceText(CmGraphDoc* doc, INT4 key, std::string text) {
    if (mKindOfObject(key) != 6)
        return key;
    if (text.empty())
        text = " ";
    const std::string raw = gfx::segmentPath(ownerOf(key)) + "/raw";
    gfx::openSegment(raw);
    for (const gfx::Key item : itemsOf(gfx::segmentKey(raw), "text"))
        gfx::deleteByKey(item);
    gfx::insertText({0, 0, 0}, text);
    gfx::closeSegment();
    return mRefillText(doc, key, true);
}

bool mEditGeometry(CmGraphDoc* doc) {
    if (!ready(doc) || doc->mGetSelection().empty())
        return false;
    std::vector<std::pair<size_t, std::string>> edits;
    const auto& selection = doc->mGetSelection();
    for (size_t i = 0; i < selection.size(); ++i) {
        if (selection[i].iKind != 6 && selection[i].iKind != 9)
            continue;
        std::string text = selection[i].iKind == 6 ? mGetObjectText(selection[i].lKey)
                                                   : gfx::showGeometry(selection[i].lKey)->text;
        const std::string was = text;
        if (mGEAskText(doc, text) && text != was)
            edits.emplace_back(i, text.empty() ? std::string(" ") : text);
    }
    if (edits.empty())
        return false;
    beginChange(doc, STR_UNDO_TEXT, GE_UNDO_TEXT);
    auto& entries = doc->mSelectionEntries();
    for (const auto& [i, text] : edits) {
        SELECT& s = entries[i];
        if (s.iKind == 6) {
            s.lKey = mReplaceText(doc, s.lKey, text);
        } else {
            const auto item = gfx::showGeometry(s.lKey);
            const gfx::Key owner = ownerOf(s.lKey);
            if (item && gfx::openSegmentByKey(owner)) {
                gfx::deleteByKey(s.lKey);
                s.lKey = static_cast<INT4>(gfx::insertText(item->points[0], text));
                gfx::closeSegment();
            }
        }
    }
    CmGraphDoc::mEnableTextPalette();
    endChange(doc);
    return true;
}

// ---- the object clipboard ----

UINT4 mGEClipboardFormat() {
    return host::clipboard::registerFormat("Kestrix Graphics Editor");
}

std::string mGEWriteClip(CmGraphDoc* doc) {
    std::string block;
    put(block, kClipVersion);
    put(block, static_cast<INT4>(ready(doc) ? doc->mGetSelection().size() : 0));
    put(block, static_cast<INT4>(kHeaderSize));
    const size_t centreAt = block.size();
    put(block, 0.0f);
    put(block, 0.0f);
    put(block, 0.0f);
    if (!ready(doc) || doc->mGetSelection().empty())
        return block;
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool first = true;
    for (const SELECT& s : doc->mGetSelection()) {
        const ClipObject o = readObject(s);
        writeObject(block, o, static_cast<INT4>(ownerOf(s.lKey)));
        const Box b = boxOf(s.lKey, s.iKind);
        float zlo = o.points.empty() ? 0 : o.points[0].z, zhi = zlo;
        for (const gfx::Point& q : o.points) {
            zlo = std::min(zlo, q.z);
            zhi = std::max(zhi, q.z);
        }
        const float blo[3] = {b.left, b.bottom, zlo}, bhi[3] = {b.right, b.top, zhi};
        for (int k = 0; k < 3; ++k) {
            lo[k] = first ? blo[k] : std::min(lo[k], blo[k]);
            hi[k] = first ? bhi[k] : std::max(hi[k], bhi[k]);
        }
        first = false;
    }
    for (int k = 0; k < 3; ++k) {
        const float centre = (lo[k] + hi[k]) / 2;
        std::memcpy(block.data() + centreAt + 4 * static_cast<size_t>(k), &centre, 4);
    }
    return block;
}

bool mGEClipBlockIsSound(const std::string& block) {
    std::vector<ClipObject> objects;
    return block.size() >= kHeaderSize && get<INT4>(block, 0) == kClipVersion && readBlock(block, objects) &&
           soundNumber(get<float>(block, 12)) && soundNumber(get<float>(block, 16)) &&
           soundNumber(get<float>(block, 20));
}

bool mGEReadClip(CmGraphDoc* doc, std::string& block, bool offset) {
    if (!ready(doc))
        return false;
    if (block.size() < kHeaderSize || get<INT4>(block, 0) != kClipVersion) {
        host::showMessageBox(doc->mGetViewWindow(),
                             editOpsStringOf(STR_INCOMPATIBLE_CLIP, "Incompatible clipboard format."),
                             "GEdit", host::MB_OK);
        return false;
    }
    std::vector<ClipObject> objects;
    if (!readBlock(block, objects)) {
        host::showMessageBox(doc->mGetViewWindow(),
                             editOpsStringOf(STR_INCOMPATIBLE_CLIP, "Incompatible clipboard format."),
                             "GEdit", host::MB_OK);
        return false;
    }
    if (objects.empty() || !mCanWeDrawMore(doc, static_cast<INT4>(objects.size())))
        return false;
    const float dx = offset ? -get<float>(block, 12) : 0, dy = offset ? -get<float>(block, 16) : 0;
    std::vector<INT4> keys;
    for (const ClipObject& o : objects)
        keys.push_back(editOpsCreateObject(doc, o, dx, dy));
    if (std::all_of(keys.begin(), keys.end(), [](INT4 key) { return key == 0; }))
        return false;
    selectCreated(doc, keys);
    if (offset) {
        const float zero = 0;
        for (size_t k = 0; k < 3; ++k)
            std::memcpy(block.data() + 12 + 4 * k, &zero, 4);
    }
    gfx::updateDisplay();
    return true;
}

bool mGECopyToClipboard(CmGraphDoc* doc) {
    if (!ready(doc) || doc->mGetSelection().empty())
        return false;
    const std::string block = mGEWriteClip(doc);
    host::clipboard::empty();
    host::clipboard::setData(mGEClipboardFormat(), block);
    // The text of the last text object copied goes as plain text too.
    for (const SELECT& s : doc->mGetSelection()) {
        if (s.iKind == 6)
            host::clipboard::setData(host::clipboard::CF_TEXT, mGetObjectText(s.lKey));
        else if (s.iKind == 9)
            host::clipboard::setData(host::clipboard::CF_TEXT, gfx::showGeometry(s.lKey)->text);
    }
    return true;
}

bool mGECutToClipboard(CmGraphDoc* doc) {
    if (!ready(doc) || doc->mGetSelection().empty() || !mSelectionMayChange(doc, false))
        return false;
    return mGECopyToClipboard(doc) && mGEDelete(doc);
}

bool mGECanPaste() {
    return host::clipboard::hasData(mGEClipboardFormat()) ||
           host::clipboard::hasData(host::clipboard::CF_TEXT);
}

namespace {

// Plain text from elsewhere becomes a text object in the middle of the window.
bool pasteText(CmGraphDoc* doc, std::string text) {
    if (text.size() > 250) {
        host::showMessageBox(
            doc->mGetViewWindow(),
            editOpsStringOf(STR_TEXT_TOO_LONG, "Text length must be no more than 250 characters."), "KESTRIX",
            host::MB_OK | host::MB_ICONEXCLAMATION);
        return false;
    }
    if (text.empty() || !mCanWeDrawMore(doc, 1))
        return false;
    mOpenNextAnnotationSegment(doc);
    const gfx::Key frame = makeTextObject(doc, doc->mTextDefaults(), text, -0.75f, 0.5f, 0.75f, 0);
    gfx::closeSegment();
    // Centre the object at the origin.
    const Points p = pointsOf(static_cast<INT4>(frame));
    float left = 0, bottom = 0, right = 0, top = 0;
    mGetObjectBox(static_cast<INT4>(frame), 6, left, bottom, right, top);
    const INT4 key = offsetObject(static_cast<INT4>(frame), 6, -(left + right) / 2, -(bottom + top) / 2);
    selectCreated(doc, {key});
    return true;
}

} // namespace

bool mGEPasteFromClipboard(CmGraphDoc* doc) {
    if (!ready(doc))
        return false;
    doc->mClearSelection();
    bool made = false;
    std::string data;
    if (host::clipboard::getData(mGEClipboardFormat(), data)) {
        made = mGEReadClip(doc, data, true);
        if (made)
            host::clipboard::setData(mGEClipboardFormat(), data); // the centre is now zero
    } else if (host::clipboard::getData(host::clipboard::CF_TEXT, data)) {
        made = pasteText(doc, data);
    }
    doc->mSetTool(GE_TOOL_SELECT);
    gfx::updateDisplay();
    return made;
}

bool mGEDelete(CmGraphDoc* doc) {
    if (!ready(doc) || doc->mGetSelection().empty() || doc->mGetOptiPlot() != 0 ||
        !mSelectionMayChange(doc, false))
        return false;
    beginChange(doc, STR_UNDO_DELETE, GE_UNDO_DELETE);
    std::vector<INT4> owners;
    for (const SELECT& s : doc->mGetSelection())
        owners.push_back(static_cast<INT4>(ownerOf(s.lKey)));
    const std::set<INT4> held = heldAnnotationOwners(owners);
    for (const SELECT& s : doc->mGetSelection()) {
        const gfx::Key owner = ownerOf(s.lKey);
        if (owner == 0)
            continue;
        if (s.iKind == 6) {
            // The frame, its lines and its raw text go; the segment stays for Undo.
            for (const gfx::Key item : itemsOf(owner, "text, polygons"))
                gfx::deleteByKey(item);
            const std::string raw = gfx::segmentPath(owner) + "/raw";
            if (gfx::segmentKey(raw) != 0)
                gfx::deleteSegment(raw);
        } else if (gfx::showGeometry(static_cast<gfx::Key>(s.lKey))) {
            gfx::deleteByKey(static_cast<gfx::Key>(s.lKey));
        }
    }
    doc->mClearSelection();
    CmGraphDoc::mDisableAttributePalette();
    // The emptied segments stay for Undo, but their objects no longer count against the limit.
    mCountAnnotationChange(doc, static_cast<INT4>(heldAnnotationOwners(owners).size()) -
                                    static_cast<INT4>(held.size()));
    endChange(doc);
    return true;
}

bool mGEDuplicate(CmGraphDoc* doc) {
    if (!ready(doc) || doc->mGetSelection().empty() ||
        !mCanWeDrawMore(doc, static_cast<INT4>(doc->mGetSelection().size())))
        return false;
    const std::vector<SELECT> selection = doc->mGetSelection();
    const Points first = pointsOf(selection[0].lKey);
    if (first.empty())
        return false;
    float dx = 0, dy = 0;
    if (doc->mIsDuplicateOffsetKnown()) {
        dx = first[0].x - doc->mGetDuplicateOffset(0);
        dy = first[0].y - doc->mGetDuplicateOffset(1);
    } else {
        float a[3], b[3];
        mConvertClientToObject(doc, 0, 0, a);
        mConvertClientToObject(doc, 20, 20, b);
        dx = b[0] - a[0];
        dy = b[1] - a[1];
    }
    std::vector<INT4> keys;
    for (const SELECT& s : selection)
        keys.push_back(editOpsCreateObject(doc, readObject(s), dx, dy));
    selectCreated(doc, keys);
    doc->mSetDuplicateOffset(true, first[0].x, first[0].y);
    doc->mSetTool(GE_TOOL_SELECT);
    gfx::updateDisplay();
    return true;
}

void mGESelectAll(CmGraphDoc* doc) {
    if (!ready(doc))
        return;
    doc->mClearSelection();
    mGenerateSelectionByArea(-1, -1, 1, 1);
    const std::vector<INT4> keys = mTakeQueuedObjects(false);
    mEmptySelectionQueue();
    for (const INT4 key : keys)
        mSelectObject(doc, key);
    mEndNewSelection(doc);
    gfx::updateDisplay();
}

// ---- undo ----

bool mGEUndo(CmGraphDoc* doc) {
    if (!ready(doc) || doc->mGetUndo().empty())
        return false;
    if (doc->mGetUndoAction() == GE_UNDO_CREATE) {
        if (!doc->mCanUndo())
            return false;
        return mUndoCreate(doc);
    }
    // The segments as they are now, which the next Ctrl+Z (Redo) puts back.
    std::vector<UNDO> records = doc->mGetUndo();
    // Objects that come back into emptied segments count against the limit again; when they
    // would pass it, the user is told and nothing changes.
    const std::vector<INT4> owners = ownersOf(records);
    const INT4 returning = emptiedAnnotationOwners(owners);
    if (returning > 0 && !mCanWeDrawMore(doc, returning))
        return false;
    const std::set<INT4> held = heldAnnotationOwners(owners);
    std::map<INT4, std::string> now;
    for (const UNDO& r : records)
        if (!now.contains(r.lOwner))
            now.emplace(r.lOwner, gfx::metafileText(gfx::segmentPath(static_cast<gfx::Key>(r.lOwner)), ""));
    restoreSnapshots(doc, records);
    mCountAnnotationChange(doc, static_cast<INT4>(heldAnnotationOwners(owners).size()) -
                                    static_cast<INT4>(held.size()));
    for (UNDO& r : records)
        r.sSnapshot = now[r.lOwner];
    doc->mTurnUndo(std::move(records));
    doc->mSetGraphEdited(true);
    gfx::updateDisplay();
    return true;
}

} // namespace ged

namespace ged {
namespace {

std::vector<gfx::Point> toPixels(gfx::Key owner, const std::vector<gfx::Point>& points) {
    if (points.empty() || !gfx::openSegmentByKey(owner))
        return {};
    auto out = gfx::convertPosition("object", points, "outer pixels");
    gfx::closeSegment();
    return out;
}

// Whether the box around the pixel points `px` holds the pixel (x, y); false without points.
bool boxOfPixelsHolds(const std::vector<gfx::Point>& px, double x, double y) {
    if (px.empty())
        return false;
    float l = px[0].x, r = px[0].x, t = px[0].y, b = px[0].y;
    for (const gfx::Point& q : px) {
        l = std::min(l, q.x);
        r = std::max(r, q.x);
        t = std::min(t, q.y);
        b = std::max(b, q.y);
    }
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    return fx >= l && fx <= r && fy >= t && fy <= b;
}

bool handlesActive(CmGraphDoc* doc, const SELECT& s, gfx::Key owner) {
    if (s.iKind == 1 || s.iKind == 9)
        return false;
    if ((integerOption(owner, "IsData") != 0 && !doc->mIsDataUnlocked()) || integerOption(owner, "3D") != 0)
        return false;
    if ((s.iKind == 5 || s.iKind == 6) && wholeAngle(realOption(owner, "Angle")) % 90 != 0)
        return false;
    return true;
}

// Whether the object is reshaped by its box (an upright rectangle, text frame or ellipse).
bool boxShaped(const SELECT& s, gfx::Key owner) {
    const bool upright = wholeAngle(realOption(owner, "Angle")) % 90 == 0;
    if (s.iKind == 5 || s.iKind == 6)
        return upright;
    return s.iKind == 3 && upright && integerOption(owner, "Polygon") >= 2;
}

} // namespace

std::vector<SelectionHandle> mGetSelectionHandles(CmGraphDoc* doc) {
    std::vector<SelectionHandle> handles;
    if (!ready(doc))
        return handles;
    const auto& selection = doc->mGetSelection();
    for (size_t e = 0; e < selection.size(); ++e) {
        const SELECT& s = selection[e];
        const gfx::Key owner = ownerOf(s.lKey);
        Points p = pointsOf(s.lKey);
        if (owner == 0 || p.empty())
            continue;
        const bool active = handlesActive(doc, s, owner);
        Points marks;
        bool vertex = false;
        if (s.iKind == 1 && p.size() == 1) {
            marks = {{p[0].x + 0.03f, p[0].y, p[0].z}, {p[0].x - 0.03f, p[0].y, p[0].z}};
        } else if (boxShaped(s, owner) || s.iKind == 1) { // the markers of a list: their box
            const Box b = boxOf(s.lKey, s.iKind);
            const float z = p[0].z, cx = (b.left + b.right) / 2, cy = (b.bottom + b.top) / 2;
            marks = {{b.left, b.top, z},     {cx, b.top, z},    {b.right, b.top, z},   {b.right, cy, z},
                     {b.right, b.bottom, z}, {cx, b.bottom, z}, {b.left, b.bottom, z}, {b.left, cy, z}};
        } else {
            if (s.iKind == 3 || s.iKind == 6)
                p.resize(distinctVertices(p));
            marks = p;
            vertex = s.iKind == 3 || s.iKind == 4;
        }
        const Points px = toPixels(owner, marks);
        for (size_t i = 0; i < px.size(); ++i)
            handles.push_back(
                {e, static_cast<INT4>(i), px[i].x, px[i].y, active && (vertex || s.iKind != 7), vertex});
    }
    return handles;
}

bool mHandleAt(CmGraphDoc* doc, INT4 x, INT4 y, SelectionHandle& handle) {
    for (const SelectionHandle& h : mGetSelectionHandles(doc))
        if (h.active && std::fabs(h.x - static_cast<float>(x)) <= 5 &&
            std::fabs(h.y - static_cast<float>(y)) <= 5) {
            handle = h;
            return true;
        }
    return false;
}

INT4 mTextObjectAt(CmGraphDoc* doc, INT4 x, INT4 y) {
    if (!ready(doc))
        return 0;
    std::vector<std::string> paths;
    gfx::beginSegmentSearch("?Current/annotation/*");
    for (std::string path; gfx::findSegment(path);)
        paths.push_back(path);
    gfx::endSegmentSearch();
    // Later segments are drawn above earlier ones.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
        const gfx::Key owner = gfx::segmentKey(*path);
        for (const gfx::Key frame : itemsOf(owner, "polygons")) {
            if (mKindOfObject(static_cast<INT4>(frame)) != 6)
                continue;
            const Points px = toPixels(owner, pointsOf(static_cast<INT4>(frame)));
            if (boxOfPixelsHolds(px, x, y))
                return static_cast<INT4>(frame);
        }
    }
    return 0;
}

bool mObjectPixelBox(INT4 key, INT4 kind, float& left, float& top, float& right, float& bottom) {
    const Box b = boxOf(key, kind);
    const Points px = toPixels(ownerOf(key), {{b.left, b.top, 0}, {b.right, b.bottom, 0}});
    if (px.size() != 2)
        return false;
    left = std::min(px[0].x, px[1].x);
    right = std::max(px[0].x, px[1].x);
    top = std::min(px[0].y, px[1].y);
    bottom = std::max(px[0].y, px[1].y);
    return true;
}

bool mSelectionPixelBox(CmGraphDoc* doc, float& left, float& top, float& right, float& bottom) {
    if (!ready(doc) || doc->mGetSelection().empty())
        return false;
    bool first = true;
    for (const SELECT& s : doc->mGetSelection()) {
        float l = 0, t = 0, r = 0, bo = 0;
        if (!mObjectPixelBox(s.lKey, s.iKind, l, t, r, bo))
            continue;
        left = first ? l : std::min(left, l);
        right = first ? r : std::max(right, r);
        top = first ? t : std::min(top, t);
        bottom = first ? bo : std::max(bottom, bo);
        first = false;
    }
    return !first;
}

EditPoint mPixelToOwner(INT4 key, INT4 x, INT4 y) {
    const gfx::Key owner = ownerOf(key);
    if (owner == 0 || !gfx::openSegmentByKey(owner))
        return {};
    const auto p =
        gfx::convertPosition("outer pixels", {{static_cast<float>(x), static_cast<float>(y), 0}}, "object");
    gfx::closeSegment();
    return p.empty() ? EditPoint{} : EditPoint{p[0].x, p[0].y, 0};
}

namespace {

// The vertices before and after vertex `i` of a polygon (cyclically) or polyline (where they
// exist), as indexes into its `n` distinct vertices; n when there is none.
void vertexNeighbours(INT4 kind, size_t n, size_t i, size_t& before, size_t& after) {
    const bool closed = kind == 3;
    before = i > 0 ? i - 1 : closed && n > 1 ? n - 1 : n;
    after = i + 1 < n ? i + 1 : closed && n > 1 ? 0 : n;
}

// Client pixel (x, y) held by Shift as the handle's drag wants it: a vertex so that its side from
// the vertex before it (a polyline's first vertex: from the one after it) is horizontal,
// vertical or diagonal on the screen; a corner of a box so that the box is a square. Other handles
// (the middles of a box's sides) take the pointer as it is.
void constrainHandlePixel(const SELECT& s, const SelectionHandle& handle, float& x, float& y) {
    const gfx::Key owner = ownerOf(s.lKey);
    gfx::Point anchor{};
    bool square = false;
    if (handle.vertex) {
        const Points p = pointsOf(s.lKey);
        const size_t n = s.iKind == 3 ? distinctVertices(p) : p.size(), i = static_cast<size_t>(handle.index);
        size_t before = n, after = n;
        if (i >= n)
            return;
        vertexNeighbours(s.iKind, n, i, before, after);
        const size_t from = before < n ? before : after;
        if (from >= n)
            return;
        const Points px = toPixels(owner, {p[from]});
        if (px.empty())
            return;
        anchor = px[0];
    } else {
        // Corners are the even handles from the top left; the one across the box stays.
        if (handle.index % 2 != 0)
            return;
        const Box b = boxOf(s.lKey, s.iKind);
        const bool left = handle.index == 2 || handle.index == 4, top = handle.index >= 4;
        const Points px = toPixels(owner, {{left ? b.left : b.right, top ? b.top : b.bottom, 0}});
        if (px.empty())
            return;
        anchor = px[0];
        square = true;
    }
    float dx = x - anchor.x, dy = y - anchor.y;
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    if (square || (ay > 0.41421f * ax && ay <= 2.41421f * ax)) {
        const float m = std::max(ax, ay);
        dx = std::copysign(m, dx);
        dy = std::copysign(m, dy);
    } else if (ay <= 0.41421f * ax) {
        dy = 0;
    } else {
        dx = 0;
    }
    x = anchor.x + dx;
    y = anchor.y + dy;
}

// The point a handle dragged to client pixel (x, y) gives, in its object's coordinates.
EditPoint handleTarget(const SELECT& s, const SelectionHandle& handle, INT4 x, INT4 y, bool constrain) {
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (constrain)
        constrainHandlePixel(s, handle, fx, fy);
    const gfx::Key owner = ownerOf(s.lKey);
    if (owner == 0 || !gfx::openSegmentByKey(owner))
        return {};
    const auto p = gfx::convertPosition("outer pixels", {{fx, fy, 0}}, "object");
    gfx::closeSegment();
    return p.empty() ? EditPoint{} : EditPoint{p[0].x, p[0].y, 0};
}

// The box a handle dragged to `to` gives: the edges the handle stands on follow the pointer.
void draggedBox(const SELECT& s, INT4 index, EditPoint to, EditPoint& a, EditPoint& b) {
    const Box box = boxOf(s.lKey, s.iKind);
    float left = box.left, right = box.right, bottom = box.bottom, top = box.top;
    // Handles 0..7 go round the box from the top left: corners at even numbers.
    const bool moveLeft = index == 0 || index == 6 || index == 7, moveRight = index >= 2 && index <= 4;
    const bool moveTop = index <= 2, moveBottom = index >= 4 && index <= 6;
    if (moveLeft)
        left = to.x;
    if (moveRight)
        right = to.x;
    if (moveTop)
        top = to.y;
    if (moveBottom)
        bottom = to.y;
    a = {left, top, 0};
    b = {right, bottom, 0};
}

} // namespace

bool mDragHandle(CmGraphDoc* doc, const SelectionHandle& handle, INT4 x, INT4 y, bool constrain) {
    if (!ready(doc) || handle.entry >= doc->mGetSelection().size() || !handle.active)
        return false;
    const SELECT s = doc->mGetSelection()[handle.entry];
    const EditPoint to = handleTarget(s, handle, x, y, constrain);
    if (handle.vertex)
        return mAdjustVertex(doc, handle.entry, static_cast<size_t>(handle.index), to);
    EditPoint a, b;
    draggedBox(s, handle.index, to, a, b);
    return mResizeObject(doc, handle.entry, a, b);
}

std::vector<EditPoint> mHandleFeedback(CmGraphDoc* doc, const SelectionHandle& handle, INT4 x, INT4 y,
                                       bool constrain) {
    std::vector<EditPoint> out;
    if (!ready(doc) || handle.entry >= doc->mGetSelection().size())
        return out;
    const SELECT s = doc->mGetSelection()[handle.entry];
    const gfx::Key owner = ownerOf(s.lKey);
    const EditPoint to = handleTarget(s, handle, x, y, constrain);
    Points shape;
    if (handle.vertex) {
        const Points p = pointsOf(s.lKey);
        const size_t n = s.iKind == 3 ? distinctVertices(p) : p.size(), i = static_cast<size_t>(handle.index);
        if (i >= n)
            return out;
        size_t before = n, after = n;
        vertexNeighbours(s.iKind, n, i, before, after);
        if (before < n)
            shape.push_back(p[before]);
        shape.push_back({to.x, to.y, p[i].z});
        if (after < n)
            shape.push_back(p[after]);
    } else {
        EditPoint a, b;
        draggedBox(s, handle.index, to, a, b);
        shape = {{a.x, a.y, 0}, {b.x, a.y, 0}, {b.x, b.y, 0}, {a.x, b.y, 0}, {a.x, a.y, 0}};
    }
    for (const gfx::Point& q : toPixels(owner, shape))
        out.push_back({q.x, q.y, 0});
    return out;
}

void mWithSelectionMarks(const std::string& segmentPath, const std::function<void()>& render) {
    CmGraphDoc* doc = nullptr;
    for (CmGraphDoc* d : CmGraphDoc::vcmGraphs)
        if (d->mGetHoopsSegmentName().str() == segmentPath)
            doc = d;
    const bool editing = doc != nullptr && (doc->mIsEditMode() || doc->mGEGetMode() == GRAPH_MODE_LAYOUT);
    const bool grid = editing && doc->mGridInfo().bShowGrid;
    if (!editing || (doc->mGetSelection().empty() && !grid)) {
        render();
        return;
    }
    CmGraphDoc* previous = CmGraphDoc::mGetCurrentGraph();
    // The grid while editing: a grey dot where the drawing tools snap (every marked line's
    // crossings darker), drawn over the picture without hiding it.
    const std::string gridLines = segmentPath + "/grid lines shown";
    if (grid) {
        const GRIDINFO& g = doc->mGridInfo();
        float nx = g.fXGridCount, ny = g.fYGridCount;
        const gfx::PixelSize size = gfx::driverWindowSize(segmentPath);
        float wx = 0, wy = 0;
        mGridCountsFor(g, size.width, size.height, wx, wy);
        nx = nx > 0 ? std::min(nx, 400.0f) : wx;
        ny = ny > 0 ? std::min(ny, 400.0f) : wy;
        const INT4 every = std::max(g.iMarkEvery, 1);
        gfx::openSegment(gridLines);
        gfx::setSelectability("everything=off");
        gfx::setVisibility("markers=on");
        gfx::setMarkerSymbol(".");
        gfx::setMarkerSize(0.3f);
        for (int marked = 0; marked < 2; ++marked) {
            gfx::openSegment(marked != 0 ? "marked" : "plain");
            gfx::setColor(marked != 0 ? "markers=(r=0.45 g=0.45 b=0.45)" : "markers=(r=0.75 g=0.75 b=0.75)");
            for (INT4 i = 0; i <= static_cast<INT4>(nx); ++i)
                for (INT4 j = 0; j <= static_cast<INT4>(ny); ++j)
                    if ((i % every == 0 && j % every == 0) == (marked != 0))
                        gfx::insertMarker({2.0f * static_cast<float>(i) / nx - 1.0f,
                                           1.0f - 2.0f * static_cast<float>(j) / ny, 0});
            gfx::closeSegment();
        }
        gfx::closeSegment();
    }
    const auto handles = mGetSelectionHandles(doc);
    const std::string marks = segmentPath + "/selection marks";
    gfx::openSegment(marks);
    gfx::setColor("faces=black, edges=black");
    gfx::setFacePattern("solid");
    gfx::setVisibility("faces=on, edges=on, lines=on, markers=off, text=off");
    gfx::setSelectability("everything=off");
    for (const SelectionHandle& h : handles) {
        const float r = 3;
        const auto q = gfx::convertPosition(
            "outer pixels",
            {{h.x - r, h.y - r, 0}, {h.x + r, h.y - r, 0}, {h.x + r, h.y + r, 0}, {h.x - r, h.y + r, 0}},
            "object");
        if (q.size() == 4)
            gfx::insertPolygon(q);
    }
    gfx::closeSegment();
    render();
    gfx::deleteSegment(marks);
    if (grid)
        gfx::deleteSegment(gridLines);
    if (previous != nullptr && previous != doc && CmGraphDoc::mIsOpen(previous))
        CmGraphDoc::mSetCurrentGraph(previous);
}

} // namespace ged

namespace ged {
namespace {

constexpr const char* kLayout = "?Current/Layout";

std::vector<std::string> segmentsMatching(const std::string& pattern) {
    std::vector<std::string> paths;
    gfx::beginSegmentSearch(pattern);
    for (std::string path; gfx::findSegment(path);)
        paths.push_back(path);
    gfx::endSegmentSearch();
    return paths;
}

// The box of the polygons of a figure's figure box region in outer window coordinates; false
// when it has none.
bool figureBoxOf(const std::string& figure, Box& box) {
    bool found = false;
    std::vector<std::string> paths = segmentsMatching(figure + "/region/Figure Box");
    for (const std::string& p : segmentsMatching(figure + "/region/Figure Box/*"))
        paths.push_back(p);
    for (const std::string& path : paths) {
        const gfx::Key key = gfx::segmentKey(path);
        for (const gfx::Key polygon : itemsOf(key, "polygons")) {
            gfx::openSegmentByKey(key);
            const Points q =
                gfx::convertPosition("object", pointsOf(static_cast<INT4>(polygon)), "outer window");
            gfx::closeSegment();
            for (const gfx::Point& p : q) {
                box.left = found ? std::min(box.left, p.x) : p.x;
                box.right = found ? std::max(box.right, p.x) : p.x;
                box.bottom = found ? std::min(box.bottom, p.y) : p.y;
                box.top = found ? std::max(box.top, p.y) : p.y;
                found = true;
            }
        }
    }
    return found && box.right > box.left && box.top > box.bottom;
}

} // namespace

void mInitiateLayoutMode(CmGraphDoc* doc) {
    if (!ready(doc))
        return;
    doc->mClearSelection();
    if (gfx::segmentKey(kLayout) != 0)
        gfx::deleteSegment(kLayout);
    gfx::openSegment(kLayout);
    gfx::setEdgeWeight(5.0f);
    gfx::setColor("edges=green");
    gfx::setVisibility("edges=on, faces=off");
    for (const std::string& figure : segmentsMatching("?Current/Figure*")) {
        Box box;
        if (!figureBoxOf(figure, box))
            continue;
        gfx::openSegment("");
        gfx::setUserValue(static_cast<long>(gfx::segmentKey(figure)));
        mSetUserInteger("Polygon", 2);
        const Points q = gfx::convertPosition("outer window",
                                              {{box.left, box.top, 0}, {box.right, box.bottom, 0}}, "object");
        if (q.size() == 2)
            gfx::insertPolygon(
                {{q[0].x, q[0].y, 0}, {q[1].x, q[0].y, 0}, {q[1].x, q[1].y, 0}, {q[0].x, q[1].y, 0}});
        gfx::closeSegment();
    }
    gfx::closeSegment();
    gfx::updateDisplay();
}

void mTerminateLayoutMode(CmGraphDoc* doc) {
    if (!ready(doc) || gfx::segmentKey(kLayout) == 0)
        return;
    doc->mClearSelection();
    bool moved = false;
    for (const std::string& path : segmentsMatching(std::string(kLayout) + "/*")) {
        const gfx::Key key = gfx::segmentKey(path);
        const auto polygons = itemsOf(key, "polygons");
        gfx::openSegmentByKey(key);
        const gfx::Key figure = static_cast<gfx::Key>(gfx::showUserValue());
        gfx::closeSegment();
        const std::string figurePath = gfx::segmentPath(figure);
        Box was;
        if (polygons.size() != 1 || figurePath.empty() || !figureBoxOf(figurePath, was)) {
            mAssert("nPolygonCt == 1", __FILE__, __LINE__);
            continue;
        }
        Box r = boxOf(static_cast<INT4>(polygons[0]), 3);
        gfx::openSegmentByKey(key);
        const Points q =
            gfx::convertPosition("object", {{r.left, r.top, 0}, {r.right, r.bottom, 0}}, "outer window");
        gfx::closeSegment();
        if (q.size() != 2)
            continue;
        const float eps = 1e-5f;
        if (std::fabs(q[0].x - was.left) < eps && std::fabs(q[1].x - was.right) < eps &&
            std::fabs(q[0].y - was.top) < eps && std::fabs(q[1].y - was.bottom) < eps)
            continue; // not moved: the figure stays as it is
        // The figure box in the figure's own window coordinates (-1..1 across the figure).
        gfx::openSegmentByKey(figure);
        const gfx::Window w = gfx::showWindow().value_or(gfx::Window{});
        const float fl = w.left, fr = w.right, fb = w.bottom, ft = w.top;
        const float L = (was.left - fl) / (fr - fl) * 2 - 1, R = (was.right - fl) / (fr - fl) * 2 - 1;
        const float Bo = (was.bottom - fb) / (ft - fb) * 2 - 1, T = (was.top - fb) / (ft - fb) * 2 - 1;
        const float dx = q[1].x - q[0].x, dy = q[0].y - q[1].y;
        const float left = q[0].x - (L + 1) * dx / (R - L), right = left + 2 * dx / (R - L);
        const float bottom = q[1].y - (Bo + 1) * dy / (T - Bo), top = bottom + 2 * dy / (T - Bo);
        if (std::isfinite(left) && std::isfinite(right) && std::isfinite(bottom) && std::isfinite(top) &&
            right > left && top > bottom) {
            gfx::setWindow(left, right, bottom, top);
            gfx::setWindowPattern("clear");
            moved = true;
        }
        gfx::closeSegment();
    }
    gfx::deleteSegment(kLayout);
    if (moved)
        doc->mSetGraphEdited(true);
    gfx::updateDisplay();
}

INT4 mLayoutRectangleAt(CmGraphDoc* doc, INT4 x, INT4 y) {
    if (!ready(doc) || gfx::segmentKey(kLayout) == 0)
        return 0;
    const auto paths = segmentsMatching(std::string(kLayout) + "/*");
    for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
        const gfx::Key owner = gfx::segmentKey(*path);
        for (const gfx::Key rectangle : itemsOf(owner, "polygons")) {
            const Points px = toPixels(owner, pointsOf(static_cast<INT4>(rectangle)));
            if (boxOfPixelsHolds(px, x, y))
                return static_cast<INT4>(rectangle);
        }
    }
    return 0;
}

} // namespace ged
