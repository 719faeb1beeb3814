#include "stats/eda/char_scatter.h"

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
#include "stats/basic/basic_support.h"
#include "stats/eda/char_axis_scale.h"
#include "stats/eda/eda_support.h"
#include "stats/eda/text_argument.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr INT4 kCharScatterMaxSubcommandLines = 5000;
constexpr char kCharScatterWords[] = "LINECURVXINCXSTAYINCYSTASYMBCOLOFILETITLFOOTXLABYLAB";
constexpr INT4 kCharScatterCodes[] = {10958,
                                      10958,
                                      1111,
                                      1211,
                                      1111,
                                      1211,
                                      PATTERN_OWN_SCAN,
                                      10958,
                                      10958,
                                      PATTERN_OWN_SCAN,
                                      PATTERN_OWN_SCAN,
                                      PATTERN_OWN_SCAN,
                                      PATTERN_OWN_SCAN};
enum : INT4 {
    CPLT_LINE = 1,
    CPLT_CURV,
    CPLT_XINC,
    CPLT_XSTA,
    CPLT_YINC,
    CPLT_YSTA,
    CPLT_SYMB,
    CPLT_COLO,
    CPLT_FILE,
    CPLT_TITL,
    CPLT_FOOT,
    CPLT_XLAB,
    CPLT_YLAB
};

struct PlotState {
    INT4 kind = CHAR_PLOT;
    std::vector<INT4> ys, xs; // the (Y, X) pairs
    INT4 third = 0;           // the letter or Z column
    double xinc = 0, yinc = 0;
    double hmin = 1e30, hmax = -1e30, vmin = 1e30, vmax = -1e30;
    char symbol = '*';
    std::vector<std::string> titles, footnotes;
    std::string xlabel, ylabel;
    bool abort = false;
};
PlotState G;

double charScatterRoundHalfAway(double v) {
    return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
}

// The quoted text of the current subcommand line; false when the reading must stop.
bool readText(SubcommandLine& line, std::string& text, INT4& length, INT4 capacity) {
    INT4 error = 0, end = 0;
    text.clear();
    mReadTextArgument(0, capacity, text, length, error, end);
    if (error != 0 && end != 0 && mInputAtInteractiveTerminal())
        end = 0;
    line.last = end;
    if (error != 0 && !mInputAtInteractiveTerminal())
        return false;
    if (error != 0)
        length = 0;
    text.resize(static_cast<std::size_t>(std::max<INT4>(length, 0)));
    return true;
}

void bounds(double& low, double& high) {
    low = mGetArgReal(1);
    if (g_StatementState.iArgCount < 2)
        return;
    const double end = mGetArgReal(2);
    if (end < low) {
        low = 1e30;
        high = -1e30;
        eda::warningLine(std::string("* WARNING * ") + mStringText(MSG_WARNING_START_BOUND_GREATER_THAN_END));
        return;
    }
    high = end;
}

