// The driver of LTES and LTAB: the settings check, then per problem the data, the parametric fit
// and its tables, the nonparametric estimates, and the storage of results.
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/output_section.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "stats/fitting/fit_services.h"
#include "stats/reliability/dist_analysis.h"
#include "stats/reliability/dist_analysis_actuarial.h"
#include "stats/reliability/dist_analysis_joint.h"
#include "stats/reliability/dist_analysis_plots.h"
#include "stats/reliability/dist_analysis_tables.h"
#include "stats/reliability/dist_analysis_tests.h"
#include "stats/reliability/life_characteristics.h"
#include "stats/reliability/life_engine.h"
#include "stats/reliability/life_headings.h"
#include "stats/reliability/life_percentiles.h"
#include "stats/reliability/life_plot_positions.h"
#include "stats/reliability/life_reading.h"
#include "stats/reliability/life_start_values.h"
#include "stats/reliability/life_storage.h"
#include "stats/reliability/life_tables.h"
#include "stats/reliability/life_utilities.h"
#include "stats/reliability/turnbull.h"
#include "worksheet/access.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

void twoLines(std::string_view first, std::string_view second) {
    mPutErrorLine(first.substr(10));
    mLinePutText(second);
    mLineEnd();
}

bool positiveDistribution(INT4 d) {
    return d == LIFE_LOGNORMAL || d == LIFE_LOGNORMAL10 || d == LIFE_LOGLOGISTIC || d == LIFE_WEIBULL ||
           d == LIFE_EXPONENTIAL;
}

bool nonparametricChosen() {
    return g_DistAnalysisSettings.kaplanMeier || g_DistAnalysisSettings.actuarial ||
           g_DistAnalysisSettings.turnbull;
}

// The problems: per problem its columns and, with BY, its rows.
struct Problem {
    INT4 start = 0, end = 0;
    std::vector<INT4> rows; // empty: every row
    std::string byCaption;
    std::string byValue;
};
std::vector<Problem> g_problems;

// Each problem's internal estimates and packed covariance, for the tests on the parameters.
struct ProblemEstimates {
    std::vector<double> theta, covariance;
};
std::vector<ProblemEstimates> g_estimates;

// What the plots need of each problem, kept until the plots are drawn after the last problem.
std::vector<DistPlotProblem> g_plots;

std::string distAnalysisDriverNumberText(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", 7, v);
    return buffer;
}

bool formProblems() {
    g_problems.clear();
    const INT4 nv = static_cast<INT4>(g_DistAnalysisSettings.variables.size());
    if (g_DistAnalysisSettings.startEnd && nv % 2 != 0) {
        mPutErrorLine(mStringText(MSG_USE_THE_SAME_NUMBER_OF_START_AND_END));
        return false;
    }
    const INT4 pairs = g_DistAnalysisSettings.startEnd ? nv / 2 : nv;
    std::vector<INT4> rows;
    for (INT4 v : g_DistAnalysisSettings.variables)
        rows.push_back(mGetRCRowCt(COLUMN_VARIABLE, v));
    if (g_DistAnalysisSettings.startEnd)
        for (INT4 k = 0; k < pairs; ++k)
            if (rows[k] != rows[k + pairs]) {
                mPutErrorLine(mStringText(MSG_START_AND_END_VARIABLES_MUST_BE_EQUAL_IN));
                return false;
            }
    if (g_DistAnalysisSettings.by == 0) {
        for (INT4 k = 0; k < pairs; ++k)
            g_problems.push_back(
                {g_DistAnalysisSettings.variables[k],
                 g_DistAnalysisSettings.startEnd ? g_DistAnalysisSettings.variables[k + pairs] : 0,
                 {},
                 {},
                 {}});
        return true;
    }
    if (mGetRCRowCt(COLUMN_VARIABLE, g_DistAnalysisSettings.by) != rows[0]) {
        mPutErrorLine(g_DistAnalysisSettings.startEnd
                          ? "By variable must be same length as start and end variables."
                          : "By variable must be same length as variable.");
        return false;
    }
    const LifeColumn by = mReadLifeColumn(g_DistAnalysisSettings.by);
    std::vector<INT4> present;
    for (INT4 r = 1; r <= by.rows(); ++r)
        if (!by.missingAt(r))
            present.push_back(r);
    if (present.empty()) {
        mPutErrorLine(mStringText(MSG_ALL_VALUES_ARE_MISSING_IN_BY_VARIABLE));
        return false;
    }
    const auto less = [&](INT4 a, INT4 b) {
        return by.text ? by.texts[a - 1] < by.texts[b - 1] : by.numbers[a - 1] < by.numbers[b - 1];
    };
    const auto same = [&](INT4 a, INT4 b) { return !less(a, b) && !less(b, a); };
    std::vector<INT4> sorted = present;
    std::stable_sort(sorted.begin(), sorted.end(), less);
    const std::string name = mTitleColumnName(g_DistAnalysisSettings.by);
    for (std::size_t i = 0; i < sorted.size();) {
        Problem p{g_DistAnalysisSettings.variables[0],
                  g_DistAnalysisSettings.startEnd ? g_DistAnalysisSettings.variables[1] : 0,
                  {},
                  {},
                  {}};
        std::size_t j = i;
        while (j < sorted.size() && same(sorted[i], sorted[j]))
            p.rows.push_back(sorted[j++]);
        std::sort(p.rows.begin(), p.rows.end());
        const INT4 r = sorted[i];
        p.byValue = by.text ? by.texts[r - 1] : distAnalysisDriverNumberText(by.numbers[r - 1]);
        p.byCaption = name + " = " + p.byValue;
        g_problems.push_back(p);
        i = j;
    }
    return true;
}

bool checkColumnsFor(const std::vector<INT4>& columns, const std::string& word, const std::string& Word) {
    if (columns.empty())
        return true;
    const INT4 problems = static_cast<INT4>(g_problems.size());
    if (!mCheckOneColumnPerProblem(static_cast<INT4>(columns.size()), g_DistAnalysisSettings.by != 0,
                                   problems, word))
        return false;
    std::vector<INT4> columnRows, variableRows;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        columnRows.push_back(mGetRCRowCt(COLUMN_VARIABLE, columns[k]));
        variableRows.push_back(
            mGetRCRowCt(COLUMN_VARIABLE, g_problems[std::min(k, g_problems.size() - 1)].start));
    }
    return mCheckColumnLengths(columnRows, variableRows, Word);
}

} // namespace

