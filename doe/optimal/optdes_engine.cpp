#include "doe/optimal/optdes_engine.h"

#include "base/missing_value.h"
#include "base/size_index.h"
#include "services/random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kRelative = 1e-12;
const std::string kRankDeficient = "Rank deficient matrix.";

// Upper-triangular R with R'R = X'X of a design, built by Givens rotations.
struct Factor {
    INT4 p = 0;
    std::vector<double> R;
    std::vector<double> x; // the row being added, rotated into R (kept to spare an allocation a row)
    explicit Factor(INT4 n) : p(n), R(mSizeIndex(n) * mSizeIndex(n), 0.0), x(mSizeIndex(n), 0.0) {}
    double& r(INT4 i, INT4 j) { return R[mSizeIndex(i) * mSizeIndex(p) + mSizeIndex(j)]; }
    double r(INT4 i, INT4 j) const { return R[mSizeIndex(i) * mSizeIndex(p) + mSizeIndex(j)]; }
    void clear() { std::fill(R.begin(), R.end(), 0.0); }
    void add(const double* f) {
        std::copy(f, f + p, x.begin());
        for (INT4 i = 0; i < p; ++i) {
            if (x[mSizeIndex(i)] == 0.0)
                continue;
            const double a = r(i, i), b = x[mSizeIndex(i)];
            const double h = std::hypot(a, b);
            const double c = a / h, s = b / h;
            r(i, i) = h;
            for (INT4 j = i + 1; j < p; ++j) {
                const double u = r(i, j), v = x[mSizeIndex(j)];
                r(i, j) = c * u + s * v;
                x[mSizeIndex(j)] = c * v - s * u;
            }
        }
    }
    double logDet() const {
        double sum = 0;
        for (INT4 i = 0; i < p; ++i) {
            const double d = std::fabs(r(i, i));
            if (!(d > 0))
                return -std::numeric_limits<double>::infinity();
            sum += 2 * std::log(d);
        }
        return sum;
    }
    // z with R'z = f; false when R is singular.
    bool solve(const double* f, std::vector<double>& z) const {
        z.assign(f, f + p);
        for (INT4 i = 0; i < p; ++i) {
            double s = z[mSizeIndex(i)];
            for (INT4 k = 0; k < i; ++k)
                s -= r(k, i) * z[mSizeIndex(k)];
            if (r(i, i) == 0.0)
                return false;
            z[mSizeIndex(i)] = s / r(i, i);
        }
        return true;
    }
};

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

bool singular(double logDet) {
    return !(logDet > std::log(1e-30));
}

// A value v is better than the best b when v - b > b x 1e-12 (b starting at 0).
bool better(double v, double b) {
    return v - b > b * kRelative;
}

struct Engine {
    const DOptCandidates& c;
    DOptSettings& s;
    INT4 p;
    Factor R;
    std::vector<INT4> list;   // the points of the trial (candidate rows), negative: dependent mark
    std::vector<INT4> counts; // per candidate row
    std::string error;
    bool stopped = false; // the caller asked the run to stop
    INT4 steps = 0;       // steps of the improvement methods so far

    Engine(const DOptCandidates& cand, DOptSettings& set)
        : c(cand), s(set), p(cand.p), R(cand.p), counts(mSizeIndex(cand.rows), 0) {}

    void rebuild() {
        R.clear();
        std::fill(counts.begin(), counts.end(), 0);
        for (INT4 e : list) {
            const INT4 row = std::abs(e) - 1;
            R.add(c.row(row));
            ++counts[mSizeIndex(row)];
        }
    }
    void append(INT4 row) {
        list.push_back(row + 1);
        R.add(c.row(row));
        ++counts[mSizeIndex(row)];
    }
    bool removable(INT4 row) const { return s.augment.empty() || s.augment[mSizeIndex(row)] >= 0.0; }
    // The usable row whose addition raises the determinant most; -1 when none.
    INT4 bestAddition() const {
        INT4 choice = -1;
        double best = 0;
        std::vector<double> z;
        for (INT4 r = 0; r < c.rows; ++r) {
            if (!c.usable[mSizeIndex(r)] || !R.solve(c.row(r), z))
                continue;
            const double v = 1.0 + dot(z, z);
            if (better(v, best)) {
                best = v;
                choice = r;
            }
        }
        return choice;
    }

