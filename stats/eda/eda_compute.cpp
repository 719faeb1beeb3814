#include "stats/eda/eda_compute.h"

#include "stats/eda/eda_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double med3(double a, double b, double c) {
    if ((a <= b && b <= c) || (c <= b && b <= a))
        return b;
    if ((b <= a && a <= c) || (c <= a && a <= b))
        return a;
    return c;
}

} // namespace

double mMedianOfSorted(const double* a, INT4 k) {
    if (k < 1)
        return 0.0;
    return (a[k / 2] + a[k - k / 2 - 1]) / 2;
}

double mMedianOfValues(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    if (values.size() == 1)
        return values[0];
    if (values.size() == 2)
        return (values[0] + values[1]) / 2;
    // the median of the sorted values; any sort gives the same order statistics
    std::sort(values.begin(), values.end());
    return mMedianOfSorted(values.data(), static_cast<INT4>(values.size()));
}

// ---- letter values ----

LetterValueRows mComputeLetterValues(std::vector<double> x) {
    LetterValueRows rows;
    const INT4 n = static_cast<INT4>(x.size());
    if (n < 1)
        return rows;
    std::sort(x.begin(), x.end());
    auto at = [&](INT4 i) { return x[static_cast<std::size_t>(i - 1)]; }; // 1-based
    const double median = (at(n / 2 + 1) + at(n - n / 2)) / 2;
    rows.depth.push_back((n + 1) / 2.0);
    rows.lower.push_back(median);
    rows.upper.push_back(median);
    INT4 m = n;
    while (rows.depth.size() < 14) {
        m = (m + 1) / 2;
        const double d = (m + 1) / 2.0;
        const INT4 i = m / 2 + 1;
        rows.depth.push_back(d);
        rows.lower.push_back((at(i) + at(m - i + 1)) / 2);
        rows.upper.push_back((at(n - m + i) + at(n - i + 1)) / 2);
        if (!(d > 2))
            break;
    }
    rows.depth.push_back(1.0);
    rows.lower.push_back(at(1));
    rows.upper.push_back(at(n));
    return rows;
}

// ---- median polish ----

MedianPolishResult mMedianPolish(const std::vector<double>& responses, const std::vector<INT4>& rows,
                                 const std::vector<INT4>& columns, INT4 R, INT4 C, INT4 sweeps, INT4 start) {
    MedianPolishResult r;
    r.residuals = responses;
    r.rowEffects.assign(static_cast<std::size_t>(std::max<INT4>(R, 0)), 0.0);
    r.columnEffects.assign(static_cast<std::size_t>(std::max<INT4>(C, 0)), 0.0);
    const std::size_t n = responses.size();
    // one half-sweep over the levels of `level` (rows or columns)
    auto halfSweep = [&](const std::vector<INT4>& level, std::vector<double>& effects) {
        for (std::size_t g = 0; g < effects.size(); ++g) {
            if (effects[g] == kEmptyEffect)
                continue;
            std::vector<double> values;
            for (std::size_t i = 0; i < n; ++i)
                if (static_cast<std::size_t>(level[i] - 1) == g)
                    values.push_back(r.residuals[i]);
            if (values.empty()) {
                effects[g] = kEmptyEffect;
                continue;
            }
            const double m = mMedianOfValues(values);
            effects[g] += m;
            for (std::size_t i = 0; i < n; ++i)
                if (static_cast<std::size_t>(level[i] - 1) == g)
                    r.residuals[i] -= m;
        }
    };
    bool overRows = start != 2;
    for (INT4 done = 0; done < sweeps; ++done) {
        if (overRows)
            halfSweep(rows, r.rowEffects);
        else
            halfSweep(columns, r.columnEffects);
        overRows = !overRows;
    }
    // the common value: the medians of the non-empty effects taken out of them
    auto centre = [](std::vector<double>& effects) {
        std::vector<double> kept;
        for (const double e : effects)
            if (e != kEmptyEffect)
                kept.push_back(e);
        const double m = mMedianOfValues(kept);
        for (double& e : effects)
            e = e == kEmptyEffect ? 0.0 : e - m;
        return m;
    };
    const double rowMedian = centre(r.rowEffects);
    const double columnMedian = centre(r.columnEffects);
    r.common = rowMedian + columnMedian;
    return r;
}

