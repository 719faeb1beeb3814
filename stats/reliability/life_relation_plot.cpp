#include "stats/reliability/life_relation_plot.h"

#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "stats/reliability/life_probability_plot.h"
#include "stats/reliability/life_utilities.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

bool reciprocal(INT4 transform) {
    return transform == ACCEL_ARRHENIUS || transform == ACCEL_INVERSE_TEMPERATURE;
}

// The plotted x of a value of the variable in its own units.
double plotX(INT4 transform, double v) {
    if (!reciprocal(transform))
        return v;
    const double t = mAccelTransform(transform, v);
    return mIsLifeMissing(std::fabs(t)) ? kMissingValue : -t;
}

INT4 integerDigits(double x, INT4 width) {
    INT4 digits = 1, decimals = 0;
    mFormatNumberEngine(x, width, digits, decimals);
    return std::max<INT4>(digits, 1);
}

} // namespace

double mRoundSignificant(double x, INT4 n) {
    const double f = std::pow(10.0, n - integerDigits(x, n));
    return std::trunc(x * f) / f;
}

void mReciprocalAxisTicks(double lo, double hi, INT4 transform, std::vector<double>& positions,
                          std::vector<std::string>& labels) {
    positions.clear();
    labels.clear();
    const double step = mRoundSignificant((hi - lo) * 0.25, 1);
    if (!(step > 0.0))
        return;
    INT4 d = lo >= 100.0 ? 2 : 1;
    if (lo != 0.0 && std::fabs(step / lo) <= 0.04)
        d = static_cast<INT4>(std::trunc(std::log10(std::fabs(lo)) + 1.0));
    std::vector<double> ticks{mRoundSignificant(lo, d)};
    while (ticks.back() < hi && ticks.size() < 20)
        ticks.push_back(ticks.back() + step);
    const INT4 decimals = integerDigits(ticks.front(), 7) >= 2 ? 0 : 1;
    for (double t : ticks) {
        positions.push_back(plotX(transform, t));
        const INT4 digits = integerDigits(t, 7);
        const INT4 width = digits + (decimals > 0 ? decimals + 1 : 0) + (t < 0.0 ? 1 : 0);
        std::string field(static_cast<std::size_t>(width), ' ');
        mLinePutFormatted(t, width, decimals, field.data());
        field.erase(0, field.find_first_not_of(' '));
        field.resize(7, ' ');
        labels.push_back(field);
    }
}

