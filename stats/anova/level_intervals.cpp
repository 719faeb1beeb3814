#include "stats/anova/level_intervals.h"

#include "base/missing_value.h"
#include "columns/field_formats.h"
#include "numeric/dist_front_ends.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/anova/anova_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace aovtext;

void mChooseChartScale(const double& lo, const double& hi, const INT4& W, double& step, double& F, INT4& o) {
    static constexpr double kSteps[14] = {1.0, 1.2, 1.5, 1.6, 2.0, 2.5, 3.0,
                                          3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 10.0};
    const double raw = (hi - lo) / (W + 0.001);
    // the finest step is 1E-5 of the limits' size (1E-6 when both are 0), so that the chart of
    // data on a small scale (values near 1E-6) still spreads over its columns
    const double size = std::max(std::fabs(hi), std::fabs(lo));
    double s = size > 0.0 ? std::max(std::fabs(hi) * 1E-5, size * 1E-10) : 1E-6;
    if (s < raw)
        s = raw;
    INT4 e = 0;
    while (s < 1.0) {
        s *= 10.0;
        ++e;
    }
    while (s >= 10.0) {
        s /= 10.0;
        --e;
    }
    double v = 10.0;
    for (double candidate : kSteps)
        if (s <= candidate) {
            v = candidate;
            break;
        }
    step = v / std::pow(10.0, e);
    const double major = 10.0 * step;
    double q = std::trunc(lo / major);
    if (lo <= 0.0)
        q -= 1.0;
    const double t0 = major * q;
    o = 10 - static_cast<INT4>(std::trunc((lo - t0) / step));
    F = t0 + major;
}

double mChartTickValue(double F, double major, INT4 i) {
    const double tick = F + i * major;
    return std::fabs(tick) < 1E-9 * std::fabs(major) ? 0.0 : tick;
}

ChartScale ChartScale::choose(double lo, double hi, INT4 width) {
    ChartScale c;
    c.width = width;
    mChooseChartScale(lo, hi, width, c.step, c.first, c.offset);
    return c;
}

INT4 ChartScale::position(double v) const {
    const double origin = first - (offset + 0.5) * step;
    // a position far outside the chart cannot be shown anyway: it stays within a line's length
    const double p = std::trunc((v - origin) / step + 1.0);
    return std::isnan(p) ? 1 : static_cast<INT4>(std::clamp(p, -1.0, 600.0));
}

std::string ChartScale::axis() const {
    std::string line(static_cast<std::size_t>(std::max(offset, 0)), '-');
    const INT4 blocks = (width - offset) / 10;
    for (INT4 b = 0; b < blocks; ++b)
        line += "+---------";
    const INT4 rest = width - 10 * blocks - offset;
    if (rest > 0) {
        line += '+';
        line.append(static_cast<std::size_t>(rest - 1), '-');
    }
    return line;
}

INT4 ChartScale::labelCount() const {
    const INT4 blocks = (width - offset) / 10;
    return blocks + (width - 10 * blocks - offset > 0 ? 1 : 0);
}

void mDrawChartInterval(std::string& line, INT4 shift, INT4 pL, INT4 pM, INT4 pU) {
    auto column = [shift](INT4 p) { return std::max(p, 1) + shift; };
    if (pL == pU) {
        putAt(line, column(pL), "*");
        return;
    }
    for (INT4 p = pL + 1; p < pU; ++p)
        putAt(line, column(p), "-");
    putAt(line, column(pL), "(");
    putAt(line, column(pU), ")");
    putAt(line, column(pM), "*");
}

void mPutChartLabels(std::string& line, const ChartScale& scale, INT4 firstColumn, INT4 decimals) {
    // labels with more than 6 decimals (a chart of data near 1E-6) take the exponent form, whose
    // point then stands where that of 6 decimals would, under the tick mark
    if (decimals > 6)
        firstColumn -= decimals - 6;
    padTo(line, firstColumn);
    const INT4 count = scale.labelCount();
    for (INT4 i = 0; i < count; ++i) {
        if (i > 0)
            line += "  ";
        line += fixed(mChartTickValue(scale.first, 10.0 * scale.step, i), 8, decimals);
    }
}

