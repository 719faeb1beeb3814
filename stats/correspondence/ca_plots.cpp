#include "stats/correspondence/ca_plots.h"

#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/subcommand_args.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kBig = 1.001e18;

struct PointSet {
    INT4 kind = 0;
    INT4 count = 0;
    INT4 names = 0;
    const CAArray* coordinates = nullptr;
};

struct KindLook {
    double symbol, colour, size;
};
constexpr KindLook kLooks[4] = {{12, 10, 0.8}, {6, 2, 0.5}, {11, 4, 0.8}, {1, 2, 0.5}};

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// A whole number in a field of `width` with its leading blanks removed; empty when it does not fit.
std::string wholeNumber(INT4 value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%*d", width, value);
    std::string s(buffer);
    if (static_cast<int>(s.size()) > width)
        return {};
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
    return s;
}

void setScale(double lo, double hi) {
    g_GraphState.xMinimum = lo;
    g_GraphState.xMaximum = hi;
    g_GraphState.yMinimum = lo;
    g_GraphState.yMaximum = hi;
}

void addPoints(const PointSet& set) {
    const KindLook& look = kLooks[set.kind - 1];
    mAddTwoWordRecord(GREC_SYMBOL_ELEMENT, 0, 0);
    mAddCode505ListItem({look.symbol});
    mAddValueListItem(506, {look.colour});
    mAddValueListItem(507, {look.size});
}

void buildFrame(const PointSet& set, double lo, double hi, const std::string& title,
                const std::string& xLabel, const std::string& yLabel) {
    mBeginRequestRecords();
    g_GraphState.regionSwitch1 = 1;
    mAddRegionRecord(GREC_PAGE_REGION, 0, 1, 0, 1);
    mAddValueListItem(112, {0});
    g_GraphState.regionSwitch2 = 1;
    mAddRegionRecord(GREC_DATA_REGION, 0.16, 0.88, 0.13, 0.85);
    mAddTextRecord(title);
    mAddValueListItem(1072, {1.1});
    mAddCodedItem(1076, 0.0, -0.04);
    mAddCode26Record(1, kMissingValue, kMissingValue);
    mAddTextItem(xLabel);
    mAddValueListItem(1072, {0.8});
    mAddCodedItem(1076, 0.0, -0.07);
    mAddCode26Record(2, kMissingValue, kMissingValue);
    mAddTextItem(yLabel);
    mAddValueListItem(1072, {0.8});
    mAddCodedItem(1076, -0.07, 0.0);
    mAddCode28Record(1);
    mAddValueListItem(1072, {0.7});
    mAddCodedItem(1076, 0.0, -0.025);
    mAddCode28Record(2);
    mAddCode281Item(g_GraphRequest.lastRecord, 0.015, 0.0075, g_CellStore);
    mAddValueListItem(1072, {0.7});
    mAddCodedItem(1076, -0.02, 0.0);
    for (INT4 axis = 1; axis <= 2; ++axis) {
        mAddValueListRecord(axis, {0.0});
        mAddValueListItem(103, {3});
    }
    setScale(lo, hi);
    addPoints(set);
}

// The label of point j (from 0) of a set: its name, else its number.
std::string pointLabel(const PointSet& set, INT4 j) {
    if (set.names > 0) {
        char field[120] = {};
        INT4 trimmed = 0;
        mGetLabelText(-set.names, j + 1, 0, field, 120, trimmed, g_CellStore);
        return std::string(field, static_cast<std::size_t>(std::max<INT4>(trimmed, 0)));
    }
    return wholeNumber(j + 1, 4);
}

// Each point of a set labelled just above it by its name or number, in the text size of the
// graph's other labels.
void addPointLabels(const PointSet& set, const std::vector<double>& xs, const std::vector<double>& ys) {
    for (INT4 j = 0; j < set.count; ++j) {
        const std::string label = pointLabel(set, j);
        if (label.empty())
            continue;
        mAddLabelRecord(label + "<", xs[static_cast<std::size_t>(j)], ys[static_cast<std::size_t>(j)]);
        mAddValueListItem(1072, {0.5});
        mAddCodedItem(1076, 0.0, 0.007);
        mAddPairItem(0, 1);
    }
}

