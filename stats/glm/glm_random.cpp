#include "stats/glm/glm_random.h"
#include "stats/anova/usable_denominator.h"

#include "base/missing_value.h"
#include "numeric/givens.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/fitting/report_lines.h"
#include "stats/glm/glm_tables.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

double snap(double c) {
    if (std::fabs(c) < 1E-12)
        return 0.0;
    if (std::fabs(c - 1.0) < 1E-12)
        return 1.0;
    if (std::fabs(c + 1.0) < 1E-12)
        return -1.0;
    return c;
}

// The column (from 0) of row `row`'s cell among the cells of a term with factors `factors`.
INT4 cellOf(const GlmModel& model, const std::vector<INT4>& factors, INT4 row) {
    INT4 idx = 0;
    for (INT4 f : factors) {
        const GlmFactorLevels& L = model.levels[static_cast<std::size_t>(f)];
        idx = idx * L.total() + L.codes[static_cast<std::size_t>(row - 1)] - 1;
    }
    return idx;
}

// Solves A' x = b for the K x K matrix A (row-major) by elimination with partial pivoting.
bool solveTransposed(std::vector<double> a, INT4 K, std::vector<double>& b) {
    // work on A' (row-major): element (i, j) of A' is a[j*K + i]
    std::vector<double> m(static_cast<std::size_t>(K * K));
    for (INT4 i = 0; i < K; ++i)
        for (INT4 j = 0; j < K; ++j)
            m[static_cast<std::size_t>(i * K + j)] = a[static_cast<std::size_t>(j * K + i)];
    for (INT4 c = 0; c < K; ++c) {
        INT4 piv = c;
        for (INT4 i = c + 1; i < K; ++i)
            if (std::fabs(m[static_cast<std::size_t>(i * K + c)]) >
                std::fabs(m[static_cast<std::size_t>(piv * K + c)]))
                piv = i;
        if (m[static_cast<std::size_t>(piv * K + c)] == 0.0)
            return false;
        if (piv != c) {
            for (INT4 j = 0; j < K; ++j)
                std::swap(m[static_cast<std::size_t>(c * K + j)], m[static_cast<std::size_t>(piv * K + j)]);
            std::swap(b[static_cast<std::size_t>(c)], b[static_cast<std::size_t>(piv)]);
        }
        for (INT4 i = c + 1; i < K; ++i) {
            const double f = m[static_cast<std::size_t>(i * K + c)] / m[static_cast<std::size_t>(c * K + c)];
            for (INT4 j = c; j < K; ++j)
                m[static_cast<std::size_t>(i * K + j)] -= f * m[static_cast<std::size_t>(c * K + j)];
            b[static_cast<std::size_t>(i)] -= f * b[static_cast<std::size_t>(c)];
        }
    }
    for (INT4 i = K - 1; i >= 0; --i) {
        double v = b[static_cast<std::size_t>(i)];
        for (INT4 j = i + 1; j < K; ++j)
            v -= m[static_cast<std::size_t>(i * K + j)] * b[static_cast<std::size_t>(j)];
        b[static_cast<std::size_t>(i)] = v / m[static_cast<std::size_t>(i * K + i)];
    }
    (void)a;
    return true;
}

std::vector<INT4> factorsOf(const GlmModel& model, const GlmTerm& t) {
    std::vector<INT4> f;
    for (std::size_t k = 0; k < model.levels.size(); ++k)
        if ((t.full >> k) & 1)
            f.push_back(static_cast<INT4>(k));
    return f;
}

// x with d decimals in w columns; a value too wide for them (the coefficient 1000 of a design with
// 1000 rows a cell) drops decimals, and takes the exponent form when even its integer digits do
// not fit, rather than leaving the field blank.
std::string glmRandomFixed(double x, INT4 w, INT4 d) {
    std::vector<char> field(static_cast<std::size_t>(w));
    for (INT4 decimals = d; decimals >= 0; --decimals) {
        INT4 status = 0;
        mFixedField(x, w, decimals, field.data(), status);
        if (status == 0)
            return std::string(field.data(), static_cast<std::size_t>(w));
    }
    mLinePutFormatted(x, w, 0, field.data());
    return std::string(field.data(), static_cast<std::size_t>(w));
}