bool mCheckDistAnalysisSettings(INT4& problems) {
    const INT4 d = g_DistAnalysisSettings.distribution;
    const bool parametric = !g_DistAnalysisSettings.noParametric;
    g_DistAnalysisSettings.historical =
        !g_DistAnalysisSettings.starts.empty() && g_DistAnalysisSettings.maxIterations == 0;
    if (d < 1 || d > 8) {
        mPutErrorLine(mStringText(MSG_SPECIFY_A_DISTRIBUTION_CODE_FROM_1_TO_8));
        return false;
    }
    if (g_DistAnalysisSettings.method != 1 && g_DistAnalysisSettings.method != 2) {
        mPutErrorLine(mStringText(MSG_SPECIFY_AN_ESTIMATION_METHOD_OF_1_OR_2));
        return false;
    }
    if (parametric && positiveDistribution(d)) {
        if (g_DistAnalysisSettings.xminGiven && g_DistAnalysisSettings.xmin < 0.0) {
            mPutErrorLine(mStringText(MSG_MINIMUM_X_SCALE_MUST_BE_0_FOR_THIS));
            return false;
        }
        if (!(g_DistAnalysisSettings.xmin > 1e-52))
            g_DistAnalysisSettings.xmin = 1e-52;
        if (g_DistAnalysisSettings.xmaxGiven && !(g_DistAnalysisSettings.xmax > 0.0)) {
            mPutErrorLine(mStringText(MSG_MAXIMUM_X_SCALE_MUST_BE_0_FOR_THIS));
            return false;
        }
    }
    if (nonparametricChosen()) {
        if (g_DistAnalysisSettings.xminGiven && g_DistAnalysisSettings.xmin < 0.0) {
            mPutErrorLine(mStringText(MSG_MINIMUM_X_SCALE_MUST_BE_0_FOR));
            return false;
        }
        if (g_DistAnalysisSettings.xmaxGiven && !(g_DistAnalysisSettings.xmax > 0.0)) {
            mPutErrorLine(mStringText(MSG_MAXIMUM_X_SCALE_MUST_BE_0_FOR));
            return false;
        }
    }
    if (g_DistAnalysisSettings.xminGiven && g_DistAnalysisSettings.xmaxGiven &&
        !(g_DistAnalysisSettings.xmin < g_DistAnalysisSettings.xmax)) {
        mQueueMessage(MSG_LIFE_XSCALE_ORDER, ERROR_MSG);
        return false;
    }
    if (g_DistAnalysisSettings.method == 2) {
        if (!g_DistAnalysisSettings.starts.empty() && g_DistAnalysisSettings.maxIterations > 0) {
            twoLines("* ERROR * Do not specify starting estimates",
                     "        * with least squares estimation.");
            return false;
        }
        if (g_DistAnalysisSettings.iterGiven &&
            (g_DistAnalysisSettings.starts.empty() || g_DistAnalysisSettings.maxIterations > 0)) {
            twoLines("* ERROR * Do not specify the maximum number of iterations",
                     "        * with least squares estimation.");
            return false;
        }
    }
    if (g_DistAnalysisSettings.setParameter && g_DistAnalysisSettings.common) {
        twoLines("* ERROR * Either set the shape or scale parameter or",
                 "        * assume a common shape or scale parameter.");
        return false;
    }
    if (d == LIFE_EXPONENTIAL && g_DistAnalysisSettings.common) {
        twoLines("* ERROR * Do not assume a common shape parameter",
                 "        * with an exponential distribution.");
        return false;
    }
    if (g_DistAnalysisSettings.common && g_DistAnalysisSettings.historical) {
        twoLines("* ERROR * Do not assume a common shape or scale parameter",
                 "        * and specify historical estimates.");
        return false;
    }
    if ((d == LIFE_WEIBULL || d == LIFE_EXPONENTIAL) && g_DistAnalysisSettings.tvslGiven &&
        g_DistAnalysisSettings.tvsl < 0.0) {
        mPutErrorLine(mStringText(MSG_TEST_SCALE_PARAMETER_EQUAL_TO_A_VALUE_0));
        return false;
    }
    if ((g_DistAnalysisSettings.setParameter || d == LIFE_EXPONENTIAL) &&
        (g_DistAnalysisSettings.tvssGiven || g_DistAnalysisSettings.tess)) {
        mPutErrorLine(d == LIFE_WEIBULL || d == LIFE_EXPONENTIAL
                          ? "Do not request tests involving shape when it is set."
                          : "Do not request tests involving scale when it is set.");
        return false;
    }
    if (g_DistAnalysisSettings.common && g_DistAnalysisSettings.tess) {
        mQueueMessage(d == LIFE_WEIBULL ? 889 : 890, ERROR_MSG);
        return false;
    }
    if (g_DistAnalysisSettings.side == LIFE_TWO_SIDED)
        g_DistAnalysisSettings.z =
            mNormalQuantileChecked((1.0 + g_DistAnalysisSettings.confidence / 100.0) / 2.0);
    else
        g_DistAnalysisSettings.z = mNormalQuantileChecked(g_DistAnalysisSettings.confidence / 100.0);
    if (g_DistAnalysisSettings.method == 2)
        g_DistAnalysisSettings.maxIterations = 0;
    if (!mCheckFixedExponential(g_DistAnalysisSettings.setParameter, d, false))
        return false;
    if (g_DistAnalysisSettings.noParametric && !nonparametricChosen()) {
        mPutErrorLine(mStringText(MSG_SPECIFY_THE_ANALYSIS_METHOD));
        return false;
    }
    if (g_DistAnalysisSettings.plotPositions == 0 && parametric)
        g_DistAnalysisSettings.plotPositions =
            g_DistAnalysisSettings.startEnd
                ? 1
                : (!g_DistAnalysisSettings.censors.empty() || g_DistAnalysisSettings.timeCensored ||
                           g_DistAnalysisSettings.failureCensored
                       ? 1
                       : 4);
    if (g_DistAnalysisSettings.noParametric) {
        g_DistAnalysisSettings.times.clear();
        g_DistAnalysisSettings.timeSurv.clear();
        g_DistAnalysisSettings.timeClsu.clear();
        g_DistAnalysisSettings.timeStim = 0;
        g_DistAnalysisSettings.percents.clear();
        g_DistAnalysisSettings.pper = 0;
        g_DistAnalysisSettings.perc.clear();
        g_DistAnalysisSettings.sepe.clear();
        g_DistAnalysisSettings.clpe.clear();
        g_DistAnalysisSettings.para.clear();
        g_DistAnalysisSettings.sepa.clear();
        g_DistAnalysisSettings.clpa.clear();
        g_DistAnalysisSettings.vcpa.clear();
        g_DistAnalysisSettings.logl.clear();
        g_DistAnalysisSettings.starts.clear();
        g_DistAnalysisSettings.setParameter = false;
        g_DistAnalysisSettings.setValues.clear();
        g_DistAnalysisSettings.probabilityPlot = false;
    }
    if (g_DistAnalysisSettings.by != 0) {
        if (!g_DistAnalysisSettings.startEnd && g_DistAnalysisSettings.variables.size() > 1) {
            mPutErrorLine(mStringText(MSG_SPECIFY_ONE_VARIABLE_WHEN_BY_SUBCOMMAND));
            return false;
        }
        if (g_DistAnalysisSettings.startEnd && g_DistAnalysisSettings.variables.size() > 2) {
            mPutErrorLine(mStringText(MSG_SPECIFY_ONE_SET_OF_VARIABLES_WHEN_BY));
            return false;
        }
    }
    if (!formProblems())
        return false;
    problems = static_cast<INT4>(g_problems.size());
    if (problems == 1 && (g_DistAnalysisSettings.tess || g_DistAnalysisSettings.tesl)) {
        mPutErrorLine(mStringText(MSG_DO_NOT_TEST_THE_EQUALITY_OF_PARAMETERS));
        return false;
    }
    if (!g_DistAnalysisSettings.times.empty() && !mCheckPositiveTimes(1, g_DistAnalysisSettings.times, d))
        return false;
    if (!checkColumnsFor(g_DistAnalysisSettings.censors, "censoring", "Censoring") ||
        !checkColumnsFor(g_DistAnalysisSettings.frequencies, "frequency", "Frequency"))
        return false;
    for (INT4 f : g_DistAnalysisSettings.frequencies)
        for (INT4 r = 1; r <= mGetRCRowCt(COLUMN_VARIABLE, f); ++r) {
            const double v = mGetNumericCell(f, r);
            if (mIsLifeMissing(v))
                continue;
            if (v < 0.0) {
                mPutErrorLine(mStringText(MSG_USE_NONNEGATIVE_FREQUENCIES));
                return false;
            }
            if (v != std::floor(v)) {
                mPutErrorLine(mStringText(MSG_SPECIFY_INTEGER_FREQUENCIES));
                return false;
            }
        }
    if (!mCheckCensorValueNeedsColumns(g_DistAnalysisSettings.censorValueGiven,
                                       static_cast<INT4>(g_DistAnalysisSettings.censors.size())))
        return false;
    const INT4 setCount = static_cast<INT4>(g_DistAnalysisSettings.setValues.size());
    if (!mLifeCheckStartColumns(static_cast<INT4>(g_DistAnalysisSettings.starts.size()), setCount,
                                d == LIFE_WEIBULL, problems))
        return false;
    const INT4 limits = g_DistAnalysisSettings.side == LIFE_TWO_SIDED ? 2 : 1;
    const std::pair<const std::vector<INT4>*, std::pair<INT4, const char*>> lists[] = {
        {&g_DistAnalysisSettings.para, {1, "PARA"}},
        {&g_DistAnalysisSettings.sepa, {1, "SEPA"}},
        {&g_DistAnalysisSettings.clpa, {limits, "CLPA"}},
        {&g_DistAnalysisSettings.vcpa, {1, "VCPA"}},
        {&g_DistAnalysisSettings.logl, {1, "LOGL"}},
        {&g_DistAnalysisSettings.perc, {1, "PERC"}},
        {&g_DistAnalysisSettings.sepe, {1, "SEPE"}},
        {&g_DistAnalysisSettings.clpe, {limits, "CLPE"}},
        {&g_DistAnalysisSettings.timeSurv, {1, "SURV"}},
        {&g_DistAnalysisSettings.timeClsu, {limits, "CLSU"}},
        {&g_DistAnalysisSettings.surv, {1, "SURV"}},
        {&g_DistAnalysisSettings.stim, {1, "STIM"}},
        {&g_DistAnalysisSettings.sesu, {1, "SESU"}},
        {&g_DistAnalysisSettings.clsu, {limits, "CLSU"}},
        {&g_DistAnalysisSettings.haza, {1, "HAZA"}},
        {&g_DistAnalysisSettings.htim, {1, "HTIM"}}};
    for (const auto& [list, rule] : lists)
        if (!list->empty() &&
            !mCheckStorageCount(static_cast<INT4>(list->size()), problems, rule.first, rule.second))
            return false;
    return true;
}

