#include "graph/elements/annotation.h"

#include "base/missing_value.h"
#include "graph/elements/symbols.h"
#include "graph/elements/tick_labels.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/frame_geometry.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/axis_utilities.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/request_words.h"
#include "graph/requests/subcommand_args.h"
#include "host/gfx/gfx.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

INT4 g_LevelThinnedLineRecord = 0;
AnnotationTextSteps g_AnnotationTextSteps;

namespace {

// The attribute sets of annotations among the kit tools' default sets.
constexpr INT4 kAnnotationSet = 1;
constexpr INT4 kTextWidth = 80;

bool annotationCommandIs(std::string_view word) {
    return std::string_view(g_StatementState.szCommandWord, word.size()) == word;
}

bool mixturePlot() {
    return g_MixContourMode != 0 || g_MixSurfaceMode != 0;
}

bool contourOrSurface() {
    return annotationCommandIs("CONT") || annotationCommandIs("RSCO") || annotationCommandIs("RSSU");
}

// A point of a primitive in data units taken to figure units: logarithms on log axes, then the
// axis ranges onto the data area (not in matrix plots, whose points stay as given).
void toFrame(double& x, double& y) {
    const FrameAxisScale sx = mFrameAxisScale(1), sy = mFrameAxisScale(2);
    const INT4 log[2] = {sx.log, sy.log};
    mLogCoordPair(x, y, log);
    if (g_MatrixPlotMode != 0)
        return;
    x = mLinearInterpolate(x, sx.scaleMin, sx.scaleMax, g_DataArea[0], g_DataArea[2]);
    y = mLinearInterpolate(y, sy.scaleMin, sy.scaleMax, g_DataArea[1], g_DataArea[3]);
}

// toFrame with the axis scales read once, for many points: the same arithmetic in the same order.
class FrameMapping {
public:
    FrameMapping()
        : sx_(mFrameAxisScale(1)), sy_(mFrameAxisScale(2)), log_{sx_.log, sy_.log},
          anyLog_(sx_.log == 1 || sy_.log == 1), matrix_(g_MatrixPlotMode != 0),
          // mLinearInterpolate's slopes, worked out once
          xSlope_((g_DataArea[2] - g_DataArea[0]) / (sx_.scaleMax - sx_.scaleMin)),
          ySlope_((g_DataArea[3] - g_DataArea[1]) / (sy_.scaleMax - sy_.scaleMin)), left_(g_DataArea[0]),
          bottom_(g_DataArea[1]) {}
    void operator()(double& x, double& y) const {
        if (anyLog_)
            mLogCoordPair(x, y, log_);
        if (!matrix_) {
            // as mLinearInterpolate works it out
            x = left_ + xSlope_ * (x - sx_.scaleMin);
            y = bottom_ + ySlope_ * (y - sy_.scaleMin);
        }
    }
    // (two mappings that compare equal map every point to the same numbers)
    bool operator==(const FrameMapping&) const = default;

private:
    FrameAxisScale sx_, sy_;
    INT4 log_[2];
    bool anyLog_, matrix_;
    double xSlope_, ySlope_, left_, bottom_;
};

// The points of the loaded MARKER, LINE or POLYGON record, taken to figure units as toFrame
// takes them (the axis scales read once for all of them); a point with a coordinate absent has none.
class RecordPoints {
public:
    RecordPoints() : p_(g_GraphDraw.points), xs_(p_.xList, g_CellStore), ys_(p_.yList, g_CellStore) {}
    // Points the record lists (with absent ones).
    std::size_t count() const {
        return p_.count < 1 || p_.xList <= 0 || p_.yList <= 0 ? 0 : static_cast<std::size_t>(p_.count);
    }
    // Point k (from 0) in figure units; false when a coordinate is absent. (The break points are
    // the caller's.)
    bool at(std::size_t k, double& x, double& y) const {
        const INT4 cell = static_cast<INT4>(k) + 1;
        x = xs_(cell), y = ys_(cell);
        if (x == kMissingValue || y == kMissingValue)
            return false;
        toFrame_(x, y);
        return true;
    }