// ---- resistant line ----

namespace {

struct Thirds {
    std::vector<double> x, y;
    INT4 L = 0, R = 0; // the left third is 1..L, the right third R..m (1-based)

    double medianOf(const std::vector<double>& v, INT4 from, INT4 to) const {
        std::vector<double> part(v.begin() + (from - 1), v.begin() + to);
        return mMedianOfValues(part);
    }
    // median of y - b x over the right third less the same over the left third
    double difference(double b) const {
        const INT4 m = static_cast<INT4>(x.size());
        std::vector<double> right, left;
        for (INT4 i = R; i <= m; ++i)
            right.push_back(y[static_cast<std::size_t>(i - 1)] - b * x[static_cast<std::size_t>(i - 1)]);
        for (INT4 i = 1; i <= L; ++i)
            left.push_back(y[static_cast<std::size_t>(i - 1)] - b * x[static_cast<std::size_t>(i - 1)]);
        return mMedianOfValues(right) - mMedianOfValues(left);
    }
};

std::string trialLine(INT4 trial, double slope) {
    return " Slope " + eda::integer(trial, 3) + " = " + eda::fixed(slope, 12, 6);
}

bool sameSign(double a, double b) {
    return (a >= 0) == (b >= 0);
}

} // namespace

ResistantLineResult mFitResistantLine(std::vector<double> xs, std::vector<double> ys, INT4 limit,
                                      bool trace) {
    ResistantLineResult result;
    const INT4 m = static_cast<INT4>(xs.size());
    if (m < 1) {
        result.error = 24;
        return result;
    }
    // the pairs in ascending order of x, equal x in their order
    {
        std::vector<std::size_t> order(xs.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&xs](std::size_t a, std::size_t b) { return xs[a] < xs[b]; });
        std::vector<double> sx, sy;
        for (const std::size_t i : order) {
            sx.push_back(xs[i]);
            sy.push_back(ys[i]);
        }
        xs.swap(sx);
        ys.swap(sy);
    }
    auto X = [&](INT4 i) { return xs[static_cast<std::size_t>(i - 1)]; };
    const INT4 c = m / 2 + 1;
    const double xmed = (X(c) + X(m - c + 1)) / 2;
    INT4 L0 = 0;
    for (INT4 i = c - 1; i >= 1; --i)
        if (X(i) != xmed) {
            L0 = i;
            break;
        }
    INT4 R0 = 0;
    for (INT4 i = m - c + 2; i <= m; ++i)
        if (X(i) != xmed) {
            R0 = i;
            break;
        }
    if (R0 == 0) {
        if (L0 == 0) {
            result.error = 19;
            return result;
        }
        R0 = L0 + 1;
    }
    if (L0 == 0)
        L0 = R0 - 1;
    const INT4 t = (m + 1) / 3;
    INT4 L = L0;
    if (t <= L0) {
        L = t;
        while (L < m && X(L + 1) == X(t))
            ++L;
    }
    const INT4 u = m - t + 1;
    INT4 R = R0;
    if (R0 < u) {
        R = u;
        while (R > 1 && X(R - 1) == X(u))
            --R;
    }
    const INT4 nL = L, nR = m - R + 1, nM = m - nL - nR;
    if (nL > 2 && nR > 2) {
        // three thirds
    } else if (nL > 2 || nR > 2) {
        if (nL <= 2)
            L = R - 1;
        else
            R = L + 1;
    } else if (!(nL == 2 && nM == 3 && nR == 2)) {
        result.error = 24;
        return result;
    }
    Thirds th{xs, ys, L, R};
    const double xL = th.medianOf(xs, 1, L), xR = th.medianOf(xs, R, m);
    const double yL = th.medianOf(ys, 1, L), yR = th.medianOf(ys, R, m);
    double dx = xR - xL;
    if (std::fabs(dx) < 1e-12)
        dx = std::copysign(1e-12, dx);
    result.middleThird = R - L - 1 > 0;
    if (result.middleThird) {
        const double xM = th.medianOf(xs, L + 1, R - 1), yM = th.medianOf(ys, L + 1, R - 1);
        result.leftHalfSlope = (yM - yL) / (xM - xL);
        result.rightHalfSlope = (yR - yM) / (xR - xM);
        result.ratio =
            std::fabs(result.leftHalfSlope) > 1e-12 ? result.rightHalfSlope / result.leftHalfSlope : 0.0;
        if (trace && std::fabs(result.leftHalfSlope) > 1e-12) {
            result.trace.push_back(" Straightness check - Left half-slope = " +
                                   eda::fixed(result.leftHalfSlope, 12, 6));
            result.trace.push_back(std::string(21, ' ') +
                                   "Right half-slope = " + eda::fixed(result.rightHalfSlope, 12, 6) +
                                   " Ratio = " + eda::fixed(result.ratio, 7, 3));
            result.trace.emplace_back();
        }
    }
    double b0 = (yR - yL) / dx;
    double f0 = th.difference(b0);
    double step = f0 / dx;
    if (trace)
        result.trace.push_back(trialLine(1, b0));
    double b1 = b0 + step;
    double f1 = th.difference(b1);
    double slope = b1;
    bool found = f1 == 0;
    // bracketing: the slope grows by doubling steps until the difference changes sign
    for (INT4 moves = 0; !found && sameSign(f1, f0); ++moves) {
        if (moves > 2000 || !std::isfinite(b1)) {
            result.error = 24;
            return result;
        }
        b0 = b1;
        f0 = f1;
        b1 += step;
        step *= 2;
        f1 = th.difference(b1);
        found = f1 == 0;
    }
    if (trace)
        result.trace.push_back(trialLine(2, b1));
    slope = b1;
    if (!found) {
        // zero finding between b0 and b1 by bisection and secant steps
        double a = b0, fa = f0, b = b1, fb = f1, cc = 0, fc = 0, d = 0, e = 0;
        INT4 k = 2;
        bool newBracket = true;
        while (true) {
            if (newBracket) {
                cc = a;
                fc = fa;
                d = e = b - a;
            }
            if (std::fabs(fc) < std::fabs(fb)) {
                a = b;
                b = cc;
                cc = a;
                fa = fb;
                fb = fc;
                fc = fa;
            }
            if (k >= limit) {
                result.converged = false;
                result.low = std::min(b, cc);
                result.high = std::max(b, cc);
                return result;
            }
            const double tol = 2 * 1e-12 * std::fabs(b) + 0.00005;
            const double xm = (cc - b) / 2;
            if (std::fabs(xm) <= tol || fb == 0) {
                slope = b;
                break;
            }
            const double s = fb / fa;
            double p = 2 * xm * s;
            double q = 1 - s;
            if (p > 0)
                q = -q;
            p = std::fabs(p);
            if (3 * xm * q - std::fabs(tol * q) <= 2 * p || std::fabs(e * q / 2) <= p) {
                d = e = xm;
            } else {
                e = d;
                d = p / q;
            }
            a = b;
            fa = fb;
            b += std::fabs(d) > tol ? d : (xm > 0 ? tol : -tol);
            ++k;
            if (trace)
                result.trace.push_back(trialLine(k, b));
            fb = th.difference(b);
            newBracket = fb * fc > 0;
        }
    }
    result.slope = slope;
    std::vector<double> r(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        r[i] = ys[i] - slope * xs[i];
    result.level = mMedianOfValues(r);
    return result;
}

