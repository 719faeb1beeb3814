#include "stats/eda/char_boxplot.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "session/output_functions.h"
#include "stats/basic/basic_support.h"
#include "stats/eda/char_axis_scale.h"
#include "stats/eda/eda_support.h"
#include "stats/eda/hinges.h"
#include "stats/nonparametric/sign_interval.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr INT4 kCharBoxplotMaxSubcommandLines = 10000;
constexpr INT4 kMostSubscripts = 100;
constexpr char kCharBoxplotWords[] = "LINENOTCNONOLEVEBY  INCRSTARVERSFILE";
constexpr INT4 kCharBoxplotCodes[] = {1111, 111, 0, 1958, 1128, 1111, 1211, 111, 958};
enum : INT4 {
    CBOX_LINE = 1,
    CBOX_NOTC,
    CBOX_NONO,
    CBOX_LEVE,
    CBOX_BY,
    CBOX_INCR,
    CBOX_STAR,
    CBOX_VERS,
    CBOX_FILE
};

struct BoxplotSettings {
    INT4 column = 0, by = 0;
    std::vector<INT4> levels;
    bool levelsGiven = false;
    INT4 lines = 3;
    bool notch = false;
    double alpha = 0.1;
    double start = 1e30, end = -1e30, increment = 0;
    INT4 version = 0;
    INT4 width = 57;
    bool abort = false;
};
BoxplotSettings X;

