#include "graph/surfaces/design_model_plot.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_scanner.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "command/token_scanner.h"
#include "graph/kit/range_error.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/three_d_state.h"
#include "graph/types/sample_graphs.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

DesignModelPlotSettings g_DesignModelPlotSettings;

const char kDesignPlotKeywordWords[kDesignPlotKeywordCount][5] = {"HIGH", "LOW ", "MIDD", "HOLD", "ALLP",
                                                                  "SING", "FACT", "INUN", "FLEV"};
// HIGH, LOW, MIDDLE, ALLPAIRS and FACTORIAL take no arguments; HOLD and FLEVELS one or more
// constants, numbers or texts (HOLD also one column), checked here; SINGLE columns; INUNIT two
// integers.
const INT4 kDesignPlotKeywordCodes[kDesignPlotKeywordCount] = {0, 0, 0, 11958, 0, 1920, 0, 2214, 11958};

namespace {

DesignModel g_model;
std::vector<double> g_hold;    // the factors' hold values in plot units
std::vector<double> g_lowHigh; // numeric FLEVELS: low, high per factor (missing for a text)
INT4 g_pair[2] = {0, 1};       // the single pair (factors from 0)
INT4 g_designModelGraphs = 0;  // graphs of the command
bool g_surface = false;
DesignPlotMeshValues g_lastMesh;

std::vector<double> designModelColumnValues(INT4 column) {
    std::vector<double> v;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows && offset > 0; ++r)
        v.push_back(g_CellStore.real(offset + r));
    return v;
}