SubcommandStep takeCharScatterKeyword(SubcommandLine& line) {
    std::string text;
    INT4 length = 0;
    switch (line.entry()) {
    case CPLT_LINE:
    case CPLT_CURV:
    case CPLT_COLO:
    case CPLT_FILE:
        eda::warningLine(std::string("* WARNING * ") +
                         mStringText(MSG_WARNING_OPTION_AVAILABLE_ONLY_FOR_GRAPHICS));
        break;
    case CPLT_XINC:
        G.xinc = mGetArgReal(1) / 10;
        break;
    case CPLT_XSTA:
        bounds(G.hmin, G.hmax);
        break;
    case CPLT_YINC:
        G.yinc = mGetArgReal(1) / 10;
        break;
    case CPLT_YSTA:
        bounds(G.vmin, G.vmax);
        break;
    case CPLT_SYMB:
        if (G.kind != CHAR_PLOT) {
            eda::warningLine("* WARNING * SYMBOL subcommand available only,");
            eda::warningLine("            for PLOT and GPLOT commands.");
            line.last = mIsSubcommandListEnded();
            break;
        }
        if (!readText(line, text, length, 1))
            return SubcommandStep::Stop;
        if (length < 1)
            eda::warningLine(std::string("* WARNING * ") + mStringText(MSG_WARNING_INVALID_SYMBOL_IGNORED));
        else
            G.symbol = text[0];
        break;
    case CPLT_TITL:
    case CPLT_FOOT: {
        std::vector<std::string>& list = line.entry() == CPLT_TITL ? G.titles : G.footnotes;
        const std::size_t most = line.entry() == CPLT_TITL ? 3 : 2;
        if (list.size() >= most) {
            const INT4 text = line.entry() == CPLT_TITL ? MSG_WARNING_MAXIMUM_NUMBER_OF_TITLES_IGNORED
                                                        : MSG_WARNING_MAXIMUM_NUMBER_OF_FOOTERS_IGNORED;
            eda::warningLine(
                "* WARNING * " +
                mFormatMessagePlaceholders(mStringText(text), {eda::integer(static_cast<INT4>(most), 2)}));
            line.last = mIsSubcommandListEnded();
            break;
        }
        if (!readText(line, text, length, 512))
            return SubcommandStep::Stop;
        if (length > 0)
            list.push_back(text);
        break;
    }
    case CPLT_XLAB:
    case CPLT_YLAB:
        if (!readText(line, text, length, 512))
            return SubcommandStep::Stop;
        if (length > 0)
            (line.entry() == CPLT_XLAB ? G.xlabel : G.ylabel) = text;
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

struct Point {
    double y, x, l;
    INT4 ypos = 0, xpos = 0;
};

// x and d decimals as the tick labels show it: 0 when its magnitude is below 0.01 x unit
std::string tick(double v, double unit, INT4 decimals) {
    if (std::fabs(v) < 0.01 * unit)
        v = 0;
    return eda::fixed(v, 8, decimals);
}

INT4 decimalsFor(double x, INT4 significant) {
    INT4 digits = 1, decimals = 0;
    mFormatNumberEngine(x, significant, digits, decimals);
    return std::max<INT4>(decimals, 0);
}

std::string padded8(const std::string& text) {
    std::string t = text;
    t.resize(((t.size() + 7) / 8) * 8, ' ');
    return t;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

void charScatterPlace(std::string& line, INT4 column, const std::string& text) {
    const std::size_t at = static_cast<std::size_t>(std::max<INT4>(column, 1) - 1);
    if (line.size() < at + text.size())
        line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

// A title or label centred over first..last
std::string centred(const std::string& text, INT4 first, INT4 last) {
    const std::string t = padded8(text);
    INT4 start = 0, shown = 0;
    mCentreTextSpan(t, static_cast<INT4>(t.size()), first, last, false, start, shown);
    std::string out;
    charScatterPlace(out, start, t.substr(0, static_cast<std::size_t>(std::max<INT4>(shown, 0))));
    return trimRight(out);
}

std::string charScatterName8(INT4 column) {
    std::string n = mVariableName(COLUMN_VARIABLE, column);
    n.resize(8, ' ');
    return n;
}

} // namespace

char mChooseCharPlotSymbol(INT4 kind, char symbol, double value, INT4 count) {
    if (count < 1) {
        mPutInternalError("OPLOTS  ", "293800");
        return '?';
    }
    if (count >= 10)
        return '+';
    if (count >= 2)
        return static_cast<char>('0' + count);
    if (kind == CHAR_PLOT)
        return symbol;
    if (kind == CHAR_LETTER_PLOT || kind == CHAR_MULTIPLE_PLOT) {
        if (value == kMissingValue)
            return '*';
        double r = std::fmod(value, 26.0);
        for (int i = 0; i < 2 && r <= 0.5; ++i)
            r += 26;
        const double code = 64 + charScatterRoundHalfAway(r);
        return code >= 65 && code <= 90 ? static_cast<char>(code) : '*';
    }
    if (kind == CHAR_THREE_VARIABLE_PLOT) {
        if (value == kMissingValue)
            return '*';
        static constexpr char kMarks[] = {'0', '.', '/', 'X'};
        const INT4 c = static_cast<INT4>(value);
        if (c < 1 || c > 4) {
            mPutInternalError("OPLOTS  ", "299800");
            return '?';
        }
        return kMarks[c - 1];
    }
    mPutInternalError("OPLOTS  ", "298200");
    return '?';
}

INT4 mReadCharPlot(INT4 kind) {
    G = PlotState{};
    G.kind = kind;
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count >= 2 && !eda::argumentsAreColumns(1, count)) {
        G.abort = true;
        return 0;
    }
    const bool countOk = kind == CHAR_PLOT            ? count == 2
                         : kind == CHAR_MULTIPLE_PLOT ? count >= 4 && count <= 18 && count % 2 == 0
                                                      : count == 3;
    if (!countOk) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        G.abort = true;
        return 0;
    }
    const INT4 pairs = kind == CHAR_MULTIPLE_PLOT ? count / 2 : 1;
    for (INT4 k = 1; k <= pairs; ++k) {
        G.ys.push_back(mGetArgId(2 * k - 1));
        G.xs.push_back(mGetArgId(2 * k));
    }
    if (kind == CHAR_LETTER_PLOT || kind == CHAR_THREE_VARIABLE_PLOT)
        G.third = mGetArgId(3);
    if (mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end = eda::readSubcommands(kCharScatterWords, kCharScatterCodes, 13,
                                                   kCharScatterMaxSubcommandLines, takeCharScatterKeyword);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Stopped || end == SubcommandEnd::OutOfLines)
        G.abort = true;
    return 0;
}

namespace {

// The plot's columns: the (Y, X) pairs and the letter or Z column; false after an error.
bool readCharPlotColumns(std::vector<std::vector<double>>& yv, std::vector<std::vector<double>>& xv,
                         std::vector<double>& third) {
    for (std::size_t k = 0; k < G.ys.size(); ++k) {
        if (eda::refuseTextColumn(G.ys[k]) || eda::refuseTextColumn(G.xs[k]))
            return false;
        yv.push_back(eda::columnValues(G.ys[k]));
        xv.push_back(eda::columnValues(G.xs[k]));
        if (yv.back().empty() || xv.back().empty()) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (yv.back().size() != xv.back().size()) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
    }
    if (G.third != 0) {
        if (eda::refuseTextColumn(G.third))
            return false;
        third = eda::columnValues(G.third);
        if (third.empty()) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (third.size() != yv[0].size()) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
    }
    return true;
}

// The classes of a three-variable plot's Z: below one standard deviation under the mean, below
// the mean, below one above it, and above.
struct ZClasses {
    double mean = 0, low = 0, high = 0;
};

ZClasses zClassesOf(const std::vector<double>& third) {
    ZClasses zc;
    double sum = 0, n = 0;
    for (const double z : third)
        if (z != kMissingValue) {
            sum += z;
            n += 1;
        }
    zc.mean = n > 0 ? sum / n : 0;
    double ss = 0;
    for (const double z : third)
        if (z != kMissingValue)
            ss += (z - zc.mean) * (z - zc.mean);
    const double sd = n > 1 ? std::sqrt(ss / (n - 1)) : 0;
    zc.low = zc.mean - sd;
    zc.high = zc.mean + sd;
    return zc;
}

// The plot's frame: the data's range, the scales of both axes and their character counts.
struct CharPlotFrame {
    double ymin = 1e30, ymax = -1e30, xmin = 1e30, xmax = -1e30;
    INT4 height = 0, nspx = 0, nspy = 0;
    double xinc = 0, yinc = 0, xref = 0, yref = 0;
    INT4 ixlow = 0, ixhigh = 0, iylow = 0, iyhigh = 0;
};

// The complete points with their symbols' values, the count of the incomplete ones, and the
// data's range into `frame`.
std::vector<Point> charPlotPoints(const std::vector<std::vector<double>>& yv,
                                  const std::vector<std::vector<double>>& xv,
                                  const std::vector<double>& third, const ZClasses& zc, INT4& missing,
                                  CharPlotFrame& frame) {
    std::vector<Point> points;
    for (std::size_t k = 0; k < yv.size(); ++k)
        for (std::size_t i = 0; i < yv[k].size(); ++i) {
            const double y = yv[k][i], x = xv[k][i];
            const double z = third.empty() ? 0 : third[i];
            if (y == kMissingValue || x == kMissingValue ||
                (G.kind == CHAR_THREE_VARIABLE_PLOT && z == kMissingValue)) {
                ++missing;
                continue;
            }
            double l = 1;
            if (G.kind == CHAR_LETTER_PLOT)
                l = z;
            else if (G.kind == CHAR_MULTIPLE_PLOT)
                l = static_cast<double>(k + 1);
            else if (G.kind == CHAR_THREE_VARIABLE_PLOT)
                l = z < zc.low ? 1 : z < zc.mean ? 2 : z < zc.high ? 3 : 4;
            points.push_back({y, x, l});
            frame.ymin = std::min(frame.ymin, y);
            frame.ymax = std::max(frame.ymax, y);
            frame.xmin = std::min(frame.xmin, x);
            frame.xmax = std::max(frame.xmax, x);
        }
    return points;
}

// The user's bounds and the scales; the points' character positions, sorted by row and column.
void placeCharPlotPoints(CharPlotFrame& f, std::vector<Point>& points) {
    bool hGiven = false, vGiven = false;
    if (G.hmin < 1e30) {
        f.xmin = G.hmin;
        hGiven = true;
    }
    if (G.hmax > -1e30)
        f.xmax = G.hmax;
    if (G.vmin < 1e30) {
        f.ymin = G.vmin;
        vGiven = true;
    }
    if (G.vmax > -1e30)
        f.ymax = G.vmax;
    f.height = g_SessionControl.iGraphHeight;
    f.nspx = g_SessionControl.iGraphWidth, f.nspy = 2 * f.height - 1;
    f.xinc = G.xinc, f.yinc = G.yinc, f.xref = 0, f.yref = 0;
    mChooseCharAxisScale(hGiven ? 1 : 0, f.xmin, f.xmax, f.nspx, f.xinc, f.xref, f.ixlow, f.ixhigh);
    mChooseCharAxisScale(vGiven ? 1 : 0, f.ymin, f.ymax, f.nspy, f.yinc, f.yref, f.iylow, f.iyhigh);
    for (Point& p : points) {
        const double xp =
            charScatterRoundHalfAway((p.x - ((f.ixlow - 1) * f.xinc + f.xref)) / f.xinc + 1.0E-14);
        const double yp = 2 * charScatterRoundHalfAway(
                                  ((p.y - ((f.iylow - 1) * f.yinc + f.yref)) / f.yinc + 1 + 2.0E-14) * 0.5) -
                          1;
        p.xpos = static_cast<INT4>(std::clamp(xp, -1.0e6, 1.0e6));
        p.ypos = static_cast<INT4>(std::clamp(yp, -1.0e6, 1.0e6));
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.xpos < b.xpos; });
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.ypos < b.ypos; });
}

