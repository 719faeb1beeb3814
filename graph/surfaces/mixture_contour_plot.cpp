#include "graph/surfaces/mixture_contour_plot.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/elements/annotation.h"
#include "graph/elements/plot_elements.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_command_steps.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/three_d_state.h"
#include "graph/surfaces/contour_keywords.h"
#include "graph/surfaces/contour_mesh.h"
#include "graph/surfaces/contour_smooth.h"
#include "graph/surfaces/design_plot_types.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/simplex_design_plot.h"
#include "graph/surfaces/three_d_plots.h"
#include "graph/types/request_drawers.h"
#include "graph/types/sample_graphs.h"
#include "host/exports/exports.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

const char kMixtureKeywordWords[kMixtureKeywordCount][5] = {
    "CHIG", "CLOW", "CMID", "CHOL", "ALLT", "SING", "LINE", "FHIG", "FLOW", "FMID", "FHOL", "AHOL",
    "PROP", "PSEU", "UPPE", "LOWE", "POIN", "GRID", "ALLP", "NOHL", "TOTA", "MINI", "MAXI"};
const INT4 kMixtureKeywordCodes[kMixtureKeywordCount] = {0,   0,   0,    1951, 0,    2325, 1958, 0,
                                                         0,   0,   1951, 1111, 115,  115,  1952, 1952,
                                                         115, 113, 0,    0,    1551, 2211, 2211};
const char kMixtureTraceKeywordWords[kMixtureTraceKeywordCount][5] = {"TOTA", "LOWE", "UPPE", "LINE", "FHOL",
                                                                      "AHOL", "PIEP", "COX ", "REFE", "CURV"};
const INT4 kMixtureTraceKeywordCodes[kMixtureTraceKeywordCount] = {1551, 1951, 1951, 1958, 1951,
                                                                   1111, 0,    0,    1951, 10920};
const INT4 kMixtureSurfaceKeywordCodes[kMixtureKeywordCount] = {
    0, 0, 0, 1951, 0, 2326, 1958, 0, 0, 0, 1951, 1111, 115, 115, 1951, 1951, -1, -1, 0, 0, 1551, 2211, 2211};

namespace {

enum : INT4 {
    KW_CHIGH = 1,
    KW_CLOW,
    KW_CMIDDLE,
    KW_CHOLD,
    KW_ALLTRIPLES,
    KW_SINGLE,
    KW_LINEAR,
    KW_FHIGH,
    KW_FLOW,
    KW_FMIDDLE,
    KW_FHOLD,
    KW_AHOLD,
    KW_PROPORTION,
    KW_PSEUDO,
    KW_UPPER,
    KW_LOWER,
    KW_POINTS,
    KW_GRID,
    KW_ALLPAIRS,
    KW_NOHLEGEND,
    KW_TOTAL,
    KW_MINIMUM,
    KW_MAXIMUM
};

const double kSin60 = std::sin(60.0 / (180.0 / M_PI));
// The colours of the contour levels, in order.
const INT4 kLevelColors[10] = {1, 2, 9, 4, 6, 11, 8, 5, 12, 3};

bool missing(double v) {
    return v == kMissingValue;
}

// The relative comparison of the mixture routines: equal within 1e-6 of the larger magnitude
// (and of 1 near zero).
bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

struct State {
    bool active = false;
    INT4 plotKind = 1, graphMode = 1, componentHoldMode = 2, processHoldMode = 2, units = 1;
    bool showPoints = false, showHoldLegend = true;
    double amountHold = kMissingValue;
    double gridSpacing = 0;
    double axisMinimum[3] = {kMissingValue, kMissingValue, kMissingValue};
    double axisMaximum[3] = {kMissingValue, kMissingValue, kMissingValue};
    std::vector<INT4> single; // positions (from 0) within the model's lists
    std::vector<double> chold, fhold, lower, upper, totals;
    std::vector<std::vector<double>> lines; // lower, q coefficients, upper
    MixtureModel model;
    INT4 response = 0, modelColumn = 0, graphCount = 1;
    // The message that refused the model column: the subcommand lines are still read (and
    // ignored) so that none of them is taken for a command.
    INT4 modelMessage = 0;
    // The setup's results.
    double T = 1, L = 0;
    std::vector<double> lowP, highP; // bounds in proportions
    std::vector<double> holdP;       // component holds in proportions
    std::vector<double> pCoded, pActual, pLow, pHigh;
    std::vector<bool> pText;
    double centring = 0;
    std::vector<double> amountLevels;
    std::vector<INT4> rows; // rows (from 1) whose response and predictors are present
    std::vector<double> fitLower;
    double fitLowerSum = 0;
    // The response trace plot: Piepel's direction in place of Cox's, the reference blend given
    // (in the totals' units).
    bool piepel = false;
    std::vector<double> reference;
};
State g_state;
MixtureTraceResult g_trace;
MixtureContourResult g_result;

std::vector<double> mixtureContourColumnValues(INT4 column) {
    std::vector<double> v;
    if (column <= 0)
        return v;
    const INT4 rows = mGetRCRowCtByRef(3, column);
    const INT4 offset = mGetVarOffsetByRef(3, column);
    for (INT4 r = 1; r <= rows && offset > 0; ++r)
        v.push_back(g_CellStore.real(offset + r));
    return v;
}

bool mixtureContourIsText(INT4 column) {
    return column > 0 && mIsRCVarAlpha(3, column) != 0;
}

void refuse(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
}

// ---- the model column ----

INT4 truncated(double v) {
    return missing(v) ? -1 : static_cast<INT4>(std::trunc(v));
}
INT4 rounded(double v) {
    return missing(v) ? 0 : static_cast<INT4>(std::lround(v));
}

} // namespace

INT4 mDecodeMixtureModelColumn(const std::vector<double>& c, MixtureModel& m) {
    m = MixtureModel{};
    auto at = [&c](std::size_t row) { return row <= c.size() ? c[row - 1] : kMissingValue; };
    if (c.size() < 7)
        return MSG_MIXPLOT_MODEL_LENGTH;
    m.q = truncated(at(1));
    if (m.q < 2 || m.q > 20)
        return MSG_MIXPLOT_MODEL_COMPONENTS;
    m.p = truncated(at(2));
    if (m.p < 0 || m.p > 7)
        return MSG_MIXPLOT_MODEL_PROCESS_VARS;
    m.t = truncated(at(3));
    if (m.t < m.q || m.t > 1000)
        return MSG_MIXPLOT_MODEL_TERMS;
    m.b = truncated(at(4));
    if (m.b != 0 && (m.b < 2 || m.b > 64))
        return MSG_MIXPLOT_MODEL_BLOCKS;
    m.blockColumn = truncated(at(5));
    if (m.blockColumn < 0 || (m.blockColumn > 0 && m.b == 0))
        return MSG_MIXPLOT_MODEL_CONTENT;
    m.amountColumn = truncated(at(6));
    if (m.amountColumn < 0)
        return MSG_MIXPLOT_MODEL_CONTENT;
    const INT4 pseudo = truncated(at(7));
    if (pseudo != 0 && pseudo != 1)
        return MSG_MIXPLOT_PSEUDO_FLAG;
    m.pseudo = pseudo == 1;
    const std::size_t blockCoefficients = static_cast<std::size_t>(std::max(m.b - 1, 0));
    const std::size_t expected = 7 + static_cast<std::size_t>(m.q + m.p + 6 * m.t) + blockCoefficients;
    if (c.size() != expected)
        return MSG_MIXPLOT_MODEL_LENGTH;
    if (m.amountColumn > 0 && m.p > 0)
        return MSG_MIXTURE_TOTALS_WITH_PROCESS;
    std::size_t row = 8;
    for (INT4 i = 0; i < m.q; ++i)
        m.components.push_back(rounded(at(row++)));
    for (INT4 j = 0; j < m.p; ++j)
        m.process.push_back(rounded(at(row++)));
    m.terms.assign(static_cast<std::size_t>(m.t), {0, 0, 0, 0, 0});
    for (std::size_t part = 0; part < 5; ++part)
        for (INT4 k = 0; k < m.t; ++k)
            m.terms[static_cast<std::size_t>(k)][part] = rounded(at(row++));
    for (const auto& term : m.terms) {
        for (std::size_t part = 0; part < 3; ++part)
            if (std::abs(term[part]) > m.q)
                return MSG_MIXPLOT_MODEL_CONTENT;
        if (term[0] < 0)
            m.inverse = true;
    }
    // The mixture regression stores the block coefficients before those of the terms.
    row += blockCoefficients;
    for (INT4 k = 0; k < m.t; ++k) {
        const double v = at(row++);
        m.coefficients.push_back(missing(v) ? 0.0 : v);
    }
    for (INT4 column : m.components)
        if (column <= 0)
            return MSG_MIXPLOT_MODEL_CONTENT;
    for (INT4 column : m.process)
        if (column <= 0)
            return MSG_MIXPLOT_MODEL_CONTENT;
    return 0;
}

void mTernaryToPlane(const TernarySystem& s, const double v[3], double& x, double& y) {
    const double t1 = (v[0] - s.lo[0]) / (s.hi[0] - s.lo[0]);
    const double t2 = (v[1] - s.lo[1]) / (s.hi[1] - s.lo[1]);
    x = (1 - t2 - 0.5 * t1) * (s.xhi - s.xlo) + s.xlo;
    y = kSin60 * t1 * (s.yhi - s.ylo) + s.ylo;
}

void mPlaneToTernary(const TernarySystem& s, double x, double y, double v[3]) {
    const double l = (y - s.ylo) / (s.yhi - s.ylo) / kSin60;
    const double t = (x - s.xlo) / (s.xhi - s.xlo);
    v[0] = (s.hi[0] - s.lo[0]) * l + s.lo[0];
    v[1] = (s.hi[1] - s.lo[1]) * (1 - t - 0.5 * l) + s.lo[1];
    v[2] = (s.hi[2] - s.lo[2]) * (t - 0.5 * l) + s.lo[2];
}

void mMixturePair(INT4 p, INT4 g, INT4 pair[2]) {
    INT4 n = 0;
    for (INT4 i = 0; i < p; ++i)
        for (INT4 j = i + 1; j < p; ++j)
            if (++n == g) {
                pair[0] = i;
                pair[1] = j;
                return;
            }
    pair[0] = 0;
    pair[1] = 1;
}

const MixtureContourResult& mLastMixtureContour() {
    return g_result;
}

std::vector<std::string> mMixtureHoldLegend() {
    if (!g_state.active || !g_state.showHoldLegend || g_result.legend.empty())
        return {};
    std::vector<std::string> lines = {"Hold values"};
    lines.insert(lines.end(), g_result.legend.begin(), g_result.legend.end());
    return lines;
}

void mResetMixturePlotState() {
    g_state = State{};
    g_result = MixtureContourResult{};
}

bool mIsMixtureComponentPlot() {
    return g_state.active && g_state.plotKind == 1 && g_MixturePlotMode != 0;
}

bool mIsMixtureProcessContour() {
    return g_state.active && g_state.plotKind == 2 && g_MixturePlotMode != 0;
}

INT4 mMixtureLevelColor(std::size_t level) {
    return kLevelColors[level % 10];
}

