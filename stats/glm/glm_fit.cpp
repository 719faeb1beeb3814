#include "stats/glm/glm_fit.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "numeric/givens.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "stats/anova/usable_denominator.h"
#include "stats/model_terms/glm_state.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kSmallestErrorMS = 1E-12;

double& at(std::vector<double>& R, INT4 i, INT4 j) {
    return R[static_cast<std::size_t>(i + j * (j - 1) / 2 - 1)];
}

double at(const std::vector<double>& R, INT4 i, INT4 j) {
    return R[static_cast<std::size_t>(i + j * (j - 1) / 2 - 1)];
}

// Folds the residual row d (r values) into the packed residual factor S.
void foldResidual(std::vector<double>& S, INT4 r, std::vector<double>& d) {
    for (INT4 j = 1; j <= r; ++j) {
        double* col = S.data() + (j - 1) * j / 2;
        double v = d[static_cast<std::size_t>(j - 1)];
        // rotations of the earlier columns, kept in d's scratch tail
        for (INT4 k = 1; k < j; ++k) {
            const double c = d[static_cast<std::size_t>(r + 2 * (k - 1))];
            const double s = d[static_cast<std::size_t>(r + 2 * (k - 1) + 1)];
            const double t = c * col[k - 1] + s * v;
            v = c * v - s * col[k - 1];
            col[k - 1] = t;
        }
        double a = col[j - 1], b = v;
        double c = 1.0, s = 0.0;
        mMakePlaneRotation(a, b, c, s);
        col[j - 1] = a;
        d[static_cast<std::size_t>(r + 2 * (j - 1))] = c;
        d[static_cast<std::size_t>(r + 2 * (j - 1) + 1)] = s;
    }
}

// Sums of squares (and their mean squares) at the rounding level of the total, which stands in
// ss[W - 1], are 0: rounding leaves squares of about 1e-32 times the total behind, which would
// otherwise show as tiny nonzero values.
void zeroRoundingResidue(double* ss, double* ms, INT4 W) {
    const double tolerance = ss[W - 1] * 1E-24;
    for (INT4 t = 0; t + 1 < W; ++t)
        if (std::fabs(ss[t]) <= tolerance) {
            ss[t] = 0.0;
            ms[t] = 0.0;
        }
}

// F ratio of a mean square against the error mean square; `total` is the total mean square. An
// error mean square at most 1e-12 still divides when it is no rounding noise beside the total
// (data on a small scale: warpbreaks breaks * 1E-9 has an error mean square of 1.4E-16).
double ratio(double ms, double mse, double total) {
    const bool usable = mse > kSmallestErrorMS || (mse > 0.0 && mUsableDenominator(mse, total));
    return usable ? ms / mse : kMissingValue;
}

} // namespace

double GlmFit::residualSS(INT4 response) const {
    double s = 0.0;
    const INT4 base = (response - 1) * response / 2;
    for (INT4 k = 0; k < response; ++k)
        s += S[static_cast<std::size_t>(base + k)] * S[static_cast<std::size_t>(base + k)];
    return s;
}

double GlmFit::errorMS(INT4 response) const {
    return seqMS[static_cast<std::size_t>((response - 1) * (terms + 2) + terms)];
}

void mAddGlmRow(GlmFit& fit, const double* x, const double* y, std::vector<double>& work) {
    const INT4 n = fit.p + fit.r;
    work.resize(static_cast<std::size_t>(2 * n));
    const INT4 mode = 2, ld = fit.p, lds = fit.r, lc = n;
    mAddRowToFactor(mode, x, fit.p, y, fit.r, fit.R.data(), ld, fit.qty.data(), fit.S.data(), lds,
                    work.data(), work.data() + n, lc);
}

void mAddInterceptRow(GlmFit& fit) {
    const double r11 = at(fit.R, 1, 1);
    for (INT4 j = 2; j <= fit.p; ++j)
        at(fit.R, 1, j) += r11 * fit.colMeans[static_cast<std::size_t>(j - 1)];
}