namespace {

// A column of values, each row written (the column made to hold n rows first).
void storeValues(INT4 column, const std::vector<double>& values) {
    if (column == 0)
        return;
    if (!mAllocMissingColumn(static_cast<INT4>(values.size()), column))
        return;
    for (std::size_t r = 0; r < values.size(); ++r)
        mSetNumericCell(column, static_cast<INT4>(r + 1), values[r]);
}

INT4 distAnalysisDriverEntry(const std::vector<INT4>& list, INT4 index) {
    return index >= 0 && index < static_cast<INT4>(list.size()) ? list[index] : 0;
}

void setTitle(INT4 problem) {
    const Problem& p = g_problems[problem];
    if (g_DistAnalysisSettings.startEnd) {
        if (g_DistAnalysisSettings.by != 0) {
            std::string title;
            mFormatTitleLists(29116, {{p.start}, {p.end}, {g_DistAnalysisSettings.by}}, title);
            mSetOutputTitle(title.c_str());
        } else
            mSetTitleTwoLists(29115, &p.start, 1, &p.end, 1);
    } else if (g_DistAnalysisSettings.by != 0) {
        mSetTitleTwoLists(29108, &p.start, 1, &g_DistAnalysisSettings.by, 1);
    } else {
        mSetTitleOneList(29107, &p.start, 1);
    }
    mEchoPendingCommand();
}

// Failures before censored units at equal times, as the product-limit estimate counts them.
std::vector<LifeCase> timeOrder(std::vector<LifeCase> cases) {
    // the copy, and the sort's buffer of as many cases
    mBreakPoint(16 * static_cast<int64_t>(cases.size()));
    std::stable_sort(cases.begin(), cases.end(), [](const LifeCase& a, const LifeCase& b) {
        mBreakPoint(2);
        if (a.start != b.start)
            return a.start < b.start;
        return (a.kind == LIFE_EXACT) > (b.kind == LIFE_EXACT);
    });
    return cases;
}

// The Turnbull estimate of arbitrarily censored cases (raw times).
TurnbullResult turnbullOf(const LifeProblemData& raw) {
    TurnbullInput input;
    input.cases = raw.fit.cases;
    input.leftCount = raw.counts.left;
    input.rightCount = raw.counts.right;
    return mTurnbullEstimate(input);
}

// Probability plot points of arbitrarily censored data: the Turnbull survival after each
// interval but the open last one, at the interval's upper end.
LifePlotPoints turnbullPlotPoints(INT4 distribution, const LifeProblemData& raw, double& first,
                                  double& last) {
    return mTurnbullPlotPoints(distribution, turnbullOf(raw), first, last);
}

// Probability plot points of arbitrarily censored data from the actuarial table: the failure
// probability at each interval end whose survival is reported.
LifePlotPoints actuarialPlotPoints(INT4 distribution, const LifeProblemData& raw, double& first,
                                   double& last) {
    LifePlotPoints points;
    first = 0.01;
    last = 0.99;
    ActuarialTable a;
    if (!mActuarialEstimates(true, {}, raw.fit.cases, raw.counts.total, a))
        return points;
    for (std::size_t k = 1; k < a.lastReported(); ++k) {
        const double p = 1.0 - a.survival[k];
        if (!(p > 0.0 && p < 1.0) || mIsLifeMissing(a.t[k]))
            continue;
        if (points.times.empty())
            first = p;
        last = p;
        points.times.push_back(a.t[k]);
        points.positions.push_back(mProbabilityAxisValue(distribution, p));
    }
    return points;
}

// The columns of one problem, read from the worksheet.
struct ProblemInput {
    LifeColumn start, end;
    std::unique_ptr<LifeColumn> censor, frequency;
    LifeProblemColumns in;
};

void readProblemInput(INT4 h, ProblemInput& x) {
    const Problem& p = g_problems[h - 1];
    x.start = mReadLifeColumn(p.start);
    if (p.end != 0)
        x.end = mReadLifeColumn(p.end);
    const INT4 index = g_DistAnalysisSettings.by != 0 ? 0 : h - 1;
    if (!g_DistAnalysisSettings.censors.empty())
        x.censor = std::make_unique<LifeColumn>(mReadLifeColumn(g_DistAnalysisSettings.censors[std::min<INT4>(
            index, static_cast<INT4>(g_DistAnalysisSettings.censors.size()) - 1)]));
    if (!g_DistAnalysisSettings.frequencies.empty())
        x.frequency =
            std::make_unique<LifeColumn>(mReadLifeColumn(g_DistAnalysisSettings.frequencies[std::min<INT4>(
                index, static_cast<INT4>(g_DistAnalysisSettings.frequencies.size()) - 1)]));
    LifeProblemColumns& in = x.in;
    in.start = &x.start;
    in.end = p.end != 0 ? &x.end : nullptr;
    in.frequency = x.frequency.get();
    in.censoring.column = x.censor.get();
    in.censoring.valueGiven = g_DistAnalysisSettings.censorValueGiven;
    in.censoring.valueText = g_DistAnalysisSettings.censorValueText;
    in.censoring.value = g_DistAnalysisSettings.censorNumber;
    in.censoring.text = g_DistAnalysisSettings.censorText;
    in.censoring.timeCensored = g_DistAnalysisSettings.timeCensored;
    in.censoring.time = g_DistAnalysisSettings.censorTime;
    in.censoring.failureCensored = g_DistAnalysisSettings.failureCensored;
    in.censoring.failures = g_DistAnalysisSettings.censorFailures;
    in.candidateRows = p.rows;
    in.byGroup = g_DistAnalysisSettings.by != 0;
    in.levelsFromAllRows = g_DistAnalysisSettings.by != 0;
}

// The probability plot points of one problem (raw times) with the probabilities of the first
// and last point.
LifePlotPoints problemPlotPoints(const LifeProblemData& data, const LifeProblemData& raw, double& first,
                                 double& last) {
    const INT4 d = g_DistAnalysisSettings.distribution;
    first = 0.01;
    last = 0.99;
    if (g_DistAnalysisSettings.startEnd && g_DistAnalysisSettings.plotPositions == 2)
        return actuarialPlotPoints(d, raw, first, last);
    return g_DistAnalysisSettings.startEnd
               ? turnbullPlotPoints(d, raw, first, last)
               : mPlottingPositions(d, g_DistAnalysisSettings.plotPositions,
                                    g_DistAnalysisSettings.tiedPoints, timeOrder(raw.fit.cases),
                                    data.counts.total, &first, &last);
}

// A zero-failure problem: right-censored data without a failure, fitted with the exponential or
// with a Weibull whose shape is set. Only a lower bound of the scale exists.
bool zeroFailureCase(const LifeProblemData& raw) {
    const INT4 d = g_DistAnalysisSettings.distribution;
    return !g_DistAnalysisSettings.historical && !g_DistAnalysisSettings.startEnd &&
           (d == LIFE_WEIBULL || d == LIFE_EXPONENTIAL) && raw.counts.uncensored <= 0.0 &&
           (g_DistAnalysisSettings.setParameter || d == LIFE_EXPONENTIAL);
}

// The settings that a zero-failure problem cannot serve; false after the error.
bool checkZeroFailure() {
    if (g_DistAnalysisSettings.method == LIFE_LEAST_SQUARES) {
        mQueueMessage(MSG_LIFE_NO_FAILURES_LS, ERROR_MSG);
        return false;
    }
    if (g_DistAnalysisSettings.side == LIFE_UPPER_BOUND) {
        twoLines("* ERROR * For these data a lower CI can only be calculated",
                 "        * and you requested to only calculate an upper CI.");
        return false;
    }
    if (!g_DistAnalysisSettings.ci &&
        (g_DistAnalysisSettings.probabilityPlot || g_DistAnalysisSettings.survivalPlot ||
         g_DistAnalysisSettings.hazardPlot)) {
        twoLines("* ERROR * For these data a lower CI can only be calculated",
                 "        * and you did not request to display confidence intervals on plots.");
        return false;
    }
    if (g_DistAnalysisSettings.tvslGiven || g_DistAnalysisSettings.tesl) {
        twoLines("* ERROR * No tests involving the scale parameter can be done",
                 "        * when there are no uncensored values.");
        return false;
    }
    return true;
}

// The lower confidence bound of the scale of a zero-failure problem from its censored times:
// theta = (sum of f t^b / -ln(1 - C))^(1/b), b the set shape (1 for the exponential). The
// estimates come back in the internal form (ln theta, 1/b).
std::vector<double> zeroFailureBound(INT4 h, const LifeProblemData& raw) {
    double b = 1.0;
    if (g_DistAnalysisSettings.distribution == LIFE_WEIBULL && !g_DistAnalysisSettings.setValues.empty())
        b = g_DistAnalysisSettings.setValues.size() == 1
                ? g_DistAnalysisSettings.setValues[0]
                : g_DistAnalysisSettings
                      .setValues[std::min<std::size_t>(h - 1, g_DistAnalysisSettings.setValues.size() - 1)];
    double T = 0.0;
    for (const LifeCase& c : raw.fit.cases)
        T += c.count * std::pow(c.start, b);
    const double theta = std::pow(T / -mSafeLn(1.0 - g_DistAnalysisSettings.confidence / 100.0), 1.0 / b);
    std::vector<double> est = {mSafeLn(theta)};
    if (g_DistAnalysisSettings.distribution == LIFE_WEIBULL)
        est.push_back(1.0 / b);
    return est;
}

// The joint fit with a common shape or scale, made before the problems' own output.
JointFit g_joint;
bool g_jointFit = false;

// One problem's estimates: the parameters in the internal form and the fit's log-likelihood,
// covariance and standard errors.
struct ProblemFitValues {
    std::vector<double> theta;
    LifeFitResult fit;
};

// The estimates of one problem: the zero-failure bound, the problem's part of the joint fit, or
// its own fit from start values; false after an error.
bool estimateProblem(INT4 h, const LifeProblemData& data, const LifeProblemData& raw,
                     const LifePlotPoints& points, LifeDamping& damping, ProblemFitValues& out) {
    const INT4 d = g_DistAnalysisSettings.distribution;
    const bool lastFixed = g_DistAnalysisSettings.setParameter && d != LIFE_EXPONENTIAL;
    std::vector<double>& theta = out.theta;
    LifeFitResult& fit = out.fit;
    if (zeroFailureCase(raw)) {
        theta = zeroFailureBound(h, raw);
        fit.L = kMissingValue;
        fit.covariance.assign(theta.size() * (theta.size() + 1) / 2, kMissingValue);
        fit.se.assign(theta.size(), kMissingValue);
        return true;
    }
    if (g_jointFit) {
        mProblemFromJointFit(g_joint, h, theta, fit.covariance);
        fit.se = {mSafeSqrt(fit.covariance[0]), mSafeSqrt(fit.covariance[2])};
        LifeLocationScaleModel model(data.fit, d, false);
        if (!model.logLikelihood(theta, fit.L))
            fit.L = kMissingValue;
        return true;
    }
    LifeStartRequest request;
    request.distribution = d;
    request.method = g_DistAnalysisSettings.method;
    request.problem = h;
    request.lastFixed = lastFixed;
    request.fixedValues = g_DistAnalysisSettings.setValues;
    for (INT4 c : g_DistAnalysisSettings.starts) {
        std::vector<double> v;
        for (INT4 r = 1; r <= mGetRCRowCt(COLUMN_VARIABLE, c); ++r)
            v.push_back(mGetNumericCell(c, r));
        request.typed.push_back(v);
    }
    for (std::size_t k = 0; k < points.times.size(); ++k)
        if (!mIsLifeMissing(points.positions[k])) {
            request.failureTimes.push_back(mTimeToModelScale(d, points.times[k]));
            request.scores.push_back(points.positions[k]);
            request.counts.push_back(1.0);
        }
    if (!mLifeStartValues(request, data.fit, theta))
        return false;
    LifeLocationScaleModel model(data.fit, d, lastFixed);
    LifeFitOptions options;
    options.startCheck = g_DistAnalysisSettings.method;
    options.userStarts = static_cast<INT4>(request.typed.size());
    options.problemIndex = h;
    options.maxIterations = g_DistAnalysisSettings.maxIterations;
    options.lastFixed = lastFixed;
    options.llTolerance = g_DistAnalysisSettings.tolerance1;
    options.parameterTolerance = g_DistAnalysisSettings.tolerance2;
    options.history = g_DistAnalysisSettings.step;
    return mLifeMaxLikelihood(model, options, damping, theta, fit);
}

// A fitted problem as its tables and storage read it.
struct FittedProblem {
    INT4 h = 0, d = 0;
    bool exponential = false, lastFixed = false, zeroFailure = false;
    ProblemFitValues estimates;
    // the standard errors of the parameters (a set shape or scale has none)
    std::vector<double> se;
    LifeFittedModel fitted;
    double ad = 0, correlation = 0;
    bool correlationShown = false;
    // the parameters and their standard errors as the table shows them (the exponential's shape 1)
    std::vector<double> est, shownSe;
};

// The rows of the parameter table, stored as shown, the log-likelihood and the covariance matrix.
void storeParameterRows(const FittedProblem& f) {
    const INT4 d = f.d, h = f.h;
    const bool exponential = f.exponential, zeroFailure = f.zeroFailure;
    const std::vector<double>& theta = f.estimates.theta;
    const LifeFitResult& fit = f.estimates.fit;
    const std::vector<double>&est = f.est, &shownSe = f.shownSe, &se = f.se;
    const bool weibullForm = d == LIFE_WEIBULL || exponential;
    const INT4 q = g_DistAnalysisSettings.setParameter || exponential ? 1 : 2;
    std::vector<double> pe, ps, pl, pu;
    for (INT4 i : {weibullForm ? 2 : 1, weibullForm ? 1 : 2}) {
        double e, s, lo = kMissingValue, hi = kMissingValue;
        mTableParameterEstimate(zeroFailure, d, i, g_DistAnalysisSettings.setParameter, est, shownSe, e, s);
        const bool bare = i != 1 && (g_DistAnalysisSettings.setParameter || exponential);
        if (!bare && zeroFailure)
            lo = mExpOrMissing(est[0]);
        else if (!bare)
            mParameterConfidenceLimits(d, g_DistAnalysisSettings.z, i, est[i - 1], shownSe[i - 1], lo, hi);
        if (bare && q == 1)
            continue;
        pe.push_back(e);
        ps.push_back(s);
        pl.push_back(g_DistAnalysisSettings.side == LIFE_UPPER_BOUND ? kMissingValue : lo);
        pu.push_back(g_DistAnalysisSettings.side == LIFE_LOWER_BOUND ? kMissingValue : hi);
    }
    const INT4 problems = static_cast<INT4>(g_problems.size());
    storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.para, h - 1), pe);
    storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.sepa, h - 1), ps);
    if (g_DistAnalysisSettings.side == LIFE_TWO_SIDED) {
        storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.clpa, h - 1), pl);
        storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.clpa, h - 1 + problems), pu);
    } else {
        storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.clpa, h - 1),
                    g_DistAnalysisSettings.side == LIFE_LOWER_BOUND ? pl : pu);
    }
    if (INT4 c = distAnalysisDriverEntry(g_DistAnalysisSettings.logl, h - 1))
        mStoreResultConstant(c, fit.L);
    if (INT4 m = distAnalysisDriverEntry(g_DistAnalysisSettings.vcpa, h - 1)) {
        const INT4 order = f.lastFixed ? 1 : static_cast<INT4>(theta.size());
        std::vector<double> packed(fit.covariance.begin(),
                                   fit.covariance.begin() +
                                       std::min<std::size_t>(fit.covariance.size(), order * (order + 1) / 2));
        // the Weibull and the exponential in their own form: shape, then scale
        if (weibullForm) {
            const double scale = mExpOrMissing(theta[0]);
            const double seScale =
                mIsLifeMissing(scale) || mIsLifeMissing(se[0]) ? kMissingValue : scale * se[0];
            if (order == 1) {
                packed = {mIsLifeMissing(seScale) ? kMissingValue : seScale * seScale};
            } else {
                const double sigma = theta[1];
                const double seShape = se[1] / (sigma * sigma);
                packed = {seShape * seShape, -scale * fit.covariance[1] / (sigma * sigma), seScale * seScale};
            }
        }
        mStoreCovarianceMatrix(m, order, packed, false, {});
    }
}

