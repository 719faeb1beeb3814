// The printed report of REGRESS: the regression equation, the coefficient table, the summary
// line with S and R-Sq, the PRESS line, the analysis of variance and the sequential sums of
// squares.
#include "stats/regression/regress.h"

#include "columns/field_formats.h"
#include "numeric/dist_front_ends.h"
#include "numeric/vecmat.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_functions.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/fitting/report_lines.h"
#include "stats/regression/regress_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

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

// The width of the predictors' names in the tables: 8, or as many more as tell them apart
// ("Treatment.Dose" and "Treatment.Time" both read "Treatmen" at 8).
INT4 predictorNameWidth() {
    const auto& all = g_RegressSettings.predictors;
    const auto count =
        std::min<size_t>(all.size(), static_cast<size_t>(std::max<INT4>(g_RegressSettings.K, 0)));
    return mDistinctColumnNameWidth(std::vector<INT4>(all.begin(), all.begin() + count), 8);
}

// A predictor's name, left-justified in `width` characters.
void putPredictorName(INT4 column, INT4 width) {
    if (width <= 8) {
        char field[9] = {};
        INT4 length = 0;
        mGetVarNameField(COLUMN_VARIABLE, column, field, 8, 1, 0, length);
        mLinePutString(8, std::string_view(field, 8));
        return;
    }
    mLinePutVarName(COLUMN_VARIABLE, column, 0, width, PUTVAR_LONG);
}

// The decimals of the analysis of variance table.
INT4 anovaDecimals() {
    const double mse = g_RegressFit.dfe > 0 ? g_RegressFit.SSE / g_RegressFit.dfe : kMissingValue;
    const double msr = g_RegressFit.SSR / g_RegressSettings.K;
    double largest = g_RegressFit.SSR / 1000.0;
    if (g_RegressFit.dfe > 0)
        largest = std::max({msr / 10.0, largest, mse});
    return std::min(regline::decimalsFor(largest, 4), 10);
}

} // namespace