namespace {

// ---- subcommands ----

// The values of a subcommand given as `expected` numbers or one column of `expected` rows.
bool numbersOrColumn(INT4 expected, INT4 lengthMessage, bool checkMissing, std::vector<double>& out,
                     INT4& ignored, INT4& abort) {
    const INT4 args = mGetNumberOfArgs();
    out.clear();
    g_StatementState.iArgCount = args;
    bool anyColumn = false;
    for (INT4 n = 1; n <= args; ++n)
        anyColumn = anyColumn || mGetArgKind(n) == ARG_COLUMN;
    if (anyColumn) {
        if (args != 1) {
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT, ignored, abort);
            return false;
        }
        out = mixtureContourColumnValues(mGetArgId(1));
        if (out.empty()) {
            mIgnoreSubcommand(MSG_NO_DATA, ignored, abort);
            return false;
        }
        if (expected >= 0 && static_cast<INT4>(out.size()) != expected) {
            mIgnoreSubcommand(lengthMessage, ignored, abort);
            return false;
        }
    } else {
        if (expected >= 0 && args != expected) {
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
            return false;
        }
        for (INT4 n = 1; n <= args; ++n)
            out.push_back(mGetArgReal(n));
    }
    if (checkMissing && std::any_of(out.begin(), out.end(), missing)) {
        mIgnoreSubcommand(MSG_MISSING_DATA, ignored, abort);
        return false;
    }
    return true;
}

bool flagArgument() {
    return mGetNumberOfArgs() == 0 || mGetArgReal(1) == 1.0;
}

// The column positions (from 0) of the named columns within `list`; false when one is not there.
bool positionsIn(const std::vector<INT4>& list, std::vector<INT4>& positions) {
    positions.clear();
    for (INT4 n = 1; n <= mGetNumberOfArgs(); ++n) {
        const auto it = std::find(list.begin(), list.end(), mGetArgId(n));
        if (it == list.end())
            return false;
        positions.push_back(static_cast<INT4>(it - list.begin()));
    }
    return true;
}

} // namespace

void mApplyMixtureKeyword(const INT4& position, INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    State& s = g_state;
    if (s.modelMessage != 0)
        return;
    const INT4 q = s.model.q, p = s.model.p;
    std::vector<double> values;
    switch (position) {
    case KW_CHIGH:
    case KW_CLOW:
    case KW_CMIDDLE:
        s.componentHoldMode = position == KW_CHIGH ? 1 : position == KW_CLOW ? 2 : 3;
        return;
    case KW_CHOLD:
        if (!numbersOrColumn(q, MSG_MIXPLOT_HOLD_ENTRIES, true, values, ignored, abort))
            return;
        if (std::any_of(values.begin(), values.end(), [](double v) { return v < 0; })) {
            mIgnoreSubcommand(MSG_MIXPLOT_NEGATIVE_VALUES, ignored, abort);
            return;
        }
        s.chold = values;
        s.componentHoldMode = 4;
        return;
    case KW_ALLTRIPLES:
        if (q < 3 || q > 5) {
            mIgnoreSubcommand(MSG_MIXPLOT_ALLTRIPLES_COUNT, ignored, abort);
            return;
        }
        s.plotKind = 1;
        s.graphMode = 2;
        s.single.clear();
        return;
    case KW_SINGLE: {
        const INT4 args = mGetNumberOfArgs();
        g_StatementState.iArgCount = args;
        if (args != 2 && args != 3) {
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
            return;
        }
        std::vector<INT4> positions;
        if (!positionsIn(args == 3 ? s.model.components : s.model.process, positions)) {
            s.single.clear();
            mIgnoreSubcommand(MSG_RSPLOT_SINGLE_NOT_IN_MODEL, ignored, abort);
            return;
        }
        s.single = positions;
        s.graphMode = 1;
        s.plotKind = args == 3 ? 1 : 2;
        if (args == 2 && s.componentHoldMode != 4)
            s.componentHoldMode = 5;
        return;
    }
    case KW_LINEAR: {
        if (!numbersOrColumn(q + 2, MSG_ILLEGAL_ARGUMENT_COUNT, false, values, ignored, abort))
            return;
        if (s.lines.size() >= 10) {
            mIgnoreSubcommand(MSG_MIXTURE_TOO_MANY_LINEAR, ignored, abort);
            return;
        }
        const double lo = values.front(), hi = values.back();
        bool coefficientsMissing = false, allZero = true;
        for (INT4 k = 1; k <= q; ++k) {
            coefficientsMissing = coefficientsMissing || missing(values[static_cast<std::size_t>(k)]);
            allZero = allZero && values[static_cast<std::size_t>(k)] == 0.0;
        }
        if (coefficientsMissing) {
            mIgnoreSubcommand(MSG_MIXTURE_LINEAR_MISSING, ignored, abort);
            return;
        }
        if (missing(lo) && missing(hi)) {
            mIgnoreSubcommand(MSG_MIXPLOT_LINEAR_BOTH_MISSING, ignored, abort);
            return;
        }
        if (!missing(lo) && !missing(hi) && !(hi > lo)) {
            mIgnoreSubcommand(MSG_MIXPLOT_LINEAR_ORDER, ignored, abort);
            return;
        }
        if (!allZero)
            s.lines.push_back(values);
        return;
    }
    case KW_FHIGH:
    case KW_FLOW:
    case KW_FMIDDLE:
        s.processHoldMode = position == KW_FHIGH ? 1 : position == KW_FLOW ? 2 : 3;
        return;
    case KW_FHOLD: {
        if (p == 0) {
            mIgnoreSubcommand(MSG_MIXPLOT_NO_PROCESS_VARIABLE, ignored, abort);
            return;
        }
        const INT4 args = mGetNumberOfArgs();
        if (args == 1 && mGetArgKind(1) == ARG_COLUMN && mGetRCRowCtByRef(3, mGetArgId(1)) > 0 &&
            mGetRCRowCtByRef(3, mGetArgId(1)) != p) {
            // a wrong length ends the command at once
            refuse(MSG_MIXPLOT_HOLD_ENTRIES);
            abort = 1;
            ignored = 1;
            return;
        }
        if (!numbersOrColumn(p, MSG_MIXPLOT_HOLD_ENTRIES, true, values, ignored, abort))
            return;
        for (double v : values)
            if (v < -1 - 1e-9 || v > 1 + 1e-9) {
                refuse(MSG_MIXPLOT_HOLD_RANGE);
                abort = 1;
                ignored = 1;
                return;
            }
        s.fhold = values;
        s.processHoldMode = 4;
        return;
    }
    case KW_AHOLD: {
        const double v = mGetArgReal(1);
        if (!(v > 0)) {
            mIgnoreSubcommand(MSG_MIXPLOT_AMOUNT_HOLD, ignored, abort);
            return;
        }
        s.amountHold = v;
        return;
    }
    case KW_PROPORTION:
    case KW_PSEUDO:
        if (flagArgument())
            s.units = position == KW_PROPORTION ? 2 : 3;
        return;
    case KW_UPPER:
    case KW_LOWER:
        if (!numbersOrColumn(q, position == KW_LOWER ? MSG_MIXTURE_LOWER_ENTRIES : MSG_MIXTURE_UPPER_ENTRIES,
                             true, values, ignored, abort))
            return;
        (position == KW_LOWER ? s.lower : s.upper) = values;
        return;
    case KW_POINTS:
        if (flagArgument())
            s.showPoints = true;
        return;
    case KW_GRID:
        if (mGetNumberOfArgs() == 0) {
            s.gridSpacing = 0.1;
            return;
        }
        if (!(mGetArgReal(1) > 0 && mGetArgReal(1) < 1)) {
            mIgnoreSubcommand(MSG_MIXPLOT_GRID_SPACING, ignored, abort);
            return;
        }
        s.gridSpacing = mGetArgReal(1);
        return;
    case KW_ALLPAIRS:
        if (p < 2) {
            mIgnoreSubcommand(MSG_MIXPLOT_ALLPAIRS_COUNT, ignored, abort);
            return;
        }
        s.plotKind = 2;
        s.graphMode = 2;
        s.single.clear();
        if (s.componentHoldMode != 4)
            s.componentHoldMode = 5;
        return;
    case KW_NOHLEGEND:
        s.showHoldLegend = false;
        return;
    case KW_MINIMUM:
    case KW_MAXIMUM: {
        const double axis = mGetArgReal(1);
        if (!(axis == 1 || axis == 2 || axis == 3)) {
            mIgnoreSubcommand(MSG_INVALID_DATA, ignored, abort);
            return;
        }
        (position == KW_MINIMUM ? s.axisMinimum : s.axisMaximum)[static_cast<INT4>(axis) - 1] =
            mGetArgReal(2);
        return;
    }
    case KW_TOTAL: {
        if (!numbersOrColumn(-1, MSG_INVALID_COLUMN_LENGTH, true, values, ignored, abort))
            return;
        const bool column = mGetArgKind(1) == ARG_COLUMN;
        if (column && (values.size() > 5 || (s.model.amountColumn == 0 && values.size() != 1))) {
            mIgnoreSubcommand(MSG_INVALID_COLUMN_LENGTH, ignored, abort);
            return;
        }
        if (!column && s.model.amountColumn == 0 && values.size() != 1) {
            g_StatementState.iArgCount = static_cast<INT4>(values.size());
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
            return;
        }
        if (std::any_of(values.begin(), values.end(), [](double v) { return !(v > 0); })) {
            mIgnoreSubcommand(MSG_MIXPLOT_TOTAL_POSITIVE, ignored, abort);
            return;
        }
        s.totals = values;
        return;
    }
    default:
        return;
    }
}

void mApplyMixtureTraceKeyword(const INT4& position, INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    State& s = g_state;
    if (s.modelMessage != 0)
        return;
    // the bounds, constraints and holds are the mixture plots' own
    static const INT4 shared[6] = {KW_TOTAL, KW_LOWER, KW_UPPER, KW_LINEAR, KW_FHOLD, KW_AHOLD};
    if (position >= 1 && position <= 6) {
        mApplyMixtureKeyword(shared[position - 1], ignored, abort);
        return;
    }
    switch (position) {
    case 7: // PIEPEL
    case 8: // COX
        s.piepel = position == 7;
        return;
    case 9: { // REFERENCE: one value per component, or a column of them
        std::vector<double> values;
        if (!numbersOrColumn(s.model.q, MSG_TRACE_REFERENCE_ENTRIES, true, values, ignored, abort))
            return;
        if (std::any_of(values.begin(), values.end(), [](double v) { return v < 0; })) {
            mIgnoreSubcommand(MSG_MIXPLOT_NEGATIVE_VALUES, ignored, abort);
            return;
        }
        s.reference = values;
        return;
    }
    case 10: // CURVE: the lines' attributes, one entry per component
        mReadConnectElement(ignored, abort, g_CellStore);
        return;
    default:
        return;
    }
}