    // The record's lists and the mapping its points go through: records alike in both give the
    // same points.
    struct Source {
        INT4 count = 0, xList = 0, yList = 0;
        FrameMapping frame;
        bool operator==(const Source&) const = default;
    };
    Source source() const { return {p_.count, p_.xList, p_.yList, toFrame_}; }

private:
    const PointListState& p_;
    RequestValues xs_, ys_; // (a chart's point numbers may be a running list)
    FrameMapping toFrame_;
};

// The present points of the loaded record in figure units.
void collectPoints(std::vector<double>& xs, std::vector<double>& ys) {
    const RecordPoints points;
    const std::size_t n = points.count();
    xs.reserve(n);
    ys.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        mBreakPoint(4);
        double x = 0, y = 0;
        if (points.at(k, x, y))
            xs.push_back(x), ys.push_back(y);
    }
}

void openPrimitive(std::string_view prefix) {
    mOpenNumberedSegment("Annotation", prefix);
    mApplyClipping(g_FigureClipRegion);
}

std::string recordText(INT4 reference) {
    std::string text(kTextWidth, ' ');
    INT4 length = 0;
    if (reference != 0)
        mGetLabelText(reference, 1, 0, text.data(), kTextWidth, length, g_CellStore);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The title that contour, response-surface and mixture plots get when they have none.
std::string defaultTitle() {
    if (g_Annotation.simplexDesign != 0) {
        const INT4 units = g_Annotation.designUnits;
        return units == 3   ? "Simplex Design Plot in Pseudocomponents"
               : units == 2 ? "Simplex Design Plot in Proportions"
                            : "Simplex Design Plot in Amounts";
    }
    if (g_TracePlotMode != 0)
        return g_AnnotationTextSteps.traceInPiepelDirection != nullptr &&
                       g_AnnotationTextSteps.traceInPiepelDirection()
                   ? "Response Trace in Piepel's Direction"
                   : "Response Trace in Cox's Direction";
    if (!contourOrSurface() && !mixturePlot())
        return "";
    std::string title = g_MixContourMode != 0   ? "Mixture Contour Plot of "
                        : g_MixSurfaceMode != 0 ? "Mixture Surface Plot of "
                        : annotationCommandIs("CONT") || annotationCommandIs("RSCO") ? "Contour Plot of "
                                                                                     : "Surface Plot of ";
    const INT4 response = g_GraphRequest.dimension[2].variable;
    if (response <= 0)
        return title;
    std::string name = mColumnNameField(response, 0);
    name.erase(name.find_last_not_of(' ') + 1);
    return title + name;
}

// Whether a block with no records still takes one default line.
bool defaultLine(INT4 kind) {
    const bool mixtureUnits =
        mixturePlot() && (g_Annotation.designUnits == 2 || g_Annotation.designUnits == 3);
    if (kind == ANNOT_TITLE)
        return contourOrSurface() || mixturePlot() || mixtureUnits || g_TracePlotMode != 0;
    return annotationCommandIs("RSCO") || annotationCommandIs("RSSU") || mixtureUnits;
}

double horizontalPosition(INT4 placement, double margin) {
    return placement == -1 ? margin : placement == 1 ? 1.0 - margin : 0.5;
}

// A title or footnote line wider than the figure's room on its side of its place (`placement`
// -1 starts it at x, 0 centres it there, 1 ends it there) is written smaller, so that it is shown
// whole, down to a share of its size.
void fitLineToFigure(const std::string& line, double x, INT4 placement, double margin) {
    mSetTextSize(g_GraphDraw.current.textHeight); // a line before it may have been made smaller
    double extents[3] = {0, 0, 0};
    mComputeTextExtent(line, static_cast<INT4>(line.size()), extents);
    const double width = extents[0] / 2.0; // figure units: the segment's window runs from -1 to 1
    const double left = std::max(0.0, x - margin), right = std::max(0.0, 1.0 - margin - x);
    const double room = placement == -1 ? right : placement == 1 ? left : 2 * std::min(left, right);
    if (width > room && room > 0)
        mSetTextSize(g_GraphDraw.current.textHeight * std::max(0.4, 0.98 * room / width));
}

// A long run of labels that look alike (a control chart's test marks, one per failed point)
// shares one segment: the first label sets the segment's attributes as a label does, and each
// label's text is an item of that segment instead of a segment of its own. The picture is the
// same at a fraction of the memory and time. Runs as long as a plot's points that go into a
// marker list (g_MarkerListFrom) are drawn so.
struct LabelRun {
    bool drawing = false;     // the label being drawn belongs to a long run
    host::gfx::Key segment{}; // the run's segment once its first label is drawn
    double dx = 0, dy = 0;    // the run's text offset
};
LabelRun g_LabelRun;
// The text of the label being drawn when it is one of a record of number labels (not a text the
// record refers to).
const std::string* g_NumberLabel = nullptr;
// The line record being drawn, and whether the record after it is the symbols at its points.
INT4 g_drawingLineRecord = 0;
bool g_symbolsOnDrawingLine = false;
// The points of the line just drawn when the symbols at its points come next.
std::optional<RecordPoints::Source> g_lineForSymbols;

// Whether two point records list the same points: the same count and the same lists.
bool sameRecordPoints(INT4 a, INT4 b) {
    for (INT4 word = 4; word <= 6; ++word)
        if (mRequestWord(a, word, g_CellStore) != mRequestWord(b, word, g_CellStore))
            return false;
    return mRequestWord(a, 4, g_CellStore) > 0;
}

// The text attributes a label record loaded, its lists by their values (the same values lie in
// lists of their own for each record).
struct LabelLook {
    std::vector<double> font, colour, size;
    double direction[2] = {0, 0}, offset[2] = {0, 0};
    INT4 fontNumber = 0, precision = 0, alignment[2] = {0, 0}, barred = 0;
    bool operator==(const LabelLook&) const = default;
};

std::vector<double> annotationListValues(const GraphAttrList& list) {
    std::vector<double> values(static_cast<std::size_t>(std::max<INT4>(list.count, 0)));
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = g_CellStore.real(list.index + 1 + static_cast<INT4>(k));
    return values;
}

LabelLook loadedLabelLook() {
    const GraphAttrState& a = g_GraphDraw.attrs;
    LabelLook look;
    look.font = annotationListValues(a.textFont);
    look.colour = annotationListValues(a.textColor);
    look.size = annotationListValues(a.textSize);
    std::copy(a.direction, a.direction + 2, look.direction);
    std::copy(a.offset, a.offset + 2, look.offset);
    look.fontNumber = a.font;
    look.precision = a.precision;
    std::copy(a.alignment, a.alignment + 2, look.alignment);
    look.barred = a.barred;
    return look;
}

// For each found record, the number (from 1) of the long run of labels that look alike (one after
// another among the records) that it belongs to; 0 for the others.
std::vector<std::size_t> labelsInLongRuns(const std::vector<FoundRecord>& found, const INT4* codes) {
    std::vector<std::size_t> inRun(found.size(), 0);
    std::size_t runs = 0;
    const std::size_t longRun = static_cast<std::size_t>(std::max<INT4>(g_MarkerListFrom, 1));
    std::size_t start = 0;
    LabelLook first;
    auto close = [&](std::size_t end) {
        if (end - start >= longRun)
            std::fill(inRun.begin() + static_cast<std::ptrdiff_t>(start),
                      inRun.begin() + static_cast<std::ptrdiff_t>(end), ++runs);
    };
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (codes[found[i].which - 1] != 45) {
            close(i);
            start = i + 1;
            continue;
        }
        mBreakPoint(64);
        mLoadRecordAttributes(45, found[i].record, g_CellStore);
        LabelLook look = loadedLabelLook();
        if (i == start || !(look == first)) {
            close(i);
            start = i;
            first = std::move(look);
        }
    }
    close(found.size());
    return inRun;
}