void mPrintLevelIntervals(const double* x, double* means, const INT4* counts, const INT4* ids, const INT4& k,
                          const double& grandMean, const double& mse, const INT4& N, double* lower,
                          double* upper, const INT4& mode, const INT4& levelTable, const INT4& factorColumn,
                          const aovtext::LevelLabels* given) {
    if (!(mse < kMissingValue) || k < 1)
        return;
    const double s = std::sqrt(mse);
    double t = 0.0;
    mTQuantile(0.05, N - k, 2, t);
    double lo = 0.0, hi = 0.0;
    for (INT4 i = 0; i < k; ++i) {
        means[i] += grandMean;
        const double w = t * s / std::sqrt(static_cast<double>(counts[i]));
        lower[i] = means[i] - w;
        upper[i] = means[i] + w;
        lo = i == 0 ? lower[i] : std::min(lo, lower[i]);
        hi = i == 0 ? upper[i] : std::max(hi, upper[i]);
    }
    const double M = std::max(-lo, hi);
    const INT4 dec =
        std::min(std::min(decimalsAt(M, 6), decimalsAt(s, 4)), std::max(decimalsAt(M, 5), decimalsAt(s, 3)));
    const INT4 outputWidth = g_OutputState.iOutputWidth;
    const INT4 W = std::clamp(outputWidth - 35, 25, 37);
    const ChartScale scale = ChartScale::choose(lo, hi, W);
    const std::optional<LevelLabels> made =
        given == nullptr ? std::optional<LevelLabels>(std::in_place, factorColumn, levelTable) : std::nullopt;
    const LevelLabels& labels = given != nullptr ? *given : *made;
    // A mean whose fixed form is too wide for its 8 columns (a response near 1E9) prints whole in
    // up to 11 (10 digits and a sign), the chart moving right by as much, so that means that differ
    // in their last digits do not all show as one exponent form; wider ones (the decimals then
    // round away what tells them apart) and tiny ones keep the exponent form.
    INT4 meanWidth = 8;
    for (INT4 i = 0; i < k; ++i)
        for (INT4 w = meanWidth; w <= 11 && dec <= 6; ++w)
            if (fixed(means[i], w, dec).find('E') == std::string::npos) {
                meanWidth = w;
                break;
            }
    // level labels wider than 8 (levels that print alike in 8) move the rest of the line right
    // as do the columns' names of the unstacked form (names that agree in their first 8)
    const INT4 nameWidth =
        mode == 0 ? mDistinctColumnNameWidth(std::vector<INT4>(ids, ids + std::max(k, 0)), 8) : 8;
    const INT4 labelExtra = mode == 0 ? nameWidth - 8 : levelTable != 0 ? labels.extra() : 0;
    const INT4 extra = meanWidth - 8 + labelExtra;
    const INT4 chartAt = 35 + extra;
    mLinePageControl(k + 5);
    const std::string margin(static_cast<std::size_t>(chartAt), ' ');
    writeLine(margin + "Individual 95% CIs " + (outputWidth > 65 ? "For Mean" : ""));
    writeLine(margin + "Based on Pooled StDev");
    writeLine("Level" + std::string(static_cast<std::size_t>(labelExtra), ' ') + "       N    " +
              std::string(static_cast<std::size_t>(meanWidth - 8), ' ') + "  Mean     StDev  " +
              scale.axis());
    for (INT4 i = 0; i < k; ++i) {
        std::string line;
        if (mode == 0)
            line = mColumnNameAt(ids[i], nameWidth, 0) + " ";
        else if (levelTable != 0)
            line = labels(ids[i], -1, 0) + " ";
        else
            line = integer(ids[i], 6) + "   ";
        // A count of six digits or more takes one of the two blanks after it, so that its mean,
        // standard deviation and interval stay in the columns of the other levels.
        const std::string n = integer(counts[i], counts[i] > 9999 ? 5 : 4);
        line += n;
        const std::string gap = n.size() > 5 ? " " : "  ";
        double sd = 0.0;
        if (mode == 0) {
            sd = x[i];
        } else if (counts[i] > 1) {
            const double d = means[i] - grandMean;
            const double v = (x[i] - counts[i] * d * d) / (counts[i] - 1);
            sd = v > 0.0 ? std::sqrt(v) : 0.0;
        }
        line += gap + fixed(means[i], meanWidth, dec) + "  " + nonzero(sd, 8, dec) + "  ";
        mDrawChartInterval(line, chartAt, scale.position(lower[i]), scale.position(means[i]),
                           scale.position(upper[i]));
        writeLine(line);
    }
    writeLine(margin + scale.axis());
    std::string last = "Pooled StDev = " + nonzero(s, 8, dec);
    const INT4 L = decimalsAt(10.0 * scale.step, 2);
    mPutChartLabels(last, scale, extra + (L == 0 ? scale.offset + 29 : scale.offset + L + 28), L);
    writeLine(last);
}
