#include "graph/kit/kit_tools.h"

#include "graph/kit/clip_regions.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_wrap.h"
#include "host/gfx/gfx.h"
#include "host/vm/vm.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "worksheet/truetype_fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

DrawSwitches g_DrawSwitches;
INT4 g_KitStarted = 0;
INT4 g_GraphWindowOpen = 0;
double g_TextScale = 1.0;
INT4 g_SymbolOrder = 1;

namespace {
constexpr const char* kSymbols[30] = {".",    "+",   "*",   "()",  "X",  "(*)", "(.)", "(+)", "(X)",  "(O)",
                                      "[]",   "[*]", "[.]", "[x]", "<>", "<*>", "<.>", "<+>", "/\\",  "/*\\",
                                      "/.\\", "|>",  "|*>", "|.>", "<|", "<*|", "<.|", "\\/", "\\*/", "\\./"};
constexpr const char* kLinePatterns[8] = {"----", "----", "- -", "....", "-.-.", "-..-..", "-...", "-- --"};
constexpr const char* kHatches[8] = {"==", "||", "##", "//", "\\\\\\\\", "<><>", "::", "[][]"};

KitState& K = g_KitState;

void mapPoint(double x, double y, double& ox, double& oy) {
    double oz = 0;
    mMapPointToWindow(x, y, 0.0, ox, oy, oz);
}

void sendMarkerSet(const MarkerAttrSet& m) {
    mSetMarkerColorIndex(m.color);
    mSetMarkerSize(m.size);
    mSetMarkerSymbol(m.symbol);
}
} // namespace

std::string_view mMarkerSymbolText(INT4 n) {
    return n >= 1 && n <= 30 ? kSymbols[n - 1] : kSymbols[0];
}

std::string_view mLinePatternText(INT4 type) {
    return type >= 0 && type <= 7 ? kLinePatterns[type] : kLinePatterns[1];
}

std::string_view mHatchPatternText(INT4 hatch) {
    return hatch >= 1 && hatch <= 8 ? kHatches[hatch - 1] : "";
}

std::string mFontOptionName(INT4 n) {
    std::string name;
    if (n >= 1 && n <= 5) {
        INT4 mapped = K.fontMap[n - 1];
        name = std::string(mStandardFontName(mapped >= 1 && mapped <= 5 ? mapped : 2));
    } else {
        const char* face = mGetTrueTypeName(n - 6);
        name = face ? face : "Arial";
    }
    return "name = " + name + "-GDI-VECTOR";
}

AttributeLimits mGetAttributeLimits() {
    return {};
}

void mInitGraphicsKit() {
    if (hmInitializeHoops() == 1) {
        g_KitStarted = 1;
        g_GraphWindowOpen = 0;
    } else {
        mQueueMessage(0, ERROR_MSG);
    }
}

namespace {
// The window of a new graph or optimizer plot (sessionLine < 0: a graph).
void createWindow(const OptiPlotCounts* counts, INT4 sessionLine) {
    const bool opti = counts != nullptr;
    double w = 1, h = 1;
    mGetAspectScale(w, h);
    mBuildFontMap();
    if (mGetErrorCount() != 0)
        return;
    INT4 ok = 0;
    if (opti)
        hmCreateOptiplot(w, h, *counts, ok);
    else
        hmCreateGraphWindow(w, h, ok, true, false);
    if (ok != 1) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    g_GraphWindowOpen = 1;
    mGrOpenSegment(GrText("?Picture"));
    if (!opti) {
        mGrOpenSegment(GrText("grid"));
        mGrCloseSegment();
    }
    mGrSetDriverOptions(GrText("subscreen stretching, no update interrupts"));
    mGrSetTextFont(GrText("no transforms"));
    mGrSetTextFont(GrText("rotation = follow path"));
    mGrSetWindowFrame(GrText(opti ? "on" : "off"));
    mResetCachedLineAttrs();
    mResetCachedAttrs();
    mResetCachedMarkerAttrs();
    mResetCachedTextAttrs();
    mSetIntUserOption("TextFollowPath", 1);
    for (const char* name : {"LDFill", "SolidFill", "3D", "UseBitmap"})
        mSetIntUserOption(name, 0);
    if (opti) {
        mSetIntUserOption("SessionLine", sessionLine);
    } else {
        mSetIntUserOption("CanBrush", 0);
        mSetIntUserOption("BrushRows", 0);
    }
    mSetGeometryColor("faces, windows", 0);
    mSetGeometryColor("geometry, face contrast", 1);
    // A new picture starts from the kit's first attributes, all of them sent to it: not from what
    // the last drawing of an earlier graph left current, and not skipped because the last picture
    // got the same value (a histogram after another graph drew white or coloured bars).
    const KitState first{};
    K.line = first.line;
    K.marker = first.marker;
    K.text = first.text;
    K.face = first.face;
    mResetCachedLineAttrs();
    mResetCachedAttrs();
    mResetCachedMarkerAttrs();
    mResetCachedTextAttrs();
    sendMarkerSet(K.marker);
    mSetTextColorIndex(K.text.color);
    mSetTextFont(K.text.font);
    mSetLineColorIndex(K.line.color);
    mSetLineWidth(K.line.width);
    mSetLineStyle(K.line.type);
    mSetFillStyle(K.face.kind, K.face.hatch);
    mSetFaceColorIndex(K.face.color);
    // The page shows -1..1 each way; the window's aspect stretches it.
    mGrSetCameraByVolume(GrText("stretched"), -1.0, 1.0, -1.0, 1.0);
    mResetCachedLineAttrs();
    mResetCachedAttrs();
    mResetCachedMarkerAttrs();
    mResetCachedTextAttrs();
    mGrUpdateDisplay();
}
} // namespace

