#include "stats/glm/glm_comparisons.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "columns/comparison_critical_values.h"
#include "columns/field_formats.h"
#include "columns/levels.h"
#include "numeric/critical_values.h"
#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "stats/anova/anova_text.h"
#include "stats/anova/level_intervals.h"
#include "stats/glm/glm_means.h"
#include "stats/glm/glm_tables.h"
#include "stats/glm/interval_plot.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_storage.h"
#include "stats/multivariate/factor.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char* const kPairNames[3] = {"Bonferroni", "Sidak", "Tukey"};
const char* const kControlNames[3] = {"Bonferroni", "Sidak", "Dunnett"};

double tQuantile(double p, INT4 df, INT4 mode) {
    double q = 0.0;
    mTQuantile(p, df, mode, q);
    return q;
}

double tProbability(double t, INT4 df, INT4 mode) {
    double p = 0.0;
    mStudentTProbability(t, static_cast<double>(df), mode, p);
    return p;
}

// A term cannot be compared when one of its factors is random or shares a model term with a
// random factor.
bool eligible(const GlmModel& model, const GlmTerm& t) {
    INT4 randomMask = 0;
    for (const GlmFactorLevels& L : model.levels)
        if (L.mainTerm < 0)
            randomMask |= model.terms[static_cast<std::size_t>(-L.mainTerm - 1)].crossed;
    if ((t.full & randomMask) != 0)
        return false;
    for (const GlmTerm& u : model.terms)
        if ((u.full & t.full) != 0 && (u.full & randomMask) != 0)
            return false;
    return true;
}

// The code of each used row's level among all the distinct values of the factor's column.
std::vector<INT4> columnCodes(const GlmModel& model, INT4 f) {
    const GlmFactorLevels& L = model.levels[static_cast<std::size_t>(f)];
    std::vector<INT4> codes(static_cast<std::size_t>(model.rows), 1);
    INT4 k = 0, table = 0;
    const INT4 zero = 0, one = 1;
    mGetLevels(L.offset, model.rows, L.column, zero, nullptr, one, one, codes.data(), k, table, g_CellStore);
    return codes;
}

// The control cell of a CONT term: the levels LEVE named, or the term's first cell.
bool controlCell(const GlmModel& model, GlmComparedTerm& ct, INT4 termIndex) {
    const GlmComparisonRequests& c = g_GlmState.comparisons;
    ct.control = 0;
    if (c.i4CtrlLevelsGiven == 0)
        return true;
    INT4 before = 0;
    for (INT4 i = 1; i < termIndex + 1; ++i)
        before += mModelInteger(c.i4CtrlTermFactorCtAt, i);
    const INT4 count = mModelInteger(c.i4CtrlTermFactorCtAt, termIndex + 1);
    std::vector<INT4> wanted(model.levels.size(), 0);
    for (INT4 i = 1; i <= count; ++i) {
        const INT4 column = mModelInteger(c.i4CtrlFactorColumnAt, before + i);
        for (std::size_t f = 0; f < model.levels.size(); ++f)
            if (model.factors[f] == column)
                wanted[f] = mModelInteger(c.i4CtrlLevelsAt, before + i);
    }
    // Our level codes of the wanted column codes.
    std::vector<INT4> ours(model.levels.size(), 0);
    for (std::size_t f = 0; f < model.levels.size(); ++f) {
        if (wanted[f] == 0)
            continue;
        const std::vector<INT4> codes = columnCodes(model, static_cast<INT4>(f));
        for (INT4 row = 1; row <= model.rows; ++row)
            if (model.used[static_cast<std::size_t>(row - 1)] &&
                codes[static_cast<std::size_t>(row - 1)] == wanted[f])
                ours[f] = model.levels[f].codes[static_cast<std::size_t>(row - 1)];
    }
    for (std::size_t j = 0; j < ct.cells.size(); ++j) {
        bool same = true;
        for (std::size_t f = 0; f < model.levels.size(); ++f)
            if (wanted[f] != 0 && ct.cells[j][f] != ours[f])
                same = false;
        if (same) {
            ct.control = static_cast<INT4>(j);
            return true;
        }
    }
    return false;
}