// A further set of points drawn in the main layer's frame: its symbols in the look of its kind,
// labelled as the main set's points are. (Drawn in the same figure, the sets share the frame, the
// scales and the title instead of a second figure covering the first.)
void addOverlayPoints(const PointSet& set, const std::vector<double>& xs, const std::vector<double>& ys) {
    const KindLook& look = kLooks[set.kind - 1];
    if (set.count <= 0)
        return;
    mAddArrayPairRecord(GREC_SYMBOLS, set.count, xs.data(), ys.data());
    mAddValueListItem(100, {look.symbol});
    mAddValueListItem(101, {look.colour});
    mAddValueListItem(102, {look.size});
    addPointLabels(set, xs, ys);
}

// Coordinate of point j (from 0) on component a (from 1) of a block of n points.
double coordinate(const PointSet& set, INT4 a, INT4 j) {
    const std::size_t at =
        static_cast<std::size_t>(a - 1) * static_cast<std::size_t>(set.count) + static_cast<std::size_t>(j);
    return set.coordinates != nullptr && at < set.coordinates->size() ? (*set.coordinates)[at] : 0.0;
}

void plot(const char* titleText, const std::vector<PointSet>& sets, INT4 allPoints, const CAPlotInput& in) {
    const std::string title = padded(titleText, 40);
    double hi = -kBig, lo = kBig;
    // Each labelled point takes a label record with three items (about 25 words) besides the
    // frame's records: the area grows with the points (a map of 46 categories ran out of the
    // standard area, and each label past its end was an internal error).
    mOpenGraphRequestWithArea(-1, std::min(600 + 60 * std::max(allPoints, 0), 1000000));
    if (mGetErrorCount() > 0) {
        mCloseGraphRequest();
        return;
    }
    const INT4 axesCount = static_cast<INT4>(in.axes.size());
    if (mCheckWorkSpace(allPoints * axesCount + 500) != 1) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        mCloseGraphRequest();
        return;
    }
    // the square page of these maps; the page aspect of later graphs is left as it was
    const double aspect[2] = {g_PageAspect[0], g_PageAspect[1]};
    for (INT4 p = 1; p <= (axesCount + 1) / 2; ++p) {
        const INT4 v = in.axes[static_cast<std::size_t>(2 * p - 2)];
        const INT4 h = 2 * p - 1 < axesCount ? in.axes[static_cast<std::size_t>(2 * p - 1)] : v;
        mMarkRequestText(title);
        mClearGraphRequestState();
        g_PageAspect[0] = 1.0;
        g_PageAspect[1] = 0.99;
        mBeginRequestLayout();
        std::vector<INT4> temps;
        std::vector<std::vector<double>> xs(sets.size()), ys(sets.size());
        for (std::size_t s = 0; s < sets.size(); ++s) {
            const PointSet& set = sets[s];
            for (INT4 j = 0; j < set.count; ++j) {
                xs[s].push_back(coordinate(set, h, j));
                ys[s].push_back(coordinate(set, v, j));
                hi = std::max({hi, xs[s].back(), ys[s].back()});
                lo = std::min({lo, xs[s].back(), ys[s].back()});
            }
        }
        if (!sets.empty()) {
            temps.push_back(mStoreTempColumn(xs[0].data(), sets[0].count));
            temps.push_back(mStoreTempColumn(ys[0].data(), sets[0].count));
        }
        if (mGetErrorCount() > 0 || temps.size() < 2 || std::count(temps.begin(), temps.end(), 0) > 0)
            break;
        const double m = (hi - lo) / 30.0;
        const double lo2 = lo - m, hi2 = hi + m;
        mResetGraphRequest();
        g_GraphRequest.lastGraph = 0;
        mAddGraphToRequest(g_GraphRequest.lastGraph, temps[0], temps[1],
                           mGetVarOffsetByRef(COLUMN_VARIABLE, temps[0]),
                           mGetVarOffsetByRef(COLUMN_VARIABLE, temps[1]), sets[0].count, 0, 0, g_CellStore);
        if (mGetErrorCount() > 0)
            break;
        std::string hLabel, vLabel;
        mMakeComponentLabels(v, h, hLabel, vLabel);
        buildFrame(sets[0], lo2, hi2, title, hLabel, vLabel);
        addPointLabels(sets[0], xs[0], ys[0]);
        for (std::size_t s = 1; s < sets.size(); ++s)
            addOverlayPoints(sets[s], xs[s], ys[s]);
        // the scatter-plot drawer of the request's elements: the main set's symbols in the look
        // of its kind, labelled by name or number
        mRunPlotElementsRequest();
        if (mGetErrorCount() > 0)
            break;
        mEndRequestLayout();
    }
    g_PageAspect[0] = aspect[0];
    g_PageAspect[1] = aspect[1];
    mCloseGraphRequest();
}