void mCreateGraphWindow() {
    createWindow(nullptr, -1);
}

void mCreateOptiPlotWindow(const OptiPlotCounts& counts, const INT4& sessionLine) {
    createWindow(&counts, sessionLine);
}

void mIsGraphWindowOpen(INT4& open) {
    open = g_GraphWindowOpen;
}

void mCloseAllSegments() {
    g_GraphWindowOpen = 0;
    INT4 count = 0;
    mGrCountOpenSegments(count);
    for (INT4 i = 0; i < count; ++i)
        mGrCloseSegment();
}

void mGetAspectRatio(INT4& flag, double& width, double& height) {
    INT4 x = 0, y = 0;
    hmGetAspectRatio(x, y);
    width = x;
    height = y;
    flag = 1;
}

double mOpenSegmentTextAngle() {
    const std::optional<std::string> path = host::gfx::showNet("text path");
    double x = 1, y = 0;
    if (!path || std::sscanf(path->c_str(), "%lf %lf", &x, &y) != 2 || (x == 0 && y == 0))
        return 0.0;
    const double degrees = std::atan2(y, x) * 180.0 / std::numbers::pi;
    return degrees < 0 ? -std::floor(-degrees + 0.5) : std::floor(degrees + 0.5);
}

void mOpenDrawingSegment(std::string_view name) {
    std::string n(name);
    while (!n.empty() && n.back() == ' ')
        n.pop_back();
    mGrOpenSegment(GrText(n));
    mResetCachedLineAttrs();
    mResetCachedAttrs();
    mResetCachedMarkerAttrs();
    mResetCachedTextAttrs();
    // the texts drawn here run as the segment's path says until a drawer sets one
    K.textAngle = mOpenSegmentTextAngle();
}

void mCloseDrawingSegment() {
    mGrCloseSegment();
    // the direction a closed subsegment set was its own: the open segment's holds again
    INT4 open = 0;
    mGrCountOpenSegments(open);
    if (open > 0) {
        K.textAngle = mOpenSegmentTextAngle();
        K.sent.textAngle = K.textAngle;
        g_TextSettingsFlag = 1;
    }
}

void mShowLayoutPicture(const INT4& n) {
    mGrPathTextOpA(GrText("?Picture"), GrText("on"));
    char name[32];
    std::snprintf(name, sizeof name, "?Picture/Seg%5d", n);
    if (mGrPathTextOpB(GrText(name), GrText("self")) == 1) {
        mGrBringToFront(GrText(name));
        mGrPathTextOpA(GrText(name), GrText("on"));
    }
}

void mPauseForInput() {
    mGrUpdateDisplay();
    mPauseByRef(0);
    mNoteGraphicsPause(1);
}

void mPauseGraph(const INT4& seconds) {
    mGrUpdateDisplay();
    if (seconds == 0)
        return;
    mPauseByRef(seconds > 0 ? seconds : 0);
    mNoteGraphicsPause(1);
}

