#include "stats/glm/glm_diagnostics.h"

#include "base/missing_value.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "stats/model_terms/glm_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kTiny = 1E-12;

// One value of the unusual observations table in its w-character field: the fixed form with d
// decimals (the small-value form for `nonzero`), the exponent form when that does not fit; d
// below 0 asks for the exponent form with 4 significant digits (a response of tiny values).
std::string unusualField(double x, INT4 w, INT4 d, bool nonzero) {
    std::string field(static_cast<std::size_t>(w), ' ');
    if (d < 0 && x != kMissingValue)
        mExponentField(x, w, 4, field.data());
    else if (nonzero)
        mNonzeroField(x, w, d, field.data());
    else
        mShownFixedField(x, w, d, field.data());
    return field;
}

// The width a value needs so that a blank stands before it: the usual width when it leaves one,
// else one more (a response of 10 integer digits then shows them all after the blank, one that
// needs more digits its exponent form).
INT4 unusualWidth(double x, INT4 w, INT4 d, bool nonzero) {
    if (unusualField(x, w, d, nonzero).front() == ' ')
        return w;
    return w + 1;
}

void putUnusualValue(double x, INT4 w, INT4 d, bool nonzero) {
    std::string field = unusualField(x, w, d, nonzero);
    if (field.front() != ' ')
        field = " " + unusualField(x, w - 1, d, nonzero);
    mLinePutText(field);
}

// A row of the table, printed once every row is known so that the columns share their widths.
struct UnusualRow {
    INT4 row;
    double y, fitted, seFit, e, ts;
    bool zeroResidual, R, X;
};

// The width of the observation numbers and the decimals of the unusual observations' values
// (-1: the exponent form).
void unusualValueLayout(const GlmModel& model, INT4 yAt, INT4& w, INT4& d) {
    const INT4 n = model.rows;
    INT4 digits = 0, decimals = 0;
    mFormatNumberEngine(static_cast<double>(n), 1, digits, decimals);
    w = std::max(digits, 3);
    double largest = 0.0;
    for (INT4 row = 1; row <= n; ++row) {
        const double v = g_CellStore.real(yAt + row);
        if (v != kMissingValue)
            largest = std::max(largest, std::fabs(v));
    }
    mFormatNumberEngine(largest, 6, digits, decimals);
    d = std::min<INT4>(decimals, 6);
    // A response of tiny values (3 significant digits need more than the 6 decimals): the
    // response, fits, standard errors and residuals in the exponent form, as REGRESS shows
    // them (they showed 0.000000).
    mFormatNumberEngine(largest, 3, digits, decimals);
    if (largest > 0.0 && decimals > 6)
        d = -1;
}

// The fits and leverages of the rows met so far by their design row: rows that share their
// design row share their fit and leverage (a model with covariates keeps none). Few
// combinations of level codes: a table indexed by them, else a map.
class DesignRowCache {
public:
    explicit DesignRowCache(const GlmModel& model)
        : model_(model), cacheable_(model.covariates.empty()), key_(model.levels.size()),
          stride_(key_.size()) {
        std::size_t slots = 1;
        indexed_ = cacheable_;
        for (std::size_t f = 0; f < key_.size() && indexed_; ++f) {
            stride_[f] = slots;
            const std::vector<INT4>& codes = model.levels[f].codes;
            const INT4 largest = codes.empty() ? 0 : *std::max_element(codes.begin(), codes.end());
            const auto count = static_cast<std::size_t>(std::max<INT4>(largest, 0)) + 1;
            indexed_ = (codes.empty() || *std::min_element(codes.begin(), codes.end()) >= 0) &&
                       slots <= (std::size_t{1} << 20) / count;
            slots *= count;
        }
        tabled_.resize(indexed_ ? slots : 0);
        inTable_.assign(indexed_ ? slots : 0, 0);
    }

    bool cacheable() const { return cacheable_; }
    std::size_t factors() const { return key_.size(); }

