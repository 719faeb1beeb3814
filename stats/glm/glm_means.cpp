#include "stats/glm/glm_means.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/anova/anova_text.h"
#include "stats/fitting/report_lines.h"
#include "stats/glm/glm_tables.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Decimals of a set of values: those of the largest with 6 significant digits and of the
// smallest with 4, and at most 6.
INT4 decimalsOf(const std::vector<double>& values) {
    double largest = 0.0, smallest = 1E20;
    for (double v : values) {
        if (v == kMissingValue)
            continue;
        largest = std::max(largest, std::fabs(v));
        smallest = std::min(smallest, std::fabs(v));
    }
    if (smallest == 1E20)
        smallest = 0.0;
    return std::min({regline::decimalsFor(smallest, 4), 6, regline::decimalsFor(largest, 6)});
}

// A mean or standard error of the table in its w columns, with d decimals or, when `tiny`, in
// the exponent form with 4 significant digits.
void putMeanValue(double x, INT4 w, INT4 d, bool tiny) {
    if (tiny && x != kMissingValue)
        mLinePutExponent(x, w, 4);
    else
        mLinePutFixed(x, w, d);
}

std::string rightIn(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

} // namespace

std::vector<std::vector<INT4>> mTermCells(const GlmModel& model, INT4 term) {
    const GlmTerm& t = model.terms[static_cast<std::size_t>(term)];
    const std::size_t nf = model.levels.size();
    std::vector<INT4> factors;
    for (std::size_t f = 0; f < nf; ++f)
        if ((t.full >> f) & 1)
            factors.push_back(static_cast<INT4>(f));
    // A factor's nesting factors are set before it.
    std::stable_sort(factors.begin(), factors.end(), [&](INT4 a, INT4 b) {
        return (model.levels[static_cast<std::size_t>(b)].nestMask >> a) & 1;
    });
    std::vector<std::vector<INT4>> cells;
    std::vector<INT4> codes(nf, 0);
    auto walk = [&](auto&& self, std::size_t i) -> void {
        if (i == factors.size()) {
            cells.push_back(codes);
            return;
        }
        const GlmFactorLevels& L = model.levels[static_cast<std::size_t>(factors[i])];
        INT4 first = 1, last = L.total();
        if (!L.nesting.empty()) {
            INT4 cell = 1;
            for (INT4 g : L.nesting) {
                const GlmFactorLevels& G = model.levels[static_cast<std::size_t>(g)];
                cell = codes[static_cast<std::size_t>(g)] + (cell - 1) * G.total();
            }
            first = L.cellStart[static_cast<std::size_t>(cell - 1)] + 1;
            last = first + L.cellLevels[static_cast<std::size_t>(cell - 1)] - 1;
        }
        for (INT4 c = first; c <= last; ++c) {
            codes[static_cast<std::size_t>(factors[i])] = c;
            self(self, i + 1);
        }
        codes[static_cast<std::size_t>(factors[i])] = 0;
    };
    walk(walk, 0);
    return cells;
}

void mGetLeastSquaresMeans(const GlmModel& model, const GlmFit& fit, const std::vector<INT4>& terms,
                           const std::vector<double>& errorMS, GlmMeans& out) {
    out = GlmMeans{};
    const INT4 p = fit.p, r = fit.r, T = fit.terms;
    const INT4 dfe = fit.df[static_cast<std::size_t>(T)];
    std::vector<double> x(static_cast<std::size_t>(p)), z(static_cast<std::size_t>(p));
    for (INT4 term : terms) {
        const GlmTerm& t = model.terms[static_cast<std::size_t>(term)];
        if (t.hasCovariate())
            continue;
        const std::vector<std::vector<INT4>> cells = mTermCells(model, term);
        out.terms.push_back(term);
        out.cells.push_back(cells);
        for (const std::vector<INT4>& codes : cells) {
            mBuildDesignRow(model, codes.data(), model.covariateMeans.data(), 1, 1.0, x.data());
            // Terms with a factor outside the cell are averaged out: 0 under effects coding.
            for (const GlmTerm& u : model.terms)
                if ((u.full & ~t.full) != 0)
                    std::fill_n(x.begin() + u.first - 1, u.columns, 0.0);
            mSolveTransposed(fit.R, p, x.data(), z.data());
            double zz = 0.0;
            for (double v : z)
                zz += v * v;
            for (INT4 i = 0; i < r; ++i) {
                const double* b = fit.coef.data() + static_cast<std::size_t>(i * p);
                double mean = 0.0;
                for (INT4 j = 0; j < p; ++j)
                    mean += x[static_cast<std::size_t>(j)] * b[j];
                double mse = 0.0;
                if (!errorMS.empty()) {
                    const double e = errorMS[static_cast<std::size_t>(i * T + term)];
                    mse = e == kMissingValue ? 0.0 : e;
                } else if (dfe > 0) {
                    mse = fit.residualSS(i + 1) / dfe;
                }
                out.means.push_back(mean);
                out.se.push_back(std::sqrt(zz * mse));
            }
            out.vectors.push_back(x);
        }
    }
}