// Dunnett's lambda: for two comparisons the root of their correlation, for more the loadings of
// a one-factor maximum-likelihood fit of the correlations.
std::vector<double> lambdas(const std::vector<std::vector<double>>& Z) {
    const std::size_t m = Z.size();
    std::vector<double> C(m * m, 0.0);
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < m; ++j) {
            double s = 0.0;
            for (std::size_t k = 0; k < Z[i].size(); ++k)
                s += Z[i][k] * Z[j][k];
            C[i + j * m] = s;
        }
    if (m == 2)
        return {std::sqrt(std::fabs(C[1])), std::sqrt(std::fabs(C[1]))};
    FactorSettings s;
    mResetFactorSettings(s);
    s.factors = 1;
    s.method = FACTOR_ML;
    s.level = 0;
    s.title = false;
    FactorResults r;
    r.p = static_cast<INT4>(m);
    r.m = 1;
    r.R = C;
    r.haveR = true;
    if (!mFitMLFactors(s, r) || r.L.size() < m)
        return {};
    std::vector<double> out(r.L.begin(), r.L.begin() + static_cast<std::ptrdiff_t>(m));
    for (double& v : out)
        v = std::fabs(v);
    return out;
}

std::string nameOf(const GlmModel& model, INT4 column) {
    return mGlmColumnName(model, column);
}

// x in the fixed form with d decimals in w columns, or in the exponent form when it does not fit
// there (the differences of a response near 1E10 were left out, the field blank).
std::string fixed(double x, INT4 w, INT4 d) {
    std::vector<char> field(static_cast<std::size_t>(w));
    mShownFixedField(x, w, d, field.data());
    return std::string(field.data(), static_cast<std::size_t>(w));
}

// A value of a column in its w columns: d decimals, or the exponent form with 4 significant
// digits for a tiny column.
std::string cell(double x, INT4 w, INT4 d, bool tiny) {
    if (!tiny || x == kMissingValue)
        return fixed(x, w, d);
    std::vector<char> field(static_cast<std::size_t>(w));
    mExponentField(x, w, 4, field.data());
    return std::string(field.data(), static_cast<std::size_t>(w));
}

// Decimals of a column of values (missing values, the bounds a one-sided table does not show, are
// passed over).
INT4 columnDecimals(const std::vector<double>& values) {
    std::vector<double> shown;
    for (double v : values)
        if (v != kMissingValue)
            shown.push_back(v);
    double largest = 0.0, smallest = 0.0;
    INT4 decimals = 0;
    const INT4 n = static_cast<INT4>(shown.size()), start = 1;
    mGetColumnDecimals(start, n, largest, smallest, decimals, shown.data());
    return decimals;
}

void glmComparisonsLine(const std::string& s) {
    mLinePutText(s);
    mLineEnd();
}

// The factors of a term for its labels: nesting factors first, then its own, each group in
// factor order.
struct LabelFactors {
    std::vector<INT4> nesting, own;
    std::vector<INT4> widths; // per factor of the model
};

LabelFactors labelFactors(const GlmModel& model, const GlmTerm& t) {
    LabelFactors lf;
    for (std::size_t f = 0; f < model.levels.size(); ++f) {
        if (((t.full >> f) & 1) && !((t.crossed >> f) & 1))
            lf.nesting.push_back(static_cast<INT4>(f));
    }
    lf.own = t.own;
    lf.widths.resize(model.levels.size());
    for (std::size_t f = 0; f < model.levels.size(); ++f) {
        INT4 w = static_cast<INT4>(nameOf(model, model.factors[f]).size());
        for (INT4 code = 1; code <= model.levels[f].total(); ++code)
            w = std::max(w, static_cast<INT4>(mGlmLevelText(model, static_cast<INT4>(f), code).size()));
        lf.widths[f] = w;
    }
    return lf;
}