namespace {

// ---- setup ----

double proportionOf(const std::vector<std::vector<double>>& comps, std::size_t k, std::size_t r,
                    const std::vector<double>& amount) {
    const State& s = g_state;
    double divisor = s.T;
    if (!amount.empty()) {
        double sum = 0;
        for (const auto& c : comps)
            sum += c[r];
        if (nearlyEqual(sum, amount[r]))
            divisor = amount[r];
        else if (nearlyEqual(sum, 1.0))
            divisor = 1.0;
    }
    return comps[k][r] / divisor;
}

// The columns of a mixture plot's model as read from the worksheet.
struct MixturePlotColumns {
    std::vector<double> response;
    std::vector<std::vector<double>> comps, process;
    std::vector<double> amount;
};

// Checks that the plot has components (or process variables) enough to plot; false after the
// message.
bool checkPlotSelection() {
    State& s = g_state;
    MixtureModel& m = s.model;
    const INT4 q = m.q, p = m.p;
    // 1. the default selection
    if (s.plotKind == 1) {
        if (q < 3) {
            refuse(MSG_MIXPLOT_COMPONENT_PLOT_COUNT);
            return false;
        }
    } else if (s.plotKind == 2 && p < 2) {
        refuse(MSG_MIXPLOT_PROCESS_PLOT_COUNT);
        return false;
    }
    return true;
}

// Reads the response and the model's components, process variables and amount; false after the
// message (an empty, short, text or all-missing column).
bool readModelColumns(MixturePlotColumns& in) {
    State& s = g_state;
    MixtureModel& m = s.model;
    in.response = mixtureContourColumnValues(s.response);
    const std::size_t n = in.response.size();
    std::vector<std::vector<double>>&comps = in.comps, &process = in.process;
    std::vector<double>& amount = in.amount;
    // 6, 7. the columns of the model
    for (INT4 c : m.components) {
        std::vector<double> v = mixtureContourColumnValues(c);
        if (v.empty()) {
            refuse(MSG_NO_DATA);
            return false;
        }
        if (v.size() != n) {
            refuse(MSG_MIXPLOT_COMPONENT_LENGTH);
            return false;
        }
        if (mixtureContourIsText(c)) {
            refuse(MSG_ILLEGAL_TEXT_DATA);
            return false;
        }
        if (std::all_of(v.begin(), v.end(), missing)) {
            refuse(MSG_MISSING_DATA);
            return false;
        }
        comps.push_back(std::move(v));
    }
    for (INT4 c : m.process) {
        std::vector<double> v = mixtureContourColumnValues(c);
        if (v.empty()) {
            refuse(MSG_NO_DATA);
            return false;
        }
        if (v.size() != n) {
            refuse(MSG_MIXPLOT_PROCESS_LENGTH);
            return false;
        }
        if (!mixtureContourIsText(c) && std::all_of(v.begin(), v.end(), missing)) {
            refuse(MSG_MISSING_DATA);
            return false;
        }
        process.push_back(std::move(v));
    }
    if (m.amountColumn > 0) {
        if (mixtureContourIsText(m.amountColumn)) {
            refuse(MSG_MIXPLOT_AMOUNT_TEXT);
            return false;
        }
        amount = mixtureContourColumnValues(m.amountColumn);
        if (amount.empty()) {
            refuse(MSG_NO_DATA);
            return false;
        }
        if (amount.size() != n) {
            refuse(MSG_MIXPLOT_AMOUNT_LENGTH);
            return false;
        }
    }
    return true;
}

// Finds the usable rows, the amount levels and the amount's centring value; false after the
// message when no row is usable.
bool findUsableRows(const MixturePlotColumns& in) {
    State& s = g_state;
    const std::vector<double>& response = in.response;
    const std::vector<std::vector<double>>&comps = in.comps, &process = in.process;
    const std::vector<double>& amount = in.amount;
    const std::size_t n = response.size();
    // 3. the usable rows, the amount levels and the amount's centring value
    s.rows.clear();
    std::set<double> levels;
    for (std::size_t r = 0; r < n; ++r) {
        bool ok = !missing(response[r]);
        for (const auto& c : comps)
            ok = ok && !missing(c[r]);
        for (const auto& v : process)
            ok = ok && !missing(v[r]);
        if (!amount.empty())
            ok = ok && !missing(amount[r]);
        if (!ok)
            continue;
        s.rows.push_back(static_cast<INT4>(r + 1));
        if (!amount.empty())
            levels.insert(amount[r]);
    }
    if (s.rows.empty()) {
        refuse(MSG_MISSING_DATA);
        return false;
    }
    s.amountLevels.assign(levels.begin(), levels.end());
    s.centring = 0;
    for (double a : s.amountLevels)
        s.centring += a / static_cast<double>(s.amountLevels.size());
    return true;
}

// Checks the totals against the amounts; false after the message.
bool checkTotals() {
    State& s = g_state;
    MixtureModel& m = s.model;
    // 4. the totals
    if (m.amountColumn == 0) {
        if (s.totals.empty())
            s.totals = {1.0};
    } else {
        if (s.totals.empty()) {
            refuse(MSG_MIXPLOT_TOTAL_REQUIRED);
            return false;
        }
        if (s.totals.size() == 1) {
            if (!nearlyEqual(s.totals[0], 1.0)) {
                refuse(MSG_MIXPLOT_TOTAL_INVALID);
                return false;
            }
        } else {
            std::set<double> distinct(s.totals.begin(), s.totals.end());
            if (distinct.size() != s.totals.size()) {
                refuse(MSG_MIXPLOT_TOTAL_DUPLICATE);
                return false;
            }
            if (s.totals.size() != s.amountLevels.size()) {
                refuse(MSG_MIXPLOT_TOTAL_ENTRIES);
                return false;
            }
            for (double t : s.totals)
                if (std::none_of(s.amountLevels.begin(), s.amountLevels.end(),
                                 [t](double a) { return nearlyEqual(a, t); })) {
                    refuse(MSG_MIXPLOT_TOTAL_VALUES);
                    return false;
                }
        }
    }
    s.T = s.totals[0];
    return true;
}

// Checks the component values of the usable rows and finds the pseudocomponent base of the fit;
// false after the message.
bool checkComponentValues(const MixturePlotColumns& in) {
    State& s = g_state;
    MixtureModel& m = s.model;
    const INT4 q = m.q;
    const std::vector<std::vector<double>>& comps = in.comps;
    const std::vector<double>& amount = in.amount;
    // 6. the component values of the usable rows
    for (INT4 row : s.rows) {
        const std::size_t r = static_cast<std::size_t>(row - 1);
        double sum = 0;
        for (const auto& c : comps) {
            if (c[r] < 0) {
                refuse(MSG_MIXPLOT_COMPONENTS_POSITIVE);
                return false;
            }
            sum += c[r];
        }
        const bool ok = nearlyEqual(sum, s.T) ||
                        (!amount.empty() && (nearlyEqual(sum, amount[r]) || nearlyEqual(sum, 1.0)));
        if (!ok) {
            refuse(MSG_MIXREG_SUM_NOT_TOTAL);
            return false;
        }
    }
    // The pseudocomponent base of the fit: each component's smallest proportion over the rows.
    s.fitLower.assign(static_cast<std::size_t>(q), 1e300);
    for (INT4 row : s.rows)
        for (std::size_t k = 0; k < comps.size(); ++k)
            s.fitLower[k] =
                std::min(s.fitLower[k], proportionOf(comps, k, static_cast<std::size_t>(row - 1), amount));
    s.fitLowerSum = 0;
    for (double v : s.fitLower)
        s.fitLowerSum += v;
    // a model fitted in pseudocomponents needs room above the components' smallest values
    if (m.pseudo && !(1 - s.fitLowerSum > 1e-9)) {
        refuse(MSG_MIXPLOT_MODEL_CONTENT);
        return false;
    }
    return true;
}

// Sets the components' bounds in proportions and checks them against the total and the data;
// false after the message.
bool setComponentBounds(const MixturePlotColumns& in) {
    State& s = g_state;
    const INT4 q = s.model.q;
    const std::vector<std::vector<double>>& comps = in.comps;
    const std::vector<double>& amount = in.amount;
    // 8. the bounds
    std::vector<double> low = s.lower, high = s.upper;
    if (low.empty() || missing(low[0]))
        low.assign(static_cast<std::size_t>(q), 0.0);
    if (high.empty() || missing(high[0]))
        high.assign(static_cast<std::size_t>(q), s.T);
    for (INT4 k = 0; k < q; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        if (!(low[i] < high[i])) {
            refuse(MSG_MIXPLOT_UPPER_NOT_ABOVE_LOWER);
            return false;
        }
        if (high[i] > s.T && !nearlyEqual(high[i], s.T)) {
            refuse(MSG_MIXPLOT_UPPER_ABOVE_TOTAL);
            return false;
        }
    }
    double lowSum = 0;
    for (double v : low)
        lowSum += v;
    for (std::size_t i = 0; i < high.size(); ++i)
        high[i] = std::min(high[i], s.T - (lowSum - low[i]));
    double highSum = 0;
    for (double v : high)
        highSum += v;
    if (!(lowSum < s.T) || nearlyEqual(lowSum, s.T)) {
        refuse(MSG_MIXTURE_LOWER_SUM);
        return false;
    }
    if (highSum < s.T && !nearlyEqual(highSum, s.T)) {
        refuse(MSG_MIXTURE_UPPER_SUM);
        return false;
    }
    s.lowP.clear();
    s.highP.clear();
    for (INT4 k = 0; k < q; ++k) {
        s.lowP.push_back(low[static_cast<std::size_t>(k)] / s.T);
        s.highP.push_back(high[static_cast<std::size_t>(k)] / s.T);
    }
    s.L = lowSum / s.T;
    for (INT4 row : s.rows)
        for (std::size_t k = 0; k < comps.size(); ++k) {
            const double x = proportionOf(comps, k, static_cast<std::size_t>(row - 1), amount);
            if (x < s.lowP[k] - 1e-6) {
                refuse(MSG_MIXPLOT_LOWER_ABOVE_DATA);
                return false;
            }
            if (x > s.highP[k] + 1e-6) {
                refuse(MSG_MIXPLOT_UPPER_BELOW_DATA);
                return false;
            }
        }
    return true;
}

// Sets the values the components are held at; false after the message.
bool setComponentHolds(const MixturePlotColumns& in) {
    State& s = g_state;
    const INT4 q = s.model.q;
    const std::vector<std::vector<double>>& comps = in.comps;
    const std::vector<double>& amount = in.amount;
    // 9. the component holds
    if (s.plotKind == 2 && s.componentHoldMode != 4 && s.componentHoldMode != 5) {
        refuse(MSG_MIXPLOT_CHOLD_ONLY);
        return false;
    }
    if (s.plotKind == 1 && s.componentHoldMode == 5)
        s.componentHoldMode = 2;
    s.holdP.assign(static_cast<std::size_t>(q), 0.0);
    for (std::size_t k = 0; k < s.holdP.size(); ++k) {
        switch (s.componentHoldMode) {
        case 1:
            s.holdP[k] = s.highP[k];
            break;
        case 2:
            s.holdP[k] = s.lowP[k];
            break;
        case 3:
            s.holdP[k] = 0.5 * (s.lowP[k] + s.highP[k]);
            break;
        case 4:
            s.holdP[k] = s.chold[k] / s.T;
            break;
        default:
            s.holdP[k] = proportionOf(comps, k, static_cast<std::size_t>(s.rows[0] - 1), amount);
            break;
        }
    }
    if (s.plotKind == 2 && s.componentHoldMode == 4) {
        double sum = 0;
        for (double v : s.holdP)
            sum += v;
        if (!nearlyEqual(sum, 1.0)) {
            refuse(MSG_MIXPLOT_CHOLD_SUM);
            return false;
        }
    }
    return true;
}

// Sets the process variables' ranges and the values they are held at; false after the message.
bool setProcessHolds(const MixturePlotColumns& in) {
    State& s = g_state;
    MixtureModel& m = s.model;
    const INT4 p = m.p;
    const std::vector<std::vector<double>>& process = in.process;
    // 10, 12. the process variables: their ranges and holds
    s.pCoded.assign(static_cast<std::size_t>(p), 0.0);
    s.pActual.assign(static_cast<std::size_t>(p), 0.0);
    s.pLow.assign(static_cast<std::size_t>(p), -1.0);
    s.pHigh.assign(static_cast<std::size_t>(p), 1.0);
    s.pText.assign(static_cast<std::size_t>(p), false);
    for (INT4 j = 0; j < p; ++j) {
        const std::size_t i = static_cast<std::size_t>(j);
        s.pText[i] = mixtureContourIsText(m.process[i]);
        if (!s.pText[i]) {
            double lo = 1e300, hi = -1e300;
            for (INT4 row : s.rows) {
                lo = std::min(lo, process[i][static_cast<std::size_t>(row - 1)]);
                hi = std::max(hi, process[i][static_cast<std::size_t>(row - 1)]);
            }
            s.pLow[i] = lo;
            s.pHigh[i] = hi;
        }
        double coded = -1;
        switch (s.processHoldMode) {
        case 1:
            coded = 1;
            break;
        case 3:
            if (s.pText[i]) {
                refuse(MSG_MIXPLOT_FMIDDLE_TEXT);
                return false;
            }
            coded = 0;
            break;
        case 4:
            coded = s.fhold[i];
            if (s.pText[i] && !nearlyEqual(std::fabs(coded), 1.0)) {
                refuse(MSG_MIXPLOT_FHOLD_TEXT);
                return false;
            }
            break;
        default:
            coded = -1;
            break;
        }
        s.pCoded[i] = coded;
        s.pActual[i] = s.pLow[i] + (s.pHigh[i] - s.pLow[i]) * (coded + 1) / 2;
    }
    return true;
}

// Sets the amount the plot is held at; false after the message.
bool setAmountHold() {
    State& s = g_state;
    MixtureModel& m = s.model;
    // 11. the amount hold
    if (m.amountColumn > 0) {
        if (!missing(s.amountHold)) {
            if (!(s.amountHold >= s.amountLevels.front() - 1e-9 &&
                  s.amountHold <= s.amountLevels.back() + 1e-9)) {
                refuse(MSG_MIXPLOT_AMOUNT_HOLD);
                return false;
            }
        } else {
            s.amountHold = s.centring;
        }
    }
    return true;
}

bool finishSetup() {
    MixturePlotColumns in;
    return checkPlotSelection() && readModelColumns(in) && findUsableRows(in) && checkTotals() &&
           checkComponentValues(in) && setComponentBounds(in) && setComponentHolds(in) &&
           setProcessHolds(in) && setAmountHold();
}

// ---- evaluation ----

using PointTermValues = bool (*)(const std::vector<std::array<INT4, 5>>*, const std::vector<double>*,
                                 const std::vector<double>*, double, INT4, std::vector<double>*);

// The fitted value at proportions `x` (one per component) and coded process values; missing when
// an inverse term meets a component that is not positive or the model cannot be evaluated.
double fittedAt(const std::vector<double>& x, const std::vector<double>& coded) {
    const State& s = g_state;
    const MixtureModel& m = s.model;
    static const PointTermValues values = host::findExportAs<PointTermValues>("mMixPointTermValues");
    if (values == nullptr)
        return kMissingValue;
    std::vector<double> z = x;
    if (m.pseudo)
        for (std::size_t k = 0; k < z.size(); ++k)
            z[k] = (x[k] - s.fitLower[k]) / (1 - s.fitLowerSum);
    if (m.inverse)
        for (const auto& term : m.terms)
            if (term[0] < 0 && !(z[static_cast<std::size_t>(-term[0] - 1)] > 1e-12))
                return kMissingValue;
    std::vector<double> out;
    const double centred = m.amountColumn > 0 ? s.amountHold - s.centring : 0.0;
    if (!values(&m.terms, &z, &coded, centred, m.amountColumn > 0 ? 1 : 0, &out))
        return kMissingValue;
    double fit = 0;
    for (std::size_t k = 0; k < out.size() && k < m.coefficients.size(); ++k)
        fit += out[k] * m.coefficients[k];
    return std::isfinite(fit) ? fit : kMissingValue;
}

// A display value of component k (proportions, or pseudocomponents with units 3) as proportion.
double toProportion(double v, std::size_t k) {
    const State& s = g_state;
    return s.units == 3 ? (1 - s.L) * v + s.lowP[k] : v;
}
double toDisplay(double x, std::size_t k) {
    const State& s = g_state;
    return s.units == 3 ? (x - s.lowP[k]) / (1 - s.L) : x;
}

// ---- the constrained region of the plotted triple ----

using Point3 = std::array<double, 3>;

std::vector<Point3> clipPolygon(const std::vector<Point3>& poly, const Point3& a, double c) {
    return mClipTernaryPolygon(poly, a, c);
}

// The corners of the plotted triangle: one plotted component at its highest, the others at their
// lowest.
std::array<Point3, 3> plottedCorners(const TernarySystem& sys) {
    std::array<Point3, 3> corners{};
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t j = 0; j < 3; ++j)
            corners[k][j] = j == k ? sys.hi[j] : sys.lo[j];
    return corners;
}

} // namespace