    // Design from indicator counts; returns the number taken.
    INT4 fromIndicator(const std::vector<double>& indicator) {
        list.clear();
        R.clear();
        std::fill(counts.begin(), counts.end(), 0);
        for (INT4 r = 0; r < c.rows; ++r) {
            if (!c.usable[mSizeIndex(r)])
                continue;
            const double v = indicator[mSizeIndex(r)];
            const INT4 n = v == kMissingValue ? 0 : static_cast<INT4>(std::lround(v));
            for (INT4 k = 0; k < std::abs(n); ++k)
                append(r);
        }
        return static_cast<INT4>(list.size());
    }

    // Random part of a trial; returns the number taken, -1 after the 10th singular draw.
    INT4 randomStart() {
        const INT4 nrand = s.randomPercent * s.points / 100;
        for (INT4 attempt = 1; attempt <= 10; ++attempt) {
            list.clear();
            R.clear();
            std::fill(counts.begin(), counts.end(), 0);
            for (INT4 k = 0; k < nrand; ++k) {
                INT4 row = 0;
                INT4 unused = 0;
                do {
                    const double u = mRandomUniform(unused);
                    row = std::clamp(static_cast<INT4>(c.rows * u + 1.0), 1, c.rows) - 1;
                } while (!c.usable[mSizeIndex(row)]);
                append(row);
            }
            if (nrand < s.points || !singular(R.logDet()))
                return nrand;
        }
        error = kRankDeficient;
        return -1;
    }

    // Completes the design by the sequential method. 1 done, 0 failure of a random start, -1 error.
    // In natural units (a factor from 150 to 250 and its square) the model columns differ by
    // orders of magnitude, and independent points can look dependent to the independence test:
    // when the test in the worksheet's units fails, it is made again on the model columns scaled
    // to their largest magnitude over the usable rows. Scaling a column multiplies every
    // determinant by the same factor, so the D-optimal choice that follows is unaffected.
    INT4 sequentialDesign() {
        const std::vector<INT4> taken = list;
        const INT4 result = sequentialDesign(false);
        if (result == 1)
            return result;
        list = taken;
        error.clear();
        return sequentialDesign(true);
    }
    INT4 sequentialDesign(bool scaleColumns) {
        // independence of the taken points: Gram-Schmidt against the earlier independent ones
        std::vector<std::vector<double>> basis;
        std::vector<double> scale(mSizeIndex(p), scaleColumns ? 0.0 : 1.0);
        for (INT4 r = 0; scaleColumns && r < c.rows; ++r)
            if (c.usable[mSizeIndex(r)])
                for (INT4 i = 0; i < p; ++i)
                    scale[mSizeIndex(i)] = std::max(scale[mSizeIndex(i)], std::fabs(c.row(r)[i]));
        for (double& v : scale)
            if (!(v > 0) || !std::isfinite(v))
                v = 1.0;
        std::vector<double> scaled(mSizeIndex(p));
        const auto scaledRow = [&](INT4 row) {
            const double* f = c.row(row);
            for (INT4 i = 0; i < p; ++i)
                scaled[mSizeIndex(i)] = f[i] / scale[mSizeIndex(i)];
            return scaled.data();
        };
        const auto residual = [&](const double* f, std::vector<double>& out) {
            out.assign(f, f + p);
            for (const auto& q : basis) {
                const double a = dot(out, q);
                for (INT4 i = 0; i < p; ++i)
                    out[mSizeIndex(i)] -= a * q[mSizeIndex(i)];
            }
            return dot(out, out);
        };
        const auto norm2 = [&](const double* f) {
            double n = 0;
            for (INT4 i = 0; i < p; ++i)
                n += f[i] * f[i];
            return n;
        };
        INT4 dep = 0;
        std::vector<double> res;
        for (INT4& e : list) {
            const double* f = scaledRow(e - 1);
            const double r2 = residual(f, res);
            if (static_cast<INT4>(basis.size()) >= p || !(r2 > 1e-10 * norm2(f))) {
                e = -e;
                ++dep;
                continue;
            }
            const double len = std::sqrt(r2);
            for (double& v : res)
                v /= len;
            basis.push_back(res);
        }
        if (dep > s.points - p) {
            if (s.randomPercent > 0)
                return 0;
            error = kRankDeficient;
            return -1;
        }
        while (static_cast<INT4>(basis.size()) < p) {
            INT4 choice = -1;
            double best = 0;
            for (INT4 r = 0; r < c.rows; ++r) {
                if (!c.usable[mSizeIndex(r)])
                    continue;
                const double* f = scaledRow(r);
                const double r2 = residual(f, res);
                if (!(r2 > 1e-10 * norm2(f)))
                    continue;
                if (better(r2, best)) {
                    best = r2;
                    choice = r;
                }
            }
            if (choice < 0) {
                if (s.randomPercent > 0)
                    return 0;
                error = kRankDeficient;
                return -1;
            }
            residual(scaledRow(choice), res);
            const double len = std::sqrt(dot(res, res));
            for (double& v : res)
                v /= len;
            basis.push_back(res);
            list.push_back(choice + 1);
        }
        rebuild();
        for (INT4& e : list)
            e = std::abs(e);
        while (static_cast<INT4>(list.size()) < s.points) {
            const INT4 choice = bestAddition();
            if (choice < 0) {
                error = kRankDeficient;
                return -1;
            }
            append(choice);
        }
        if (singular(R.logDet())) {
            if (s.randomPercent > 0)
                return 0;
            error = kRankDeficient;
            return -1;
        }
        return 1;
    }