std::string padRight(const std::string& s, std::size_t w) {
    return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

std::string padLeft(const std::string& s, std::size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

std::string header(const GlmModel& model, const LabelFactors& lf) {
    std::string h;
    if (!lf.nesting.empty()) {
        h += "(";
        for (std::size_t i = 0; i < lf.nesting.size(); ++i) {
            if (i > 0)
                h += " ";
            const INT4 f = lf.nesting[i];
            h += padRight(nameOf(model, model.factors[static_cast<std::size_t>(f)]),
                          static_cast<std::size_t>(lf.widths[static_cast<std::size_t>(f)]));
        }
        h += ")";
    }
    for (std::size_t i = 0; i < lf.own.size(); ++i) {
        if (i > 0)
            h += "*";
        const INT4 f = lf.own[i];
        h += padRight(nameOf(model, model.factors[static_cast<std::size_t>(f)]),
                      static_cast<std::size_t>(lf.widths[static_cast<std::size_t>(f)]));
    }
    return h;
}

std::string rowLabel(const GlmModel& model, const LabelFactors& lf, const std::vector<INT4>& cell) {
    std::string s;
    auto value = [&](INT4 f) {
        return padLeft(mGlmLevelText(model, f, cell[static_cast<std::size_t>(f)]),
                       static_cast<std::size_t>(lf.widths[static_cast<std::size_t>(f)]));
    };
    if (!lf.nesting.empty()) {
        s += " ";
        for (std::size_t i = 0; i < lf.nesting.size(); ++i) {
            if (i > 0)
                s += " ";
            s += value(lf.nesting[i]);
        }
        s += " ";
    }
    for (std::size_t i = 0; i < lf.own.size(); ++i) {
        if (i > 0)
            s += " ";
        s += value(lf.own[i]);
    }
    return s;
}

void heading(bool control, INT4 method, double alpha, bool intervals, INT4 response) {
    const char* name = control ? kControlNames[method] : kPairNames[method];
    if (intervals)
        glmComparisonsLine(std::string(name) + " " + fixed(100.0 * (1.0 - alpha), 4, 1) +
                           "% Simultaneous Confidence Intervals");
    else
        glmComparisonsLine(std::string(name) + " Simultaneous Tests");
    glmComparisonsLine("Response Variable " + aovtext::fullName(response, true));
}

// Lines naming the levels a block is compared with.
void levelLines(const GlmModel& model, const LabelFactors& lf, const std::vector<INT4>& cell, bool control) {
    INT4 w = 0;
    for (INT4 f : lf.nesting)
        w = std::max(w, lf.widths[static_cast<std::size_t>(f)]);
    for (INT4 f : lf.own)
        w = std::max(w, lf.widths[static_cast<std::size_t>(f)]);
    if (control)
        glmComparisonsLine("Comparisons with Control Level");
    std::vector<INT4> all = lf.nesting;
    all.insert(all.end(), lf.own.begin(), lf.own.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const INT4 f = all[i];
        const std::string name = nameOf(model, model.factors[static_cast<std::size_t>(f)]);
        std::string s = control ? padRight(name, static_cast<std::size_t>(w))
                                : padRight(name, static_cast<std::size_t>(std::min(w, 8)))
                                      .substr(0, static_cast<std::size_t>(std::min(w, 8)));
        s += " = " + mGlmLevelText(model, f, cell[static_cast<std::size_t>(f)]);
        if (i + 1 == all.size())
            s += " subtracted from:";
        glmComparisonsLine(s);
    }
    mLineEnd();
}

// One block of comparisons (the indexes into the term's comparisons).
void testsTable(const GlmModel& model, const LabelFactors& lf, const GlmComparedTerm& ct, INT4 method, INT4 r,
                const std::vector<std::size_t>& rows) {
    const std::string h = header(model, lf);
    const std::size_t W = h.size();
    std::vector<double> d, se, t, p;
    for (std::size_t c : rows) {
        d.push_back(ct.D[static_cast<std::size_t>(r)][c]);
        se.push_back(ct.SE[static_cast<std::size_t>(r)][c]);
        t.push_back(ct.T[method][static_cast<std::size_t>(r)][c]);
        p.push_back(ct.P[method][static_cast<std::size_t>(r)][c]);
    }
    const INT4 dd = columnDecimals(d), ds = columnDecimals(se), dt = columnDecimals(t),
               dp = std::min(4, columnDecimals(p));
    const bool tinyD = mGlmTinyValues(d), tinySe = mGlmTinyValues(se);
    glmComparisonsLine("Level" + std::string(W, ' ') + "Difference       SE of             Adjusted");
    glmComparisonsLine(h + "       of Means  Difference   T-Value    P-Value");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t c = rows[i];
        glmComparisonsLine(padRight(rowLabel(model, lf, ct.cells[static_cast<std::size_t>(ct.to[c])]), W) +
                           std::string(6, ' ') + cell(d[i], 9, dd, tinyD) + std::string(3, ' ') +
                           cell(se[i], 9, ds, tinySe) + " " + fixed(t[i], 9, dt) + "  " + fixed(p[i], 9, dp));
    }
    mLineEnd();
}

// Writes the factor header of a term into the current line: each piece goes to a new line when it
// would pass column 79. Returns the columns it used on its last line.
INT4 putHeader(const GlmModel& model, const LabelFactors& lf) {
    std::vector<std::string> pieces;
    auto name = [&](INT4 f) {
        return padRight(nameOf(model, model.factors[static_cast<std::size_t>(f)]),
                        static_cast<std::size_t>(lf.widths[static_cast<std::size_t>(f)]));
    };
    for (std::size_t i = 0; i < lf.nesting.size(); ++i)
        pieces.push_back((i == 0 ? "(" : " ") + name(lf.nesting[i]) +
                         (i + 1 == lf.nesting.size() ? ")" : ""));
    for (std::size_t i = 0; i < lf.own.size(); ++i)
        pieces.push_back((i == 0 ? "" : "*") + name(lf.own[i]));
    INT4 used = 0;
    for (const std::string& piece : pieces) {
        const INT4 n = static_cast<INT4>(piece.size());
        if (used > 0 && used + n > 79) {
            mLineEnd();
            used = 0;
        }
        mLinePutText(piece);
        used += n;
    }
    return used;
}

// Writes a row label padded to W; a label longer than W ends its line and the row continues on the
// next line after W blanks.
void putRowLabel(const std::string& label, std::size_t W) {
    mLinePutText(label);
    if (label.size() > W) {
        mLineEnd();
        mLineSkip(static_cast<INT4>(W));
    } else {
        mLineSkip(static_cast<INT4>(W - label.size()));
    }
}

void intervalsTable(const GlmModel& model, const LabelFactors& lf, const GlmComparedTerm& ct, INT4 method,
                    INT4 r, const std::vector<std::size_t>& rows, bool control, INT4 alternative, double lo,
                    double hi) {
    const std::string h = header(model, lf);
    const INT4 W = static_cast<INT4>(h.size());
    const INT4 kind = control ? 1 : 2;
    const INT4 a = control ? alternative : 0;
    std::vector<double> lower, center, upper;
    for (std::size_t c : rows) {
        lower.push_back(ct.lower[method][static_cast<std::size_t>(r)][c]);
        center.push_back(ct.D[static_cast<std::size_t>(r)][c]);
        upper.push_back(ct.upper[method][static_cast<std::size_t>(r)][c]);
    }
    // one number of decimals for the lower bounds, centres and upper bounds of the table, the
    // most any of the three columns needs: the numbers of a row read alike
    const INT4 d = std::max(
        {a >= 0 ? columnDecimals(lower) : 0, columnDecimals(center), a <= 0 ? columnDecimals(upper) : 0});
    const INT4 dl = d, dc = d, du = d;
    const bool tiny =
        mGlmTinyValues(center) || (a >= 0 && mGlmTinyValues(lower)) || (a <= 0 && mGlmTinyValues(upper));
    const INT4 width = g_OutputState.iOutputWidth;
    const INT4 w = std::clamp(width - 35, 25, 37);
    double minCenter = 1.0E20, maxCenter = -1.0E20;
    for (double v : center) {
        minCenter = std::min(minCenter, v);
        maxCenter = std::max(maxCenter, v);
    }
    if (control)
        mPutIntervalDifferenceTitle(kind, W);
    INT4 T = putHeader(model, lf);
    mPutIntervalColumnTitles(kind, T);
    const bool fits = T + w <= width;
    double t0 = 0.0, step = 1.0, x0 = 0.0;
    INT4 groups = 0, lead = 0;
    // The scale is chosen even when the plot goes below the table; only a fitting one is written here.
    auto scale = [&] {
        mPutIntervalScale(kind, hi, lo, maxCenter, minCenter, lo, w, hi, t0, groups, lead, step, x0);
    };
    if (fits)
        scale();
    mLineEnd();
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        labels.push_back(rowLabel(model, lf, ct.cells[static_cast<std::size_t>(ct.to[rows[i]])]));
        putRowLabel(labels.back(), static_cast<std::size_t>(W));
        if (a >= 0)
            mLinePutText(" " + cell(lower[i], 9, dl, tiny));
        mLinePutText(" " + cell(center[i], 9, dc, tiny));
        if (a <= 0)
            mLinePutText((a == -1 ? "    " : " ") + cell(upper[i], 9, du, tiny));
        if (fits)
            mPutIntervalBar(kind, lower[i], center[i], upper[i], T, step, x0, w);
        mLineEnd();
    }
    if (fits) {
        mPutIntervalAxis(T, lead, groups, w, step, T, t0);
        return;
    }
    mLineEnd();
    INT4 start = putHeader(model, lf);
    mLineSkip(2);
    start += 2;
    scale();
    mLineEnd();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        putRowLabel(labels[i], static_cast<std::size_t>(W));
        mPutIntervalBar(kind, lower[i], center[i], upper[i], start, step, x0, w);
        mLineEnd();
    }
    mPutIntervalAxis(start, lead, groups, w, step, start, t0);
}

} // namespace

