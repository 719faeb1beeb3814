#include "graph/files/brushing.h"

#include "base/assert.h"
#include "base/memory.h"
#include "base/missing_value.h"
#include "command/command_feed.h"
#include "graph/files/brush_palette.h"
#include "graph/files/brushing_dialogs.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/user_options.h"
#include "host/exports/exports.h"
#include "host/gfx/gfx.h"
#include "host/win/accel.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "session/session_output.h"
#include "worksheet/access.h"
#include "worksheet/brushed_rows.h"
#include "worksheet/data_window_access.h"
#include "worksheet/display_format.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

namespace gfx = host::gfx;

namespace {

constexpr const char* kBrushRoot = "?Style Library/kestrix/brush";
constexpr const char* kProjectRoot = "?Style Library/kestrix/prjbrush";
constexpr const char* kSymbolPattern = "?Current/Figure*/Object/*/Symbol*/Points";
constexpr UINT4 kDefaultBrushColor = 0x008000; // RGB 0,128,0 with red in the low byte
constexpr INT4 kSectionGraphics = 8000, kKeyBrushColor = 8020;

// One graph's own ID settings, and whether it uses the defaults instead.
struct GraphIDSettings {
    bool useDefaults = true;
    BrushIDState own;
};

struct BrushingState {
    bool initialised = false;
    INT4 modeCount = 0;
    gfx::Key brushedGraph = 0;
    gfx::Key rectangle = 0;
    INT4 colourIndex = 0;
    bool colourIndexSet = false; // the library gave the index of the brush colour
    UINT4 colour = kDefaultBrushColor;
    bool handlesRemoved = false;
    bool listFull = false;
    BrushIDState defaults;
    std::map<const CmGraphDoc*, GraphIDSettings> graphs;
    // The palette positions that show handles, per worksheet.
    std::map<OwnerId, std::vector<INT4>> handles;
};

BrushingState& S() {
    static BrushingState s;
    return s;
}

CmGraphDoc* currentGraph() {
    CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
    return CmGraphDoc::mIsOpen(doc) ? doc : nullptr;
}

GraphIDSettings& graphSettings(const CmGraphDoc* doc) {
    // Settings of graphs that are gone are dropped as the map is used.
    std::erase_if(S().graphs, [](const auto& entry) { return !CmGraphDoc::mIsOpen(entry.first); });
    return S().graphs[doc];
}

// "%6ld" / "%7ld" of a row.
std::string padded(long value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*ld", width, value);
    return text;
}

// The worksheet title of the current graph's "WorksheetTitle" user option, quotes and blanks
// dropped.
std::string graphWorksheetTitle() {
    std::string title;
    if (gfx::segmentKey("?Current") == 0)
        return title;
    gfx::openSegment("?Current");
    if (auto text = gfx::showOneUserOption("WorksheetTitle"))
        title = *text;
    gfx::closeSegment();
    if (title.size() >= 2 && title.front() == '"' && title.back() == '"')
        title = title.substr(1, title.size() - 2);
    const auto first = title.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

// The brush style path of the current graph's worksheet.
std::string brushStylePath() {
    const OwnerId sheet = mGetBrushWorksheet();
    std::string title;
    if (sheet != 0) {
        char buffer[256] = {};
        mCGetSpecWorksheetTitle(sheet, buffer, sizeof buffer);
        title = buffer;
    }
    if (title.empty())
        title = "Dummy";
    return std::string(kBrushRoot) + "/\"" + title + "\"";
}

std::string rowStylePath(const std::string& stylePath, INT4 row) {
    return stylePath + "/" + padded(row, 6);
}

// Opens (creating) the row's style segment and returns its key; the caller closes it.
gfx::Key openRowStyleSegment(const std::string& stylePath, INT4 row) {
    return gfx::openSegment(rowStylePath(stylePath, row));
}

void highlightRow(const std::string& stylePath, INT4 row, bool on) {
    openRowStyleSegment(stylePath, row);
    if (on) {
        gfx::setRenderingOptions("attribute lock=(color=markers)");
        gfx::setAttributeLock("color", "markers");
        gfx::setColorByIndex("markers", S().colourIndex);
    } else {
        gfx::unsetAttribute("rendering options", "attribute lock");
        gfx::unsetAttributeLock("color", "markers");
        gfx::unsetAttribute("color");
    }
    gfx::closeSegment();
}

// The paths of the segments that match a pattern.
std::vector<std::string> searchSegments(const std::string& pattern) {
    gfx::defineSystemOptions("C string length = 256");
    std::vector<std::string> found;
    gfx::beginSegmentSearch(pattern);
    for (std::string path; gfx::findSegment(path);)
        found.push_back(path);
    gfx::endSegmentSearch();
    return found;
}

// The keys of the open segment's subsegments.
std::vector<gfx::Key> subsegments() {
    std::vector<gfx::Key> keys;
    gfx::beginContentsSearch(".", "segments");
    for (gfx::ContentsItem item; gfx::findContents(item);)
        if (item.kind == "segment")
            keys.push_back(item.key);
    gfx::endContentsSearch();
    return keys;
}

// Each point segment below the open segment takes the style of its row.
void stylePointSegments(const std::string& stylePath) {
    // the points of a marker list become point segments, each of which can take its row's style
    gfx::expandMarkerLists();
    for (const gfx::Key key : subsegments()) {
        gfx::openSegmentByKey(key);
        const INT4 row = static_cast<INT4>(gfx::showUserValue());
        gfx::closeSegment();
        if (row < 1)
            continue;
        openRowStyleSegment(stylePath, row);
        const std::string style = gfx::segmentPath(gfx::segmentKey("."));
        gfx::closeSegment();
        gfx::openSegmentByKey(key);
        gfx::styleSegment(style);
        gfx::closeSegment();
    }
}

// On an open symbol segment.
void styleBrushablePoints(const std::string& stylePath) {
    ged::mSetUserInteger("BrushSetup", 1);
    if (ged::mShowUserInteger("Grouping") != 0) {
        for (const gfx::Key key : subsegments()) {
            gfx::openSegmentByKey(key);
            stylePointSegments(stylePath);
            gfx::closeSegment();
        }
    } else {
        stylePointSegments(stylePath);
    }
}

// Row style segments that came with a graph read from a project go under the brush style path.
void moveProjectBrushSegments(const std::string& stylePath) {
    const std::string quoted = stylePath.substr(std::string(kBrushRoot).size());
    const std::string projectPath = std::string(kProjectRoot) + quoted;
    if (gfx::segmentKey(projectPath) == 0)
        return;
    if (gfx::segmentKey(stylePath) != 0)
        gfx::deleteSegment(stylePath);
    gfx::createSegment(kBrushRoot);
    gfx::createSegment(stylePath);
    for (const std::string& found : searchSegments(projectPath + "/*")) {
        const std::string target = stylePath + "/" + found.substr(found.rfind('/') + 1);
        if (gfx::segmentKey(target) == 0)
            gfx::renameSegment(found, target);
    }
    gfx::deleteSegment(projectPath);
}

// The current graph's brushable points can be picked, each taking the style of its row.
void takeUpPoints(const std::string& stylePath) {
    for (const std::string& path : searchSegments(kSymbolPattern)) {
        gfx::openSegment(path);
        if (ged::mShowUserInteger("CanBrush") != 0) {
            gfx::setRenderingOptions("no attribute lock");
            gfx::setSelectability("markers=on");
            if (ged::mShowUserInteger("BrushSetup") == 0)
                styleBrushablePoints(stylePath);
        }
        gfx::closeSegment();
    }
}

void redrawAllBrushablePoints() {
    for (const std::string& path : searchSegments("/driver/msw/kestrix*/figure*/object/*/symbol*/points"))
        gfx::controlUpdate(path, "redraw geometry");
}

void redrawCurrentBrushablePoints() {
    for (const std::string& path : searchSegments(kSymbolPattern))
        gfx::controlUpdate(path, "redraw geometry");
}

// ---- the brushed set of a worksheet ----

std::vector<BrushedSetEntry> entriesOf(OwnerId sheet) {
    std::vector<BrushedSetEntry> out;
    const ZHANDLE block = mGetBrushedSet(sheet);
    const INT4 count = mGetBrushedCount(sheet);
    if (block == nullptr || count <= 0)
        return out;
    const auto* entries = static_cast<const BrushedSetEntry*>(mLock(block));
    const INT4 capacity = static_cast<INT4>(mSize(block) / sizeof(BrushedSetEntry));
    out.assign(entries, entries + std::min(count, capacity));
    mUnlock(block);
    return out;
}

// Room for `hits` more entries than are in use.
bool growBrushedSet(OwnerId sheet, INT4 hits) {
    const INT4 count = mGetBrushedCount(sheet);
    INT4 capacity = mGetBrushedCapacity(sheet);
    ZHANDLE block = mGetBrushedSet(sheet);
    if (block != nullptr && capacity >= count + hits)
        return true;
    capacity += hits + 10;
    const UINT4 bytes = static_cast<UINT4>(capacity) * sizeof(BrushedSetEntry);
    ZHANDLE grown = block != nullptr ? mReAlloc(MPOOL_DEFAULT, bytes, MMEM_NULL_ON_FAILURE, block)
                                     : mAlloc(MPOOL_DEFAULT, bytes, MMEM_NULL_ON_FAILURE);
    if (grown == nullptr)
        return mAssert("hNew", __FILE__, __LINE__);
    mSetBrushedSet(sheet, grown);
    mSetBrushedCapacity(sheet, static_cast<INT4>(mSize(grown) / sizeof(BrushedSetEntry)));
    return true;
}

void clearBrushedSet(OwnerId sheet) {
    const std::string stylePath = brushStylePath();
    for (const BrushedSetEntry& e : entriesOf(sheet))
        highlightRow(stylePath, e.row, false);
    mSetBrushedCount(sheet, 0);
}

// The point segment of a picked item: the nearest segment at or above its owner that carries a
// user value (the marker itself may lie in a subsegment of the point's segment).
gfx::Key pointSegmentOf(gfx::Key owner) {
    for (gfx::Key key = owner, depth = 0; key != 0 && depth < 4; key = gfx::showOwnerByKey(key), ++depth) {
        gfx::openSegmentByKey(key);
        const long value = gfx::showUserValue();
        gfx::closeSegment();
        if (value > 0)
            return key;
    }
    return owner;
}

// The row of a picked item: the user value of the point segment that owns it.
INT4 rowOfOwner(gfx::Key owner) {
    gfx::openSegmentByKey(owner);
    const INT4 row = static_cast<INT4>(gfx::showUserValue());
    gfx::closeSegment();
    return row;
}

bool ownerCanBrush(gfx::Key owner) {
    gfx::openSegmentByKey(owner);
    const auto text = gfx::showOneNetUserOption("CanBrush");
    gfx::closeSegment();
    return text && std::atoi(text->c_str()) != 0;
}

// The picked objects of the last pick go into the set (added to it with Shift held).
void updateBrushedSet(OwnerId sheet) {
    const bool shift = host::isKeyDown(host::VK_SHIFT);
    if (!shift)
        clearBrushedSet(sheet);
    const INT4 hits = mGetBrushPickCount(sheet);
    if (hits == 0 || !growBrushedSet(sheet, hits))
        return;
    std::vector<BrushedSetEntry> entries = entriesOf(sheet);
    const std::size_t before = entries.size();
    for (gfx::Picked picked; gfx::findSelection(picked);) {
        if (picked.key == S().rectangle)
            continue;
        const gfx::Key owner = pointSegmentOf(gfx::segmentKey(picked.segment));
        if (owner == 0 || !ownerCanBrush(owner))
            continue;
        if (shift && std::any_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(before),
                                 [&](const BrushedSetEntry& e) { return e.key == picked.key; }))
            continue;
        BrushedSetEntry entry;
        entry.key = picked.key;
        entry.segmentKey = owner;
        entry.row = rowOfOwner(owner);
        // Two markers of one row count once.
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const BrushedSetEntry& e) { return e.row == entry.row; }))
            entries.push_back(entry);
    }
    if (!growBrushedSet(sheet, static_cast<INT4>(entries.size()) - mGetBrushedCount(sheet)))
        return;
    const ZHANDLE block = mGetBrushedSet(sheet);
    auto* out = static_cast<BrushedSetEntry*>(mLock(block));
    std::copy(entries.begin(), entries.end(), out);
    mUnlock(block);
    mSetBrushedCount(sheet, static_cast<INT4>(entries.size()));
}

