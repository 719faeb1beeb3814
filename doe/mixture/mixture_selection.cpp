// Model selection of mixture regression: stepwise, forward and backward selection of the model's
// terms by the t tests of their coefficients against the alphas to enter and to remove. Block
// terms and forced terms (by default the linear component terms) stay in every model; terms
// whose values are constant over the data take no part. The fits have no constant: the linear
// terms span it.
#include "base/missing_value.h"
#include "base/size_index.h"
#include "doe/mixture/incremental_qr.h"
#include "doe/mixture/mixture_regression.h"
#include "numeric/dist_front_ends.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSelectionDependence = 1e-7;
constexpr INT4 kMaxSteps = 200;

double twoSidedP(double t, INT4 df) {
    if (df < 1)
        return kMissingValue;
    double p = 0.0;
    mStudentTProbability(t, static_cast<double>(df), 0, p);
    return p;
}

struct SubsetFit {
    bool ok = false;
    std::vector<double> coef, t; // per term, missing when out
    INT4 size = 0;
    double rss = 0.0, mse = 0.0, press = 0.0;
    bool pressMissing = false;
};

SubsetFit fitSubset(INT4 blocks, const std::vector<std::vector<double>>& columns,
                    const std::vector<double>& y, const std::vector<bool>& in) {
    SubsetFit fit;
    const std::size_t N = y.size();
    const std::size_t terms = in.size();
    IncrementalQR qr(N);
    std::vector<INT4> taken; // column index of each column taken
    for (INT4 j = 0; j < blocks; ++j)
        if (qr.add(columns[mSizeIndex(j)], kSelectionDependence))
            taken.push_back(j);
    for (std::size_t k = 0; k < terms; ++k)
        if (in[k] && qr.add(columns[mSizeIndex(blocks) + k], kSelectionDependence))
            taken.push_back(blocks + static_cast<INT4>(k));
    const std::size_t p = taken.size();
    fit.size = static_cast<INT4>(p);
    std::vector<double> a = y;
    qr.apply(a);
    const std::vector<double> b = qr.solve(std::vector<double>(a.begin(), a.begin() + static_cast<long>(p)));
    for (std::size_t i = p; i < N; ++i)
        fit.rss += a[i] * a[i];
    const INT4 df = static_cast<INT4>(N) - static_cast<INT4>(p);
    fit.mse = df > 0 ? fit.rss / df : 0.0;
    fit.coef.assign(terms, kMissingValue);
    fit.t.assign(terms, kMissingValue);
    for (std::size_t c = 0; c < p; ++c) {
        const INT4 j = taken[c];
        if (j < blocks)
            continue;
        std::vector<double> e(p, 0.0);
        e[c] = 1.0;
        double v = 0.0;
        for (double w : qr.solveTransposed(e))
            v += w * w;
        const std::size_t k = mSizeIndex(j - blocks);
        fit.coef[k] = b[c];
        const double se = std::sqrt(v * fit.mse);
        fit.t[k] = df > 0 && se > 0.0 ? b[c] / se : kMissingValue;
    }
    for (std::size_t i = 0; i < N; ++i) {
        std::vector<double> x(p);
        double fitted = 0.0;
        for (std::size_t c = 0; c < p; ++c) {
            x[c] = columns[mSizeIndex(taken[c])][i];
            fitted += b[c] * x[c];
        }
        double h = 0.0;
        for (double w : qr.solveTransposed(x))
            h += w * w;
        if (h >= 1.0 - 1e-12) {
            fit.pressMissing = true;
            continue;
        }
        const double e = (y[i] - fitted) / (1.0 - h);
        fit.press += e * e;
    }
    fit.ok = true;
    return fit;
}

} // namespace

