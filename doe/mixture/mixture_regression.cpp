#include "doe/mixture/mixture_regression.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "doe/mixture/incremental_qr.h"
#include "doe/mixture/mixture_geometry.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>

namespace {

// Differs relatively: |a - b| > 1e-5 a.
bool differsRelative(double a, double b) {
    return std::fabs(a - b) > 1e-5 * a;
}

constexpr double kDependence = 1e-7;

INT4 termOrder(INT4 kind) {
    switch (kind) {
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
    case 5:
        return 3;
    case 6:
    case 7:
    case 8:
        return 4;
    default:
        return 0;
    }
}

// The mixture part of a term at z; false for an inverse term at a zero component.
bool termValue(const MixTerm& t, const std::vector<double>& z, double& v) {
    v = 1.0;
    const INT4 a = t[0];
    if (a >= 1) {
        v = z[mSizeIndex(a - 1)];
    } else if (a < 0) {
        const double x = z[mSizeIndex(-a - 1)];
        if (x <= 1e-12)
            return false;
        v = 1.0 / x;
    }
    if (t[1] >= 1)
        v *= z[mSizeIndex(t[1] - 1)];
    if (t[2] >= 1)
        v *= z[mSizeIndex(t[2] - 1)];
    if (t[3] >= 1)
        v *= z[mSizeIndex(t[3] - 1)];
    else if (t[3] == -1)
        v *= z[mSizeIndex(a - 1)] - z[mSizeIndex(t[1] - 1)];
    else if (t[3] == -2)
        v *= (z[mSizeIndex(a - 1)] - z[mSizeIndex(t[1] - 1)]) *
             (z[mSizeIndex(a - 1)] - z[mSizeIndex(t[1] - 1)]);
    return true;
}

// The process or amount factor of a term in a row.
double partValue(const MixRegData& d, const MixRegFit& f, const MixTerm& t, INT4 row) {
    const INT4 e = t[4];
    if (e <= 0)
        return 1.0;
    if (!d.processCoded.empty()) {
        double v = 1.0;
        INT4 mask = e;
        for (std::size_t j = 0; j < d.processCoded.size() && mask > 0; ++j, mask /= 10)
            if (mask % 10 != 0)
                v *= d.processCoded[j][mSizeIndex(row)];
        return v;
    }
    if (!d.amount.empty()) {
        const double a = d.amount[mSizeIndex(row)] - f.meanAmount;
        return e == 1 ? a : a * a;
    }
    return 1.0;
}

} // namespace

INT4 mMixTermKind(const MixTerm& t) {
    const INT4 A = t[0], B = t[1], C = t[2], D = t[3], E = t[4];
    if (A == 0)
        return E > 0 && B <= 0 && C <= 0 && D <= 0 ? 0 : -1;
    if (A < 0)
        return B > 0 || C > 0 || D > 0 ? -1 : 9;
    if (D == 0 && C == 0 && B == 0)
        return 2;
    if (D == 0 && C == 0 && B >= 1)
        return A == B ? -1 : 3;
    if (D == 0 && C >= 1 && B >= 1)
        return A == B || A == C || B == C ? -1 : 4;
    if (D == -1 && C == 0 && B >= 1)
        return A == B ? -1 : 5;
    if (D == -2 && C == 0 && B >= 1)
        return A == B ? -1 : 7;
    if (D >= 1 && C >= 1 && B >= 1) {
        const std::set<INT4> all = {A, B, C, D};
        if (all.size() == 4)
            return 8;
        if ((B == A && (D == A || C == A)) || (C == A && D == A) || (C == B && D == B))
            return -1;
        return 6;
    }
    return -1;
}

INT4 mMixTermCode(const MixTerm& t) {
    const INT4 kind = mMixTermKind(t);
    return t[4] >= 1 ? 10 * t[4] + kind : kind;
}

bool mMixDesignRow(const MixRegData& d, const MixRegFit& f, INT4 row, INT4 units,
                   const std::vector<MixTerm>& terms, std::vector<double>& out) {
    out.clear();
    const INT4 q = static_cast<INT4>(d.components.size());
    std::vector<double> z(mSizeIndex(q));
    const double T = mIsMissingValue(f.total) ? d.amount[mSizeIndex(row)] : f.total;
    for (INT4 i = 0; i < q; ++i) {
        const double x = d.components[mSizeIndex(i)][mSizeIndex(row)];
        z[mSizeIndex(i)] = units == 0   ? x
                           : units == 1 ? x / T
                                        : (x / T - f.lower[mSizeIndex(i)]) / (1.0 - f.sumLower);
    }
    if (d.blockCount >= 2) {
        const INT4 v = d.blockLevel[mSizeIndex(row)];
        for (INT4 c = 1; c < d.blockCount; ++c)
            out.push_back(v == d.blockCount ? -1.0 : c == v ? 1.0 : 0.0);
    }
    for (const MixTerm& t : terms) {
        double v = 0.0;
        if (!termValue(t, z, v)) {
            mPutErrorLine(mStringText(MSG_CANNOT_HAVE_INVERSE_TERM_WITH_COMPONENT));
            return false;
        }
        out.push_back(v * partValue(d, f, t, row));
    }
    return true;
}