void mDrawLifeRelationPlot(const RelationPlotInput& in) {
    if (in.groups.empty() || in.groups.size() > 10) {
        if (in.groups.size() > 10) {
            mLinePutText(std::string("* NOTE * ") +
                         mStringText(MSG_NOTE_THE_LEGEND_VARIABLE_IN_THE_RELATION));
            mLineEndAsError();
            mLineEndAsError();
        }
        return;
    }
    // failure times of several groups: a group without a failure leaves them all off the plot
    bool failures = in.failures;
    if (failures && in.groups.size() > 1)
        for (const RelationGroup& g : in.groups)
            if (g.failX.empty() && !g.designValue) {
                for (const char* text : {"* NOTE * When plotting failure times on a relation plot,",
                                         "       * each problem must have at least one uncensored or",
                                         "       * interval censored observation.", ""}) {
                    mLinePutText(text);
                    mLineEndAsError();
                }
                failures = false;
            }
    std::vector<double> percents = in.percents.empty() ? std::vector<double>{0.5} : in.percents;
    if (percents.size() > 10)
        percents.resize(10);
    // the median percent: the middle one of the percents in ascending order
    std::vector<std::size_t> order(percents.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return percents[a] < percents[b]; });
    const std::size_t median = order[(percents.size() + 1) / 2 - 1];
    // the range on the transformed scale, low to high
    double a = mAccelTransform(in.transform, in.low), b = mAccelTransform(in.transform, in.high);
    if (a > b)
        std::swap(a, b);
    LifePlotSettings s;
    s.kind = LIFE_PLOT_RELATION;
    s.distribution = in.distribution;
    s.estimation = 1;
    s.confidence = in.confidence;
    s.confidenceLines = in.limits > 0;
    s.confidenceText = in.limits > 0;
    s.responses = {in.response};
    s.censorColumns = in.censorColumns;
    s.labelColumn = in.predictor;
    s.transforms = in.transforms.empty() ? std::vector<INT4>{in.transform} : in.transforms;
    s.yLabel = mVariableName(COLUMN_VARIABLE, in.response).substr(0, 31);
    s.relationAxis = in.transform == ACCEL_LOG10 || in.transform == ACCEL_LN ? 1
                     : reciprocal(in.transform)                              ? 2
                                                                             : 0;
    s.helpId = 16001;
    if (s.relationAxis == 2)
        mReciprocalAxisTicks(in.low, in.high, in.transform, s.relationTicks, s.relationTickLabels);
    std::vector<LifePlotCurve> curves;
    for (const RelationGroup& g : in.groups)
        for (std::size_t j = 0; j < percents.size(); ++j) {
            LifePlotCurve c;
            std::string percent(4, ' ');
            mLinePutFormatted(100.0 * percents[j], 4, 1, percent.data());
            percent.erase(0, percent.find_first_not_of(' '));
            c.label = in.groups.size() > 1 ? g.label.substr(0, 6) + " " + percent + "%" : percent + "%";
            const bool limits = in.limits == 2 || (in.limits == 1 && j == median);
            for (INT4 k = 0; k < 26; ++k) {
                const double t = a + (b - a) * k / 25.0;
                const LifeEstimate e = mEvaluatePercentile(g.model, {1.0, t}, percents[j], in.z);
                c.fitX.push_back(reciprocal(in.transform) ? -t : mAccelInverse(in.transform, t));
                c.fitY.push_back(e.estimate);
                c.lower.push_back(limits ? e.lower : kMissingValue);
                c.upper.push_back(limits ? e.upper : kMissingValue);
            }
            if (failures && j == 0) {
                for (std::size_t k = 0; k < g.failX.size() && k < g.failY.size(); ++k) {
                    c.dataX.push_back(plotX(in.transform, g.failX[k]));
                    c.dataY.push_back(g.failY[k]);
                }
            }
            curves.push_back(c);
        }
    if (in.print) {
        for (const LifePlotCurve& c : curves)
            if (!c.dataX.empty())
                mPrintPlotColumns("Failure times", c.dataX, c.dataY, nullptr, nullptr);
        for (const LifePlotCurve& c : curves)
            mPrintPlotColumns("Fitted lines", c.fitX, c.fitY, nullptr, nullptr);
        for (const LifePlotCurve& c : curves)
            if (std::any_of(c.lower.begin(), c.lower.end(), [](double v) { return !mIsLifeMissing(v); }))
                mPrintPlotColumns("X from Fitted lines-Confidence lines", c.fitX, c.fitY, &c.lower, &c.upper,
                                  false);
    }
    // the line styles: with one group the median percent's line is solid black and the others
    // take the next pairs in turn; with several groups every line of a group takes the group's
    // pair. Limit lines follow their line, except that the median's own limits (ONEC) are solid.
    static const double kGroupTypes[10] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2};
    static const double kGroupColours[10] = {1, 2, 4, 9, 12, 1, 2, 4, 9, 12};
    static const double kPercentStyles[9][2] = {{2, 2}, {3, 4}, {4, 9}, {1, 12}, {2, 1},
                                                {3, 2}, {4, 4}, {1, 9}, {2, 12}};
    std::size_t next = 0;
    for (std::size_t g = 0; g < in.groups.size(); ++g)
        for (std::size_t j = 0; j < percents.size(); ++j) {
            double type = 1.0, colour = 1.0;
            if (in.groups.size() > 1) {
                type = kGroupTypes[g % 10];
                colour = kGroupColours[g % 10];
            } else if (j != median) {
                type = kPercentStyles[next % 9][0];
                colour = kPercentStyles[next % 9][1];
                ++next;
            }
            s.lineTypes.push_back(type);
            s.lineColours.push_back(colour);
            s.limitTypes.push_back(in.limits == 1 && in.groups.size() == 1 ? 1.0 : type);
        }
    // the legends: the percents' labels (10, the unused ones blank) and the groups' labels
    s.relationGroups = static_cast<INT4>(in.groups.size());
    s.relationPercentLabels.assign(10, std::string(5, ' '));
    for (std::size_t j = 0; j < percents.size(); ++j) {
        std::string percent(4, ' ');
        mLinePutFormatted(100.0 * percents[j], 4, 1, percent.data());
        s.relationPercentLabels[j] = percent + "%";
    }
    for (const RelationGroup& g : in.groups)
        s.relationGroupLabels.push_back(g.label);
    s.legendKind = curves.size() == 1 ? 1 : 2;
    LifePlotLayout layout;
    mDrawProbabilityPlot(s, curves, layout);
}
