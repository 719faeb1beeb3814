#include "doe/factorial/ffactorial_fit.h"

#include "services/user_break.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>

namespace {

using Column = std::vector<double>;

// Every pass of the fit over the rows goes with a dot product: the break point of the fit.
double dot(const Column& a, const Column& b) {
    mBreakPoint(2 * static_cast<int64_t>(a.size()));
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// Whether every value of x is -1 or +1.
bool isSigns(const Column& x) {
    return std::all_of(x.begin(), x.end(), [](double v) { return v == 1.0 || v == -1.0; });
}

// An orthonormal basis grown one column at a time (Gram-Schmidt, orthogonalised twice), with the
// triangular factor R of the columns taken, so that coefficients, (X'X)^-1 and leverages follow.
//
// The columns of a two-level design are -1 and +1 and mostly orthogonal: each basis column is
// then +-a (a = 1/sqrt(rows)) and a new column's projections on it are sums of +-a whose
// rounding leaves the column's values at +-1. While that holds, the projections of both passes
// are the same sums, so they are taken once, for all basis columns together (rows outermost,
// each sum still in row order), and the column is not changed: the same numbers as the two
// passes, without them.
class Basis {
public:
    explicit Basis(INT4 rows) : m_rows(rows) {}
    // A basis that starts with the constant: a column (nearly) constant is not taken either.
    Basis(INT4 rows, double dependence, double constant)
        : m_rows(rows), m_dependence(dependence), m_constant(constant), m_checkConstant(true) {}

    // Adds x when it is not (nearly) a combination of the columns already taken; returns whether
    // it was taken.
    bool add(const Column& x) {
        std::vector<double> coef;
        Column r;
        const bool signs = m_signs && isSigns(x) && projectSigns(x, coef);
        if (signs) {
            r = x;
        } else {
            r = x;
            coef.assign(m_q.size(), 0.0);
            for (int pass = 0; pass < 2; ++pass)
                for (std::size_t k = 0; k < m_q.size(); ++k) {
                    const double c = dot(m_q[k], r);
                    coef[k] += c;
                    for (INT4 i = 0; i < m_rows; ++i)
                        r[static_cast<std::size_t>(i)] -= c * m_q[k][static_cast<std::size_t>(i)];
                }
        }
        const double norm = std::sqrt(dot(r, r));
        const double whole = dot(x, x);
        const double size = std::sqrt(whole);
        if (!(norm * norm > m_dependence * std::max(whole, 1e-300)) || size == 0.0)
            return false;
        if (m_checkConstant && !m_q.empty()) {
            const double mean = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
            double about = 0.0;
            for (double v : x)
                about += (v - mean) * (v - mean);
            if (!(about > m_constant * whole))
                return false;
        }
        for (double& v : r)
            v /= norm;
        if (signs) {
            // the basis column is +-(1/norm): kept row by row as well for the next projections
            const std::size_t k = m_q.size(), n = static_cast<std::size_t>(m_rows);
            if (k == m_stride) {
                const std::size_t stride = std::max<std::size_t>(16, 2 * m_stride);
                std::vector<double> byRow(stride * n, 0.0);
                for (std::size_t i = 0; i < n; ++i)
                    std::copy_n(m_signsByRow.data() + i * m_stride, k, byRow.data() + i * stride);
                m_signsByRow = std::move(byRow);
                m_stride = stride;
            }
            for (std::size_t i = 0; i < n; ++i)
                m_signsByRow[i * m_stride + k] = r[i];
            m_magnitude.push_back(1.0 / norm);
        } else {
            m_signs = false;
            m_signsByRow.clear();
        }
        m_q.push_back(std::move(r));
        coef.push_back(norm);
        m_r.push_back(std::move(coef)); // column k of R: entries 0..k
        return true;
    }
    // The residual of x after the basis.
    Column residual(const Column& x) const {
        Column r = x;
        for (int pass = 0; pass < 2; ++pass)
            for (const Column& q : m_q) {
                const double c = dot(q, r);
                for (INT4 i = 0; i < m_rows; ++i)
                    r[static_cast<std::size_t>(i)] -= c * q[static_cast<std::size_t>(i)];
            }
        return r;
    }
    std::size_t size() const { return m_q.size(); }
    const Column& q(std::size_t k) const { return m_q[k]; }
    // Solves R b = z.
    std::vector<double> solve(const std::vector<double>& z) const {
        const std::size_t p = m_q.size();
        std::vector<double> b(p, 0.0);
        for (std::size_t k = p; k-- > 0;) {
            double s = z[k];
            for (std::size_t j = k + 1; j < p; ++j)
                s -= m_r[j][k] * b[j];
            b[k] = s / m_r[k][k];
        }
        return b;
    }
    // Column j of R^-1: R b = e_j by back substitution, whose entries below j are zero.
    std::vector<double> inverseColumn(std::size_t j) const {
        std::vector<double> b(m_q.size(), 0.0);
        for (std::size_t k = j + 1; k-- > 0;) {
            double s = k == j ? 1.0 : 0.0;
            for (std::size_t i = k + 1; i <= j; ++i)
                s -= m_r[i][k] * b[i];
            b[k] = s / m_r[k][k];
        }
        return b;
    }

private:
    // The projections of the +-1 column x on a basis of +-a columns, into coef (both passes'
    // sum, each pass the sum over the rows in order): false when a projection would change a
    // value of x, so that the passes must be run.
    bool projectSigns(const Column& x, std::vector<double>& coef) const {
        const std::size_t p = m_q.size(), n = static_cast<std::size_t>(m_rows);
        mBreakPoint(2 * static_cast<int64_t>(p * n));
        coef.assign(p, 0.0);
        // eight sums at a time, held in registers over the rows
        constexpr std::size_t kBlock = 8;
        for (std::size_t k0 = 0; k0 < p; k0 += kBlock) {
            double sum[kBlock] = {};
            const double* q = m_signsByRow.data() + k0;
            if (p - k0 >= kBlock) {
                for (std::size_t i = 0; i < n; ++i, q += m_stride)
                    for (std::size_t u = 0; u < kBlock; ++u)
                        sum[u] += q[u] * x[i];
            } else {
                for (std::size_t i = 0; i < n; ++i, q += m_stride)
                    for (std::size_t u = 0; u < p - k0; ++u)
                        sum[u] += q[u] * x[i];
            }
            std::copy_n(sum, std::min(kBlock, p - k0), coef.begin() + static_cast<std::ptrdiff_t>(k0));
        }
        for (std::size_t k = 0; k < p; ++k) {
            const double t = coef[k] * m_magnitude[k];
            if (1.0 - t != 1.0 || 1.0 + t != 1.0)
                return false;
            coef[k] += coef[k];
        }
        return true;
    }

    INT4 m_rows;
    double m_dependence = 1e-18, m_constant = 2e-21;
    bool m_checkConstant = false;
    std::vector<Column> m_q;
    std::vector<std::vector<double>> m_r;
    // While every basis column is +-a: the columns row by row (m_stride values a row) and each
    // one's a.
    bool m_signs = true;
    std::vector<double> m_signsByRow;
    std::size_t m_stride = 0;
    std::vector<double> m_magnitude;
};

double residualSS(const std::vector<Column>& columns, const Column& y, INT4 rows) {
    Basis b(rows);
    for (const Column& c : columns)
        b.add(c);
    const Column r = b.residual(y);
    return dot(r, r);
}

// b_G' (V_GG)^-1 b_G over the columns G of a source: the coefficients b and V = (X'X)^-1 of the
// full model (Gaussian elimination with partial pivoting on the small block); 0 when the block is
// singular.
double sourceSS(const std::vector<std::vector<double>>& inverse, const std::vector<double>& b,
                const std::vector<INT4>& columns) {
    const std::size_t k = columns.size();
    std::vector<std::vector<double>> a(k, std::vector<double>(k + 1, 0.0));
    for (std::size_t i = 0; i < k; ++i) {
        const auto ci = static_cast<std::size_t>(columns[i]);
        for (std::size_t j = 0; j < k; ++j)
            a[i][j] = inverse[ci][static_cast<std::size_t>(columns[j])];
        a[i][k] = b[ci];
    }
    for (std::size_t c = 0; c < k; ++c) {
        std::size_t pivot = c;
        for (std::size_t i = c + 1; i < k; ++i)
            if (std::fabs(a[i][c]) > std::fabs(a[pivot][c]))
                pivot = i;
        if (a[pivot][c] == 0.0)
            return 0.0;
        std::swap(a[c], a[pivot]);
        for (std::size_t i = c + 1; i < k; ++i) {
            const double f = a[i][c] / a[c][c];
            for (std::size_t j = c; j <= k; ++j)
                a[i][j] -= f * a[c][j];
        }
    }
    std::vector<double> u(k, 0.0); // (V_GG)^-1 b_G
    for (std::size_t i = k; i-- > 0;) {
        double v = a[i][k];
        for (std::size_t j = i + 1; j < k; ++j)
            v -= a[i][j] * u[j];
        u[i] = v / a[i][i];
    }
    double ss = 0.0;
    for (std::size_t i = 0; i < k; ++i)
        ss += b[static_cast<std::size_t>(columns[i])] * u[i];
    return ss;
}

bool isMainEffect(const FactorialData& d, INT4 term) {
    return d.terms[static_cast<std::size_t>(term)].size() == 1;
}

} // namespace

double mLenthPseudoStandardError(const std::vector<double>& effects) {
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    };
    std::vector<double> a;
    for (double e : effects)
        a.push_back(std::fabs(e));
    const double s0 = 1.5 * median(a);
    std::vector<double> small;
    for (double v : a)
        if (v < 2.5 * s0)
            small.push_back(v);
    return 1.5 * median(small);
}