void mDrawConnectLine(const INT4& n, const double* x, const double* y) {
    if (!x || !y)
        return;
    // the points of the arrays taken a block at a time, with no call a point
    const std::size_t count = static_cast<std::size_t>(std::max<INT4>(n, 0));
    ConnectLine line(count);
    line.addBlock(x, y, count);
    line.finish();
}

namespace {
// The buffer of the long line drawn last, for a marker list at the same points to share: held
// while the line's pieces hold it, and until the next marker list or line when the line kept the
// points it left out (no piece may stand for those).
std::weak_ptr<const std::vector<host::gfx::Point>> g_lastLinePoints;
std::shared_ptr<const std::vector<host::gfx::Point>> g_lastLineKept;
// What that line was given: its buffer, the points (left out or not), whether the kit holds every
// one of them, and the clip region's mapping they went through.
struct LastLineGiven {
    const std::vector<host::gfx::Point>* buffer = nullptr;
    std::size_t points = 0;
    bool everyHeld = false;
    std::optional<WindowMapping> map;
};
LastLineGiven g_lastLineGiven;
} // namespace

ConnectLine::ConnectLine(std::size_t n, bool keepLeftOut)
    : on_(K.line.type != 0 && g_DrawSwitches.lines != 0 && n >= 2), keepLeftOut_(keepLeftOut) {
    g_lastLineKept.reset();
    // (markers at this line's points may stand only for this line's buffer, not an earlier one's)
    g_lastLineGiven = {};
    if (!on_)
        return;
    if (n > kPiece + 1) {
        pool_ = std::make_shared<std::vector<host::gfx::Point>>();
        pool_->reserve(n);
    } else {
        gathered_ = true;
        piece_.reserve(n);
    }
}

void ConnectLine::prefault() {
    const std::size_t k = prefaulted_;
    const std::size_t count = std::min(kPrefault, pool_->capacity() - std::min(k, pool_->capacity()));
    prefaulted_ += kPrefault;
    if (count == 0)
        return;
    host::vm::prefault(pool_->data() + k, count * sizeof(host::gfx::Point));
    mBreakPoint(static_cast<int64_t>(count) * 4);
}

void ConnectLine::appendToPiece(const host::gfx::Point& p) {
    if (pool_ != nullptr) {
        // (a buffer full before its line: the rest of the line holds its points itself)
        if (!gathered_)
            piece_.assign(pool_->begin() + static_cast<std::ptrdiff_t>(pieceFrom_), pool_->end());
        pool_.reset();
        gathered_ = true;
    }
    piece_.push_back(p);
    ++pieceSize_;
}

void ConnectLine::leaveOut(const host::gfx::Point& p) {
    if (pool_ == nullptr || pool_->size() == pool_->capacity())
        return;
    if (pieceSize_ > 0 && !gathered_) {
        // the piece so far gathered on its own: its points no longer lie one after another
        piece_.assign(pool_->begin() + static_cast<std::ptrdiff_t>(pieceFrom_), pool_->end());
        gathered_ = true;
    }
    if (pool_->size() >= prefaulted_)
        prefault();
    pool_->push_back(p);
    if (pieceSize_ == 0)
        pieceFrom_ = pool_->size();
}

void ConnectLine::drawPiece(bool more) {
    mGrOpenSegment(GrText(""));
    const host::gfx::Point* points = gathered_ ? piece_.data() : pool_->data() + pieceFrom_;
    const std::size_t count = gathered_ ? piece_.size() : pieceSize_;
    const host::gfx::Point last = points[count - 1];
    // A piece whose points the kit can all hold is one polyline, as its ink points would make
    // it; a piece with a point it cannot hold goes point by point (the ink restarts there).
    if (held_) {
        mBreakPoint(static_cast<int64_t>(count) * 4);
        if (!gathered_) {
            host::gfx::insertPolyline(host::gfx::PointList::shared(pool_, pieceFrom_, count));
        } else if (more && pool_ == nullptr) {
            // the next piece starts at this one's end point
            std::vector<host::gfx::Point> next;
            next.reserve(kPiece + 1);
            host::gfx::insertPolyline(std::exchange(piece_, std::move(next)));
        } else {
            host::gfx::insertPolyline(std::move(piece_));
            piece_ = {};
        }
    } else {
        for (std::size_t i = 0; i < count; ++i)
            host::gfx::insertInk(points[i]);
        mGrRestartInk();
    }
    mGrCloseSegment();
    if (!more)
        return;
    // the next piece starts at this one's end point: the buffer's last point, or a point of its own
    piece_.clear();
    if (pool_ != nullptr) {
        pieceFrom_ = pool_->size() - 1;
        gathered_ = false;
    } else {
        piece_.push_back(last);
    }
    pieceSize_ = 1;
    held_ = std::fabs(last.x) <= kLargest && std::fabs(last.y) <= kLargest;
}