// The fit's printed tables (with DETAIL) and its characteristics, printed and stored.
void printProblemFit(const FittedProblem& f, bool& headed) {
    const INT4 d = f.d;
    if (g_DistAnalysisSettings.detail > 0) {
        headed = true;
        mPrintEstimationMethod(g_DistAnalysisSettings.historical, g_DistAnalysisSettings.method, g_jointFit,
                               d);
        if (g_DistAnalysisSettings.setParameter || f.zeroFailure)
            mLinePutText("Bayes Analysis"), mLineEnd();
        mLineEnd();
        mPrintDistributionLine(d, {}, 0);
        mPutParameterTable(g_DistAnalysisSettings.side, f.zeroFailure, g_DistAnalysisSettings.setParameter,
                           g_DistAnalysisSettings.confidence, g_DistAnalysisSettings.z, d, f.est, f.shownSe);
        if (!f.zeroFailure) {
            mPrintLogLikelihood(f.estimates.fit.L);
            mPutGoodnessOfFit(f.ad, f.correlationShown, f.correlation);
        }
    }
    if (g_DistAnalysisSettings.detail >= 2 || !g_DistAnalysisSettings.mttf.empty()) {
        const LifeCharacteristics ch =
            mLifeCharacteristics(f.fitted, f.exponential || f.lastFixed, g_DistAnalysisSettings.z);
        if (g_DistAnalysisSettings.detail >= 2)
            mPrintCharacteristics(ch, g_DistAnalysisSettings.side, g_DistAnalysisSettings.confidence, false);
        if (INT4 c = distAnalysisDriverEntry(g_DistAnalysisSettings.mttf, f.h - 1)) {
            const LifeEstimate& mean = ch.values[LIFE_MEAN];
            storeValues(c, {mean.estimate, mean.se, mean.lower, mean.upper});
        }
    }
}