bool mRegionNeedsOutline(const std::vector<std::array<double, 3>>& region,
                         const std::array<std::array<double, 3>, 3>& corners) {
    if (region.size() > 3)
        return true;
    if (region.size() < 3)
        return false;
    // The points lie in one plane (their sum is fixed), so the first two shares place them: a
    // corner is inside the region when it lies on no edge's outer side.
    double scale = 0;
    for (const auto& v : region)
        scale = std::max({scale, std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
    const double tolerance = 1e-9 * std::max(scale * scale, 1e-300);
    for (const auto& c : corners) {
        bool positive = false, negative = false;
        for (std::size_t i = 0; i < region.size(); ++i) {
            const auto& a = region[i];
            const auto& b = region[(i + 1) % region.size()];
            const double cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
            positive = positive || cross > tolerance;
            negative = negative || cross < -tolerance;
        }
        if (positive && negative)
            return true;
    }
    return false;
}

std::vector<std::array<double, 3>> mClipTernaryPolygon(const std::vector<std::array<double, 3>>& poly,
                                                       const std::array<double, 3>& a, double c) {
    using Point3 = std::array<double, 3>;
    std::vector<Point3> out;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point3& P = poly[i];
        const Point3& Q = poly[(i + 1) % n];
        const double fp = a[0] * P[0] + a[1] * P[1] + a[2] * P[2] - c;
        const double fq = a[0] * Q[0] + a[1] * Q[1] + a[2] * Q[2] - c;
        if (fp >= -1e-12)
            out.push_back(P);
        if ((fp >= -1e-12) != (fq >= -1e-12) && std::fabs(fp - fq) > 0) {
            const double t = fp / (fp - fq);
            out.push_back({P[0] + t * (Q[0] - P[0]), P[1] + t * (Q[1] - P[1]), P[2] + t * (Q[2] - P[2])});
        }
    }
    // merge points that coincide
    std::vector<Point3> merged;
    for (const Point3& v : out)
        if (merged.empty() || std::fabs(v[0] - merged.back()[0]) + std::fabs(v[1] - merged.back()[1]) +
                                      std::fabs(v[2] - merged.back()[2]) >
                                  1e-10)
            merged.push_back(v);
    while (merged.size() > 1 && std::fabs(merged.front()[0] - merged.back()[0]) +
                                        std::fabs(merged.front()[1] - merged.back()[1]) +
                                        std::fabs(merged.front()[2] - merged.back()[2]) <=
                                    1e-10)
        merged.pop_back();
    return merged;
}

namespace {

// The plotted triangle and constrained region of the triple; false after a message.
bool prepareTriple(const INT4 triple[3], TernarySystem& sys, double& R0) {
    State& s = g_state;
    const INT4 q = s.model.q;
    double held = 0;
    for (INT4 k = 0; k < q; ++k)
        if (k != triple[0] && k != triple[1] && k != triple[2])
            held += toDisplay(s.holdP[static_cast<std::size_t>(k)], static_cast<std::size_t>(k));
    // what the held components leave for the triple (in the display scale, whose whole is 1)
    R0 = 1.0 - held;
    if (!(R0 > 1e-12)) {
        refuse(MSG_MIXPLOT_HOLD_VALUES);
        return false;
    }
    double lo[3] = {0, 0, 0}, hi[3] = {R0, R0, R0};
    for (INT4 a = 0; a < 3; ++a) {
        const double given = s.axisMinimum[a];
        if (missing(given))
            continue;
        const std::size_t k = static_cast<std::size_t>(triple[a]);
        double m = given / s.T;
        if (s.units == 3)
            m = (m - s.lowP[k]) / (1 - s.L);
        if (m < 0) {
            refuse(MSG_MIXPLOT_INVALID_MINIMUM);
            return false;
        }
        lo[a] = m;
        for (INT4 j = 0; j < 3; ++j)
            if (j != a)
                hi[j] = std::min(hi[j], lo[j] + (hi[a] - m));
        if (!(lo[0] + lo[1] + lo[2] < R0)) {
            refuse(MSG_MIXPLOT_AXIS_MINIMUMS);
            return false;
        }
    }
    for (INT4 a = 0; a < 3; ++a) {
        sys.lo[a] = lo[a];
        sys.hi[a] = hi[a];
    }
    // The region: the whole triangle cut by the bounds and constraints of the triple.
    std::vector<Point3> region = {{R0, 0, 0}, {0, R0, 0}, {0, 0, R0}};
    double lowSum = 0, highSum = 0;
    for (INT4 a = 0; a < 3; ++a) {
        const std::size_t k = static_cast<std::size_t>(triple[a]);
        const double low = s.units == 3 ? 0.0 : s.lowP[k];
        const double high = std::min(R0, s.units == 3 ? (s.highP[k] - s.lowP[k]) / (1 - s.L) : s.highP[k]);
        lowSum += low;
        highSum += high;
        Point3 up{0, 0, 0}, down{0, 0, 0};
        up[static_cast<std::size_t>(a)] = 1;
        down[static_cast<std::size_t>(a)] = -1;
        region = clipPolygon(region, up, low);
        region = clipPolygon(region, down, -high);
    }
    if (!(lowSum < R0) || !(highSum > R0 - 1e-12)) {
        refuse(q == 3 ? (!(lowSum < R0) ? MSG_MIXTURE_LOWER_SUM : MSG_MIXTURE_UPPER_SUM)
                      : MSG_MIXPLOT_HOLD_VALUES);
        return false;
    }
    for (const std::vector<double>& line : s.lines) {
        // the plotted components' coefficients; the held components' share leaves the limits
        double share = 0, base = 0;
        for (INT4 k = 0; k < q; ++k) {
            const double a = line[static_cast<std::size_t>(k + 1)];
            base += a * s.lowP[static_cast<std::size_t>(k)];
            if (k != triple[0] && k != triple[1] && k != triple[2])
                share += a * toDisplay(s.holdP[static_cast<std::size_t>(k)], static_cast<std::size_t>(k));
        }
        const Point3 a = {line[static_cast<std::size_t>(triple[0] + 1)],
                          line[static_cast<std::size_t>(triple[1] + 1)],
                          line[static_cast<std::size_t>(triple[2] + 1)]};
        auto limit = [&](double v) {
            double l = v / s.T;
            if (s.units == 3)
                l = (l - base) / (1 - s.L);
            return l - share;
        };
        if (!missing(line.front()))
            region = clipPolygon(region, a, limit(line.front()));
        if (!missing(line.back()))
            region = clipPolygon(region, {-a[0], -a[1], -a[2]}, -limit(line.back()));
    }
    if (region.size() < 3) {
        refuse(MSG_MIXPLOT_HOLD_VALUES);
        return false;
    }
    g_result.region = region;
    return true;
}

// The values of a work area of the cell store: its offset (values at offset + 1 ..).
INT4 storeWorkArea(const std::vector<double>& values) {
    INT4 area = 0;
    mAllocWorkArea(static_cast<INT4>(values.size()), WORK_REAL, area);
    if (area <= 0 || mGetErrorCount() > 0)
        return 0;
    for (std::size_t r = 0; r < values.size(); ++r)
        g_CellStore.setReal(area + static_cast<INT4>(r), values[r]);
    return area - 1;
}

// Cuts a polyline to the triangle (0,0), (1,0), (0.5, sin 60): the pieces inside.
std::vector<std::vector<std::array<double, 2>>> clipToTriangle(const std::vector<double>& x,
                                                               const std::vector<double>& y) {
    // inside: y >= 0, sqrt3 x - y >= 0, sqrt3 (1 - x) - y >= 0
    const double r3 = std::sqrt(3.0);
    auto f = [r3](double px, double py, int side) {
        return side == 0 ? py : side == 1 ? r3 * px - py : r3 * (1 - px) - py;
    };
    std::vector<std::vector<std::array<double, 2>>> pieces;
    std::vector<std::array<double, 2>> current;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        double t0 = 0, t1 = 1;
        const double dx = x[i + 1] - x[i], dy = y[i + 1] - y[i];
        bool visible = true;
        for (int side = 0; side < 3 && visible; ++side) {
            const double a = f(x[i], y[i], side), b = f(x[i + 1], y[i + 1], side);
            if (a < 0 && b < 0)
                visible = false;
            else if (a < 0)
                t0 = std::max(t0, a / (a - b));
            else if (b < 0)
                t1 = std::min(t1, a / (a - b));
        }
        if (!visible || t0 > t1) {
            if (current.size() > 1)
                pieces.push_back(current);
            current.clear();
            continue;
        }
        const std::array<double, 2> p0 = {x[i] + t0 * dx, y[i] + t0 * dy},
                                    p1 = {x[i] + t1 * dx, y[i] + t1 * dy};
        if (current.empty() || t0 > 0) {
            if (current.size() > 1)
                pieces.push_back(current);
            current = {p0};
        }
        current.push_back(p1);
        if (t1 < 1) {
            pieces.push_back(current);
            current.clear();
        }
    }
    if (current.size() > 1)
        pieces.push_back(current);
    return pieces;
}

INT4 g_triple[3] = {0, 1, 2};
INT4 g_mixtureContourPair[2] = {0, 1};
TernarySystem g_system;

// The component graph's mesh, levels and contour lines.
bool evaluateComponentGraph() {
    State& s = g_state;
    const MixtureModel& m = s.model;
    double R0 = 1;
    g_system = TernarySystem{};
    if (!prepareTriple(g_triple, g_system, R0))
        return false;
    MixtureContourResult& r = g_result;
    for (INT4 a = 0; a < 3; ++a) {
        r.plotted[a] = g_triple[a];
        r.lo[a] = g_system.lo[a];
        r.hi[a] = g_system.hi[a];
    }
    const INT4 nx = g_ContourSettings.meshCountX > 1 ? g_ContourSettings.meshCountX : 21;
    const INT4 ny = g_ContourSettings.meshCountY > 1 ? g_ContourSettings.meshCountY : 21;
    r.nx = nx;
    r.ny = ny;
    r.x.clear();
    r.y.clear();
    r.z.clear();
    const double dx = 1.0 / (nx - 1), dy = 1.0 / (ny - 1);
    std::vector<double> meshX, meshY;
    for (INT4 i = 0; i < nx; ++i)
        meshX.push_back(i * dx);
    for (INT4 j = 0; j < ny; ++j)
        meshY.push_back(j * dy);
    double zmin = 1e300, zmax = -1e300;
    for (INT4 j = 0; j < ny; ++j)
        for (INT4 i = 0; i < nx; ++i) {
            double v[3];
            mPlaneToTernary(g_system, meshX[static_cast<std::size_t>(i)], meshY[static_cast<std::size_t>(j)],
                            v);
            std::vector<double> x = s.holdP;
            for (INT4 a = 0; a < 3; ++a)
                x[static_cast<std::size_t>(g_triple[a])] =
                    toProportion(v[a], static_cast<std::size_t>(g_triple[a]));
            const double z = fittedAt(x, s.pCoded);
            r.x.push_back(meshX[static_cast<std::size_t>(i)]);
            r.y.push_back(meshY[static_cast<std::size_t>(j)]);
            r.z.push_back(z);
            // the fitted range over the points inside the plotted triangle
            bool inside = !missing(z);
            for (INT4 a = 0; a < 3 && inside; ++a)
                inside = v[a] >= g_system.lo[a] - 1e-9 && v[a] <= g_system.hi[a] + 1e-9;
            if (inside) {
                zmin = std::min(zmin, z);
                zmax = std::max(zmax, z);
            }
        }
    if (m.inverse) {
        // gaps left by inverse terms take the nearest value met walking out from the middle
        auto fill = [&](INT4 count, INT4 lines, auto index) {
            for (INT4 l = 0; l < lines; ++l) {
                const INT4 mid = (count + 1) / 2 - 1;
                if (missing(r.z[index(l, mid)]))
                    continue;
                for (INT4 dir : {-1, 1}) {
                    double last = r.z[index(l, mid)];
                    for (INT4 k = mid + dir; k >= 0 && k < count; k += dir) {
                        double& v = r.z[index(l, k)];
                        if (missing(v))
                            v = last;
                        else
                            last = v;
                    }
                }
            }
        };
        fill(ny, nx, [nx](INT4 col, INT4 row) { return static_cast<std::size_t>(row * nx + col); });
        fill(nx, ny, [nx](INT4 row, INT4 col) { return static_cast<std::size_t>(row * nx + col); });
    }
    if (!(zmin <= zmax)) {
        refuse(MSG_MIXPLOT_HOLD_VALUES);
        return false;
    }
    r.fitMin = zmin;
    r.fitMax = zmax;
    const std::vector<double> chosen =
        mChooseContourLevels(zmin, zmax, g_ContourSettings.levelCount, g_ContourValues.levels);
    r.levels.assign(chosen.begin(), chosen.empty() ? chosen.end() : chosen.end() - 1);
    r.lines.clear();
    r.clipped.clear();
    ContourGrid grid{meshX.data(), meshY.data(), r.z.data(), nx, ny};
    for (double level : r.levels)
        for (const ContourLine& line : mTraceSmoothContourLines(grid, level)) {
            r.lines.push_back({level, line.x, line.y});
            for (const auto& piece : clipToTriangle(line.x, line.y)) {
                MixtureContourResult::Line clipped{level, {}, {}};
                for (const auto& pt : piece) {
                    clipped.x.push_back(pt[0]);
                    clipped.y.push_back(pt[1]);
                }
                r.clipped.push_back(std::move(clipped));
            }
        }
    return true;
}

// The process-variable graph's mesh, handed to the contour drawer.
bool evaluateProcessGraph() {
    State& s = g_state;
    const INT4 nx = g_ContourSettings.meshCountX > 1 ? g_ContourSettings.meshCountX : 21;
    const INT4 ny = g_ContourSettings.meshCountY > 1 ? g_ContourSettings.meshCountY : 21;
    double low[2], high[2];
    for (INT4 a = 0; a < 2; ++a) {
        const std::size_t j = static_cast<std::size_t>(g_mixtureContourPair[a]);
        low[a] = missing(s.axisMinimum[a]) ? s.pLow[j] : s.axisMinimum[a];
        high[a] = missing(s.axisMaximum[a]) ? s.pHigh[j] : s.axisMaximum[a];
        if (!(high[a] > low[a])) {
            refuse(MSG_MINIMUM_NOT_BELOW_MAXIMUM);
            return false;
        }
    }
    MixtureContourResult& r = g_result;
    r.plotted[0] = g_mixtureContourPair[0];
    r.plotted[1] = g_mixtureContourPair[1];
    r.nx = nx;
    r.ny = ny;
    r.x.clear();
    r.y.clear();
    r.z.clear();
    for (INT4 j = 0; j < ny; ++j)
        for (INT4 i = 0; i < nx; ++i) {
            const double x = low[0] + i * (high[0] - low[0]) / (nx - 1);
            const double y = low[1] + j * (high[1] - low[1]) / (ny - 1);
            std::vector<double> coded = s.pCoded;
            const double v[2] = {x, y};
            for (INT4 a = 0; a < 2; ++a) {
                const std::size_t k = static_cast<std::size_t>(g_mixtureContourPair[a]);
                coded[k] = 2 * (v[a] - s.pLow[k]) / (s.pHigh[k] - s.pLow[k]) - 1;
            }
            r.x.push_back(x);
            r.y.push_back(y);
            r.z.push_back(fittedAt(s.holdP, coded));
        }
    DesignPlotMesh& mesh = g_DesignPlotMesh;
    mesh.offsets[0] = storeWorkArea(r.x);
    mesh.offsets[1] = storeWorkArea(r.y);
    mesh.offsets[2] = storeWorkArea(r.z);
    if (mesh.offsets[0] <= 0 || mesh.offsets[1] <= 0 || mesh.offsets[2] <= 0)
        return false;
    mesh.countX = nx;
    mesh.countY = ny;
    mesh.variables[0] = s.model.process[static_cast<std::size_t>(g_mixtureContourPair[0])];
    mesh.variables[1] = s.model.process[static_cast<std::size_t>(g_mixtureContourPair[1])];
    mesh.variables[2] = s.response;
    mesh.levelMarks[0] = mesh.levelMarks[1] = 1;
    return true;
}

// ---- drawing ----

double mixtureContourFigureX(double x) {
    return g_DataArea[0] + x * (g_DataArea[2] - g_DataArea[0]);
}
// The triangle leaves the top tenth of the data area to its top vertex's value and name.
double mixtureContourFigureY(double y) {
    return g_DataArea[1] + y / kSin60 * 0.9 * (g_DataArea[3] - g_DataArea[1]);
}

std::string mixtureContourFormatted(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.4g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buffer;
}

void text(double x, double y, const std::string& t) {
    mDrawTextAt(x, y, t, static_cast<INT4>(t.size()));
}

void lineThrough(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<double> fx, fy;
    for (std::size_t k = 0; k < x.size(); ++k) {
        fx.push_back(mixtureContourFigureX(x[k]));
        fy.push_back(mixtureContourFigureY(y[k]));
    }
    if (fx.size() > 1)
        mDrawConnectLine(static_cast<INT4>(fx.size()), fx.data(), fy.data());
}

// The multiplier of the axis values: amounts show the total (or the held amount).
double amountFactor() {
    const State& s = g_state;
    if (s.units != 1)
        return 1.0;
    return s.model.amountColumn > 0 && s.totals.size() > 1 ? s.amountHold : s.T;
}

// The design rows on the plotted slice, in plane coordinates.
void collectSlicePoints() {
    State& s = g_state;
    MixtureContourResult& r = g_result;
    r.pointRows.clear();
    r.pointX.clear();
    r.pointY.clear();
    const MixtureModel& m = s.model;
    std::vector<std::vector<double>> comps, process;
    for (INT4 c : m.components)
        comps.push_back(mixtureContourColumnValues(c));
    for (INT4 c : m.process)
        process.push_back(mixtureContourColumnValues(c));
    const std::vector<double> amount =
        m.amountColumn > 0 ? mixtureContourColumnValues(m.amountColumn) : std::vector<double>{};
    for (INT4 row : s.rows) {
        const std::size_t rr = static_cast<std::size_t>(row - 1);
        bool on = true;
        double v[3] = {0, 0, 0};
        for (INT4 k = 0; k < m.q && on; ++k) {
            const std::size_t kk = static_cast<std::size_t>(k);
            const double x = toDisplay(proportionOf(comps, kk, rr, amount), kk);
            INT4 a = -1;
            for (INT4 t = 0; t < 3; ++t)
                if (g_triple[t] == k)
                    a = t;
            if (a >= 0)
                v[a] = x;
            else
                on = nearlyEqual(x, toDisplay(s.holdP[kk], kk));
        }
        for (std::size_t j = 0; j < process.size() && on; ++j)
            on = s.pText[j] || nearlyEqual(process[j][rr], s.pActual[j]);
        if (!amount.empty() && on)
            on = nearlyEqual(amount[rr], s.amountHold);
        for (INT4 a = 0; a < 3 && on; ++a)
            on = v[a] >= g_system.lo[a] - 1e-6 && v[a] <= g_system.hi[a] + 1e-6;
        if (!on)
            continue;
        double x = 0, y = 0;
        mTernaryToPlane(g_system, v, x, y);
        r.pointRows.push_back(row);
        r.pointX.push_back(x);
        r.pointY.push_back(y);
    }
}

// The lines of the hold legend.
// The lines of the hold legend: the components held (those off the plotted triple, none for a
// trace, every one over a pair of process variables), the process variables (but the plotted
// pair) and the amount.
enum class LegendFor { Triple, Trace, Pair };
std::vector<std::string> holdLegendLines(LegendFor plot = LegendFor::Triple) {
    const State& s = g_state;
    const MixtureModel& m = s.model;
    std::vector<std::pair<std::string, std::string>> items;
    // over a pair of process variables the components are named by their letters (A, B, ...) and
    // the process variables by X1, X2, ..., as the fitted model's terms name them
    const bool pair = plot == LegendFor::Pair;
    if ((m.q > 3 && plot == LegendFor::Triple) || pair)
        for (INT4 k = 0; k < m.q; ++k)
            if (pair || (k != g_triple[0] && k != g_triple[1] && k != g_triple[2]))
                items.emplace_back(pair ? std::string(1, static_cast<char>('A' + k % 26))
                                        : mColumnNameText(m.components[static_cast<std::size_t>(k)]),
                                   mixtureContourFormatted(toDisplay(s.holdP[static_cast<std::size_t>(k)],
                                                                     static_cast<std::size_t>(k)) *
                                                           amountFactor()));
    for (INT4 j = 0; j < m.p; ++j)
        if (!pair || (j != g_mixtureContourPair[0] && j != g_mixtureContourPair[1]))
            items.emplace_back(pair ? "X" + std::to_string(j + 1)
                                    : mColumnNameText(m.process[static_cast<std::size_t>(j)]),
                               s.pText[static_cast<std::size_t>(j)]
                                   ? (s.pCoded[static_cast<std::size_t>(j)] > 0 ? "High" : "Low")
                                   : mixtureContourFormatted(s.pActual[static_cast<std::size_t>(j)]));
    if (m.amountColumn > 0)
        items.emplace_back(mColumnNameText(m.amountColumn), mixtureContourFormatted(s.amountHold));
    std::size_t width = 1;
    for (const auto& item : items)
        width = std::max(width, std::min<std::size_t>(item.first.size(), 8));
    std::vector<std::string> lines;
    for (const auto& item : items) {
        std::string label = item.first.substr(0, 8) + ":";
        std::string line = label + std::string(width + 1 - label.size() + 2, ' ');
        std::string value = item.second;
        if (value.size() < 6)
            value = std::string(6 - value.size(), ' ') + value;
        lines.push_back(line + value);
    }
    return lines;
}

// Where the contour lines of a component plot take their attributes from: the CONNECT element
// (TYPE, COLOR, SIZE per level), else the level colours in solid lines.
struct LevelLines {
    bool element = false;
    bool ownColors = false;
};

LevelLines levelLineAttributes() {
    LevelLines key;
    const INT4 codes[] = {GREC_CONNECT};
    const std::vector<FoundRecord> found = mFindRecordsByCode(codes, 1, g_CellStore);
    if (found.empty())
        return key;
    mLoadRecordAttributes(GREC_CONNECT, found.front().record, g_CellStore);
    key.element = true;
    key.ownColors = g_GraphDraw.attrs.lineColor.count > 0;
    return key;
}

void selectLevelLine(const LevelLines& key, std::size_t k) {
    if (!key.element) {
        mSetLineColorIndex(kLevelColors[k % 10]);
        mSetLineStyle(1);
        return;
    }
    // each level's segment gets its own attributes, whatever the last one sent
    mResetCachedLineAttrs();
    INT4 changed = 0;
    mSelectLineAttrs(static_cast<INT4>(k + 1), 1, changed, g_CellStore);
    if (!key.ownColors)
        mSetLineColorIndex(kLevelColors[k % 10]);
}

// The width of a text in figure units (the kit measures it on the page).
double textWidth(const std::string& t) {
    double extents[3] = {0, 0, 0};
    mComputeTextExtent(t, static_cast<INT4>(t.size()), extents);
    const double figure = g_FigureRegion[3] - g_FigureRegion[0];
    return extents[0] / 2.0 / (figure > 0 ? figure : 1.0);
}

// The legends right of the triangle keep their text size whatever the figure's width: in a
// narrow figure (a panel of a layout) the triangle is made smaller, about its left edge and
// vertical middle, until the legends end inside the figure.
void fitLegendsBesideTriangle() {
    const State& s = g_state;
    const MixtureContourResult& r = g_result;
    double texts = 0, levelTexts = 0;
    if (g_LegendBoxState != 1) {
        texts = textWidth(mColumnNameText(s.response));
        for (double level : r.levels)
            levelTexts = std::max(levelTexts, textWidth(mixtureContourFormatted(level)));
    }
    if (s.showHoldLegend && !r.legend.empty()) {
        texts = std::max(texts, textWidth("Hold values"));
        for (const std::string& line : r.legend)
            texts = std::max(texts, textWidth(line));
    }
    const double right = 0.98;
    for (int pass = 0; pass < 3; ++pass) {
        const double width = g_DataArea[2] - g_DataArea[0];
        const double w = width / 100;
        const double needed = 4 * w + std::max(texts, levelTexts > 0 ? 8 * w + levelTexts : 0.0);
        if (width <= 0 || g_DataArea[2] + needed <= right)
            return;
        const double shrunk = right - needed - g_DataArea[0];
        const double f = std::max(0.3, shrunk / width);
        const double middle = 0.5 * (g_DataArea[1] + g_DataArea[3]), height = g_DataArea[3] - g_DataArea[1];
        g_DataArea[2] = g_DataArea[0] + f * width;
        g_DataArea[1] = middle - 0.5 * f * height;
        g_DataArea[3] = middle + 0.5 * f * height;
        if (f <= 0.3)
            return;
    }
}

void drawComponentData(const GraphDimensionResult*) {
    const State& s = g_state;
    const MixtureContourResult& r = g_result;
    // the data area as the layout gave it, back for whatever the graph draws after its data
    struct AreaKept {
        double area[4];
        AreaKept() { std::copy(g_DataArea, g_DataArea + 4, area); }
        ~AreaKept() { std::copy(area, area + 4, g_DataArea); }
    } kept;
    fitLegendsBesideTriangle();
    const double w = (g_DataArea[2] - g_DataArea[0]) / 100, h = (g_DataArea[3] - g_DataArea[1]) / 100;
    mOpenNumberedSegment("Object/Data/Contour", "set");
    // the contour lines, cut at the triangle's sides, each level in a segment of its own colour
    // (or in the types, colours and sizes a CONNECT element gives its groups)
    const LevelLines key = levelLineAttributes();
    for (std::size_t k = 0; k < r.levels.size(); ++k) {
        mOpenDrawingSegment("Connect" + std::to_string(k + 1));
        selectLevelLine(key, k);
        for (const auto& line : r.clipped)
            if (line.level == r.levels[k])
                lineThrough(line.x, line.y);
        mCloseDrawingSegment();
    }
    mCloseDrawingSegment();
    mOpenNumberedSegment("Object/Frame/Simplex", "set");
    mSetLineColorIndex(1);
    mSetLineStyle(1);
    // the values and names centred on their places, whatever alignment the graph's layout left
    // (a later graph of a layout whose regions have no border would otherwise set them apart)
    mSetPendingTextMode(0, 0);
    const TernarySystem& sys = g_system;
    auto plane = [](double a, double b, double c, double& x, double& y) {
        const double v[3] = {a, b, c};
        mTernaryToPlane(g_system, v, x, y);
    };
    double tx[4], ty[4];
    plane(sys.hi[0], sys.lo[1], sys.lo[2], tx[0], ty[0]);
    plane(sys.lo[0], sys.hi[1], sys.lo[2], tx[1], ty[1]);
    plane(sys.lo[0], sys.lo[1], sys.hi[2], tx[2], ty[2]);
    tx[3] = tx[0];
    ty[3] = ty[0];
    lineThrough({tx, tx + 4}, {ty, ty + 4});
    // the axis values: the high at each vertex, the low at the middle of the opposite side
    const double factor = amountFactor();
    for (INT4 k = 0; k < 3; ++k) {
        double v[3];
        for (INT4 j = 0; j < 3; ++j)
            v[j] = j == k ? sys.lo[j] : 0.5 * (sys.lo[j] + sys.hi[j]);
        double x = 0, y = 0;
        mTernaryToPlane(sys, v, x, y);
        double fx = mixtureContourFigureX(x), fy = mixtureContourFigureY(y);
        if (k == 0)
            fy -= 5 * h;
        else if (k == 1) {
            fx += 8 * w * kSin60;
            fy += 8 * w * 0.5;
        } else {
            fx -= 7 * w * kSin60;
            fy += 7 * w * 0.5;
        }
        text(fx, fy, mixtureContourFormatted(sys.lo[k] * factor));
        for (INT4 j = 0; j < 3; ++j)
            v[j] = j == k ? sys.hi[j] : sys.lo[j];
        mTernaryToPlane(sys, v, x, y);
        fx = mixtureContourFigureX(x);
        fy = mixtureContourFigureY(y) + (k == 0 ? 3 * h : -5 * h);
        text(fx, fy, mixtureContourFormatted(sys.hi[k] * factor));
    }
    // the component names
    text(0.5 * (g_DataArea[0] + g_DataArea[2]), mixtureContourFigureY(kSin60) + 9 * h,
         mColumnNameText(s.model.components[static_cast<std::size_t>(g_triple[0])]));
    text(g_DataArea[0], g_DataArea[1] - 10 * h,
         mColumnNameText(s.model.components[static_cast<std::size_t>(g_triple[1])]));
    text(g_DataArea[2], g_DataArea[1] - 10 * h,
         mColumnNameText(s.model.components[static_cast<std::size_t>(g_triple[2])]));
    // the grid lines
    if (s.gridSpacing > 0) {
        for (INT4 k = 0; k < 3; ++k) {
            // each family of lines in a segment of its own
            mOpenDrawingSegment("component" + std::to_string(k + 1));
            mSetLineColorIndex(14);
            mSetLineStyle(2);
            const INT4 next = (k + 1) % 3, third = (k + 2) % 3;
            for (INT4 n = 1; n <= 10000; ++n) {
                const double v = n * s.gridSpacing;
                if (!(v < sys.hi[k] - 1e-9))
                    break;
                if (!(v > sys.lo[k] + 1e-9))
                    continue;
                // every point of the triangle has the same sum of its three values
                const double sum = sys.hi[0] + sys.lo[1] + sys.lo[2];
                double e1[3], e2[3];
                e1[k] = e2[k] = v;
                e1[next] = sys.lo[next];
                e1[third] = sum - v - sys.lo[next];
                e2[third] = sys.lo[third];
                e2[next] = sum - v - sys.lo[third];
                double x1, y1, x2, y2;
                mTernaryToPlane(sys, e1, x1, y1);
                mTernaryToPlane(sys, e2, x2, y2);
                lineThrough({x1, x2}, {y1, y2});
            }
            mCloseDrawingSegment();
        }
    }
    // the constrained region's outline
    if (mRegionNeedsOutline(r.region, plottedCorners(sys))) {
        mOpenDrawingSegment("Xvert");
        mSetLineColorIndex(1);
        mSetLineStyle(3);
        std::vector<double> rx, ry;
        for (std::size_t k = 0; k <= r.region.size(); ++k) {
            const Point3& p = r.region[k % r.region.size()];
            double v[3] = {p[0], p[1], p[2]}, x = 0, y = 0;
            mTernaryToPlane(sys, v, x, y);
            rx.push_back(x);
            ry.push_back(y);
        }
        lineThrough(rx, ry);
        mCloseDrawingSegment();
    }
    mCloseDrawingSegment();
    // the design points on the slice
    if (s.showPoints && !r.pointX.empty()) {
        mOpenNumberedSegment("Object/Data/Points", "set");
        std::vector<double> px, py;
        for (std::size_t k = 0; k < r.pointX.size(); ++k) {
            px.push_back(mixtureContourFigureX(r.pointX[k]));
            py.push_back(mixtureContourFigureY(r.pointY[k]));
        }
        mDrawMarker(static_cast<INT4>(px.size()), px.data(), py.data());
        mCloseDrawingSegment();
    }
    // the key of the contour levels (not with NOLEGEND) and the held settings (not with
    // NOHLEGEND), right of the triangle
    // the legend's lines start at its left edge
    mSetPendingTextMode(-1, 0);
    const double left = g_DataArea[2] + 4 * w;
    double y = g_DataArea[3];
    const bool levelKey = g_LegendBoxState != 1;
    if (levelKey) {
        mOpenDrawingSegment("Region/Legend Box/Levels");
        text(left, y, mColumnNameText(s.response));
        for (std::size_t k = r.levels.size(); k-- > 0;) {
            y -= 5 * h;
            mOpenDrawingSegment("Level" + std::to_string(k + 1));
            selectLevelLine(key, k);
            const double lx[2] = {left, left + 6 * w}, ly[2] = {y, y};
            mDrawConnectLine(2, lx, ly);
            mCloseDrawingSegment();
            text(left + 8 * w, y, mixtureContourFormatted(r.levels[k]));
        }
        mSetLineColorIndex(1);
        mCloseDrawingSegment();
    }
    mSetPendingTextMode(0, 0);
    if (s.showHoldLegend && !r.legend.empty() && levelKey) {
        mOpenDrawingSegment("Region/Legend Box/Hold Legend");
        std::vector<std::string> lines{"Hold values"};
        lines.insert(lines.end(), r.legend.begin(), r.legend.end());
        mDrawHoldLegendColumn(left, y - 3 * h, lines);
        mCloseDrawingSegment();
    }
}

} // namespace

