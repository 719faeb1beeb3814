// The attribute tools through which engine graph routines talk to the kit: starting the kit and
// creating a new graph's window, opening and closing drawing segments, drawing lines, markers,
// texts and areas in figure units, and setting line, marker, text and fill attributes with a
// cache so that repeated settings cost nothing. Also the graph pause and the writing of graph
// files for the graph-file commands.
#pragma once
#include "base/types.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "host/gfx/gfx.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Drawing switches (1 on).
struct DrawSwitches {
    INT4 lines = 1, markers = 1, texts = 1, faces = 1;
};
extern DrawSwitches g_DrawSwitches;
extern INT4 g_KitStarted;
extern INT4 g_GraphWindowOpen;
// The figure's text scale (sizes of texts are multiplied by it) and the symbol order setting
// (negative: symbol n is drawn as the symbol count minus n).
extern double g_TextScale;
extern INT4 g_SymbolOrder;

void mInitGraphicsKit();
void mCreateGraphWindow();
void mCreateOptiPlotWindow(const OptiPlotCounts& counts, const INT4& sessionLine);
void mIsGraphWindowOpen(INT4& open);
void mCloseAllSegments();
void mGetAspectRatio(INT4& flag, double& width, double& height);
void mOpenDrawingSegment(std::string_view name);
void mCloseDrawingSegment();
void mShowLayoutPicture(const INT4& n);
void mPauseForInput();
void mPauseGraph(const INT4& seconds);
void mDrawConnectLine(const INT4& n, const double* x, const double* y);
// The same line through the points a source gives, without a copy of them: `point(i, x, y)` gives
// point i of n in order (false leaves it out, the line going on to the next point given).
void mDrawConnectLineFrom(std::size_t n, const std::function<bool(std::size_t, double&, double&)>& point);
void mDrawMarker(const INT4& n, const double* x, const double* y);

// The line of mDrawConnectLineFrom built point by point in the caller's own loop (no call a
// point): `add` each point given in order, then `finish`. For a line of up to n points.
// A line longer than one piece keeps its points in one buffer, for which its pieces stand (each
// piece's polyline shares the buffer's points with the pieces beside it and with a marker list at
// the same points: the symbols a control chart draws on its line).
class ConnectLine {
public:
    // With `keepLeftOut`, the points given to addBlock as left out of the line (`skip`) are kept
    // in the buffer too, in their place, for a marker list at every point to share (the pieces
    // they break are then copies of their own).
    explicit ConnectLine(std::size_t n, bool keepLeftOut = false);
    void add(double x, double y) {
        if (!on_)
            return;
        double ox = 0, oy = 0;
        map_(x, y, ox, oy);
        held_ = held_ && std::fabs(ox) <= kLargest && std::fabs(oy) <= kLargest;
        everyHeld_ = everyHeld_ && held_;
        ++given_;
        append({kitReal(ox), kitReal(oy), 0.0f});
        if (pieceSize_ == kPiece + 1)
            drawPiece(true);
    }
    // The points x[0..count) and y[0..count) added in order (a loop of add without a call a point);
    // those whose `skip` is true are left out of the line.
    void addBlock(const double* x, const double* y, std::size_t count, const bool* skip = nullptr);
    void finish(); // draws what is left

private:
    static constexpr std::size_t kPiece = 2000; // segments of one piece
    static constexpr double kLargest = std::numeric_limits<float>::max();
    // a real as the kit's 4-byte real (one beyond its range not a number, which the kit refuses)
    static float kitReal(double v) {
        return std::fabs(v) <= kLargest ? static_cast<float>(v) : std::numeric_limits<float>::quiet_NaN();
    }
    void append(const host::gfx::Point& p) {
        if (pool_ == nullptr || pool_->size() == pool_->capacity()) {
            appendToPiece(p);
            return;
        }
        if (pool_->size() >= prefaulted_)
            prefault();
        pool_->push_back(p);
        if (gathered_)
            piece_.push_back(p);
        ++pieceSize_;
    }
    void appendToPiece(const host::gfx::Point& p);
    void leaveOut(const host::gfx::Point& p);
    void prefault();
    void drawPiece(bool more);
    // fresh pages of the buffer are given memory a stretch at a time before they are written
    static constexpr std::size_t kPrefault = std::size_t{1} << 16;
    bool on_;
    bool keepLeftOut_;
    WindowMapping map_;
    // the buffer of a long line (null for a line of one piece, which holds its points itself),
    // the first point of the piece being gathered in it, and the points of that piece
    std::shared_ptr<std::vector<host::gfx::Point>> pool_;
    std::size_t pieceFrom_ = 0, pieceSize_ = 0;
    std::size_t prefaulted_ = 0; // the buffer's points given memory
    // the piece's points gathered on their own: a line of one piece, or a piece of a long line
    // that points left out break
    std::vector<host::gfx::Point> piece_;
    bool gathered_ = false;
    // whether the kit can hold all the points of the piece
    bool held_ = true;
    // the points given (left out or not), and whether the kit can hold every one of them
    std::size_t given_ = 0;
    bool everyHeld_ = true;
};

