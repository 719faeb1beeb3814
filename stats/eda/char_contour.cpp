#include "stats/eda/char_contour.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "stats/basic/basic_support.h"
#include "stats/eda/eda_support.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr INT4 kCharContourMaxSubcommandLines = 5000;
constexpr char kCharContourWords[] = "BLANYSTAYINC";
constexpr INT4 kCharContourCodes[] = {0, 1211, 1111};

struct CharContourSettings {
    INT4 z = 0, x = 0, y = 0;
    double start = 0, end = 0, increment = 0;
    bool startGiven = false, endGiven = false, incrementGiven = false;
    bool blank = false;
    bool abort = false;
};
CharContourSettings W;

double charContourRoundHalfAway(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

double charContourNice(double d) {
    static constexpr double kSteps[] = {1, 1.2, 1.5, 1.6, 2, 2.5, 3, 3.5, 4, 5, 6, 7, 8, 10};
    int k = -9;
    for (int tries = 0; tries < 50 && k < 40 && !(d < std::pow(10.0, k)); ++tries)
        ++k;
    const double p = std::pow(10.0, k - 1);
    for (const double s : kSteps)
        if (s >= d / p)
            return p * s;
    return p * 10;
}

INT4 decimalsOf(double x, INT4 significant, INT4* integerDigits = nullptr) {
    INT4 digits = 1, decimals = 0;
    mFormatNumberEngine(x, significant, digits, decimals);
    if (integerDigits != nullptr)
        *integerDigits = digits;
    return std::max<INT4>(decimals, 0);
}

SubcommandStep takeCharContourKeyword(SubcommandLine& line) {
    switch (line.entry()) {
    case 1:
        W.blank = true;
        break;
    case 2:
        W.start = mGetArgReal(1);
        W.startGiven = true;
        if (g_StatementState.iArgCount >= 2) {
            W.end = mGetArgReal(2);
            W.endGiven = true;
            if (!(W.end > W.start))
                W.startGiven = W.endGiven = false;
        }
        break;
    default:
        W.increment = mGetArgReal(1);
        W.incrementGiven = W.increment > 0;
        break;
    }
    return SubcommandStep::Next;
}

struct Axis {
    double step = 0, reference = 0;
    INT4 low = 0, high = 0;
};

bool layoutAxis(double minimum, double maximum, double step, Axis& a) {
    if ((maximum - minimum) / step > 1000 || std::max(-minimum, maximum) / step > 30000)
        return false;
    a.step = step;
    a.reference = std::trunc((minimum - 10 * step) / (10 * step)) * 10 * step;
    a.low = static_cast<INT4>(charContourRoundHalfAway((minimum - a.reference) / step));
    a.high = static_cast<INT4>(charContourRoundHalfAway((maximum - a.reference) / step));
    return a.high - a.low + 1 > 1;
}

// The smallest step between consecutive values above the tolerance; 0 when none.
double smallestStep(const std::vector<double>& v, double tolerance) {
    double step = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const double d = v[i] - v[i - 1];
        if (d > tolerance && (step == 0 || d < step))
            step = d;
    }
    return step;
}

void charContourPlace(std::string& line, INT4 column, const std::string& text) {
    const std::size_t at = static_cast<std::size_t>(std::max<INT4>(column, 1) - 1);
    if (line.size() < at + text.size())
        line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

std::string charContourName8(INT4 column) {
    std::string n = mVariableName(COLUMN_VARIABLE, column);
    n.resize(8, ' ');
    return n;
}

} // namespace

void mChooseContourGridAxis(const double& minimum, const double& maximum, const INT4& positions,
                            double& increment, double& reference, INT4& low, INT4& high) {
    const INT4 N = positions;
    double d =
        charContourNice(std::max({std::fabs(maximum) * 0.0001, 1.0E-8, (maximum - minimum) / (N + 0.001)}));
    for (int guard = 0; guard < 5000; ++guard) {
        reference = charContourRoundHalfAway((maximum - (N + 10) * d) / (10 * d)) * 10 * d;
        low = 2 * static_cast<INT4>(std::trunc(charContourRoundHalfAway((minimum - reference) / d) / 2));
        high =
            2 * static_cast<INT4>(std::trunc((charContourRoundHalfAway((maximum - reference) / d) + 1) / 2));
        if (high - low + 1 <= N)
            break;
        d = charContourNice(d * 1.01);
    }
    if (std::fabs(low * d + reference - minimum) > 1.0E-12)
        low = static_cast<INT4>(std::trunc((minimum - reference) / d + 1));
    if (std::fabs(high * d + reference - maximum) > 1.0E-12)
        high = static_cast<INT4>(std::trunc((maximum - reference) / d));
    increment = d;
}

