// The optimization plot's graph window. The page (-1..1 both ways) holds a label row at the top
// (the composite desirability, then per factor its name with its high, current and low values),
// a label column at the left (per response its name, goal, prediction and desirability) and one
// panel per response and factor: the response's curve along the factor, a vertical line at the
// factor's current value and a horizontal line at the current prediction. The picture lives in
// the subsegment "optiplot" of the window's picture and is drawn anew after every change.
#include "doe/optimizer/mr_opt_plot.h"

#include "base/missing_value.h"
#include "doe/optimizer/mr_optimizer.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/level_dialog.h"
#include "host/gfx/gfx.h"
#include "host/win/msgbox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gfx = host::gfx;

namespace {

// The page (-1..1 both ways): the response labels left of kLabelRight, the factor labels above
// kLabelBottom, the panels in between; at most 6 factor columns and 4 response rows show at a
// time.
constexpr float kLeft = -0.997f, kLabelRight = -0.7f, kTop = 0.997f, kLabelBottom = 0.7f, kBottom = -1.0f;
constexpr INT4 kVisibleFactors = 6, kVisibleResponses = 4;
// The labels at the left start this far (of the page) inside its edge, clear of the window's frame.
constexpr float kTextInset = 0.012f;
constexpr int kBlack = 1;
// The height of a label line on the page, and the text's size there (of the page's height).
constexpr float kNameLine = 0.065f;
constexpr double kTextSize = 0.03;
// Texts are sized by the window's height and the columns by its width: the shape (height over
// width) up to which a column's labels and values fit it at the full size.
constexpr double kFullTextShape = 0.62;
// The share of the full size the texts are drawn at in the window now (smaller in a window
// narrower than that shape).
double g_TextShare = 1.0;
int g_Red = 2, g_Blue = 4;

void text(float x, float y, const std::string& s, const char* alignment = "<v") {
    if (s.empty())
        return;
    gfx::setTextAlignment(alignment);
    gfx::insertText({x, y, 0}, s);
}

// The text size of a part whose window is `height` of the page's 2: the page's size.
void partTextSize(float height) {
    gfx::setTextFont("size = " + std::to_string(g_TextShare * kTextSize * 2.0 / height) + " sru");
}

// The factor columns and response rows shown at a time: all of them up to 6 and 4, so that a plot
// of fewer factors or responses fills the window with its panels.
INT4 shownFactors(const CmMROptPlot& plot) {
    return std::clamp<INT4>(plot.mGetColumnCount(), 1, kVisibleFactors);
}
INT4 shownResponses(const CmMROptPlot& plot) {
    return std::clamp<INT4>(plot.mGetRowCount(), 1, kVisibleResponses);
}

const GraphWindowRecord* windowOf(INT4 number) {
    for (const GraphWindowRecord& r : mGraphWindows())
        if (r.number == number)
            return &r;
    return nullptr;
}

CmGraphDoc* docOf(INT4 number) {
    const GraphWindowRecord* r = windowOf(number);
    return r != nullptr ? r->doc : nullptr;
}

// Whether the values of column j's curve are all one (its range closed).
bool flatColumn(const CmMROptPlot& plot, INT4 j) {
    std::vector<double> xs;
    plot.mCurvePoints(j, xs);
    return xs.empty() || std::fabs(xs.back() - xs.front()) < 1e-12;
}

} // namespace

// Draws the whole picture into the open segment: the composite desirability in the corner, and
// the parts "ylabels" (factor labels), "xlabels" (response labels) and "plot" (the panels), whose
// cameras show a block of at most 6 factor columns and 4 response rows; scrolling moves them.
// Panel (i, j) spans x from j to j + 1 and y from rows - i to rows - i + 1.
// The factor line being dragged: its plot and plot column (-1: none), and where in its column the
// pointer holds it (-1 until the pointer moves). While the button is down only the line follows
// the pointer; the factor takes the place where the button goes up, so that a three-position
// factor dragged from one end to the other passes no middle on its way.
CmMROptPlot* g_DragPlot = nullptr;
INT4 g_DragColumn = -1;
double g_DragFraction = -1;