bool mMixPointTermValues(const std::vector<MixTerm>& terms, const std::vector<double>& z,
                         const std::vector<double>& processCoded, double centredAmount, bool hasAmount,
                         std::vector<double>& out) {
    out.clear();
    for (const MixTerm& t : terms) {
        double v = 0.0;
        for (std::size_t k = 0; k < 4; ++k)
            if (std::abs(t[k]) > static_cast<INT4>(z.size()) && !(k == 3 && t[k] < 0))
                return false;
        if (!termValue(t, z, v))
            return false;
        double part = 1.0;
        if (t[4] > 0) {
            if (!processCoded.empty()) {
                INT4 mask = t[4];
                for (std::size_t j = 0; j < processCoded.size() && mask > 0; ++j, mask /= 10)
                    if (mask % 10 != 0)
                        part *= processCoded[j];
            } else if (hasAmount) {
                part = t[4] == 1 ? centredAmount : centredAmount * centredAmount;
            }
        }
        out.push_back(v * part);
    }
    return true;
}

bool mMixPointTermValuesExport(const std::vector<MixTerm>* terms, const std::vector<double>* z,
                               const std::vector<double>* processCoded, double centredAmount, INT4 hasAmount,
                               std::vector<double>* out) {
    return terms != nullptr && z != nullptr && processCoded != nullptr && out != nullptr &&
           mMixPointTermValues(*terms, *z, *processCoded, centredAmount, hasAmount != 0, *out);
}

bool mMixTotalsAndLowerBounds(const std::vector<std::vector<double>>& components,
                              const std::vector<double>& amount, const std::vector<bool>& inFit,
                              double& total, std::vector<double>& lower, double& sumLower) {
    const INT4 q = static_cast<INT4>(components.size());
    const INT4 n = static_cast<INT4>(inFit.size());
    auto rowSum = [&](INT4 r) {
        double s = 0.0;
        for (const auto& c : components)
            s += c[mSizeIndex(r)];
        return s;
    };
    if (amount.empty()) {
        total = kMissingValue;
        for (INT4 r = 0; r < n; ++r) {
            if (!inFit[mSizeIndex(r)])
                continue;
            const double s = rowSum(r);
            if (mIsMissingValue(total))
                total = s;
            else if (differsRelative(s, total)) {
                mQueueMessage(MSG_MIXREG_SUM_NOT_TOTAL, ERROR_MSG);
                return false;
            }
        }
        if (!differsRelative(total, 1.0))
            total = 1.0;
    } else {
        INT4 unitsKind = 0; // 1 amounts, 2 proportions
        for (INT4 r = 0; r < n && unitsKind == 0; ++r)
            if (inFit[mSizeIndex(r)] && differsRelative(amount[mSizeIndex(r)], 1.0)) {
                const double s = rowSum(r);
                if (!differsRelative(s, amount[mSizeIndex(r)]))
                    unitsKind = 1;
                else if (differsRelative(s, 1.0)) {
                    mQueueMessage(MSG_MIXREG_SUM_NOT_TOTAL, ERROR_MSG);
                    return false;
                } else
                    unitsKind = 2;
            }
        if (unitsKind == 0) {
            // Every amount is 1: the components are proportions and amounts alike.
            mQueueMessage(MSG_AMOUNT_LEVELS, ERROR_MSG);
            return false;
        }
        for (INT4 r = 0; r < n; ++r)
            if (inFit[mSizeIndex(r)] &&
                differsRelative(rowSum(r), unitsKind == 1 ? amount[mSizeIndex(r)] : 1.0)) {
                mQueueMessage(MSG_MIXREG_SUM_NOT_TOTAL, ERROR_MSG);
                return false;
            }
        total = unitsKind == 1 ? kMissingValue : 1.0;
    }
    lower.assign(mSizeIndex(q), 1.001e18);
    for (INT4 r = 0; r < n; ++r) {
        if (!inFit[mSizeIndex(r)])
            continue;
        const double T = mIsMissingValue(total) ? amount[mSizeIndex(r)] : total;
        for (INT4 i = 0; i < q; ++i) {
            const double x = components[mSizeIndex(i)][mSizeIndex(r)];
            if (x < 0.0) {
                mPutErrorLine(mStringText(MSG_COMPONENT_VALUES_CANNOT_BE_NEGATIVE));
                return false;
            }
            lower[mSizeIndex(i)] = std::min(lower[mSizeIndex(i)], x / T);
        }
    }
    sumLower = std::accumulate(lower.begin(), lower.end(), 0.0);
    return true;
}

namespace {

// One fit of mFitMixtureRegression: its data, the fit being filled and what its steps share.
struct MixFitWork {
    MixFitWork(const MixRegData& data, MixRegFit& fit) : d(data), f(fit) {}
    const MixRegData& d;
    MixRegFit& f;
    INT4 q = 0, k = 0, n = 0;              // components, responses, rows
    std::vector<bool> predictorsComplete;  // rows whose predictors are all present
    INT4 units = 1;                        // of the design rows (mMixDesignRow)
    std::vector<MixTerm> terms;            // the model's terms, after a selection
    std::vector<std::vector<double>> rows; // design rows of the rows with complete predictors
    std::vector<INT4> fitRows;             // the rows in the fit
    std::size_t N = 0;                     // their number
    INT4 b = 0;                            // block columns
    std::vector<INT4> keptColumns;         // design columns kept
    INT4 m = 0;                            // their number
    IncrementalQR qr{0};                   // the fit without a constant over the kept columns
    std::vector<std::vector<double>> X;    // the kept columns over the rows in the fit
    std::vector<double> cvalue;            // the diagonal of the kept columns' (X'X)^-1
    INT4 K = 0;                            // sources
    std::vector<INT4> groupOf;             // the pure-error group of each row in the fit
    std::vector<double> leverage;          // of each row in the fit, for PRESS
    bool leverageOne = false;              // a row in the fit has leverage 1