// The storage of a table's columns of one problem: `entry` for the estimates (and `seEntry` for
// their standard errors), `boundsEntry` for the bounds the side asks for.
LifeRowStorage problemRowStorage(INT4 h, const std::vector<INT4>& entry, const std::vector<INT4>* seEntry,
                                 const std::vector<INT4>& boundsEntry) {
    const INT4 problems = static_cast<INT4>(g_problems.size());
    LifeRowStorage storage;
    storage.estimate = distAnalysisDriverEntry(entry, h - 1);
    if (seEntry != nullptr)
        storage.se = distAnalysisDriverEntry(*seEntry, h - 1);
    if (g_DistAnalysisSettings.side == LIFE_TWO_SIDED) {
        storage.lower = distAnalysisDriverEntry(boundsEntry, h - 1);
        storage.upper = distAnalysisDriverEntry(boundsEntry, h - 1 + problems);
    } else if (g_DistAnalysisSettings.side == LIFE_LOWER_BOUND) {
        storage.lower = distAnalysisDriverEntry(boundsEntry, h - 1);
    } else {
        storage.upper = distAnalysisDriverEntry(boundsEntry, h - 1);
    }
    return storage;
}

// The table of percentiles (the PTIL ones and the default ones, each once, ascending) and the
// table of survival probabilities at the TIMES given, printed and stored; false after an error.
bool putPercentilesAndSurvival(const FittedProblem& f) {
    const INT4 h = f.h;
    std::vector<double> percents = g_DistAnalysisSettings.percents;
    for (double p : mDefaultPercents())
        percents.push_back(p);
    std::sort(percents.begin(), percents.end());
    std::vector<double> distinct;
    for (double p : percents)
        if (distinct.empty() || p - distinct.back() > 1e-14)
            distinct.push_back(p);
    const INT4 count = static_cast<INT4>(distinct.size());
    if (h == 1 && g_DistAnalysisSettings.pper != 0) {
        std::vector<double> hundred;
        for (double p : distinct)
            hundred.push_back(100.0 * p);
        storeValues(g_DistAnalysisSettings.pper, hundred);
    }
    const LifeRowStorage storage = problemRowStorage(
        h, g_DistAnalysisSettings.perc, &g_DistAnalysisSettings.sepe, g_DistAnalysisSettings.clpe);
    for (INT4 c : {storage.estimate, storage.se, storage.lower, storage.upper})
        if (c != 0)
            mAllocMissingColumn(count, c);
    if (mGetErrorCount() > 0)
        return false;
    LifeTableHeading heading;
    heading.side = g_DistAnalysisSettings.side;
    heading.confidence = g_DistAnalysisSettings.confidence;
    if (g_DistAnalysisSettings.detail >= 2)
        mPrintLifeTableHeading(heading);
    LifeTableRow row;
    row.detail = g_DistAnalysisSettings.detail;
    row.side = g_DistAnalysisSettings.side;
    row.z = g_DistAnalysisSettings.z;
    const INT4 decimals = mPercentDecimals(distinct, 0.0);
    for (INT4 k = 0; k < count; ++k) {
        row.storage = storage;
        row.storage.row = k + 1;
        mPutPercentileRow(f.fitted, row, distinct[k], decimals, {});
    }
    if (g_DistAnalysisSettings.detail >= 2)
        mLineEnd();
    if (!g_DistAnalysisSettings.times.empty()) {
        const LifeRowStorage ts =
            problemRowStorage(h, g_DistAnalysisSettings.timeSurv, nullptr, g_DistAnalysisSettings.timeClsu);
        for (INT4 c : {ts.estimate, ts.lower, ts.upper})
            if (c != 0)
                mAllocMissingColumn(static_cast<INT4>(g_DistAnalysisSettings.times.size()), c);
        if (g_DistAnalysisSettings.timeStim != 0)
            storeValues(g_DistAnalysisSettings.timeStim, g_DistAnalysisSettings.times);
        heading.percentiles = false;
        if (g_DistAnalysisSettings.detail >= 2)
            mPrintLifeTableHeading(heading);
        for (std::size_t k = 0; k < g_DistAnalysisSettings.times.size(); ++k) {
            row.storage = ts;
            row.storage.row = static_cast<INT4>(k + 1);
            mPutSurvivalRow(f.fitted, row, g_DistAnalysisSettings.times[k], {});
        }
        if (g_DistAnalysisSettings.detail >= 2)
            mLineEnd();
    }
    return mGetErrorCount() == 0;
}

