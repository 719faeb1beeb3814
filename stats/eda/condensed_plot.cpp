#include "stats/eda/condensed_plot.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/nice_step.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "stats/eda/char_boxplot.h"
#include "stats/eda/eda_support.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

constexpr INT4 kCondensedPlotMaxSubcommandLines = 10000;
constexpr INT4 kCondensedPlotTitleTemplate = 29092; // "Condensed Plot: %1 versus %2"
constexpr char kCondensedPlotWords[] = "LINECHARXBOUYBOU";
constexpr INT4 kCondensedPlotCodes[] = {1111, 1111, 2211, 2211};
constexpr double kMultipliers[] = {1, 1.5, 2, 2.5, 3, 4, 5, 7, 10};

struct CondensedSettings {
    INT4 y = 0, x = 0;
    CondensedPlotSpec spec;
    bool abort = false;
};
CondensedSettings K;

SubcommandStep takeCondensedPlotKeyword(SubcommandLine& line) {
    bool ok = true;
    const double a = mGetArgReal(1);
    switch (line.entry()) {
    case 1:
        ok = a >= 5 && a <= 40;
        if (ok)
            K.spec.lines = static_cast<INT4>(a);
        break;
    case 2:
        ok = a <= 10 && a >= 0;
        if (ok)
            K.spec.characters = static_cast<INT4>(a);
        break;
    default: {
        const double b = mGetArgReal(2);
        ok = b > a;
        if (ok && line.entry() == 3) {
            K.spec.xLow = a;
            K.spec.xHigh = b;
        } else if (ok) {
            K.spec.yLow = a;
            K.spec.yHigh = b;
        }
        break;
    }
    }
    if (ok)
        return SubcommandStep::Next;
    eda::line(" * Subcommand in error - ignored");
    if (mInputAtInteractiveTerminal())
        return SubcommandStep::Next;
    mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
    return SubcommandStep::Stop;
}

// The range of a scale: the given bounds, else the adjacent values, else the extremes.
bool scaleRange(const std::vector<double>& v, double givenLow, double givenHigh, double& low, double& high) {
    if (givenHigh > givenLow) {
        low = givenLow;
        high = givenHigh;
        return true;
    }
    std::vector<double> sorted = v;
    double median = 0, lh = 0, uh = 0, step = 0;
    INT4 lr = 0, ur = 0;
    mBoxplotSummary(sorted.data(), static_cast<INT4>(sorted.size()), median, lh, uh, low, high, lr, ur, step);
    if (high > low)
        return true;
    low = sorted.front();
    high = sorted.back();
    return high > low;
}

double truncFuzzy(double q) {
    return std::trunc(q * (1 + 1e-12));
}

std::string place(std::string line, INT4 column, const std::string& text) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size())
        line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
    return line;
}

} // namespace

