#include "numeric/comparison_distributions.h"

#include "base/missing_value.h"
#include "numeric/dist_kernels.h"
#include "numeric/special_functions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>
#include <vector>

namespace {
// Named apart: the sources of this folder compile together.
namespace comparison_quadrature {

constexpr int kNodes = 16;
constexpr double kRelativeTolerance = 1E-12;
constexpr int kMaxSplits = 400;
// Where the normal density has fallen below 1E-16 of its peak.
constexpr double kNormalReach = 8.5;
// The range's integrands over z are products of normal densities and distribution functions
// whose peak narrows slowly with the number of means k (to a third of a unit for a thousand): 16
// nodes on pieces of this width hold them to the last digits.
double rangePiece(double k) {
    return k <= 50.0 ? 1.5 : 0.75;
}
// Densities of log s are followed until they fall e^-60 below their peak (further on demand).
constexpr double kScaleReach = 60.0;

struct LegendreRule {
    double x[kNodes]; // nodes on (-1, 1)
    double w[kNodes]; // weights, summing to 2

    LegendreRule() {
        for (int i = 0; i < kNodes / 2; ++i) {
            double z = std::cos(std::numbers::pi * (i + 0.75) / (kNodes + 0.5));
            double derivative = 1.0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                double p1 = 1.0, p2 = 0.0;
                for (int j = 1; j <= kNodes; ++j) {
                    const double p3 = p2;
                    p2 = p1;
                    p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
                }
                derivative = kNodes * (z * p1 - p2) / (z * z - 1.0);
                const double previous = z;
                z = previous - p1 / derivative;
                if (std::fabs(z - previous) <= 1E-16)
                    break;
            }
            x[i] = z;
            x[kNodes - 1 - i] = -z;
            w[i] = w[kNodes - 1 - i] = 2.0 / ((1.0 - z * z) * derivative * derivative);
        }
    }
};

const LegendreRule& rule() {
    static const LegendreRule r;
    return r;
}

template <class F> double legendre(const F& f, double a, double b) {
    const LegendreRule& r = rule();
    const double half = 0.5 * (b - a), centre = 0.5 * (a + b);
    double sum = 0.0;
    for (int i = 0; i < kNodes; ++i)
        sum += r.w[i] * f(centre + half * r.x[i]);
    return sum * half;
}

// A piece of an integral: the rule on its halves and how far that is from the rule on the whole.
struct Piece {
    double a, b, left, right, error;
    bool operator<(const Piece& other) const { return error < other.error; }
};

template <class F> Piece piece(const F& f, double a, double b, double whole) {
    const double middle = 0.5 * (a + b);
    const double left = legendre(f, a, middle), right = legendre(f, middle, b);
    return {a, b, left, right, std::fabs(left + right - whole)};
}

// The integral of a non-negative f over [points.front(), points.back()], the points splitting it
// where f turns: the piece whose halves disagree most with it is halved, until the disagreements
// add up to the tolerance relative to the sum, or the pieces reach their limit.
template <class F> double integrate(const F& f, std::vector<double> points) {
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    std::priority_queue<Piece> pieces;
    double sum = 0.0, error = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Piece p = piece(f, points[i], points[i + 1], legendre(f, points[i], points[i + 1]));
        sum += p.left + p.right;
        error += p.error;
        pieces.push(p);
    }
    for (int split = 0; split < kMaxSplits && error > kRelativeTolerance * sum && !pieces.empty(); ++split) {
        const Piece p = pieces.top();
        const double middle = 0.5 * (p.a + p.b);
        if (!(middle > p.a && middle < p.b))
            break;
        pieces.pop();
        const Piece left = piece(f, p.a, middle, p.left), right = piece(f, middle, p.b, p.right);
        sum += left.left + left.right + right.left + right.right - p.left - p.right;
        error += left.error + right.error - p.error;
        pieces.push(left);
        pieces.push(right);
    }
    return sum;
}

// The integral of a smooth f whose features are no narrower than `width`: the rule on pieces of
// at most that width between the points.
template <class F> double integrateFixed(const F& f, std::vector<double> points, double width) {
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const double a = points[i], b = points[i + 1];
        const int pieces = std::max(1, static_cast<int>(std::ceil((b - a) / width)));
        const double h = (b - a) / pieces;
        for (int j = 0; j < pieces; ++j)
            sum += legendre(f, a + j * h, j + 1 == pieces ? b : a + (j + 1) * h);
    }
    return sum;
}

