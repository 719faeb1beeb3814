#include "stats/reliability/turnbull.h"

#include "numeric/vecmat.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/fitting/iteration_checks.h"
#include "stats/fitting/report_lines.h"
#include "stats/reliability/life_distributions.h"
#include "stats/reliability/life_engine.h"
#include "stats/reliability/life_utilities.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kInfinity = kMissingValue;

struct Endpoint {
    double value;
    bool exact;
};

class Tolerance {
public:
    explicit Tolerance(double g) : g_(g) {}
    double of(double a) const { return g_ + 1e-12 * std::fabs(a); }
    bool equal(double a, double b) const { return std::fabs(a - b) <= of(a); }

private:
    double g_;
};

void addUnique(std::vector<Endpoint>& list, double value, bool exact, const Tolerance& tol) {
    for (Endpoint& e : list)
        if (tol.equal(e.value, value)) {
            e.exact = e.exact || exact;
            return;
        }
    list.push_back({value, exact});
}

bool isExactTime(const std::vector<double>& exact, double t, const Tolerance& tol) {
    const auto it = std::lower_bound(exact.begin(), exact.end(), t - tol.of(t));
    return it != exact.end() && tol.equal(*it, t);
}

// Factor of the starting probability of an end interval holding a share x of the observations.
double startFactor(double x) {
    if (x < 0.975)
        return 0.0;
    if (x < 0.999)
        return 0.5;
    if (x < 0.9999)
        return 0.9;
    return 0.95;
}

// The intervals' left and right endpoints; a censoring at a failure time counts as just after
// (or before) the failure.
void turnbullEndpoints(const std::vector<LifeCase>& cases, const Tolerance& tol, std::vector<Endpoint>& lefts,
                       std::vector<Endpoint>& rights) {
    std::vector<double> exact;
    for (const LifeCase& c : cases)
        if (c.kind == LIFE_EXACT)
            exact.push_back(c.start);
    std::sort(exact.begin(), exact.end());
    bool rightInfinity = false, leftInfinity = false;
    for (const LifeCase& c : cases) {
        if (c.kind == LIFE_EXACT || c.kind == LIFE_RIGHT || c.kind == LIFE_INTERVAL) {
            double s = c.start;
            if (c.kind != LIFE_EXACT && isExactTime(exact, s, tol))
                s += 1.01 * tol.of(s);
            addUnique(lefts, s, c.kind == LIFE_EXACT, tol);
        }
        if (c.kind == LIFE_RIGHT && !rightInfinity) {
            rights.push_back({kInfinity, false});
            rightInfinity = true;
        }
        if (c.kind == LIFE_EXACT || c.kind == LIFE_LEFT || c.kind == LIFE_INTERVAL) {
            double e = c.kind == LIFE_EXACT ? c.start : c.end;
            if (c.kind != LIFE_EXACT && isExactTime(exact, e, tol))
                e -= 1.01 * tol.of(e);
            addUnique(rights, e, c.kind == LIFE_EXACT, tol);
        }
        if (c.kind == LIFE_LEFT && !leftInfinity) {
            lefts.push_back({-kInfinity, false});
            leftInfinity = true;
        }
    }
    const auto byValue = [](const Endpoint& a, const Endpoint& b) { return a.value < b.value; };
    std::stable_sort(lefts.begin(), lefts.end(), byValue);
    std::stable_sort(rights.begin(), rights.end(), byValue);
}

// The innermost intervals into r.left and r.right.
void innermostIntervals(const std::vector<Endpoint>& lefts, const std::vector<Endpoint>& rights,
                        const Tolerance& tol, TurnbullResult& r) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        const Endpoint& L = lefts[i];
        bool degenerate = false;
        while (at < rights.size()) {
            if (tol.equal(L.value, rights[at].value)) {
                if (L.exact) {
                    r.left.push_back(L.value);
                    r.right.push_back(L.value);
                    ++at;
                    degenerate = true;
                    break;
                }
                ++at;
            } else if (rights[at].value < L.value) {
                ++at;
            } else {
                break;
            }
        }
        if (degenerate || at >= rights.size())
            continue;
        const Endpoint& R = rights[at];
        const bool last = i + 1 == lefts.size();
        if (last ||
            (!(lefts[i + 1].value < R.value && !tol.equal(lefts[i + 1].value, R.value)) && !R.exact)) {
            r.left.push_back(L.value);
            r.right.push_back(R.value);
            ++at;
        }
    }
}