void ConnectLine::addBlock(const double* x, const double* y, std::size_t count, const bool* skip) {
    if (!on_)
        return;
    const WindowMapping map = map_;
    for (std::size_t i = 0; i < count;) {
        // the points that fit into the piece, mapped in one loop
        const std::size_t take = std::min(count - i, kPiece + 1 - pieceSize_);
        bool held = held_;
        if (skip == nullptr && pool_ != nullptr && !gathered_ && pool_->capacity() - pool_->size() >= take) {
            // into the buffer's room where it lies
            const std::size_t k = pool_->size();
            while (prefaulted_ < k + take)
                prefault();
            pool_->resize(k + take);
            host::gfx::Point* out = pool_->data() + k;
            for (std::size_t j = 0; j < take; ++j) {
                double ox = 0, oy = 0;
                map(x[i + j], y[i + j], ox, oy);
                held = held && std::fabs(ox) <= kLargest && std::fabs(oy) <= kLargest;
                out[j] = {kitReal(ox), kitReal(oy), 0.0f};
            }
            held_ = held;
            everyHeld_ = everyHeld_ && held;
            given_ += take;
            pieceSize_ += take;
            i += take;
            if (pieceSize_ == kPiece + 1)
                drawPiece(true);
            continue;
        }
        std::size_t taken = 0, j = i;
        bool everyHeld = everyHeld_;
        for (; j < count && taken < take; ++j) {
            double ox = 0, oy = 0;
            map(x[j], y[j], ox, oy);
            const bool inRange = std::fabs(ox) <= kLargest && std::fabs(oy) <= kLargest;
            everyHeld = everyHeld && inRange;
            const host::gfx::Point p{kitReal(ox), kitReal(oy), 0.0f};
            if (skip != nullptr && skip[j]) {
                if (keepLeftOut_)
                    leaveOut(p);
                continue;
            }
            held = held && inRange;
            append(p);
            ++taken;
        }
        given_ += j - i;
        everyHeld_ = everyHeld;
        held_ = held;
        i = j;
        if (pieceSize_ == kPiece + 1)
            drawPiece(true);
    }
}

void ConnectLine::finish() {
    if (on_ && pieceSize_ >= 2)
        drawPiece(false);
    if (on_ && pool_ != nullptr) {
        g_lastLinePoints = pool_;
        if (keepLeftOut_)
            g_lastLineKept = pool_;
        g_lastLineGiven = {pool_.get(), given_, everyHeld_, map_};
    }
    on_ = false;
    pool_.reset();
}

void mDrawConnectLineFrom(std::size_t n, const std::function<bool(std::size_t, double&, double&)>& point) {
    ConnectLine line(n);
    for (std::size_t i = 0; i < n; ++i) {
        double x = 0, y = 0;
        if (point(i, x, y))
            line.add(x, y);
    }
    line.finish();
}

void mDrawMarker(const INT4& n, const double* x, const double* y) {
    if (g_DrawSwitches.markers == 0 || !x || !y)
        return;
    for (INT4 i = 0; i < n; ++i) {
        double ox, oy;
        mapPoint(x[i], y[i], ox, oy);
        mGrInsertMarker(ox, oy, 0.0);
    }
}

MarkerList::MarkerList(std::size_t n) : on_(g_DrawSwitches.markers != 0 && n > 0), n_(n) {
    if (!on_)
        return;
    at_.reserve(n);
    // the list stands for the points of the long line drawn last while each point is the one there
    shared_ = g_lastLineKept != nullptr ? g_lastLineKept : g_lastLinePoints.lock();
    if (shared_ != nullptr && (shared_->empty() || shared_->size() > n))
        shared_.reset();
}