// The points of `candidates` strictly inside (lo, hi), with lo and hi.
std::vector<double> within(double lo, double hi, std::initializer_list<double> candidates) {
    std::vector<double> points = {lo, hi};
    for (double c : candidates)
        if (c > lo && c < hi)
            points.push_back(c);
    return points;
}

double normalDensity(double z) {
    return std::exp(-0.5 * z * z) / (std::numbers::sqrt2 * std::sqrt(std::numbers::pi));
}

double normalCdf(double z) {
    return 0.5 * std::erfc(-z * (0.5 * std::numbers::sqrt2));
}

// P(range of k standard normals > w) (upper) or <= w. The largest of the k is z; the others lie
// below it, all above z - w for the range to stay within w.
double rangeTail(double w, double k, bool upper) {
    if (!(w > 0.0))
        return upper ? 1.0 : 0.0;
    if (std::isinf(w))
        return upper ? 0.0 : 1.0;
    const double others = k - 1.0;
    std::vector<double> points;
    if (upper) {
        auto f = [&](double z) {
            const double below = normalCdf(z);
            if (below == 0.0)
                return 0.0;
            const double ratio = normalCdf(z - w) / below;
            return normalDensity(z) * std::exp(others * std::log(below)) *
                   -std::expm1(others * std::log1p(-ratio));
        };
        // the integrand peaks at z = w/2 for a wide range, with the spread of a normal of
        // variance 1/2; elsewhere it lies below 1E-30 of that peak
        const double lo = std::max(-kNormalReach, 0.5 * w - kNormalReach - 1.0);
        const double hi = std::max(kNormalReach, 0.5 * w + kNormalReach + 1.0);
        points = within(lo, hi, {-3.0, 0.0, 3.0, 0.5 * w - 3.0, 0.5 * w, 0.5 * w + 3.0});
        return k * integrateFixed(f, points, rangePiece(k));
    }
    auto f = [&](double z) {
        // Phi(z) - Phi(z - w) from the side whose tails keep their digits
        const double inside =
            z > 0.5 * w ? normalCdf(w - z) - normalCdf(-z) : normalCdf(z) - normalCdf(z - w);
        if (!(inside > 0.0))
            return 0.0;
        return normalDensity(z) * std::exp(others * std::log(inside));
    };
    points = within(-kNormalReach, kNormalReach, {-3.0, 0.0, 3.0, 0.5 * w, w});
    return k * integrateFixed(f, points, rangePiece(k));
}

struct ManyToOne {
    const double* lambda;
    const INT4* counts;
    INT4 groups;
    bool twoSided;
};

// P(max |X_i| > w) or P(max X_i > w) (upper), or the complement, X_i = lambda_i z + sigma_i e_i.
double manyToOneTail(double w, const ManyToOne& m, bool upper) {
    if (m.twoSided && !(w > 0.0))
        return upper ? 1.0 : 0.0;
    std::vector<double> sigma(static_cast<std::size_t>(m.groups));
    double largest = 0.0;
    for (INT4 g = 0; g < m.groups; ++g) {
        sigma[g] = std::sqrt((1.0 - m.lambda[g]) * (1.0 + m.lambda[g]));
        largest = std::max(largest, std::fabs(m.lambda[g]));
    }
    // log P(no comparison exceeds w | z)
    auto logInside = [&](double z) {
        double sum = 0.0;
        for (INT4 g = 0; g < m.groups; ++g) {
            const double lz = m.lambda[g] * z;
            double out = normalCdf((lz - w) / sigma[g]);
            if (m.twoSided)
                out += normalCdf((-lz - w) / sigma[g]);
            sum += m.counts[g] * std::log1p(-std::min(out, 1.0));
        }
        return sum;
    };
    auto f = [&](double z) {
        const double inside = logInside(z);
        return normalDensity(z) * (upper ? -std::expm1(inside) : std::exp(inside));
    };
    const double reach = kNormalReach + largest * std::fabs(w);
    std::vector<double> points = {-reach, reach, -3.0, 0.0, 3.0};
    for (INT4 g = 0; g < m.groups; ++g) {
        const double l = std::fabs(m.lambda[g]);
        for (double p : {l * w, l > 0.0 ? w / l : 0.0}) {
            if (std::fabs(p) < reach) {
                points.push_back(p);
                points.push_back(-p);
            }
        }
    }
    if (m.twoSided) {
        // the integrand is even in z
        std::vector<double> half = {0.0};
        for (double p : points)
            if (p > 0.0)
                half.push_back(p);
        return 2.0 * integrate(f, half);
    }
    return integrate(f, points);
}

