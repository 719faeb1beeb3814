// Predictions of a fitted REGRESS model at new predictor values: the fit, its standard error,
// the confidence interval of the mean and the prediction interval of a new observation, marks
// for points far from the data, the printed tables and the CLIM, PLIM, PFIT and PSDF columns.
#include "stats/regression/regress.h"

#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/fitting/report_lines.h"
#include "stats/regression/regress_state.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr INT4 kPredictorsPerBlock = 7;

using regline::isMissing;

// Predictor j's value for new observation r (from 1) of the entry.
double valueOf(const PredictEntry& e, INT4 j, INT4 r) {
    if (e.offsets[j] == 0)
        return e.values[j];
    return g_CellStore.real(e.offsets[j] + r);
}

void putPredictorValues(const PredictEntry& e, INT4 firstNumber) {
    mLineEnd();
    mLinePutText("Values of Predictors for New Observations");
    mLineEnd();
    for (INT4 start = 0; start < g_RegressSettings.K; start += kPredictorsPerBlock) {
        const INT4 end = std::min(start + kPredictorsPerBlock, g_RegressSettings.K);
        std::vector<INT4> decimals, widths;
        for (INT4 j = start; j < end; ++j) {
            double largest = 0.0;
            for (INT4 r = 1; r <= e.count; ++r) {
                const double v = valueOf(e, j, r);
                if (!isMissing(v))
                    largest = std::max(largest, std::fabs(v));
            }
            // values so small that 3 significant digits need more than 6 decimals (a predictor
            // near 1e-9) take the exponent form, marked by decimals of -1; they showed 0.000000
            const INT4 wanted = regline::decimalsFor(largest, 3);
            const INT4 d = largest > 0.0 && wanted > 6 ? -1 : std::min(wanted, 6);
            decimals.push_back(d);
            // a value too wide for the 9 columns in its fixed form (a predictor near 1E9) prints
            // whole in up to 11, widening the column, instead of 1.000E+09 for 1000000060
            INT4 width = 9;
            for (INT4 r = 1; r <= e.count && d >= 0; ++r) {
                const double v = valueOf(e, j, r);
                if (isMissing(v))
                    continue;
                for (INT4 w = width; w <= 11; ++w) {
                    char field[12];
                    INT4 status = 0;
                    mFixedField(v, w, d, field, status);
                    if (status == 0) {
                        width = w;
                        break;
                    }
                }
            }
            widths.push_back(width);
        }
        mLineEnd();
        mLinePutText("New Obs");
        for (INT4 j = start; j < end; ++j) {
            mLinePutText(" ");
            mLinePutVarName(COLUMN_VARIABLE, g_RegressSettings.predictors[j], 0, widths[j - start],
                            PUTVAR_RIGHT);
        }
        mLineEnd();
        for (INT4 r = 1; r <= e.count; ++r) {
            mLinePutInteger(firstNumber + r - 1, 0);
            mLineSetPosition(8);
            for (INT4 j = start; j < end; ++j) {
                mLinePutText(" ");
                const double v = valueOf(e, j, r);
                if (decimals[j - start] < 0 && !isMissing(v))
                    mLinePutExponent(v, 9, 4);
                else
                    mLinePutFixed(v, widths[j - start], std::max(decimals[j - start], 0));
            }
            mLineEnd();
        }
    }
}

} // namespace