void MarkerList::ownPoints() {
    const std::size_t k = matched_;
    // the room up to the next piece's start given memory at once, as prefault() does a piece
    const std::size_t room = std::min(n_, (k + kPiece - 1) / kPiece * kPiece);
    host::vm::prefault(at_.data(), room * sizeof(host::gfx::Point));
    at_.assign(shared_->begin(), shared_->begin() + static_cast<std::ptrdiff_t>(k));
    shared_.reset();
    matched_ = 0;
}

void MarkerList::prefault() {
    const std::size_t k = at_.size();
    const std::size_t count = std::min(kPiece, n_ - std::min(n_, k));
    host::vm::prefault(at_.data() + k, count * sizeof(host::gfx::Point));
    mBreakPoint(static_cast<int64_t>(count) * 4);
}

void MarkerList::listRows(INT4 row) {
    const std::size_t k = at_.size() - 1;
    rows_.reserve(n_);
    for (std::size_t j = 0; j < k; ++j)
        rows_.push_back(firstRow_ + step_ * static_cast<long>(j));
    rows_.push_back(row);
}

void MarkerList::addBlock(const double* x, const double* y, std::size_t count) {
    if (!on_)
        return;
    if (shared_ != nullptr) {
        // each point compared with the line's, in place, while they are the same
        const WindowMapping map = map_;
        const host::gfx::Point* line = shared_->data();
        const std::size_t lineSize = shared_->size();
        for (std::size_t i = 0; i < count; ++i) {
            double ox = 0, oy = 0;
            map(x[i], y[i], ox, oy);
            if (!(std::fabs(ox) <= kLargest) || !(std::fabs(oy) <= kLargest))
                continue;
            const host::gfx::Point p{static_cast<float>(ox), static_cast<float>(oy), 0.0f};
            if (matched_ < lineSize && std::memcmp(&p, line + matched_, sizeof p) == 0) {
                ++matched_;
                continue;
            }
            ownPoints();
            addBlock(x + i, y + i, count - i);
            return;
        }
        return;
    }
    // rows of 0 one after another keep the list's first row and step 0 while they are so
    if (!rows_.empty() || firstRow_ != 0 || step_ != 0) {
        for (std::size_t i = 0; i < count; ++i)
            add(x[i], y[i], 0);
        return;
    }
    const WindowMapping map = map_;
    for (std::size_t i = 0; i < count;) {
        const std::size_t k = at_.size();
        if (k % kPiece == 0)
            prefault();
        // the points up to the next piece, mapped in one loop into the list's room
        const std::size_t take = std::min(count - i, kPiece - k % kPiece);
        at_.resize(k + take);
        host::gfx::Point* out = at_.data() + k;
        std::size_t kept = 0;
        for (std::size_t j = i; j < i + take; ++j) {
            double ox = 0, oy = 0;
            map(x[j], y[j], ox, oy);
            // what the kit cannot hold as a 4-byte real is left out, as a single marker would be
            if (!(std::fabs(ox) <= kLargest) || !(std::fabs(oy) <= kLargest))
                continue;
            out[kept++] = {static_cast<float>(ox), static_cast<float>(oy), 0.0f};
        }
        at_.resize(k + kept);
        i += take;
    }
}

bool MarkerList::standForLastLine() {
    if (!on_ || shared_ == nullptr || matched_ != 0 || !at_.empty() || !rows_.empty() || firstRow_ != 0 ||
        step_ != 0)
        return false;
    const LastLineGiven& line = g_lastLineGiven;
    // every point the line was given lies in its buffer in order, as the kit's real it maps to:
    // the list's own mapping of the same points would match each one
    if (line.buffer != shared_.get() || line.points != shared_->size() || !line.everyHeld || !line.map ||
        !(*line.map == map_))
        return false;
    matched_ = shared_->size();
    return true;
}

void MarkerList::insert() {
    if (!on_)
        return;
    on_ = false;
    g_lastLineKept.reset();
    if (shared_ != nullptr) {
        if (matched_ > 0 && matched_ == shared_->size() && rows_.empty()) {
            host::gfx::insertMarkerList(host::gfx::PointList::shared(std::move(shared_), 0, matched_),
                                        firstRow_, step_);
            return;
        }
        ownPoints();
    }
    if (rows_.empty())
        host::gfx::insertMarkerList(std::move(at_), firstRow_, step_);
    else
        host::gfx::insertMarkerList(std::move(at_), std::move(rows_));
}

