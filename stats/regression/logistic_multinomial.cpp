// Cell probabilities, scoring rows and starting values of the ordinal and nominal models. Each
// cell (pattern, value j) with probability pi and derivative d of pi by the parameters adds
// (m / pi) d d' to the information and ((y - m pi) / pi) d to the score.
#include "stats/regression/logistic_multinomial.h"

#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"
#include "numeric/guarded.h"
#include "stats/fitting/fit_services.h"

#include <algorithm>
#include <cmath>

namespace {

double clampProbability(double p) {
    mClampProbability(p);
    return p;
}

// The distribution function of the link without clamping.
double linkF(INT4 link, double eta) {
    switch (link) {
    case LINK_NORMIT:
        return mNormalCdf(eta);
    case LINK_GOMPIT:
        return eta > 86.0 ? 1.0 : 1.0 - std::exp(-std::exp(eta));
    default:
        return eta < -86.0 ? 0.0 : 1.0 / (1.0 + std::exp(-eta));
    }
}

double slopePart(INT4 k, const std::vector<double>& x, const std::vector<double>& theta) {
    double xb = 0.0;
    for (std::size_t s = 1; s < x.size(); ++s)
        xb += x[s] * theta[static_cast<std::size_t>(k) - 2 + s];
    return xb;
}

std::vector<double> nominalExponents(INT4 k, const std::vector<double>& x, const std::vector<double>& theta) {
    const std::size_t q = x.size();
    std::vector<double> e(static_cast<std::size_t>(k) - 1, 0.0);
    for (std::size_t h = 0; h + 1 < static_cast<std::size_t>(k); ++h)
        for (std::size_t s = 0; s < q; ++s)
            e[h] += x[s] * theta[h * q + s];
    return e;
}

// Probabilities and their derivatives (k rows of n) at one design row.
void cells(INT4 kind, INT4 link, INT4 k, const std::vector<double>& x, const std::vector<double>& theta,
           std::vector<double>& pi, std::vector<std::vector<double>>& d) {
    const std::size_t n = theta.size(), q = x.size();
    pi = mCellProbabilities(kind, link, k, x, theta);
    d.assign(static_cast<std::size_t>(k), std::vector<double>(n, 0.0));
    if (kind == LOGISTIC_ORDINAL) {
        const double xb = slopePart(k, x, theta);
        std::vector<double> f(static_cast<std::size_t>(k) + 1, 0.0); // f(eta_0) = f(eta_k) = 0
        for (INT4 j = 1; j < k; ++j)
            f[static_cast<std::size_t>(j)] =
                mLogisticDensity(link, theta[static_cast<std::size_t>(j) - 1] + xb);
        for (INT4 j = 1; j <= k; ++j) {
            std::vector<double>& row = d[static_cast<std::size_t>(j) - 1];
            if (j < k)
                row[static_cast<std::size_t>(j) - 1] = f[static_cast<std::size_t>(j)];
            if (j > 1)
                row[static_cast<std::size_t>(j) - 2] = -f[static_cast<std::size_t>(j) - 1];
            const double diff = f[static_cast<std::size_t>(j)] - f[static_cast<std::size_t>(j) - 1];
            for (std::size_t s = 1; s < q; ++s)
                row[static_cast<std::size_t>(k) - 2 + s] = x[s] * diff;
        }
        return;
    }
    for (INT4 r = 1; r <= k; ++r) {
        std::vector<double>& row = d[static_cast<std::size_t>(r) - 1];
        const double pr = pi[static_cast<std::size_t>(r) - 1];
        for (INT4 h = 0; h + 1 < k; ++h) {
            const double ph = pi[static_cast<std::size_t>(h) + 1];
            const double factor = (r == h + 2) ? pr * (1.0 - pr) : -pr * ph;
            for (std::size_t s = 0; s < q; ++s)
                row[static_cast<std::size_t>(h) * q + s] = x[s] * factor;
        }
    }
}

} // namespace