namespace {

// ---- the response trace ----

// Whether blend x (proportions) keeps the bounds and the linear constraints.
bool insideRegion(const std::vector<double>& x) {
    const State& s = g_state;
    const double tolerance = 1e-6;
    for (std::size_t k = 0; k < x.size(); ++k)
        if (x[k] < s.lowP[k] - tolerance || x[k] > s.highP[k] + tolerance)
            return false;
    for (const std::vector<double>& line : s.lines) {
        double v = 0;
        for (std::size_t k = 0; k < x.size(); ++k)
            v += line[k + 1] * x[k];
        if (!missing(line.front()) && v < line.front() / s.T - tolerance)
            return false;
        if (!missing(line.back()) && v > line.back() / s.T + tolerance)
            return false;
    }
    return true;
}

using RegionCentroid = bool (*)(const std::vector<double>*, const std::vector<double>*,
                                const std::vector<std::vector<double>>*, std::vector<double>*);

// The reference blend in proportions: the one given, else the centroid of the constrained
// region (the mean of its vertices); false after a message.
bool referenceBlend(std::vector<double>& ref) {
    const State& s = g_state;
    const std::size_t q = static_cast<std::size_t>(s.model.q);
    if (!s.reference.empty()) {
        double sum = 0;
        ref.clear();
        for (double v : s.reference) {
            ref.push_back(v / s.T);
            sum += v;
        }
        if (!nearlyEqual(sum, s.T) && !(std::fabs(sum - s.T) <= 1e-4 * s.T)) {
            refuse(MSG_TRACE_REFERENCE_TOTAL);
            return false;
        }
        if (!insideRegion(ref)) {
            refuse(MSG_TRACE_REFERENCE_OUTSIDE);
            return false;
        }
        return true;
    }
    std::vector<std::vector<double>> lines;
    for (const std::vector<double>& line : s.lines) {
        std::vector<double> l = line;
        for (double* v : {&l.front(), &l.back()})
            if (!missing(*v))
                *v /= s.T;
        lines.push_back(std::move(l));
    }
    static const RegionCentroid centroid = host::findExportAs<RegionCentroid>("mMixRegionCentroid");
    if (centroid != nullptr && centroid(&s.lowP, &s.highP, &lines, &ref) && ref.size() == q &&
        insideRegion(ref))
        return true;
    // without the vertices: the lower bounds shared out by the components' ranges
    double L = 0, range = 0;
    for (std::size_t k = 0; k < q; ++k) {
        L += s.lowP[k];
        range += s.highP[k] - s.lowP[k];
    }
    ref.assign(q, 0.0);
    for (std::size_t k = 0; k < q; ++k)
        ref[k] = s.lowP[k] + (1 - L) * (s.highP[k] - s.lowP[k]) / range;
    if (!insideRegion(ref)) {
        refuse(MSG_TRACE_REFERENCE_OUTSIDE);
        return false;
    }
    return true;
}

// For each component, the fitted response along its trace direction through the reference
// blend, over the stretch of the line that stays in the constrained region.
bool computeTrace() {
    const State& s = g_state;
    MixtureTraceResult& t = g_trace;
    const std::size_t q = static_cast<std::size_t>(s.model.q);
    std::vector<double> ref;
    if (!referenceBlend(ref))
        return false;
    t.piepel = s.piepel;
    t.reference = ref;
    t.response = s.response;
    double L = 0;
    for (double v : s.lowP)
        L += v;
    for (std::size_t i = 0; i < q; ++i) {
        // the direction: component i up by one, the others down so that the blend still sums to
        // one, keeping their ratios (Cox) or the ratios of their shares above their lower bounds
        // (Piepel)
        std::vector<double> d(q, 0.0);
        const double rest = s.piepel ? 1 - L - (ref[i] - s.lowP[i]) : 1 - ref[i];
        if (!(rest > 1e-9))
            continue;
        d[i] = 1;
        for (std::size_t j = 0; j < q; ++j)
            if (j != i)
                d[j] = -(s.piepel ? ref[j] - s.lowP[j] : ref[j]) / rest;
        double from = -1e300, to = 1e300;
        auto limit = [&](double a, double slope, double lo, double hi) {
            // lo <= a + slope * delta <= hi
            if (std::fabs(slope) <= 1e-12)
                return;
            double p = (lo - a) / slope, r = (hi - a) / slope;
            if (slope < 0)
                std::swap(p, r);
            from = std::max(from, p);
            to = std::min(to, r);
        };
        for (std::size_t k = 0; k < q; ++k)
            limit(ref[k], d[k], s.lowP[k], s.highP[k]);
        for (const std::vector<double>& line : s.lines) {
            double a = 0, slope = 0;
            for (std::size_t k = 0; k < q; ++k) {
                a += line[k + 1] * ref[k];
                slope += line[k + 1] * d[k];
            }
            limit(a, slope, missing(line.front()) ? -1e300 : line.front() / s.T,
                  missing(line.back()) ? 1e300 : line.back() / s.T);
        }
        from = std::min(from, 0.0);
        to = std::max(to, 0.0);
        if (!(to - from > 1e-9))
            continue;
        MixtureTraceResult::Curve curve;
        curve.component = static_cast<INT4>(i);
        for (INT4 n = 0; n < MixtureTraceResult::kPoints; ++n) {
            const double delta = from + (to - from) * n / (MixtureTraceResult::kPoints - 1);
            std::vector<double> x(q);
            for (std::size_t k = 0; k < q; ++k)
                x[k] = std::max(ref[k] + delta * d[k], 0.0);
            const double fit = fittedAt(x, s.pCoded);
            if (missing(fit))
                continue;
            curve.delta.push_back(delta);
            curve.fit.push_back(fit);
        }
        if (curve.delta.size() > 1)
            t.curves.push_back(std::move(curve));
    }
    if (t.curves.empty()) {
        refuse(MSG_TRACE_NO_TRACE);
        return false;
    }
    for (INT4 c : s.model.components)
        t.components.push_back(c);
    t.legend = holdLegendLines(LegendFor::Trace);
    return true;
}

enum class MixtureKind { Contour, Surface, Trace };

void readMixturePlot(const INT4& graph, CellStore& store, MixtureKind kind) {
    const bool surface = kind == MixtureKind::Surface, trace = kind == MixtureKind::Trace;
    mResetDesignPlotTypes();
    if (!trace)
        (surface ? g_MixSurfaceMode : g_MixContourMode) = 1;
    g_state = State{};
    g_result = MixtureContourResult{};
    g_trace = MixtureTraceResult{};
    if (graph != 1 || mGetErrorCount() != 0)
        return;
    if (g_GraphCount != 2) {
        g_StatementState.iArgCount = g_GraphCount;
        refuse(g_GraphCount < 2 ? MSG_TOO_FEW_ARGUMENTS : MSG_TOO_MANY_ARGUMENTS);
        return;
    }
    GraphDimensionResult response[3], model[3];
    mGetRequestGraph(1, response, store);
    mGetRequestGraph(2, model, store);
    if (response[1].rows <= 0 || model[1].rows <= 0) {
        refuse(MSG_NO_DATA);
        return;
    }
    State& s = g_state;
    s.response = response[1].variable;
    s.modelColumn = model[1].variable;
    if (mixtureContourIsText(s.modelColumn))
        s.modelMessage = MSG_ILLEGAL_TEXT_DATA;
    else
        s.modelMessage = mDecodeMixtureModelColumn(mixtureContourColumnValues(s.modelColumn), s.model);
    if (s.modelMessage == 0 && s.model.amountColumn > 0 && mixtureContourIsText(s.model.amountColumn))
        s.modelMessage = MSG_MIXPLOT_AMOUNT_TEXT_MODEL;
    g_ContourSettings = ContourSettings{};
    mResetContourValues();
    if (surface) {
        mResetThreeDViewState();
        g_GraphDimension = 3;
    }
    if (trace)
        s.plotKind = 0;
    const bool read = mReadGraphSubcommandsStep(surface ? GRAPH_KEYWORDS_MIXTURE_SURFACE
                                                : trace ? GRAPH_KEYWORDS_MIXTURE_TRACE
                                                        : GRAPH_KEYWORDS_MIXTURE_CONTOUR);
    if (s.modelMessage != 0) {
        refuse(s.modelMessage);
        return;
    }
    if (!read) {
        g_GraphSubcommandAbort = 1;
        g_MixturePlotSettings.abortFlag = 1;
        return;
    }
    if (mGetErrorCount() != 0)
        return;
    s.active = true;
    // the mesh is drawn as it is, over its own range (MINIMUM and MAXIMUM shape the mesh)
    g_ContourSettings.regular = 1;
    g_GraphState.xMinimum = g_GraphState.xMaximum = kMissingValue;
    g_GraphState.yMinimum = g_GraphState.yMaximum = kMissingValue;
    if (!finishSetup())
        return;
    if (trace) {
        // a trace's axes take the limits of MINIMUM and MAXIMUM (the change and the response)
        g_GraphState.xMinimum = g_FrameSettings.axisMinimum[0];
        g_GraphState.xMaximum = g_FrameSettings.axisMaximum[0];
        g_GraphState.yMinimum = g_FrameSettings.axisMinimum[1];
        g_GraphState.yMaximum = g_FrameSettings.axisMaximum[1];
        g_GraphCount = 1;
        if (!computeTrace())
            s.active = false;
        return;
    }
    const INT4 q = s.model.q, p = s.model.p;
    s.graphCount = s.graphMode == 2 ? (s.plotKind == 1 ? q * (q - 1) * (q - 2) / 6 : p * (p - 1) / 2) : 1;
    g_MixturePlotSettings.plotKind = s.plotKind + (surface ? 2 : 0);
    g_MixturePlotSettings.graphMode = s.graphMode;
    g_MixturePlotSettings.graphCount = s.graphCount;
    g_MixturePlotSettings.units = s.units;
    g_GraphCount = s.graphCount;
    g_result.graphs = s.graphCount;
    g_result.plotKind = s.plotKind;
    g_result.total = s.T;
    g_result.lowerSum = s.L;
    g_result.lower = s.lowP;
    g_result.upper = s.highP;
    g_result.holds = s.holdP;
    if (surface && s.plotKind == 1) {
        // a component surface is always seen from the same side of its triangle
        ThreeDView& v = g_ThreeDView;
        const double position[3] = {-2.5, 2.5, 1.25}, target[3] = {-0.5, 0.0, 0.25};
        std::copy(position, position + 3, v.position);
        std::copy(target, target + 3, v.target);
        v.size[0] = v.size[1] = 3.25;
    }
}

} // namespace

