#include "stats/eda/char_tsplot.h"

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
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr INT4 kCharTsplotMaxSubcommandLines = 5000;
constexpr INT4 kMostSeries = 20;
constexpr INT4 kMostPanels = 1000;
// Times beyond this cannot be laid out in panels of whole time units without overflow.
constexpr INT4 kMostTime = 10000000;

bool timeFits(INT4 t) {
    return t >= -kMostTime && t <= kMostTime;
}
constexpr char kAlphabet[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kCharTsplotWords[] = "ORIGSTARINCRTSTATINC";
constexpr INT4 kCharTsplotCodes[] = {1958, 1211, 1111, 1214, 1114};
enum : INT4 { CTSP_ORIG = 1, CTSP_STAR, CTSP_INCR, CTSP_TSTA, CTSP_TINC };

struct TSPlotSettings {
    bool multiple = false;
    std::vector<INT4> series, origins;
    INT4 period = 0;
    double vstart = 1e30, vend = -1e30, vinc = 0;
    INT4 tstart = 32000, tend = -32000;
    INT4 tinc = 0;
    bool tincGiven = false;
    bool abort = false;
};
TSPlotSettings V;

bool isNumber(INT4 i) {
    const INT4 kind = mGetArgKind(i);
    return kind == ARG_NUMBER || kind == ARG_CONSTANT;
}

SubcommandStep fault() {
    if (mInputAtInteractiveTerminal()) {
        eda::warningLine("* ERROR * Error in subcommand");
        mClearMessages();
        return SubcommandStep::ReadOn;
    }
    mPutErrorText(mStringText(MSG_ERROR_IN_SUBCOMMAND_2));
    return SubcommandStep::Stop;
}

bool readOrigins() {
    const INT4 n = g_StatementState.iArgCount;
    std::vector<INT4> origins = V.origins;
    if (n == 1 && isNumber(1)) {
        const INT4 k = mGetArgInteger(1);
        if (!timeFits(k))
            return false;
        std::fill(origins.begin(), origins.end(), k);
        V.origins = origins;
        return true;
    }
    INT4 current = 0;
    bool haveInteger = false;
    for (INT4 i = 1; i <= n; ++i) {
        if (isNumber(i)) {
            if (i == n)
                return false;
            current = mGetArgInteger(i);
            if (!timeFits(current))
                return false;
            haveInteger = true;
            continue;
        }
        if (mGetArgKind(i) != ARG_COLUMN || !haveInteger)
            return false;
        const auto at = std::find(V.series.begin(), V.series.end(), mGetArgId(i));
        if (at == V.series.end())
            return false;
        origins[static_cast<std::size_t>(at - V.series.begin())] = current;
    }
    V.origins = origins;
    return true;
}

SubcommandStep takeCharTsplotKeyword(SubcommandLine& line) {
    const INT4 args = g_StatementState.iArgCount;
    switch (line.entry()) {
    case CTSP_ORIG:
        if (!readOrigins())
            return fault();
        break;
    case CTSP_STAR:
        V.vstart = mGetArgReal(1);
        if (args >= 2) {
            V.vend = mGetArgReal(2);
            if (V.vend < V.vstart) {
                V.vstart = 1e30;
                V.vend = -1e30;
                return fault();
            }
        }
        break;
    case CTSP_INCR:
        V.vinc = mGetArgReal(1) / 5;
        break;
    case CTSP_TSTA:
        V.tstart = mGetArgInteger(1);
        if (args >= 2)
            V.tend = mGetArgInteger(2);
        if (!timeFits(V.tstart) || (args >= 2 && !timeFits(V.tend))) {
            V.tstart = 32000;
            V.tend = -32000;
            return fault();
        }
        if (args >= 2) {
            if (V.tend < V.tstart) {
                V.tstart = 32000;
                V.tend = -32000;
                return fault();
            }
        }
        break;
    case CTSP_TINC:
        V.tinc = std::min<INT4>(mGetArgInteger(1), 100);
        V.tincGiven = V.tinc > 0;
        if (!V.tincGiven)
            V.tinc = 0;
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

INT4 floorDiv(INT4 a, INT4 b) {
    return a >= 0 ? a / b : (a - b + 1) / b;
}

void charTsplotPlace(std::string& line, INT4 column, const std::string& text) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size())
        line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

std::string rightIn(const std::string& text, INT4 width) {
    return static_cast<INT4>(text.size()) >= width
               ? text
               : std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

} // namespace

INT4 mReadCharTSPlot(bool multiple) {
    V = TSPlotSettings{};
    V.multiple = multiple;
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        V.abort = true;
        return 0;
    }
    INT4 first = 1;
    INT4 origin = 1;
    if (isNumber(1)) {
        V.period = mGetArgInteger(1);
        if (V.period < 1 || V.period > 36) {
            eda::line(" * Illegal period");
            V.period = 0;
        }
        first = 2;
        if (count >= 2 && isNumber(2)) {
            if (multiple) {
                mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
                V.abort = true;
                return 0;
            }
            origin = mGetArgInteger(2);
            if (!timeFits(origin)) {
                mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
                V.abort = true;
                return 0;
            }
            first = 3;
        }
    }
    const INT4 series = count - first + 1;
    if (series < 1 || series > kMostSeries || (!multiple && series > 1)) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        V.abort = true;
        return 0;
    }
    if (!eda::argumentsAreColumns(first, count)) {
        V.abort = true;
        return 0;
    }
    for (INT4 i = first; i <= count; ++i) {
        V.series.push_back(mGetArgId(i));
        V.origins.push_back(origin);
    }
    if (mAreSubcommands() == 0)
        return 0;
    const SubcommandEnd end = eda::readSubcommands(kCharTsplotWords, kCharTsplotCodes, 5,
                                                   kCharTsplotMaxSubcommandLines, takeCharTsplotKeyword);
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Stopped || end == SubcommandEnd::OutOfLines)
        V.abort = true;
    return 0;
}