FactorialFit mFitFactorialModel(const FactorialData& d, const std::vector<std::string>& factorNames,
                                const std::vector<std::string>& covariateNames, double tolerance) {
    FactorialFit fit;
    const INT4 n = d.rows;
    const std::size_t N = static_cast<std::size_t>(n);
    const INT4 nc = static_cast<INT4>(d.covariates.size());
    const INT4 nb = d.blocks >= 2 ? d.blocks - 1 : 0;
    const INT4 nt = static_cast<INT4>(d.terms.size());
    fit.termRemoved.assign(static_cast<std::size_t>(nt), 0);

    // ---- the columns, coded and in the data's units
    auto codedTerm = [&](INT4 t) {
        Column c(N, 1.0);
        for (INT4 f : d.terms[static_cast<std::size_t>(t)])
            for (std::size_t i = 0; i < N; ++i)
                c[i] *= d.coded[static_cast<std::size_t>(f)][i];
        return c;
    };
    auto unitTerm = [&](INT4 t) {
        Column c(N, 1.0);
        for (INT4 f : d.terms[static_cast<std::size_t>(t)]) {
            const auto [lo, hi] = d.units[static_cast<std::size_t>(f)];
            for (std::size_t i = 0; i < N; ++i)
                c[i] *= 0.5 * (lo + hi) + 0.5 * (hi - lo) * d.coded[static_cast<std::size_t>(f)][i];
        }
        return c;
    };
    auto blockColumn = [&](INT4 j) {
        Column c(N, 0.0);
        for (std::size_t i = 0; i < N; ++i) {
            const INT4 level = d.block[i];
            c[i] = level == j + 1 ? 1.0 : level == d.blocks ? -1.0 : 0.0;
        }
        return c;
    };
    Column centreColumn(N, 0.0);
    for (std::size_t i = 0; i < N; ++i)
        centreColumn[i] = d.centre.empty() || d.centre[i] == 0 ? 0.0 : 1.0;

    // ---- confounding, on the factorial (not centre-point) runs
    std::vector<std::size_t> fact;
    for (std::size_t i = 0; i < N; ++i)
        if (d.centre.empty() || d.centre[i] == 0)
            fact.push_back(i);
    const double nf = static_cast<double>(fact.size());
    auto restrict = [&](const Column& c) {
        Column r;
        r.reserve(fact.size());
        for (std::size_t i : fact)
            r.push_back(c[i]);
        return r;
    };
    const INT4 nfr = static_cast<INT4>(fact.size());
    Basis constantBasis(nfr, d.dependence, d.constant);
    constantBasis.add(Column(fact.size(), 1.0));
    Basis blockBasis(nfr, d.dependence, d.constant);
    blockBasis.add(Column(fact.size(), 1.0));
    for (INT4 j = 0; j < nb; ++j)
        blockBasis.add(restrict(blockColumn(j)));
    std::vector<Column> termF(static_cast<std::size_t>(nt));
    for (INT4 t = 0; t < nt; ++t)
        termF[static_cast<std::size_t>(t)] = restrict(codedTerm(t));
    const double tol = tolerance * std::max(nf, 1.0);
    auto near = [&](double a, double b) { return std::fabs(a - b) <= tol; };
    // Columns of -1 and +1 are compared as bits (a bit for each -1): their sums and products are
    // whole numbers, which the sums of their values give exactly too.
    const bool signs = std::all_of(termF.begin(), termF.end(), isSigns);
    const std::size_t words = (fact.size() + 63) / 64;
    std::vector<uint64_t> bits(signs ? words * static_cast<std::size_t>(nt) : 0, 0);
    if (signs)
        for (std::size_t t = 0; t < static_cast<std::size_t>(nt); ++t)
            for (std::size_t i = 0; i < fact.size(); ++i)
                if (termF[t][i] < 0)
                    bits[t * words + i / 64] |= uint64_t{1} << (i % 64);
    const auto productSum = [&](std::size_t t, std::size_t other) { // the sum of t, or of t times other
        int64_t count = 0;
        for (std::size_t w = 0; w < words; ++w)
            count +=
                std::popcount(bits[t * words + w] ^
                              (other < static_cast<std::size_t>(nt) ? bits[other * words + w] : uint64_t{0}));
        return nf - 2.0 * static_cast<double>(count);
    };
    std::vector<INT4> keptTerms;
    for (INT4 t = 0; t < nt && !fit.nonOrthogonal; ++t) {
        const Column& x = termF[static_cast<std::size_t>(t)];
        const auto ut = static_cast<std::size_t>(t);
        const double sum =
            signs ? productSum(ut, static_cast<std::size_t>(nt)) : std::accumulate(x.begin(), x.end(), 0.0);
        const double length = signs ? nf : dot(x, x);
        if (!near(length, nf)) { // a column that is not all -1 and +1 (a botched run)
            fit.nonOrthogonal = true;
            break;
        }
        if (near(std::fabs(sum), nf)) {
            fit.aliasConstant.push_back(t);
            fit.termRemoved[static_cast<std::size_t>(t)] = 1;
            continue;
        }
        if (!near(sum, 0.0)) {
            fit.nonOrthogonal = true;
            break;
        }
        if (nb > 0) {
            const Column r = blockBasis.residual(x);
            const double left = dot(r, r);
            if (near(left, 0.0)) {
                if (isMainEffect(d, t)) {
                    fit.error = {"Factor " + factorNames[static_cast<std::size_t>(d.terms[t][0])] +
                                     " is confounded with blocks",
                                 "         No calculations were done."};
                    return fit;
                }
                fit.aliasBlocks.push_back(t);
                fit.termRemoved[static_cast<std::size_t>(t)] = 1;
                continue;
            }
            if (!near(left, length)) {
                fit.nonOrthogonal = true;
                break;
            }
        }
        bool removed = false;
        for (INT4 k : keptTerms) {
            const double c = signs ? productSum(static_cast<std::size_t>(k), ut)
                                   : dot(termF[static_cast<std::size_t>(k)], x);
            if (near(std::fabs(c), nf)) {
                if (isMainEffect(d, t) && isMainEffect(d, k)) {
                    fit.error = {"Factors " + factorNames[static_cast<std::size_t>(d.terms[k][0])] + " and " +
                                     factorNames[static_cast<std::size_t>(d.terms[t][0])] +
                                     " are totally confounded.",
                                 "         No calculations were done."};
                    return fit;
                }
                fit.aliasPairs.emplace_back(k, t);
                fit.termRemoved[static_cast<std::size_t>(t)] = 1;
                removed = true;
                break;
            }
            if (!near(c, 0.0)) {
                fit.nonOrthogonal = true;
                break;
            }
        }
        if (fit.nonOrthogonal)
            break;
        if (!removed)
            keptTerms.push_back(t);
    }
    if (fit.nonOrthogonal) {
        // Terms that are combinations of the constant, the blocks and earlier terms cannot be
        // estimated; a main effect among them ends the analysis.
        fit.aliasConstant.clear();
        fit.aliasBlocks.clear();
        fit.aliasPairs.clear();
        std::fill(fit.termRemoved.begin(), fit.termRemoved.end(), 0);
        Basis b = blockBasis;
        for (INT4 t = 0; t < nt; ++t) {
            if (b.add(termF[static_cast<std::size_t>(t)]))
                continue;
            if (isMainEffect(d, t)) {
                fit.error = {"Factor " + factorNames[static_cast<std::size_t>(d.terms[t][0])] +
                                 " is highly correlated with other terms.",
                             "         No calculations were done."};
                return fit;
            }
            fit.notEstimable.push_back(t);
            fit.termRemoved[static_cast<std::size_t>(t)] = 1;
        }
    }

    // ---- the model columns, in model order, on every row of the fit
    for (INT4 k = -1; k < nc; ++k)
        fit.columns.push_back(
            {k < 0 ? FactorialColumnKind::Constant : FactorialColumnKind::Covariate, std::max(k, 0)});
    for (INT4 j = 0; j < nb; ++j)
        fit.columns.push_back({FactorialColumnKind::Block, j});
    for (INT4 t = 0; t < nt; ++t)
        fit.columns.push_back({FactorialColumnKind::Term, t});
    if (d.fitc == 1)
        fit.columns.push_back({FactorialColumnKind::Centre, 0});
    auto build = [&](const FactorialColumn& c, bool units) {
        switch (c.kind) {
        case FactorialColumnKind::Constant:
            return Column(N, 1.0);
        case FactorialColumnKind::Covariate:
            return d.covariates[static_cast<std::size_t>(c.index)];
        case FactorialColumnKind::Block:
            return blockColumn(c.index);
        case FactorialColumnKind::Term:
            return units ? unitTerm(c.index) : codedTerm(c.index);
        case FactorialColumnKind::Centre:
            break;
        }
        return centreColumn;
    };
    // Covariates and the centre point must stay estimable beside the terms. Without covariates
    // the basis of this check takes the model's columns in model order, so the fit below goes on
    // with it rather than building the same basis again.
    std::optional<Basis> modelBasis;
    {
        Basis b(n, d.dependence, d.constant);
        b.add(Column(N, 1.0));
        for (INT4 j = 0; j < nb; ++j)
            if (!b.add(blockColumn(j))) {
                fit.error = {"The design matrix is collinear.", "         No calculations were done."};
                return fit;
            }
        for (INT4 t = 0; t < nt; ++t)
            if (fit.termRemoved[static_cast<std::size_t>(t)] == 0 && !b.add(codedTerm(t))) {
                fit.error = {"The design matrix is collinear.", "         No calculations were done."};
                return fit;
            }
        for (INT4 k = 0; k < nc; ++k)
            if (!b.add(d.covariates[static_cast<std::size_t>(k)])) {
                fit.error = {"Covariate  " + covariateNames[static_cast<std::size_t>(k)] +
                                 " is highly correlated with other terms.",
                             "         No calculations were done."};
                return fit;
            }
        if (d.fitc == 1 && !b.add(centreColumn)) {
            fit.error = {"The center point is highly correlated with other terms.",
                         "         No calculations were done."};
            return fit;
        }
        if (nc == 0)
            modelBasis.emplace(std::move(b));
    }
    for (std::size_t k = 0; k < fit.columns.size(); ++k) {
        const FactorialColumn& c = fit.columns[k];
        if (c.kind == FactorialColumnKind::Term && fit.termRemoved[static_cast<std::size_t>(c.index)] != 0)
            continue;
        fit.kept.push_back(static_cast<INT4>(k));
        fit.codedDesign.push_back(build(c, false));
        fit.design.push_back(build(c, d.uncoded));
    }
    const INT4 p = static_cast<INT4>(fit.kept.size());

    // ---- sources of the analysis of variance
    auto keptIndex = [&](INT4 column) {
        return static_cast<INT4>(std::find(fit.kept.begin(), fit.kept.end(), column) - fit.kept.begin());
    };
    INT4 highest = 0;
    for (const auto& t : d.terms)
        highest = std::max<INT4>(highest, static_cast<INT4>(t.size()));
    if (nc > 0) {
        FactorialSource s{FactorialSource::Covariates, 0, nc, {}};
        for (INT4 k = 0; k < nc; ++k)
            s.columns.push_back(keptIndex(1 + k));
        fit.sources.push_back(s);
    }
    if (d.blocks >= 1 && !d.block.empty()) {
        FactorialSource s{FactorialSource::Blocks, 0, nb, {}};
        for (INT4 j = 0; j < nb; ++j)
            s.columns.push_back(keptIndex(1 + nc + j));
        fit.sources.push_back(s);
    }
    for (INT4 o = 1; o <= highest; ++o) {
        FactorialSource s{FactorialSource::Order, o, 0, {}};
        for (INT4 t = 0; t < nt; ++t)
            if (static_cast<INT4>(d.terms[static_cast<std::size_t>(t)].size()) == o &&
                fit.termRemoved[static_cast<std::size_t>(t)] == 0)
                s.columns.push_back(keptIndex(1 + nc + nb + t));
        s.df = static_cast<INT4>(s.columns.size());
        fit.sources.push_back(s);
    }
    if (d.fitc == 1)
        fit.sources.push_back({FactorialSource::Curvature, 0, 1, {p - 1}});
    const std::size_t S = fit.sources.size();
    fit.df.assign(S + 5, 0);
    INT4 dfModel = 0;
    for (std::size_t s = 0; s < S; ++s) {
        fit.df[s] = fit.sources[s].df;
        dfModel += fit.sources[s].df;
    }
    fit.df[S] = n - 1 - dfModel;
    fit.df[S + 4] = n - 1;
    const bool curvatureInError = d.fitc == -1 && n >= p + 1;
    if (curvatureInError)
        fit.df[S + 1] = 1;

    // ---- pure error groups: equal covariates, block, factor levels and row class (a sorted map
    // of the rows' keys, so that many rows stay fast)
    std::vector<INT4> group(N, -1);
    std::vector<std::size_t> firsts;
    {
        std::map<std::vector<double>, INT4> seen;
        std::vector<double> key;
        for (std::size_t i = 0; i < N; ++i) {
            // a search of the map of keys costs about as much as reading a hundred values
            mBreakPoint(128);
            key.clear();
            key.push_back(d.centre.empty() ? 0.0 : d.centre[i]);
            key.push_back(d.block.empty() ? 0.0 : d.block[i]);
            for (const auto& c : d.coded)
                key.push_back(c[i]);
            for (const auto& c : d.covariates)
                key.push_back(c[i]);
            const auto [it, added] = seen.emplace(key, static_cast<INT4>(firsts.size()));
            if (added)
                firsts.push_back(i);
            group[i] = it->second;
        }
    }
    const INT4 groups = static_cast<INT4>(firsts.size());
    fit.df[S + 3] = n - groups;
    fit.df[S + 2] = fit.df[S] - fit.df[S + 1] - fit.df[S + 3];
    fit.dfError = fit.df[S];

    // ---- each response
    Basis basis(n);
    if (modelBasis)
        basis = std::move(*modelBasis);
    else
        for (const Column& c : fit.codedDesign)
            basis.add(c);
    if (static_cast<INT4>(basis.size()) != p) {
        fit.error = {"The design matrix is collinear.", "         No calculations were done."};
        return fit;
    }
    // (X'X)^-1 = R^-1 R^-T from the columns of R^-1 (upper triangular), each element summed over
    // the columns in order; the lower triangle is the upper one's mirror
    std::vector<double> inv(static_cast<std::size_t>(p), 0.0);
    {
        const std::size_t pp = static_cast<std::size_t>(p);
        fit.inverse.assign(pp, std::vector<double>(pp, 0.0));
        for (std::size_t k = 0; k < pp; ++k) {
            mBreakPoint(static_cast<int64_t>((k + 1) * (k + 1)));
            const std::vector<double> c = basis.inverseColumn(k);
            for (std::size_t a = 0; a <= k; ++a) {
                double* row = fit.inverse[a].data();
                const double ca = c[a];
                for (std::size_t b = a; b <= k; ++b)
                    row[b] += ca * c[b];
            }
        }
        for (std::size_t a = 0; a < pp; ++a) {
            inv[a] = fit.inverse[a][a];
            for (std::size_t b = 0; b < a; ++b)
                fit.inverse[a][b] = fit.inverse[b][a];
        }
    }
    std::vector<Column> withCentre; // the model's columns and the centre point, when it is pooled
    if (curvatureInError) {
        withCentre = fit.codedDesign;
        withCentre.push_back(centreColumn);
    }
    std::optional<Basis> uncodedBasis; // the model's columns in the data's units
    if (d.uncoded) {
        uncodedBasis.emplace(n);
        for (const Column& c : fit.design)
            uncodedBasis->add(c);
    }
    for (const Column& y : d.responses) {
        FactorialResponseFit r;
        r.mean = std::accumulate(y.begin(), y.end(), 0.0) / std::max(n, 1);
        std::vector<double> z(static_cast<std::size_t>(p));
        for (INT4 k = 0; k < p; ++k)
            z[static_cast<std::size_t>(k)] = dot(basis.q(static_cast<std::size_t>(k)), y);
        r.coef = basis.solve(z);
        const Column res = basis.residual(y);
        const double rss = dot(res, res);
        double total = 0.0;
        for (double v : y)
            total += (v - r.mean) * (v - r.mean);
        r.seqSS.assign(S + 5, 0.0);
        r.adjSS.assign(S + 5, 0.0);
        r.adjMS.assign(S + 5, 0.0);
        for (std::size_t s = 0; s < S; ++s)
            for (INT4 k : fit.sources[s].columns)
                r.seqSS[s] += z[static_cast<std::size_t>(k)] * z[static_cast<std::size_t>(k)];
        r.seqSS[S] = rss;
        if (curvatureInError)
            r.seqSS[S + 1] = std::max(0.0, rss - residualSS(withCentre, y, n));
        // pure error
        std::vector<double> cnt(static_cast<std::size_t>(groups), 0.0), sum(cnt), sq(cnt);
        mBreakPoint(2 * static_cast<int64_t>(N));
        for (std::size_t i = 0; i < N; ++i) {
            const double v = y[i] - r.mean;
            const std::size_t g = static_cast<std::size_t>(group[i]);
            cnt[g] += 1.0;
            sum[g] += v;
            sq[g] += v * v;
        }
        double pure = 0.0;
        for (std::size_t g = 0; g < cnt.size(); ++g)
            pure += sq[g] - sum[g] * sum[g] / cnt[g];
        r.seqSS[S + 3] = std::max(0.0, pure);
        r.seqSS[S + 2] = std::max(0.0, rss - r.seqSS[S + 1] - r.seqSS[S + 3]);
        r.seqSS[S + 4] = total;
        // adjusted sums of squares: the loss when a source leaves the model, b_G' (V_GG)^-1 b_G
        // of the source's coefficients b_G and their block V_GG of (X'X)^-1 (no model refitted)
        for (std::size_t s = 0; s < S; ++s) {
            if (fit.sources[s].df <= 0)
                continue;
            r.adjSS[s] = std::max(0.0, sourceSS(fit.inverse, r.coef, fit.sources[s].columns));
            r.adjMS[s] = r.adjSS[s] / fit.sources[s].df;
        }
        for (std::size_t s = S; s < S + 4; ++s) {
            r.adjSS[s] = r.seqSS[s];
            r.adjMS[s] = fit.df[s] > 0 ? r.seqSS[s] / fit.df[s] : 0.0;
        }
        // Sums of squares and coefficients below the rounding of the data are zero (a constant
        // response fits exactly; its rounding noise must not print as a value).
        double raw = 0.0, largest = 0.0;
        for (double v : y) {
            raw += v * v;
            largest = std::max(largest, std::fabs(v));
        }
        for (std::size_t s = 0; s < S + 5; ++s) {
            if (r.seqSS[s] <= 1e-13 * raw)
                r.seqSS[s] = 0.0;
            if (r.adjSS[s] <= 1e-13 * raw) {
                r.adjSS[s] = 0.0;
                r.adjMS[s] = 0.0;
            }
        }
        for (double& b : r.coef)
            if (std::fabs(b) <= 1e-13 * largest)
                b = 0.0;
        const double mse = fit.dfError > 0 ? r.seqSS[S] / fit.dfError : 0.0;
        r.se.assign(static_cast<std::size_t>(p), 0.0);
        if (fit.dfError > 0)
            for (INT4 k = 0; k < p; ++k)
                r.se[static_cast<std::size_t>(k)] = std::sqrt(inv[static_cast<std::size_t>(k)] * mse);
        if (d.uncoded) {
            const Basis& u = *uncodedBasis;
            if (static_cast<INT4>(u.size()) == p) {
                std::vector<double> zu(static_cast<std::size_t>(p));
                for (INT4 k = 0; k < p; ++k)
                    zu[static_cast<std::size_t>(k)] = dot(u.q(static_cast<std::size_t>(k)), y);
                r.coefUncoded = u.solve(zu);
            } else {
                r.coefUncoded = r.coef;
            }
        } else {
            r.coefUncoded = r.coef;
        }
        r.fits.assign(N, 0.0);
        r.residuals.assign(N, 0.0);
        r.leverage.assign(N, 0.0);
        for (std::size_t i = 0; i < N; ++i) {
            mBreakPoint(static_cast<int64_t>(basis.size()) + 2);
            r.residuals[i] = res[i];
            r.fits[i] = y[i] - res[i];
            double h = 0.0;
            for (std::size_t k = 0; k < basis.size(); ++k)
                h += basis.q(k)[i] * basis.q(k)[i];
            r.leverage[i] = h;
        }
        fit.response.push_back(std::move(r));
    }
    return fit;
}