INT4 mMultinomialParameterCount(INT4 kind, INT4 k, INT4 q) {
    return kind == LOGISTIC_NOMINAL ? q * (k - 1) : (k - 1) + (q - 1);
}

std::vector<double> mCumulativeProbabilities(INT4 link, INT4 k, const std::vector<double>& x,
                                             const std::vector<double>& theta) {
    const double xb = slopePart(k, x, theta);
    std::vector<double> P;
    for (INT4 j = 1; j < k; ++j)
        P.push_back(linkF(link, theta[static_cast<std::size_t>(j) - 1] + xb));
    return P;
}

std::vector<double> mCellProbabilities(INT4 kind, INT4 link, INT4 k, const std::vector<double>& x,
                                       const std::vector<double>& theta) {
    std::vector<double> pi(static_cast<std::size_t>(k), 0.0);
    if (kind == LOGISTIC_ORDINAL) {
        const std::vector<double> P = mCumulativeProbabilities(link, k, x, theta);
        double below = 0.0;
        for (INT4 j = 0; j < k; ++j) {
            const double Pj = j + 1 < k ? P[static_cast<std::size_t>(j)] : 1.0;
            pi[static_cast<std::size_t>(j)] = clampProbability(Pj - below);
            below = Pj;
        }
        return pi;
    }
    const std::vector<double> e = nominalExponents(k, x, theta);
    double sum = 0.0;
    for (double v : e)
        sum += std::exp(std::min(v, 700.0));
    pi[0] = clampProbability(1.0 / (1.0 + sum));
    for (INT4 r = 2; r <= k; ++r) {
        const double er = e[static_cast<std::size_t>(r) - 2];
        double denominator = std::exp(std::min(-er, 700.0));
        for (double v : e)
            denominator += std::exp(std::min(v - er, 700.0));
        pi[static_cast<std::size_t>(r) - 1] = clampProbability(1.0 / denominator);
    }
    return pi;
}