// The parametric fit of one problem with its tables and storage; false after an error.
bool fitProblem(INT4 h, const LifeProblemData& data, const LifeProblemData& raw, LifeDamping& damping,
                bool& headed) {
    FittedProblem f;
    f.h = h;
    const INT4 d = f.d = g_DistAnalysisSettings.distribution;
    const bool exponential = f.exponential = d == LIFE_EXPONENTIAL;
    const bool lastFixed = f.lastFixed = g_DistAnalysisSettings.setParameter && !exponential;
    const double units = data.counts.total;
    const bool zeroFailure = f.zeroFailure = zeroFailureCase(raw);
    double first = 0.01, last = 0.99;
    const LifePlotPoints points = problemPlotPoints(data, raw, first, last);
    if (!g_jointFit && !zeroFailure) {
        if (points.times.empty() && !g_DistAnalysisSettings.historical) {
            mQueueMessage(g_DistAnalysisSettings.method == 1 ? 319 : 894, ERROR_MSG);
            return false;
        }
        if (g_DistAnalysisSettings.method == 2 && !exponential && !g_DistAnalysisSettings.setParameter &&
            points.times.size() < 2) {
            mQueueMessage(MSG_LIFE_NO_PLOT_POINT_LS, ERROR_MSG);
            return false;
        }
    }
    if (!estimateProblem(h, data, raw, points, damping, f.estimates))
        return false;
    const std::vector<double>& theta = f.estimates.theta;
    const LifeFitResult& fit = f.estimates.fit;
    const INT4 n = static_cast<INT4>(theta.size());
    // the engine gives the errors of the estimated parameters only: a set shape or scale has none
    f.se.assign(fit.se.begin(), fit.se.end());
    f.se.resize(static_cast<std::size_t>(n), kMissingValue);
    if (lastFixed)
        f.se.back() = kMissingValue;
    f.fitted = LifeFittedModel{d, theta, fit.covariance, zeroFailure};
    g_estimates.push_back({theta, fit.covariance});
    if (lastFixed) // the scale is known: the covariance of the location alone
        f.fitted.covariance.resize(1);
    f.ad = zeroFailure ? kMissingValue : mAndersonDarling(f.fitted, points, units);
    f.correlationShown = !zeroFailure && !exponential && g_DistAnalysisSettings.starts.empty() &&
                         g_DistAnalysisSettings.method == 2 && !g_DistAnalysisSettings.setParameter;
    f.correlation = f.correlationShown ? mPlotCorrelation(d, points) : kMissingValue;
    DistPlotProblem& plot = g_plots.back();
    plot.fitted = true;
    plot.model = f.fitted;
    plot.scaleFixed = exponential || lastFixed;
    plot.points = points;
    plot.first = first;
    plot.last = last;
    plot.andersonDarling = f.ad;
    plot.correlation = f.correlation;
    plot.correlationShown = f.correlationShown;
    if (INT4 good = distAnalysisDriverEntry(g_DistAnalysisSettings.good, h - 1)) {
        std::vector<double> values = {f.ad};
        if (f.correlationShown)
            values.push_back(f.correlation);
        storeValues(good, values);
    }
    f.est = theta;
    if (exponential)
        f.est.push_back(1.0);
    f.shownSe = f.se;
    if (exponential)
        f.shownSe.push_back(kMissingValue);
    storeParameterRows(f);
    if (mGetErrorCount() > 0)
        return false;
    printProblemFit(f, headed);
    return putPercentilesAndSurvival(f);
}

// The nonparametric survival curve of one problem: its times, the survival probabilities with
// their standard errors, and the confidence bounds the side asks for (one not asked for missing).
struct SurvivalCurve {
    std::vector<double> times, survival, se, lower, upper;