void refreshWorksheetWindow(OwnerId sheet) {
    if (sheet == 0 || !mIsWorksheetOpen(sheet))
        return;
    mSetTempCurrentWorksheet(sheet, true);
    mRefreshChangedColumns(true, 0);
    mSetTempCurrentWorksheet(sheet, false);
}

// Client pixels to the -1..1 of the current graph's window.
void toWindow(INT4 x, INT4 y, float& fx, float& fy) {
    const gfx::PixelSize size = gfx::driverWindowSize("?Current");
    const float w = static_cast<float>(std::max(size.width, 1));
    const float h = static_cast<float>(std::max(size.height, 1));
    fx = 2.0f * static_cast<float>(x) / w - 1.0f;
    fy = 1.0f - 2.0f * static_cast<float>(y) / h;
}

void deleteRectangle() {
    if (S().rectangle != 0) {
        gfx::deleteByKey(S().rectangle);
        S().rectangle = 0;
    }
}

gfx::Key drawRectangle(float x0, float y0, float x1, float y1) {
    gfx::openSegment("?Current/Ghost");
    // The rectangle is an outline over the points: its inside shows the graph and still picks.
    gfx::setVisibility("faces=off");
    const gfx::Key key = gfx::insertPolygon({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    gfx::closeSegment();
    return key;
}

// Steps 7 to 9 of a brush: the set follows the pick.
void finishBrush(OwnerId sheet, gfx::Key oldRectangle) {
    const gfx::Key graph = gfx::segmentKey("?Current");
    if (graph != S().brushedGraph) {
        clearBrushedSet(sheet);
        redrawCurrentBrushablePoints();
        S().brushedGraph = graph;
    }
    updateBrushedSet(sheet);
    if (oldRectangle != 0)
        gfx::deleteByKey(oldRectangle);
    mGBDisplayIDs();
    gfx::updateDisplay();
    refreshWorksheetWindow(sheet);
}

void followIndicator() {
    const IndicatorState state = mGetIndicatorState();
    if (state.active && state.updateOnChange)
        mUpdateIndicatorColumn(state.rowCount, state.codeAsZero);
}

void pickArea(OwnerId sheet, float x0, float y0, float x1, float y1) {
    const INT4 hits = gfx::computeSelectionByArea("?Current", std::min(x0, x1), std::max(x0, x1),
                                                  std::min(y0, y1), std::max(y0, y1));
    mSetBrushPickCount(sheet, hits);
}

// Moves the brush rectangle by the drag and brushes what it then covers.
void moveBrush(OwnerId sheet, float dx, float dy) {
    const auto item = gfx::showGeometry(S().rectangle);
    if (!item || item->points.size() < 4)
        return;
    std::vector<gfx::Point> points = item->points.toVector();
    for (gfx::Point& p : points) {
        p.x += dx;
        p.y += dy;
    }
    gfx::deleteByKey(S().rectangle);
    S().rectangle = drawRectangle(points[0].x, points[0].y, points[2].x, points[2].y);
    pickArea(sheet, points[0].x, points[0].y, points[2].x, points[2].y);
    finishBrush(sheet, 0);
}

// The rows of the set for a list of palette positions.
INT4 entryOfListItem(INT4 position, const std::vector<BrushedSetEntry>& entries, const BrushIDState& ids) {
    const std::vector<std::string> lines = mBrushPaletteLines();
    if (position < 0 || position >= static_cast<INT4>(lines.size()))
        return -1;
    const std::string& line = lines[static_cast<std::size_t>(position)];
    long row = 0;
    if (ids.showRows) {
        std::sscanf(line.c_str(), "%ld", &row);
    } else if (const auto tab = line.find('\t'); tab != std::string::npos) {
        std::sscanf(line.c_str() + tab, " %ld", &row);
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].row == row)
            return static_cast<INT4>(i);
    mAssert("i4Row < mCGetOldHitCt(hDEwnd)", __FILE__, __LINE__);
    return -1;
}

void drawHandles(const BrushedSetEntry& e) {
    gfx::openSegmentByKey(e.segmentKey);
    gfx::openSegment("handle");
    gfx::setSelectability("everything=off");
    if (const auto item = gfx::showGeometry(e.key); item && !item->points.empty()) {
        const gfx::Point p = item->points.front();
        constexpr float d = 0.015f;
        gfx::insertPolygon(
            {{p.x - d, p.y - d, 0}, {p.x + d, p.y - d, 0}, {p.x + d, p.y + d, 0}, {p.x - d, p.y + d, 0}});
    }
    gfx::closeSegment();
    gfx::closeSegment();
}

void removeHandles(const BrushedSetEntry& e) {
    gfx::openSegmentByKey(e.segmentKey);
    if (gfx::showExistence("handle", "self") > 0)
        gfx::deleteSegment("handle");
    gfx::closeSegment();
}

// The display width of an ID column: its width in the data window (at least one character).
INT4 idColumnWidth(INT4 column) {
    return std::max<INT4>(mGetVarColumnWidth(COLUMN_VARIABLE, column), 1);
}

// The text of one ID value, right-aligned in the column's display width.
std::string idValue(INT4 column, INT4 row) {
    const INT4 width = idColumnWidth(column);
    std::string text;
    if (mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0) {
        char buffer[256] = {};
        mGetAlphaCell(column, row, 0, buffer, sizeof buffer);
        text = buffer;
    } else if (row <= mGetRCRowCt(COLUMN_VARIABLE, column)) {
        const double value = mGetNumericCell(column, row);
        if (value == kMissingValue) {
            text = "*";
        } else {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.7g", value);
            text = buffer;
        }
    }
    if (static_cast<INT4>(text.size()) > width) {
        text.resize(static_cast<std::size_t>(width));
        if (width >= 2)
            text.replace(text.size() - 2, 2, ">>");
    }
    std::string aligned(static_cast<std::size_t>(std::max<INT4>(width - static_cast<INT4>(text.size()), 0)),
                        ' ');
    aligned += text;
    return aligned;
}

std::string paletteLine(const BrushIDState& ids, INT4 row) {
    std::string line;
    if (ids.showRows) {
        line = padded(row, 7);
        if (ids.showColumns)
            line += "  ";
    }
    if (ids.showColumns) {
        for (std::size_t i = 0; i < ids.columns.size(); ++i) {
            if (i > 0)
                line += "  ";
            line += idValue(ids.columns[i], row);
        }
        if (!ids.showRows) {
            line += "\t\t\t";
            line += padded(row, 7);
        }
    }
    return line;
}

// The palette's header and width for the settings.
void setPaletteHeader(const BrushIDState& ids) {
    INT4 length = ids.showRows ? 10 : 1;
    std::string header = ids.showRows ? "    Row  " : "";
    if (ids.showColumns) {
        for (const INT4 column : ids.columns) {
            const INT4 width = idColumnWidth(column);
            length += width + 2;
            char name[16] = {};
            mGetVarLabel(COLUMN_VARIABLE, column, 9, name, 0, 0);
            std::string label = name;
            if (static_cast<INT4>(label.size()) > width)
                label.resize(static_cast<std::size_t>(width));
            header.append(static_cast<std::size_t>(width) - label.size(), ' ');
            header += label;
            header += "  ";
        }
    }
    if (header.size() >= 2)
        header.resize(header.size() - 2);
    BrushIDState& inForce = const_cast<BrushIDState&>(mBrushIDSettingsInForce());
    inForce.lineLength = length + 20;
    mSetBrushPaletteWidth(static_cast<INT4>(header.size()));
    mSetBrushPaletteHeader(header);
}

// Runs `work` with the graph's worksheet temporarily current when it is open and not current.
template <typename Work> void withGraphWorksheet(Work work) {
    const OwnerId sheet = mGetBrushWorksheet();
    const bool temp = sheet != 0 && mIsWorksheetOpen(sheet) && !mIsCurrentWorksheet(sheet);
    if (temp)
        mSetTempCurrentWorksheet(sheet, true);
    work(temp);
    if (temp)
        mSetTempCurrentWorksheet(sheet, false);
}

} // namespace

