// The printed report of REGRESS: the regression equation, the coefficient table, the summary
// line with S and R-Sq, the PRESS line, the analysis of variance and the sequential sums of
// squares.
#include "stats/regression/regress.h"

#include "numeric/dist_front_ends.h"
#include "numeric/vecmat.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_functions.h"
#include "stats/regression/regress_state.h"
#include "stats/regression/report_lines.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const RegressSettings& St = g_RegressSettings;
const RegressFit& F = g_RegressFit;

using regline::isMissing;

void text(std::string_view t) {
    mLinePutText(t);
}

std::string longName(INT4 column) {
    std::string name = mFormatVarNameText(COLUMN_VARIABLE, column, PUTVAR_LONG);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

INT4 decimalsOf(double x, INT4 digits) {
    INT4 integer = 1, decimals = 0;
    mFormatNumberEngine(x, digits, integer, decimals);
    return decimals;
}

// The decimals of the analysis of variance table.
INT4 anovaDecimals() {
    const double mse = F.dfe > 0 ? F.SSE / F.dfe : kMissingValue;
    const double msr = F.SSR / St.K;
    double largest = F.SSR / 1000.0;
    if (F.dfe > 0)
        largest = std::max({msr / 10.0, largest, mse});
    return std::min(decimalsOf(largest, 4), 10);
}

} // namespace

void mPutRegressionEquation() {
    mLinePageControl(6);
    mLineEnd();
    text("The regression equation is");
    mLineEnd();
    const std::string response = longName(St.response);
    text(response);
    text(" =");
    INT4 used = static_cast<INT4>(response.size()) + 2;
    const INT4 width = std::max(mGetOutputWidth(), 40);
    for (INT4 j = 0; j < F.p; ++j) {
        const double value = std::fabs(F.b[j]);
        INT4 integer = 1, db = 0;
        mFormatNumberEngine(value, 3, integer, db);
        INT4 ds = db;
        if (!isMissing(F.s) && F.s > 0.0 && F.dfe > 0)
            ds = decimalsOf(F.se[j], 3);
        const INT4 d = std::min({ds, 6, db});
        const INT4 field = std::min(d == 0 ? integer + 1 : integer + d + 2, 8);
        const bool term = j >= F.cons;
        std::string name;
        if (term) {
            name = longName(St.predictors[j - F.cons]);
            if (width < static_cast<INT4>(name.size()) + field + used + 3) {
                mLineEnd();
                mLineSkip(10);
                used = 11;
            }
        }
        if (j > 0 || F.b[j] < 0.0) {
            text(F.b[j] < 0.0 ? " -" : " +");
            used += 2;
        }
        mLinePutFixed(value, field, d);
        used += field;
        if (term) {
            text(" ");
            text(name);
            used += static_cast<INT4>(name.size()) + 1;
        }
    }
    mLineEnd();
}

void mPutCoefficientTable() {
    const INT4 m = mCountRowsInMask(F.n);
    if (m != F.nused) {
        mLineEnd();
        mLinePutInteger(F.nused, 0);
        text(" cases used ");
        mLinePutInteger(m - F.nused, 0);
        text(" cases contain missing values");
        mLineEnd();
        if (F.weighted) {
            mLineSkip(23);
            text(" or had zero weight");
            mLineEnd();
        }
    }
    mLinePageControl(F.p + 2);
    mLineEnd();
    text("Predictor        Coef     SE Coef          T        P");
    if (St.vif)
        text("       VIF");
    mLineEnd();
    if (F.cons == 0) {
        text("Noconstant");
        mLineEnd();
    }
    const bool sMissing = isMissing(F.s);
    for (INT4 j = 0; j < F.p; ++j) {
        if (j < F.cons) {
            text("Constant ");
        } else {
            char field[9] = {};
            INT4 length = 0;
            mGetVarNameField(COLUMN_VARIABLE, St.predictors[j - F.cons], field, 8, 1, 0, length);
            mLinePutString(8, std::string_view(field, 8));
            text(" ");
        }
        const double b = F.b[j], se = F.se[j];
        double v = std::fabs(b) / 100.0;
        if (!sMissing)
            v = std::max(se, v);
        const INT4 d = std::min(decimalsOf(v, 4), 8);
        const double t = se > 0.0 && !sMissing ? b / se : kMissingValue;
        const double p = isMissing(t) ? kMissingValue : mFUpperTail(1, F.dfe, t * t);
        text(" ");
        mLinePutFixed(b, 11, d);
        text(" ");
        mLinePutFixed(se, 11, d);
        text(" ");
        mLinePutFixed(t, 10, 2);
        mLinePutFixed(p, 9, 3);
        if (St.vif && j >= F.cons)
            mLinePutFixed(F.vif[j], 10, 1);
        mLineEnd();
    }
}