    // Design column j (blocks, then terms) over the rows in the fit.
    std::vector<double> column(INT4 j) const {
        std::vector<double> c(N);
        for (std::size_t i = 0; i < N; ++i)
            c[i] = rows[mSizeIndex(fitRows[i])][mSizeIndex(j)];
        return c;
    }

    INT4 sourceOf(INT4 code) const {
        return static_cast<INT4>(std::lower_bound(f.sources.begin(), f.sources.end(), code) -
                                 f.sources.begin());
    }

    // The analysis model: the constant, the blocks and the kept terms after the first, without
    // the terms of code `skipCode`; with the code of each column taken.
    std::pair<IncrementalQR, std::vector<INT4>> analysisColumns(INT4 skipCode) const {
        IncrementalQR a(N);
        a.add(std::vector<double>(N, 1.0), 0.0);
        std::vector<INT4> codes = {b > 0 ? 1 : 2};
        for (INT4 j = 0; j < m; ++j) {
            if (j == b)
                continue; // the first term (the first component's linear term) stands aside
            if (f.codes[mSizeIndex(j)] == skipCode)
                continue;
            if (a.add(X[mSizeIndex(j)], kDependence))
                codes.push_back(f.codes[mSizeIndex(j)]);
        }
        return std::make_pair(std::move(a), codes);
    }
};

// Reads which rows take part: the rows whose predictors are all present, and of those the rows
// in the fit, whose responses are all present too.
void readFitRows(MixFitWork& w) {
    const MixRegData& d = w.d;
    MixRegFit& f = w.f;
    const INT4 n = w.n, k = w.k;
    f.inFit.assign(mSizeIndex(n), false);
    w.predictorsComplete.assign(mSizeIndex(n), true);
    for (INT4 r = 0; r < n; ++r) {
        INT4 missingResponses = 0;
        for (const auto& y : d.responses)
            missingResponses += r >= static_cast<INT4>(y.size()) || mIsMissingValue(y[mSizeIndex(r)]) ? 1 : 0;
        bool complete = true;
        for (const auto& c : d.components)
            complete = complete && r < static_cast<INT4>(c.size()) && !mIsMissingValue(c[mSizeIndex(r)]);
        for (const auto& p : d.processCoded)
            complete = complete && r < static_cast<INT4>(p.size()) && !mIsMissingValue(p[mSizeIndex(r)]);
        if (!d.amount.empty())
            complete = complete && r < static_cast<INT4>(d.amount.size()) &&
                       !mIsMissingValue(d.amount[mSizeIndex(r)]);
        if (d.blockCount > 0)
            complete =
                complete && r < static_cast<INT4>(d.blockLevel.size()) && d.blockLevel[mSizeIndex(r)] > 0;
        w.predictorsComplete[mSizeIndex(r)] = complete;
        f.inFit[mSizeIndex(r)] = complete && missingResponses == 0;
        if (complete && missingResponses > 0 && missingResponses < k && k >= 2)
            f.missingPattern = true;
        f.leftOut += f.inFit[mSizeIndex(r)] ? 0 : 1;
    }
}

// Checks the number of blocks and the amounts' levels (2 to 5, positive) and takes their mean;
// false after the error was reported.
bool checkBlocksAndAmounts(MixFitWork& w) {
    const MixRegData& d = w.d;
    MixRegFit& f = w.f;
    if (d.blockCount > 0 && (d.blockCount < 2 || d.blockCount > 64)) {
        mPutErrorLine(mStringText(MSG_BLOCKING_COLUMN_MUST_HAVE_2_64_LEVELS));
        return false;
    }
    if (!d.amount.empty()) {
        std::set<double> levels;
        for (INT4 r = 0; r < w.n; ++r)
            if (f.inFit[mSizeIndex(r)])
                levels.insert(d.amount[mSizeIndex(r)]);
        if (levels.size() < 2 || levels.size() > 5) {
            mQueueMessage(MSG_AMOUNT_LEVELS, ERROR_MSG);
            return false;
        }
        for (double a : levels)
            if (a <= 0.0) {
                mPutErrorLine(mStringText(MSG_MIXTURE_AMOUNT_VALUES_MUST_BE_POSITIVE));
                return false;
            }
        f.meanAmount =
            std::accumulate(levels.begin(), levels.end(), 0.0) / static_cast<double>(levels.size());
    }
    return true;
}

// Computes the design rows of every row with complete predictors for the current terms; false
// when a row in the fit meets an inverse term at a zero component.
bool computeDesignRows(MixFitWork& w) {
    const MixRegData& d = w.d;
    for (INT4 r = 0; r < w.n; ++r) {
        w.rows[mSizeIndex(r)].clear();
        if (!w.predictorsComplete[mSizeIndex(r)])
            continue;
        // Rows outside the fit are only evaluated; a zero component there is no error.
        if (!w.f.inFit[mSizeIndex(r)]) {
            bool zero = false;
            for (const MixTerm& term : w.terms)
                zero = zero || (term[0] < 0 && d.components[mSizeIndex(-term[0] - 1)][mSizeIndex(r)] <= 0.0);
            if (zero)
                continue;
        }
        if (!mMixDesignRow(d, w.f, r, w.units, w.terms, w.rows[mSizeIndex(r)]))
            return false;
    }
    return true;
}

// Selects the terms by the data's method (stepwise, forward or backward) on the first response
// and computes the design rows of those kept; false as computeDesignRows.
bool selectTerms(MixFitWork& w) {
    const std::size_t N = w.N;
    std::vector<double> y(N);
    for (std::size_t i = 0; i < N; ++i)
        y[i] = w.d.responses[0][mSizeIndex(w.fitRows[i])];
    std::vector<std::vector<double>> columns;
    for (std::size_t j = 0; j < static_cast<std::size_t>(w.b) + w.terms.size(); ++j) {
        std::vector<double> c(N);
        for (std::size_t i = 0; i < N; ++i)
            c[i] = w.rows[mSizeIndex(w.fitRows[i])][j];
        columns.push_back(std::move(c));
    }
    std::vector<bool> keepTerm;
    mMixSelectTerms(w.d, w.b, columns, y, w.f.selection, keepTerm);
    std::vector<MixTerm> kept;
    for (std::size_t j = 0; j < w.terms.size(); ++j)
        if (keepTerm[j])
            kept.push_back(w.terms[j]);
    w.terms = kept;
    return computeDesignRows(w);
}

// Screens the design columns for dependence: the constant first, then the blocks and the terms
// after the first (the constant stands in for the first linear term). A dependent term is left
// out (`keep`); a dependent block column or first-order term is an error, reported (false).
bool screenDependentTerms(const MixFitWork& w, const std::vector<std::string>* names,
                          std::vector<bool>& keep) {
    const MixRegData& d = w.d;
    const std::size_t N = w.N;
    const INT4 b = w.b;
    const INT4 t = static_cast<INT4>(w.terms.size());
    // (the tolerances compare squared shares; the QR compares the shares themselves)
    const double dependence = std::sqrt(d.dependence > -1.0 ? std::max(d.dependence, 0.0) : kMixDependence);
    const double constantShare = std::sqrt(d.constant > -1.0 ? std::max(d.constant, 0.0) : kMixConstant);
    IncrementalQR check(N);
    check.add(std::vector<double>(N, 1.0), kDependence);
    keep.assign(mSizeIndex(t), true);
    auto reason = [&](const std::vector<double>& c) {
        if (std::all_of(c.begin(), c.end(), [](double v) { return v == 0.0; }))
            return 1;
        IncrementalQR constant(N);
        constant.add(std::vector<double>(N, 1.0), kDependence);
        return constant.residualShare(c) <= constantShare ? 2 : 3;
    };
    for (INT4 j = 0; j < b + t; ++j) {
        if (j == b)
            continue; // the first term
        const std::vector<double> c = w.column(j);
        const INT4 why = reason(c);
        if (why == 3 && check.add(c, dependence))
            continue;
        if (j < b) {
            mQueueMessage(why == 3   ? MSG_BLOCKS_CORRELATED
                          : why == 2 ? MSG_BLOCKS_CONSTANT
                                     : MSG_BLOCKS_ALL_ZERO,
                          ERROR_MSG);
            return false;
        }
        const MixTerm& term = w.terms[mSizeIndex(j - b)];
        if (mMixTermCode(term) == 2) {
            const INT4 component = term[0];
            const std::string name = names != nullptr && mSizeIndex(component - 1) < names->size()
                                         ? (*names)[mSizeIndex(component - 1)]
                                         : "";
            const INT4 text = why == 3   ? MSG_COMPONENT_IS_HIGHLY_CORRELATED
                              : why == 2 ? MSG_COMPONENT_IS_ESSENTIALLY_CONSTANT
                                         : MSG_COMPONENT_HAS_ALL_VALUES_0;
            mPutErrorLine(mFormatMessagePlaceholders(mStringText(text), {name}));
            return false;
        }
        keep[mSizeIndex(j - b)] = false;
    }
    if (t - std::count(keep.begin(), keep.end(), false) > 1000) {
        mPutErrorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_TERMS_ALLOWED_IS_1000));
        return false;
    }
    return true;
}