void mReadMixtureContourPlot(const INT4& graph, CellStore& store) {
    readMixturePlot(graph, store, MixtureKind::Contour);
}

void mReadMixtureSurfacePlot(const INT4& graph, CellStore& store) {
    readMixturePlot(graph, store, MixtureKind::Surface);
}

void mReadMixtureTracePlot(const INT4& graph, CellStore& store) {
    readMixturePlot(graph, store, MixtureKind::Trace);
}

const MixtureTraceResult& mLastMixtureTrace() {
    return g_trace;
}

void mSelectMixtureGraph(const INT4& graph, INT4& selected) {
    State& s = g_state;
    selected = 0;
    if (!s.active || mGetErrorCount() != 0)
        return;
    if (s.plotKind == 1) {
        if (s.graphMode == 2)
            mSimplexTriple(s.model.q, graph, g_triple);
        else
            for (INT4 a = 0; a < 3; ++a)
                g_triple[a] = s.single.size() == 3 ? s.single[static_cast<std::size_t>(a)] : a;
        if (!evaluateComponentGraph())
            return;
        collectSlicePoints();
        g_result.legend = holdLegendLines();
        selected = 1;
        return;
    }
    if (s.graphMode == 2)
        mMixturePair(s.model.p, graph, g_mixtureContourPair);
    else
        for (INT4 a = 0; a < 2; ++a)
            g_mixtureContourPair[a] = s.single.size() == 2 ? s.single[static_cast<std::size_t>(a)] : a;
    // a pair with a text process variable is not drawn
    if (s.pText[static_cast<std::size_t>(g_mixtureContourPair[0])] ||
        s.pText[static_cast<std::size_t>(g_mixtureContourPair[1])])
        return;
    selected = evaluateProcessGraph() ? 1 : 0;
    g_result.legend = holdLegendLines(LegendFor::Pair);
    // the contour drawer scales the axes over the mesh, as it does for a design plot (the driver
    // clears the mode word after the last graph)
    if (selected == 1)
        g_DesignPlotMode = 1;
}