std::string number(INT4 c) {
    return "(" + std::to_string(c) + ")";
}

} // namespace

bool mSynthesizeRandomEffects(const GlmModel& model, GlmFit& fit, INT4 ssType, GlmRandomEffects& out) {
    const INT4 T = fit.terms, p = fit.p, W = T + 2;
    out = GlmRandomEffects{};
    out.T = T;
    // The indicator columns of every random term's cells.
    std::vector<INT4> randomTerms, firstColumn;
    std::vector<std::vector<INT4>> termFactors;
    INT4 nz = 0;
    for (INT4 t = 0; t < T; ++t) {
        const GlmTerm& term = model.terms[static_cast<std::size_t>(t)];
        if (!term.random)
            continue;
        randomTerms.push_back(t);
        termFactors.push_back(factorsOf(model, term));
        firstColumn.push_back(nz);
        INT4 cells = 1;
        for (INT4 f : termFactors.back())
            cells *= model.levels[static_cast<std::size_t>(f)].total();
        nz += cells;
    }
    std::vector<double> R(fit.R.size(), 0.0),
        qz(static_cast<std::size_t>(p) * static_cast<std::size_t>(std::max(nz, 1)), 0.0);
    std::vector<double> x(static_cast<std::size_t>(p)), z(static_cast<std::size_t>(std::max(nz, 1))),
        roots(static_cast<std::size_t>(std::max(nz, 1))), c(static_cast<std::size_t>(p + std::max(nz, 1))),
        s(static_cast<std::size_t>(p + std::max(nz, 1)));
    if (nz > 0) {
        for (INT4 row = 1; row <= model.rows; ++row) {
            if (!model.used[static_cast<std::size_t>(row - 1)])
                continue;
            mBuildDataRow(model, row, 1, x.data(), nullptr);
            if (!model.weighted())
                for (INT4 j = 1; j < p; ++j)
                    x[static_cast<std::size_t>(j)] -= fit.colMeans[static_cast<std::size_t>(j)];
            // A weighted row's indicators carry the root of its weight, as its design row does.
            const double root = std::sqrt(mRowWeight(model, row));
            std::fill(z.begin(), z.end(), 0.0);
            for (std::size_t k = 0; k < randomTerms.size(); ++k)
                z[static_cast<std::size_t>(firstColumn[k] + cellOf(model, termFactors[k], row))] = root;
            const INT4 mode = 1, ld = p, lds = nz, lc = p + nz;
            mAddRowToFactor(mode, x.data(), p, z.data(), nz, R.data(), ld, qz.data(), roots.data(), lds,
                            c.data(), s.data(), lc);
        }
    }
    // Sums of squares of the indicator columns in each term's rows.
    std::vector<double> ss(static_cast<std::size_t>(T) * static_cast<std::size_t>(std::max(nz, 1)), 0.0);
    auto take = [&](INT4 t, INT4 firstRow, INT4 e) {
        for (INT4 k = 0; k < nz; ++k) {
            double sum = 0.0;
            for (INT4 i = firstRow; i < firstRow + e; ++i) {
                const double v = qz[static_cast<std::size_t>(k * p + i - 1)];
                sum += v * v;
            }
            ss[static_cast<std::size_t>(t * nz + k)] = sum;
        }
    };
    if (nz > 0) {
        for (INT4 t = 0; t < T; ++t) {
            const GlmTerm& term = model.terms[static_cast<std::size_t>(t)];
            take(t, term.first, term.columns);
        }
        if (ssType == 3) {
            for (INT4 t = 0; t + 1 < T; ++t) {
                const INT4 e = fit.df[static_cast<std::size_t>(t)];
                if (e > 0 && p > 2) {
                    const INT4 job = 2, two = 2;
                    mShiftFactorColumns(job, two, p, e, R.data(), p, p, qz.data(), nz, c.data(), s.data());
                }
                take(t, p - e + 1, e);
            }
        }
    }
    // Expected mean squares: random components, fixed terms contained in others marked missing.
    out.ems.assign(static_cast<std::size_t>(T * T), 0.0);
    for (INT4 t = 0; t < T; ++t) {
        const INT4 df = fit.df[static_cast<std::size_t>(t)];
        for (std::size_t k = 0; k < randomTerms.size(); ++k) {
            const INT4 cells = (k + 1 < randomTerms.size() ? firstColumn[k + 1] : nz) - firstColumn[k];
            double sum = 0.0;
            for (INT4 j = 0; j < cells; ++j)
                sum += ss[static_cast<std::size_t>(t * nz + firstColumn[k] + j)];
            out.ems[static_cast<std::size_t>(t * T + randomTerms[k])] = df > 0 ? snap(sum / df) : 0.0;
        }
    }
    for (INT4 i = 0; i < T; ++i)
        for (INT4 j = 0; j < T; ++j) {
            const GlmTerm& a = model.terms[static_cast<std::size_t>(i)];
            const GlmTerm& b = model.terms[static_cast<std::size_t>(j)];
            if (!a.random && !b.random && (a.full & ~b.full) == 0 && a.powers == b.powers)
                out.ems[static_cast<std::size_t>(i * T + j)] = kMissingValue;
        }
    // M: the expected mean squares of the random terms and the error in their components.
    out.components = randomTerms;
    out.components.push_back(T);
    const INT4 K = static_cast<INT4>(out.components.size());
    std::vector<double> M(static_cast<std::size_t>(K * K), 0.0);
    for (INT4 a = 0; a < K; ++a) {
        for (INT4 b = 0; b + 1 < K; ++b)
            M[static_cast<std::size_t>(a * K + b)] =
                a + 1 < K ? out.ems[static_cast<std::size_t>(out.components[static_cast<std::size_t>(a)] * T +
                                                             out.components[static_cast<std::size_t>(b)])]
                          : 0.0;
        M[static_cast<std::size_t>(a * K + K - 1)] = 1.0;
    }
    // Error term of every term: its expected mean square without its own component, as a
    // combination of the components' mean squares.
    out.synthesis.assign(static_cast<std::size_t>(T * (T + 1)), 0.0);
    for (INT4 t = 0; t < T; ++t) {
        std::vector<double> v(static_cast<std::size_t>(K), 0.0);
        for (INT4 b = 0; b + 1 < K; ++b) {
            const INT4 comp = out.components[static_cast<std::size_t>(b)];
            v[static_cast<std::size_t>(b)] =
                comp == t ? 0.0 : out.ems[static_cast<std::size_t>(t * T + comp)];
        }
        v[static_cast<std::size_t>(K - 1)] = 1.0;
        if (!solveTransposed(M, K, v)) {
            mPutInternalError("GLM     ", "439277");
            return false;
        }
        for (INT4 k = 0; k < K; ++k)
            out.synthesis[static_cast<std::size_t>(t * (T + 1) +
                                                   out.components[static_cast<std::size_t>(k)])] =
                snap(v[static_cast<std::size_t>(k)]);
    }
    const std::vector<double>& ms = ssType == 3 ? fit.adjMS : fit.seqMS;
    std::vector<double>& F = ssType == 3 ? fit.adjF : fit.seqF;
    fit.testDf.assign(static_cast<std::size_t>(T * fit.r), 0.0);
    out.errorMS.assign(static_cast<std::size_t>(T * fit.r), kMissingValue);
    out.errorDf.assign(static_cast<std::size_t>(T * fit.r), kMissingValue);
    out.variance.assign(static_cast<std::size_t>((T + 1) * fit.r), 0.0);
    for (INT4 r = 0; r < fit.r; ++r) {
        for (INT4 t = 0; t < T; ++t) {
            double sum = 0.0, h = 0.0, largest = 0.0;
            INT4 used = 0;
            bool zeroDf = false;
            for (INT4 k = 0; k <= T; ++k) {
                const double coef = out.synthesis[static_cast<std::size_t>(t * (T + 1) + k)];
                if (coef == 0.0)
                    continue;
                ++used;
                const double v = coef * ms[static_cast<std::size_t>(r * W + k)];
                const INT4 df = fit.df[static_cast<std::size_t>(k)];
                largest = std::max(largest, std::fabs(v));
                sum += v;
                if (df == 0)
                    zeroDf = true;
                else
                    h += v * v / df;
            }
            const std::size_t at = static_cast<std::size_t>(r * T + t);
            out.errorMS[at] = sum;
            out.errorDf[at] = zeroDf || h <= 0.0 ? kMissingValue : sum * sum / h;
            fit.testDf[at] = out.errorDf[at] == kMissingValue ? 0.0 : out.errorDf[at];
            double f = kMissingValue;
            if (mUsableDenominator(sum, largest)) {
                f = ms[static_cast<std::size_t>(r * W + t)] / sum;
                if (used > 1)
                    f = -f;
            }
            F[at] = f;
        }
        std::vector<double> b(static_cast<std::size_t>(K));
        for (INT4 k = 0; k < K; ++k)
            b[static_cast<std::size_t>(k)] =
                ms[static_cast<std::size_t>(r * W + out.components[static_cast<std::size_t>(k)])];
        // M sigma = E[MS]: solve with M (not transposed) by solving M'' = M.
        std::vector<double> Mt(static_cast<std::size_t>(K * K));
        for (INT4 i = 0; i < K; ++i)
            for (INT4 j = 0; j < K; ++j)
                Mt[static_cast<std::size_t>(i * K + j)] = M[static_cast<std::size_t>(j * K + i)];
        if (!solveTransposed(Mt, K, b)) {
            mPutInternalError("GLM     ", "439277");
            return false;
        }
        for (INT4 k = 0; k < K; ++k)
            out.variance[static_cast<std::size_t>(
                r * (T + 1) + out.components[static_cast<std::size_t>(k)])] = b[static_cast<std::size_t>(k)];
    }
    return true;
}