// The starting probabilities of the m intervals (N observations in all): the end intervals by
// their shares of the left- and right-censored observations, the others alike.
void startingProbabilities(const TurnbullInput& input, double N, TurnbullResult& r) {
    const std::size_t m = r.left.size();
    r.p.assign(m, 0.0);
    const double firstFactor = startFactor(input.leftCount / N);
    const double lastFactor = startFactor(input.rightCount / N);
    double fixedShare = 0.0;
    std::size_t others = m;
    if (firstFactor > 0.0) {
        r.p[0] = input.leftCount * firstFactor / N;
        fixedShare += r.p[0];
        --others;
    }
    if (lastFactor > 0.0 && (m > 1 || firstFactor == 0.0)) {
        r.p[m - 1] = input.rightCount * lastFactor / N;
        fixedShare += r.p[m - 1];
        --others;
    }
    for (std::size_t j = 0; j < m; ++j)
        if (!((j == 0 && firstFactor > 0.0) || (j == m - 1 && lastFactor > 0.0)))
            r.p[j] = others > 0 ? (1.0 - fixedShare) / static_cast<double>(others) : 0.0;
}

// The intervals each case allows.
std::vector<std::vector<std::size_t>> allowedIntervals(const std::vector<LifeCase>& cases,
                                                       const TurnbullResult& r, const Tolerance& tol) {
    const std::size_t m = r.left.size();
    const auto allows = [&](const LifeCase& c, std::size_t j) {
        const double L = r.left[j], R = r.right[j];
        const bool degenerate = std::fabs(L - R) <= tol.of(L);
        switch (c.kind) {
        case LIFE_EXACT:
            return L >= c.start && R <= c.start;
        case LIFE_LEFT:
            return R <= c.end && (!degenerate || R < c.end);
        case LIFE_RIGHT:
            return L >= c.start && (!degenerate || L > c.start);
        case LIFE_INTERVAL:
            return L >= c.start && R <= c.end && (!degenerate || (R < c.end && L > c.start));
        default:
            mPutInternalError("LUTILITY", "447250");
            return false;
        }
    };
    std::vector<std::vector<std::size_t>> allowed(cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k)
        for (std::size_t j = 0; j < m; ++j)
            if (allows(cases[k], j))
                allowed[k].push_back(j);
    return allowed;
}

// The self-consistency iterations from r.p, then a pass for the observed information H of
// p_1 .. p_(m-1) (packed); false after an internal error.
bool turnbullIterations(const std::vector<LifeCase>& cases,
                        const std::vector<std::vector<std::size_t>>& allowed, double N, TurnbullResult& r,
                        std::vector<double>& H) {
    const std::size_t m = r.left.size();
    const std::size_t h = m - 1;
    std::vector<double> next(m), change(m);
    bool finalPass = false;
    for (INT4 pass = 1;; ++pass) {
        std::fill(next.begin(), next.end(), 0.0);
        for (std::size_t k = 0; k < cases.size(); ++k) {
            double D = 0.0;
            for (std::size_t j : allowed[k])
                D += r.p[j];
            if (D <= 0.0) {
                mPutInternalError("LUTILITY", "447425");
                return false;
            }
            const double w = cases[k].count;
            if (finalPass) {
                // observed information of p_1 .. p_(m-1), p_m being 1 minus the others
                std::vector<double> a(m, 0.0);
                for (std::size_t j : allowed[k])
                    a[j] = 1.0;
                for (std::size_t jj = 1; jj <= h; ++jj)
                    for (std::size_t ii = 1; ii <= jj; ++ii)
                        H[mPackedAt(static_cast<INT4>(ii), static_cast<INT4>(jj))] +=
                            (a[ii - 1] - a[m - 1]) * w * (a[jj - 1] - a[m - 1]) / (D * D);
            } else {
                for (std::size_t j : allowed[k])
                    next[j] += w * r.p[j] / D;
            }
        }
        if (finalPass)
            break;
        for (std::size_t j = 0; j < m; ++j) {
            next[j] /= N;
            change[j] = next[j] - r.p[j];
        }
        r.converged = mParametersConverged(false, r.p, change, 1e-6, static_cast<INT4>(m));
        r.p = next;
        r.iterations = pass;
        if (r.converged || pass >= kTurnbullIterationLimit)
            finalPass = true;
    }
    return true;
}