// Computes the fit without a constant over the block columns and the kept terms: their QR
// factorization, the diagonal of (X'X)^-1 and the variance inflation factors; false after "cannot
// solve" was reported.
bool computeKeptFit(MixFitWork& w, const std::vector<bool>& keep) {
    MixRegFit& f = w.f;
    const INT4 b = w.b;
    const INT4 t = static_cast<INT4>(w.terms.size());
    for (INT4 j = 0; j < b; ++j) {
        w.keptColumns.push_back(j);
        f.codes.push_back(1);
    }
    for (INT4 j = 0; j < t; ++j) {
        if (keep[mSizeIndex(j)]) {
            f.keptTerms.push_back(w.terms[mSizeIndex(j)]);
            w.keptColumns.push_back(b + j);
            f.codes.push_back(mMixTermCode(w.terms[mSizeIndex(j)]));
        } else {
            f.removedTerms.push_back(w.terms[mSizeIndex(j)]);
        }
    }
    w.m = static_cast<INT4>(w.keptColumns.size());
    const INT4 m = w.m;
    w.qr = IncrementalQR(w.N);
    for (INT4 j : w.keptColumns) {
        w.X.push_back(w.column(j));
        if (!w.qr.add(w.X.back(), 0.0)) {
            mQueueMessage(MSG_CANNOT_SOLVE, ERROR_MSG);
            return false;
        }
    }
    w.cvalue.assign(mSizeIndex(m), 0.0);
    f.vif.assign(mSizeIndex(m), 0.0);
    for (INT4 j = 0; j < m; ++j) {
        std::vector<double> e(mSizeIndex(m), 0.0);
        e[mSizeIndex(j)] = 1.0;
        const std::vector<double> v = w.qr.solveTransposed(e); // row j of R^-1 ... as R' v = e_j
        double c = 0.0;
        for (double x : v)
            c += x * x;
        w.cvalue[mSizeIndex(j)] = c;
        double ss = 0.0;
        for (double x : w.X[mSizeIndex(j)])
            ss += x * x;
        f.vif[mSizeIndex(j)] = ss * c;
    }
    return true;
}