// The labels of a record of number labels, drawn as label records of the same points and texts one
// after another draw: as many as a long run share one segment (the first label's, its attributes
// set as a label sets them), fewer get a segment each.
void drawNumberLabels(INT4 record, bool horizontal) {
    const INT4 count = mRequestWord(record, 4, g_CellStore);
    const INT4 xList = mRequestWord(record, 5, g_CellStore), yList = mRequestWord(record, 6, g_CellStore);
    const INT4 numbers = mRequestWord(record, 7, g_CellStore);
    if (count < 1 || xList <= 0 || yList <= 0 || numbers <= 0)
        return;
    const bool run = count >= std::max<INT4>(g_MarkerListFrom, 1);
    const RequestValues xs(xList, g_CellStore), ys(yList, g_CellStore);
    for (INT4 k = 1; k <= count; ++k) {
        double x = xs(k), y = ys(k);
        if (horizontal)
            std::swap(x, y);
        if (run && k > 1) {
            // the labels that continue the run: their texts into the run's segment, opened once
            if (g_LabelRun.segment == host::gfx::Key{} || !host::gfx::openSegmentByKey(g_LabelRun.segment)) {
                for (; k <= count; ++k) {
                    mBreakPoint(64);
                    if (mGetErrorCount() > 0)
                        return;
                }
                break;
            }
            const FrameMapping frame;
            for (; k <= count; ++k) {
                mBreakPoint(64);
                if (mGetErrorCount() > 0)
                    break;
                x = xs(k), y = ys(k);
                if (horizontal)
                    std::swap(x, y);
                frame(x, y);
                mDrawTextItemAt(x + g_LabelRun.dx, y + g_LabelRun.dy,
                                std::to_string(static_cast<long>(g_CellStore.real(numbers + k))));
            }
            host::gfx::closeSegment();
            if (mGetErrorCount() > 0)
                return;
            break;
        }
        const std::string text = std::to_string(static_cast<long>(g_CellStore.real(numbers + k)));
        g_LabelRun = LabelRun{};
        g_LabelRun.drawing = run;
        // a text drawn (a segment, its attributes, the text) costs about 2000 values read
        mBreakPoint(2048);
        if (mGetErrorCount() > 0)
            return;
        mResetTextPlacement();
        mLoadNumberLabelsAttributes(record, g_CellStore);
        g_GraphDraw.text.x = x, g_GraphDraw.text.y = y;
        g_NumberLabel = &text;
        mDrawPlotTitles(ANNOT_TEXT);
        g_NumberLabel = nullptr;
    }
    g_LabelRun = LabelRun{};
}

} // namespace