// Points gathered for the addBlock of a MarkerList or ConnectLine: the caller's loop writes
// point x[count], y[count] and counts it, and flushes a full block.
struct PointBlock {
    static constexpr std::size_t kSize = 512;
    double x[kSize], y[kSize];
    std::size_t count = 0;
    // (a ConnectLine's points left out of the line, when the caller marks them)
    bool skip[kSize];
    template <class List> void flushSkippingTo(List& list) {
        list.addBlock(x, y, count, skip);
        count = 0;
    }
    template <class List> void flushTo(List& list) {
        list.addBlock(x, y, count);
        count = 0;
    }
};

// The markers of mDrawMarkerList built point by point in the caller's own loop: `add` each
// point given in order, then `insert` the list. For up to n points.
class MarkerList {
public:
    explicit MarkerList(std::size_t n);
    void add(double x, double y, INT4 row) {
        if (!on_)
            return;
        double ox = 0, oy = 0;
        map_(x, y, ox, oy);
        // what the kit cannot hold as a 4-byte real is left out, as a single marker would be
        if (!(std::fabs(ox) <= kLargest) || !(std::fabs(oy) <= kLargest))
            return;
        if (shared_ != nullptr)
            ownPoints();
        const std::size_t k = at_.size();
        if (k % kPiece == 0)
            prefault();
        at_.push_back({static_cast<float>(ox), static_cast<float>(oy), 0.0f});
        if (!rows_.empty())
            rows_.push_back(row);
        else if (k == 0)
            firstRow_ = row;
        else if (k == 1)
            step_ = row - firstRow_;
        else if (row != firstRow_ + step_ * static_cast<long>(k))
            listRows(row);
    }
    // The points x[0..count) and y[0..count) added in order, each with row 0 (a loop of add
    // without a call a point).
    void addBlock(const double* x, const double* y, std::size_t count);
    void insert(); // into the open segment (none when markers are off or no point was added)
    // For markers at the points the long line drawn last was given (the same points in the same
    // order, mapped by the same clip region): when that line kept every point in its buffer,
    // each within the kit's reals, the list stands for the buffer at once, with no point mapped
    // or compared, and true is answered; else nothing changes (the points are then added).
    bool standForLastLine();

private:
    static constexpr double kLargest = std::numeric_limits<float>::max();
    // fresh pages are given memory a piece at a time before they are written (one call for
    // many pages instead of a fault a page)
    static constexpr std::size_t kPiece = std::size_t{1} << 16;
    void prefault();
    void listRows(INT4 row);
    // the points matched so far taken into the list's own room (a point differs from the shared
    // buffer's)
    void ownPoints();
    bool on_;
    std::size_t n_;
    WindowMapping map_;
    std::vector<host::gfx::Point> at_;
    // the points of the long line drawn last, while every point given so far is the one there
    // (`matched_` of them, none in at_): the list then stands for the line's points
    std::shared_ptr<const std::vector<host::gfx::Point>> shared_;
    std::size_t matched_ = 0;
    // the rows are kept as a first row and a step while they run so (a chart's points stand for
    // no rows, a plot's for its rows in order); a list of them only once they do not
    std::vector<long> rows_;
    long firstRow_ = 0, step_ = 0;
};
// Markers as one marker list of the open segment: `point(i, x, y, row)` gives point i of n (false
// leaves it out), x and y as mDrawMarker takes them, and its worksheet row.
void mDrawMarkerList(std::size_t n, const std::function<bool(std::size_t, double&, double&, INT4&)>& point);
// The markers of mDrawMarker, as one marker list (standing for no rows) when there are as many as
// a plot's points that go into a marker list (g_MarkerListFrom): the same picture at a fraction
// of the memory.
void mDrawMarkers(const INT4& n, const double* x, const double* y);
// The markers of mDrawMarkers at the points the line drawn just before (mDrawConnectLine) was
// given, in the same order and clip region: a marker list of them stands for the line's buffer
// when that holds every point, with no point mapped again; else they are drawn as mDrawMarkers
// draws them.
void mDrawMarkersOnLastLine(const INT4& n, const double* x, const double* y);
// The markers of mDrawMarkers at the points a source gives, without a copy of them: `point(i, x,
// y)` gives point i of n in order (false leaves it out). A first pass counts the points up to the
// size of a marker list.
void mDrawMarkersFrom(std::size_t n, const std::function<bool(std::size_t, double&, double&)>& point);
// The same with the source called inline (`point` any callable of that form).
template <class Source> void mDrawMarkersOf(std::size_t n, const Source& point) {
    const auto listFrom = static_cast<std::size_t>(std::max<INT4>(g_MarkerListFrom, 1));
    std::size_t present = 0;
    double x = 0, y = 0;
    for (std::size_t i = 0; i < n && n >= listFrom && present < listFrom; ++i)
        present += point(i, x, y) ? 1 : 0;
    if (present >= listFrom) {
        MarkerList list(n);
        // the points given, a block at a time
        PointBlock block;
        for (std::size_t i = 0; i < n; ++i)
            if (point(i, block.x[block.count], block.y[block.count]) && ++block.count == PointBlock::kSize)
                block.flushTo(list);
        block.flushTo(list);
        list.insert();
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (point(i, x, y))
            mDrawMarker(1, &x, &y);
}
void mDrawTextAt(const double& x, const double& y, std::string_view text, const INT4& length);
// The text as an item of the open segment itself, not of a subsegment of its own as mDrawTextAt
// puts it: many texts with the same attributes in one segment.
void mDrawTextItemAt(const double& x, const double& y, std::string_view text);
void mDrawPolygonPoints(const INT4& n, const double* x, const double* y);
void mDrawArea(const INT4& n, const double* x, const double* y);
void mSetLineColorIndex(const INT4& index);
void mSetMarkerColorIndex(const INT4& index);
void mSetTextColorIndex(const INT4& index);
void mSetFaceColorIndex(const INT4& index);
// Line (with edge) or face colour given by value, "(r=... g=... b=...)", outside the palette: the
// kit's cache forgets the colour it sent, so the next colour by index is sent again.
void mSetLineColorValue(const std::string& colour);
void mSetFaceColorValue(const std::string& colour);
void mSetLineWidth(const double& w);
void mSetLineStyle(const INT4& type);
void mSetMarkerSize(const double& s);
void mSetMarkerSymbol(const INT4& n);
void mSetTextFont(const INT4& n);
void mSetTextSize(const double& s);
void mSetTextAngle(const double& u, const double& v);
// The direction (degrees, rounded) in which the open segment's texts run: its net text path, 0
// when none is set. Opening and closing a drawing segment make it the remembered text angle, on
// which the alignment sent with each text depends, so that a direction set in one segment never
// turns the alignment of the texts of another.
double mOpenSegmentTextAngle();
void mSetPendingTextMode(const INT4& a, const INT4& b);
void mSetFillStyle(const INT4& kind, const INT4& pattern);
void mSetLineColor(const INT4& set);
void mSelectMarkerSet(const INT4& set);
void mSetTextColor(const INT4& set);
void mSetFaceColor(const INT4& set);
void mDefineLineSet(const INT4& set, const INT4& color, const double& width, const INT4& type);
void mDefineMarkerSet(const INT4& set, const INT4& color, const INT4& symbol, const double& size);
void mDefineTextSet(const INT4& set, const INT4& font, const INT4& color, const double& size,
                    const double& real2, const INT4& setting);
void mDefineFaceSet(const INT4& set, const INT4& color, const INT4& kind, const INT4& hatch);
void mGraphNoOp();
// extents: width, height and minus the height, in window units.
void mComputeTextExtent(std::string_view text, const INT4& length, double extents[3]);
void mFindOpenSegment(INT4& found, INT4& number);
void mIsGraphicsKitStarted(INT4& started);
// The kit texts of the engine's attribute numbers.
std::string_view mMarkerSymbolText(INT4 n);
std::string_view mLinePatternText(INT4 type);
std::string_view mHatchPatternText(INT4 hatch); // "" for an invalid number
std::string mFontOptionName(INT4 n);
// Attribute limits the per-graph initialisation keeps.
struct AttributeLimits {
    INT4 symbolMin = 1, symbolMax = 30, lineTypeMin = 1, lineTypeMax = 7, fillKindMin = 1, fillKindMax = 4,
         fillPatternMin = 2, fillPatternMax = 9, fontMax = 100000, standardFonts = 5, colorMin = 0,
         colorMax = 15;
};
AttributeLimits mGetAttributeLimits();
// Back to the start: kit not started, no window, switches on. For tests and the engine reset.
void mResetKitTools();