INT4 total(std::initializer_list<INT4> counts) {
    INT4 n = 0;
    for (INT4 c : counts)
        n += std::max(0, c);
    return n;
}

void addSupplementary(std::vector<PointSet>& sets, const CAPlotInput& in, const PointSet& set) {
    if (in.plotSupplementary && set.count > 0)
        sets.push_back(set);
}

PointSet rowsP(const CAPlotInput& in) {
    return {CA_POINTS_ROWS, in.rows, in.rowNames, in.rowPrincipal};
}
PointSet rowsS(const CAPlotInput& in) {
    return {CA_POINTS_ROWS, in.rows, in.rowNames, in.rowStandard};
}
PointSet columnsP(const CAPlotInput& in) {
    return {CA_POINTS_COLUMNS, in.columns, in.columnNames, in.columnPrincipal};
}
PointSet columnsS(const CAPlotInput& in) {
    return {CA_POINTS_COLUMNS, in.columns, in.columnNames, in.columnStandard};
}
PointSet supRows(const CAPlotInput& in, bool standard) {
    return {CA_POINTS_SUP_ROWS, in.supplementaryRows, in.supplementaryRowNames,
            standard ? in.supplementaryRowStandard : in.supplementaryRowPrincipal};
}
PointSet supColumns(const CAPlotInput& in, bool standard) {
    return {CA_POINTS_SUP_COLUMNS, in.supplementaryColumns, in.supplementaryColumnNames,
            standard ? in.supplementaryColumnStandard : in.supplementaryColumnPrincipal};
}

} // namespace

void mMakeComponentLabels(INT4 firstValue, INT4 secondValue, std::string& first, std::string& second) {
    auto label = [](INT4 value, const char* internal) {
        const std::string digits = wholeNumber(value, 6);
        if (digits.empty())
            mPutInternalError("CAPLOT", internal);
        return padded("Component  " + digits + "<", 20);
    };
    second = label(firstValue, "296000");
    first = label(secondValue, "297800");
}

void mPlotCARows(const CAPlotInput& in) {
    std::vector<PointSet> sets = {rowsP(in)};
    addSupplementary(sets, in, supRows(in, false));
    plot(" Row Plot<", sets, total({in.rows, in.supplementaryRows}), in);
}

void mPlotCAColumns(const CAPlotInput& in) {
    std::vector<PointSet> sets = {columnsP(in)};
    addSupplementary(sets, in, supColumns(in, false));
    plot(" Column Plot<", sets, total({in.columns, in.supplementaryColumns}), in);
}

void mPlotCASymmetric(const CAPlotInput& in) {
    std::vector<PointSet> sets = {columnsP(in), rowsP(in)};
    addSupplementary(sets, in, supColumns(in, false));
    addSupplementary(sets, in, supRows(in, false));
    plot(" Symmetric Plot<", sets,
         total({in.rows, in.columns, in.supplementaryRows, in.supplementaryColumns}), in);
}

void mPlotCAAsymmetricRows(const CAPlotInput& in) {
    std::vector<PointSet> sets = {rowsP(in), columnsS(in)};
    addSupplementary(sets, in, supColumns(in, true));
    addSupplementary(sets, in, supRows(in, false));
    plot(" Asymmetric Row Plot<", sets,
         total({in.rows, in.columns, in.supplementaryRows, in.supplementaryColumns}), in);
}

void mPlotCAAsymmetricColumns(const CAPlotInput& in) {
    std::vector<PointSet> sets = {columnsP(in), rowsS(in)};
    addSupplementary(sets, in, supColumns(in, false));
    addSupplementary(sets, in, supRows(in, true));
    plot(" Asymmetric Column Plot<", sets,
         total({in.rows, in.columns, in.supplementaryRows, in.supplementaryColumns}), in);
}