static void drawPicture(CmMROptPlot& plot, CmGraphDoc* doc) {
    const INT4 columns = std::max<INT4>(plot.mGetColumnCount(), 1);
    const INT4 rows = std::max<INT4>(plot.mGetRowCount(), 1);
    const float line = kNameLine;
    g_Red = ged::mGEGetColorIndexFromRGB(1, 0, 0);
    g_Blue = ged::mGEGetColorIndexFromRGB(0, 0, 1);
    g_TextShare = 1.0;
    if (const GraphWindowRecord* window = windowOf(plot.mGetWindow())) {
        const gfx::PixelSize size = gfx::driverWindowSize(window->path);
        if (size.width > 0 && size.height > 0)
            g_TextShare = std::min(1.0, kFullTextShape * size.width / size.height);
    }
    gfx::setTextFont("size = " + std::to_string(g_TextShare * kTextSize) + " sru");
    gfx::setColorByIndex("lines, text", kBlack);
    const std::string base = gfx::segmentPath(gfx::openSegments().back());
    if (doc != nullptr) {
        doc->mSetOptiViewSegment(base);
        doc->mInitOptiView(shownFactors(plot), shownResponses(plot), columns, rows);
    }

    // The composite desirability.
    text(kLeft + kTextInset, kTop - 0.5f * line, plot.mDLabelName(), "<^");
    text(kLeft + kTextInset, kTop - 2.5f * line, "D", "<^");
    text(kLeft + kTextInset + 0.06f, kTop - 2.5f * line, plot.mDLabelValue(), "<^");

    // Factor labels: name, High, Cur, Low, in their part's units (a column is one across; the
    // part's height of 0.297 on the page is the graph's aspect ratio there).
    const float aspect = doc != nullptr && doc->mGetAspectRatio() > 0 ? doc->mGetAspectRatio() : 1.0f;
    const float labelsHigh = kTop - kLabelBottom;
    const float perPageY = aspect / labelsHigh, perPageX = shownFactors(plot) / (1.0f - kLabelRight);
    gfx::openSegment("ylabels");
    partTextSize(labelsHigh);
    for (INT4 j = 0; j < plot.mGetColumnCount(); ++j) {
        const float x0 = static_cast<float>(j) + 0.01f * perPageX;
        const float top = aspect / 2;
        auto at = [&](float lines) { return top - lines * line * perPageY; };
        std::string low, high, current;
        plot.mFactorTexts(j, low, high, current);
        text(x0, at(0.5f), plot.mFactorHeading(j), "<^");
        text(x0, at(1.5f), "High", "<^");
        text(x0 + 0.11f * perPageX, at(1.5f), high, "<^");
        gfx::openSegment("");
        gfx::setColorByIndex("text", g_Red);
        text(x0, at(2.5f), "Cur", "<^");
        text(x0 + 0.11f * perPageX, at(2.5f), current, "<^");
        gfx::closeSegment();
        text(x0, at(3.5f), "Low", "<^");
        text(x0 + 0.11f * perPageX, at(3.5f), low, "<^");
    }
    gfx::closeSegment();

    // Response labels: a row is one high (1.7 / shown rows of the page).
    const float rowPage = (kLabelBottom - kBottom) / shownResponses(plot);
    gfx::openSegment("xlabels");
    partTextSize(kLabelBottom - kBottom);
    for (INT4 i = 0; i < plot.mGetResponseCount(); ++i) {
        const std::size_t ii = static_cast<std::size_t>(i);
        const float top = static_cast<float>(rows - i + 1);
        auto at = [&](float lines) { return top - lines * line / rowPage; };
        const float x0 = -0.5f + kTextInset / (kLabelRight - kLeft);
        text(x0, at(0.5f), plot.mGetResponseNames()[ii], "<^");
        text(x0, at(1.5f), plot.mGetGoalLabels()[ii], "<^");
        text(x0, at(2.5f), plot.mPredictionText(i), "<^");
        text(x0, at(3.5f), plot.mDesirabilityText(i), "<^");
    }
    // The rows below the responses list the covariates of a factorial plot.
    if (plot.mGetCovariateRows() > 0) {
        const float top = static_cast<float>(rows - plot.mGetResponseCount() + 1);
        text(-0.5f + kTextInset / (kLabelRight - kLeft), top - 0.5f * line / rowPage, "Covariates", "<^");
    }
    gfx::closeSegment();

    gfx::openSegment("plot");
    for (INT4 i = 0; i < plot.mGetResponseCount(); ++i) {
        const std::size_t ii = static_cast<std::size_t>(i);
        const float top = static_cast<float>(rows - i + 1), bottom = top - 1;
        double ymin = 0, ymax = 0;
        plot.mResponseRange(i, ymin, ymax);
        const double span = ymax - ymin;
        for (INT4 j = 0; j < plot.mGetColumnCount(); ++j) {
            const float left = static_cast<float>(j), right = left + 1;
            gfx::insertPolyline(
                {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}, {left, bottom, 0}});
            std::vector<double> xs, ys;
            plot.mCurve(i, j, xs, ys);
            if (xs.empty())
                continue;
            // A factor whose values are all one (its range closed by the locks of a blend) has its
            // points in the middle of the panel and a line that cannot be moved.
            const double x0 = xs.front(), xr = xs.back() - xs.front();
            const bool flat = flatColumn(plot, j);
            auto px = [&](double x) {
                return left + static_cast<float>(0.05 + (flat ? 0.45 : 0.9 * (x - x0) / xr));
            };
            auto py = [&](double y) {
                return bottom + static_cast<float>(0.1 + 0.8 * (span != 0 ? (y - ymin) / span : 0.5));
            };
            std::vector<gfx::Point> curve;
            for (std::size_t k = 0; k < xs.size(); ++k)
                curve.push_back({px(xs[k]), py(ys[k]), 0});
            // Attributes belong to segments: each colour gets a subsegment of its own.
            gfx::openSegment("");
            gfx::setColorByIndex("lines, markers", g_Blue);
            if (curve.size() < 4) {
                // A few levels (a text factor's two, a discrete factor's three) show as points,
                // not as a curve through them.
                gfx::setMarkerSymbol("(*)");
                for (const gfx::Point& p : curve)
                    gfx::insertMarker(p);
            } else {
                gfx::insertPolyline(curve);
            }
            const double y = plot.mGetPredicted()[ii];
            gfx::openSegment("");
            gfx::setLinePattern("- -");
            gfx::insertLine({left, py(y), 0}, {right, py(y), 0});
            gfx::closeSegment();
            gfx::closeSegment();
            // The factor's setting: red where it can be dragged, black where it is held (a
            // locked component) or has nowhere to go.
            gfx::openSegment("");
            const bool held = flat || plot.mGetOptimizer()->mIsFactorMarked(j);
            gfx::setColorByIndex("lines", held ? kBlack : g_Red);
            const double x = plot.mGetSetting()[static_cast<std::size_t>(j)];
            const float lineX = flat ? left + 0.05f
                                : g_DragPlot == &plot && g_DragColumn == j && g_DragFraction >= 0
                                    ? left + static_cast<float>(std::clamp(g_DragFraction, 0.05, 0.95))
                                    : px(x);
            gfx::insertLine({lineX, bottom, 0}, {lineX, top, 0});
            gfx::closeSegment();
        }
    }
    // The covariates, three to a line and five lines to a row, from the top of the rows below
    // the responses.
    const std::vector<std::string> covariates = plot.mCovariateTexts();
    if (!covariates.empty()) {
        gfx::openSegment("covariates");
        partTextSize(kLabelBottom - kBottom);
        const std::size_t lines = (covariates.size() + 2) / 3;
        const float first = static_cast<float>((lines + 4) / 5 + 1) - 0.04f;
        for (std::size_t l = 0; l < lines; ++l) {
            std::string joined;
            for (std::size_t k = 3 * l; k < covariates.size() && k < 3 * l + 3; ++k)
                joined += covariates[k] + "   ";
            text(0.05f, first - 0.2f * static_cast<float>(l), joined, "<^");
        }
        gfx::closeSegment();
    }
    gfx::closeSegment();
    gfx::setColorByIndex("lines, text", kBlack);
    // the view keeps the block the scroll bars show
    if (doc != nullptr)
        doc->mApplyOptiScroll();
}