// The titles and the plot's rows, the vertical axis at their left; answers the count of the
// points out of bounds.
INT4 printCharPlotRows(const CharPlotFrame& f, const std::vector<Point>& points) {
    const INT4 c = f.ixhigh - f.ixlow + 1;
    const INT4 n = (f.nspy + 2) / 2;
    const INT4 ydecimals = decimalsFor(f.yinc, 1);
    INT4 outOfBounds = 0;
    eda::line("");
    mLinePageControl(static_cast<INT4>(G.titles.size() + G.footnotes.size()) + f.height + 2);
    for (const std::string& t : G.titles)
        eda::line(centred(t, 12, 12 + c));
    // the Y label, one character a line in column 1 from its start line
    std::string ylabel;
    INT4 ylabelStart = 0;
    if (!G.ylabel.empty()) {
        const std::string t = padded8(G.ylabel);
        INT4 shown = 0;
        mCentreTextSpan(t, static_cast<INT4>(t.size()), 1, (f.nspy + 1) / 2, true, ylabelStart, shown);
        ylabel = t.substr(0, static_cast<std::size_t>(std::max<INT4>(shown, 0)));
    }
    mLinePageControl(static_cast<INT4>(G.footnotes.size()) + f.height + 2);
    const bool single = G.ys.size() <= 1;
    bool nameWritten = false;
    std::ptrdiff_t next = static_cast<std::ptrdiff_t>(points.size()) - 1;
    for (INT4 j = 1; j <= n; ++j) {
        const INT4 P = f.iyhigh - (2 * j - 1) + 1;
        const INT4 R = f.nspy - (2 * j - 1) + 1;
        std::string text;
        const INT4 labelIndex = j - ylabelStart;
        const bool labelDue = labelIndex >= 0 && labelIndex < static_cast<INT4>(ylabel.size());
        if (P % 10 == 0) {
            if (labelDue)
                charScatterPlace(text, 1, ylabel.substr(static_cast<std::size_t>(labelIndex), 1));
            charScatterPlace(text, 2, tick(P * f.yinc + f.yref, f.yinc, ydecimals));
            charScatterPlace(text, 10, "+");
        } else if (!nameWritten && ((P % 10) + 10) % 10 == 6 && single && G.ylabel.empty()) {
            nameWritten = true;
            charScatterPlace(text, 2, charScatterName8(G.ys[0]));
            charScatterPlace(text, 10, "-");
        } else {
            if (labelDue)
                charScatterPlace(text, 1, ylabel.substr(static_cast<std::size_t>(labelIndex), 1));
            charScatterPlace(text, 10, "-");
        }
        INT4 previousX = 0, count = 0, examined = 0;
        for (; next >= 0 && examined < 32000; --next, ++examined) {
            const Point& p = points[static_cast<std::size_t>(next)];
            if (p.ypos < 1 || p.ypos > R) {
                ++outOfBounds;
                continue;
            }
            if (p.ypos < R)
                break;
            if (p.xpos < 1 || p.xpos > f.nspx) {
                ++outOfBounds;
                continue;
            }
            if (count > 0 && p.xpos > previousX)
                mPutInternalError("OPLOTS  ", "329000");
            count = count > 0 && p.xpos == previousX ? count + 1 : 1;
            previousX = p.xpos;
            charScatterPlace(text, p.xpos + 11,
                             std::string(1, mChooseCharPlotSymbol(G.kind, G.symbol, p.l, count)));
        }
        eda::line(text);
    }
    return outOfBounds;
}