void mFitMultinomialLogistic(const std::vector<LogisticCellPattern>& patterns, INT4 kind, INT4 k,
                             const LogisticFitOptions& options, LogisticFit& fit) {
    const INT4 q = patterns.empty() ? 1 : static_cast<INT4>(patterns.front().x.size());
    const INT4 n = mMultinomialParameterCount(kind, k, q);
    const INT4 link = options.link;
    std::vector<double> totals(static_cast<std::size_t>(k), 0.0);
    double N = 0.0;
    for (const LogisticCellPattern& p : patterns)
        for (INT4 j = 0; j < k; ++j) {
            totals[static_cast<std::size_t>(j)] += p.counts[static_cast<std::size_t>(j)];
            N += p.counts[static_cast<std::size_t>(j)];
        }
    std::vector<double> start(static_cast<std::size_t>(n), 0.0);
    if (kind == LOGISTIC_ORDINAL) {
        double cumulative = 0.0;
        for (INT4 j = 0; j + 1 < k; ++j) {
            cumulative += totals[static_cast<std::size_t>(j)];
            const double p = cumulative / N;
            start[static_cast<std::size_t>(j)] = mLinkQuantile(link, p);
        }
    } else {
        for (INT4 h = 0; h + 1 < k; ++h)
            start[static_cast<std::size_t>(h * q)] =
                mSafeLn(totals[static_cast<std::size_t>(h) + 1] / totals[0]);
    }
    ScoringModel model;
    model.n = n;
    model.accumulate = [&](const std::vector<double>& theta, std::vector<double>& info,
                           std::vector<double>& score) {
        info.assign(static_cast<std::size_t>(n) * n, 0.0);
        score.assign(static_cast<std::size_t>(n), 0.0);
        std::vector<double> pi;
        std::vector<std::vector<double>> d;
        for (const LogisticCellPattern& p : patterns) {
            if (p.trials <= 0.0)
                continue;
            cells(kind, link, k, p.x, theta, pi, d);
            for (INT4 j = 0; j < k; ++j) {
                const double pj = pi[static_cast<std::size_t>(j)];
                const double w = p.trials / pj;
                const double u = (p.counts[static_cast<std::size_t>(j)] - p.trials * pj) / pj;
                const std::vector<double>& row = d[static_cast<std::size_t>(j)];
                for (INT4 a = 0; a < n; ++a) {
                    if (row[static_cast<std::size_t>(a)] == 0.0)
                        continue;
                    score[static_cast<std::size_t>(a)] += u * row[static_cast<std::size_t>(a)];
                    for (INT4 b = 0; b < n; ++b)
                        info[static_cast<std::size_t>(a) * n + b] +=
                            w * row[static_cast<std::size_t>(a)] * row[static_cast<std::size_t>(b)];
                }
            }
        }
    };
    model.logLikelihood = [&](const std::vector<double>& theta) {
        double ll = 0.0;
        for (const LogisticCellPattern& p : patterns) {
            const std::vector<double> pi = mCellProbabilities(kind, link, k, p.x, theta);
            for (INT4 j = 0; j < k; ++j)
                if (p.counts[static_cast<std::size_t>(j)] > 0.0)
                    ll += p.counts[static_cast<std::size_t>(j)] * std::log(pi[static_cast<std::size_t>(j)]);
        }
        return ll;
    };
    fit.fixed.clear();
    if (options.fixedZero.empty()) {
        mFitByScoring(model, start, options, fit);
        return;
    }
    // The free parameters only; the fixed ones stay at 0.
    std::vector<std::size_t> free;
    for (std::size_t a = 0; a < static_cast<std::size_t>(n); ++a)
        if (a >= options.fixedZero.size() || !options.fixedZero[a])
            free.push_back(a);
    auto full = [&free, n](const std::vector<double>& t) {
        std::vector<double> f(static_cast<std::size_t>(n), 0.0);
        for (std::size_t a = 0; a < free.size(); ++a)
            f[free[a]] = t[a];
        return f;
    };
    ScoringModel reduced;
    reduced.n = static_cast<INT4>(free.size());
    reduced.accumulate = [&](const std::vector<double>& t, std::vector<double>& info,
                             std::vector<double>& score) {
        std::vector<double> fi, fs;
        model.accumulate(full(t), fi, fs);
        const std::size_t m = free.size();
        info.assign(m * m, 0.0);
        score.assign(m, 0.0);
        for (std::size_t a = 0; a < m; ++a) {
            score[a] = fs[free[a]];
            for (std::size_t b = 0; b < m; ++b)
                info[a * m + b] = fi[free[a] * static_cast<std::size_t>(n) + free[b]];
        }
    };
    reduced.logLikelihood = [&](const std::vector<double>& t) { return model.logLikelihood(full(t)); };
    std::vector<double> reducedStart;
    for (std::size_t a : free)
        reducedStart.push_back(start[a]);
    LogisticFitOptions reducedOptions = options;
    reducedOptions.startGiven = false;
    mFitByScoring(reduced, reducedStart, reducedOptions, fit);
    fit.theta = full(fit.theta);
    std::vector<double> variance(static_cast<std::size_t>(n), kMissingValue);
    std::vector<double> inverse;
    if (!fit.inverse.empty())
        inverse.assign(static_cast<std::size_t>(n) * n, 0.0);
    for (std::size_t a = 0; a < free.size(); ++a) {
        variance[free[a]] = fit.variance[a];
        for (std::size_t b = 0; b < free.size() && !inverse.empty(); ++b)
            inverse[free[a] * static_cast<std::size_t>(n) + free[b]] = fit.inverse[a * free.size() + b];
    }
    fit.variance = variance;
    fit.inverse = inverse;
    fit.fixed.assign(static_cast<std::size_t>(n), true);
    for (std::size_t a : free)
        fit.fixed[a] = false;
}