void CmMROptPlot::mRenderWindow(bool) {
    OptiPlotCounts counts;
    counts.factors = m_i4Columns;
    counts.responses = mGetRowCount();
    counts.visibleFactors = shownFactors(*this);
    counts.visibleResponses = shownResponses(*this);
    const std::size_t before = mGraphWindows().size();
    mBeginOptiPlot(counts, m_i4SessionLine);
    if (mGraphWindows().size() <= before)
        return;
    m_i4Window = mGraphWindows().back().number;
    // The document knows it shows an optimization plot: its menus offer the plot's commands.
    if (CmGraphDoc* doc = mGraphWindows().back().doc)
        doc->mSetOptiPlot(1);
    m_i4Segment = gfx::openSegment("optiplot");
    drawPicture(*this, docOf(m_i4Window));
    gfx::closeSegment();
    mEndOptiPlot();
    for (std::size_t w = 0; w < mGraphWindows().size(); ++w)
        if (mGraphWindows()[w].number == m_i4Window)
            mSetGraphWindowTitle(w, "Response Optimization");
}

void mOptiPlotWindowResized(INT4 window) {
    if (CmMROptPlot* plot = mFindOptiPlot(window))
        plot->mRedrawPicture();
}

void CmMROptPlot::mRedrawWindow() {
    if (m_i4Window < 0 || m_bDrawing)
        return;
    if (windowOf(m_i4Window) == nullptr) {
        m_i4Window = -1;
        return;
    }
    const std::string path = gfx::segmentPath(m_i4Segment);
    if (path.empty())
        return;
    gfx::flushContents(path, "everything");
    gfx::openSegmentByKey(m_i4Segment);
    drawPicture(*this, docOf(m_i4Window));
    gfx::closeSegment();
    gfx::updateDisplay();
}