void mPutGlmMeans(const GlmModel& model, const GlmMeans& m, bool withSe) {
    const std::size_t nc = model.covariates.size();
    if (nc > 0) {
        const INT4 dm = decimalsOf(model.covariateMeans), ds = decimalsOf(model.covariateSds);
        const std::size_t rows = nc > 5 ? (nc + 1) / 2 : nc;
        mLinePageControl(static_cast<INT4>(rows) + 3);
        mLinePutText("Means for Covariates");
        mLineEnd();
        mLineEnd();
        mLinePutText("Covariate      Mean     StDev");
        if (nc > 5) {
            mLineSkip(10);
            mLinePutText("Covariate      Mean     StDev");
        }
        mLineEnd();
        for (std::size_t i = 0; i < rows; ++i) {
            for (std::size_t k = i; k < nc; k += rows) {
                if (k != i)
                    mLineSkip(10);
                mLinePutText(mColumnNameField(model.covariates[k], -1));
                mLineSkip(2);
                // each covariate on its own scale: a tiny one in the exponent form
                putMeanValue(model.covariateMeans[k], 9, dm, mGlmTinyValues({model.covariateMeans[k]}));
                mLineSkip(1);
                putMeanValue(model.covariateSds[k], 9, ds, mGlmTinyValues({model.covariateSds[k]}));
                if (nc <= 5)
                    break;
            }
            mLineEnd();
        }
        mLineEnd();
    }
    if (m.terms.empty())
        return;
    const std::size_t r = model.responses.size();
    const INT4 dm = decimalsOf(m.means), ds = decimalsOf(m.se);
    const bool tinyMeans = mGlmTinyValues(m.means), tinySe = mGlmTinyValues(m.se);
    // Label widths of the factors: their name or their widest value.
    std::vector<std::size_t> widths(model.levels.size());
    for (std::size_t f = 0; f < model.levels.size(); ++f) {
        widths[f] = mTrimmed(mColumnNameField(model.factors[f], -1)).size();
        for (INT4 code = 1; code <= model.levels[f].total(); ++code)
            widths[f] = std::max(widths[f], mGlmLevelText(model, static_cast<INT4>(f), code).size());
    }
    // A label: "(" nesting factors ")" then the own factors joined by "*".
    struct Piece {
        std::string text;
        INT4 factor;
    };
    auto pieces = [&](INT4 term) {
        const GlmTerm& t = model.terms[static_cast<std::size_t>(term)];
        std::vector<Piece> out;
        bool nested = false;
        for (std::size_t f = 0; f < model.levels.size(); ++f)
            if (((t.full >> f) & 1) && !((t.crossed >> f) & 1)) {
                out.push_back({nested ? " " : "(", -1});
                out.push_back({rightIn(mTrimmed(mColumnNameField(model.factors[f], -1)), widths[f]),
                               static_cast<INT4>(f)});
                nested = true;
            }
        if (nested)
            out.push_back({")", -1});
        for (std::size_t i = 0; i < t.own.size(); ++i) {
            if (i > 0)
                out.push_back({"*", -1});
            const INT4 f = t.own[i];
            out.push_back({rightIn(mTrimmed(mColumnNameField(model.factors[static_cast<std::size_t>(f)], -1)),
                                   widths[static_cast<std::size_t>(f)]),
                           f});
        }
        return out;
    };
    std::size_t W = 0;
    for (INT4 term : m.terms) {
        std::size_t n = 0;
        for (const Piece& p : pieces(term))
            n += p.text.size();
        W = std::max(W, n);
    }
    if (r == 1)
        mLinePutText("Least Squares Means for " + aovtext::fullName(model.responses[0], true));
    else
        mLinePutText("Least Squares Means");
    mLineEnd();
    mLineEnd();
    // A mean whose fixed form is too wide for the 9 columns (a response near 1E9) prints whole,
    // widening every mean column, so that means that differ in their last digits do not all show
    // as one exponent form; one that needs more than 11 (10 digits and a sign) keeps the exponent form.
    INT4 wm = 9;
    for (double mean : m.means) {
        if (mean == kMissingValue)
            continue;
        char field[16];
        for (INT4 w = wm; w <= 11 && dm <= 6; ++w) {
            INT4 status = 0;
            mFixedField(mean, w, dm, field, status);
            if (status == 0) {
                wm = w;
                break;
            }
        }
    }
    const INT4 extra = wm - 9;
    const std::size_t perBlock = W < 20 ? 3 : 2;
    std::size_t cellBase = 0;
    for (std::size_t first = 0; first < r;) {
        const std::size_t left = r - first;
        const std::size_t count = perBlock == 3 && left > 2 ? 3 : (left > 1 ? 2 : 1);
        if (first > 0)
            mLineEnd();
        if (r > 1) {
            mLineSkip(static_cast<INT4>(W) + 6);
            for (std::size_t k = first; k < first + count; ++k) {
                if (k > first)
                    mLineSkip(6);
                mLineSkip(extra);
                const std::string name = mTrimmed(mColumnNameField(model.responses[k], -1));
                const INT4 n = static_cast<INT4>(name.size());
                const INT4 lead = std::max<INT4>((12 - n) / 2, 0);
                mLinePutText(std::string(static_cast<std::size_t>(lead), '.') + " " + name + " " +
                             std::string(static_cast<std::size_t>(std::max<INT4>(12 - n - lead, 0)), '.'));
            }
            mLineEnd();
        }
        cellBase = 0;
        for (std::size_t ti = 0; ti < m.terms.size(); ++ti) {
            const std::vector<Piece> label = pieces(m.terms[ti]);
            std::size_t used = 0;
            for (const Piece& p : label) {
                mLinePutText(p.text);
                used += p.text.size();
            }
            if (ti == 0) {
                mLineSkip(static_cast<INT4>(W - used));
                for (std::size_t k = 0; k < count; ++k) {
                    mLineSkip(extra);
                    mLinePutText(withSe ? "      Mean   SE Mean" : "         Mean       ");
                }
            }
            mLineEnd();
            const auto& cells = m.cells[ti];
            for (std::size_t c = 0; c < cells.size(); ++c) {
                std::size_t col = 0;
                for (const Piece& p : label) {
                    if (p.factor >= 0) {
                        const std::string v =
                            mGlmLevelText(model, p.factor, cells[c][static_cast<std::size_t>(p.factor)]);
                        mLinePutText(rightIn(v, p.text.size()));
                        col += std::max(p.text.size(), v.size());
                    } else {
                        mLineSkip(static_cast<INT4>(p.text.size()));
                        col += p.text.size();
                    }
                }
                if (col < W)
                    mLineSkip(static_cast<INT4>(W - col));
                const std::size_t cell = cellBase + c;
                for (std::size_t k = first; k < first + count; ++k) {
                    const double mean = m.means[cell * r + k];
                    if (withSe) {
                        mLineSkip(1);
                        putMeanValue(mean, wm, dm, tinyMeans);
                        mLineSkip(1);
                        putMeanValue(m.se[cell * r + k], 9, ds, tinySe);
                    } else {
                        mLineSkip(3);
                        putMeanValue(mean, wm, dm, tinyMeans);
                        mLineSkip(7);
                    }
                }
                mLineEnd();
            }
            cellBase += cells.size();
        }
        first += count;
    }
    mLineEnd();
}