    // True when the caller asks the run to stop (checked between single additions, removals and
    // swaps, so that a long improvement ends soon after the user's break).
    bool stopNow() {
        // Asked at every 16th step: the question serves the windows, which costs more than a step
        // of a small design.
        if (!s.stopRequested || ++steps % 16 != 0 || !s.stopRequested())
            return false;
        stopped = true;
        return true;
    }

    // k-point exchange; false after an error or a stop. A round adds k points and removes k; with
    // k above the design's points it would only take out again some of the points it has just
    // added, each addition and removal searching the longer list: such a k is refused.
    bool exchange(INT4 k, double& logDet) {
        if (k > static_cast<INT4>(list.size())) {
            error = "Number of points to exchange (" + std::to_string(k) +
                    ") is larger than the number of design points (" + std::to_string(list.size()) + ").";
            return false;
        }
        double old = R.logDet();
        for (;;) {
            for (INT4 i = 0; i < k; ++i) {
                if (stopNow())
                    return false;
                const INT4 choice = bestAddition();
                if (choice < 0) {
                    error = kRankDeficient;
                    return false;
                }
                append(choice);
            }
            for (INT4 i = 0; i < k; ++i) {
                if (stopNow())
                    return false;
                INT4 place = -1;
                double best = 0;
                std::vector<double> z;
                for (std::size_t j = 0; j < list.size(); ++j) {
                    const INT4 row = list[j] - 1;
                    if (!removable(row) || !R.solve(c.row(row), z))
                        continue;
                    const double v = 1.0 - dot(z, z);
                    if (v > 0 && better(v, best)) {
                        best = v;
                        place = static_cast<INT4>(j);
                    }
                }
                if (place < 0) {
                    error = kRankDeficient;
                    return false;
                }
                list.erase(list.begin() + place);
                rebuild();
            }
            const double now = R.logDet();
            if (!(now - old > std::log1p(kRelative))) {
                logDet = old;
                return true;
            }
            old = now;
        }
    }

    // Fedorov's method: single best swaps while one raises the determinant.
    void fedorov() {
        const INT4 n = static_cast<INT4>(list.size());
        std::vector<std::vector<double>> zd(mSizeIndex(n));
        std::vector<double> zx;
        for (;;) {
            if (stopNow())
                return;
            for (INT4 j = 0; j < n; ++j)
                R.solve(c.row(list[mSizeIndex(j)] - 1), zd[mSizeIndex(j)]);
            double best = 1.0;
            INT4 bestX = -1, bestPlace = -1;
            for (INT4 x = 0; x < c.rows; ++x) {
                if (!c.usable[mSizeIndex(x)] || !R.solve(c.row(x), zx))
                    continue;
                const double dx = dot(zx, zx);
                for (INT4 j = 0; j < n; ++j) {
                    if (!removable(list[mSizeIndex(j)] - 1))
                        continue;
                    const double dd = dot(zd[mSizeIndex(j)], zd[mSizeIndex(j)]);
                    const double dxd = dot(zx, zd[mSizeIndex(j)]);
                    const double ratio = (1.0 + dx) * (1.0 - dd) + dxd * dxd;
                    if (better(ratio, best)) {
                        best = ratio;
                        bestX = x;
                        bestPlace = j;
                    }
                }
            }
            if (bestX < 0)
                return;
            list.erase(list.begin() + bestPlace);
            list.push_back(bestX + 1);
            rebuild();
        }
    }

