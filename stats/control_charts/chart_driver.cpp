#include "stats/control_charts/chart_driver.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/user_break.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/control_charts/char_chart.h"
#include "stats/control_charts/chart_compute.h"
#include "stats/control_charts/chart_drawing.h"
#include "stats/control_charts/chart_settings.h"
#include "stats/control_charts/special_causes.h"
#include "worksheet/text_cells.h"

#include <algorithm>
#include <cmath>

namespace {

bool chartDriverErrorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    return false;
}

bool pointsAreRows() {
    return g_ControlChartSettings.kind >= CHART_P && g_ControlChartSettings.kind <= CHART_C
               ? true
               : g_ControlChartSettings.kind == CHART_I || g_ControlChartSettings.kind == CHART_MR;
}

// The text of a row of a text column, without trailing blanks.
std::string textCell(INT4 column, INT4 row) {
    char buffer[256] = {};
    const INT4 n = mGetAlphaCell(column, row, 0, buffer, 255);
    std::string t(buffer, static_cast<std::size_t>(std::clamp(n, 0, 255)));
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

// The stage of every HPROCESS row, from its runs or from the VALUES breakpoints.
bool stagesOfRows(INT4 column, INT4 count, std::vector<INT4>& stage) {
    const bool text = mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0;
    auto missing = [&](INT4 r) {
        return text ? textCell(column, r).empty() : !mIsPresentValue(mColumnValue(column, r));
    };
    auto same = [&](INT4 a, INT4 b) {
        return text ? textCell(column, a) == textCell(column, b)
                    : mColumnValue(column, a) == mColumnValue(column, b);
    };
    stage.assign(static_cast<std::size_t>(count), 1);
    if (!g_ControlChartSettings.valuesGiven) {
        for (INT4 r = 1; r <= count; ++r) {
            if (missing(r))
                return chartDriverErrorLine(mStringText(MSG_MISSING_VALUES_IN_HPROC_COLUMN));
            stage[static_cast<std::size_t>(r - 1)] =
                r == 1 ? 1 : stage[static_cast<std::size_t>(r - 2)] + (same(r, r - 1) ? 0 : 1);
        }
        return true;
    }
    // the breakpoints as numbers or texts
    std::vector<double> numbers = g_ControlChartSettings.valueNumbers;
    std::vector<std::string> texts = g_ControlChartSettings.valueTexts;
    if (g_ControlChartSettings.valuesColumn != 0) {
        const INT4 vc = g_ControlChartSettings.valuesColumn;
        const bool vText = mIsRCVarAlpha(COLUMN_VARIABLE, vc) != 0;
        if (vText != text)
            return chartDriverErrorLine(mStringText(MSG_HPROC_AND_VALUE_COLUMNS_DO_NOT_MATCH));
        for (INT4 r = 1; r <= mGetRCRowCtByRef(COLUMN_VARIABLE, vc); ++r) {
            if (vText) {
                texts.push_back(textCell(vc, r));
                if (texts.back().empty())
                    return chartDriverErrorLine(mStringText(MSG_MISSING_VALUES_IN_VALUE_COLUMN));
            } else {
                numbers.push_back(mColumnValue(vc, r));
                if (!mIsPresentValue(numbers.back()))
                    return chartDriverErrorLine(mStringText(MSG_MISSING_VALUE_IN_VALU_COLUMN));
            }
        }
    } else if (!texts.empty() && !text) {
        return chartDriverErrorLine(mStringText(MSG_TEXT_BREAKPOINTS_FOR_NUMERICAL_HPROC));
    } else if (!numbers.empty() && text) {
        return chartDriverErrorLine(mStringText(MSG_NUMERICAL_BREAKPOINTS_FOR_TEXT_HPROC));
    }
    const INT4 m = static_cast<INT4>(text ? texts.size() : numbers.size());
    if (m >= count)
        return chartDriverErrorLine(mStringText(MSG_TOO_MANY_BREAKPOINTS));
    if (m < 1)
        return chartDriverErrorLine(mStringText(MSG_TOO_FEW_BREAKPOINTS));
    INT4 next = 0, current = 1;
    for (INT4 r = 1; r <= count; ++r) {
        if (missing(r))
            return chartDriverErrorLine(text ? "Missing values in HPROC column"
                                             : "Missing value in HPROC column");
        if (next < m) {
            const bool hit = text ? textCell(column, r) == texts[static_cast<std::size_t>(next)]
                                  : mColumnValue(column, r) == numbers[static_cast<std::size_t>(next)];
            if (hit) {
                ++next;
                if (r > 1)
                    ++current;
            }
        }
        stage[static_cast<std::size_t>(r - 1)] = current;
    }
    if (next < m)
        return chartDriverErrorLine(mStringText(MSG_PROCESS_BREAKPOINT_CANNOT_BE_FOUND));
    return true;
}

bool formStages() {
    // one stage: every point's stage is 1, which the computations take for a point past the list
    g_ControlChartSettings.stageOf.clear();
    g_ControlChartSettings.stages = 1;
    if (g_ControlChartSettings.hprocess == 0) {
        static const char* const kSingle[] = {
            "A single MU value is expected", "A single SIGMA value is expected",
            "A single P value is expected", "A single BOXCOX value is expected"};
        const std::vector<double>* lists[] = {&g_ControlChartSettings.mu, &g_ControlChartSettings.sigma,
                                              &g_ControlChartSettings.p, &g_ControlChartSettings.boxcox};
        for (int i = 0; i < 4; ++i)
            if (lists[i]->size() > 1)
                return chartDriverErrorLine(kSingle[i]);
        return true;
    }
    const INT4 dataRows = g_ControlChartSettings.rsub
                              ? g_ControlChartSettings.N
                              : mGetRCRowCtByRef(COLUMN_VARIABLE, g_ControlChartSettings.columns.front());
    if (mGetRCRowCtByRef(COLUMN_VARIABLE, g_ControlChartSettings.hprocess) != dataRows)
        return chartDriverErrorLine(mStringText(MSG_WRONG_HPROC_COLUMN_LENGTH));
    std::vector<INT4> rowStage;
    if (!stagesOfRows(g_ControlChartSettings.hprocess, dataRows, rowStage))
        return false;
    g_ControlChartSettings.stages = rowStage.empty() ? 1 : rowStage.back();
    g_ControlChartSettings.stageFirstRow.clear();
    for (INT4 r = 0; r < dataRows; ++r)
        if (r == 0 || rowStage[static_cast<std::size_t>(r)] != rowStage[static_cast<std::size_t>(r - 1)])
            g_ControlChartSettings.stageFirstRow.push_back(r + 1);
    if (pointsAreRows() || g_ControlChartSettings.rsub) {
        g_ControlChartSettings.stageOf = rowStage;
        g_ControlChartSettings.stageOf.resize(
            static_cast<std::size_t>(std::max(g_ControlChartSettings.N, dataRows)),
            g_ControlChartSettings.stages);
    } else {
        // subgroups never span two stages
        std::vector<INT4> size, start, stage;
        if (g_ControlChartSettings.subgroupSize == 0) {
            for (INT4 i = 0; i < g_ControlChartSettings.N; ++i) {
                const INT4 first = g_ControlChartSettings.subStart[static_cast<std::size_t>(i)];
                const INT4 end =
                    std::min(first + g_ControlChartSettings.subSize[static_cast<std::size_t>(i)], dataRows);
                for (INT4 r = first; r < end; ++r) {
                    if (r == first ||
                        rowStage[static_cast<std::size_t>(r)] != rowStage[static_cast<std::size_t>(r - 1)]) {
                        start.push_back(r);
                        size.push_back(0);
                    }
                    ++size.back();
                }
            }
        } else {
            for (INT4 r = 0; r < dataRows; ++r) {
                if (r == 0 || size.back() == g_ControlChartSettings.subgroupSize ||
                    rowStage[static_cast<std::size_t>(r)] != rowStage[static_cast<std::size_t>(r - 1)]) {
                    start.push_back(r);
                    size.push_back(0);
                }
                ++size.back();
            }
        }
        for (std::size_t i = 0; i < size.size(); ++i)
            stage.push_back(rowStage[static_cast<std::size_t>(start[i] + size[i] - 1)]);
        g_ControlChartSettings.subSize = size;
        g_ControlChartSettings.subStart = start;
        g_ControlChartSettings.stageOf = stage;
        g_ControlChartSettings.N = static_cast<INT4>(size.size());
        if (g_ControlChartSettings.rspanState == 1)
            for (INT4 st = 1; st < g_ControlChartSettings.stages; ++st)
                if (std::count(stage.begin(), stage.end(), st) < g_ControlChartSettings.rspan)
                    return chartDriverErrorLine(mStringText(MSG_ILLEGAL_RSPAN_VALUE));
    }
    static const char* const kCount[] = {
        "Number of MU values does not match HPROC", "Number of SIGMA values does not match HPROC",
        "Number of P values does not match HPROC", "Number of BOXCOX values does not match HPROC"};
    const std::vector<double>* lists[] = {&g_ControlChartSettings.mu, &g_ControlChartSettings.sigma,
                                          &g_ControlChartSettings.p, &g_ControlChartSettings.boxcox};
    for (int i = 0; i < 4; ++i)
        if (lists[i]->size() > 1 && static_cast<INT4>(lists[i]->size()) != g_ControlChartSettings.stages)
            return chartDriverErrorLine(kCount[i]);
    if (g_ControlChartSettings.stages > 1)
        g_ControlChartSettings.paraColumn = 0;
    return true;
}

bool checkRanges() {
    if (!g_ControlChartSettings.estimateGiven)
        return true;
    std::vector<std::pair<INT4, INT4>> kept;
    for (std::size_t i = 0; i < g_ControlChartSettings.ranges.size(); ++i) {
        auto [a, b] = g_ControlChartSettings.ranges[i];
        if (a > g_ControlChartSettings.N) {
            if (b < 0 && i + 1 == g_ControlChartSettings.ranges.size())
                continue;
            return chartDriverErrorLine(mStringText(MSG_ESTIMATE_PARAMETERS_OUT_OF_RANGE));
        }
        if (b < 0)
            b = g_ControlChartSettings.N;
        if (b > g_ControlChartSettings.N)
            return chartDriverErrorLine(mStringText(MSG_ESTIMATE_PARAMETERS_OUT_OF_RANGE));
        kept.push_back({a, b});
    }
    g_ControlChartSettings.ranges = kept;
    return true;
}

// The data of the current column (or the RSUB block).
std::vector<double> chartData(INT4 column) {
    if (g_ControlChartSettings.rsub)
        return g_ControlChartSettings.rsubValues;
    const INT4 rows = std::max(0, mGetRCRowCtByRef(COLUMN_VARIABLE, column));
    std::vector<double> v(static_cast<std::size_t>(rows));
    if (rows > 0)
        g_CellStore.copyReals(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + 1, rows, v.data());
    return v;
}

std::vector<double> sampleSizes(INT4 rows) {
    std::vector<double> n(static_cast<std::size_t>(std::max(rows, g_ControlChartSettings.N)), -1.0);
    for (std::size_t i = 0; i < n.size(); ++i) {
        double v = g_ControlChartSettings.sizeValue;
        if (g_ControlChartSettings.sizeKind == 3) {
            const INT4 c = static_cast<INT4>(g_ControlChartSettings.sizeValue);
            v = static_cast<INT4>(i) < mGetRCRowCtByRef(COLUMN_VARIABLE, c)
                    ? mColumnValue(c, static_cast<INT4>(i) + 1)
                    : kMissingValue;
        }
        if (mIsPresentValue(v))
            n[i] = g_ControlChartSettings.kind == CHART_U ? v : std::nearbyint(v);
    }
    return n;
}

bool checkBoxCox(const std::vector<double>& values) {
    for (INT4 st = 1; st <= g_ControlChartSettings.stages; ++st) {
        const double lambda = g_ControlChartSettings.boxcox.size() == 1
                                  ? g_ControlChartSettings.boxcox[0]
                                  : g_ControlChartSettings.boxcox[static_cast<std::size_t>(st - 1)];
        double lo = kMissingValue, hi = -kMissingValue;
        bool any = false;
        auto take = [&](double x) {
            if (!mIsPresentValue(x))
                return true;
            if (x < 1e-12)
                return chartDriverErrorLine(
                    "All data must be positive when using the Box-Cox transformation.");
            lo = std::min(lo, x), hi = std::max(hi, x), any = true;
            return true;
        };
        if (pointsAreRows()) {
            for (std::size_t r = 0; r < values.size(); ++r)
                if ((r < g_ControlChartSettings.stageOf.size() ? g_ControlChartSettings.stageOf[r] : 1) ==
                        st &&
                    !take(values[r]))
                    return false;
        } else {
            for (INT4 i = 0; i < g_ControlChartSettings.N; ++i) {
                const INT4 stage = i < static_cast<INT4>(g_ControlChartSettings.stageOf.size())
                                       ? g_ControlChartSettings.stageOf[static_cast<std::size_t>(i)]
                                       : 1;
                if (stage != st && g_ControlChartSettings.kind != CHART_MA &&
                    g_ControlChartSettings.kind != CHART_EWMA)
                    continue;
                const INT4 first = g_ControlChartSettings.subStart[static_cast<std::size_t>(i)];
                const INT4 end =
                    std::min<INT4>(first + g_ControlChartSettings.subSize[static_cast<std::size_t>(i)],
                                   static_cast<INT4>(values.size()));
                for (INT4 r = first; r < end; ++r)
                    if (!take(values[static_cast<std::size_t>(r)]))
                        return false;
            }
        }
        if (!any)
            continue;
        const double a = lambda * std::log10(hi), b = lambda * std::log10(lo);
        const bool over = std::max(a, b) > 18, under = std::min(a, b) < -18;
        if (over || under) {
            chartDriverErrorLine(over ? "The requested transformation results in overflow."
                                      : "The requested transformation results in underflow.");
            mLinePutText("          You must either rescale the data or ");
            mLineEndAsError();
            mLinePutText("          change the magnitude of the transformation.");
            mLineEndAsError();
            return false;
        }
    }
    return true;
}

std::string chartDriverTrimmedName(INT4 column) {
    std::string name = mVariableName(COLUMN_VARIABLE, column);
    if (name.size() > 8)
        name.resize(8);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// The series of the detail output, their first 16 values each, in columns that line up from
// one series to the next: 3 decimals in 8 columns, more decimals for a chart whose values all lie
// below 0.1 (4 significant digits of the largest), and wider columns for values that need them,
// so that neighbouring values never run together.
void printSeries(const ChartResult& r) {
    const std::size_t H = g_ControlChartSettings.hlines.size();
    const bool slim = g_ControlChartSettings.slimGiven;
    const std::size_t m = slim ? g_ControlChartSettings.slim.size() : 0;
    std::vector<std::pair<std::string, const ChartSeries*>> lines;
    lines.emplace_back("Data points:", &r.series[0]);
    if (H == 0 && !slim) {
        lines.emplace_back("Center line:", &r.series[3]);
        lines.emplace_back("UCL:", &r.series[1]);
        lines.emplace_back("LCL:", &r.series[2]);
    }
    for (std::size_t h = 0; h < H; ++h)
        lines.emplace_back("Hlines:", &r.series[1 + h]);
    if (slim) {
        lines.emplace_back("Center line:", &r.series.back());
        for (std::size_t k = 0; k < m; ++k) {
            const std::string number = std::to_string(k + 1);
            const std::string field = std::string(number.size() < 5 ? 5 - number.size() : 0, ' ') + number;
            lines.emplace_back("+SL" + field + ":", &r.series[1 + H + k]);
            lines.emplace_back("-SL" + field + ":", &r.series[1 + H + m + k]);
        }
    }
    double largest = 0.0;
    for (const auto& line : lines)
        for (std::size_t i = 0; i < line.second->size() && i < 16; ++i) {
            const double v = (*line.second)[i];
            if (mIsPresentValue(v) && std::isfinite(v))
                largest = std::max(largest, std::fabs(v));
        }
    INT4 decimals = 3;
    if (largest > 0.0 && largest < 0.1) {
        INT4 integerDigits = 1;
        mFormatNumberEngine(largest, 4, integerDigits, decimals);
        decimals = std::clamp<INT4>(decimals, 3, 12);
    }
    INT4 width = 8;
    for (const auto& line : lines)
        for (std::size_t i = 0; i < line.second->size() && i < 16; ++i)
            width = std::max(width, 1 + mChartFixedWidth((*line.second)[i], decimals));
    width = std::min<INT4>(width, 21);
    mLineEnd();
    for (const auto& [label, series] : lines) {
        mLinePutText(label);
        for (std::size_t i = 0; i < series->size() && i < 16; ++i)
            mPutChartDetailValue((*series)[i], width, decimals);
        mLineEnd();
    }
}

} // namespace

void mSetDefaultChartTexts(INT4 column, ChartTexts& texts) {
    static const char* const kPrefix[] = {"",
                                          "X-bar Chart for ",
                                          "S Chart for ",
                                          "R Chart for ",
                                          "P Chart for ",
                                          "NP Chart for ",
                                          "U Chart for ",
                                          "C Chart for ",
                                          "Moving Average Chart for ",
                                          "I Chart for ",
                                          "Moving Range Chart for ",
                                          "EWMA Chart for "};
    static const char* const kY[] = {"",
                                     "Sample Mean",
                                     "Sample StDev",
                                     "Sample Range",
                                     "Proportion",
                                     "Sample Count",
                                     "Sample Count",
                                     "Sample Count",
                                     "Moving Average",
                                     "Individual Value",
                                     "Moving Range",
                                     "EWMA"};
    texts.titles.clear();
    if (!g_ControlChartSettings.titlesGiven) {
        std::string t = kPrefix[g_ControlChartSettings.kind] + chartDriverTrimmedName(column);
        if (g_ControlChartSettings.rsub)
            t += " - " + chartDriverTrimmedName(g_ControlChartSettings.rsubColumns.back());
        if (g_ControlChartSettings.hprocess != 0)
            t += " by " + chartDriverTrimmedName(g_ControlChartSettings.hprocess);
        texts.titles.push_back(t);
        if (mIsPresentValue(g_ControlChartSettings.lambda)) {
            char field[16] = {};
            INT4 status = 0;
            const INT4 w = g_ControlChartSettings.lambda < 0 ? 5 : 4;
            mFixedField(g_ControlChartSettings.lambda, w, 2, field, status);
            texts.titles.push_back("Using Box-Cox Transformation With Lambda = " +
                                   std::string(field, static_cast<std::size_t>(w)));
        }
    } else {
        texts.titles = g_ControlChartSettings.titles;
    }
    if (g_ControlChartSettings.yLabel.empty())
        g_ControlChartSettings.yLabel = kY[g_ControlChartSettings.kind];
    if (g_ControlChartSettings.xLabel.empty())
        g_ControlChartSettings.xLabel =
            g_ControlChartSettings.kind == CHART_I || g_ControlChartSettings.kind == CHART_MR
                ? "Observation Number"
                : "Sample Number";
    texts.xLabel = g_ControlChartSettings.xLabel;
    texts.yLabel = g_ControlChartSettings.yLabel;
}

void mRunControlChart() {
    if (g_ControlChartSettings.abort || mGetErrorCount() > 0)
        return;
    if (g_ControlChartSettings.noChart && g_ControlChartSettings.tests.empty() &&
        g_ControlChartSettings.paraColumn == 0)
        return;
    if (g_ControlChartSettings.N < 1) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    if (!formStages() || !checkRanges())
        return;
    std::vector<INT4> flags;
    // The user's break may stop the charts until PARA stores the parameters of one.
    CmBreakableWork breakable;
    for (INT4 column : g_ControlChartSettings.columns) {
        std::vector<double> values = chartData(column);
        if (!g_ControlChartSettings.boxcox.empty() && !checkBoxCox(values))
            break;
        ChartResult r;
        const std::vector<double> sizes =
            g_ControlChartSettings.kind >= CHART_P && g_ControlChartSettings.kind <= CHART_U
                ? sampleSizes(static_cast<INT4>(values.size()))
                : std::vector<double>{};
        // the chart is drawn from its series: the computation takes the column's copy over
        if (!mComputeControlChart(std::move(values), sizes, r) || mGetErrorCount() > 0)
            break;
        if (g_ControlChartSettings.paraColumn != 0 && r.paraCount > 0) {
            breakable.mEnd();
            mStoreColumn(g_ControlChartSettings.paraColumn, r.para, r.paraCount);
        }
        ChartTexts texts;
        mSetDefaultChartTexts(column, texts);
        if (g_OutputState.iDetailLevel >= 6)
            printSeries(r);
        if (g_ControlChartSettings.graphics)
            mSetOutputTitleText(mControlChartTitle(g_ControlChartSettings.kind, column));
        mEchoPendingCommand();
        // the tests, stage by stage (without tests no point has a flag, and none is kept)
        flags.assign(g_ControlChartSettings.tests.empty() ? 0 : static_cast<std::size_t>(r.points), 0);
        if (!g_ControlChartSettings.tests.empty()) {
            for (INT4 st = 1; st <= static_cast<INT4>(r.center.size()); ++st) {
                INT4 first = -1, count = 0;
                for (INT4 i = 0; i < r.points; ++i)
                    if (r.stageOfPoint[static_cast<std::size_t>(i)] == st) {
                        if (first < 0)
                            first = i;
                        ++count;
                    }
                if (first < 0)
                    continue;
                mEvaluateSpecialCauseTests(
                    r.series[0].data() + first, count, r.center[static_cast<std::size_t>(st - 1)],
                    r.sigma[static_cast<std::size_t>(st - 1)], g_ControlChartSettings.tests,
                    g_ControlChartSettings.K, r.unequal[static_cast<std::size_t>(st - 1)] != 0,
                    flags.data() + first);
            }
        }
        if (!g_ControlChartSettings.graphics) {
            if (!g_ControlChartSettings.xRangeGiven || g_ControlChartSettings.xEnd > r.points) {
                if (g_ControlChartSettings.xRangeGiven && g_ControlChartSettings.xEnd > r.points) {
                    mLinePutText(std::string("* WARNING * ") + mStringText(MSG_WARNING_X_MAX_OUT_OF_BOUNDS));
                    mLinePutText(" Assumed to be the size of column");
                    mLineEndAsError();
                }
                g_ControlChartSettings.xEnd = r.points;
            }
            mImportantOutput();
            mPrintCharControlChart(r, flags, texts);
        } else if (!g_ControlChartSettings.noChart) {
            mDrawControlChart(r, flags, texts);
        }
        if (!g_ControlChartSettings.tests.empty())
            mReportTestFailures(g_ControlChartSettings.tests, g_ControlChartSettings.K, flags);
        if (mGetErrorCount() > 0)
            break;
    }
    if (g_ControlChartSettings.rspanState == -1) {
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_SUBGROUP_SIZE_GREATER_THAN_1));
        mLinePutText("  RSPAN subcommand ignored");
        mLineEndAsError();
    }
}