// ---- state shared with the dialogs ----

OwnerId mGetBrushWorksheet() {
    CmGraphDoc* doc = currentGraph();
    if (doc == nullptr)
        return 0;
    const std::string title = graphWorksheetTitle();
    if (!title.empty())
        if (const OwnerId found = mFindWorksheetByTitle(title.c_str()))
            return found;
    if (!doc->mGetWorksheetTitle().IsEmpty())
        return mFindWorksheetByTitle(doc->mGetWorksheetTitle().c_str());
    return 0;
}

const BrushIDState& mBrushIDSettingsInForce(bool* usesDefaults) {
    CmGraphDoc* doc = currentGraph();
    GraphIDSettings* own = doc != nullptr ? &graphSettings(doc) : nullptr;
    const bool defaults = own == nullptr || own->useDefaults;
    if (usesDefaults != nullptr)
        *usesDefaults = defaults;
    return defaults ? S().defaults : own->own;
}

void mSetBrushIDSettings(const BrushIDState& settings, bool asDefault) {
    CmGraphDoc* doc = currentGraph();
    if (asDefault)
        S().defaults = settings;
    if (doc != nullptr) {
        GraphIDSettings& own = graphSettings(doc);
        own.useDefaults = asDefault;
        if (!asDefault)
            own.own = settings;
    }
}