// ---- resistant smoothing ----

namespace {

using Seq = std::vector<double>;

// y(i) is y[i - 1]
bool runningMedian3(Seq& y) {
    const Seq old = y;
    bool changed = false;
    for (std::size_t i = 1; i + 1 < y.size(); ++i) {
        y[i] = med3(old[i - 1], old[i], old[i + 1]);
        changed = changed || y[i] != old[i];
    }
    return changed;
}

void endPointRule(Seq& y) {
    const std::size_t m = y.size();
    y[0] = med3(y[0], y[1], 3 * y[1] - 2 * y[2]);
    y[m - 1] = med3(y[m - 1], y[m - 2], 3 * y[m - 2] - 2 * y[m - 3]);
}

void smooth3R(Seq& y) {
    // each pass that changes a value moves it towards a median of its neighbours; the count of
    // passes is bounded by the length, so the bound only guards against a fault
    for (std::size_t pass = 0; pass <= y.size() + 1 && runningMedian3(y); ++pass) {
    }
    endPointRule(y);
}

bool split(Seq& y) {
    const Seq old = y;
    const INT4 m = static_cast<INT4>(y.size());
    auto Y = [&](INT4 i) {
        if (i == 0)
            return old[2];
        if (i == m + 1)
            return old[static_cast<std::size_t>(m - 3)];
        return old[static_cast<std::size_t>(i - 1)];
    };
    bool changed = false;
    for (INT4 i = 1; i <= m - 1; ++i) {
        if (Y(i) != Y(i + 1))
            continue;
        if (!((Y(i + 2) - Y(i + 1)) * (Y(i) - Y(i - 1)) < 0))
            continue;
        if (i >= 3)
            y[static_cast<std::size_t>(i - 1)] = med3(Y(i), Y(i - 1), 3 * Y(i - 1) - 2 * Y(i - 2));
        if (i <= m - 3)
            y[static_cast<std::size_t>(i)] = med3(Y(i + 1), Y(i + 2), 3 * Y(i + 2) - 2 * Y(i + 3));
    }
    for (std::size_t i = 0; i < y.size(); ++i)
        changed = changed || y[i] != old[i];
    return changed;
}

void hanning(Seq& y) {
    const Seq old = y;
    for (std::size_t i = 1; i + 1 < y.size(); ++i)
        y[i] = (old[i - 1] + 2 * old[i] + old[i + 1]) / 4;
}

// running medians of span k (4 or 5), written to position i + (k + 2) div 2 - 1 of window i
void runningMedianSpan(Seq& y, INT4 k) {
    const Seq old = y;
    const INT4 m = static_cast<INT4>(y.size());
    for (INT4 i = 1; i <= m - k + 1; ++i) {
        std::vector<double> window(old.begin() + (i - 1), old.begin() + (i - 1 + k));
        std::sort(window.begin(), window.end());
        y[static_cast<std::size_t>(i + (k + 2) / 2 - 2)] = mMedianOfSorted(window.data(), k);
    }
}

} // namespace