void mDrawMixtureComponentGraph() {
    // the triangle's corners give the graph its range; the frame is the triangle itself
    const std::vector<double> xs = {0.0, 1.0, 0.5}, ys = {0.0, 0.0, kSin60};
    const INT4 offsets[2] = {storeWorkArea(xs), storeWorkArea(ys)};
    if (offsets[0] <= 0 || offsets[1] <= 0)
        return;
    GraphDimensionResult d[3];
    for (INT4 k = 0; k < 2; ++k)
        d[k] = GraphDimensionResult{
            .variable = g_state.response, .indexFlag = 0, .rows = 3, .link = 0, .offset = offsets[k]};
    // the response names the plot in its title
    d[2] = GraphDimensionResult{};
    d[2].variable = g_state.response;
    const INT4 frame = g_GraphKeywordSettings.frameOff;
    g_GraphKeywordSettings.frameOff = 1;
    g_Annotation.designUnits = g_state.units;
    std::copy(d, d + 3, g_GraphRequest.dimension);
    // the command draws more graphs (triples) than its list has items
    const INT4 designMode = g_DesignPlotMode;
    g_DesignPlotMode = 1;
    mDrawRequestGraph(DRAWER_PLOT, d, drawComponentData);
    g_DesignPlotMode = designMode;
    g_Annotation.designUnits = 0;
    g_GraphKeywordSettings.frameOff = frame;
}