void mPutRegressSummary() {
    mLinePageControl(2);
    mLineEnd();
    text("S = ");
    mLinePutGeneral(F.s, 0, 4);
    const INT4 tab1 = St.press ? 24 : 17, tab2 = St.press ? 45 : 34;
    if (F.dfe >= 1 && F.cons == 1) {
        double rsq = kMissingValue, adj = kMissingValue;
        if (F.SST > 0.0) {
            rsq = (1.0 - F.SSE / F.SST) * 100.0;
            adj = std::max((1.0 - (F.SSE / F.dfe) / (F.SST / (F.nused - F.cons))) * 100.0, 0.0);
        }
        mLineSetPosition(tab1);
        text("R-Sq = ");
        mLinePutFixed(rsq, 0, 1);
        text("%");
        mLineSetPosition(tab2);
        text("R-Sq(adj) = ");
        mLinePutFixed(adj, 0, 1);
        text("%");
    }
    mLineEnd();
    if (St.press) {
        text("PRESS = ");
        mLinePutFixed(F.press, 0, std::min(decimalsOf(F.press, 6), 6));
        if (F.cons == 1) {
            mLineSetPosition(tab1);
            text("R-Sq(pred) = ");
            mLinePutFixed(mRSqPercent(F.press, F.SST), 0, 2);
            text("%");
        }
        mLineEnd();
    }
    mLineEnd();

    const double mse = F.dfe > 0 ? F.SSE / F.dfe : kMissingValue;
    const double msr = F.SSR / St.K;
    const INT4 d = anovaDecimals();
    const double f = isMissing(mse) || mse == 0.0 ? kMissingValue : msr / mse;
    const double p = isMissing(f) ? kMissingValue : mFUpperTail(St.K, F.dfe, f);
    mLinePageControl(5);
    text("Analysis of Variance");
    mLineEnd();
    mLineEnd();
    text("Source            DF          SS          MS         F        P");
    mLineEnd();
    text("Regression");
    mLineSkip(5);
    mLinePutInteger(St.K, 5);
    text(" ");
    mLinePutNonzero(F.SSR, 11, d);
    text(" ");
    mLinePutNonzero(msr, 11, d);
    text(" ");
    mLinePutFixed(f, 9, 2);
    mLinePutFixed(p, 9, 3);
    mLineEnd();
    text("Residual Error");
    // a count of 6 digits or more stands one blank after the label, whole
    if (F.dfe >= 100000)
        text(" ");
    mLinePutCount(F.dfe, 6);
    text(" ");
    mLinePutNonzero(F.SSE, 11, d);
    text(" ");
    mLinePutNonzero(mse, 11, d);
    mLineEnd();
    PureErrorResult pure;
    if (St.pure)
        pure = mTestPureError(d);
    text("Total     ");
    mLinePutCount(F.nused - F.cons, F.dfe >= 100000 ? 11 : 10);
    text(" ");
    mLinePutNonzero(F.SST, 11, d);
    mLineEnd();
    mLineEnd();
    if (St.pure && pure.reason > 0)
        mPutPureErrorReason(pure);
    if (St.brief >= 2 && St.K != 1) {
        mLinePageControl(F.p + 1);
        text("Source       DF      Seq SS");
        mLineEnd();
        for (INT4 i = 0; i < St.K; ++i) {
            char field[9] = {};
            INT4 length = 0;
            mGetVarNameField(COLUMN_VARIABLE, St.predictors[i], field, 8, 1, 0, length);
            mLinePutString(8, std::string_view(field, 8));
            mLinePutInteger(1, 7);
            text(" ");
            mLinePutFixed(F.z[F.cons + i], 11, d);
            mLineEnd();
        }
        mLineEnd();
    }
}