double mMeasureTextBlock(const INT4& kind) {
    const INT4 code = kind == ANNOT_TITLE ? 34 : 36;
    const std::vector<FoundRecord> found = mFindRecordsByCode(&code, 1, g_CellStore);
    if (found.empty()) {
        if (!defaultLine(kind))
            return 0.0;
        return g_GraphDraw.defaults.textHeight * g_Annotation.annotationScale + g_Annotation.lineGap;
    }
    double height = static_cast<double>(found.size() - 1) * g_Annotation.lineGap;
    for (const FoundRecord& f : found) {
        mLoadRecordAttributes(code, f.record, g_CellStore);
        INT4 changed = 0;
        mSelectTextAttrs(1, 1, changed, g_CellStore);
        height += mMeasureTextHeight();
    }
    return height;
}

void mMeasureFootnotes() {
    g_Annotation.footnoteLine = mMeasureTextBlock(ANNOT_FOOTNOTE) + 2 * g_GraphDraw.footnote.offset;
}

void mMeasureTitles() {
    const double room = 1.0 - g_DataRegion[4];
    const double need = mMeasureTextBlock(ANNOT_TITLE) + 2 * g_GraphDraw.title.offset;
    g_Annotation.titleLine = room > need ? 1.0 - (room - need) * 0.5 : 1.0;
}