    // Statistics of the current design; false after an error.
    bool statistics(DOptTrial& t) {
        const INT4 n = static_cast<INT4>(list.size());
        std::vector<double> z;
        double maxH = 0, sum = 0;
        for (INT4 e : list) {
            if (!R.solve(c.row(e - 1), z)) {
                error = kRankDeficient;
                return false;
            }
            const double h = dot(z, z);
            maxH = std::max(maxH, h);
            sum += h;
        }
        if (maxH - 1.0 > kRelative * std::max(1.0, maxH)) {
            error = kRankDeficient;
            return false;
        }
        t.maxLeverage = maxH;
        t.avgLeverage = n > 0 ? sum / n : 0.0;
        // trace of (X'X)^-1 = squared Frobenius norm of R^-1
        double trace = 0;
        std::vector<double> unit(mSizeIndex(p));
        for (INT4 i = 0; i < p; ++i) {
            // column i of R^-T is row i of R^-1: solve R' w = e_i
            std::fill(unit.begin(), unit.end(), 0.0);
            unit[mSizeIndex(i)] = 1.0;
            R.solve(unit.data(), z);
            trace += dot(z, z);
        }
        if (trace > 1.001e18) {
            error = kRankDeficient;
            return false;
        }
        t.trace = trace;
        t.condition = condition();
        return true;
    }

    double condition() const {
        const INT4 n = static_cast<INT4>(list.size());
        if (n < 2)
            return kMissingValue;
        const INT4 first = s.mixture ? 0 : 1;
        const INT4 m = p - first;
        if (m < 1)
            return kMissingValue;
        std::vector<double> mean(mSizeIndex(p), 0.0), sq(mSizeIndex(p), 0.0);
        std::vector<double> M(mSizeIndex(p) * mSizeIndex(p), 0.0);
        for (INT4 e : list) {
            const double* f = c.row(e - 1);
            for (INT4 i = 0; i < p; ++i) {
                mean[mSizeIndex(i)] += f[i];
                sq[mSizeIndex(i)] += f[i] * f[i];
                for (INT4 j = 0; j < p; ++j)
                    M[mSizeIndex(i) * mSizeIndex(p) + mSizeIndex(j)] += f[i] * f[j];
            }
        }
        std::vector<double> sd(mSizeIndex(p));
        for (INT4 i = 0; i < p; ++i) {
            mean[mSizeIndex(i)] /= n;
            const double v = sq[mSizeIndex(i)] / n - mean[mSizeIndex(i)] * mean[mSizeIndex(i)];
            sd[mSizeIndex(i)] =
                std::sqrt(std::max(v, 0.0)) * std::sqrt(static_cast<double>(n)) / std::sqrt(n - 1.0);
            if (i >= first && !(sd[mSizeIndex(i)] > 0))
                return kMissingValue;
        }
        std::vector<double> C(mSizeIndex(m) * mSizeIndex(m));
        for (INT4 i = 0; i < m; ++i)
            for (INT4 j = 0; j < m; ++j) {
                const INT4 a = i + first, b = j + first;
                double v = M[mSizeIndex(a) * mSizeIndex(p) + mSizeIndex(b)];
                if (!(s.mixture && a < s.components && b < s.components))
                    v -= n * mean[mSizeIndex(a)] * mean[mSizeIndex(b)];
                C[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(j)] =
                    v / (sd[mSizeIndex(a)] * sd[mSizeIndex(b)]) / (n - 1);
            }
        // cyclic Jacobi rotations
        for (INT4 sweep = 0; sweep < 100; ++sweep) {
            double off = 0;
            for (INT4 i = 0; i < m; ++i)
                for (INT4 j = i + 1; j < m; ++j)
                    off += C[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(j)] *
                           C[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(j)];
            if (off < 1e-30)
                break;
            for (INT4 i = 0; i < m; ++i)
                for (INT4 j = i + 1; j < m; ++j) {
                    const double aij = C[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(j)];
                    if (std::fabs(aij) < 1e-300)
                        continue;
                    const double aii = C[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(i)],
                                 ajj = C[mSizeIndex(j) * mSizeIndex(m) + mSizeIndex(j)];
                    const double theta = (ajj - aii) / (2 * aij);
                    const double t =
                        (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                    const double cs = 1 / std::sqrt(t * t + 1), sn = t * cs;
                    for (INT4 k = 0; k < m; ++k) {
                        const double ki = C[mSizeIndex(k) * mSizeIndex(m) + mSizeIndex(i)],
                                     kj = C[mSizeIndex(k) * mSizeIndex(m) + mSizeIndex(j)];
                        C[mSizeIndex(k) * mSizeIndex(m) + mSizeIndex(i)] = cs * ki - sn * kj;
                        C[mSizeIndex(k) * mSizeIndex(m) + mSizeIndex(j)] = sn * ki + cs * kj;
                    }
                    for (INT4 k = 0; k < m; ++k) {
                        const double ik = C[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(k)],
                                     jk = C[mSizeIndex(j) * mSizeIndex(m) + mSizeIndex(k)];
                        C[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(k)] = cs * ik - sn * jk;
                        C[mSizeIndex(j) * mSizeIndex(m) + mSizeIndex(k)] = sn * ik + cs * jk;
                    }
                }
        }
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (INT4 i = 0; i < m; ++i) {
            lo = std::min(lo, C[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(i)]);
            hi = std::max(hi, C[mSizeIndex(i) * mSizeIndex(m) + mSizeIndex(i)]);
        }
        return lo > 0 ? hi / lo : kMissingValue;
    }
};

} // namespace