double charBoxplotRoundHalfAway(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

SubcommandStep takeCharBoxplotKeyword(SubcommandLine& line) {
    const INT4 args = g_StatementState.iArgCount;
    switch (line.entry()) {
    case CBOX_LINE: {
        const double k = mGetArgReal(1);
        if (k == 1 || k == 3)
            X.lines = static_cast<INT4>(k);
        else
            eda::warningLine(std::string("* WARNING * ") +
                             mStringText(MSG_WARNING_INCORRECT_VALUE_SUBCOMMAND_IGNORED));
        break;
    }
    case CBOX_NOTC:
        if (args >= 1) {
            const double c = mGetArgReal(1);
            if (!(c / 100 < 1) || !(c > 0)) {
                eda::warningLine(std::string("* WARNING * ") +
                                 mStringText(MSG_WARNING_ERROR_IN_SUBCOMMAND_IGNORED));
                break;
            }
            X.alpha = 1 - c / 100;
        }
        X.notch = true;
        break;
    case CBOX_NONO:
        X.notch = false;
        break;
    case CBOX_LEVE: {
        std::vector<INT4> levels;
        INT4 values = args;
        if (args >= 1 && mGetArgKind(args) == ARG_COLUMN) {
            if (mGetArgId(args) != X.by || X.by == 0) {
                eda::warningLine(std::string("* WARNING * ") +
                                 mStringText(MSG_WARNING_ERROR_IN_SUBCOMMAND_IGNORED));
                break;
            }
            values = args - 1;
        }
        bool valid = values >= 1;
        for (INT4 i = 1; valid && i <= values; ++i) {
            const INT4 kind = mGetArgKind(i);
            if (kind != ARG_NUMBER && kind != ARG_CONSTANT) {
                valid = false;
                break;
            }
            const double v = mGetArgReal(i);
            const double r = charBoxplotRoundHalfAway(v);
            valid = v != kMissingValue && r >= -1000 && r <= 1000;
            levels.push_back(static_cast<INT4>(r));
        }
        if (!valid) {
            eda::warningLine(std::string("* WARNING * ") +
                             mStringText(MSG_WARNING_INVALID_LEVEL_SUBCOMMAND_IGNORED));
            break;
        }
        X.levels = levels;
        X.levelsGiven = true;
        break;
    }
    case CBOX_BY:
        X.by = mGetArgId(1);
        break;
    case CBOX_INCR:
        X.increment = mGetArgReal(1) / 10;
        break;
    case CBOX_STAR: {
        const double a = mGetArgReal(1);
        if (args >= 2) {
            const double b = mGetArgReal(2);
            if (b < a) {
                X.start = 1e30;
                X.end = -1e30;
                eda::warningLine("* WARNING * Start bound greater than end");
                eda::warningLine("            bound -- subcommand ignored");
                break;
            }
            X.end = b;
        }
        X.start = a;
        break;
    }
    case CBOX_VERS:
        X.version = args >= 1 ? mGetArgInteger(1) : 0;
        break;
    case CBOX_FILE:
        eda::warningLine(std::string("* WARNING * ") +
                         mStringText(MSG_WARNING_OPTION_AVAILABLE_ONLY_FOR_GRAPHICS));
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

// The distinct rounded subscripts, ascending; false after a refused subscript.
bool collectSubscripts(const std::vector<double>& subscripts, std::vector<INT4>& list) {
    for (const double s : subscripts) {
        if (s == kMissingValue)
            continue;
        const double r = charBoxplotRoundHalfAway(s);
        if (s < -1000.5 || s > 1000.5 || std::fabs(s - r) > 0.09) {
            mQueueMessage(MSG_ILLEGAL_SUBSCRIPT, ERROR_MSG);
            return false;
        }
        const INT4 v = static_cast<INT4>(r);
        const auto at = std::lower_bound(list.begin(), list.end(), v);
        if (at != list.end() && *at == v)
            continue;
        if (static_cast<INT4>(list.size()) >= kMostSubscripts) {
            eda::warningLine("* No more than " + std::to_string(kMostSubscripts) +
                             " distinct subscripts allowed");
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return false;
        }
        list.insert(at, v);
    }
    return true;
}

std::string nameOf(INT4 column) {
    return mVariableName(COLUMN_VARIABLE, column);
}

std::string levelField(INT4 level) {
    return eda::integer(level, 8);
}

INT4 labelDecimals(double increment) {
    INT4 digits = 1, decimals = 0;
    mFormatNumberEngine(increment, 1, digits, decimals);
    return std::max<INT4>(decimals, 0);
}

} // namespace

void mBoxplotSummary(double* x, const INT4& n, double& median, double& lowerHinge, double& upperHinge,
                     double& lowerAdjacent, double& upperAdjacent, INT4& lowerRank, INT4& upperRank,
                     double& step) {
    if (n < 1)
        return;
    std::sort(x, x + n);
    mHingesAndAdjacentValues(x, n, median, lowerHinge, upperHinge, lowerAdjacent, upperAdjacent, lowerRank,
                             upperRank, step);
}

void mMedianNotchLimits(const double* x, const INT4& n, const double& alpha, const double& median,
                        double& low, double& high) {
    if (n < 2) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    double achieved[2] = {0, 0};
    INT4 d = 0, status = 0;
    double w = 0;
    mFindSignIntervalPosition(n, 1 - alpha, achieved, d, status, w);
    auto at = [x](INT4 i) { return x[i - 1]; };
    if (status == SIGN_INTERPOLATED && d >= 1 && d + 1 <= n) {
        low = w * at(d + 1) + (1 - w) * at(d);
        high = w * at(n - d) + (1 - w) * at(n - d + 1);
    } else if (status == SIGN_HIGHEST_REACHED && d >= 1 && d <= n) {
        low = at(d);
        high = at(n - d + 1);
    } else {
        low = high = median;
    }
}

std::vector<std::string> mCharBoxLines(std::vector<double> values, const CharBoxAxis& axis, INT4 lines,
                                       bool notch, double alpha, const std::string& label) {
    const INT4 n = static_cast<INT4>(values.size());
    double median = 0, lh = 0, uh = 0, la = 0, ua = 0, step = 0;
    INT4 lr = 0, ur = 0;
    mBoxplotSummary(values.data(), n, median, lh, uh, la, ua, lr, ur, step);
    double notchLow = median, notchHigh = median;
    if (notch && n >= 2)
        mMedianNotchLimits(values.data(), n, alpha, median, notchLow, notchHigh);
    const INT4 lastColumn = 11 + axis.last - axis.first;
    auto column = [&](double y) {
        // a value far off the axis stays off it without overflowing the column number
        const double r = mRoundToMultiple((y - axis.reference) / axis.increment - axis.first + 1, 1.0);
        return 10 + static_cast<INT4>(std::clamp(r, -1.0e6, 1.0e6));
    };
    std::string text;
    auto put = [&](INT4 col, char c) {
        if (col < 11 || col > lastColumn)
            return;
        if (static_cast<INT4>(text.size()) < col)
            text.resize(static_cast<std::size_t>(col), ' ');
        text[static_cast<std::size_t>(col - 1)] = c;
    };
    auto segment = [&](INT4 from, INT4 to, char c) {
        for (INT4 col = std::max<INT4>(from, 11); col <= std::min(to, lastColumn); ++col)
            put(col, c);
    };
    std::vector<std::string> out;
    text.clear();
    if (lines == 3) {
        segment(column(lh), column(uh), '-');
        out.push_back(text);
        text.clear();
    }
    if (!label.empty())
        text = label;
    segment(column(la), column(lh) - 1, '-');
    segment(column(uh), column(ua), '-');
    for (const double v : values) {
        if (v < la)
            put(column(v), v < lh - 2 * step ? 'O' : '*');
        if (v > ua)
            put(column(v), v > uh + 2 * step ? 'O' : '*');
    }
    put(column(lh), 'I');
    put(column(uh), 'I');
    if (notch && n > 1) {
        put(column(notchLow), '(');
        put(column(notchHigh), ')');
    }
    put(column(median), '+');
    out.push_back(text);
    if (lines == 3)
        out.push_back(out.front());
    return out;
}

std::vector<std::string> mCharBoxAxisLines(const CharBoxAxis& axis, const std::string& name) {
    std::string ticks(10, ' ');
    for (INT4 i = axis.first; i <= axis.last; ++i)
        ticks += i % 10 == 0 ? '+' : '-';
    ticks += " " + name;
    const INT4 m = ((axis.first % 10) + 10) % 10;
    std::string labels(static_cast<std::size_t>(11 - (m == 0 ? 10 : m)), ' ');
    const INT4 decimals = labelDecimals(axis.increment);
    for (INT4 i = axis.first; i <= axis.last; ++i) {
        if (i % 10 != 0)
            continue;
        double v = i * axis.increment + axis.reference;
        if (std::fabs(v) < 0.01 * axis.increment)
            v = 0;
        labels += "  " + eda::fixed(v, 8, decimals);
    }
    return {ticks, labels};
}

INT4 mReadCharBoxplot(CellStore&) {
    X = BoxplotSettings{};
    X.width = g_SessionControl.iGraphWidth;
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 1 || count > 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        X.abort = true;
        return 0;
    }
    if (count == 2) {
        mPutErrorText(mStringText(MSG_USE_BY_SUBCOMMAND));
        X.abort = true;
        return 0;
    }
    if (!eda::argumentsAreColumns(1, 1)) {
        X.abort = true;
        return 0;
    }
    X.column = mGetArgId(1);
    if (mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end = eda::readSubcommands(kCharBoxplotWords, kCharBoxplotCodes, 9,
                                                   kCharBoxplotMaxSubcommandLines, takeCharBoxplotKeyword);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::OutOfLines)
        X.abort = true;
    return 0;
}

INT4 mExecCharBoxplot(CellStore&) {
    if (X.abort || mGetErrorCount() > 0)
        return 0;
    INT4 start = 9, right = std::min({X.width + 10, 130, mGetOutputWidth()});
    mBeginCharDisplay(start, right);
    if (eda::refuseTextColumn(X.column))
        return 0;
    const std::vector<double> data = eda::columnValues(X.column);
    if (data.empty()) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    if (X.levelsGiven && X.by == 0) {
        mPutErrorText(mStringText(MSG_MUST_USE_BY_SUBCOMMAND_WITH_LEVELS));
        return 0;
    }
    std::vector<double> subscripts;
    std::vector<INT4> levels = X.levels;
    if (X.by != 0) {
        if (eda::refuseTextColumn(X.by))
            return 0;
        subscripts = eda::columnValues(X.by);
        if (subscripts.empty()) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return 0;
        }
        if (subscripts.size() != data.size()) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return 0;
        }
        if (!X.levelsGiven && !collectSubscripts(subscripts, levels))
            return 0;
    }
    // the kept values with the number of their level (from 1)
    std::vector<double> kept;
    std::vector<std::size_t> levelOf;
    INT4 other = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == kMissingValue)
            continue;
        if (X.by == 0) {
            kept.push_back(data[i]);
            levelOf.push_back(0);
            continue;
        }
        if (subscripts[i] == kMissingValue)
            continue;
        const INT4 s = static_cast<INT4>(charBoxplotRoundHalfAway(subscripts[i]));
        const auto at = std::find(levels.begin(), levels.end(), s);
        if (at == levels.end()) {
            ++other;
            continue;
        }
        kept.push_back(data[i]);
        levelOf.push_back(static_cast<std::size_t>(at - levels.begin()));
    }
    if (other > 0)
        eda::line("NOTE -- " + eda::integer(other, 5) + " observations with other subscripts.");
    if (kept.size() < 2) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return 0;
    }
    if (levels.empty())
        levels.push_back(1);
    eda::line("");
    mImportantOutput();
    mEchoPendingCommand();
    // the axis over all kept values
    double low = X.start, high = X.end;
    if (low == 1e30)
        low = *std::min_element(kept.begin(), kept.end());
    if (high == -1e30)
        high = *std::max_element(kept.begin(), kept.end());
    CharBoxAxis axis;
    INT4 positions = X.width;
    axis.increment = X.increment;
    mChooseCharAxisScale(X.start != 1e30 ? 1 : 0, low, high, positions, axis.increment, axis.reference,
                         axis.first, axis.last);
    if (X.by != 0)
        eda::line(nameOf(X.by));
    const bool labelled = levels.size() > 1;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        std::vector<double> values;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (levelOf[i] == l)
                values.push_back(kept[i]);
        eda::line("");
        if (values.empty()) {
            if (labelled) {
                if (X.lines == 3)
                    eda::line("");
                eda::line(levelField(levels[l]));
                if (X.lines == 3)
                    eda::line("");
            }
            continue;
        }
        for (const std::string& text : mCharBoxLines(values, axis, X.lines, X.notch, X.alpha,
                                                     labelled ? levelField(levels[l]) : std::string()))
            eda::line(text);
        if (mGetErrorCount() > 0)
            return 0;
    }
    for (const std::string& text : mCharBoxAxisLines(axis, nameOf(X.column)))
        eda::line(text);
    eda::line("");
    return 0;
}