void mDrawAnnotationMarkers() {
    if (mGetErrorCount() > 0)
        return;
    openPrimitive("Marker");
    mSelectMarkerSet(kAnnotationSet);
    INT4 changed = 0;
    mSelectSymbolAttrs(1, 1, changed, g_CellStore);
    // Many markers (a control chart's points) go into one marker list, as the points of a plot
    // do: what a subsegment per marker shows, at a fraction of the memory. The list reads the
    // record's points where they lie.
    const RecordPoints points;
    // the symbols at the points of the line drawn just before: its buffer holds their points
    const bool onLine = g_lineForSymbols && *g_lineForSymbols == points.source();
    g_lineForSymbols.reset();
    const std::size_t listFrom = static_cast<std::size_t>(std::max<INT4>(g_MarkerListFrom, 1));
    if (points.count() >= listFrom) {
        std::size_t present = 0;
        double x = 0, y = 0;
        for (std::size_t k = 0; k < points.count() && present < listFrom; ++k)
            present += points.at(k, x, y) ? 1 : 0;
        if (present >= listFrom) {
            MarkerList list(points.count());
            if (!(onLine && list.standForLastLine())) {
                PointBlock block;
                for (std::size_t k = 0; k < points.count(); ++k)
                    if (points.at(k, block.x[block.count], block.y[block.count]) &&
                        ++block.count == PointBlock::kSize)
                        block.flushTo(list);
                block.flushTo(list);
            }
            list.insert();
            mCloseDrawingSegment();
            return;
        }
    }
    std::vector<double> xs, ys;
    collectPoints(xs, ys);
    for (std::size_t k = 0; k < xs.size(); ++k) {
        mOpenDrawingSegment("");
        mDrawMarker(1, &xs[k], &ys[k]);
        mCloseDrawingSegment();
    }
    mCloseDrawingSegment();
}

void mDrawAnnotationLine() {
    if (mGetErrorCount() > 0)
        return;
    openPrimitive("Line");
    mSetLineColor(kAnnotationSet);
    INT4 changed = 0;
    mSelectLineAttrs(1, 1, changed, g_CellStore);
    // the line reads the record's points where they lie
    const RecordPoints points;
    const std::size_t n = points.count();
    if (g_symbolsOnDrawingLine)
        g_lineForSymbols = points.source();
    else
        g_lineForSymbols.reset();
    // a line drawn to the ends of its level stretches compares the values its record lists
    const INT4 values = g_LevelThinnedLineRecord > 0 && g_drawingLineRecord == g_LevelThinnedLineRecord
                            ? mRequestWord(g_drawingLineRecord, 6, g_CellStore)
                            : 0;
    auto inLevelStretch = [&](std::size_t k) {
        if (values <= 0 || k == 0 || k + 1 >= n)
            return false;
        const INT4 cell = values + static_cast<INT4>(k) + 1;
        const double v = g_CellStore.real(cell);
        return v == g_CellStore.real(cell - 1) && v == g_CellStore.real(cell + 1);
    };
    if (values <= 0) {
        ConnectLine line(n);
        PointBlock block;
        for (std::size_t k = 0; k < n; ++k)
            if (points.at(k, block.x[block.count], block.y[block.count]) &&
                ++block.count == PointBlock::kSize)
                block.flushTo(line);
        block.flushTo(line);
        line.finish();
    } else {
        // the points left out are given too, marked so, when symbols at every point of the record
        // follow: the line then keeps them for the symbols' marker list to share
        ConnectLine line(n, g_symbolsOnDrawingLine);
        PointBlock block;
        for (std::size_t k = 0; k < n; ++k)
            if (points.at(k, block.x[block.count], block.y[block.count])) {
                block.skip[block.count] = inLevelStretch(k);
                if (++block.count == PointBlock::kSize)
                    block.flushSkippingTo(line);
            }
        block.flushSkippingTo(line);
        line.finish();
    }
    mCloseDrawingSegment();
}