// e^u - 1 - u without cancellation.
double expExcess(double u) {
    if (std::fabs(u) > 0.5)
        return std::expm1(u) - u;
    double term = 0.5 * u * u, sum = term;
    for (int j = 3; j < 40 && std::fabs(term) > 1E-17 * sum; ++j) {
        term *= u / j;
        sum += term;
    }
    return sum;
}

// The t where a (e^2t - 1 - 2t) = depth, the log density of log s below its peak at 0 by depth,
// on the side of the sign of `side`.
double scaleReach(double a, double depth, double side) {
    auto h = [&](double t) { return a * expExcess(2.0 * t) - depth; };
    double lo = 0.0, hi = side > 0.0 ? 0.5 * std::log(2.0 + 2.0 * depth / a) : -0.5 * (depth / a + 1.0) - 1.0;
    for (int i = 0; i < 200 && std::fabs(hi - lo) > 1E-14 * (1.0 + std::fabs(hi)); ++i) {
        const double mid = 0.5 * (lo + hi);
        (h(mid) > 0.0 ? hi : lo) = mid;
    }
    return hi;
}

// E over s of inner(c s): s = sqrt(V/df), V chi-square on df degrees of freedom; inner is a tail
// probability of the scaled value (upper says whether it falls from 1 towards 0 as it grows).
template <class Inner> double overScale(const Inner& inner, double c, double df, bool upper) {
    if (std::isinf(df))
        return inner(c);
    const double a = 0.5 * df;
    // the density of t = log s, 2a dpois(a; a e^2t), in the saddle-point form
    // sqrt(2a/pi) exp(-stirlerr(a) - a (e^2t - 1 - 2t)), the last factor by its series near 0,
    // where the closed form would cancel the digits that a large a multiplies
    const double scale = std::sqrt(2.0 * a / std::numbers::pi), stirling = mStirlingError(a);
    auto f = [&](double t) {
        const double density = scale * std::exp(-stirling - a * expExcess(2.0 * t));
        return density > 0.0 ? density * inner(c * std::exp(t)) : 0.0;
    };
    const double lo = scaleReach(a, kScaleReach, -1.0), hi = scaleReach(a, kScaleReach, 1.0);
    const double lc = c != 0.0 ? std::log(std::fabs(c)) : 0.0;
    std::vector<double> points = within(lo, hi,
                                        {scaleReach(a, 8.0, -1.0), scaleReach(a, 18.0, -1.0), 0.0,
                                         scaleReach(a, 8.0, 1.0), std::log(2.0) - lc, std::log(8.0) - lc});
    double sum = integrate(f, points);
    if (upper && sum > 0.0) {
        // a small upper tail may come from scales further down: follow the density until what is
        // left below holds no digit of the sum
        const double depth = kScaleReach - std::log(sum) + 40.0;
        const double further = scaleReach(a, depth, -1.0);
        if (further < lo)
            sum += integrate(
                f, within(further, lo, {0.5 * (further + lo), std::log(0.5) - lc, std::log(8.0) - lc}));
    }
    return sum;
}