void mDrawMarkerList(std::size_t n, const std::function<bool(std::size_t, double&, double&, INT4&)>& point) {
    if (g_DrawSwitches.markers == 0 || n == 0)
        return;
    MarkerList list(n);
    for (std::size_t i = 0; i < n; ++i) {
        double x = 0, y = 0;
        INT4 row = 0;
        if (point(i, x, y, row))
            list.add(x, y, row);
    }
    list.insert();
}

void mDrawMarkers(const INT4& n, const double* x, const double* y) {
    if (n < std::max<INT4>(g_MarkerListFrom, 1) || !x || !y) {
        mDrawMarker(n, x, y);
        return;
    }
    mDrawMarkerList(static_cast<std::size_t>(n), [&](std::size_t k, double& px, double& py, INT4& row) {
        px = x[k];
        py = y[k];
        row = 0;
        return true;
    });
}

void mDrawMarkersOnLastLine(const INT4& n, const double* x, const double* y) {
    if (n < std::max<INT4>(g_MarkerListFrom, 1) || !x || !y) {
        mDrawMarker(n, x, y);
        return;
    }
    // each point with row 0, as mDrawMarkers gives them (the list then keeps no row a point)
    MarkerList list(static_cast<std::size_t>(n));
    if (!list.standForLastLine())
        list.addBlock(x, y, static_cast<std::size_t>(n));
    list.insert();
}

void mDrawMarkersFrom(std::size_t n, const std::function<bool(std::size_t, double&, double&)>& point) {
    mDrawMarkersOf(n, point);
}

void mDrawTextAt(const double& x, const double& y, std::string_view text, const INT4& length) {
    if (g_DrawSwitches.texts == 0)
        return;
    mFlushTextAlignment();
    double ox, oy;
    mapPoint(x, y, ox, oy);
    size_t n = static_cast<size_t>(std::clamp<INT4>(length, 0, static_cast<INT4>(text.size())));
    mGrOpenSegment(GrText(""));
    mGrInsertText(ox, oy, 0.0, GrText(text.substr(0, n)));
    mGrCloseSegment();
}

void mDrawTextItemAt(const double& x, const double& y, std::string_view text) {
    if (g_DrawSwitches.texts == 0)
        return;
    mFlushTextAlignment();
    double ox, oy;
    mapPoint(x, y, ox, oy);
    mGrInsertText(ox, oy, 0.0, GrText(text));
}

void mDrawPolygonPoints(const INT4& n, const double* x, const double* y) {
    if (n < 1 || !x || !y)
        return;
    mGrOpenSegment(GrText(""));
    double p[3] = {0, 0, 0};
    mapPoint(x[0], y[0], p[0], p[1]);
    GrKey key = host::gfx::insertPolygon({{static_cast<float>(p[0]), static_cast<float>(p[1]), 0}});
    for (INT4 i = 1; i < n; ++i) {
        mapPoint(x[i], y[i], p[0], p[1]);
        mGrEditPolyline(key, -1, 0, 1, p);
    }
    mGrCloseSegment();
    auto pattern = host::gfx::showNet("face pattern");
    if (pattern && pattern->rfind("solid", 0) == 0) {
        mSetIntUserOption("SolidFill", 1);
        INT4 ldFill = 0;
        mGetIntUserOption("LDFill", ldFill);
        if (ldFill == 1)
            mSetGeometryColor("faces", 1);
        hmSolidFillKludge();
    }
}

void mDrawArea(const INT4& n, const double* x, const double* y) {
    if (g_DrawSwitches.faces != 0)
        mDrawPolygonPoints(n, x, y);
}

void mSetLineColorIndex(const INT4& index) {
    K.line.color = index;
    if (K.sent.lineColor == index)
        return;
    K.sent.lineColor = index;
    mSetGeometryColor("lines, edges, face contrast", index);
}

void mSetMarkerColorIndex(const INT4& index) {
    K.marker.color = index;
    if (K.sent.markerColor == index)
        return;
    K.sent.markerColor = index;
    mSetGeometryColor("markers", index);
}

void mSetTextColorIndex(const INT4& index) {
    K.text.color = index;
    if (K.sent.textColor == index)
        return;
    K.sent.textColor = index;
    mSetGeometryColor("text", index);
}