double mDesignLogDeterminant(const DOptCandidates& candidates, const std::vector<INT4>& list) {
    Factor R(candidates.p);
    for (INT4 row : list)
        R.add(candidates.row(row));
    return R.logDet();
}

bool mRunDOptimal(const DOptCandidates& candidates, DOptSettings& s, DOptResult& result) {
    result = DOptResult();
    Engine e(candidates, s);
    const bool hasAugment = !s.augment.empty();
    const bool hasEvaluate = !s.evaluate.empty();
    if (!s.randomPercent && !s.sequential && !hasAugment && !hasEvaluate) {
        s.sequential = true;
        result.sequentialUsed = true;
    }
    INT4 trials = s.trials > 0 ? s.trials : (s.randomPercent > 0 ? 10 : 1);
    result.bestCounts.assign(mSizeIndex(candidates.rows), 0);
    const auto fail = [&]() {
        result.stopped = e.stopped;
        result.error = e.stopped ? std::string() : e.error.empty() ? kRankDeficient : e.error;
        return false;
    };
    if (hasEvaluate && !hasAugment) {
        trials = 1;
        e.fromIndicator(s.evaluate);
        DOptTrial t;
        t.logDet = e.R.logDet();
        if (singular(t.logDet) || !e.statistics(t))
            return fail();
        for (INT4 entry : e.list)
            t.list.push_back(entry - 1);
        result.trials.push_back(t);
        for (INT4 r = 0; r < candidates.rows; ++r)
            result.bestCounts[mSizeIndex(r)] = s.evaluate[mSizeIndex(r)] != 0.0 ? 1 : 0;
        result.trialsRun = 1;
        return true;
    }
    double bestLog = -std::numeric_limits<double>::infinity();
    for (INT4 trial = 0; trial < trials; ++trial) {
        INT4 failures = 0;
        for (;;) {
            INT4 taken = 0;
            bool sequential = s.sequential;
            if (hasAugment) {
                taken = e.fromIndicator(s.augment);
            } else if (s.randomPercent > 0) {
                taken = e.randomStart();
                if (taken < 0)
                    return fail();
            } else {
                e.list.clear();
                e.R.clear();
                std::fill(e.counts.begin(), e.counts.end(), 0);
            }
            if (taken < s.points && (hasAugment || s.randomPercent > 0)) {
                sequential = true;
                s.sequential = true;
            }
            if (hasAugment && taken >= s.points && singular(e.R.logDet()))
                return fail();
            if (!sequential)
                break;
            const INT4 done = e.sequentialDesign();
            if (done < 0)
                return fail();
            if (done == 1)
                break;
            if (++failures >= 10)
                return fail();
        }
        DOptTrial t;
        t.logDet = e.R.logDet();
        if (s.fedorov) {
            e.fedorov();
            if (e.stopped)
                return fail();
            t.logDet = e.R.logDet();
        } else if (s.exchange > 0) {
            if (!e.exchange(s.exchange, t.logDet))
                return fail();
        }
        if (singular(e.R.logDet()) || !e.statistics(t))
            return fail();
        for (INT4 entry : e.list)
            t.list.push_back(entry - 1);
        result.trials.push_back(t);
        if (trial == 0 || t.logDet - bestLog > std::log1p(kRelative)) {
            bestLog = t.logDet;
            result.best = trial;
            result.bestCounts = e.counts;
        }
    }
    result.trialsRun = trials;
    return true;
}

