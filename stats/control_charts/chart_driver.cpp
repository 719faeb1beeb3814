#include "stats/control_charts/chart_driver.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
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

ControlChartSettings& S = g_ControlChartSettings;

bool errorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    return false;
}

bool pointsAreRows() {
    return S.kind >= CHART_P && S.kind <= CHART_C ? true : S.kind == CHART_I || S.kind == CHART_MR;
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
    if (!S.valuesGiven) {
        for (INT4 r = 1; r <= count; ++r) {
            if (missing(r))
                return errorLine("Missing values in HPROC column");
            stage[static_cast<std::size_t>(r - 1)] =
                r == 1 ? 1 : stage[static_cast<std::size_t>(r - 2)] + (same(r, r - 1) ? 0 : 1);
        }
        return true;
    }
    // the breakpoints as numbers or texts
    std::vector<double> numbers = S.valueNumbers;
    std::vector<std::string> texts = S.valueTexts;
    if (S.valuesColumn != 0) {
        const INT4 vc = S.valuesColumn;
        const bool vText = mIsRCVarAlpha(COLUMN_VARIABLE, vc) != 0;
        if (vText != text)
            return errorLine("HPROC and VALUE columns do not match");
        for (INT4 r = 1; r <= mGetRCRowCtByRef(COLUMN_VARIABLE, vc); ++r) {
            if (vText) {
                texts.push_back(textCell(vc, r));
                if (texts.back().empty())
                    return errorLine("Missing values in VALUE column");
            } else {
                numbers.push_back(mColumnValue(vc, r));
                if (!mIsPresentValue(numbers.back()))
                    return errorLine("Missing value in VALU column");
            }
        }
    } else if (!texts.empty() && !text) {
        return errorLine("Text breakpoints for numerical HPROC");
    } else if (!numbers.empty() && text) {
        return errorLine("Numerical breakpoints for text HPROC");
    }
    const INT4 m = static_cast<INT4>(text ? texts.size() : numbers.size());
    if (m >= count)
        return errorLine("Too many breakpoints");
    if (m < 1)
        return errorLine("Too few breakpoints");
    INT4 next = 0, current = 1;
    for (INT4 r = 1; r <= count; ++r) {
        if (missing(r))
            return errorLine(text ? "Missing values in HPROC column" : "Missing value in HPROC column");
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
        return errorLine("Process breakpoint cannot be found");
    return true;
}

bool formStages() {
    // one stage: every point's stage is 1, which the computations take for a point past the list
    S.stageOf.clear();
    S.stages = 1;
    if (S.hprocess == 0) {
        static const char* const kSingle[] = {
            "A single MU value is expected", "A single SIGMA value is expected",
            "A single P value is expected", "A single BOXCOX value is expected"};
        const std::vector<double>* lists[] = {&S.mu, &S.sigma, &S.p, &S.boxcox};
        for (int i = 0; i < 4; ++i)
            if (lists[i]->size() > 1)
                return errorLine(kSingle[i]);
        return true;
    }
    const INT4 dataRows = S.rsub ? S.N : mGetRCRowCtByRef(COLUMN_VARIABLE, S.columns.front());
    if (mGetRCRowCtByRef(COLUMN_VARIABLE, S.hprocess) != dataRows)
        return errorLine("Wrong HPROC column length.");
    std::vector<INT4> rowStage;
    if (!stagesOfRows(S.hprocess, dataRows, rowStage))
        return false;
    S.stages = rowStage.empty() ? 1 : rowStage.back();
    S.stageFirstRow.clear();
    for (INT4 r = 0; r < dataRows; ++r)
        if (r == 0 || rowStage[static_cast<std::size_t>(r)] != rowStage[static_cast<std::size_t>(r - 1)])
            S.stageFirstRow.push_back(r + 1);
    if (pointsAreRows() || S.rsub) {
        S.stageOf = rowStage;
        S.stageOf.resize(static_cast<std::size_t>(std::max(S.N, dataRows)), S.stages);
    } else {
        // subgroups never span two stages
        std::vector<INT4> size, start, stage;
        if (S.subgroupSize == 0) {
            for (INT4 i = 0; i < S.N; ++i) {
                const INT4 first = S.subStart[static_cast<std::size_t>(i)];
                const INT4 end = std::min(first + S.subSize[static_cast<std::size_t>(i)], dataRows);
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
                if (r == 0 || size.back() == S.subgroupSize ||
                    rowStage[static_cast<std::size_t>(r)] != rowStage[static_cast<std::size_t>(r - 1)]) {
                    start.push_back(r);
                    size.push_back(0);
                }
                ++size.back();
            }
        }
        for (std::size_t i = 0; i < size.size(); ++i)
            stage.push_back(rowStage[static_cast<std::size_t>(start[i] + size[i] - 1)]);
        S.subSize = size;
        S.subStart = start;
        S.stageOf = stage;
        S.N = static_cast<INT4>(size.size());
        if (S.rspanState == 1)
            for (INT4 st = 1; st < S.stages; ++st)
                if (std::count(stage.begin(), stage.end(), st) < S.rspan)
                    return errorLine("Illegal RSPAN value");
    }
    static const char* const kCount[] = {
        "Number of MU values does not match HPROC", "Number of SIGMA values does not match HPROC",
        "Number of P values does not match HPROC", "Number of BOXCOX values does not match HPROC"};
    const std::vector<double>* lists[] = {&S.mu, &S.sigma, &S.p, &S.boxcox};
    for (int i = 0; i < 4; ++i)
        if (lists[i]->size() > 1 && static_cast<INT4>(lists[i]->size()) != S.stages)
            return errorLine(kCount[i]);
    if (S.stages > 1)
        S.paraColumn = 0;
    return true;
}

bool checkRanges() {
    if (!S.estimateGiven)
        return true;
    std::vector<std::pair<INT4, INT4>> kept;
    for (std::size_t i = 0; i < S.ranges.size(); ++i) {
        auto [a, b] = S.ranges[i];
        if (a > S.N) {
            if (b < 0 && i + 1 == S.ranges.size())
                continue;
            return errorLine("Estimate parameters out of range");
        }
        if (b < 0)
            b = S.N;
        if (b > S.N)
            return errorLine("Estimate parameters out of range");
        kept.push_back({a, b});
    }
    S.ranges = kept;
    return true;
}

// The data of the current column (or the RSUB block).
std::vector<double> chartData(INT4 column) {
    if (S.rsub)
        return S.rsubValues;
    const INT4 rows = std::max(0, mGetRCRowCtByRef(COLUMN_VARIABLE, column));
    std::vector<double> v(static_cast<std::size_t>(rows));
    if (rows > 0)
        g_CellStore.copyReals(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + 1, rows, v.data());
    return v;
}

std::vector<double> sampleSizes(INT4 rows) {
    std::vector<double> n(static_cast<std::size_t>(std::max(rows, S.N)), -1.0);
    for (std::size_t i = 0; i < n.size(); ++i) {
        double v = S.sizeValue;
        if (S.sizeKind == 3) {
            const INT4 c = static_cast<INT4>(S.sizeValue);
            v = static_cast<INT4>(i) < mGetRCRowCtByRef(COLUMN_VARIABLE, c)
                    ? mColumnValue(c, static_cast<INT4>(i) + 1)
                    : kMissingValue;
        }
        if (mIsPresentValue(v))
            n[i] = S.kind == CHART_U ? v : std::nearbyint(v);
    }
    return n;
}

bool checkBoxCox(const std::vector<double>& values) {
    for (INT4 st = 1; st <= S.stages; ++st) {
        const double lambda = S.boxcox.size() == 1 ? S.boxcox[0] : S.boxcox[static_cast<std::size_t>(st - 1)];
        double lo = kMissingValue, hi = -kMissingValue;
        bool any = false;
        auto take = [&](double x) {
            if (!mIsPresentValue(x))
                return true;
            if (x < 1e-12)
                return errorLine("All data must be positive when using the Box-Cox transformation.");
            lo = std::min(lo, x), hi = std::max(hi, x), any = true;
            return true;
        };
        if (pointsAreRows()) {
            for (std::size_t r = 0; r < values.size(); ++r)
                if ((r < S.stageOf.size() ? S.stageOf[r] : 1) == st && !take(values[r]))
                    return false;
        } else {
            for (INT4 i = 0; i < S.N; ++i) {
                const INT4 stage =
                    i < static_cast<INT4>(S.stageOf.size()) ? S.stageOf[static_cast<std::size_t>(i)] : 1;
                if (stage != st && S.kind != CHART_MA && S.kind != CHART_EWMA)
                    continue;
                const INT4 first = S.subStart[static_cast<std::size_t>(i)];
                const INT4 end = std::min<INT4>(first + S.subSize[static_cast<std::size_t>(i)],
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
            errorLine(over ? "The requested transformation results in overflow."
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

std::string trimmedName(INT4 column) {
    std::string name = mVariableName(COLUMN_VARIABLE, column);
    if (name.size() > 8)
        name.resize(8);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

void printSeries(const ChartResult& r) {
    mLineEnd();
    auto line = [&](std::string_view label, const ChartSeries& v) {
        mLinePutText(label);
        for (std::size_t i = 0; i < v.size() && i < 16; ++i)
            mLinePutFixed(v[i], 8, 3);
        mLineEnd();
    };
    line("Data points:", r.series[0]);
    const std::size_t H = S.hlines.size();
    if (H == 0 && !S.slimGiven) {
        line("Center line:", r.series[3]);
        line("UCL:", r.series[1]);
        line("LCL:", r.series[2]);
        return;
    }
    for (std::size_t h = 0; h < H; ++h)
        line("Hlines:", r.series[1 + h]);
    if (!S.slimGiven)
        return;
    const std::size_t m = S.slim.size();
    line("Center line:", r.series.back());
    for (std::size_t k = 0; k < m; ++k) {
        mLinePutText("+SL");
        mLinePutInteger(static_cast<INT4>(k + 1), 5);
        mLinePutText(":");
        for (std::size_t i = 0; i < r.series[1 + H + k].size() && i < 16; ++i)
            mLinePutFixed(r.series[1 + H + k][i], 8, 3);
        mLineEnd();
        mLinePutText("-SL");
        mLinePutInteger(static_cast<INT4>(k + 1), 5);
        mLinePutText(":");
        for (std::size_t i = 0; i < r.series[1 + H + m + k].size() && i < 16; ++i)
            mLinePutFixed(r.series[1 + H + m + k][i], 8, 3);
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
    if (!S.titlesGiven) {
        std::string t = kPrefix[S.kind] + trimmedName(column);
        if (S.rsub)
            t += " - " + trimmedName(S.rsubColumns.back());
        if (S.hprocess != 0)
            t += " by " + trimmedName(S.hprocess);
        texts.titles.push_back(t);
        if (mIsPresentValue(S.lambda)) {
            char field[16] = {};
            INT4 status = 0;
            const INT4 w = S.lambda < 0 ? 5 : 4;
            mFixedField(S.lambda, w, 2, field, status);
            texts.titles.push_back("Using Box-Cox Transformation With Lambda = " +
                                   std::string(field, static_cast<std::size_t>(w)));
        }
    } else {
        texts.titles = S.titles;
    }
    if (S.yLabel.empty())
        S.yLabel = kY[S.kind];
    if (S.xLabel.empty())
        S.xLabel = S.kind == CHART_I || S.kind == CHART_MR ? "Observation Number" : "Sample Number";
    texts.xLabel = S.xLabel;
    texts.yLabel = S.yLabel;
}

void mRunControlChart() {
    if (S.abort || mGetErrorCount() > 0)
        return;
    if (S.noChart && S.tests.empty() && S.paraColumn == 0)
        return;
    if (S.N < 1) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    if (!formStages() || !checkRanges())
        return;
    std::vector<INT4> flags;
    // The user's break may stop the charts until PARA stores the parameters of one.
    CmBreakableWork breakable;
    for (INT4 column : S.columns) {
        std::vector<double> values = chartData(column);
        if (!S.boxcox.empty() && !checkBoxCox(values))
            break;
        ChartResult r;
        const std::vector<double> sizes = S.kind >= CHART_P && S.kind <= CHART_U
                                              ? sampleSizes(static_cast<INT4>(values.size()))
                                              : std::vector<double>{};
        // the chart is drawn from its series: the computation takes the column's copy over
        if (!mComputeControlChart(std::move(values), sizes, r) || mGetErrorCount() > 0)
            break;
        if (S.paraColumn != 0 && r.paraCount > 0) {
            breakable.mEnd();
            mStoreColumn(S.paraColumn, r.para, r.paraCount);
        }
        ChartTexts texts;
        mSetDefaultChartTexts(column, texts);
        if (g_OutputState.iDetailLevel >= 6)
            printSeries(r);
        if (S.graphics)
            mSetOutputTitleText(mControlChartTitle(S.kind, column));
        mEchoPendingCommand();
        // the tests, stage by stage (without tests no point has a flag, and none is kept)
        flags.assign(S.tests.empty() ? 0 : static_cast<std::size_t>(r.points), 0);
        if (!S.tests.empty()) {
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
                    r.sigma[static_cast<std::size_t>(st - 1)], S.tests, S.K,
                    r.unequal[static_cast<std::size_t>(st - 1)] != 0, flags.data() + first);
            }
        }
        if (!S.graphics) {
            if (!S.xRangeGiven || S.xEnd > r.points) {
                if (S.xRangeGiven && S.xEnd > r.points) {
                    mLinePutText("* WARNING * X max out of bounds.");
                    mLinePutText(" Assumed to be the size of column");
                    mLineEndAsError();
                }
                S.xEnd = r.points;
            }
            mImportantOutput();
            mPrintCharControlChart(r, flags, texts);
        } else if (!S.noChart) {
            mDrawControlChart(r, flags, texts);
        }
        if (!S.tests.empty())
            mReportTestFailures(S.tests, S.K, flags);
        if (mGetErrorCount() > 0)
            break;
    }
    if (S.rspanState == -1) {
        mLinePutText("* NOTE * Subgroup size greater than 1.");
        mLinePutText("  RSPAN subcommand ignored");
        mLineEndAsError();
    }
}