AliasStructure mFactorialAliasStructure(const FactorialData& d, const FactorialFit& fit, INT4 order) {
    AliasStructure a;
    const INT4 f = static_cast<INT4>(d.coded.size());
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < static_cast<std::size_t>(d.rows); ++i)
        if (d.centre.empty() || d.centre[i] == 0)
            rows.push_back(i);
    auto rounded = [](double v) { return std::round(v); };
    // the kept term positions in model order
    std::vector<Column> termCols;
    for (std::size_t k = 0; k < fit.kept.size(); ++k) {
        const FactorialColumn& c = fit.columns[static_cast<std::size_t>(fit.kept[k])];
        if (c.kind != FactorialColumnKind::Term)
            continue;
        a.termIds.push_back(c.index);
        termCols.push_back(fit.codedDesign[k]);
    }
    a.terms.assign(termCols.size(), {});
    const INT4 nb = d.blocks >= 2 ? d.blocks - 1 : 0;
    std::vector<INT4> idx;
    for (INT4 r = 1; r <= std::min(order, f); ++r) {
        idx.resize(static_cast<std::size_t>(r));
        std::iota(idx.begin(), idx.end(), 0);
        for (;;) {
            Column prod(rows.size(), 1.0);
            for (std::size_t i = 0; i < rows.size(); ++i)
                for (INT4 x : idx)
                    prod[i] *= rounded(d.coded[static_cast<std::size_t>(x)][rows[i]]);
            bool done = false;
            auto compare = [&](const Column& c, std::vector<AliasEntry>& into, bool fullColumn) {
                INT4 same = 0, differ = 0;
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    const double v = fullColumn ? rounded(c[rows[i]]) : c[i];
                    (v == prod[i] ? same : differ) += 1;
                }
                if (same != 0 && differ != 0 && same != differ) {
                    a.partial = true;
                    return true;
                }
                if (same != differ) {
                    into.push_back({idx, same == 0});
                    return true;
                }
                return false;
            };
            done = compare(Column(static_cast<std::size_t>(d.rows), 1.0), a.constant, true);
            for (INT4 j = 0; j < nb && !done; ++j) {
                double s = 0.0;
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    const INT4 level = d.block[rows[i]];
                    s += prod[i] * (level == j + 1 ? 1.0 : level == d.blocks ? -1.0 : 0.0);
                }
                if (std::fabs(s) > 1e-9) {
                    a.blocks.push_back({idx, false});
                    done = true;
                }
            }
            for (std::size_t t = 0; t < termCols.size() && !done; ++t)
                done = compare(termCols[t], a.terms[t], true);
            if (a.partial)
                return a;
            // next combination
            INT4 k = r - 1;
            while (k >= 0 && idx[static_cast<std::size_t>(k)] == f - r + k)
                --k;
            if (k < 0)
                break;
            ++idx[static_cast<std::size_t>(k)];
            for (INT4 m = k + 1; m < r; ++m)
                idx[static_cast<std::size_t>(m)] = idx[static_cast<std::size_t>(m - 1)] + 1;
        }
    }
    return a;
}