    void add(double time, double p, double pSe) {
        double lo, hi;
        mNormalProbabilityLimits(p, pSe, g_DistAnalysisSettings.z, lo, hi);
        times.push_back(time);
        survival.push_back(p);
        se.push_back(pSe);
        lower.push_back(g_DistAnalysisSettings.side == LIFE_UPPER_BOUND ? kMissingValue : lo);
        upper.push_back(g_DistAnalysisSettings.side == LIFE_LOWER_BOUND ? kMissingValue : hi);
    }
};

// Hands the curve of problem h to its plot and stores it in the SURV, STIM, SESU and CLSU
// columns (two bounds take the problem's column and the one a problem count later).
void storeSurvivalCurve(INT4 h, const SurvivalCurve& c, DistPlotProblem& plot) {
    plot.times = c.times;
    plot.survival = c.survival;
    plot.se = c.se;
    const INT4 problems = static_cast<INT4>(g_problems.size());
    storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.surv, h - 1), c.survival);
    storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.stim, h - 1), c.times);
    storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.sesu, h - 1), c.se);
    if (g_DistAnalysisSettings.side == LIFE_TWO_SIDED) {
        storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.clsu, h - 1), c.lower);
        storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.clsu, h - 1 + problems), c.upper);
    } else {
        storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.clsu, h - 1),
                    g_DistAnalysisSettings.side == LIFE_LOWER_BOUND ? c.lower : c.upper);
    }
}

// The Kaplan-Meier estimate of one problem: its tables and storage.
void kaplanMeierProblem(INT4 h, const LifeProblemData& raw) {
    const KaplanMeierResult km = mKaplanMeier(timeOrder(raw.fit.cases), raw.counts.total);
    if (g_DistAnalysisSettings.detail > 0) {
        mLinePutText("Nonparametric Estimates");
        mLineEnd();
        mLineEnd();
    }
    mPutKaplanMeierTables(km, g_DistAnalysisSettings.side, g_DistAnalysisSettings.detail,
                          g_DistAnalysisSettings.confidence, g_DistAnalysisSettings.z);
    DistPlotProblem& plot = g_plots.back();
    plot.nonparametric = true;
    plot.hazard = km.hazard;
    plot.mean = km.mean;
    plot.median = km.median;
    plot.iqr = mIsLifeMissing(km.q1) || mIsLifeMissing(km.q3) ? kMissingValue : km.q3 - km.q1;
    SurvivalCurve curve;
    for (std::size_t k = 0; k < km.times.size(); ++k)
        curve.add(km.times[k], km.survival[k], km.se[k]);
    storeSurvivalCurve(h, curve, plot);
    storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.haza, h - 1), km.hazard);
    storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.htim, h - 1), km.times);
}

// The actuarial estimate of one problem: its tables and storage.
void actuarialProblem(INT4 h, const LifeProblemData& raw) {
    ActuarialTable a;
    const std::vector<LifeCase> cases =
        g_DistAnalysisSettings.startEnd ? raw.fit.cases : timeOrder(raw.fit.cases);
    if (!mActuarialEstimates(g_DistAnalysisSettings.startEnd, g_DistAnalysisSettings.endpoints, cases,
                             raw.counts.total, a))
        return;
    if (g_DistAnalysisSettings.detail > 0) {
        mLinePutText("Nonparametric Estimates");
        mLineEnd();
        mLineEnd();
    }
    mPutActuarialTables(a, g_DistAnalysisSettings.side, g_DistAnalysisSettings.detail,
                        g_DistAnalysisSettings.confidence, g_DistAnalysisSettings.z);
    SurvivalCurve curve;
    for (std::size_t k = 1; k < a.lastReported(); ++k)
        curve.add(a.t[k], a.survival[k], a.survivalSe[k]);
    std::vector<double> hazard, midpoints;
    for (std::size_t j = 0; j + 1 < a.endpoints(); ++j)
        if (!mIsLifeMissing(a.t[j + 1])) {
            hazard.push_back(a.hazard[j]);
            midpoints.push_back((a.t[j] + a.t[j + 1]) / 2.0);
        }
    DistPlotProblem& plot = g_plots.back();
    plot.nonparametric = true;
    plot.median = a.residual[0];
    plot.hazard = hazard;
    plot.hazardTimes = midpoints;
    // without censored units in the last interval the curve ends at its last endpoint
    if (!a.openEnd && !mIsLifeMissing(a.t.back()))
        plot.endTime = a.t.back();
    storeSurvivalCurve(h, curve, plot);
    storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.haza, h - 1), hazard);
    storeValues(distAnalysisDriverEntry(g_DistAnalysisSettings.htim, h - 1), midpoints);
}

// The Turnbull estimate of one problem: its tables and storage (the open last interval left
// out).
void turnbullProblem(INT4 h, const LifeProblemData& raw) {
    const TurnbullResult t = turnbullOf(raw);
    if (mGetErrorCount() > 0)
        return;
    if (g_DistAnalysisSettings.detail > 0) {
        mLinePutText("Nonparametric Estimates");
        mLineEnd();
        mLineEnd();
    }
    mPutTurnbullTables(g_DistAnalysisSettings.side, g_DistAnalysisSettings.detail, t.left, t.right, t.p, t.se,
                       t.survival, t.survivalSe, g_DistAnalysisSettings.confidence, g_DistAnalysisSettings.z);
    const std::size_t count = t.survival.empty() ? 0 : t.survival.size() - 1;
    DistPlotProblem& plot = g_plots.back();
    plot.nonparametric = true;
    SurvivalCurve curve;
    for (std::size_t k = 0; k < count; ++k)
        curve.add(t.right[k], t.survival[k], t.survivalSe[k]);
    storeSurvivalCurve(h, curve, plot);
}

} // namespace

