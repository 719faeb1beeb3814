#include "graph/elements/plot_lowess.h"

#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/kit/range_error.h"
#include "graph/requests/keyword_levels.h"
#include "graph/requests/request_records.h"
#include "graph/requests/request_words.h"
#include "graph/requests/subcommand_args.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

double cube(double v) {
    return v * v * v;
}

// The weighted straight-line fit at `at` from the points left..right (0-based, x ascending): the
// tricube weights of the distance within the larger of the distances to the two ends, times the
// robustness weights when `robust`. Ties to the right of `right` take part. False when every
// weight is 0.
bool localFit(const std::vector<double>& x, const std::vector<double>& y, double at, std::size_t left,
              std::size_t right, bool robust, const std::vector<double>& rw, std::vector<double>& w,
              double& fit) {
    const std::size_t n = x.size();
    const double range = x[n - 1] - x[0];
    const double h = std::max(at - x[left], x[right] - at);
    const double h9 = 0.999 * h, h1 = 0.001 * h;
    double total = 0.0;
    std::size_t j = left;
    for (; j < n; ++j) {
        w[j] = 0.0;
        const double r = std::fabs(x[j] - at);
        if (r <= h9) {
            w[j] = r <= h1 ? 1.0 : cube(1.0 - cube(r / h));
            if (robust)
                w[j] *= rw[j];
            total += w[j];
        } else if (x[j] > at) {
            break;
        }
    }
    const std::size_t last = j - 1;
    if (total <= 0.0)
        return false;
    for (j = left; j <= last; ++j)
        w[j] /= total;
    if (h > 0.0) {
        double centre = 0.0;
        for (j = left; j <= last; ++j)
            centre += w[j] * x[j];
        double slope = at - centre, spread = 0.0;
        for (j = left; j <= last; ++j)
            spread += w[j] * (x[j] - centre) * (x[j] - centre);
        // a slope only when the points are spread out enough to give one
        if (std::sqrt(spread) > 0.001 * range) {
            slope /= spread;
            for (j = left; j <= last; ++j)
                w[j] *= slope * (x[j] - centre) + 1.0;
        }
    }
    fit = 0.0;
    for (j = left; j <= last; ++j)
        fit += w[j] * y[j];
    return true;
}

// One pass over the sorted points: fits at the points more than delta apart, interpolates the
// fits in between, and copies the fit to tied x values.
void smoothPass(const std::vector<double>& x, const std::vector<double>& y, std::size_t span, double delta,
                bool robust, const std::vector<double>& rw, std::vector<double>& w, std::vector<double>& ys) {
    const std::size_t n = x.size();
    std::size_t left = 0, right = span - 1, i = 0;
    std::size_t last = 0;
    bool anyFitted = false;
    for (;;) {
        // move the window right while that does not widen it
        if (right + 1 < n && x[i] - x[left] > x[right + 1] - x[i]) {
            ++left;
            ++right;
            continue;
        }
        double fit = 0.0;
        ys[i] = localFit(x, y, x[i], left, right, robust, rw, w, fit) ? fit : y[i];
        if (anyFitted && last + 1 < i) {
            const double denominator = x[i] - x[last];
            for (std::size_t j = last + 1; j < i; ++j) {
                const double alpha = (x[j] - x[last]) / denominator;
                ys[j] = alpha * ys[i] + (1.0 - alpha) * ys[last];
            }
        }
        last = i;
        anyFitted = true;
        const double cut = x[last] + delta;
        std::size_t k = last + 1;
        for (; k < n; ++k) {
            if (x[k] > cut)
                break;
            if (x[k] == x[last]) {
                ys[k] = ys[last];
                last = k;
            }
        }
        i = std::max(last + 1, k - 1);
        if (last + 1 >= n)
            break;
    }
}

double medianTimesSix(std::vector<double> v) {
    const std::size_t n = v.size(), m1 = n / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m1), v.end());
    const double upper = v[m1];
    if (n % 2 != 0)
        return 6.0 * upper;
    const double lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m1));
    return 3.0 * (upper + lower);
}

} // namespace

void mLowess(const std::vector<double>& xIn, const std::vector<double>& yIn, const double& f,
             const INT4& steps, const double& deltaIn, std::vector<double>& xs, std::vector<double>& ys) {
    const std::size_t n = std::min(xIn.size(), yIn.size());
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return xIn[a] < xIn[b]; });
    xs.assign(n, 0.0);
    std::vector<double> y(n);
    for (std::size_t k = 0; k < n; ++k) {
        xs[k] = xIn[order[k]];
        y[k] = yIn[order[k]];
    }
    ys = y;
    if (n < 2)
        return;
    const double delta = deltaIn < 0 ? 0.01 * (xs[n - 1] - xs[0]) : deltaIn;
    const auto wanted = static_cast<std::size_t>(std::max(0.0, f * static_cast<double>(n) + 1e-7));
    const std::size_t span = std::max<std::size_t>(2, std::min(n, wanted));
    std::vector<double> rw(n, 1.0), w(n, 0.0), residual(n, 0.0);
    for (INT4 pass = 0; pass <= steps; ++pass) {
        smoothPass(xs, y, span, delta, pass > 0, rw, w, ys);
        if (pass == steps)
            break;
        double scale = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            residual[k] = std::fabs(y[k] - ys[k]);
            scale += residual[k];
        }
        scale /= static_cast<double>(n);
        const double cmad = medianTimesSix(residual);
        if (cmad < 1e-7 * scale)
            break; // the fit is already exact at half of the points
        const double c9 = 0.999 * cmad, c1 = 0.001 * cmad;
        for (std::size_t k = 0; k < n; ++k) {
            const double r = residual[k];
            const double u = 1.0 - (r / cmad) * (r / cmad);
            rw[k] = r <= c1 ? 1.0 : r <= c9 ? u * u : 0.0;
        }
    }
}

LowessSettings mLowessSettingsOf(const INT4& record, const CellStore& store) {
    LowessSettings s;
    const INT4 items = mRequestWord(record, 2, store);
    INT4 position = 6;
    for (INT4 i = 0; i < items; ++i) {
        const INT4 code = mRequestWord(record, position, store);
        if (code == kLowessFItem)
            s.f = mRequestReal(record, position + 1, store);
        else if (code == kLowessStepsItem)
            s.steps = mRequestWord(record, position + 1, store);
        position += 1 + mRequestItemValueWords(record, position, store);
    }
    return s;
}

LevelTable mLowessTable(INT4 mode) {
    LevelTable t;
    t.words = "DEGRSTEP";
    t.codes = {1113, 1115};
    t.read = [mode](INT4 position, INT4& ignored, INT4& abort) {
        ignored = abort = 0;
        const double v = mGetArgReal(1);
        if (position == 1) {
            if (!(v > 0.0 && v <= 1.0)) {
                mReportRangeError(1, 0.0, 1.0, 1);
                mIgnoreSubcommand(0, ignored, abort);
                return;
            }
        } else if (!(v >= 0 && v <= kMaxLowessSteps && v == std::nearbyint(v))) {
            mReportRangeError(2, 0, kMaxLowessSteps, 1);
            mIgnoreSubcommand(0, ignored, abort);
            return;
        }
        const double words[3] = {static_cast<double>(position == 1 ? kLowessFItem : kLowessStepsItem), v,
                                 0.0};
        if (mode != 3)
            mAddSubcmdValue(words, 3, g_CellStore);
    };
    return t;
}