bool mSelectByDistance(const std::vector<double>& coordinates, INT4 q, const std::vector<char>& usable,
                       const std::vector<double>& augment, INT4 points, DistanceResult& result) {
    result = DistanceResult();
    const INT4 rows = static_cast<INT4>(usable.size());
    result.counts.assign(mSizeIndex(rows), 0);
    // nearest distance of each row to the chosen points; missing for chosen rows
    std::vector<double> nearest(mSizeIndex(rows), std::numeric_limits<double>::infinity());
    std::vector<char> chosen(mSizeIndex(rows), 0);
    const auto distance = [&](INT4 a, INT4 b) {
        double s = 0;
        for (INT4 k = 0; k < q; ++k) {
            const double d = coordinates[mSizeIndex(a) * mSizeIndex(q) + mSizeIndex(k)] -
                             coordinates[mSizeIndex(b) * mSizeIndex(q) + mSizeIndex(k)];
            s += d * d;
        }
        return std::sqrt(s);
    };
    const auto choose = [&](INT4 row) {
        result.list.push_back(row);
        ++result.counts[mSizeIndex(row)];
        chosen[mSizeIndex(row)] = 1;
        for (INT4 j = 0; j < rows; ++j)
            if (usable[mSizeIndex(j)])
                nearest[mSizeIndex(j)] = std::min(nearest[mSizeIndex(j)], distance(j, row));
    };
    if (augment.empty()) {
        INT4 start = -1;
        double best = 0;
        for (INT4 r = 0; r < rows; ++r) {
            if (!usable[mSizeIndex(r)])
                continue;
            double len = 0;
            for (INT4 k = 0; k < q; ++k)
                len += coordinates[mSizeIndex(r) * mSizeIndex(q) + mSizeIndex(k)] *
                       coordinates[mSizeIndex(r) * mSizeIndex(q) + mSizeIndex(k)];
            if (len > best) {
                best = len;
                start = r;
            }
        }
        if (start < 0) {
            result.error = "No candidate point lies away from the origin; no start point can be chosen.";
            return false;
        }
        choose(start);
    } else {
        for (INT4 r = 0; r < rows; ++r) {
            if (!usable[mSizeIndex(r)] || augment[mSizeIndex(r)] == kMissingValue)
                continue;
            const INT4 n = static_cast<INT4>(std::lround(augment[mSizeIndex(r)]));
            for (INT4 k = 0; k < std::abs(n); ++k)
                choose(r);
        }
    }
    const bool added = static_cast<INT4>(result.list.size()) < points;
    while (static_cast<INT4>(result.list.size()) < points) {
        INT4 next = -1;
        double best = 0;
        for (INT4 r = 0; r < rows; ++r) {
            if (!usable[mSizeIndex(r)] || chosen[mSizeIndex(r)])
                continue;
            if (nearest[mSizeIndex(r)] > best) {
                best = nearest[mSizeIndex(r)];
                next = r;
            }
        }
        if (next < 0) {
            result.error = "Not enough distinct points in the candidate set.";
            return false;
        }
        choose(next);
    }
    if (added) {
        result.smallest = 1.001e18;
        result.largest = 0;
        for (std::size_t i = 0; i < result.list.size(); ++i)
            for (std::size_t k = 0; k < result.list.size(); ++k) {
                if (result.list[i] == result.list[k])
                    continue;
                const double d = distance(result.list[i], result.list[k]);
                result.smallest = std::min(result.smallest, d);
                result.largest = std::max(result.largest, d);
            }
    }
    return true;
}