void mRunDistributionAnalysis(INT4&) {
    if (g_DistAnalysisSettings.abort || g_DistAnalysisSettings.refused || mGetErrorCount() > 0)
        return;
    // The user's break may stop the command until it stores its first result.
    const CmBreakableWork breakable;
    mImportantOutput();
    INT4 problems = 0;
    if (!mCheckDistAnalysisSettings(problems))
        return;
    mSetOutputSectionKind(g_DistAnalysisSettings.startEnd
                              ? (g_DistAnalysisSettings.noParametric ? 15350 : 15300)
                              : (g_DistAnalysisSettings.noParametric ? 15150 : 15100));
    LifeDamping damping;
    g_estimates.clear();
    g_plots.clear();
    const INT4 d = g_DistAnalysisSettings.distribution;
    std::vector<std::vector<LifeCase>> samples; // for the comparison of the survival curves
    // with a common shape or scale, one fit of all problems before their output
    g_jointFit = false;
    if (problems > 1 && g_DistAnalysisSettings.common && !g_DistAnalysisSettings.noParametric) {
        std::vector<LifeProblemData> all(problems), allRaw(problems);
        std::vector<LifePlotPoints> allPoints(problems);
        JointFitInput joint;
        joint.distribution = d;
        joint.method = g_DistAnalysisSettings.method;
        joint.options.maxIterations = g_DistAnalysisSettings.maxIterations;
        joint.options.llTolerance = g_DistAnalysisSettings.tolerance1;
        joint.options.parameterTolerance = g_DistAnalysisSettings.tolerance2;
        joint.options.history = g_DistAnalysisSettings.step;
        for (INT4 h = 1; h <= problems; ++h) {
            ProblemInput x;
            readProblemInput(h, x);
            if (!mReadLifeProblem(x.in, d, false, all[h - 1]) ||
                !mReadLifeProblem(x.in, LIFE_NORMAL, true, allRaw[h - 1]))
                return;
            double first, last;
            allPoints[h - 1] = problemPlotPoints(all[h - 1], allRaw[h - 1], first, last);
            if (!g_DistAnalysisSettings.starts.empty()) {
                LifeStartRequest request;
                request.distribution = d;
                request.method = g_DistAnalysisSettings.method;
                request.problem = h;
                for (INT4 c : g_DistAnalysisSettings.starts) {
                    std::vector<double> v;
                    for (INT4 r = 1; r <= mGetRCRowCt(COLUMN_VARIABLE, c); ++r)
                        v.push_back(mGetNumericCell(c, r));
                    request.typed.push_back(v);
                }
                std::vector<double> start;
                if (!mLifeStartValues(request, all[h - 1].fit, start))
                    return;
                joint.starts.push_back(start);
            }
        }
        for (INT4 h = 1; h <= problems; ++h) {
            joint.problems.push_back(&all[h - 1].fit);
            joint.points.push_back(&allPoints[h - 1]);
        }
        if (!mFitCommonScale(joint, damping, g_joint))
            return;
        g_jointFit = true;
    }
    for (INT4 h = 1; h <= problems; ++h) {
        const Problem& p = g_problems[h - 1];
        ProblemInput x;
        readProblemInput(h, x);
        const LifeProblemColumns& in = x.in;
        const std::unique_ptr<LifeColumn>& censor = x.censor;
        const std::unique_ptr<LifeColumn>& frequency = x.frequency;
        LifeProblemData data, raw;
        if (!g_DistAnalysisSettings.noParametric && !mReadLifeProblem(in, d, false, data))
            return;
        if (!mReadLifeProblem(in, LIFE_NORMAL, true, raw))
            return;
        if (!g_DistAnalysisSettings.noParametric && zeroFailureCase(raw) && !checkZeroFailure())
            return;
        if (g_DistAnalysisSettings.by == 0 || h == 1)
            setTitle(h - 1);
        if (g_DistAnalysisSettings.detail > 0) {
            LifeResponseInfo info;
            info.startEnd = g_DistAnalysisSettings.startEnd;
            info.variable = mTitleColumnName(p.start);
            if (p.end != 0)
                info.endVariable = mTitleColumnName(p.end);
            info.showCasesLine = false;
            if (frequency)
                info.frequency = mTitleColumnName(frequency->number);
            info.byCaption = p.byCaption;
            info.counts = raw.counts;
            if (censor) {
                info.censorColumn = mTitleColumnName(censor->number);
                const LifeLevels& lv = raw.levels;
                info.censorValue =
                    g_DistAnalysisSettings.censorValueGiven
                        ? (g_DistAnalysisSettings.censorValueText
                               ? g_DistAnalysisSettings.censorText
                               : distAnalysisDriverNumberText(g_DistAnalysisSettings.censorNumber))
                        : (lv.texts.empty()
                               ? (lv.numbers.empty() ? "" : distAnalysisDriverNumberText(lv.numbers[0]))
                               : lv.texts[0]);
            }
            info.timeCensored = g_DistAnalysisSettings.timeCensored;
            info.censorTime = g_DistAnalysisSettings.censorTime;
            info.failureCensored = g_DistAnalysisSettings.failureCensored;
            info.failures = static_cast<INT4>(g_DistAnalysisSettings.censorFailures);
            mPrintResponseInfo(info);
            if (!censor && !g_DistAnalysisSettings.timeCensored && !g_DistAnalysisSettings.failureCensored)
                mLineEnd();
        }
        DistPlotProblem plot;
        plot.label = g_DistAnalysisSettings.by != 0 ? p.byCaption : mTitleColumnName(p.start);
        plot.response = p.start;
        plot.failures = raw.counts.uncensored;
        plot.censored = raw.counts.total - raw.counts.uncensored;
        for (const LifeCase& c : raw.fit.cases)
            for (double t : {c.start, c.end})
                if (!mIsLifeMissing(std::fabs(t)))
                    plot.endTime = mIsLifeMissing(plot.endTime) ? t : std::max(plot.endTime, t);
        g_plots.push_back(plot);
        bool headed = false;
        if (!g_DistAnalysisSettings.noParametric && !fitProblem(h, data, raw, damping, headed))
            return;
        if (g_DistAnalysisSettings.kaplanMeier && !g_DistAnalysisSettings.startEnd)
            kaplanMeierProblem(h, raw);
        if (g_DistAnalysisSettings.turnbull && g_DistAnalysisSettings.startEnd)
            turnbullProblem(h, raw);
        if (g_DistAnalysisSettings.actuarial)
            actuarialProblem(h, raw);
        if (mGetErrorCount() > 0)
            return;
        samples.push_back(timeOrder(raw.fit.cases));
    }
    // the comparison of the survival curves, then the tests, under a title naming every problem
    // unless a BY column's title already did
    bool titleDue = g_DistAnalysisSettings.by == 0;
    if (g_DistAnalysisSettings.detail > 0 && problems > 1 && !g_DistAnalysisSettings.startEnd &&
        (g_DistAnalysisSettings.kaplanMeier || g_DistAnalysisSettings.actuarial)) {
        if (titleDue) {
            mSetTitleOneList(29107, g_DistAnalysisSettings.variables.data(),
                             static_cast<INT4>(g_DistAnalysisSettings.variables.size()));
            mEchoPendingCommand();
        }
        mPutSurvivalComparison(mCompareSurvivalCurves(samples), g_DistAnalysisSettings.detail);
        titleDue = false;
    }
    if (!g_DistAnalysisSettings.noParametric &&
        (g_DistAnalysisSettings.tvssGiven || g_DistAnalysisSettings.tvslGiven ||
         g_DistAnalysisSettings.tess || g_DistAnalysisSettings.tesl) &&
        static_cast<INT4>(g_estimates.size()) == problems) {
        if (titleDue) {
            mSetTitleOneList(29107, g_DistAnalysisSettings.variables.data(),
                             static_cast<INT4>(g_DistAnalysisSettings.variables.size()));
            mEchoPendingCommand();
        }
        ParameterTestInput tests;
        for (INT4 h = 1; h <= problems; ++h) {
            const Problem& p = g_problems[h - 1];
            ParameterTestSample sample;
            sample.theta = g_estimates[h - 1].theta;
            sample.covariance = g_estimates[h - 1].covariance;
            if (g_DistAnalysisSettings.by != 0) {
                sample.label = p.byValue;
                sample.name = p.byCaption;
            } else {
                sample.label = sample.name = mTitleColumnName(p.start);
            }
            tests.labelWidth = std::max<INT4>(tests.labelWidth, static_cast<INT4>(sample.label.size()));
            tests.samples.push_back(sample);
        }
        if (g_DistAnalysisSettings.by != 0)
            tests.labelHeader = mTitleColumnName(g_DistAnalysisSettings.by);
        if (g_jointFit)
            tests.joint = &g_joint;
        mTestDistributionParameters(tests);
    }
    if (mGetErrorCount() == 0)
        mDistributionAnalysisPlots(g_plots);
}