void mSmooth3RSSH(Seq& y) {
    smooth3R(y);
    if (split(y)) {
        smooth3R(y);
        if (split(y))
            smooth3R(y);
    }
    hanning(y);
}

void mSmooth4253H(Seq& y) {
    const std::size_t m = y.size();
    const double lastValue = y[m - 1], beforeLast = y[m - 2];
    runningMedianSpan(y, 4);
    y[1] = (y[0] + y[1]) / 2;
    y[m - 1] = (beforeLast + lastValue) / 2;
    for (std::size_t p = 1; p + 1 < m; ++p)
        y[p] = (y[p] + y[p + 1]) / 2;
    y[m - 1] = lastValue;
    runningMedianSpan(y, 5);
    y[1] = med3(y[0], y[1], y[2]);
    y[m - 2] = med3(y[m - 1], y[m - 2], y[m - 3]);
    runningMedian3(y);
    endPointRule(y);
    hanning(y);
}

void mSmoothTwice(const Seq& y, INT4 smoother, Seq& smooth, Seq& rough) {
    auto S = [smoother](Seq v) {
        if (smoother == SMOOTHER_3RSSH)
            mSmooth3RSSH(v);
        else
            mSmooth4253H(v);
        return v;
    };
    smooth = S(y);
    rough.resize(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        rough[i] = y[i] - smooth[i];
    const Seq again = S(rough);
    for (std::size_t i = 0; i < y.size(); ++i) {
        smooth[i] += again[i];
        rough[i] = y[i] - smooth[i];
    }
}

// ---- rootogram ----

double mRootogramPhi(double x) {
    const double z = std::fabs(x);
    double q = 0.0;
    if (z <= 5.5)
        q = 0.5 * std::exp(-((83 * z + 351) * z + 562) * z / (165 * z + 703));
    else if (z <= 10.5)
        q = 0.5 * std::sqrt(2 / std::numbers::pi) * std::exp(-z * z / 2 - 0.94 / (z * z)) / z;
    return x > 0 ? 1 - q : q;
}

std::vector<double> mRootogramBoundaries(const std::vector<double>& values, INT4 n) {
    const double lo = *std::min_element(values.begin(), values.end());
    const double hi = *std::max_element(values.begin(), values.end());
    const double range = hi - lo;
    // the floor of 1e-8 shrinks with values below 1 (data of tiny values get the bins of the
    // same data in larger units)
    const double largest = std::max(std::fabs(lo), std::fabs(hi));
    const double size = largest > 0 ? std::min(1.0, largest) : 1.0;
    double w = std::max(range / (1.5 * std::log10(static_cast<double>(n)) + 4),
                        0.0001 * std::max({std::fabs(lo), std::fabs(hi), 0.0001 * size}));
    const double p = std::pow(10.0, std::floor(std::log10(w)));
    double k = std::trunc(w / p);
    if (k == 0)
        k = 1;
    if (k == 3)
        k = 2;
    k = std::min(k, 5.0);
    double width = k * p;
    const bool whole = std::all_of(values.begin(), values.end(), [](double v) { return v == std::round(v); });
    if (whole && range <= 20.01)
        width = 1;
    const double v = lo + 0.499 * width;
    double j = std::trunc(v / width);
    if (v < 0)
        j -= 1;
    const double first = j * width - width / 2;
    const INT4 B = static_cast<INT4>(std::trunc((hi - first) / width + 3.0001));
    std::vector<double> boundaries;
    for (INT4 i = 1; i <= B - 1; ++i)
        boundaries.push_back(first + (i - 1) * width);
    return boundaries;
}

std::vector<double> mRootogramCounts(const std::vector<double>& values,
                                     const std::vector<double>& boundaries) {
    std::vector<double> counts(boundaries.size() + 1, 0.0);
    for (const double v : values) {
        const auto bin = std::upper_bound(boundaries.begin(), boundaries.end(), v) - boundaries.begin();
        counts[static_cast<std::size_t>(bin)] += 1;
    }
    return counts;
}

RootogramFit mFitRootogram(const std::vector<double>& counts, const std::vector<double>& b, bool given,
                           double mean, double deviation) {
    RootogramFit fit;
    const INT4 B = static_cast<INT4>(counts.size());
    double N = 0;
    for (const double c : counts)
        N += c;
    auto count = [&](INT4 k) { return counts[static_cast<std::size_t>(k - 1)]; };
    auto bound = [&](INT4 k) { return b[static_cast<std::size_t>(k - 1)]; };
    if (!given) {
        const double d = (std::trunc((N + 1) / 2) + 1) / 2;
        double lower = 0, upper = 0;
        bool lowerFound = false, upperFound = false;
        if (count(1) < d) {
            double before = count(1);
            for (INT4 k = 2; k <= B - 1; ++k) {
                if (before + count(k) >= d) {
                    lower = bound(k - 1) + (d - before - 0.5) * (bound(k) - bound(k - 1)) / count(k);
                    lowerFound = true;
                    break;
                }
                before += count(k);
            }
        }
        if (count(B) < d) {
            double above = count(B);
            for (INT4 k = B - 1; k >= 2; --k) {
                if (above + count(k) >= d) {
                    upper = bound(k) - (d - above - 0.5) * (bound(k) - bound(k - 1)) / count(k);
                    upperFound = true;
                    break;
                }
                above += count(k);
            }
        }
        if (!lowerFound || !upperFound) {
            fit.hingeInOpenBin = true;
            return fit;
        }
        mean = (lower + upper) / 2;
        deviation = (upper - lower) / 1.349;
    }
    fit.mean = mean;
    fit.deviation = deviation;
    double previous = 0.0;
    for (INT4 k = 1; k <= B; ++k) {
        const double P = k < B ? mRootogramPhi((bound(k) - mean) / deviation) : 1.0;
        const double f = (P - previous) * N;
        previous = P;
        fit.fitted.push_back(f);
        const double c = count(k);
        fit.raw.push_back(c - f);
        fit.doubleRoot.push_back(c == 0 ? 1 - std::sqrt(1 + 4 * f)
                                        : std::sqrt(2 + 4 * c) - std::sqrt(1 + 4 * f));
    }
    return fit;
}