bool mCheckTotalSumsOfSquares(const GlmFit& fit, const std::vector<double>& totals) {
    for (INT4 i = 1; i <= fit.r; ++i) {
        double c = fit.residualSS(i);
        for (INT4 k = 2; k <= fit.p; ++k) {
            const double q = fit.qty[static_cast<std::size_t>((i - 1) * fit.p + k - 1)];
            c += q * q;
        }
        const double d = totals[static_cast<std::size_t>(i - 1)];
        if (std::fabs(d - c) > 1E-12 * d) {
            mPutErrorLine(mStringText(MSG_THIS_DATA_IS_TOO_UNBALANCED));
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return false;
        }
    }
    return true;
}

void mDropAliasedColumns(GlmFit& fit, const std::vector<INT4>& termColumns, INT4 errorDf, INT4 totalDf) {
    const INT4 T = static_cast<INT4>(termColumns.size());
    fit.aliased = 0;
    fit.df = termColumns;
    fit.df.push_back(errorDf);
    fit.df.push_back(totalDf);
    fit.reducedDf = fit.df;
    const INT4 p = fit.p;
    std::vector<INT4> flags(static_cast<std::size_t>(p));
    std::vector<double> dinv(static_cast<std::size_t>(p)), work(static_cast<std::size_t>(p)),
        css(static_cast<std::size_t>(p)), c(static_cast<std::size_t>(p)), s(static_cast<std::size_t>(p));
    const GlmState& g = g_GlmState;
    INT4 f = 1;
    for (INT4 t = 0; t < T; ++t) {
        const INT4 e = termColumns[static_cast<std::size_t>(t)];
        fit.reducedDf[static_cast<std::size_t>(t)] = e;
        INT4 last = f + e;
        for (;;) {
            if (last <= 1)
                break;
            INT4 col = 0, stage = 0;
            const INT4 k0 = 1;
            mFindDependentColumns(k0, last, fit.R.data(), p, g.dTolerance1, g.dTolerance3, g.dTolerance2,
                                  g.dTolerance4, col, stage, flags.data(), dinv.data(), work.data(),
                                  css.data());
            if (stage == COLUMN_OK || col == 0)
                break;
            --fit.reducedDf[static_cast<std::size_t>(t)];
            ++fit.reducedDf[static_cast<std::size_t>(T)];
            if (col < p) {
                const INT4 job = 2, one = 1;
                mShiftFactorColumns(job, col, p, one, fit.R.data(), p, p, fit.qty.data(), fit.r, c.data(),
                                    s.data());
            }
            ++fit.aliased;
            --last;
            if (col <= f + 1)
                break;
        }
        f = last;
    }
}