// The horizontal axis and its labels.
void printCharPlotAxis(const CharPlotFrame& f) {
    const INT4 c = f.ixhigh - f.ixlow + 1;
    const bool single = G.ys.size() <= 1;
    std::string axis(11, ' ');
    for (INT4 i = f.ixlow; i <= f.ixhigh; ++i)
        axis += i % 10 == 0 ? '+' : '-';
    if (single && G.xlabel.empty())
        axis += trimRight(charScatterName8(G.xs[0]));
    eda::line(axis);
    const INT4 xdecimals = decimalsFor(f.xinc, 1);
    const INT4 r = f.ixlow % 10 == 0 ? 10 : ((f.ixlow % 10) + 10) % 10;
    std::string labels(static_cast<std::size_t>(12 - r), ' ');
    for (INT4 i = f.ixlow; i <= f.ixhigh; ++i)
        if (i % 10 == 0)
            labels += "  " + tick(i * f.xinc + f.xref, f.xinc, xdecimals);
    eda::line(labels);
    if (!G.xlabel.empty())
        eda::line(centred(G.xlabel, 12, 12 + c));
}

// The summary under the plot: the points left out, and the key of a multiple or three-variable
// plot.
void printCharPlotSummary(INT4 missing, INT4 outOfBounds, const ZClasses& zc) {
    if (missing > 0 || outOfBounds > 0) {
        std::string text(8, ' ');
        if (outOfBounds > 0)
            text += std::to_string(outOfBounds) + " Points out of bounds        ";
        if (missing > 0)
            text += "N* = " + std::to_string(missing);
        eda::line(trimRight(text));
    } else if (G.kind == CHAR_PLOT || G.kind == CHAR_LETTER_PLOT) {
        eda::line("");
    }
    if (G.kind == CHAR_MULTIPLE_PLOT) {
        const std::size_t rows = (G.ys.size() + 1) / 2;
        mLinePageControl(static_cast<INT4>(rows));
        auto entry = [&](std::size_t k) {
            return std::string(1, static_cast<char>('A' + k)) + " = " +
                   mVariableName(COLUMN_VARIABLE, G.ys[k]) + " vs " + mVariableName(COLUMN_VARIABLE, G.xs[k]);
        };
        for (std::size_t i = 0; i < rows; ++i) {
            std::string text = std::string(8, ' ') + entry(i);
            if (i + rows < G.ys.size())
                charScatterPlace(text, 35, entry(i + rows));
            eda::line(text);
        }
    } else if (G.kind == CHAR_THREE_VARIABLE_PLOT) {
        mLinePageControl(2);
        eda::line("");
        const INT4 d = decimalsFor(zc.mean, 6);
        eda::line(std::string(9, ' ') + "'0' < " + eda::fixed(zc.low, 8, d) + " < '.' < " +
                  eda::fixed(zc.mean, 8, d) + " < '/' < " + eda::fixed(zc.high, 8, d) + " < 'X' ");
    }
}

} // namespace