bool mComputeGlmComparisons(const GlmModel& model, const GlmFit& fit, bool control, GlmComparisons& out) {
    const GlmComparisonRequests& c = g_GlmState.comparisons;
    out = GlmComparisons{};
    out.control = control;
    const INT4 T = fit.terms, p = fit.p;
    const INT4 df = fit.df[static_cast<std::size_t>(T)];
    INT4 termCount = 0, listAt = 0;
    if (control) {
        out.methods[0] = c.bCtrlBonferroni != 0;
        out.methods[1] = c.bCtrlSidak != 0;
        out.methods[2] = c.bCtrlDunnett != 0;
        out.alpha = c.dCtrlAlpha;
        out.alternative = c.i4CtrlAlternative;
        termCount = c.i4CtrlTermCt;
        listAt = c.i4CtrlTermListAt;
    } else {
        out.methods[0] = c.bPairBonferroni != 0;
        out.methods[1] = c.bPairSidak != 0;
        out.methods[2] = c.bPairTukey != 0;
        out.alpha = c.dPairAlpha;
        termCount = c.i4PairTermCt;
        listAt = c.i4PairTermListAt;
    }
    const INT4 a = out.alternative;
    const INT4 mode = !control || a == 0 ? 2 : 1;
    const double alpha = out.alpha;
    std::vector<double> z(static_cast<std::size_t>(p));
    for (INT4 i = 1; i <= termCount; ++i) {
        GlmComparedTerm ct;
        ct.term = mModelInteger(listAt, i) - 1;
        const GlmTerm& term = model.terms[static_cast<std::size_t>(ct.term)];
        ct.eligible = eligible(model, term);
        // A term with a covariate has no cells and so nothing to compare.
        if (ct.eligible && !term.hasCovariate()) {
            GlmMeans means;
            mGetLeastSquaresMeans(model, fit, {ct.term}, {}, means);
            ct.cells = means.cells.empty() ? std::vector<std::vector<INT4>>{} : means.cells[0];
            const INT4 k = static_cast<INT4>(ct.cells.size());
            if (control)
                ct.valid = controlCell(model, ct, i - 1);
            if (ct.valid) {
                if (control) {
                    for (INT4 j = 0; j < k; ++j)
                        if (j != ct.control) {
                            ct.from.push_back(ct.control);
                            ct.to.push_back(j);
                        }
                } else {
                    for (INT4 x = 0; x + 1 < k; ++x)
                        for (INT4 y = x + 1; y < k; ++y) {
                            ct.from.push_back(x);
                            ct.to.push_back(y);
                        }
                }
                const INT4 m = static_cast<INT4>(ct.from.size());
                std::vector<std::vector<double>> Z;
                for (INT4 cc = 0; cc < m; ++cc) {
                    std::vector<double> l(static_cast<std::size_t>(p));
                    for (INT4 j = 0; j < p; ++j)
                        l[static_cast<std::size_t>(j)] =
                            std::round(means.vectors[static_cast<std::size_t>(ct.to[cc])]
                                                    [static_cast<std::size_t>(j)]) -
                            std::round(means.vectors[static_cast<std::size_t>(ct.from[cc])]
                                                    [static_cast<std::size_t>(j)]);
                    mSolveTransposed(fit.R, p, l.data(), z.data());
                    double v = 0.0;
                    for (double e : z)
                        v += e * e;
                    ct.contrasts.push_back(l);
                    ct.v.push_back(v);
                    std::vector<double> zn(z);
                    for (double& e : zn)
                        e /= std::sqrt(v);
                    Z.push_back(zn);
                }
                if (m > 0 && df > 0) {
                    if (out.methods[0])
                        ct.critical[0] = tQuantile(alpha / m, df, mode);
                    if (out.methods[1])
                        ct.critical[1] = tQuantile(1.0 - std::pow(1.0 - alpha, 1.0 / m), df, mode);
                    if (out.methods[2] && !control)
                        ct.critical[2] = mTukeyCriticalValue(alpha, k, df) / std::sqrt(2.0);
                    if (out.methods[2] && control) {
                        if (m == 1) {
                            ct.critical[2] = tQuantile(alpha, df, mode);
                        } else {
                            ct.lambda = lambdas(Z);
                            if (mGetErrorCount() > 0 || ct.lambda.size() != static_cast<std::size_t>(m))
                                return false;
                            ct.critical[2] =
                                a == 0 ? mDunnettCriticalValue(alpha, m, df, ct.lambda.data(), g_CellStore)
                                       : mHsuCriticalValue(alpha, m, df, ct.lambda.data(), g_CellStore);
                        }
                    }
                    if (mGetErrorCount() > 0)
                        return false;
                }
            }
        }
        out.terms.push_back(std::move(ct));
    }
    for (GlmComparedTerm& ct : out.terms) {
        if (!ct.eligible || !ct.valid)
            continue;
        const std::size_t m = ct.from.size();
        const INT4 k = static_cast<INT4>(ct.cells.size());
        for (INT4 r = 0; r < fit.r; ++r) {
            const double mse = fit.errorMS(r + 1);
            const double* b = fit.coef.data() + static_cast<std::size_t>(r * p);
            std::vector<double> D(m), SE(m);
            for (std::size_t cc = 0; cc < m; ++cc) {
                double s = 0.0;
                for (INT4 j = 0; j < p; ++j)
                    s += ct.contrasts[cc][static_cast<std::size_t>(j)] * b[j];
                D[cc] = s;
                SE[cc] = std::sqrt(ct.v[cc] * mse);
            }
            ct.D.push_back(D);
            ct.SE.push_back(SE);
            for (INT4 method = 0; method < 3; ++method) {
                std::vector<double> lo(m, kMissingValue), up(m, kMissingValue), tv(m), pv(m, kMissingValue);
                if (out.methods[method]) {
                    const double q = ct.critical[method];
                    const INT4 alt = control ? a : 0;
                    for (std::size_t cc = 0; cc < m; ++cc) {
                        if (alt >= 0)
                            lo[cc] = D[cc] - q * SE[cc];
                        if (alt <= 0)
                            up[cc] = D[cc] + q * SE[cc];
                        tv[cc] = D[cc] / SE[cc];
                        const double pt = tProbability(tv[cc], df, alt);
                        const double mm = static_cast<double>(m);
                        if (method == 0)
                            pv[cc] = std::min(1.0, mm * pt);
                        else if (method == 1)
                            pv[cc] = std::min(1.0, 1.0 - std::pow(1.0 - pt, static_cast<INT4>(m)));
                        else if (!control)
                            pv[cc] = std::fabs(tv[cc]) <= 1000000.0
                                         ? mTukeyUpperTail(std::fabs(tv[cc]), k, df)
                                         : 0.0;
                        else if (m == 1)
                            pv[cc] = pt;
                        else if (alt == 0)
                            pv[cc] = mDunnettUpperTail(std::fabs(tv[cc]), static_cast<INT4>(m), df,
                                                       ct.lambda.data(), g_CellStore);
                        else
                            pv[cc] = mHsuUpperTail(alt == 1 ? tv[cc] : -tv[cc], static_cast<INT4>(m), df,
                                                   ct.lambda.data(), g_CellStore);
                        if (mGetErrorCount() > 0)
                            return false;
                    }
                }
                ct.lower[method].push_back(lo);
                ct.upper[method].push_back(up);
                ct.T[method].push_back(tv);
                ct.P[method].push_back(pv);
            }
        }
    }
    return true;
}