namespace {

// The plot's axes: the time range, its panels and the positions a time takes, and the value
// axis of one position a line.
struct TsPlotAxes {
    INT4 panelStart = 0, timeStart = 0, last = 0, panelWidth = 0, tinc = 1;
    INT4 period = 0, tick = 0, labelStep = 0, span = 0;
    INT4 low = 0, high = 0, decimals = 0;
    double inc = 0, reference = 0;
    bool tinyAxis = false;
};

// The points left out of the plot.
struct TsPlotCounts {
    INT4 missing = 0, below = 0, above = 0;
};

// The series' values, their range and the times they cover; false after an error.
bool readTsSeries(std::vector<std::vector<double>>& data, double& lo, double& hi, INT4& firstTime,
                  INT4& lastTime) {
    for (std::size_t s = 0; s < V.series.size(); ++s) {
        if (eda::refuseTextColumn(V.series[s]))
            return false;
        data.push_back(eda::columnValues(V.series[s]));
        if (data.back().empty()) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        for (const double v : data.back())
            if (v != kMissingValue) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        firstTime = std::min(firstTime, V.origins[s]);
        lastTime = std::max(lastTime, V.origins[s] + static_cast<INT4>(data.back().size()) - 1);
    }
    return true;
}

// The time range and the panels, the positions a time takes and the ticks.
void chooseTimeAxis(TsPlotAxes& a, INT4 firstTime, INT4 lastTime) {
    a.panelStart = (V.tstart == 32000 ? firstTime : V.tstart) - 1;
    a.timeStart = V.tstart == 32000 ? a.panelStart : V.tstart;
    a.last = V.tend == -32000 ? lastTime : V.tend;
    a.last = std::max(a.last, a.panelStart + 1);
    a.panelWidth = (mGetOutputWidth() - 10) / std::max<INT4>(V.tinc, 1);
    a.tinc = V.tinc;
    if (!V.tincGiven) {
        const INT4 span = a.last - a.panelStart;
        if (span > 35) {
            a.tinc = 1;
        } else {
            const INT4 p = V.period;
            INT4 w = p == 0 ? 10 : p <= 3 ? 4 * p : p <= 7 ? 2 * p : p;
            const INT4 b = std::clamp<INT4>((a.panelWidth - w - 8) / span, 1, 5);
            if (p == 0 && b > 2)
                w = 5;
            a.tinc = std::clamp<INT4>((a.panelWidth - w * b - 8) / span, 1, 5);
        }
    }
    a.period = V.period;
    if (a.period == 0) {
        a.tick = a.tinc == 1 ? 10 : a.tinc == 2 ? 5 : a.tinc < 9 ? 2 : 1;
        a.period = 10;
    } else {
        a.tick = a.period;
    }
    if (a.tinc * a.tick < 4)
        a.tick *= 2;
    a.labelStep = a.tinc * a.tick > 4 ? a.tick : 2 * a.tick;
    a.panelStart = floorDiv(a.panelStart, a.labelStep) * a.labelStep;
    if (!V.tincGiven)
        a.tinc = std::min(a.tinc, std::max<INT4>(1, (a.panelWidth - a.tinc * a.tick) /
                                                        std::max<INT4>(a.last - a.panelStart, 1)));
    a.span = a.last - a.panelStart;
    const INT4 spanRounded = (a.span + a.labelStep - 1) / a.labelStep * a.labelStep;
    a.panelWidth = std::max(a.labelStep, std::min(a.panelWidth / a.labelStep * a.labelStep, spanRounded));
}

// The value axis: one position a line.
void chooseValueAxis(TsPlotAxes& a, double lo, double hi) {
    double vlo = V.vstart < 1e30 ? V.vstart : lo, vhi = V.vend > -1e30 ? V.vend : hi;
    INT4 lines = g_SessionControl.iGraphHeight;
    a.inc = V.vinc, a.reference = 0;
    mChooseCharAxisScale(V.vstart < 1e30 ? 1 : 0, vlo, vhi, lines, a.inc, a.reference, a.low, a.high);
    INT4 digits = 1;
    a.decimals = 0;
    mFormatNumberEngine(a.inc, 2, digits, a.decimals);
    // an axis of tiny values, whose labels 5 decimals would show as 0.00000, has them with
    // digits of their own (the label at 0 stays 0.00000)
    a.tinyAxis = a.decimals > 5;
    a.decimals = std::clamp<INT4>(a.decimals, 0, 5);
    a.reference -= a.inc / 2;
}

// The symbols of one line of a panel (value position `index`) from each series' points, taken
// from the top of their lists down.
void placeTsLinePoints(const TsPlotAxes& a, INT4 index,
                       std::vector<std::vector<std::pair<double, INT4>>>& points,
                       std::vector<std::ptrdiff_t>& next, std::string& text, TsPlotCounts& counts) {
    const INT4 n = static_cast<INT4>(points.size());
    for (INT4 s = 0; s < n; ++s) {
        auto& list = points[static_cast<std::size_t>(s)];
        std::ptrdiff_t& k = next[static_cast<std::size_t>(s)];
        for (; k >= 0; --k) {
            const auto& [value, time] = list[static_cast<std::size_t>(k)];
            if (value == kMissingValue) {
                ++counts.missing;
                continue;
            }
            const double at = std::trunc((value - a.reference) / a.inc);
            if (at < index) {
                if (index == a.low) {
                    ++counts.below;
                    continue;
                }
                break;
            }
            if (at > index) {
                if (index != a.high)
                    mPutInternalError("OTSPLOT ", "294500");
                ++counts.above;
                continue;
            }
            if (time < a.timeStart)
                continue;
            const INT4 column = a.tinc * (time - a.panelStart) + 10;
            const std::size_t c = static_cast<std::size_t>(column - 1);
            const char there = c < text.size() ? text[c] : ' ';
            char symbol = '+';
            if (there == ' ' || there == '-') {
                if (s == 0) {
                    INT4 position = time % a.period;
                    if (position <= 0)
                        position += a.period;
                    symbol = kAlphabet[position - 1];
                } else {
                    symbol = static_cast<char>(90 - n + s + 1);
                }
            }
            charTsplotPlace(text, column, std::string(1, symbol));
        }
    }
}

// One panel of times a.panelStart + 1 .. a.panelStart + w: its lines, the time axis and its labels.
void printTsPanel(const TsPlotAxes& a, const std::vector<std::vector<double>>& data, INT4 w,
                  TsPlotCounts& counts) {
    const INT4 n = static_cast<INT4>(V.series.size());
    // each series' rows in the panel, ascending by value (missing values last)
    std::vector<std::vector<std::pair<double, INT4>>> points(static_cast<std::size_t>(n));
    for (INT4 s = 0; s < n; ++s) {
        const std::vector<double>& d = data[static_cast<std::size_t>(s)];
        for (std::size_t r = 0; r < d.size(); ++r) {
            const INT4 t = V.origins[static_cast<std::size_t>(s)] + static_cast<INT4>(r);
            if (t > a.panelStart && t <= a.panelStart + w)
                points[static_cast<std::size_t>(s)].push_back({d[r], t});
        }
        std::stable_sort(points[static_cast<std::size_t>(s)].begin(),
                         points[static_cast<std::size_t>(s)].end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    }
    std::vector<std::ptrdiff_t> next(static_cast<std::size_t>(n));
    for (INT4 s = 0; s < n; ++s)
        next[static_cast<std::size_t>(s)] =
            static_cast<std::ptrdiff_t>(points[static_cast<std::size_t>(s)].size()) - 1;
    bool nameWritten = false;
    for (INT4 index = a.high; index >= a.low; --index) {
        std::string text;
        if (((index % 5) + 5) % 5 == 0) {
            const double value = (index + 0.5) * a.inc + a.reference + std::min(a.inc * 0.0001, 0.001);
            charTsplotPlace(text, 1,
                            a.tinyAxis && std::fabs(value) > a.inc ? eda::nonzero(value, 8, a.decimals)
                                                                   : eda::fixed(value, 8, a.decimals));
            charTsplotPlace(text, 9, "+");
        } else if (!nameWritten && ((index % 5) + 5) % 5 == 3) {
            nameWritten = true;
            std::string name = mVariableName(COLUMN_VARIABLE, V.series.front());
            name.resize(8, ' ');
            charTsplotPlace(text, 1, name);
            charTsplotPlace(text, 9, "-");
        } else {
            charTsplotPlace(text, 9, "-");
        }
        placeTsLinePoints(a, index, points, next, text, counts);
        eda::line(text);
    }
    std::string axis(9, ' ');
    axis += '+';
    for (INT4 t = 0; t < w / a.tick; ++t)
        axis += std::string(static_cast<std::size_t>(a.tick * a.tinc - 1), '-') + "+";
    eda::line(axis);
    std::string labels = rightIn(std::to_string(a.panelStart), 10);
    for (INT4 t = 1; t <= w / a.labelStep; ++t)
        labels += rightIn(std::to_string(a.panelStart + t * a.labelStep), a.tinc * a.labelStep);
    eda::line(labels);
}

// The points left out, and the symbols of the second series and on.
void printTsFooter(const TsPlotCounts& counts) {
    const INT4 n = static_cast<INT4>(V.series.size());
    if (counts.missing > 0 || counts.below > 0 || counts.above > 0) {
        std::string text(9, ' ');
        if (counts.missing > 0)
            text += "N* = " + std::to_string(counts.missing) + "     ";
        if (counts.below > 0 || counts.above > 0)
            text += std::to_string(counts.below) + " points below " + std::to_string(counts.above) +
                    " points above plot";
        eda::line(text);
    }
    if (n > 1) {
        std::string text(9, ' ');
        for (INT4 s = 2; s <= n; ++s) {
            std::string name = mVariableName(COLUMN_VARIABLE, V.series[static_cast<std::size_t>(s - 1)]);
            name.resize(8, ' ');
            text += std::string(1, static_cast<char>(90 - n + s)) + " = " + name;
            if ((s - 1) % 4 == 0 && s < n) {
                while (!text.empty() && text.back() == ' ')
                    text.pop_back();
                eda::line(text);
                text = std::string(9, ' ');
            } else if (s < n) {
                text += "  ";
            }
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        eda::line(text);
    }
}

} // namespace

INT4 mExecCharTSPlot() {
    if (V.abort || mGetErrorCount() > 0)
        return 0;
    mImportantOutput();
    std::vector<std::vector<double>> data;
    double lo = 1e300, hi = -1e300;
    INT4 firstTime = 2147000000, lastTime = -2147000000;
    if (!readTsSeries(data, lo, hi, firstTime, lastTime))
        return 0;
    if (lo > hi)
        lo = hi = 0;
    mEchoPendingCommand();
    TsPlotAxes a;
    chooseTimeAxis(a, firstTime, lastTime);
    chooseValueAxis(a, lo, hi);
    const INT4 panels = (a.span + a.panelWidth - 1) / a.panelWidth;
    mLinePageControl((a.high - a.low + 4) * panels);
    TsPlotCounts counts;
    for (INT4 panel = 0; panel < kMostPanels && a.panelStart < a.last; ++panel) {
        eda::line("");
        mLinePageControl(a.high - a.low + 1 + 2);
        const INT4 w =
            a.panelStart + a.panelWidth >= a.last
                ? std::max(a.labelStep, (a.last - a.panelStart + a.labelStep - 1) / a.labelStep * a.labelStep)
                : a.panelWidth;
        printTsPanel(a, data, w, counts);
        a.panelStart += w;
    }
    printTsFooter(counts);
    eda::line("");
    return 0;
}