INT4 mMakeContourGrid(CellStore&) {
    mSetSeverityLevel(3);
    if (mGetErrorCount() > 0) // the statement's scan refused it (extra text after the arguments)
        return 0;
    const INT4 count = mGetArgCount();
    if (count != 2 && count != 4 && count != 6) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    if (mGetArgKind(1) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        return 0;
    }
    double xmin = -1, xmax = 1, ymin = -1, ymax = 1;
    INT4 yArg = 2;
    const INT4 errors = mGetErrorCount();
    if (count == 4 && mGetArgKind(2) == ARG_COLUMN) {
        ymin = mGetArgReal(3);
        ymax = mGetArgReal(4);
    } else if (count >= 4) {
        xmin = mGetArgReal(2);
        xmax = mGetArgReal(3);
        yArg = 4;
        if (count == 6) {
            ymin = mGetArgReal(5);
            ymax = mGetArgReal(6);
        }
    }
    if (mGetErrorCount() != errors)
        return 0;
    if (mGetArgKind(yArg) != ARG_COLUMN || !(xmin < xmax) || !(ymin < ymax)) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return 0;
    }
    double xinc = 0, xref = 0, yinc = 0, yref = 0;
    INT4 xlow = 0, xhigh = 0, ylow = 0, yhigh = 0;
    mChooseContourGridAxis(xmin, xmax, 2 * g_SessionControl.iGraphHeight, xinc, xref, xlow, xhigh);
    mChooseContourGridAxis(ymin, ymax, g_SessionControl.iGraphWidth, yinc, yref, ylow, yhigh);
    std::vector<double> xs, ys;
    for (INT4 i = xlow; i <= xhigh; i += 2)
        for (INT4 j = ylow; j <= yhigh; ++j) {
            xs.push_back(i * xinc + xref);
            ys.push_back(j * yinc + yref);
        }
    const INT4 n = static_cast<INT4>(xs.size());
    if (mStoreColumn(mGetArgId(1), xs.data(), n))
        mStoreColumn(mGetArgId(yArg), ys.data(), n);
    return 0;
}

INT4 mReadCharContour(CellStore&) {
    W = CharContourSettings{};
    mSetSeverityLevel(3);
    if (mGetArgCount() != 3) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        W.abort = true;
        return 0;
    }
    if (!eda::argumentsAreColumns(1, 3)) {
        W.abort = true;
        return 0;
    }
    W.z = mGetArgId(1);
    W.x = mGetArgId(2);
    W.y = mGetArgId(3);
    if (mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end = eda::readSubcommands(kCharContourWords, kCharContourCodes, 3,
                                                   kCharContourMaxSubcommandLines, takeCharContourKeyword);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::OutOfLines)
        W.abort = true;
    return 0;
}