void mPutGlmComparisons(const GlmModel& model, const GlmComparisons& c) {
    const GlmComparisonRequests& req = g_GlmState.comparisons;
    const bool tests = c.control ? req.bCtrlTests != 0 : req.bPairTests != 0;
    const bool intervals = c.control ? req.bCtrlIntervals != 0 : req.bPairIntervals != 0;
    for (std::size_t r = 0; r < model.responses.size(); ++r) {
        const INT4 response = model.responses[r];
        bool anyExcluded = false, anyInvalid = false;
        for (const GlmComparedTerm& ct : c.terms) {
            anyExcluded = anyExcluded || !ct.eligible;
            anyInvalid = anyInvalid || (ct.eligible && !ct.valid);
        }
        if (anyExcluded) {
            glmComparisonsLine("* NOTE * No multiple comparisons were calculated for the");
            glmComparisonsLine("         following terms which contain or interact with");
            glmComparisonsLine("         random factors.");
            for (const GlmComparedTerm& ct : c.terms)
                if (!ct.eligible)
                    glmComparisonsLine(
                        header(model, labelFactors(model, model.terms[static_cast<std::size_t>(ct.term)])));
            mLineEnd();
        }
        if (anyInvalid) {
            glmComparisonsLine("* NOTE * No multiple comparisons were calculated for the");
            glmComparisonsLine("         following terms which contain invalid levels.");
            for (const GlmComparedTerm& ct : c.terms)
                if (ct.eligible && !ct.valid)
                    glmComparisonsLine(
                        header(model, labelFactors(model, model.terms[static_cast<std::size_t>(ct.term)])));
            mLineEnd();
        }
        for (const GlmComparedTerm& ct : c.terms) {
            if (!ct.eligible || !ct.valid || ct.from.empty())
                continue;
            const LabelFactors lf = labelFactors(model, model.terms[static_cast<std::size_t>(ct.term)]);
            const INT4 k = static_cast<INT4>(ct.cells.size());
            for (INT4 method = 0; method < 3; ++method) {
                if (!c.methods[method])
                    continue;
                const INT4 ri = static_cast<INT4>(r);
                if (intervals) {
                    heading(c.control, method, c.alpha, true, response);
                    if (c.control) {
                        levelLines(model, lf, ct.cells[static_cast<std::size_t>(ct.control)], true);
                        std::vector<std::size_t> rows;
                        double lo = 1.0E20, hi = -1.0E20;
                        for (std::size_t i = 0; i < ct.from.size(); ++i) {
                            rows.push_back(i);
                            const double l = ct.lower[method][r][i], u = ct.upper[method][r][i];
                            if (l != kMissingValue)
                                lo = std::min(lo, l);
                            if (u != kMissingValue)
                                hi = std::max(hi, u);
                        }
                        intervalsTable(model, lf, ct, method, ri, rows, true, c.alternative, lo, hi);
                    } else {
                        mLinePutText("All Pairwise Comparisons among Levels of ");
                        mPutTermName(model, ct.term, 38, 0);
                        mLineEnd();
                        mLineEnd();
                        double lo = 1.0E20, hi = 0.0;
                        for (std::size_t i = 0; i < ct.from.size(); ++i) {
                            lo = std::min(lo, ct.lower[method][r][i]);
                            hi = std::max(hi, ct.upper[method][r][i]);
                        }
                        for (INT4 from = 0; from + 1 < k; ++from) {
                            std::vector<std::size_t> rows;
                            for (std::size_t i = 0; i < ct.from.size(); ++i)
                                if (ct.from[i] == from)
                                    rows.push_back(i);
                            levelLines(model, lf, ct.cells[static_cast<std::size_t>(from)], false);
                            intervalsTable(model, lf, ct, method, ri, rows, false, 0, lo, hi);
                        }
                    }
                }
                if (tests) {
                    heading(c.control, method, c.alpha, false, response);
                    if (c.control) {
                        levelLines(model, lf, ct.cells[static_cast<std::size_t>(ct.control)], true);
                        std::vector<std::size_t> rows;
                        for (std::size_t i = 0; i < ct.from.size(); ++i)
                            rows.push_back(i);
                        testsTable(model, lf, ct, method, ri, rows);
                    } else {
                        mLinePutText("All Pairwise Comparisons among Levels of ");
                        mPutTermName(model, ct.term, 38, 0);
                        mLineEnd();
                        mLineEnd();
                        for (INT4 from = 0; from + 1 < k; ++from) {
                            std::vector<std::size_t> rows;
                            for (std::size_t i = 0; i < ct.from.size(); ++i)
                                if (ct.from[i] == from)
                                    rows.push_back(i);
                            levelLines(model, lf, ct.cells[static_cast<std::size_t>(from)], false);
                            testsTable(model, lf, ct, method, ri, rows);
                        }
                    }
                }
            }
        }
    }
}