namespace {

// The cross products of the rotated responses over rows [from, to) of the factor.
std::vector<double> crossProducts(const GlmFit& fit, INT4 from, INT4 to) {
    const INT4 r = fit.r, p = fit.p;
    std::vector<double> m(static_cast<std::size_t>(r * r), 0.0);
    for (INT4 a = 0; a < r; ++a)
        for (INT4 b = 0; b <= a; ++b) {
            const double* qa = fit.qty.data() + static_cast<std::ptrdiff_t>(a) * p;
            const double* qb = fit.qty.data() + static_cast<std::ptrdiff_t>(b) * p;
            double s = 0.0;
            for (INT4 k = from; k < to; ++k)
                s += qa[k] * qb[k];
            m[static_cast<std::size_t>(a * r + b)] = s;
            m[static_cast<std::size_t>(b * r + a)] = s;
        }
    return m;
}

// The sequential matrices of every term, the error (the residual factor's U'U and the rows of
// dependent columns) and the total of the model's terms and the error.
void getSequentialSSCP(GlmFit& fit) {
    fit.seqSSCP.clear();
    const INT4 r = fit.r, T = fit.terms;
    std::vector<double> total(static_cast<std::size_t>(r * r), 0.0);
    INT4 k = 1;
    for (INT4 t = 0; t < T; ++t) {
        const INT4 e = fit.reducedDf[static_cast<std::size_t>(t)];
        fit.seqSSCP.push_back(crossProducts(fit, k, k + e));
        k += e;
        for (std::size_t i = 0; i < total.size(); ++i)
            total[i] += fit.seqSSCP.back()[i];
    }
    std::vector<double> error = crossProducts(fit, fit.p - fit.aliased, fit.p);
    for (INT4 a = 1; a <= r; ++a)
        for (INT4 b = 1; b <= r; ++b) {
            double s = 0.0;
            for (INT4 i = 1; i <= std::min(a, b); ++i)
                s += fit.S[static_cast<std::size_t>((a - 1) * a / 2 + i - 1)] *
                     fit.S[static_cast<std::size_t>((b - 1) * b / 2 + i - 1)];
            error[static_cast<std::size_t>((b - 1) * r + a - 1)] += s;
        }
    for (std::size_t i = 0; i < total.size(); ++i)
        total[i] += error[i];
    fit.seqSSCP.push_back(error);
    fit.seqSSCP.push_back(total);
}

// Orders the rows by their factors' level codes, the first factor first, rows with equal codes in
// their order: one stable counting pass per factor, from the last factor to the first.
void sortByLevelCodes(const GlmModel& model, std::vector<INT4>& order) {
    std::vector<INT4> sorted(order.size());
    std::vector<std::size_t> counts;
    for (std::size_t f = model.levels.size(); f-- > 0;) {
        const std::vector<INT4>& codes = model.levels[f].codes;
        INT4 largest = 0, smallest = 0;
        for (INT4 row : order) {
            largest = std::max(largest, codes[static_cast<std::size_t>(row - 1)]);
            smallest = std::min(smallest, codes[static_cast<std::size_t>(row - 1)]);
        }
        if (smallest < 0) { // never made by the level coding: the comparison sort takes any code
            std::stable_sort(order.begin(), order.end(), [&](INT4 a, INT4 b) {
                for (const GlmFactorLevels& L : model.levels) {
                    const INT4 ca = L.codes[static_cast<std::size_t>(a - 1)];
                    const INT4 cb = L.codes[static_cast<std::size_t>(b - 1)];
                    if (ca != cb)
                        return ca < cb;
                }
                return false;
            });
            return;
        }
        counts.assign(static_cast<std::size_t>(largest) + 2, 0);
        for (INT4 row : order)
            ++counts[static_cast<std::size_t>(codes[static_cast<std::size_t>(row - 1)]) + 1];
        for (std::size_t c = 1; c < counts.size(); ++c)
            counts[c] += counts[c - 1];
        for (INT4 row : order)
            sorted[counts[static_cast<std::size_t>(codes[static_cast<std::size_t>(row - 1)])]++] = row;
        order.swap(sorted);
        mBreakPoint(3 * static_cast<int64_t>(order.size()));
    }
}

} // namespace

void mGetSequentialSS(GlmFit& fit) {
    getSequentialSSCP(fit);
    const INT4 T = fit.terms, W = T + 2;
    fit.seqSS.assign(static_cast<std::size_t>(W * fit.r), 0.0);
    fit.seqMS.assign(static_cast<std::size_t>(W * fit.r), 0.0);
    fit.seqF.assign(static_cast<std::size_t>(T * fit.r), kMissingValue);
    for (INT4 i = 0; i < fit.r; ++i) {
        const double* q = fit.qty.data() + static_cast<std::ptrdiff_t>(i) * fit.p;
        double* ss = fit.seqSS.data() + static_cast<std::ptrdiff_t>(i) * W;
        double* ms = fit.seqMS.data() + static_cast<std::ptrdiff_t>(i) * W;
        INT4 k = 1; // the constant's row is passed over
        double total = 0.0;
        for (INT4 t = 0; t < T; ++t) {
            const INT4 e = fit.reducedDf[static_cast<std::size_t>(t)];
            double s = 0.0;
            for (INT4 j = 0; j < e; ++j, ++k)
                s += q[k] * q[k];
            ss[t] = s;
            ms[t] = e > 0 ? s / e : 0.0;
            total += s;
        }
        double sse = fit.residualSS(i + 1);
        for (INT4 j = fit.p - fit.aliased; j < fit.p; ++j)
            sse += q[j] * q[j];
        const INT4 dfe = fit.reducedDf[static_cast<std::size_t>(T)];
        const INT4 dft = fit.reducedDf[static_cast<std::size_t>(T + 1)];
        ss[T] = sse;
        ms[T] = dfe > 0 ? sse / dfe : 0.0;
        ss[T + 1] = total + sse;
        ms[T + 1] = dft > 0 ? ss[T + 1] / dft : 0.0;
        zeroRoundingResidue(ss, ms, W);
        for (INT4 t = 0; t < T; ++t)
            fit.seqF[static_cast<std::size_t>(i * T + t)] = ratio(ms[t], ms[T], ms[T + 1]);
    }
}