void mPutGlmRandomTables(const GlmModel& model, const GlmFit& fit, const GlmRandomEffects& re, INT4 r,
                         INT4 ssType, INT4 w, INT4 d) {
    const INT4 T = re.T;
    const char* kind = ssType == 1 ? "Sequential SS" : "Adjusted SS";
    const INT4 lineWidth = g_OutputState.iOutputWidth;
    // Expected mean squares.
    mLinePageControl(T + 4);
    mLinePutText(std::string("Expected Mean Squares, using ") + kind);
    mLineEnd();
    mLineEnd();
    mLinePutText("Source");
    mLineSkip(w - 3);
    mLineSkip(2);
    mLinePutText("Expected Mean Square for Each Term");
    mLineEnd();
    const INT4 room = lineWidth - w - 5;
    for (INT4 a = 0; a <= T; ++a) {
        mLinePutInteger(a + 1, 2);
        mLineSkip(1);
        if (a < T) {
            mPutTermName(model, a, w, 3);
        } else {
            mLinePutText("Error");
            mLineSkip(w - 5);
        }
        mLineSkip(2);
        INT4 used = 0;
        auto part = [&](const std::string& text, INT4 need) {
            if (used + need > room) {
                mLineEnd();
                mLineSkip(w + 5);
                used = 0;
            }
            mLinePutText(text);
            used += static_cast<INT4>(text.size());
        };
        part(number(T + 1), 4);
        if (a < T) {
            std::vector<INT4> q;
            for (INT4 comp = T - 1; comp >= 0; --comp) {
                const double coef = re.ems[static_cast<std::size_t>(a * T + comp)];
                if (coef == kMissingValue) {
                    q.push_back(comp + 1);
                    continue;
                }
                if (coef == 0.0)
                    continue;
                part(" + ", 3);
                part((coef == 1.0 ? std::string(7, ' ') : glmRandomFixed(coef, 7, 4)) + number(comp + 1), 14);
            }
            if (!q.empty()) {
                std::sort(q.begin(), q.end());
                part(" + Q[", 8);
                for (std::size_t i = 0; i < q.size(); ++i) {
                    if (used + 4 > room) {
                        mLineEnd();
                        mLineSkip(w + 5);
                        used = 0;
                    }
                    if (i > 0) {
                        mLinePutListSeparator();
                        mLinePutText(" ");
                        used += 2;
                    }
                    mLinePutText(std::to_string(q[i]));
                    used += static_cast<INT4>(std::to_string(q[i]).size());
                }
                mLinePutText("]");
            }
        }
        mLineEnd();
    }
    mLineEnd();
    // Error terms.
    mLinePageControl(T + 3);
    mLinePutText(std::string("Error Terms for Tests, using ") + kind);
    mLineEnd();
    mLineEnd();
    mLinePutText("Source");
    mLineSkip(w - 3);
    mLineSkip(1);
    mLinePutText(" Error DF  Error MS  Synthesis of Error MS");
    mLineEnd();
    const INT4 room2 = lineWidth - w - 25;
    for (INT4 t = 0; t < T; ++t) {
        mLinePutInteger(t + 1, 2);
        mLineSkip(1);
        mPutTermName(model, t, w, 3);
        mLineSkip(2);
        const std::size_t at = static_cast<std::size_t>((r - 1) * T + t);
        mLinePutFixed(re.errorDf[at], 8, 2);
        mLineSkip(1);
        mLinePutNonzero(re.errorMS[at], 9, d);
        mLineSkip(2);
        INT4 used = 0;
        auto part = [&](const std::string& text, INT4 need) {
            if (used + need > room2) {
                mLineEnd();
                mLineSkip(w + 25);
                used = 0;
            }
            mLinePutText(text);
            used += static_cast<INT4>(text.size());
        };
        bool first = true;
        for (INT4 k = 0; k <= T; ++k) {
            const double coef = re.synthesis[static_cast<std::size_t>(t * (T + 1) + k)];
            if (coef == 0.0)
                continue;
            // The sign of a negative first component is written too.
            if (!first)
                part(coef < 0.0 ? " - " : " + ", 3);
            else if (coef < 0.0)
                part("-", 1);
            if (std::fabs(coef) != 1.0)
                part(glmRandomFixed(std::fabs(coef), 8, 4), 11);
            part(number(k + 1), 4);
            first = false;
        }
        mLineEnd();
    }
    mLineEnd();
    // Variance components.
    std::vector<INT4> rows;
    for (INT4 t = 0; t < T; ++t)
        if (model.terms[static_cast<std::size_t>(t)].random)
            rows.push_back(t);
    rows.push_back(T);
    double largest = 0.0, smallest = 1E20;
    for (INT4 t : rows) {
        const double v = std::fabs(re.variance[static_cast<std::size_t>((r - 1) * (T + 1) + t)]);
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
    const INT4 dv = std::min({regline::decimalsFor(smallest, 4), 5, regline::decimalsFor(largest, 6)});
    mLinePageControl(T + 4);
    mLinePutText(std::string("Variance Components, using ") + kind);
    mLineEnd();
    mLineEnd();
    mLinePutText("Source");
    mLineSkip(w - 6);
    mLineSkip(1);
    mLinePutText(" Estimated Value");
    mLineEnd();
    for (INT4 t : rows) {
        if (t < T) {
            mPutTermName(model, t, w, 0);
        } else {
            mLinePutText("Error");
            mLineSkip(w - 5);
        }
        mLineSkip(1);
        mLinePutNonzero(re.variance[static_cast<std::size_t>((r - 1) * (T + 1) + t)], 16, dv);
        mLineEnd();
    }
    mLineEnd();
    (void)fit;
}