void mDrawAnnotationPolygon() {
    if (mGetErrorCount() > 0)
        return;
    openPrimitive("Polygon");
    mSetLineColor(kAnnotationSet);
    mSetFaceColor(kAnnotationSet);
    INT4 changed = 0;
    mSelectFillAttrs(1, 1, changed, g_CellStore);
    std::vector<double> xs, ys;
    collectPoints(xs, ys);
    if (xs.size() > 1)
        mDrawArea(static_cast<INT4>(xs.size()), xs.data(), ys.data());
    mCloseDrawingSegment();
}

namespace {

// The bar over the first `barred` characters of a text drawn at (x, y) with the alignment of
// `attrs` (R-bar, p-bar: a control chart's centre symbol): from the text's left end to the end of
// those characters, 0.8 of the text's height above its base and 0.006 more.
void drawBarOverStart(double x, double y, const std::string& text, const GraphAttrState& attrs) {
    double whole[3] = {0, 0, 0}, start[3] = {0, 0, 0};
    mComputeTextExtent(text, static_cast<INT4>(text.size()), whole);
    const INT4 barred = std::min<INT4>(attrs.barred, static_cast<INT4>(text.size()));
    mComputeTextExtent(text, barred, start);
    const double width = whole[0], height = whole[1];
    // the alignment's left end and base (-1 left, 0 centre, 1 right; -2 bottom, 0 middle, 2 top)
    const double left = attrs.alignment[0] == -1 ? x : attrs.alignment[0] == 1 ? x - width : x - width / 2;
    const double base = attrs.alignment[1] == -2 ? y : attrs.alignment[1] == 2 ? y - height : y - height / 2;
    const double at = base + 0.8 * height + 0.006;
    const double xs[2] = {left, left + start[0]}, ys[2] = {at, at};
    mDrawConnectLine(2, xs, ys);
}

} // namespace