void mPutRegressionEquation() {
    mLinePageControl(6);
    mLineEnd();
    text("The regression equation is");
    mLineEnd();
    const std::string response = longName(g_RegressSettings.response);
    text(response);
    text(" =");
    INT4 used = static_cast<INT4>(response.size()) + 2;
    const INT4 width = std::max(mGetOutputWidth(), 40);
    for (INT4 j = 0; j < g_RegressFit.p; ++j) {
        const double value = std::fabs(g_RegressFit.b[j]);
        INT4 integer = 1, db = 0;
        mFormatNumberEngine(value, 3, integer, db);
        INT4 ds = db;
        if (!isMissing(g_RegressFit.s) && g_RegressFit.s > 0.0 && g_RegressFit.dfe > 0)
            ds = regline::decimalsFor(g_RegressFit.se[j], 3);
        INT4 d = std::min({ds, 6, db});
        INT4 field = std::min(d == 0 ? integer + 1 : integer + d + 2, 8);
        // a coefficient that these decimals would show as 0 (a slope per unit of a predictor on a
        // large scale, a constant far smaller than its standard error) keeps 3 significant
        // digits: fixed up to 9 decimals, else the exponent form
        const bool tiny = value > 0.0 && value < 0.5 * std::pow(10.0, -d);
        if (tiny) {
            d = db;
            field = db <= 9 ? db + 3 : 10;
        }
        const bool term = j >= g_RegressFit.cons;
        std::string name;
        if (term) {
            name = longName(g_RegressSettings.predictors[j - g_RegressFit.cons]);
            if (width < static_cast<INT4>(name.size()) + field + used + 3) {
                mLineEnd();
                mLineSkip(10);
                used = 11;
            }
        }
        if (j > 0 || g_RegressFit.b[j] < 0.0) {
            text(g_RegressFit.b[j] < 0.0 ? " -" : " +");
            used += 2;
        }
        if (tiny && db > 9) {
            mLinePutExponent(value, field, 3);
        } else {
            // a value that fills its field (capped at 8: a coefficient of 8 digits or more, then in
            // the exponent form) keeps a blank after the sign or the equals sign
            std::string formatted(static_cast<std::size_t>(field), ' ');
            mLinePutFormatted(value, field, d, formatted.data());
            if (formatted.front() != ' ') {
                text(" ");
                ++used;
            }
            text(formatted);
        }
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
    const INT4 m = mCountRowsInMask(g_RegressFit.n);
    if (m != g_RegressFit.nused) {
        mLineEnd();
        mLinePutInteger(g_RegressFit.nused, 0);
        text(" cases used ");
        mLinePutInteger(m - g_RegressFit.nused, 0);
        text(" cases contain missing values");
        mLineEnd();
        if (g_RegressFit.weighted) {
            mLineSkip(23);
            text(" or had zero weight");
            mLineEnd();
        }
    }
    mLinePageControl(g_RegressFit.p + 2);
    mLineEnd();
    const INT4 nameWidth = predictorNameWidth();
    const std::string wider(static_cast<std::size_t>(nameWidth - 8), ' ');
    text("Predictor" + wider + "        Coef     SE Coef          T        P");
    if (g_RegressSettings.vif)
        text("       VIF");
    mLineEnd();
    if (g_RegressFit.cons == 0) {
        text("Noconstant");
        mLineEnd();
    }
    const bool sMissing = isMissing(g_RegressFit.s);
    for (INT4 j = 0; j < g_RegressFit.p; ++j) {
        if (j < g_RegressFit.cons) {
            text("Constant " + wider);
        } else {
            putPredictorName(g_RegressSettings.predictors[j - g_RegressFit.cons], nameWidth);
            text(" ");
        }
        const double b = g_RegressFit.b[j], se = g_RegressFit.se[j];
        double v = std::fabs(b) / 100.0;
        if (!sMissing)
            v = std::max(se, v);
        const INT4 wanted = regline::decimalsFor(v, 4);
        const INT4 d = std::min(wanted, 8);
        const double t = se > 0.0 && !sMissing ? b / se : kMissingValue;
        const double p = mTTestP(t, g_RegressFit.dfe);
        // A coefficient and standard error that would need more than 8 decimals (a slope per
        // unit of a predictor on a very large scale) keep their 4 significant digits in the
        // exponent form instead of printing 0.00000001 and 0.00000000 (not the rounding noise
        // of an exact fit, whose standard errors are 0).
        const bool small = wanted > 8 && !sMissing && g_RegressFit.s > 0.0 && se > 0.0;
        auto put = [&](double x) {
            if (small && !isMissing(x))
                mLinePutExponent(x, 11, 4);
            else
                mLinePutFixed(x, 11, d);
        };
        text(" ");
        put(b);
        text(" ");
        put(se);
        text(" ");
        mLinePutFixed(t, 10, 2);
        mLinePutFixed(p, 9, 3);
        if (g_RegressSettings.vif && j >= g_RegressFit.cons)
            mLinePutFixed(g_RegressFit.vif[j], 10, 1);
        mLineEnd();
    }
}

namespace {

// The summary line's next item at its tab, or two blanks after a value that reached it (a wide S
// must not run into "R-Sq").
void tabTo(INT4 tab) {
    if (g_iLinePos + 1 - g_iLeftMargin >= tab)
        mLineSkip(2);
    else
        mLineSetPosition(tab);
}

} // namespace

void mPutRegressSummary() {
    mLinePageControl(2);
    mLineEnd();
    text("S = ");
    // an S below 1e-5 would keep 2 digits or fewer in the general form's 9 decimals
    if (!isMissing(g_RegressFit.s) && g_RegressFit.s > 0.0 && g_RegressFit.s < 1e-5)
        mLinePutExponent(g_RegressFit.s, 9, 4);
    else
        mLinePutGeneral(g_RegressFit.s, 0, 4);
    const INT4 tab1 = g_RegressSettings.press ? 24 : 17, tab2 = g_RegressSettings.press ? 45 : 34;
    if (g_RegressFit.dfe >= 1 && g_RegressFit.cons == 1) {
        double rsq = kMissingValue, adj = kMissingValue;
        if (g_RegressFit.SST > 0.0) {
            rsq = (1.0 - g_RegressFit.SSE / g_RegressFit.SST) * 100.0;
            adj = std::max((1.0 - (g_RegressFit.SSE / g_RegressFit.dfe) /
                                      (g_RegressFit.SST / (g_RegressFit.nused - g_RegressFit.cons))) *
                               100.0,
                           0.0);
        }
        tabTo(tab1);
        text("R-Sq = ");
        mLinePutFixed(rsq, 0, 1);
        text("%");
        tabTo(tab2);
        text("R-Sq(adj) = ");
        mLinePutFixed(adj, 0, 1);
        text("%");
    }
    mLineEnd();
    if (g_RegressSettings.press) {
        text("PRESS = ");
        // a PRESS below 1e-5 (a response of tiny values) in the exponent form, as S is: its 6
        // decimals showed 0.000000
        if (!isMissing(g_RegressFit.press) && g_RegressFit.press > 0.0 && g_RegressFit.press < 1e-5)
            mLinePutExponent(g_RegressFit.press, 9, 4);
        else
            mLinePutFixed(g_RegressFit.press, 0, std::min(regline::decimalsFor(g_RegressFit.press, 6), 6));
        if (g_RegressFit.cons == 1) {
            tabTo(tab1);
            text("R-Sq(pred) = ");
            mLinePutFixed(mRSqPercent(g_RegressFit.press, g_RegressFit.SST), 0, 2);
            text("%");
        }
        mLineEnd();
    }
    mLineEnd();

    const double mse = g_RegressFit.dfe > 0 ? g_RegressFit.SSE / g_RegressFit.dfe : kMissingValue;
    const double msr = g_RegressFit.SSR / g_RegressSettings.K;
    const INT4 d = anovaDecimals();
    const double f = isMissing(mse) || mse == 0.0 ? kMissingValue : msr / mse;
    const double p = isMissing(f) ? kMissingValue : mFUpperTail(g_RegressSettings.K, g_RegressFit.dfe, f);
    mLinePageControl(5);
    text("Analysis of Variance");
    mLineEnd();
    mLineEnd();
    text("Source            DF          SS          MS         F        P");
    mLineEnd();
    text("Regression");
    mLineSkip(5);
    mLinePutInteger(g_RegressSettings.K, 5);
    text(" ");
    mLinePutNonzero(g_RegressFit.SSR, 11, d);
    text(" ");
    mLinePutNonzero(msr, 11, d);
    text(" ");
    mLinePutFixed(f, 9, 2);
    mLinePutFixed(p, 9, 3);
    mLineEnd();
    text("Residual Error");
    // a count of 6 digits or more stands one blank after the label, whole
    if (g_RegressFit.dfe >= 100000)
        text(" ");
    mLinePutCount(g_RegressFit.dfe, 6);
    text(" ");
    mLinePutNonzero(g_RegressFit.SSE, 11, d);
    text(" ");
    mLinePutNonzero(mse, 11, d);
    mLineEnd();
    PureErrorResult pure;
    if (g_RegressSettings.pure)
        pure = mTestPureError(d);
    text("Total     ");
    mLinePutCount(g_RegressFit.nused - g_RegressFit.cons, g_RegressFit.dfe >= 100000 ? 11 : 10);
    text(" ");
    mLinePutNonzero(g_RegressFit.SST, 11, d);
    mLineEnd();
    mLineEnd();
    if (g_RegressSettings.pure && pure.reason > 0)
        mPutPureErrorReason(pure);
    if (g_RegressSettings.brief >= 2 && g_RegressSettings.K != 1) {
        mLinePageControl(g_RegressFit.p + 1);
        const INT4 nameWidth = predictorNameWidth();
        text("Source" + std::string(static_cast<std::size_t>(nameWidth - 8), ' ') + "       DF      Seq SS");
        mLineEnd();
        for (INT4 i = 0; i < g_RegressSettings.K; ++i) {
            putPredictorName(g_RegressSettings.predictors[i], nameWidth);
            mLinePutInteger(1, 7);
            text(" ");
            mLinePutFixed(g_RegressFit.z[g_RegressFit.cons + i], 11, d);
            mLineEnd();
        }
        mLineEnd();
    }
}