void mGetAdjustedSS(GlmFit& fit) {
    const INT4 T = fit.terms, W = T + 2, p = fit.p;
    fit.adjSS = fit.seqSS;
    fit.adjMS = fit.seqMS;
    fit.adjF = fit.seqF;
    fit.adjSSCP = fit.seqSSCP;
    std::vector<double> c(static_cast<std::size_t>(p)), s(static_cast<std::size_t>(p));
    for (INT4 t = 0; t + 1 < T; ++t) {
        const INT4 e = fit.df[static_cast<std::size_t>(t)];
        if (e > 0 && p > 2) {
            const INT4 job = 2, two = 2;
            mShiftFactorColumns(job, two, p, e, fit.R.data(), p, p, fit.qty.data(), fit.r, c.data(),
                                s.data());
        }
        for (INT4 i = 0; i < fit.r; ++i) {
            const double* q = fit.qty.data() + static_cast<std::ptrdiff_t>(i) * p;
            double sum = 0.0;
            for (INT4 j = p - e; j < p; ++j)
                sum += q[j] * q[j];
            const std::size_t k = static_cast<std::size_t>(i * W + t);
            const bool residue = std::fabs(sum) <= fit.adjSS[static_cast<std::size_t>(i * W + T + 1)] * 1E-24;
            fit.adjSS[k] = residue ? 0.0 : sum;
            fit.adjMS[k] = e > 0 && !residue ? sum / e : 0.0;
            fit.adjF[static_cast<std::size_t>(i * T + t)] =
                ratio(fit.adjMS[k], fit.adjMS[static_cast<std::size_t>(i * W + T)],
                      fit.adjMS[static_cast<std::size_t>(i * W + T + 1)]);
        }
        if (!fit.adjSSCP.empty())
            fit.adjSSCP[static_cast<std::size_t>(t)] = crossProducts(fit, p - e, p);
    }
}

void mSolveTransposed(const std::vector<double>& R, INT4 p, const double* x, double* z) {
    for (INT4 k = 1; k <= p; ++k) {
        double v = x[k - 1];
        for (INT4 j = 1; j < k; ++j)
            v -= at(R, j, k) * z[j - 1];
        const double d = at(R, k, k);
        z[k - 1] = d != 0.0 ? v / d : 0.0;
    }
}