    // The fit and leverage of the row's design row when met before; the row's place is kept
    // for store().
    bool find(INT4 row, double& fitted, double& h0) {
        if (indexed_) {
            slot_ = 0;
            for (std::size_t f = 0; f < key_.size(); ++f)
                slot_ += stride_[f] *
                         static_cast<std::size_t>(model_.levels[f].codes[static_cast<std::size_t>(row - 1)]);
            if (inTable_[slot_] != 0) {
                fitted = tabled_[slot_].first;
                h0 = tabled_[slot_].second;
                return true;
            }
        } else if (cacheable_) {
            for (std::size_t f = 0; f < key_.size(); ++f)
                key_[f] = model_.levels[f].codes[static_cast<std::size_t>(row - 1)];
            const auto it = cache_.find(key_);
            if (it != cache_.end()) {
                fitted = it->second.first;
                h0 = it->second.second;
                return true;
            }
        }
        return false;
    }

    // The fit and leverage of the row last looked for.
    void store(double fitted, double h0) {
        if (indexed_) {
            tabled_[slot_] = {fitted, h0};
            inTable_[slot_] = 1;
        } else if (cacheable_) {
            cache_.emplace(key_, std::make_pair(fitted, h0));
        }
    }

private:
    const GlmModel& model_;
    bool cacheable_ = false, indexed_ = false;
    std::vector<INT4> key_;
    std::vector<std::size_t> stride_;
    std::map<std::vector<INT4>, std::pair<double, double>> cache_;
    std::vector<std::pair<double, double>> tabled_;
    std::vector<char> inTable_;
    std::size_t slot_ = 0;
};

// The fit of a row from its design row and the response's coefficients, and with the
// diagnostics its leverage.
struct RowFitter {
    RowFitter(const GlmModel& m, const GlmFit& f, INT4 r, bool diagnostics)
        : model(m), fit(f), b(f.coef.data() + static_cast<std::size_t>((r - 1) * f.p)),
          needDiagnostics(diagnostics), x(static_cast<std::size_t>(f.p)), z(static_cast<std::size_t>(f.p)) {}
    const GlmModel& model;
    const GlmFit& fit;
    const double* b;
    bool needDiagnostics;
    std::vector<double> x, z;

    void fitRow(INT4 row, double v, double& fitted, double& h0) {
        const INT4 p = fit.p;
        if (fit.hasDesign)
            std::copy_n(fit.design.begin() + static_cast<std::ptrdiff_t>(row - 1) * p, p, x.begin());
        else
            mBuildDataRow(model, row, 1, x.data(), nullptr);
        const double root = std::sqrt(v);
        if (model.weighted())
            for (double& e : x)
                e /= root;
        for (INT4 j = 0; j < p; ++j)
            fitted += x[static_cast<std::size_t>(j)] * b[j];
        if (needDiagnostics) {
            mSolveTransposed(fit.R, p, x.data(), z.data());
            for (double e : z)
                h0 += e * e;
            h0 = std::max(h0, 0.0);
        }
    }
};

// The standardized residual of residual e of a row of weight v (s the residuals' standard
// deviation), with the standard error of its fit; h0 becomes missing when s is 0.
double standardizedResidual(bool weighted, double s, double v, double e, double& h0, double& seFit) {
    if (s <= kTiny)
        h0 = kMissingValue;
    seFit = h0 != kMissingValue ? s * std::sqrt(h0) : kMissingValue;
    double q = 0.0;
    if (seFit != kMissingValue) {
        q = weighted ? (v != 0.0 ? s * s / v - seFit * seFit : 0.0) : s * s - seFit * seFit;
        if (q <= kTiny * s * s)
            q = 0.0;
    }
    double se = std::sqrt(q);
    if (se < kTiny)
        se = kMissingValue;
    return v > 0.0 && se != kMissingValue ? e / se : kMissingValue;
}

// The deleted residual, Cook's distance, DFITS and the leverage of a row kept for storage, from
// its standardized residual ts, residual e, leverage h0 and weight v (df the residuals'
// degrees of freedom, p the model's terms).
struct RowInfluence {
    double e = 0, ts = kMissingValue, h0 = 0, v = 1;
};