void mDrawPlotTitles(const INT4& kind) {
    if (mGetErrorCount() > 0)
        return;
    const bool footnote = kind == ANNOT_FOOTNOTE || kind == ANNOT_DEFAULT_FOOTNOTE;
    if (footnote && g_Annotation.footnoteLine == kMissingValue) {
        mPutInternalError("GPRIMDR ", kind == ANNOT_FOOTNOTE ? "364000" : "370500");
        return;
    }
    openPrimitive("Text");
    mSetTextColor(kAnnotationSet);
    GraphAttrState& attrs = g_GraphDraw.attrs;
    if (attrs.alignment[0] == -9) {
        attrs.alignment[0] = kind == ANNOT_TEXT    ? -1
                             : kind == ANNOT_TITLE ? g_GraphDraw.titlePlacement
                                                   : g_GraphDraw.footnotePlacement;
        attrs.alignment[1] = kind == ANNOT_TEXT || footnote ? -2 : 2;
    }
    INT4 changed = 0;
    mSelectTextAttrs(1, 1, changed, g_CellStore);
    double dx = g_Annotation.defaultOffset[0], dy = g_Annotation.defaultOffset[1];
    mTextOffset(dx, dy);
    if (kind == ANNOT_TEXT) {
        double x = g_GraphDraw.text.x, y = g_GraphDraw.text.y;
        toFrame(x, y);
        const std::string text =
            g_NumberLabel != nullptr ? *g_NumberLabel : recordText(g_GraphDraw.text.reference);
        if (g_LabelRun.drawing) {
            // the first label of a long run: its segment takes the run's texts
            g_LabelRun.segment = host::gfx::openSegments().back();
            g_LabelRun.dx = dx;
            g_LabelRun.dy = dy;
            if (!text.empty())
                mDrawTextItemAt(x + dx, y + dy, text);
            if (!text.empty() && attrs.barred > 0)
                drawBarOverStart(x + dx, y + dy, text, attrs);
        } else if (!text.empty()) {
            mDrawTextAt(x + dx, y + dy, text, static_cast<INT4>(text.size()));
            if (attrs.barred > 0)
                drawBarOverStart(x + dx, y + dy, text, attrs);
        }
        mCloseDrawingSegment();
        return;
    }
    const TitleElementState& t = footnote ? g_GraphDraw.footnote : g_GraphDraw.title;
    const INT4 placement = footnote ? g_GraphDraw.footnotePlacement : g_GraphDraw.titlePlacement;
    const double x = horizontalPosition(placement, t.offset) + dx;
    const double height = mMeasureTextHeight();
    if (kind == ANNOT_TITLE) {
        std::string text = recordText(t.reference);
        std::string second;
        if (text.empty()) {
            text = defaultTitle();
            if (mixturePlot() && g_Annotation.designUnits == 3)
                second = "(pseudocomponents)";
            else if (mixturePlot() && g_Annotation.designUnits == 2)
                second = "(component proportions)";
        }
        for (const std::string& line : {text, second}) {
            if (line.empty())
                continue;
            fitLineToFigure(line, x, placement, t.offset);
            mDrawTextAt(x, g_Annotation.titleLine + dy, line, static_cast<INT4>(line.size()));
            g_Annotation.titleLine -= height;
        }
    } else if (kind == ANNOT_FOOTNOTE) {
        // footnotes stack downwards from the top of the footnote block
        g_Annotation.footnoteLine -= height;
        const std::string text = recordText(t.reference);
        if (!text.empty()) {
            fitLineToFigure(text, x, placement, t.offset);
            mDrawTextAt(x, g_Annotation.footnoteLine + dy, text, static_cast<INT4>(text.size()));
        }
    } else {
        // the held factor settings and covariates of a design model plot, a line each
        const auto note = [](std::string (*text)()) { return text != nullptr ? text() : std::string(); };
        for (const std::string& line :
             {note(g_AnnotationTextSteps.designHoldNote), note(g_AnnotationTextSteps.designCovariatesNote)}) {
            if (line.empty())
                continue;
            g_Annotation.footnoteLine -= height;
            mDrawTextAt(x, g_Annotation.footnoteLine + dy, line, static_cast<INT4>(line.size()));
        }
    }
    mCloseDrawingSegment();
}