bool mIsCurrentGraphBrushing() {
    CmGraphDoc* doc = currentGraph();
    return doc != nullptr && doc->mGEGetMode() == GRAPH_MODE_BRUSH;
}

INT4 mGetBrushModeCount() {
    return S().modeCount;
}
INT4 mGetBrushColorIndex() {
    return S().colourIndex;
}
UINT4 mGetBrushColor() {
    return S().colour;
}
void mSetBrushColor(UINT4 rgb, INT4 index) {
    S().colour = rgb;
    S().colourIndex = index;
    S().colourIndexSet = true;
}
INT4 mGetBrushRectangleKey() {
    return S().rectangle;
}

IndicatorState mGetIndicatorState() {
    IndicatorState state;
    CmString text;
    mGetBrushIndicator(text, state.column);
    state.columnText = text.str();
    state.active = mGetBrushSwitch3() != 0;
    state.updateOnChange = mGetBrushSwitch1() == 0;
    state.codeAsZero = mGetBrushSwitch2() != 0;
    state.rowCount = mGetBrushNumber();
    state.commands = mGetBrushText();
    return state;
}

void mSetIndicatorState(const IndicatorState& state) {
    mSetBrushIndicator(CmString(state.columnText.c_str()), state.column);
    mSetBrushSwitch3(state.active ? 1 : 0);
    mSetBrushSwitch1(state.updateOnChange ? 0 : 1);
    mSetBrushSwitch2(state.codeAsZero ? 1 : 0);
    mSetBrushNumber(state.rowCount);
    mSetBrushText(state.commands.c_str());
}