void keepRowInfluence(GlmRowStorage& st, INT4 r, INT4 row, const RowInfluence& u, double df, INT4 p) {
    const double ts = u.ts;
    const double h = u.h0 != kMissingValue ? u.h0 * u.v : kMissingValue;
    double td = kMissingValue, cook = kMissingValue, dfits = kMissingValue;
    if (ts != kMissingValue) {
        const double sign = u.e < 0.0 ? -1.0 : 1.0;
        if (h < 0.999 && ts * ts < df - 100.0 * kTiny * df) {
            td = ts * std::sqrt((df - 1.0) / (df - ts * ts));
            cook = ts * ts * (h / (1.0 - h)) / p;
            dfits = td * std::sqrt(h / (1.0 - h));
        } else {
            td = 10000.0 * sign;
            dfits = 10000.0 * sign;
            cook = h < 0.999 ? ts * ts * (h / (1.0 - h)) / p : 10000.0;
        }
    }
    st.keep(GlmRowStorage::DELETED, row, td);
    st.keep(GlmRowStorage::COOK, row, cook);
    st.keep(GlmRowStorage::DFITS, row, dfits);
    if (r == 1)
        st.keep(GlmRowStorage::LEVERAGES, row, h);
}

// The table of unusual observations of the response in `column`.
void printUnusualObservations(const std::vector<UnusualRow>& unusual, INT4 column, INT4 w, INT4 d) {
    // Each value keeps a blank before it: a value that would fill its field (a response of
    // 10 integer digits, or one in the exponent form) widens its column and the header.
    INT4 wy = 10, wf = 10, ws = 12, we = 10, wt = 10;
    for (const UnusualRow& u : unusual) {
        wy = std::max(wy, unusualWidth(u.y, 10, d, false));
        wf = std::max(wf, unusualWidth(u.fitted, 10, d, false));
        ws = std::max(ws, unusualWidth(u.seFit, 12, d, true));
        we = std::max(we, unusualWidth(u.zeroResidual && d < 0 ? 0.0 : u.e, 10, d, !u.zeroResidual));
        wt = std::max(wt, unusualWidth(u.ts, 10, 2, false));
    }
    mLinePageControl(5);
    mLinePutText("Unusual Observations for ");
    mLinePutText(mColumnNameField(column, -1));
    mLineEnd();
    mLineEnd();
    mLineSkip(w - 3);
    mLinePutText("Obs  ");
    mLineSkip(wy - 10);
    mLinePutText(mColumnNameField(column, 1));
    mLineSkip(wf - 10);
    mLinePutText("       Fit");
    mLineSkip(ws - 12);
    mLinePutText("      SE Fit");
    mLineSkip(we - 10);
    mLinePutText("  Residual");
    mLineSkip(wt - 10);
    mLinePutText("   St Resid");
    mLineEnd();
    for (const UnusualRow& u : unusual) {
        mLinePutInteger(u.row, w);
        putUnusualValue(u.y, wy, d, false);
        putUnusualValue(u.fitted, wf, d, false);
        putUnusualValue(u.seFit, ws, d, true);
        putUnusualValue(u.zeroResidual && d < 0 ? 0.0 : u.e, we, d, !u.zeroResidual);
        putUnusualValue(u.ts, wt, 2, false);
        mLinePutChar(u.R ? 'R' : ' ');
        mLinePutChar(u.X ? 'X' : ' ');
        mLineEnd();
    }
}

} // namespace