// Groups the rows in the fit by equal settings (components, process variables, amount, block),
// for the pure error.
void groupEqualSettings(MixFitWork& w) {
    const MixRegData& d = w.d;
    w.groupOf.assign(w.N, -1);
    std::vector<INT4> representatives;
    for (std::size_t i = 0; i < w.N; ++i) {
        const INT4 r = w.fitRows[i];
        for (std::size_t g = 0; g < representatives.size() && w.groupOf[i] < 0; ++g) {
            const INT4 s = representatives[g];
            bool same = true;
            for (INT4 c = 0; c < w.q && same; ++c)
                same = mCompareWithTolerance(d.components[mSizeIndex(c)][mSizeIndex(r)],
                                             d.components[mSizeIndex(c)][mSizeIndex(s)]) == 0;
            for (const auto& p : d.processCoded)
                same = same && p[mSizeIndex(r)] == p[mSizeIndex(s)];
            if (!d.amount.empty())
                same = same && mCompareWithTolerance(d.amount[mSizeIndex(r)], d.amount[mSizeIndex(s)]) == 0;
            if (d.blockCount > 0)
                same = same && d.blockLevel[mSizeIndex(r)] == d.blockLevel[mSizeIndex(s)];
            if (same)
                w.groupOf[i] = static_cast<INT4>(g);
        }
        if (w.groupOf[i] < 0) {
            w.groupOf[i] = static_cast<INT4>(representatives.size());
            representatives.push_back(r);
        }
    }
    w.f.groups = static_cast<INT4>(representatives.size());
}

// Computes the sources (the kept columns' distinct codes) and the degrees of freedom: one per
// source, then error, lack of fit, pure error, total and the regression without the blocks.
void computeDegreesOfFreedom(MixFitWork& w) {
    MixRegFit& f = w.f;
    std::set<INT4> distinct(f.codes.begin(), f.codes.end());
    f.sources.assign(distinct.begin(), distinct.end());
    w.K = static_cast<INT4>(f.sources.size());
    const INT4 K = w.K;
    f.df.assign(mSizeIndex(K + 5), 0);
    for (INT4 code : f.codes)
        ++f.df[mSizeIndex(w.sourceOf(code))];
    if (distinct.count(2) != 0)
        --f.df[mSizeIndex(w.sourceOf(2))];
    groupEqualSettings(w);
    const INT4 dfTotal = static_cast<INT4>(w.N) - 1;
    INT4 sumSources = 0;
    for (INT4 s = 0; s < K; ++s)
        sumSources += f.df[mSizeIndex(s)];
    f.df[mSizeIndex(K + 3)] = dfTotal;
    f.df[mSizeIndex(K + 2)] = static_cast<INT4>(w.N) - f.groups;
    f.df[mSizeIndex(K)] = dfTotal - sumSources;
    f.df[mSizeIndex(K + 1)] = f.df[mSizeIndex(K)] - f.df[mSizeIndex(K + 2)];
    f.df[mSizeIndex(K + 4)] = dfTotal - f.df[mSizeIndex(K)] - (w.b > 0 ? w.b : 0);
}

// Computes the leverages of the rows in the fit, for PRESS.
void computeLeverages(MixFitWork& w) {
    w.leverage.assign(w.N, 0.0);
    w.leverageOne = false;
    for (std::size_t i = 0; i < w.N; ++i) {
        std::vector<double> x(mSizeIndex(w.m));
        for (INT4 j = 0; j < w.m; ++j)
            x[mSizeIndex(j)] = w.X[mSizeIndex(j)][i];
        const auto v = w.qr.solveTransposed(x);
        double h = 0.0;
        for (double e : v)
            h += e * e;
        w.leverage[i] = h;
        if (mCompareWithTolerance(h, 1.0) != 2)
            w.leverageOne = true;
    }
}