namespace {
// The factor whose labels were pressed: its level is typed when the button goes up there.
CmMROptPlot* g_LevelPlot = nullptr;
INT4 g_LevelColumn = -1;

// The "Level for" dialog of a continuous factor, opened on its current value; OK gives the
// factor the typed level. True when the setting changed.
bool typeLevel(CmMROptPlot& plot, INT4 column) {
    ged::CmLevelDialog dialog;
    if (!plot.mIsFactorContinuous(column, &dialog.lowerLimit, &dialog.upperLimit))
        return false;
    std::string low, high, current;
    plot.mFactorTexts(column, low, high, current);
    std::string number;
    for (char c : current)
        if (c != '[' && c != ']' && c != ' ')
            number += c;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    dialog.value = end != number.c_str() ? value : kMissingValue;
    dialog.title = std::string("Level for ") + plot.mGetFactorLabel(column);
    if (dialog.DoModal(host::mainWindow()) != host::IDOK)
        return false;
    g_pCurOptiPlot = &plot;
    plot.mSetFactorValue(column, dialog.value, true);
    return true;
}
} // namespace

bool mOptiPlotMouse(INT4 window, double fx, double fy, INT4 kind) {
    CmMROptPlot* plot = mFindOptiPlot(window);
    if (plot == nullptr || plot->mGetColumnCount() <= 0)
        return false;
    // The page runs -1..1 both ways and fills the window; a column is 1.7 / (shown columns) of it wide, and
    // the view shows the columns from the horizontal scroll bar's position on.
    const double x = -1.0 + 2.0 * fx, y = 1.0 - 2.0 * fy;
    const double width = (1.0 - kLabelRight) / shownFactors(*plot);
    const CmGraphDoc* doc = docOf(window);
    const INT4 first = doc != nullptr ? doc->mGetOptiScrollPosition(0) : 0;
    const INT4 shown = std::min<INT4>(plot->mGetColumnCount() - first, shownFactors(*plot));
    const double right = kLabelRight + width * std::max<INT4>(shown, 0);
    const INT4 under = x < kLabelRight || x >= right
                           ? -1
                           : first + std::min<INT4>(static_cast<INT4>((x - kLabelRight) / width), shown - 1);
    if (kind == 0) {
        g_DragPlot = nullptr;
        g_DragColumn = -1;
        g_DragFraction = -1;
        g_LevelPlot = nullptr;
        g_LevelColumn = -1;
        if (under >= 0 && under < plot->mGetColumnCount() && y > kLabelBottom && y <= 1.0) {
            // A mixture component's name line holds its lock box: a press there locks or
            // unlocks the component.
            if (plot->mIsMixture() && under < plot->mGetFactorCount() && y > kTop - kNameLine) {
                g_pCurOptiPlot = plot;
                plot->mLockComponent(under);
                return true;
            }
            g_LevelPlot = plot;
            g_LevelColumn = under;
            return false;
        }
        if (x < kLabelRight || x > right || y < kBottom || y > kLabelBottom)
            return false;
        const INT4 column = under;
        if (column >= plot->mGetColumnCount())
            return false;
        // A line that is held (a locked component, a range closed) does not follow the pointer.
        if (plot->mGetOptimizer()->mIsFactorMarked(column) || flatColumn(*plot, column))
            return false;
        g_DragPlot = plot;
        g_DragColumn = column;
        g_pCurOptiPlot = plot;
        return false;
    }
    if (g_LevelPlot == plot && g_LevelColumn >= 0) {
        if (kind != 2)
            return false;
        const INT4 column = g_LevelColumn;
        g_LevelPlot = nullptr;
        g_LevelColumn = -1;
        return under == column && y > kLabelBottom && typeLevel(*plot, column);
    }
    if (g_DragPlot != plot || g_DragColumn < 0)
        return false;
    // Within the dragged factor's column: the line goes where the pointer is, held at the ends.
    const double left = kLabelRight + (g_DragColumn - first) * width;
    const double fraction = std::clamp((x - left) / width, 0.0, 1.0);
    const INT4 column = g_DragColumn;
    if (kind != 2) {
        if (plot->mGetFactorLevel(column) != 0)
            return false; // a text factor flips once, when the button goes up
        g_DragFraction = fraction;
        plot->mRedrawPicture();
        return true;
    }
    g_DragPlot = nullptr;
    g_DragColumn = -1;
    g_DragFraction = -1;
    g_pCurOptiPlot = plot;
    plot->mMoveFactor(column, column + std::min(fraction, 0.999999), true, true);
    return true;
}