std::string textCell(INT4 column, INT4 row) {
    char buffer[256] = {};
    const INT4 n = mGetAlphaCell(column, row, 0, buffer, sizeof buffer - 1);
    std::string s(buffer, static_cast<std::size_t>(std::clamp<INT4>(n, 0, 255)));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The arguments of the line as numbers or texts; false with the message queued when one is a
// column or matrix or is missing.
bool readValues(std::vector<DesignPlotValue>& out) {
    out.clear();
    for (INT4 i = 1; i <= mGetNumberOfArgs(); ++i) {
        const INT4 kind = mGetArgKind(i);
        DesignPlotValue v;
        if (kind == ARG_COLUMN || kind == ARG_MATRIX) {
            mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
            return false;
        }
        if (kind == ARG_NUMBER && mGetArgNumber(i) == kTextArgumentMarker) {
            v.text = true;
            v.word = mLoadTextFromWords(mGetArgId(i));
        } else if (kind == ARG_CONSTANT && mIsConstantTextByRef(mGetArgId(i)) != 0) {
            v.text = true;
            char field[128];
            INT4 length = 0;
            mGetAlphaConstantByRef(mGetArgId(i), field, 120, length);
            v.word.assign(field, static_cast<std::size_t>(std::clamp<INT4>(length, 0, 120)));
        } else {
            v.number = mGetArgReal(i);
            if (mGetErrorCount() > 0)
                return false;
            if (v.number == kMissingValue) {
                mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
                return false;
            }
        }
        while (v.text && !v.word.empty() && v.word.back() == ' ')
            v.word.pop_back();
        out.push_back(v);
    }
    return true;
}

INT4 g_modelColumn = 0;

INT4 factorCount() {
    const std::vector<double> v = designModelColumnValues(g_modelColumn);
    return v.empty() || v[0] == kMissingValue ? 0 : static_cast<INT4>(v[0]);
}

bool failLine(const char* text, INT4& ignored, INT4& abort) {
    mPutErrorLine(text);
    mIgnoreSubcommand(0, ignored, abort);
    return false;
}

double binomial(INT4 n, INT4 k) {
    double c = 1.0;
    for (INT4 i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

// Queues the refusal; the plot has no graphs.
INT4 fail(UINT4 id) {
    mQueueMessage(static_cast<INT4>(id), ERROR_MSG);
    return 0;
}

std::string number6(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// Whether factor values are converted between the data's units and the plot's: the two INUNIT
// values differ and the factor has numeric FLEVELS.
bool converts(INT4 factor) {
    const DesignModelPlotSettings& s = g_DesignModelPlotSettings;
    if (s.inUnit[0] < 0 || s.inUnit[0] == s.inUnit[1])
        return false;
    const std::size_t k = static_cast<std::size_t>(2 * factor);
    return k + 1 < g_lowHigh.size() && g_lowHigh[k] != kMissingValue;
}

// Data units to plot units and back (the first INUNIT value is 1 when the data are uncoded).
double dataToPlot(INT4 factor, double x) {
    if (!converts(factor))
        return x;
    const std::size_t k = static_cast<std::size_t>(2 * factor);
    return mConvertFactorUnits(g_lowHigh[k], g_lowHigh[k + 1], x, g_DesignModelPlotSettings.inUnit[0] == 0);
}

double plotToData(INT4 factor, double x) {
    if (!converts(factor))
        return x;
    const std::size_t k = static_cast<std::size_t>(2 * factor);
    return mConvertFactorUnits(g_lowHigh[k], g_lowHigh[k + 1], x, g_DesignModelPlotSettings.inUnit[0] == 1);
}

double evaluate(const std::vector<double>& plotX) {
    std::vector<double> x(plotX.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = plotToData(static_cast<INT4>(i), plotX[i]);
    return g_model.factorial ? mEvalFactorialModel(g_model, x) : mEvalQuadraticModel(g_model, x);
}

} // namespace

double mEvalQuadraticModel(const DesignModel& m, const std::vector<double>& x) {
    double y = m.constant;
    const std::size_t f = x.size();
    std::size_t c = 0;
    for (std::size_t i = 0; i < f; ++i) {
        y += m.linear[i] * x[i] + m.square[i] * x[i] * x[i];
        for (std::size_t j = i + 1; j < f; ++j)
            y += m.cross[c++] * x[i] * x[j];
    }
    return y;
}

double mEvalFactorialModel(const DesignModel& m, const std::vector<double>& x) {
    double y = m.constant;
    for (std::size_t c = 0; c < m.covariateCoefficients.size() && c < m.covariateHold.size(); ++c)
        y += m.covariateCoefficients[c] * m.covariateHold[c];
    const INT4 f = static_cast<INT4>(x.size());
    std::size_t slot = 0;
    for (INT4 k = 1; k <= m.order && k <= f; ++k) {
        std::vector<INT4> idx(static_cast<std::size_t>(k));
        for (INT4 i = 0; i < k; ++i)
            idx[static_cast<std::size_t>(i)] = i;
        for (;;) {
            double product = 1.0;
            for (INT4 i : idx)
                product *= x[static_cast<std::size_t>(i)];
            if (slot < m.terms.size())
                y += m.terms[slot] * product;
            ++slot;
            INT4 p = k - 1;
            while (p >= 0 && idx[static_cast<std::size_t>(p)] == f - k + p)
                --p;
            if (p < 0)
                break;
            ++idx[static_cast<std::size_t>(p)];
            for (INT4 j = p + 1; j < k; ++j)
                idx[static_cast<std::size_t>(j)] = idx[static_cast<std::size_t>(j - 1)] + 1;
        }
    }
    return y;
}

std::string mDecodeQuadraticColumn(const std::vector<double>& v, DesignModel& m) {
    m = DesignModel{};
    if (v.size() < 2 || v[0] == kMissingValue)
        return "factors";
    const INT4 f = static_cast<INT4>(v[0]);
    if (f < 2 || f > 9)
        return "factors";
    const double b = v[1];
    if (!(b >= 0 && b <= 64))
        return "blocks";
    const INT4 blocks = static_cast<INT4>(b);
    const INT4 blockCoefficients = blocks >= 2 ? blocks - 1 : 0;
    const std::size_t length = static_cast<std::size_t>(blockCoefficients + 3 * f + f * (f - 1) / 2 + 4);
    if (v.size() != length)
        return "length";
    m.factors = f;
    std::size_t k = 3;
    for (INT4 i = 0; i < f; ++i)
        m.factorColumns.push_back(static_cast<INT4>(v[k++]));
    m.constant = v[k++];
    k += static_cast<std::size_t>(blockCoefficients);
    for (INT4 i = 0; i < f; ++i)
        m.linear.push_back(v[k++]);
    for (INT4 i = 0; i < f; ++i)
        m.square.push_back(v[k++]);
    while (k < v.size())
        m.cross.push_back(v[k++]);
    return "";
}

std::string mDecodeFactorialColumn(const std::vector<double>& v, DesignModel& m) {
    m = DesignModel{};
    m.factorial = true;
    for (double x : v)
        if (x == kMissingValue)
            return "length";
    if (v.size() < 4)
        return "length";
    const INT4 f = static_cast<INT4>(v[0]);
    if (f < 2 || f > 50)
        return "factors";
    const INT4 h = static_cast<INT4>(v[1]), c = static_cast<INT4>(v[2]);
    if (h < 1 || h > f || c < 0 || c > 50)
        return "length";
    std::size_t k = 3;
    for (INT4 i = 0; i < c; ++i)
        m.covariateColumns.push_back(static_cast<INT4>(v[k++]));
    if (c == 0)
        ++k;
    if (k + 3 > v.size())
        return "length";
    const INT4 blocks = static_cast<INT4>(v[k]);
    const INT4 centre = static_cast<INT4>(v[k + 2]);
    k += 3;
    if (centre != 0)
        return "centre";
    double terms = 0;
    for (INT4 o = 1; o <= h; ++o)
        terms += binomial(f, o);
    const double blockCoefficients = blocks > 1 ? blocks - 1 : 0;
    const double length =
        c > 0 ? f + terms + blockCoefficients + 2 * c + 7 : f + terms + blockCoefficients + 8;
    if (static_cast<double>(v.size()) != length)
        return "length";
    m.factors = f;
    m.order = h;
    for (INT4 i = 0; i < f; ++i)
        m.factorColumns.push_back(static_cast<INT4>(v[k++]));
    m.constant = v[k++];
    for (INT4 i = 0; i < c; ++i)
        m.covariateCoefficients.push_back(v[k++]);
    k += static_cast<std::size_t>(blockCoefficients);
    while (k < v.size())
        m.terms.push_back(v[k++]);
    return "";
}

void mDesignPlotPair(INT4 f, INT4 g, INT4& first, INT4& second) {
    INT4 n = 0;
    for (INT4 i = 0; i < f; ++i)
        for (INT4 j = i + 1; j < f; ++j)
            if (++n == g) {
                first = i;
                second = j;
                return;
            }
    first = 0;
    second = 1;
}

double mConvertFactorUnits(double low, double high, double x, bool toUncoded) {
    const double centre = (high + low) * 0.5, half = (high - low) * 0.5;
    return toUncoded ? centre + half * x : (x - centre) / half;
}

void mResetDesignModelPlot() {
    g_DesignModelPlotSettings = DesignModelPlotSettings{};
    g_model = DesignModel{};
    g_hold.clear();
    g_lowHigh.clear();
    g_designModelGraphs = 0;
    g_modelColumn = 0;
    g_pair[0] = 0;
    g_pair[1] = 1;
    g_surface = false;
}

void mApplyDesignPlotKeyword(const INT4& position, INT4& ignored, INT4& abort) {
    ignored = abort = 0;
    DesignModelPlotSettings& s = g_DesignModelPlotSettings;
    ++s.subcommands;
    const INT4 args = mGetNumberOfArgs();
    switch (position) {
    case 1:
    case 2:
    case 3:
        s.holdMode = position;
        return;
    case 4: { // HOLD
        const INT4 f = factorCount();
        if (args >= 1 && mGetArgKind(1) == ARG_COLUMN) {
            if (args > 1) {
                mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT, ignored, abort);
                return;
            }
            const INT4 column = mGetArgId(1);
            if (mGetRCRowCtByRef(COLUMN_VARIABLE, column) <= 0) {
                mIgnoreSubcommand(MSG_NO_DATA, ignored, abort);
                return;
            }
            if (mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0) {
                mIgnoreSubcommand(MSG_ILLEGAL_TEXT_DATA, ignored, abort);
                return;
            }
            const std::vector<double> v = designModelColumnValues(column);
            if (static_cast<INT4>(v.size()) != f) {
                mPutErrorLine(mStringText(MSG_INVALID_NUMBER_OF_ENTRIES_IN_HOLD_COLUMN));
                return;
            }
            if (std::find(v.begin(), v.end(), kMissingValue) != v.end()) {
                mIgnoreSubcommand(MSG_MISSING_DATA, ignored, abort);
                return;
            }
            s.hold.clear();
            for (double x : v)
                s.hold.push_back(DesignPlotValue{false, x, {}});
            s.holdMode = 4;
            return;
        }
        std::vector<DesignPlotValue> values;
        if (!readValues(values)) {
            mIgnoreSubcommand(0, ignored, abort);
            return;
        }
        if (!s.factorial && static_cast<INT4>(values.size()) != f) {
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
            return;
        }
        s.hold = values;
        s.holdMode = 4;
        return;
    }
    case 5:
        s.pairMode = 2;
        return;
    case 6: // SINGLE
        if (args != 2) {
            mIgnoreSubcommand(MSG_ILLEGAL_ARGUMENT_COUNT, ignored, abort);
            return;
        }
        s.pairMode = 1;
        s.singleColumns[0] = mGetArgId(1);
        s.singleColumns[1] = mGetArgId(2);
        return;
    case 7: // FACTORIAL
        if (s.subcommands > 1) {
            mIgnoreSubcommand(MSG_RSPLOT_FACTORIAL_FIRST, ignored, abort);
            return;
        }
        s.factorial = true;
        s.inUnit[0] = s.inUnit[1] = -1;
        return;
    case 8: { // INUNIT
        INT4 v[2] = {0, 0};
        for (INT4 n = 1; n <= 2; ++n) {
            const double x = mGetArgReal(n);
            if (!(x == 0.0 || x == 1.0)) {
                mReportRangeError(2, 0.0, 1.0, 1);
                mIgnoreSubcommand(0, ignored, abort);
                return;
            }
            v[n - 1] = static_cast<INT4>(x);
        }
        s.inUnit[0] = v[0];
        s.inUnit[1] = v[1];
        return;
    }
    case 9: { // FLEVELS
        std::vector<DesignPlotValue> values;
        if (!readValues(values)) {
            mIgnoreSubcommand(0, ignored, abort);
            return;
        }
        if (static_cast<INT4>(values.size()) != 2 * factorCount()) {
            failLine("Wrong number of LEVELS.", ignored, abort);
            return;
        }
        for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
            if (values[i].text != values[i + 1].text) {
                failLine("Both levels must be of same type.", ignored, abort);
                return;
            }
            for (std::size_t k = i; k <= i + 1; ++k)
                if (!values[k].text && std::fabs(values[k].number) > 1.001e18) {
                    failLine("Too small or too big level value.", ignored, abort);
                    return;
                }
            if (!values[i].text && values[i].number == values[i + 1].number) {
                failLine("Equal high and low LEVEL values. ", ignored, abort);
                return;
            }
        }
        s.levels = values;
        return;
    }
    default:
        mPutInternalError("RSCONT", "046000");
    }
}

void mSetDesignPlotModelColumn(INT4 column) {
    g_modelColumn = column;
}

INT4 mDesignPlotModelColumn() {
    return g_modelColumn;
}

INT4 mPrepareDesignPlot(INT4 modelColumn, INT4 responseColumn, bool surface) {
    DesignModelPlotSettings& s = g_DesignModelPlotSettings;
    g_surface = surface;
    g_designModelGraphs = 0;
    g_modelColumn = modelColumn;
    if (mIsRCVarAlpha(COLUMN_VARIABLE, modelColumn) != 0)
        return fail(MSG_ILLEGAL_TEXT_DATA);
    const std::vector<double> column = designModelColumnValues(modelColumn);
    if (s.factorial && (s.inUnit[0] < 0 || s.levels.empty()))
        return fail(MSG_RSPLOT_FLEVELS_INUNIT);
    const std::string why =
        s.factorial ? mDecodeFactorialColumn(column, g_model) : mDecodeQuadraticColumn(column, g_model);
    if (why == "factors")
        return fail(MSG_OPT_INVALID_FACTOR_COUNT);
    if (why == "blocks")
        return fail(MSG_OPT_INVALID_BLOCK_COUNT);
    if (why == "length")
        return fail(s.factorial ? MSG_RSPLOT_ILLEGAL_FACTORIAL_COLUMN : MSG_OPT_INVALID_COLUMN_LENGTH);
    if (why == "centre")
        return fail(MSG_RSPLOT_CENTRE_POINT_TERM);
    const INT4 f = g_model.factors;
    // FLEVELS: numeric low and high per factor, a text pair marked
    g_lowHigh.assign(static_cast<std::size_t>(2 * f), kMissingValue);
    g_model.textFactor.assign(static_cast<std::size_t>(f), false);
    if (static_cast<INT4>(s.levels.size()) == 2 * f)
        for (INT4 i = 0; i < f; ++i) {
            const DesignPlotValue& low = s.levels[static_cast<std::size_t>(2 * i)];
            const DesignPlotValue& high = s.levels[static_cast<std::size_t>(2 * i + 1)];
            if (low.text) {
                g_model.textFactor[static_cast<std::size_t>(i)] = true;
            } else {
                g_lowHigh[static_cast<std::size_t>(2 * i)] = low.number;
                g_lowHigh[static_cast<std::size_t>(2 * i + 1)] = high.number;
            }
        }
    // covariates: numeric columns held at the HOLD values after the factors' or at their means
    const INT4 c = static_cast<INT4>(g_model.covariateColumns.size());
    if (s.holdMode == 4 && s.factorial && static_cast<INT4>(s.hold.size()) != f &&
        static_cast<INT4>(s.hold.size()) != f + c)
        return fail(MSG_RSPLOT_HOLD_COUNT);
    for (INT4 k = 0; k < c; ++k) {
        const INT4 col = g_model.covariateColumns[static_cast<std::size_t>(k)];
        if (mIsRCVarAlpha(COLUMN_VARIABLE, col) != 0)
            return fail(MSG_RSPLOT_COVARIATES_NUMERIC);
        double hold = 0.0;
        if (s.holdMode == 4 && static_cast<INT4>(s.hold.size()) == f + c) {
            const DesignPlotValue& v = s.hold[static_cast<std::size_t>(f + k)];
            if (v.text)
                return fail(MSG_CONSTANT_EXPECTED);
            hold = v.number;
        } else {
            double sum = 0;
            INT4 n = 0;
            for (double x : designModelColumnValues(col))
                if (x != kMissingValue) {
                    sum += x;
                    ++n;
                }
            hold = n > 0 ? sum / n : 0.0;
        }
        g_model.covariateHold.push_back(hold);
    }
    // the single pair
    g_pair[0] = 0;
    g_pair[1] = 1;
    if (s.singleColumns[0] != 0) {
        for (INT4 k = 0; k < 2; ++k) {
            const auto& fc = g_model.factorColumns;
            const auto it = std::find(fc.begin(), fc.end(), s.singleColumns[k]);
            if (it == fc.end())
                return fail(MSG_RSPLOT_SINGLE_NOT_IN_MODEL);
            g_pair[k] = static_cast<INT4>(it - fc.begin());
        }
        if (g_pair[0] == g_pair[1])
            return fail(MSG_RSPLOT_SINGLE_NOT_IN_MODEL);
    }
    if (s.factorial && s.pairMode == 1 &&
        (g_model.textFactor[static_cast<std::size_t>(g_pair[0])] ||
         g_model.textFactor[static_cast<std::size_t>(g_pair[1])]))
        return fail(MSG_RSPLOT_TEXT_PLOT_FACTOR);
    // the factor columns and their hold values
    g_hold.assign(static_cast<std::size_t>(f), 0.0);
    INT4 rows = 0;
    for (INT4 i = 0; i < f; ++i) {
        const INT4 col = g_model.factorColumns[static_cast<std::size_t>(i)];
        const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, col);
        if (n <= 0)
            return fail(MSG_NO_DATA);
        if (i == 0)
            rows = n;
        else if (n != rows)
            return fail(MSG_RSPLOT_FACTOR_LENGTHS);
        const bool text = mIsRCVarAlpha(COLUMN_VARIABLE, col) != 0;
        const bool textLevels = g_model.textFactor[static_cast<std::size_t>(i)];
        if (text && !s.factorial)
            return fail(MSG_ILLEGAL_TEXT_DATA);
        if (s.factorial && textLevels && !text && s.inUnit[0] != 0)
            return fail(MSG_RSPLOT_TEXT_LEVEL_NUMERIC_COLUMN);
        if (s.factorial && !textLevels && text)
            return fail(MSG_RSPLOT_NUMERIC_LEVEL_TEXT_COLUMN);
        if (text) {
            std::set<std::string> seen;
            for (INT4 r = 1; r <= n; ++r)
                seen.insert(textCell(col, r));
            const std::string& low = s.levels[static_cast<std::size_t>(2 * i)].word;
            const std::string& high = s.levels[static_cast<std::size_t>(2 * i + 1)].word;
            if (seen.size() != 2)
                return fail(MSG_RSPLOT_TEXT_LEVELS_MISMATCH);
            if (seen.count(low) == 0 || seen.count(high) == 0) {
                mPutErrorLine("When a design is in uncoded form, a text factor column in the");
                mPutErrorLine("          worksheet must match the levels specified for the");
                mPutErrorLine("design.");
                return 0;
            }
        }
        double hold = 0.0;
        if (textLevels) {
            // a text factor enters the model at -1 (its low text) or 1 (its high text)
            if (s.holdMode == 3)
                return fail(MSG_RSPLOT_TEXT_MIDDLE);
            if (s.holdMode == 4) {
                const DesignPlotValue& v = s.hold[static_cast<std::size_t>(i)];
                if (s.inUnit[1] == 0) {
                    if (v.text || (v.number != -1.0 && v.number != 1.0))
                        return fail(MSG_RSPLOT_TEXT_HOLD_CODED);
                    hold = v.number;
                } else if (v.text && v.word == s.levels[static_cast<std::size_t>(2 * i)].word) {
                    hold = -1.0;
                } else if (v.text && v.word == s.levels[static_cast<std::size_t>(2 * i + 1)].word) {
                    hold = 1.0;
                } else {
                    return fail(MSG_RSPLOT_TEXT_HOLD_LEVEL);
                }
            } else {
                hold = s.holdMode == 1 ? 1.0 : -1.0;
            }
            g_hold[static_cast<std::size_t>(i)] = hold;
            continue;
        }
        double low = kMissingValue, high = kMissingValue, sum = 0.0;
        INT4 count = 0;
        for (double x : designModelColumnValues(col))
            if (x != kMissingValue) {
                low = count == 0 ? x : std::min(low, x);
                high = count == 0 ? x : std::max(high, x);
                sum += x;
                ++count;
            }
        if (count == 0)
            return fail(MSG_MISSING_DATA);
        switch (s.holdMode) {
        case 1:
            hold = dataToPlot(i, high);
            break;
        case 2:
            hold = dataToPlot(i, low);
            break;
        case 3:
            hold = dataToPlot(i, sum / count);
            break;
        default: {
            if (i >= static_cast<INT4>(s.hold.size()))
                return fail(MSG_RSPLOT_HOLD_COUNT);
            const DesignPlotValue& v = s.hold[static_cast<std::size_t>(i)];
            if (v.text)
                return fail(s.factorial ? MSG_RSPLOT_TEXT_HOLD_LEVEL : MSG_CONSTANT_EXPECTED);
            hold = v.number;
        }
        }
        g_hold[static_cast<std::size_t>(i)] = hold;
    }
    if (mGetRCRowCtByRef(COLUMN_VARIABLE, responseColumn) != rows)
        return fail(MSG_OPT_RESPONSE_LENGTH);
    g_designModelGraphs = s.pairMode == 2 ? f * (f - 1) / 2 : 1;
    return g_designModelGraphs;
}

bool mFillDesignPlotMesh(INT4 g, INT4 offsets[3], INT4& nx, INT4& ny, INT4 columns[2]) {
    const DesignModelPlotSettings& s = g_DesignModelPlotSettings;
    // nothing prepared: no graph to draw
    if (g_designModelGraphs <= 0 || g < 1 || g > g_designModelGraphs || g_model.factors < 2 ||
        static_cast<INT4>(g_hold.size()) != g_model.factors)
        return false;
    INT4 first = g_pair[0], second = g_pair[1];
    if (s.pairMode == 2)
        mDesignPlotPair(g_model.factors, g, first, second);
    if (g_model.factorial && (g_model.textFactor[static_cast<std::size_t>(first)] ||
                              g_model.textFactor[static_cast<std::size_t>(second)]))
        return false;
    // the surface plot puts the pair's second factor on its first axis
    if (g_surface)
        std::swap(first, second);
    const INT4 axisFactor[2] = {first, second};
    double low[2], high[2];
    for (INT4 a = 0; a < 2; ++a) {
        const INT4 factor = axisFactor[a];
        double lo = kMissingValue, hi = kMissingValue;
        for (double x : designModelColumnValues(g_model.factorColumns[static_cast<std::size_t>(factor)]))
            if (x != kMissingValue) {
                lo = lo == kMissingValue ? x : std::min(lo, x);
                hi = hi == kMissingValue ? x : std::max(hi, x);
            }
        lo = dataToPlot(factor, lo);
        hi = dataToPlot(factor, hi);
        if (lo > hi)
            std::swap(lo, hi);
        const double userLow = a == 0 ? g_FrameSettings.axisMinimum[0] : g_FrameSettings.axisMinimum[1];
        const double userHigh = a == 0 ? g_FrameSettings.axisMaximum[0] : g_FrameSettings.axisMaximum[1];
        low[a] = userLow != kMissingValue ? userLow : lo;
        high[a] = userHigh != kMissingValue ? userHigh : hi;
        columns[a] = g_model.factorColumns[static_cast<std::size_t>(factor)];
    }
    nx = g_ContourSettings.meshCountX > 0 ? g_ContourSettings.meshCountX : 15;
    ny = g_ContourSettings.meshCountY > 0 ? g_ContourSettings.meshCountY : 15;
    const double dx = (high[0] - low[0]) / (nx - 1), dy = (high[1] - low[1]) / (ny - 1);
    DesignPlotMeshValues mesh;
    mesh.nx = nx;
    mesh.ny = ny;
    mesh.first = first;
    mesh.second = second;
    std::vector<double> x = g_hold;
    for (INT4 j = 0; j < ny; ++j)
        for (INT4 i = 0; i < nx; ++i) {
            const double xv = i == nx - 1 ? high[0] : low[0] + i * dx;
            const double yv = j == ny - 1 ? high[1] : low[1] + j * dy;
            x[static_cast<std::size_t>(first)] = xv;
            x[static_cast<std::size_t>(second)] = yv;
            mesh.x.push_back(xv);
            mesh.y.push_back(yv);
            mesh.z.push_back(evaluate(x));
        }
    const INT4 n = nx * ny;
    for (INT4 k = 0; k < 3; ++k) {
        INT4 area = 0;
        mAllocWorkArea(n, WORK_REAL, area);
        if (area <= 0 || mGetErrorCount() > 0)
            return false;
        const std::vector<double>& v = k == 0 ? mesh.x : k == 1 ? mesh.y : mesh.z;
        for (INT4 r = 0; r < n; ++r)
            g_CellStore.setReal(area + r, v[static_cast<std::size_t>(r)]);
        offsets[k] = area - 1;
    }
    g_lastMesh = std::move(mesh);
    return true;
}

const DesignPlotMeshValues& mLastDesignPlotMesh() {
    return g_lastMesh;
}

std::string mDesignPlotHoldNote() {
    const DesignModelPlotSettings& s = g_DesignModelPlotSettings;
    if (s.holdMode != 4 || g_model.factors <= 2)
        return "";
    std::string text = "Hold values:";
    for (INT4 i = 0; i < g_model.factors; ++i) {
        if (i == g_lastMesh.first || i == g_lastMesh.second)
            continue;
        const INT4 col = g_model.factorColumns[static_cast<std::size_t>(i)];
        std::string value = number6(g_hold[static_cast<std::size_t>(i)]);
        if (g_model.textFactor[static_cast<std::size_t>(i)] &&
            static_cast<INT4>(s.levels.size()) == 2 * g_model.factors)
            value =
                s.levels[static_cast<std::size_t>(2 * i + (g_hold[static_cast<std::size_t>(i)] > 0 ? 1 : 0))]
                    .word;
        text += " " + mColumnNameText(col) + ":" + value;
    }
    return text.substr(0, 255);
}

std::string mDesignPlotCovariatesNote() {
    if (g_DesignModelPlotSettings.holdMode != 4 || g_model.covariateColumns.empty())
        return "";
    std::string text = "Covariates:";
    for (std::size_t k = 0; k < g_model.covariateColumns.size(); ++k)
        text += " " + mColumnNameText(g_model.covariateColumns[k]) + ":" + number6(g_model.covariateHold[k]);
    return text.substr(0, 255);
}