// ---- exports ----

bool mIsBrushingInitialized() {
    return S().initialised;
}

UINT4 mInitializeBrushing() {
    BrushingState& s = S();
    s.initialised = true;
    s.defaults = BrushIDState{};
    s.colour = ged::mGetProfileColor(kSectionGraphics, kKeyBrushColor, s.colour);
    return s.colour;
}

INT4 mGESetIndexBrush(INT4 colourIndex) {
    S().colourIndex = colourIndex;
    S().colourIndexSet = true;
    return colourIndex;
}

void mRestartBrushing() {
    S().defaults = BrushIDState{};
    IndicatorState off;
    off.updateOnChange = true;
    mSetIndicatorState(off);
}

void mTerminateBrushing() {
    BrushingState& s = S();
    mResetBrushedRows();
    s.handles.clear();
    INT4 red = 0, green = 0, blue = 0;
    ged::mGEGetColorRGB(s.colourIndex, red, green, blue);
    s.colour = static_cast<UINT4>(red) | (static_cast<UINT4>(green) << 8) | (static_cast<UINT4>(blue) << 16);
    ged::mSetProfileColor(kSectionGraphics, kKeyBrushColor, s.colour);
    s.defaults = BrushIDState{};
    s.initialised = false;
}

void mBeginBrushing() {
    CmGraphDoc* doc = currentGraph();
    if (doc == nullptr)
        return;
    doc->mClearSelection();
    doc->mSwitchModes(GRAPH_MODE_BRUSH);
    ++S().modeCount;
    // Graphics started before brushing could hear the brush colour's index: the colour of the
    // preferences picks it now (index 0 is the background's, which would hide the points).
    if (!S().colourIndexSet) {
        const UINT4 rgb = mInitializeBrushing();
        mGESetIndexBrush(ged::mGEGetColorIndexFromRGB(static_cast<float>(rgb & 0xFF) / 255.0f,
                                                      static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                                                      static_cast<float>((rgb >> 16) & 0xFF) / 255.0f));
    }
    const std::string stylePath = brushStylePath();
    moveProjectBrushSegments(stylePath);
    gfx::createSegment(stylePath);
    gfx::openSegment("?Current");
    gfx::setSelectability("geometry=off");
    gfx::setRenderingOptions("attribute lock=(selectability)");
    gfx::closeSegment();
    takeUpPoints(stylePath);
    gfx::openSegment("?Current/Ghost");
    gfx::setSelectability("edges=on!, faces=on!");
    gfx::setRenderingOptions("no attribute lock");
    gfx::closeSegment();
    gfx::controlUpdate("?Current", "unset redraw");
    if (mGetBrushPalette() == 0)
        mCreateBrushPalette(0);
    mEnableBrushList();
    mShowBrushPalette();
    mGBDisplayIDs();
    redrawAllBrushablePoints();
    gfx::updateDisplay();
}