INT4 mExecCharPlot() {
    if (G.abort || mGetErrorCount() > 0)
        return 0;
    std::vector<std::vector<double>> yv, xv;
    std::vector<double> third;
    if (!readCharPlotColumns(yv, xv, third))
        return 0;
    const ZClasses zc = G.kind == CHAR_THREE_VARIABLE_PLOT ? zClassesOf(third) : ZClasses{};
    INT4 missing = 0;
    CharPlotFrame frame;
    std::vector<Point> points = charPlotPoints(yv, xv, third, zc, missing, frame);
    if (points.empty()) {
        mPutErrorText(mStringText(MSG_ALL_DATA_ROWS_CONTAIN_MISSING_DATA));
        return 0;
    }
    placeCharPlotPoints(frame, points);
    mImportantOutput();
    mEchoPendingCommand();
    const INT4 outOfBounds = printCharPlotRows(frame, points);
    printCharPlotAxis(frame);
    if (!G.footnotes.empty()) {
        eda::line("");
        const INT4 c = frame.ixhigh - frame.ixlow + 1;
        for (const std::string& f : G.footnotes) {
            const INT4 length = static_cast<INT4>(f.size());
            const INT4 shown = length > c ? std::max(c, length - 50) : length;
            eda::line(trimRight(std::string(11, ' ') + f.substr(0, static_cast<std::size_t>(shown))));
        }
        return 0;
    }
    printCharPlotSummary(missing, outOfBounds, zc);
    return 0;
}