std::vector<std::string> mCondensedPlotLines(std::vector<double> y, std::vector<double> x,
                                             const CondensedPlotSpec& spec, INT4& error) {
    std::vector<std::string> out;
    error = 0;
    INT4 lines = spec.lines, characters = spec.characters;
    if (lines == 0 || characters == 0)
        lines = characters = 10;
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
    if (!scaleRange(x, spec.xLow, spec.xHigh, xLow, xHigh)) {
        error = 19;
        return out;
    }
    double xStep = 0, multiplier = 0, unit = 0;
    INT4 positions = 0;
    mChooseNiceStep(xHigh, xLow, kMultipliers, 9, spec.graphWidth + 1, false, xStep, multiplier, unit,
                    positions);
    const double xFrom = std::floor(xLow / xStep) * xStep, xTo = std::ceil(xHigh / xStep) * xStep;
    // the pairs in ascending order of y, ties in their order
    std::vector<std::size_t> order(y.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return y[a] < y[b]; });
    if (!scaleRange(y, spec.yLow, spec.yHigh, yLow, yHigh)) {
        error = 19;
        return out;
    }
    double yStep = 0;
    mChooseNiceStep(yHigh, yLow, kMultipliers, 9, lines, true, yStep, multiplier, unit, positions);
    lines = std::min<INT4>(positions, 1000);
    if (!std::isfinite(yHigh / yStep) || !std::isfinite(yLow / yStep) || !std::isfinite(xHigh / xStep) ||
        !std::isfinite(xLow / xStep)) {
        error = 24;
        return out;
    }
    const double labelMultiplier = multiplier == 10 ? 1 : multiplier;
    const double top = std::ceil(yHigh / yStep);
    const double yFrom = std::floor(yLow / yStep) * yStep, yTo = top * yStep;
    const std::string indent(15, ' ');
    out.push_back(indent + eda::integer(lines, 3) + " line ," + eda::integer(characters, 3) +
                  " character plot");
    // bounds and steps that 6 decimals would show as 0 (data of tiny values) keep digits of
    // their own; a bound at 0 beside its step is rounding noise and stays 0.000000
    auto bound = [](double x, double step) {
        return std::fabs(x) > 1e-9 * std::fabs(step) ? eda::nonzero(x, 12, 6) : eda::fixed(x, 12, 6);
    };
    out.push_back(indent + " y from " + bound(yFrom, yStep) + " to " + bound(yTo, yStep) + "  step " +
                  eda::nonzero(yStep, 12, 6));
    out.push_back(indent + " x from " + bound(xFrom, xStep) + " to " + bound(xTo, xStep) + "  step " +
                  eda::nonzero(xStep, 12, 6));
    out.emplace_back();
    out.emplace_back();
    // the lines from the top: k, and whether it is the "-0" line
    double k = top > 0 ? top - 1 : top;
    bool negativeZero = top == 0;
    std::ptrdiff_t next = static_cast<std::ptrdiff_t>(order.size()) - 1;
    for (INT4 number = 1; next >= 0; ++number) {
        const bool last = number >= lines;
        const bool positive = !negativeZero && k >= 0;
        std::string text = positive ? "+" : "-";
        if (k == 0) {
            text = place(text, 4, "00)");
            if (characters > 1 && number + 3 <= lines)
                text = place(text, 7, std::string(11, '-'));
        } else {
            char number[400];
            std::snprintf(number, sizeof number, "%.0f", std::fabs(k) * labelMultiplier * 10);
            const std::string label = number;
            text = place(text, std::max<INT4>(2, 6 - static_cast<INT4>(label.size())), label);
        }
        const double floorOfLine = positive ? k * yStep : negativeZero ? -yStep : (k - 1) * yStep;
        INT4 previousColumn = 0;
        for (; next >= 0; --next) {
            const std::size_t i = order[static_cast<std::size_t>(next)];
            const double v = y[i];
            const bool belongs = last || (positive ? v >= floorOfLine : v > floorOfLine);
            if (!belongs)
                break;
            const double d = std::trunc(std::fabs(v / yStep - (negativeZero ? 0 : k)) * characters) + 1;
            const bool yOutside = !(d >= 1 && d <= 10);
            char mark = yOutside ? (last ? 'M' : 'P') : static_cast<char>('0' + static_cast<INT4>(d) - 1);
            INT4 column = 7;
            if (x[i] < xFrom) {
                mark = yOutside ? '*' : 'L';
            } else if (x[i] > xTo) {
                column = spec.rightLimit;
                mark = yOutside ? '*' : 'R';
            } else {
                column = static_cast<INT4>(truncFuzzy((x[i] - xFrom) / xStep)) + 7;
            }
            if (column == previousColumn)
                continue;
            previousColumn = column;
            text = place(text, column, std::string(1, mark));
        }
        out.push_back(text);
        if (negativeZero) {
            negativeZero = false;
            k = -1;
        } else if (k == 0) {
            negativeZero = true;
        } else {
            k -= 1;
        }
    }
    return out;
}

INT4 mReadCondensedPlot(CellStore&) {
    K = CondensedSettings{};
    mSetSeverityLevel(3);
    if (mGetArgCount() != 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        K.abort = true;
        return 0;
    }
    if (!eda::argumentsAreColumns(1, 2)) {
        K.abort = true;
        return 0;
    }
    K.y = mGetArgId(1);
    K.x = mGetArgId(2);
    if (mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end =
        eda::readSubcommands(kCondensedPlotWords, kCondensedPlotCodes, 4, kCondensedPlotMaxSubcommandLines,
                             takeCondensedPlotKeyword);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::OutOfLines)
        K.abort = true;
    return 0;
}

INT4 mExecCondensedPlot(CellStore&) {
    if (K.abort || mGetErrorCount() > 0)
        return 0;
    mImportantOutput();
    INT4 start = 2, right = std::min({g_SessionControl.iGraphWidth + 7, 130, mGetOutputWidth()});
    mBeginCharDisplay(start, right);
    K.spec.graphWidth = g_SessionControl.iGraphWidth;
    K.spec.rightLimit = right + 1;
    if (eda::refuseTextColumn(K.y) || eda::refuseTextColumn(K.x))
        return 0;
    const std::vector<double> y = eda::columnValues(K.y), x = eda::columnValues(K.x);
    if (std::find(y.begin(), y.end(), kMissingValue) != y.end() ||
        std::find(x.begin(), x.end(), kMissingValue) != x.end()) {
        eda::line(" * Preliminary version of CPLOT -");
        eda::line("   Missing data not allowed");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_GRADE_MSG);
        return 0;
    }
    if (y.empty() || x.empty()) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    if (y.size() < 5 || x.size() < 5) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return 0;
    }
    if (y.size() != x.size()) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return 0;
    }
    INT4 error = 0;
    const std::vector<std::string> lines = mCondensedPlotLines(y, x, K.spec, error);
    if (error != 0) {
        mQueueMessage(error, ERROR_GRADE_MSG);
        return 0;
    }
    const INT4 predictor[] = {K.x};
    mSetTitleOneVersusList(kCondensedPlotTitleTemplate, K.y, predictor, 1);
    mEchoPendingCommand();
    for (const std::string& text : lines)
        eda::line(text);
    eda::line("");
    return 0;
}