// Brent's root of f on [lo, hi] where f(lo) > 0 >= f(hi), to a relative tolerance in x.
template <class F> double brent(const F& f, double lo, double hi, double flo, double fhi) {
    double a = lo, b = hi, fa = flo, fb = fhi;
    double c = a, fc = fa, d = b - a, e = d;
    for (int iteration = 0; iteration < 200; ++iteration) {
        if ((fb > 0.0) == (fc > 0.0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tolerance = 2.0 * std::numeric_limits<double>::epsilon() * std::fabs(b) + 1E-15;
        const double half = 0.5 * (c - b);
        if (std::fabs(half) <= tolerance || fb == 0.0)
            return b;
        if (std::fabs(e) >= tolerance && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2.0 * half * s;
                q = 1.0 - s;
            } else {
                const double qa = fa / fc, r = fb / fc;
                p = s * (2.0 * half * qa * (qa - r) - (b - a) * (r - 1.0));
                q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0)
                q = -q;
            else
                p = -p;
            if (2.0 * p < std::min(3.0 * half * q - std::fabs(tolerance * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = half;
                e = d;
            }
        } else {
            d = half;
            e = d;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tolerance ? d : (half > 0.0 ? tolerance : -tolerance);
        fb = f(b);
    }
    return b;
}

// The x > 0 with tail(x) = alpha for a tail falling from 1 to 0, started from lo and hi, each
// moved out until they bracket it.
template <class Tail> double tailRoot(const Tail& tail, double alpha, double lo, double hi) {
    const double target = std::log(alpha);
    auto f = [&](double x) {
        const double p = tail(x);
        return p > 0.0 ? std::log(p) - target : -1000.0;
    };
    if (!(lo > 0.0) || !std::isfinite(lo))
        lo = 1.0;
    if (!(hi > lo) || !std::isfinite(hi))
        hi = 2.0 * lo;
    double flo = f(lo);
    for (int i = 0; i < 60 && !(flo > 0.0); ++i) {
        hi = lo;
        lo *= 0.5;
        flo = f(lo);
    }
    double fhi = f(hi);
    for (int i = 0; i < 60 && fhi > 0.0; ++i) {
        lo = hi;
        flo = fhi;
        hi *= 2.0;
        fhi = f(hi);
    }
    if (!(flo > 0.0) || fhi > 0.0)
        return kMissingValue;
    return brent(f, lo, hi, flo, fhi);
}

// The t point exceeded with probability p on df degrees of freedom (upper tail), for brackets.
double tPoint(double p, double df) {
    INT4 fault = 0;
    if (std::isinf(df) || df > 1E6 || p <= 1E-300)
        return -mQuickNormalQuantile(std::max(p, 1E-300), fault);
    const INT4 n = std::max<INT4>(1, static_cast<INT4>(std::floor(df)));
    return mTQuantileHill(2.0 * p, n);
}

bool validDf(double df) {
    return df > 0.0 && !std::isnan(df);
}

} // namespace comparison_quadrature
} // namespace

double mStudentizedRangeTail(double q, double k, double df, bool upper) {
    using namespace comparison_quadrature;
    if (!(k >= 2.0) || !std::isfinite(k) || !validDf(df) || std::isnan(q))
        return kMissingValue;
    if (!(q > 0.0))
        return upper ? 1.0 : 0.0;
    auto inner = [&](double w) { return rangeTail(w, k, upper); };
    const double p = overScale(inner, q, df, upper);
    return std::clamp(p, 0.0, 1.0);
}

double mStudentizedRangeQuantile(double alpha, double k, double df) {
    using namespace comparison_quadrature;
    if (!(alpha > 0.0 && alpha < 1.0) || !(k >= 2.0) || !std::isfinite(k) || !validDf(df))
        return kMissingValue;
    const double pairs = 0.5 * k * (k - 1.0);
    const double lo = std::numbers::sqrt2 * tPoint(0.5 * alpha, df);
    const double hi = std::numbers::sqrt2 * tPoint(0.5 * alpha / pairs, df);
    return tailRoot([&](double q) { return mStudentizedRangeTail(q, k, df, true); }, alpha, lo, hi);
}

double mManyToOneTail(double d, const double* lambda, const INT4* counts, INT4 groups, double df,
                      bool twoSided, bool upper) {
    using namespace comparison_quadrature;
    if (groups < 1 || !validDf(df) || std::isnan(d))
        return kMissingValue;
    for (INT4 g = 0; g < groups; ++g)
        if (!(std::fabs(lambda[g]) < 1.0) || counts[g] < 0)
            return kMissingValue;
    if (std::isinf(d))
        return (d > 0.0) == upper ? 0.0 : 1.0;
    const ManyToOne m{lambda, counts, groups, twoSided};
    auto inner = [&](double w) { return manyToOneTail(w, m, upper); };
    const double p = overScale(inner, twoSided ? std::fabs(d) : d, df, upper && d > 0.0);
    return std::clamp(p, 0.0, 1.0);
}

double mManyToOneQuantile(double alpha, const double* lambda, const INT4* counts, INT4 groups, double df,
                          bool twoSided) {
    using namespace comparison_quadrature;
    if (!(alpha > 0.0 && alpha < 1.0) || groups < 1 || !validDf(df))
        return kMissingValue;
    double comparisons = 0.0;
    for (INT4 g = 0; g < groups; ++g)
        comparisons += counts[g];
    const double sides = twoSided ? 0.5 : 1.0;
    const double lo = tPoint(sides * alpha, df), hi = tPoint(sides * alpha / std::max(1.0, comparisons), df);
    return tailRoot([&](double x) { return mManyToOneTail(x, lambda, counts, groups, df, twoSided, true); },
                    alpha, lo, hi);
}