void mSetFaceColorIndex(const INT4& index) {
    K.face.color = index;
    if (K.sent.faceColor == index)
        return;
    K.sent.faceColor = index;
    mSetGeometryColor("faces", index);
}

void mSetLineColorValue(const std::string& colour) {
    K.sent.lineColor = -1;
    mGrSetColor(GrText("lines = " + colour + ", edges = " + colour + ", face contrast = " + colour));
}

void mSetFaceColorValue(const std::string& colour) {
    K.sent.faceColor = -1;
    mGrSetColor(GrText("faces = " + colour));
}

void mSetLineWidth(const double& w) {
    double width = std::max(w, 1.0);
    K.line.width = width;
    if (K.sent.lineWidth == width)
        return;
    K.sent.lineWidth = width;
    mGrSetLineWeight(width);
    mGrSetEdgeWeight(width);
}

void mSetLineStyle(const INT4& type) {
    INT4 previous = K.sent.lineType;
    K.line.type = type;
    g_DrawSwitches.lines = type != 0 ? 1 : 0;
    if (previous == type)
        return;
    K.sent.lineType = type;
    if (type == 0) {
        mGrSetVisibility(GrText("lines=off,edges=off"));
    } else if (previous == 0) {
        mGrSetVisibility(GrText("lines=on ,edges=on"));
    }
    std::string_view pattern = mLinePatternText(type);
    mGrSetLinePattern(GrText(pattern));
    mGrSetEdgePattern(GrText(pattern));
}

void mSetMarkerSize(const double& s) {
    K.marker.size = s;
    if (K.sent.markerSize == s)
        return;
    K.sent.markerSize = s;
    mGrSetMarkerSize(s * 0.421875);
}

void mSetMarkerSymbol(const INT4& n) {
    INT4 symbol = n;
    if (g_SymbolOrder < 0)
        symbol = 30 - n;
    K.marker.symbol = n;
    if (K.sent.markerSymbol == symbol)
        return;
    K.sent.markerSymbol = symbol;
    mGrSetMarkerSymbol(GrText(mMarkerSymbolText(symbol)));
}

void mSetTextFont(const INT4& n) {
    K.text.font = n;
    if (K.sent.textFont == n)
        return;
    K.sent.textFont = n;
    mGrSetTextFont(GrText(mFontOptionName(n)));
}

void mSetTextSize(const double& s) {
    double size = std::max(s, 0.01) * g_TextScale;
    if (K.sent.textSize == size)
        return;
    K.sent.textSize = size;
    char text[40];
    std::snprintf(text, sizeof text, "size = %10.5f sru", size);
    mGrSetTextFont(GrText(text));
}

void mSetTextAngle(const double& u, const double& v) {
    // The text runs in the direction (v, -u).
    double degrees = std::atan2(-u, v) * 180.0 / std::numbers::pi;
    double rounded = degrees < 0 ? -std::floor(-degrees + 0.5) : std::floor(degrees + 0.5);
    K.textAngle = rounded;
    if (K.sent.textAngle == rounded)
        return;
    K.sent.textAngle = rounded;
    double r = rounded * std::numbers::pi / 180.0;
    double c = std::cos(r), sn = std::sin(r);
    if (std::fabs(c) < 1e-12)
        c = 0;
    if (std::fabs(sn) < 1e-12)
        sn = 0;
    mGrSetTextPath(c, sn, 0.0);
    g_TextSettingsFlag = 1;
}

void mSetPendingTextMode(const INT4& a, const INT4& b) {
    INT4 h = a == -9 ? K.textModeH : a, v = b == -9 ? K.textModeV : b;
    if (h == K.textModeH && v == K.textModeV)
        return;
    K.textModeH = h;
    K.textModeV = v;
    g_TextSettingsFlag = 1;
}