void mPutRegressPredictions() {
    if (g_RegressFit.weighted) {
        mLinePutText("* WARNING * The prediction interval output ");
        mLinePutText("assumes a weight of 1. ");
        mLineEndAsError();
        mLineSkip(10);
        mLinePutText("* An adjustment must be made if a ");
        mLinePutText("weight other than 1 is used.");
        mLineEndAsError();
    }
    const double hx =
        g_RegressFit.p < g_RegressFit.nused ? std::min(3.0 * g_RegressFit.p / g_RegressFit.nused, 0.99) : 0.0;
    const double hxx = 1.666667 * hx;
    double largest = 0.0;
    for (INT4 row = 1; row <= g_RegressFit.n; ++row) {
        const double v = g_CellStore.real(g_RegressFit.yOffset + row);
        if (!isMissing(v))
            largest = std::max(largest, std::fabs(v));
    }
    INT4 d = std::min(regline::decimalsFor(largest, 6), 6);
    if (!isMissing(g_RegressFit.s))
        d = std::min(
            d, regline::decimalsFor(g_RegressFit.s / std::sqrt(static_cast<double>(g_RegressFit.nused)), 3));
    // A response of tiny values (3 significant digits need more than the 6 decimals) has its
    // fits, standard errors and limits in the exponent form with 3 significant digits,
    // where the 6 decimals showed 0.000000 throughout.
    const bool tiny = largest > 0.0 && regline::decimalsFor(largest, 3) > 6;
    auto put = [&](double value, INT4 width) {
        if (tiny && !isMissing(value)) {
            const INT4 w = width > 0 ? width : 9;
            mLinePutExponent(value, w, 3);
        } else if (width > 0 && !isMissing(value)) {
            // a value too wide for its field (a response near 1E9) prints whole, widening the
            // field, rather than in an exponent form that hides the digits its limits differ in
            char field[16];
            INT4 status = 0;
            mFixedField(value, std::min<INT4>(width, 15), d, field, status);
            mLinePutFixed(value, status == 0 ? width : 0, d);
        } else {
            mLinePutFixed(value, width, d);
        }
    };
    const INT4 p = g_RegressFit.p;
    std::vector<double> x(static_cast<std::size_t>(p)), u(x.size());
    INT4 number = 0;
    for (const PredictEntry& e : g_RegressSettings.predicts) {
        mLineEnd();
        mLinePutText("Predicted Values for New Observations");
        mLineEnd();
        mLinePageControl(5);
        mLineEnd();
        mLinePutText("New Obs     Fit     SE Fit        ");
        mLinePutGeneral(e.level, 5, 3);
        mLinePutText("% CI            ");
        mLinePutGeneral(e.level, 5, 3);
        mLinePutText("% PI");
        mLineEnd();
        double t = kMissingValue;
        if (g_RegressFit.dfe > 0)
            mTQuantile(1.0 - e.level / 100.0, g_RegressFit.dfe, 2, t);
        const std::size_t rows = static_cast<std::size_t>(e.count);
        std::vector<double> clo(rows, kMissingValue), chi(rows, kMissingValue), plo(rows, kMissingValue),
            phi(rows, kMissingValue), pfit(rows, kMissingValue), psdf(rows, kMissingValue);
        bool anyMark = false, anyDouble = false;
        const INT4 first = number + 1;
        for (INT4 r = 1; r <= e.count; ++r) {
            ++number;
            bool missing = false;
            if (g_RegressFit.cons == 1)
                x[0] = 1.0;
            for (INT4 j = 0; j < g_RegressSettings.K; ++j) {
                x[g_RegressFit.cons + j] = valueOf(e, j, r);
                missing = missing || isMissing(x[g_RegressFit.cons + j]);
            }
            double fit = kMissingValue, seFit = kMissingValue, h = 0.0;
            if (!missing) {
                fit = 0.0;
                for (INT4 j = 0; j < p; ++j)
                    fit += x[j] * g_RegressFit.b[j];
                h = mLeverageOfRow(p, g_RegressFit.R.data(), x.data(), u.data());
            }
            const bool mark1 = !missing && h > hx, mark2 = mark1 && h > hxx;
            anyMark = anyMark || mark1;
            anyDouble = anyDouble || mark2;
            const std::size_t i = static_cast<std::size_t>(r - 1);
            pfit[i] = fit;
            if (!missing && !isMissing(g_RegressFit.s)) {
                seFit = g_RegressFit.s * std::sqrt(h);
                const double sePred = g_RegressFit.s * std::sqrt(h + 1.0);
                psdf[i] = seFit;
                if (!isMissing(t)) {
                    clo[i] = fit - t * seFit;
                    chi[i] = fit + t * seFit;
                    plo[i] = fit - t * sePred;
                    phi[i] = fit + t * sePred;
                }
            }
            mLinePutInteger(number, 0);
            mLineSetPosition(8);
            put(fit, 8);
            mLineSkip(2);
            put(psdf[i], 9);
            mLineSkip(3);
            mLinePutText("(");
            put(clo[i], 8);
            mLinePutListSeparator();
            put(chi[i], 0);
            mLinePutText(")");
            mLineSkip(2);
            mLinePutText("(");
            put(plo[i], 8);
            mLinePutListSeparator();
            put(phi[i], 0);
            mLinePutText(") ");
            mLinePutText(mark1 ? "X" : " ");
            mLinePutText(mark2 ? "X" : " ");
            mLineEnd();
        }
        mStoreRegressColumn(e.climLower, clo);
        mStoreRegressColumn(e.climUpper, chi);
        mStoreRegressColumn(e.plimLower, plo);
        mStoreRegressColumn(e.plimUpper, phi);
        mStoreRegressColumn(e.pfit, pfit);
        mStoreRegressColumn(e.psdf, psdf);
        if (anyMark) {
            mLinePutText("X  denotes a row with X values away from ");
            mLinePutText("the center");
            mLineEnd();
        }
        if (anyDouble) {
            mLinePutText("XX denotes a row with very extreme X values");
            mLineEnd();
        }
        putPredictorValues(e, first);
    }
    mLineEnd();
}