// Fits one response: its coefficients, sequential and adjusted sums of squares with lack of fit
// and pure error, PRESS, S and the R-squared values, computed on the standardized response and
// given back in its units. `full` is the analysis model of every kept column.
MixRegResponse fitResponse(const MixFitWork& w, INT4 rsp,
                           const std::pair<IncrementalQR, std::vector<INT4>>& full) {
    const MixRegFit& f = w.f;
    const std::size_t N = w.N;
    const INT4 K = w.K, m = w.m, b = w.b;
    const INT4 dfE = f.df[mSizeIndex(K)];
    MixRegResponse R;
    const auto& yAll = w.d.responses[mSizeIndex(rsp)];
    std::vector<double> y(N);
    double sum = 0.0;
    for (std::size_t i = 0; i < N; ++i)
        sum += y[i] = yAll[mSizeIndex(w.fitRows[i])];
    R.offset = sum / static_cast<double>(N);
    double ss = 0.0;
    for (double v : y)
        ss += (v - R.offset) * (v - R.offset);
    R.scale = ss > 1e-30 && N > 1 ? std::sqrt(ss / static_cast<double>(N - 1)) : 1.0;
    std::vector<double> z(N); // standardized
    for (std::size_t i = 0; i < N; ++i)
        z[i] = (y[i] - R.offset) / R.scale;
    // Coefficients.
    std::vector<double> qz = z;
    w.qr.apply(qz);
    std::vector<double> bstd = w.qr.solve(std::vector<double>(qz.begin(), qz.begin() + m));
    double rssStd = 0.0;
    for (std::size_t i = static_cast<std::size_t>(m); i < N; ++i)
        rssStd += qz[i] * qz[i];
    // Sequential sums of squares (standardized scale, then back to units).
    R.seqSS.assign(mSizeIndex(K + 5), 0.0);
    R.adjSS.assign(mSizeIndex(K + 5), 0.0);
    R.adjMS.assign(mSizeIndex(K + 5), 0.0);
    {
        std::vector<double> a = z;
        full.first.apply(a);
        for (std::size_t j = 0; j < full.second.size(); ++j)
            R.seqSS[mSizeIndex(w.sourceOf(full.second[j]))] += a[j] * a[j];
    }
    const double scale2 = R.scale * R.scale;
    double rss = rssStd;
    double total = 0.0;
    for (double v : z)
        total += v * v;
    if (rss < 1e-24 * total)
        rss = 0.0;
    // Pure error.
    std::vector<double> gsum(mSizeIndex(f.groups), 0.0), gcount(mSizeIndex(f.groups), 0.0);
    for (std::size_t i = 0; i < N; ++i) {
        gsum[mSizeIndex(w.groupOf[i])] += z[i];
        gcount[mSizeIndex(w.groupOf[i])] += 1.0;
    }
    double pe = 0.0;
    for (std::size_t i = 0; i < N; ++i) {
        const double mean = gsum[mSizeIndex(w.groupOf[i])] / gcount[mSizeIndex(w.groupOf[i])];
        pe += (z[i] - mean) * (z[i] - mean);
    }
    R.seqSS[mSizeIndex(K)] = rss;
    R.seqSS[mSizeIndex(K + 2)] = pe;
    R.seqSS[mSizeIndex(K + 1)] = rss - pe;
    double regression = 0.0;
    for (INT4 s = 0; s < K; ++s)
        regression += R.seqSS[mSizeIndex(s)];
    R.seqSS[mSizeIndex(K + 3)] = regression + rss;
    R.seqSS[mSizeIndex(K + 4)] = regression - (b > 0 ? R.seqSS[0] : 0.0);
    // Adjusted sums of squares: each source last.
    for (INT4 s = 0; s < K; ++s) {
        if (f.df[mSizeIndex(s)] <= 0)
            continue;
        auto reduced = w.analysisColumns(f.sources[mSizeIndex(s)]);
        std::vector<double> a = z;
        reduced.first.apply(a);
        double rssReduced = 0.0;
        for (std::size_t i = reduced.first.size(); i < N; ++i)
            rssReduced += a[i] * a[i];
        R.adjSS[mSizeIndex(s)] = std::max(0.0, rssReduced - rss);
        R.adjMS[mSizeIndex(s)] = R.adjSS[mSizeIndex(s)] / f.df[mSizeIndex(s)];
    }
    for (INT4 e = K; e < K + 5; ++e) {
        R.adjSS[mSizeIndex(e)] = R.seqSS[mSizeIndex(e)];
        R.adjMS[mSizeIndex(e)] = f.df[mSizeIndex(e)] > 0 ? R.seqSS[mSizeIndex(e)] / f.df[mSizeIndex(e)] : 0.0;
    }
    for (auto* v : {&R.seqSS, &R.adjSS, &R.adjMS})
        for (double& x : *v)
            x *= scale2;
    const double rssUnits = R.seqSS[mSizeIndex(K)], totalSS = R.seqSS[mSizeIndex(K + 3)];
    // PRESS.
    R.press = 0.0;
    for (std::size_t i = 0; i < N; ++i) {
        double fitStd = 0.0;
        for (INT4 j = 0; j < m; ++j)
            fitStd += bstd[mSizeIndex(j)] * w.X[mSizeIndex(j)][i];
        const double e = (z[i] - fitStd) * R.scale;
        if (!w.leverageOne)
            R.press += (e / (1.0 - w.leverage[i])) * (e / (1.0 - w.leverage[i]));
    }
    if (w.leverageOne)
        R.press = kMissingValue;
    else if (R.press <= 1e-12)
        R.press = 0.0;
    R.s = dfE > 0 ? std::sqrt(rssUnits / dfE) : kMissingValue;
    if (dfE <= 0 || totalSS <= 1e-12) {
        R.rsq = R.rsqAdj = R.rsqPred = kMissingValue;
    } else {
        R.rsq = (1.0 - rssUnits / totalSS) * 100.0;
        R.rsqPred = mIsMissingValue(R.press) ? kMissingValue : (1.0 - R.press / totalSS) * 100.0;
        if (!mIsMissingValue(R.rsqPred) && R.rsqPred <= 1e-12)
            R.rsqPred = 0.0;
        R.rsqAdj = (1.0 - R.s * R.s / (totalSS / f.df[mSizeIndex(K + 3)])) * 100.0;
        if (R.rsqAdj <= 1e-12)
            R.rsqAdj = 0.0;
    }
    // Coefficients in the response's units.
    R.coef.assign(mSizeIndex(m), 0.0);
    R.se.assign(mSizeIndex(m), kMissingValue);
    for (INT4 j = 0; j < m; ++j) {
        R.coef[mSizeIndex(j)] =
            bstd[mSizeIndex(j)] * R.scale + (f.codes[mSizeIndex(j)] == 2 ? R.offset : 0.0);
        if (dfE > 0)
            R.se[mSizeIndex(j)] = std::sqrt(w.cvalue[mSizeIndex(j)] * rssUnits / dfE);
    }
    return R;
}