void mTakeUpRedrawnPoints() {
    CmGraphDoc* doc = currentGraph();
    if (doc == nullptr || doc->mGEGetMode() != GRAPH_MODE_BRUSH)
        return;
    takeUpPoints(brushStylePath());
    redrawCurrentBrushablePoints();
}

void mEndBrushing(bool toEdit) {
    BrushingState& s = S();
    CmGraphDoc* doc = currentGraph();
    if (doc == nullptr)
        return;
    const OwnerId sheet = mGetBrushWorksheet();
    if (gfx::segmentKey("?Current") == s.brushedGraph && s.brushedGraph != 0) {
        if (!s.handles[sheet].empty())
            mShowBrushHandles({});
        if (toEdit) {
            doc->mClearSelection();
            for (const BrushedSetEntry& e : entriesOf(sheet)) {
                SELECT selected;
                selected.lKey = e.key;
                selected.lOwner = e.segmentKey;
                selected.iKind = 1;
                doc->mAddToSelection(selected);
            }
        }
        clearBrushedSet(sheet);
        mSetBrushPickCount(sheet, 0);
        deleteRectangle();
        s.brushedGraph = 0;
        refreshWorksheetWindow(sheet);
    }
    if (s.modeCount > 0 && --s.modeCount == 0)
        mHideBrushPalette();
    doc->mSwitchModes(toEdit ? GRAPH_MODE_EDIT : GRAPH_MODE_VIEW);
    gfx::openSegment("?Current");
    gfx::setSelectability("everything=off,geometry=on");
    gfx::unsetAttribute("rendering options", "attribute lock");
    gfx::closeSegment();
    for (const std::string& path : searchSegments(kSymbolPattern)) {
        gfx::openSegment(path);
        if (ged::mShowUserInteger("CanBrush") != 0) {
            gfx::unsetAttribute("selectability");
            gfx::unsetAttribute("rendering options", "attribute lock");
        }
        gfx::closeSegment();
    }
    if (gfx::segmentKey("?Current/Ghost") != 0) {
        gfx::openSegment("?Current/Ghost");
        gfx::unsetAttribute("selectability");
        gfx::unsetAttribute("rendering options", "attribute lock");
        gfx::closeSegment();
    }
    if (mGetBrushPalette() != 0) {
        mClearBrushList();
        mDisableBrushList();
    }
}

void mBrush(INT4 x, INT4 y) {
    mBrushDrag(x, y, x, y, false);
}

void mBrushDrag(INT4 x0, INT4 y0, INT4 x1, INT4 y1, bool escaped) {
    BrushingState& s = S();
    if (currentGraph() == nullptr)
        return;
    const OwnerId sheet = mGetBrushWorksheet();
    if (!s.handles[sheet].empty())
        mShowBrushHandles({});
    float fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;
    toWindow(x0, y0, fx0, fy0);
    toWindow(x1, y1, fx1, fy1);
    // A press on the brush rectangle drags it.
    if (s.rectangle != 0 && gfx::segmentKey("?Current/Ghost") != 0 &&
        gfx::computeSelectionByPoint("?Current/Ghost", fx0, fy0) > 0) {
        if (!escaped && (fx1 != fx0 || fy1 != fy0))
            moveBrush(sheet, fx1 - fx0, fy1 - fy0);
        followIndicator();
        return;
    }
    const INT4 hits = gfx::computeSelectionByPoint("?Current", fx0, fy0);
    mSetBrushPickCount(sheet, hits);
    gfx::Key oldRectangle = 0;
    if (hits > 0) {
        oldRectangle = s.rectangle;
        s.rectangle = 0;
    } else {
        deleteRectangle();
        const bool moved = fx1 != fx0 || fy1 != fy0;
        if (moved)
            s.rectangle = drawRectangle(fx0, fy0, fx1, fy1);
        if (escaped) {
            followIndicator();
            return;
        }
        if (!moved) {
            deleteRectangle();
            mSetBrushPickCount(sheet, 0);
        } else {
            pickArea(sheet, fx0, fy0, fx1, fy1);
        }
    }
    finishBrush(sheet, oldRectangle);
    followIndicator();
}