INT4 mExecCharContour(CellStore&) {
    if (W.abort || mGetErrorCount() > 0)
        return 0;
    mImportantOutput();
    for (const INT4 c : {W.z, W.x, W.y})
        if (eda::refuseTextColumn(c))
            return 0;
    const std::vector<double> z = eda::columnValues(W.z), x = eda::columnValues(W.x),
                              y = eda::columnValues(W.y);
    if (z.empty() || x.empty() || y.empty()) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    if (z.size() < 4 || x.size() < 4 || y.size() < 4) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return 0;
    }
    if (z.size() != x.size() || z.size() != y.size()) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return 0;
    }
    if (std::find(x.begin(), x.end(), kMissingValue) != x.end() ||
        std::find(y.begin(), y.end(), kMissingValue) != y.end()) {
        mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
        return 0;
    }
    for (std::size_t i = 1; i < x.size(); ++i)
        if (x[i] < x[i - 1] || (x[i] == x[i - 1] && y[i] < y[i - 1])) {
            mPutErrorText(mStringText(MSG_VALUES_OUT_OF_ORDER_IN_X_COLUMNS));
            return 0;
        }
    const double ymin = *std::min_element(y.begin(), y.end()), ymax = *std::max_element(y.begin(), y.end());
    const double xStep = smallestStep(x, std::max(-x.front(), x.back()) * 1.0E-12 * 10);
    const double yStep = smallestStep(y, std::max(-ymin, ymax) * 1.0E-12 * 10);
    Axis ax, ay;
    if (xStep <= 0 || yStep <= 0 || !layoutAxis(x.front(), x.back(), xStep, ax) ||
        !layoutAxis(ymin, ymax, yStep, ay)) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return 0;
    }
    const INT4 xCount = ax.high - ax.low + 1, yCount = ay.high - ay.low + 1;
    if (mGetOutputWidth() < yCount + 10 || (xCount > 2 * g_SessionControl.iGraphHeight && xCount > 100)) {
        mPutErrorText(mStringText(MSG_PLOT_WIDTH_TOO_WIDE_FOR_OUTPUT_WIDTH));
        return 0;
    }
    mEchoPendingCommand();
    // the levels
    double zmin = 1e300, zmax = -1e300;
    for (const double v : z)
        if (v != kMissingValue) {
            zmin = std::min(zmin, v);
            zmax = std::max(zmax, v);
        }
    if (zmin > zmax)
        zmin = zmax = 0;
    double start = W.startGiven ? W.start : zmin;
    double end = W.endGiven ? W.end : zmax;
    end = std::max(end, start);
    bool automatic = !W.incrementGiven;
    double inc = automatic ? (end - start) / 11 : W.increment;
    inc = std::max({inc, 1.0E-10, end * 0.0001, -start * 0.0001});
    INT4 levels = 0;
    const double dataStart = start;
    for (int guard = 0; guard < 5000; ++guard) {
        if (automatic)
            inc = charContourNice(inc);
        if (!W.startGiven) {
            double k = std::trunc(dataStart / inc);
            if (dataStart < -0.01 * inc)
                k -= 1;
            start = k * inc;
        }
        levels = static_cast<INT4>(std::trunc((end - start) / inc)) + 1;
        if (levels < (automatic ? 12 : 52))
            break;
        if (!automatic) {
            eda::warningLine(std::string("* NOTE * ") +
                             mStringText(MSG_NOTE_SPECIFIED_INCREMENT_DOES_NOT_COVER));
            automatic = true;
        }
        inc *= 1.01;
    }
    mLinePageControl(ax.high - ax.low + 7);
    eda::line("");
    const double other = std::max({-end, 1.0E-7, start});
    INT4 otherDigits = 1, endDigits = 1;
    const INT4 decimals = std::min(decimalsOf(inc, 2), decimalsOf(other, 6, &otherDigits));
    decimalsOf(end, 6, &endDigits);
    const INT4 width =
        std::min<INT4>(std::max({endDigits, 1, otherDigits}) + decimals + 2 + (decimals == 0 ? 1 : 0), 8);
    const INT4 perLine = mGetOutputWidth() < 6 * width + 22 ? 2 : 3;
    char separator = ',';
    mGetOutputListSeparatorByRef(separator);
    std::string legend;
    INT4 legendLines = 0;
    for (INT4 i = 0; i < 26 && legendLines < 100; ++i) {
        const double value = start + 2 * i * inc;
        if (!legend.empty())
            legend += "     ";
        legend += std::string(1, static_cast<char>(65 + i)) + " =" + eda::fixed(value, width, decimals) +
                  separator + eda::fixed(value + inc, width, decimals);
        const bool lastEntry = 2 * (i + 1) >= levels;
        if ((i + 1) % perLine == 0 || lastEntry) {
            eda::line(legend);
            legend.clear();
            ++legendLines;
        }
        if (lastEntry)
            break;
    }
    eda::line("");
    // the plot: X down the page from its largest value, Y across
    const INT4 xDecimals = decimalsOf(ax.step, 2);
    bool nameWritten = false;
    std::ptrdiff_t next = static_cast<std::ptrdiff_t>(z.size()) - 1;
    for (INT4 P = ax.high; P >= ax.low; --P) {
        std::string text;
        if (((P % 5) + 5) % 5 == 0) {
            charContourPlace(text, 1, eda::fixed(P * ax.step + ax.reference, 8, xDecimals));
            charContourPlace(text, 9, "+");
        } else if (!nameWritten && ((P % 5) + 5) % 5 == 3) {
            nameWritten = true;
            charContourPlace(text, 1, charContourName8(W.x));
            charContourPlace(text, 9, "-");
        } else {
            charContourPlace(text, 9, "-");
        }
        for (INT4 examined = 0; next >= 0 && examined < 32000; --next, ++examined) {
            const std::size_t i = static_cast<std::size_t>(next);
            const INT4 line = static_cast<INT4>(charContourRoundHalfAway((x[i] - ax.reference) / ax.step));
            if (line > P) {
                mPutInternalError("CONTOUR ", "404000");
                continue;
            }
            if (line < P)
                break;
            const INT4 column =
                static_cast<INT4>(charContourRoundHalfAway((y[i] - ay.reference) / ay.step)) - ay.low + 11;
            const double v = z[i];
            char mark = ' ';
            if (v == kMissingValue || v > end) {
                mark = '+';
            } else if (v < start) {
                mark = '-';
            } else {
                const INT4 b = static_cast<INT4>(std::trunc((v - start) / inc));
                if (b % 2 == 0)
                    mark = static_cast<char>(65 + std::min<INT4>(b / 2, 25));
                else if (W.blank)
                    mark = ' ';
                else
                    mark = b % 4 == 1 ? ',' : '.';
            }
            charContourPlace(text, column, std::string(1, mark));
        }
        eda::line(text);
    }
    std::string axis(10, ' ');
    for (INT4 j = ay.low; j <= ay.high; ++j)
        axis += j % 10 == 0 ? '+' : '-';
    eda::line(axis + " " + mVariableName(COLUMN_VARIABLE, W.y));
    const INT4 yDecimals = decimalsOf(ay.step, 2);
    const INT4 r = ay.low % 10 == 0 ? 10 : ((ay.low % 10) + 10) % 10;
    std::string labels(static_cast<std::size_t>(11 - r), ' ');
    for (INT4 j = ay.low; j <= ay.high; ++j)
        if (j % 10 == 0)
            labels += "  " + eda::fixed(j * ay.step + ay.reference, 8, yDecimals);
    eda::line(labels);
    eda::line("");
    return 0;
}