void mComputeRowDiagnostics(const GlmModel& model, const GlmFit& fit, INT4 r, GlmRowStorage& st,
                            INT4& letters, bool legend) {
    const GlmState& g = g_GlmState;
    const bool table = g.i4Brief > 1 && g.bNoUnivariate == 0;
    if (!st.any() && g.i4Brief < 2)
        return;
    const INT4 p = fit.p, T = fit.terms, n = model.rows;
    const INT4 m = model.usedRows();
    const INT4 dfe = fit.df[static_cast<std::size_t>(T)];
    const double s = dfe != 0 ? std::sqrt(fit.residualSS(r) / dfe) : 0.0;
    const bool needDiagnostics = st.diagnostics() || g.i4Brief > 1;
    const INT4 column = model.responses[static_cast<std::size_t>(r - 1)];
    const INT4 yAt = model.responseOffsets[static_cast<std::size_t>(r - 1)];
    INT4 w = 3, d = 0;
    if (g.i4Brief > 1)
        unusualValueLayout(model, yAt, w, d);
    const double limit = p < m ? std::min(3.0 * p / m, 0.99) : 0.0;
    const double df = static_cast<double>(m - p);
    RowFitter fitter(model, fit, r, needDiagnostics);
    DesignRowCache cache(model);
    std::vector<UnusualRow> unusual;
    for (INT4 row = 1; row <= n; ++row) {
        mBreakPoint(cache.cacheable() ? static_cast<int64_t>(cache.factors()) + 8 : int64_t{p} * p);
        if (!model.used[static_cast<std::size_t>(row - 1)]) {
            for (INT4 slot : {GlmRowStorage::FITS, GlmRowStorage::RESIDUALS, GlmRowStorage::STANDARDIZED,
                              GlmRowStorage::DELETED, GlmRowStorage::COOK, GlmRowStorage::DFITS})
                st.keep(slot, row, kMissingValue);
            if (r == 1)
                st.keep(GlmRowStorage::LEVERAGES, row, kMissingValue);
            continue;
        }
        const double v = model.weighted() ? mRowWeight(model, row) : 1.0;
        const double y = g_CellStore.real(yAt + row);
        double fitted = 0.0, h0 = 0.0;
        if (!cache.find(row, fitted, h0)) {
            fitter.fitRow(row, v, fitted, h0);
            cache.store(fitted, h0);
        }
        const double e = y - fitted;
        double ts = kMissingValue, seFit = 0.0;
        if (needDiagnostics)
            ts = standardizedResidual(model.weighted(), s, v, e, h0, seFit);
        if (table) {
            const bool R = ts != kMissingValue && std::fabs(ts) > 2.0;
            const bool X = h0 != kMissingValue && h0 * v > limit;
            if (R || X) {
                if (R)
                    letters |= 1;
                if (X)
                    letters |= 2;
                // a residual at the rounding level of the response is 0 as printed
                unusual.push_back({row, y, fitted, seFit, e, ts, std::fabs(e) <= 1E-12 * std::fabs(y), R, X});
            }
        }
        st.keep(GlmRowStorage::FITS, row, fitted);
        st.keep(GlmRowStorage::STANDARDIZED, row, ts);
        st.keep(GlmRowStorage::RESIDUALS, row, e);
        if (st.deleted || st.leverages || st.cook || st.dfits)
            keepRowInfluence(st, r, row, RowInfluence{e, ts, h0, v}, df, p);
    }
    if (!unusual.empty())
        printUnusualObservations(unusual, column, w, d);
    if (table && legend && letters != 0) {
        mLineEnd();
        if (letters & 1) {
            mLinePutText("R denotes an observation with a large standardized residual.");
            mLineEnd();
        }
        if (letters & 2) {
            mLinePutText("X denotes an observation whose X value gives it large influence.");
            mLineEnd();
        }
        mLineEnd();
    }
}

bool mStoreGlmRows(const GlmRowStorage& storage) {
    for (INT4 slot = 0; slot < GlmRowStorage::SLOTS; ++slot) {
        const INT4 column = storage.column(slot);
        const std::vector<double>& values = storage.rows[slot];
        if (column == 0 || values.empty())
            continue;
        const INT4 severe = mGetSevereErrorCount();
        mAllocColumnStorage(static_cast<INT4>(values.size()), column, 0, 0, g_CellStore);
        if (mGetSevereErrorCount() != severe || mGetErrorCount() > 0)
            return false;
        const INT4 at = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        for (std::size_t i = 0; i < values.size(); ++i)
            g_CellStore.setReal(at + static_cast<INT4>(i) + 1, values[i]);
    }
    return true;
}