void mGBDisplayIDs() {
    BrushingState& s = S();
    if (mGetBrushPalette() == 0)
        return;
    mClearBrushList();
    withGraphWorksheet([&](bool) { setPaletteHeader(mBrushIDSettingsInForce()); });
    if (!mIsCurrentGraphBrushing()) {
        mDisableBrushList();
        return;
    }
    mEnableBrushList();
    const OwnerId sheet = mGetBrushWorksheet();
    const std::vector<BrushedSetEntry> entries = entriesOf(sheet);
    const std::string stylePath = brushStylePath();
    const BrushIDState ids = mBrushIDSettingsInForce();
    withGraphWorksheet([&](bool) {
        for (const BrushedSetEntry& e : entries) {
            if (s.listFull)
                break;
            highlightRow(stylePath, e.row, true);
            if (!mAddBrushPaletteLine(paletteLine(ids, e.row)))
                s.listFull = true;
        }
    });
    if (s.listFull) {
        s.listFull = false;
        mWriteMessageArgs(g_MessageCollector, MSG_NOT_ALL_POINTS_LISTED, MSG_TO_BOX, ERROR_MSG, {});
    }
}

void mShowBrushHandles(const std::vector<INT4>& positions) {
    const OwnerId sheet = mGetBrushWorksheet();
    std::vector<INT4>& old = S().handles[sheet];
    const std::vector<BrushedSetEntry> entries = entriesOf(sheet);
    const BrushIDState ids = mBrushIDSettingsInForce();
    for (const INT4 p : positions)
        if (std::find(old.begin(), old.end(), p) == old.end())
            if (const INT4 i = entryOfListItem(p, entries, ids); i >= 0)
                drawHandles(entries[static_cast<std::size_t>(i)]);
    for (const INT4 p : old)
        if (std::find(positions.begin(), positions.end(), p) == positions.end())
            if (const INT4 i = entryOfListItem(p, entries, ids); i >= 0)
                removeHandles(entries[static_cast<std::size_t>(i)]);
    old = positions;
    std::sort(old.begin(), old.end());
    mSetBrushKeyCount(sheet, static_cast<INT4>(old.size()));
    gfx::updateDisplay();
}

void mTempRemoveBrushingHandles(bool remove) {
    BrushingState& s = S();
    const OwnerId sheet = mGetBrushWorksheet();
    if (remove == s.handlesRemoved)
        mAssert(remove ? "! bHandlesRemoved" : "bHandlesRemoved", __FILE__, __LINE__);
    const bool applies = mGetBrushedSet(sheet) != nullptr && !s.handles[sheet].empty() &&
                         gfx::segmentKey("?Current") == s.brushedGraph;
    if (!applies)
        return;
    s.handlesRemoved = remove;
    const std::vector<BrushedSetEntry> entries = entriesOf(sheet);
    const BrushIDState ids = mBrushIDSettingsInForce();
    for (const INT4 p : s.handles[sheet])
        if (const INT4 i = entryOfListItem(p, entries, ids); i >= 0) {
            if (remove)
                removeHandles(entries[static_cast<std::size_t>(i)]);
            else
                drawHandles(entries[static_cast<std::size_t>(i)]);
        }
}

void mTempRemoveBrushingPoints(bool remove) {
    const OwnerId sheet = mGetBrushWorksheet();
    const std::string stylePath = brushStylePath();
    gfx::openSegment("?Current");
    if (remove) {
        gfx::setSelectability("everything=off,geometry=on");
        gfx::unsetAttribute("rendering options", "attribute lock");
    } else {
        gfx::setSelectability("geometry=off");
        gfx::setRenderingOptions("attribute lock=(selectability)");
    }
    gfx::closeSegment();
    for (const BrushedSetEntry& e : entriesOf(sheet))
        highlightRow(stylePath, e.row, !remove);
    if (!remove && mIsCurrentGraphBrushing())
        mGBDisplayIDs();
}

// ---- row queries ----