// The standard errors of the probabilities and the survival probabilities with theirs, from the
// inverse of the observed information H (none when it is singular).
void turnbullStandardErrors(const TurnbullInput& input, std::vector<double>& H, TurnbullResult& r) {
    const std::size_t m = r.left.size();
    const std::size_t h = m - 1;
    INT4 column = 0;
    double pivot = 0.0;
    if (h > 0)
        mCholeskyPackedColumns(1, H.data(), static_cast<INT4>(h), static_cast<INT4>(h), column, pivot);
    if (column != 0) {
        r.noCovariance = true;
        if (input.plotContext == 0) {
            regline::forcedLine("* NOTE * Variance/Covariance matrix for the probabilities");
            regline::forcedLine("       * in the Turnbull algorithm does not exist.");
            regline::forcedLine("");
        }
    } else if (h > 0) {
        mPackedCrossInverse(H.data(), static_cast<INT4>(h), static_cast<INT4>(h));
    }
    const auto V = [&](std::size_t i, std::size_t j) {
        return H[mPackedAt(static_cast<INT4>(std::min(i, j)), static_cast<INT4>(std::max(i, j)))];
    };
    r.se.assign(m, kMissingValue);
    r.survival.assign(m, 0.0);
    r.survivalSe.assign(m, kMissingValue);
    double cumulative = 0.0, variance = 0.0;
    for (std::size_t j = 1; j <= m; ++j) {
        cumulative += r.p[j - 1];
        r.survival[j - 1] = 1.0 - cumulative;
        if (r.noCovariance || j == m)
            continue;
        r.se[j - 1] = mStandardError(V(j, j));
        variance += V(j, j);
        for (std::size_t i = 1; i < j; ++i)
            variance += 2.0 * V(i, j);
        r.survivalSe[j - 1] = mStandardError(variance);
    }
}

} // namespace

TurnbullResult mTurnbullEstimate(const TurnbullInput& input) {
    TurnbullResult r;
    const std::vector<LifeCase>& cases = input.cases;
    std::vector<double> values;
    for (const LifeCase& c : cases) {
        if (c.kind != LIFE_LEFT)
            values.push_back(c.start);
        if (c.kind == LIFE_LEFT || c.kind == LIFE_INTERVAL)
            values.push_back(c.end);
    }
    const Tolerance tol(mArrayTolerance(values));
    std::vector<Endpoint> lefts, rights;
    turnbullEndpoints(cases, tol, lefts, rights);
    innermostIntervals(lefts, rights, tol, r);
    const std::size_t m = r.left.size();
    if (m == 0)
        return r;
    double N = 0.0;
    for (const LifeCase& c : cases)
        N += c.count;
    startingProbabilities(input, N, r);
    const std::vector<std::vector<std::size_t>> allowed = allowedIntervals(cases, r, tol);
    const std::size_t h = m - 1;
    std::vector<double> H(h * (h + 1) / 2, 0.0);
    if (!turnbullIterations(cases, allowed, N, r, H))
        return r;
    if (!r.converged) {
        mLifePrintPointsTitle(input.plotContext, input.problemLabel, input.manyProblems);
        mLinePutText("* NOTE * The Turnbull algorithm has not converged after ");
        mLinePutInteger(kTurnbullIterationLimit, 0);
        mLinePutText(" iterations.");
        mLineEndAsError();
        regline::forcedLine("       * The results may not be reliable.");
        regline::forcedLine("");
    }
    turnbullStandardErrors(input, H, r);
    return r;
}