// Computes the per-observation statistics of response `rsp` (fit, residuals, leverage, Cook's
// distance, DFITS, SE of fit) for every row with design values.
void computeObservationStatistics(const MixFitWork& w, INT4 rsp, MixRegResponse& O) {
    const INT4 m = w.m, n = w.n;
    const INT4 dfE = w.f.df[mSizeIndex(w.K)];
    const auto& yAll = w.d.responses[mSizeIndex(rsp)];
    for (auto* v : {&O.fit, &O.residual, &O.sresid, &O.tresid, &O.cook, &O.dfits, &O.leverage, &O.seFit})
        v->assign(mSizeIndex(n), kMissingValue);
    for (INT4 r = 0; r < n; ++r) {
        if (w.rows[mSizeIndex(r)].empty())
            continue;
        std::vector<double> x(mSizeIndex(m));
        for (INT4 j = 0; j < m; ++j)
            x[mSizeIndex(j)] = w.rows[mSizeIndex(r)][mSizeIndex(w.keptColumns[mSizeIndex(j)])];
        double fitValue = 0.0;
        for (INT4 j = 0; j < m; ++j)
            fitValue += O.coef[mSizeIndex(j)] * x[mSizeIndex(j)];
        const auto v = w.qr.solveTransposed(x);
        double h = 0.0;
        for (double e : v)
            h += e * e;
        const double S = dfE > 0 ? O.s : 0.0;
        const double yv = r < static_cast<INT4>(yAll.size()) ? yAll[mSizeIndex(r)] : kMissingValue;
        O.fit[mSizeIndex(r)] = fitValue;
        O.residual[mSizeIndex(r)] = mIsMissingValue(yv) ? kMissingValue : yv - fitValue;
        O.leverage[mSizeIndex(r)] = dfE == 0 && S <= 1e-12 ? kMissingValue : h;
        O.seFit[mSizeIndex(r)] = S * std::sqrt(h);
        double var = S * S - O.seFit[mSizeIndex(r)] * O.seFit[mSizeIndex(r)];
        if (var <= S * S * 1e-12)
            var = 0.0;
        const double sr = std::sqrt(var);
        const bool srMissing = sr < 1e-12 * O.scale;
        const double rr = mIsMissingValue(O.residual[mSizeIndex(r)]) || srMissing
                              ? kMissingValue
                              : O.residual[mSizeIndex(r)] / sr;
        O.sresid[mSizeIndex(r)] = rr;
        if (mIsMissingValue(rr))
            continue;
        const double sign = O.residual[mSizeIndex(r)] < 0.0 ? -1.0 : 1.0;
        const double dd = dfE;
        if (h >= 0.999) {
            O.tresid[mSizeIndex(r)] = O.dfits[mSizeIndex(r)] = 10000.0 * sign;
            O.cook[mSizeIndex(r)] = 10000.0;
        } else if (rr * rr >= dd - 100.0 * 1e-12 * dd) {
            O.tresid[mSizeIndex(r)] = O.dfits[mSizeIndex(r)] = 10000.0 * sign;
            O.cook[mSizeIndex(r)] = rr * rr * h / ((1.0 - h) * m);
        } else {
            const double tt = rr * std::sqrt(std::max(0.0, (dd - 1.0) / (dd - rr * rr)));
            O.tresid[mSizeIndex(r)] = tt;
            O.cook[mSizeIndex(r)] = rr * rr * h / ((1.0 - h) * m);
            O.dfits[mSizeIndex(r)] = tt * std::sqrt(h / (1.0 - h));
        }
    }
}