std::vector<INT4> mBrushedRows(OwnerId worksheet) {
    std::vector<INT4> rows;
    for (const BrushedSetEntry& e : entriesOf(worksheet))
        rows.push_back(e.row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

UINT4 mGetBrushShownColor() {
    if (!S().colourIndexSet)
        return S().colour;
    INT4 red = 0, green = 0, blue = 0;
    ged::mGEGetColorRGB(S().colourIndex, red, green, blue);
    return static_cast<UINT4>(red) | (static_cast<UINT4>(green) << 8) | (static_cast<UINT4>(blue) << 16);
}

bool mHasBrushedRows(OwnerId worksheet) {
    return mGetBrushedSet(worksheet) != nullptr && mGetBrushedCount(worksheet) > 0;
}

INT4 mNextBrushedRow(INT4 row, OwnerId worksheet) {
    const std::vector<INT4> rows = mBrushedRows(worksheet);
    if (rows.empty())
        return row;
    const auto next = std::upper_bound(rows.begin(), rows.end(), row);
    return next != rows.end() ? *next : rows.front();
}

INT4 mPrevBrushedRow(INT4 row, OwnerId worksheet) {
    const std::vector<INT4> rows = mBrushedRows(worksheet);
    if (rows.empty())
        return row;
    const auto at = std::lower_bound(rows.begin(), rows.end(), row);
    return at != rows.begin() ? *(at - 1) : rows.back();
}

void mStopIndicatorVariable() {
    IndicatorState state = mGetIndicatorState();
    state.active = false;
    mSetIndicatorState(state);
}

// ---- the indicator column ----

void mUpdateIndicatorColumn(INT4 rows, bool codeAsZero) {
    const OwnerId sheet = mGetBrushWorksheet();
    if (sheet == 0)
        return;
    if (gfx::segmentKey("?Current") != 0) {
        gfx::openSegment("?Current");
        if (const INT4 brushRows = ged::mShowUserInteger("BrushRows"); brushRows > 0)
            rows = brushRows;
        gfx::closeSegment();
    }
    if (rows < 1) {
        mAssert("fiRowCt > 0", __FILE__, __LINE__);
        return;
    }
    const std::vector<BrushedSetEntry> entries = entriesOf(sheet);
    withGraphWorksheet([&](bool temp) {
        IndicatorState state = mGetIndicatorState();
        IndicatorCheck check;
        if (!mGEVerifyIndiColumn(state.columnText, check)) {
            mAssert("bOK", __FILE__, __LINE__);
            return;
        }
        const INT4 column = check.column < 0 ? -check.column : check.column;
        const double v = codeAsZero ? 0.0 : 1.0;
        std::vector<double> values(static_cast<std::size_t>(rows), 1.0 - v);
        for (const BrushedSetEntry& e : entries) {
            if (e.row > rows || e.row < 1) {
                mAssert("fiRow < fiRowCt", __FILE__, __LINE__);
                continue;
            }
            values[static_cast<std::size_t>(e.row - 1)] = v;
        }
        bool changed =
            mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0 || mGetRCRowCt(COLUMN_VARIABLE, column) != rows;
        if (!changed)
            for (INT4 r = 1; r <= rows && !changed; ++r)
                changed = mGetNumericCell(column, r) != values[static_cast<std::size_t>(r - 1)];
        if (changed) {
            if (mGetRCRowCt(COLUMN_VARIABLE, column) != rows || mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0)
                mEraseData(COLUMN_VARIABLE, column);
            mSetNumericCells(column, 1, rows, values.data());
        }
        // A new column is named once it exists.
        if (check.column < 0)
            mSetVarLabel(COLUMN_VARIABLE, column, check.newName.c_str(), 0, 0);
        UpdateMissing(column);
        mRefreshChangedColumns(false, column);
        if (changed && !state.commands.empty() && !temp) {
            mBeginDialogCommand();
            mSubmitCommandText(state.commands);
        }
    });
}

// ---- exports by name and reset ----

void mRegisterBrushingExports() {
    auto as = [](auto fn) { return reinterpret_cast<host::ExportedFunction>(fn); };
    // The library asks for a whole number.
    using IntAnswer = INT4 (*)();
    const IntAnswer initialised = [] { return static_cast<INT4>(mIsBrushingInitialized() ? 1 : 0); };
    host::registerExport("mIsBrushingInitialized", as(initialised));
    // The worksheet of a new graph: the current one, and a worksheet's title, with the
    // worksheet's owner passed as a pointer-sized handle.
    using Handle = void* (*)();
    const Handle current = [] {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(mCGetCurrentWorksheetHandle()));
    };
    using Title = void (*)(void*, char*, INT4);
    const Title title = [](void* sheet, char* buffer, INT4 size) {
        mCGetSpecWorksheetTitle(static_cast<OwnerId>(reinterpret_cast<uintptr_t>(sheet)), buffer, size);
    };
    host::registerExport("mCGetCurrentWorksheetHandle", as(current));
    host::registerExport("mCGetSpecWorksheetTitle", as(title));
    host::registerExport("mInitializeBrushing", as(&mInitializeBrushing));
    host::registerExport("mBeginBrushing", as(&mBeginBrushing));
    host::registerExport("mEndBrushing", as(&mEndBrushing));
    host::registerExport("mRestartBrushing", as(&mRestartBrushing));
    host::registerExport("mGESetIndexBrush", as(&mGESetIndexBrush));
    host::registerExport("mTerminateBrushing", as(&mTerminateBrushing));
    host::registerExport("mBrush", as(&mBrush));
    host::registerExport("mBrushDrag", as(&mBrushDrag));
    host::registerExport("mGBDisplayIDs", as(&mGBDisplayIDs));
    host::registerExport("mTempRemoveBrushingHandles", as(&mTempRemoveBrushingHandles));
    host::registerExport("mTempRemoveBrushingPoints", as(&mTempRemoveBrushingPoints));
    mRegisterBrushingDialogExports();
}

void mResetBrushingState() {
    S() = BrushingState{};
    // the worksheets' brushed sets are brushing state too
    mResetBrushedRows();
    mResetBrushPalette();
}