void mDrawMixtureComponentSurface() {
    const State& s = g_state;
    const MixtureContourResult& r = g_result;
    const TernarySystem& sys = g_system;
    SimplexSurfaceScene scene;
    scene.nx = r.nx;
    scene.ny = r.ny;
    scene.x = r.x;
    scene.y = r.y;
    scene.z = r.z;
    scene.zLow = r.fitMin;
    scene.zHigh = r.fitMax;
    scene.zLabel = mColumnNameText(s.response);
    // the axis values (the high at each vertex, the low at the middle of the opposite side) and
    // the components' names beyond the vertices, each pushed away from the triangle's middle
    const double cx = 0.5, cy = kSin60 / 3;
    const double factor = amountFactor();
    for (INT4 k = 0; k < 3; ++k) {
        double v[3], x = 0, y = 0;
        for (INT4 j = 0; j < 3; ++j)
            v[j] = j == k ? sys.hi[j] : sys.lo[j];
        mTernaryToPlane(sys, v, x, y);
        const double dx = x - cx, dy = y - cy, len = std::hypot(dx, dy);
        const double ux = dx / len, uy = dy / len;
        // the height axis stands at the second component's vertex: its value goes below the
        // vertex, clear of the axis's tick labels
        if (k == 1)
            scene.labels.push_back({x, y - 0.1, mixtureContourFormatted(sys.hi[k] * factor), 0, 0});
        else
            scene.labels.push_back(
                {x + 0.08 * ux, y + 0.08 * uy, mixtureContourFormatted(sys.hi[k] * factor), 0, 0});
        scene.labels.push_back({x + 0.22 * ux, y + 0.22 * uy,
                                mColumnNameText(s.model.components[static_cast<std::size_t>(g_triple[k])]), 0,
                                0});
        for (INT4 j = 0; j < 3; ++j)
            v[j] = j == k ? sys.lo[j] : 0.5 * (sys.lo[j] + sys.hi[j]);
        mTernaryToPlane(sys, v, x, y);
        scene.labels.push_back(
            {x - 0.1 * ux, y - 0.1 * uy, mixtureContourFormatted(sys.lo[k] * factor), 0, 0});
    }
    if (mRegionNeedsOutline(r.region, plottedCorners(sys)))
        for (std::size_t k = 0; k <= r.region.size(); ++k) {
            const Point3& p = r.region[k % r.region.size()];
            double v[3] = {p[0], p[1], p[2]}, x = 0, y = 0;
            mTernaryToPlane(sys, v, x, y);
            scene.outlineX.push_back(x);
            scene.outlineY.push_back(y);
        }
    if (s.showHoldLegend && !r.legend.empty()) {
        scene.legend.push_back("Hold values");
        scene.legend.insert(scene.legend.end(), r.legend.begin(), r.legend.end());
    }
    // the graph's scales span the triangle (plane y, plane x) and the fitted range inside it; the
    // response names the plot in its title
    const std::vector<double> spans[3] = {{0.0, kSin60}, {0.0, 1.0}, {r.fitMin, r.fitMax}};
    GraphDimensionResult* d = g_GraphRequest.dimension;
    for (INT4 k = 0; k < 3; ++k) {
        const INT4 offset = storeWorkArea(spans[k]);
        if (offset <= 0)
            return;
        d[k] = GraphDimensionResult{
            .variable = s.response, .indexFlag = 0, .rows = 2, .link = 0, .offset = offset};
    }
    g_Annotation.designUnits = s.units;
    // the command draws more graphs (triples) than its list has items
    const INT4 designMode = g_DesignPlotMode;
    g_DesignPlotMode = 1;
    mDrawSimplexSurface(scene);
    g_DesignPlotMode = designMode;
    g_Annotation.designUnits = 0;
}