// Computes the coefficients of a pseudocomponent fit converted to proportions, each group of
// terms with a component part (by its process or amount factor) refitted on points of the plane
// of the proportions, away from the vertices; a group that does not convert exactly makes the
// model not hierarchical. False after an internal error was reported.
bool convertPseudocomponentCoefficients(MixFitWork& w) {
    MixRegFit& f = w.f;
    const INT4 b = w.b, m = w.m, q = w.q;
    std::map<INT4, std::vector<INT4>> groups; // group -> kept columns with a component part
    for (INT4 j = b; j < m; ++j) {
        const MixTerm& term = f.keptTerms[mSizeIndex(j - b)];
        const INT4 kind = mMixTermKind(term);
        if (kind == 9) {
            mPutInternalError("MIXREG  ", "163267");
            return false;
        }
        if (kind != 0)
            groups[term[4]].push_back(j);
    }
    // Points on the plane of the proportions, away from the vertices.
    std::vector<std::vector<double>> points;
    std::uint64_t state = 88172645463325252ull;
    auto uniform = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    const double D = 1.0 - f.sumLower;
    for (auto& [group, cols] : groups) {
        const std::size_t count = cols.size();
        const std::size_t P = 4 * count + 20;
        points.clear();
        for (std::size_t p = 0; p < P; ++p) {
            std::vector<double> x(mSizeIndex(q));
            double s = 0.0;
            for (double& v : x)
                s += v = 0.05 + uniform();
            for (double& v : x)
                v /= s;
            points.push_back(x);
        }
        IncrementalQR pq(P);
        std::vector<std::vector<double>> M;
        bool ok = true;
        for (INT4 j : cols) {
            std::vector<double> c(P);
            for (std::size_t p = 0; p < P; ++p)
                termValue(f.keptTerms[mSizeIndex(j - b)], points[p], c[p]);
            ok = ok && pq.add(c, 1e-10);
            M.push_back(c);
        }
        for (auto& R : f.responses) {
            std::vector<double> target(P, 0.0);
            for (std::size_t p = 0; p < P; ++p) {
                std::vector<double> zz(mSizeIndex(q));
                for (INT4 i = 0; i < q; ++i)
                    zz[mSizeIndex(i)] = (points[p][mSizeIndex(i)] - f.lower[mSizeIndex(i)]) / D;
                for (INT4 j : cols) {
                    double v = 0.0;
                    termValue(f.keptTerms[mSizeIndex(j - b)], zz, v);
                    target[p] += R.coef[mSizeIndex(j)] * v;
                }
            }
            if (!ok) {
                f.hierarchical = false;
                continue;
            }
            std::vector<double> a = target;
            pq.apply(a);
            const auto c = pq.solve(std::vector<double>(a.begin(), a.begin() + static_cast<long>(count)));
            double residual = 0.0, scaleTarget = 0.0;
            for (std::size_t i = count; i < P; ++i)
                residual += a[i] * a[i];
            for (double v : target)
                scaleTarget += v * v;
            if (std::sqrt(residual) > 1e-8 * (std::sqrt(scaleTarget) + 1e-300))
                f.hierarchical = false;
            for (std::size_t i = 0; i < count; ++i)
                R.converted[mSizeIndex(cols[i])] = c[i];
        }
    }
    return true;
}

// Computes the coefficients of proportions converted to amounts of a common total other than 1.
void convertProportionCoefficients(MixFitWork& w) {
    MixRegFit& f = w.f;
    for (auto& R : f.responses)
        for (INT4 j = w.b; j < w.m; ++j) {
            const INT4 kind = mMixTermKind(f.keptTerms[mSizeIndex(j - w.b)]);
            if (kind == 9)
                R.converted[mSizeIndex(j)] *= f.total;
            else if (kind >= 2)
                R.converted[mSizeIndex(j)] /= std::pow(f.total, termOrder(kind));
        }
}

} // namespace

bool mFitMixtureRegression(const MixRegData& d, MixRegFit& f, std::vector<std::string>* names) {
    f = MixRegFit{};
    MixFitWork w(d, f);
    w.q = static_cast<INT4>(d.components.size());
    w.k = static_cast<INT4>(d.responses.size());
    w.n = static_cast<INT4>(d.responses[0].size());
    f.n = w.n;
    readFitRows(w);
    const INT4 nFit = w.n - f.leftOut;
    if (nFit < w.q) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return false;
    }
    if (!mMixTotalsAndLowerBounds(d.components, d.amount, f.inFit, f.total, f.lower, f.sumLower))
        return false;
    if (!checkBlocksAndAmounts(w))
        return false;
    f.pseudo = d.pseudo && f.sumLower != 0.0;
    w.units = f.pseudo ? 2 : 1;
    // Design rows of every row with complete predictors.
    w.terms = d.terms;
    w.rows.resize(mSizeIndex(w.n));
    if (!computeDesignRows(w))
        return false;
    for (INT4 r = 0; r < w.n; ++r)
        if (f.inFit[mSizeIndex(r)])
            w.fitRows.push_back(r);
    w.N = w.fitRows.size();
    w.b = d.blockCount >= 2 ? d.blockCount - 1 : 0;
    if (d.method != 0 && !selectTerms(w))
        return false;
    std::vector<bool> keep;
    if (!screenDependentTerms(w, names, keep) || !computeKeptFit(w, keep))
        return false;
    computeDegreesOfFreedom(w);
    const auto full = w.analysisColumns(-1000);
    computeLeverages(w);
    for (INT4 rsp = 0; rsp < w.k; ++rsp) {
        f.responses.push_back(fitResponse(w, rsp, full));
        computeObservationStatistics(w, rsp, f.responses.back());
    }
    // Converted coefficients: pseudocomponents to proportions, then proportions to amounts.
    for (auto& R : f.responses)
        R.converted = R.coef;
    if (f.pseudo && !convertPseudocomponentCoefficients(w))
        return false;
    if (d.amount.empty() && !mIsMissingValue(f.total) && f.total != 1.0)
        convertProportionCoefficients(w);
    return true;
}