void mSetFillStyle(const INT4& kind, const INT4& pattern) {
    K.face.kind = kind;
    K.face.hatch = pattern;
    g_DrawSwitches.faces = kind == 0 || kind == 4 ? 0 : 1;
    if (K.sent.fillKind == kind && K.sent.hatch == pattern)
        return;
    if (kind == 2 || kind == 3) {
        std::string_view hatch = mHatchPatternText(pattern);
        if (hatch.empty()) {
            mPutInternalError("GTOOLS", "330400");
            return;
        }
        K.sent.fillKind = kind;
        K.sent.hatch = pattern;
        mGrSetVisibility(GrText("faces = on"));
        mGrSetFacePattern(GrText(hatch));
        return;
    }
    K.sent.fillKind = kind;
    K.sent.hatch = pattern;
    if (kind == 1) {
        mGrSetVisibility(GrText("faces = on"));
        mGrSetFacePattern(GrText("solid"));
    } else {
        mGrSetVisibility(GrText("faces = off"));
    }
}

namespace {
bool setNumber(INT4 set, const char* label) {
    if (set >= 1 && set <= 5)
        return true;
    mPutInternalError("GTOOLS", label);
    return false;
}
} // namespace

void mSetLineColor(const INT4& set) {
    if (set < 1 || set > 5)
        return;
    mResetCachedLineAttrs();
    const LineAttrSet& s = K.lineSets[set - 1];
    mSetLineColorIndex(s.color);
    mSetLineWidth(s.width);
    mSetLineStyle(s.type);
}

void mSelectMarkerSet(const INT4& set) {
    if (set < 1 || set > 5)
        return;
    mResetCachedMarkerAttrs();
    sendMarkerSet(K.markerSets[set - 1]);
}

void mSetTextColor(const INT4& set) {
    if (set < 1 || set > 5)
        return;
    mResetCachedTextAttrs();
    const TextAttrSet& s = K.textSets[set - 1];
    mSetTextColorIndex(s.color);
    mSetTextFont(s.font);
}

void mSetFaceColor(const INT4& set) {
    if (set < 1 || set > 5)
        return;
    mResetCachedAttrs();
    const FaceAttrSet& s = K.faceSets[set - 1];
    mSetFillStyle(s.kind, s.hatch);
    mSetFaceColorIndex(s.color);
}

void mDefineLineSet(const INT4& set, const INT4& color, const double& width, const INT4& type) {
    if (setNumber(set, "342400"))
        K.lineSets[set - 1] = {color, width, type};
}

void mDefineMarkerSet(const INT4& set, const INT4& color, const INT4& symbol, const double& size) {
    if (setNumber(set, "349200"))
        K.markerSets[set - 1] = {color, symbol, size};
}

void mDefineTextSet(const INT4& set, const INT4& font, const INT4& color, const double& size,
                    const double& real2, const INT4& setting) {
    if (setNumber(set, "358200"))
        K.textSets[set - 1] = {font, color, size, real2, setting};
}

void mDefineFaceSet(const INT4& set, const INT4& color, const INT4& kind, const INT4& hatch) {
    if (setNumber(set, "365400"))
        K.faceSets[set - 1] = {color, kind, hatch};
}

void mGraphNoOp() {}

void mComputeTextExtent(std::string_view text, const INT4& length, double extents[3]) {
    mFlushTextAlignment();
    size_t n = static_cast<size_t>(std::clamp<INT4>(length, 0, static_cast<INT4>(text.size())));
    double tw = 0, th = 0, xw = 0, xh = 0;
    mGrComputeTextExtent(GrText("."), GrText(text.substr(0, n)), tw, th);
    mGrComputeTextExtent(GrText("."), GrText("X"), xw, xh);
    double xRange = 2, yRange = 2;
    if (auto w = host::gfx::showNet("window")) {
        float l, r, b, t;
        if (std::sscanf(w->c_str(), "%f %f %f %f", &l, &r, &b, &t) == 4) {
            xRange = r - l;
            yRange = t - b;
        }
    }
    extents[0] = (tw - 0.5 * xw) * xRange;
    extents[1] = (th - 0.25 * xh) * yRange;
    extents[2] = -extents[1];
}

void mFindOpenSegment(INT4& found, INT4& number) {
    hmFindOpenSegment(found, number);
}

void mIsGraphicsKitStarted(INT4& started) {
    started = g_KitStarted;
}

void mResetKitTools() {
    g_lastLinePoints.reset();
    g_lastLineKept.reset();
    g_lastLineGiven = {};
    g_DrawSwitches = DrawSwitches{};
    g_KitStarted = 0;
    g_GraphWindowOpen = 0;
    g_TextScale = 1.0;
    g_SymbolOrder = 1;
}