void mDrawAnnotations() {
    if (mGetErrorCount() > 0 || mOverlaidAfterFirst())
        return;
    // the titles and annotation of a matrix plot belong to the whole matrix: they are drawn once,
    // when it is finished, not with each panel
    if (g_MatrixPlotMode != 0 && g_MatrixPlotPhase != 2)
        return;
    // measure in a scratch segment with the figure's window
    mOpenDrawingSegment("?Picture/angedr");
    mGrSetWindow(-1.0, 1.0, -1.0, 1.0);
    mApplyClipping(g_FigureClipRegion);
    mMeasureFootnotes();
    mMeasureTitles();
    mCloseDrawingSegment();
    mGrDeleteSegment(GrText("?Picture/angedr"));
    static constexpr INT4 kCodes[7] = {42, 43, 44, 34, 36, 45, 46};
    bool titleSeen = false, footnoteSeen = false;
    const bool horizontal = g_FrameSettings.transposed != 0 && !annotationCommandIs("LA");
    const std::vector<FoundRecord> found = mFindRecordsByCode(kCodes, 7, g_CellStore);
    const std::vector<std::size_t> inLongRun = labelsInLongRuns(found, kCodes);
    g_LabelRun = LabelRun{};
    for (std::size_t i = 0; i < found.size(); ++i) {
        const FoundRecord& f = found[i];
        const INT4 code = kCodes[f.which - 1];
        if (inLongRun[i] != 0 && i > 0 && inLongRun[i - 1] == inLongRun[i] &&
            g_LabelRun.segment != host::gfx::Key{}) {
            // a label that continues a long run: its text into the run's segment
            mBreakPoint(64);
            if (mGetErrorCount() > 0)
                return;
            mLoadRecordAttributes(code, f.record, g_CellStore);
            double x = g_GraphDraw.text.x, y = g_GraphDraw.text.y;
            if (horizontal)
                std::swap(x, y);
            toFrame(x, y);
            const std::string text = recordText(g_GraphDraw.text.reference);
            if (!text.empty() && host::gfx::openSegmentByKey(g_LabelRun.segment)) {
                mDrawTextItemAt(x + g_LabelRun.dx, y + g_LabelRun.dy, text);
                if (g_GraphDraw.attrs.barred > 0)
                    drawBarOverStart(x + g_LabelRun.dx, y + g_LabelRun.dy, text, g_GraphDraw.attrs);
                host::gfx::closeSegment();
            }
            continue;
        }
        g_LabelRun = LabelRun{};
        if (code == 46) {
            drawNumberLabels(f.record, horizontal);
            continue;
        }
        g_LabelRun.drawing = inLongRun[i] != 0;
        // a text drawn (a segment, its attributes, the text) costs about 2000 values read
        mBreakPoint(2048);
        if (mGetErrorCount() > 0)
            return;
        if (code == 34 || code == 36 || code == 45) {
            mResetTextPlacement();
            if (code == 34)
                mResetTitleState(), titleSeen = true;
            if (code == 36)
                mResetFootnoteState(), footnoteSeen = true;
        }
        mLoadRecordAttributes(code, f.record, g_CellStore);
        if (horizontal && code == 45)
            std::swap(g_GraphDraw.text.x, g_GraphDraw.text.y);
        if (horizontal && (code == 42 || code == 43 || code == 44))
            std::swap(g_GraphDraw.points.xList, g_GraphDraw.points.yList);
        switch (code) {
        case 43:
            g_drawingLineRecord = f.record;
            // (the next record the symbols at the same points: MARKER over this record's lists)
            g_symbolsOnDrawingLine = i + 1 < found.size() && kCodes[found[i + 1].which - 1] == GREC_SYMBOLS &&
                                     sameRecordPoints(f.record, found[i + 1].record);
            mDrawAnnotationLine();
            g_drawingLineRecord = 0;
            g_symbolsOnDrawingLine = false;
            break;
        case 44:
            mDrawAnnotationPolygon();
            break;
        case 34:
            mDrawPlotTitles(ANNOT_TITLE);
            break;
        case 36:
            mDrawPlotTitles(ANNOT_FOOTNOTE);
            break;
        case 45:
            mDrawPlotTitles(ANNOT_TEXT);
            break;
        default:
            mDrawAnnotationMarkers();
        }
    }
    g_LabelRun = LabelRun{};
    g_Annotation.titleSeen = titleSeen ? 1 : 0;
    g_Annotation.footnoteSeen = footnoteSeen ? 1 : 0;
    if (!titleSeen &&
        (contourOrSurface() || mixturePlot() || g_Annotation.simplexDesign != 0 || g_TracePlotMode != 0) &&
        mGetErrorCount() == 0) {
        mResetTextAttrs();
        mResetTitleState();
        mDrawPlotTitles(ANNOT_TITLE);
    }
    if (!footnoteSeen && (annotationCommandIs("RSCO") || annotationCommandIs("RSSU")) &&
        mGetErrorCount() == 0) {
        mResetTextAttrs();
        mResetFootnoteState();
        mDrawPlotTitles(ANNOT_DEFAULT_FOOTNOTE);
    }
}

void mResetAnnotationState() {
    g_Annotation = AnnotationState{};
    g_lineForSymbols.reset();
    g_LevelThinnedLineRecord = 0;
    g_Annotation.footnoteLine = kMissingValue;
}