void mGetGlmCoefficients(GlmFit& fit, const std::vector<double>& responseMeans, bool weighted) {
    const INT4 T = fit.terms, p = fit.p;
    if (T > 0 && p > 2) {
        const INT4 e = fit.df[static_cast<std::size_t>(T - 1)];
        if (e > 0 && T > 1) {
            std::vector<double> c(static_cast<std::size_t>(p)), s(static_cast<std::size_t>(p));
            const INT4 job = 2, two = 2;
            mShiftFactorColumns(job, two, p, e, fit.R.data(), p, p, fit.qty.data(), fit.r, c.data(),
                                s.data());
        }
    }
    fit.coef.assign(static_cast<std::size_t>(p * fit.r), 0.0);
    fit.se.assign(static_cast<std::size_t>(p * fit.r), 0.0);
    for (INT4 i = 0; i < fit.r; ++i) {
        double* b = fit.coef.data() + static_cast<std::ptrdiff_t>(i) * p;
        const double* q = fit.qty.data() + static_cast<std::ptrdiff_t>(i) * p;
        for (INT4 k = p; k >= 1; --k) {
            double v = q[k - 1];
            for (INT4 j = k + 1; j <= p; ++j)
                v -= at(fit.R, k, j) * b[j - 1];
            const double d = at(fit.R, k, k);
            b[k - 1] = d != 0.0 ? v / d : 0.0;
        }
        if (!weighted)
            b[0] += responseMeans[static_cast<std::size_t>(i)];
    }
    // Diagonal of (R'R)^-1: z'z with R'z = e(j).
    const INT4 dfe = fit.df[static_cast<std::size_t>(T)];
    std::vector<double> e(static_cast<std::size_t>(p)), z(static_cast<std::size_t>(p));
    for (INT4 j = 1; j <= p; ++j) {
        std::fill(e.begin(), e.end(), 0.0);
        e[static_cast<std::size_t>(j - 1)] = 1.0;
        mSolveTransposed(fit.R, p, e.data(), z.data());
        double zz = 0.0;
        for (double v : z)
            zz += v * v;
        for (INT4 i = 0; i < fit.r; ++i)
            fit.se[static_cast<std::size_t>(i * p + j - 1)] =
                dfe > 0 ? std::sqrt(fit.residualSS(i + 1) * zz / dfe) : 0.0;
    }
}