void mMixSelectTerms(const MixRegData& d, INT4 blocks, const std::vector<std::vector<double>>& columns,
                     const std::vector<double>& y, MixSelection& sel, std::vector<bool>& keep) {
    const std::size_t terms = d.terms.size();
    const std::size_t N = y.size();
    sel = MixSelection{};
    sel.ran = true;
    sel.rows = static_cast<INT4>(N);
    double mean = 0.0;
    for (double v : y)
        mean += v / static_cast<double>(N);
    for (double v : y)
        sel.sst += (v - mean) * (v - mean);
    sel.status.assign(terms, 0);
    std::vector<bool> in(terms, false);
    for (std::size_t k = 0; k < terms; ++k) {
        const bool linear = mMixTermCode(d.terms[k]) == 2;
        const bool forced = linear || (k < d.forced.size() && d.forced[k]);
        const auto& c = columns[mSizeIndex(blocks) + k];
        const bool constant = std::all_of(c.begin(), c.end(), [&c](double v) { return v == c.front(); });
        if (forced) {
            sel.status[k] = 11;
            in[k] = true;
        } else if (constant) {
            sel.status[k] = -2;
        } else {
            in[k] = d.method == 3 || (k < d.enter.size() && d.enter[k]);
        }
    }
    std::vector<bool> all(terms, false);
    for (std::size_t k = 0; k < terms; ++k)
        all[k] = sel.status[k] != -2;
    sel.fullMse = fitSubset(blocks, columns, y, all).mse;
    auto record = [&](const SubsetFit& fit) {
        MixSelectionStep step;
        step.in = in;
        step.coef = fit.coef;
        step.t = fit.t;
        step.size = fit.size;
        step.mse = fit.mse;
        step.rsq = sel.sst > 0.0 ? 1.0 - fit.rss / sel.sst : 0.0;
        step.press = fit.pressMissing ? kMissingValue : fit.press;
        sel.steps.push_back(std::move(step));
    };
    SubsetFit current = fitSubset(blocks, columns, y, in);
    if (d.method == 3)
        record(current);
    for (INT4 step = 0; step < kMaxSteps; ++step) {
        const INT4 df = static_cast<INT4>(N) - current.size;
        bool changed = false;
        if (d.method != 2) {
            // The weakest term that may leave.
            std::size_t worst = terms;
            double worstP = -1.0;
            for (std::size_t k = 0; k < terms; ++k) {
                if (!in[k] || sel.status[k] == 11 || current.t[k] >= kMissingValue)
                    continue;
                const double p = twoSidedP(current.t[k], df);
                if (p < kMissingValue && p > worstP) {
                    worstP = p;
                    worst = k;
                }
            }
            if (worst < terms && worstP > d.alphaRemove) {
                in[worst] = false;
                changed = true;
            }
        }
        std::vector<std::pair<std::size_t, double>> alternatives;
        if (!changed && d.method != 3) {
            // The strongest term that may enter; the others ranked after it are the alternatives.
            std::size_t best = terms;
            double bestP = 2.0;
            struct Candidate {
                double p;
                std::size_t term;
                double t;
            };
            std::vector<Candidate> candidates;
            for (std::size_t k = 0; k < terms; ++k) {
                if (in[k] || sel.status[k] == -2)
                    continue;
                std::vector<bool> trial = in;
                trial[k] = true;
                SubsetFit fit = fitSubset(blocks, columns, y, trial);
                if (fit.size <= current.size || fit.t[k] >= kMissingValue)
                    continue; // dependent on the terms in the model
                const double p = twoSidedP(fit.t[k], static_cast<INT4>(N) - fit.size);
                candidates.push_back({p, k, fit.t[k]});
                if (p < bestP) {
                    bestP = p;
                    best = k;
                }
            }
            if (best < terms && bestP < d.alphaEnter) {
                in[best] = true;
                changed = true;
                std::stable_sort(candidates.begin(), candidates.end(),
                                 [](const Candidate& a, const Candidate& b) { return a.p < b.p; });
                for (const Candidate& c : candidates)
                    if (c.term != best && alternatives.size() < static_cast<std::size_t>(std::max(d.best, 0)))
                        alternatives.emplace_back(c.term, c.t);
            }
        }
        if (!changed)
            break;
        current = fitSubset(blocks, columns, y, in);
        record(current);
        sel.steps.back().alternatives = std::move(alternatives);
    }
    keep = in;
}