bool mFitGlm(const GlmModel& model, GlmFit& fit, bool keepDesign) {
    const INT4 p = model.p, r = static_cast<INT4>(model.responses.size());
    const bool weighted = model.weighted();
    fit = GlmFit{};
    fit.p = p;
    fit.r = r;
    fit.terms = static_cast<INT4>(model.terms.size());
    fit.R.assign(static_cast<std::size_t>(p) * static_cast<std::size_t>(p + 1) / 2, 0.0);
    fit.qty.assign(static_cast<std::size_t>(p * r), 0.0);
    fit.S.assign(static_cast<std::size_t>(r * (r + 1) / 2), 0.0);
    fit.colMeans.assign(static_cast<std::size_t>(p), 0.0);

    // Rows used, grouped by their factor levels; rows that share all their levels share their
    // design row when there are neither covariates nor weights.
    std::vector<INT4> order;
    for (INT4 row = 1; row <= model.rows; ++row)
        if (model.used[static_cast<std::size_t>(row - 1)])
            order.push_back(row);
    const std::size_t nf = model.levels.size();
    auto sameLevels = [&](INT4 a, INT4 b) {
        for (std::size_t f = 0; f < nf; ++f)
            if (model.levels[f].codes[static_cast<std::size_t>(a - 1)] !=
                model.levels[f].codes[static_cast<std::size_t>(b - 1)])
                return false;
        return true;
    };
    sortByLevelCodes(model, order);
    const bool grouped = model.covariates.empty() && !weighted;
    // group boundaries in `order`
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < order.size(); ++i) {
        mBreakPoint(static_cast<int64_t>(nf));
        if (i == 0 || !grouped || !sameLevels(order[i - 1], order[i]))
            starts.push_back(i);
    }
    starts.push_back(order.size());

    std::vector<double> x(static_cast<std::size_t>(p)), y(static_cast<std::size_t>(r));
    const INT4 m = model.usedRows();
    if (!weighted) {
        for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
            mBreakPoint(p);
            mBuildDataRow(model, order[starts[g]], 1, x.data(), nullptr);
            const double k = static_cast<double>(starts[g + 1] - starts[g]);
            if (grouped) {
                for (INT4 j = 1; j < p; ++j)
                    fit.colMeans[static_cast<std::size_t>(j)] += k * x[static_cast<std::size_t>(j)];
            } else {
                for (INT4 j = 1; j < p; ++j)
                    fit.colMeans[static_cast<std::size_t>(j)] += x[static_cast<std::size_t>(j)];
            }
        }
        for (INT4 j = 1; j < p; ++j)
            fit.colMeans[static_cast<std::size_t>(j)] /= m;
    }
    fit.hasDesign = keepDesign;
    if (keepDesign)
        fit.design.assign(static_cast<std::size_t>(model.rows) * static_cast<std::size_t>(p), kMissingValue);
    std::vector<double> work, dev(static_cast<std::size_t>(r + 2 * r));
    for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
        const std::size_t b = starts[g], e = starts[g + 1];
        // the row folded into the triangle, the rows of the group copied and folded
        mBreakPoint(int64_t{p} * p + static_cast<int64_t>(e - b) * ((keepDesign ? p : 0) + 2 * r));
        mBuildDataRow(model, order[b], 1, x.data(), y.data());
        if (keepDesign)
            for (std::size_t i = b; i < e; ++i)
                std::copy(x.begin(), x.end(),
                          fit.design.begin() + static_cast<std::ptrdiff_t>(order[i] - 1) * p);
        if (!weighted)
            for (INT4 j = 1; j < p; ++j)
                x[static_cast<std::size_t>(j)] -= fit.colMeans[static_cast<std::size_t>(j)];
        if (e - b == 1) {
            if (weighted) {
                const double s = std::sqrt(mRowWeight(model, order[b]));
                for (double& v : y)
                    v *= s;
            } else {
                for (INT4 j = 0; j < r; ++j)
                    y[static_cast<std::size_t>(j)] -= model.responseMeans[static_cast<std::size_t>(j)];
            }
            mAddGlmRow(fit, x.data(), y.data(), work);
            continue;
        }
        // A group of k rows with one design row: its mean folded with weight k, the deviations
        // from the group mean into the residual factor. Both are taken from the responses'
        // deviations from their overall means, which keep every digit of the spread however far
        // the responses lie from 0.
        const double k = static_cast<double>(e - b);
        auto centred = [&](std::size_t i, INT4 j) {
            return g_CellStore.real(model.responseOffsets[static_cast<std::size_t>(j)] + order[i]) -
                   model.responseMeans[static_cast<std::size_t>(j)];
        };
        std::vector<double> mean(static_cast<std::size_t>(r), 0.0);
        for (std::size_t i = b; i < e; ++i)
            for (INT4 j = 0; j < r; ++j)
                mean[static_cast<std::size_t>(j)] += centred(i, j);
        for (double& v : mean)
            v /= k;
        const double root = std::sqrt(k);
        for (double& v : x)
            v *= root;
        for (INT4 j = 0; j < r; ++j)
            y[static_cast<std::size_t>(j)] = root * mean[static_cast<std::size_t>(j)];
        mAddGlmRow(fit, x.data(), y.data(), work);
        for (std::size_t i = b; i < e; ++i) {
            for (INT4 j = 0; j < r; ++j)
                dev[static_cast<std::size_t>(j)] = centred(i, j) - mean[static_cast<std::size_t>(j)];
            foldResidual(fit.S, r, dev);
        }
    }
    if (mGetErrorCount() > 0)
        return false;
    if (!weighted) {
        mAddInterceptRow(fit);
        if (!mCheckTotalSumsOfSquares(fit, model.responseSS))
            return false;
    }
    std::vector<INT4> termColumns;
    for (const GlmTerm& t : model.terms)
        termColumns.push_back(t.columns);
    mDropAliasedColumns(fit, termColumns, model.errorDf, model.totalDf);
    mGetSequentialSS(fit);
    if (mGetErrorCount() > 0)
        return false;
    if (fit.aliased > 0)
        return true;
    mGetAdjustedSS(fit);
    mGetGlmCoefficients(fit, model.responseMeans, weighted);
    return mGetErrorCount() == 0;
}
