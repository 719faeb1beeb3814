#include "stats/regression/stepwise_output.h"

#include "base/missing_value.h"
#include "columns/field_formats.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/vecmat.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/fitting/report_lines.h"
#include "worksheet/engine_names.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr INT4 kFirstStepColumn = 12;
// Where the steps' columns start on this page: kFirstStepColumn, or right of the predictors'
// names when names alike in 8 characters print wider than the labels' room.
INT4 g_firstStepColumn = kFirstStepColumn;
// The engine's SSE tolerance is this factor times the raw sum of squares of the response.

using regline::isMissing;

// The column's name in 8 characters, left- or right-aligned.
std::string stepwiseOutputNameField(INT4 column, bool right) {
    return mColumnNameField(column, right ? 1 : 0);
}

using regline::decimalsFor;

void label(std::string_view text) {
    mLinePutText(text);
    mLineSetPosition(g_firstStepColumn);
}

double twoSidedP(double t, INT4 df) {
    if (isMissing(t) || df <= 0)
        return kMissingValue;
    double p = kMissingValue;
    mStudentTProbability(t, static_cast<double>(df), 0, p);
    return p;
}

void putCompact(std::string_view text, double value) {
    mLinePutText(text);
    mLinePutFitted(value, 0, 4);
}

} // namespace

void mStepwisePrintHeader(const StepwiseEngine& engine, const StepwiseSettings& st, INT4 response,
                          const std::vector<INT4>& predictors) {
    mSetTitleOneVersusList(STR_TITLE_STEPWISE, response, predictors.data(),
                           static_cast<INT4>(predictors.size()));
    mEchoPendingCommand();
    mLineEnd();
    bool forward = false, backward = false;
    if (st.alphaMode) {
        forward = st.alphaRemove == 1.0;
        backward = !forward && st.alphaEnter == 0.0;
    } else {
        forward = st.fRemove == 0.0;
        backward = !forward && st.fEnter == 1.0e18;
    }
    if (forward)
        mLinePutText("Forward selection.");
    else if (backward)
        mLinePutText("Backward elimination.");
    if (!backward)
        putCompact(st.alphaMode ? "  Alpha-to-Enter: " : "  F-to-Enter: ",
                   st.alphaMode ? st.alphaEnter : st.fEnter);
    if (!forward)
        putCompact(st.alphaMode ? "  Alpha-to-Remove: " : "  F-to-Remove: ",
                   st.alphaMode ? st.alphaRemove : st.fRemove);
    mLineEnd();
    mLineEnd();
    mLinePutText(" Response is ");
    mLinePutText(stepwiseOutputNameField(response, false));
    mLinePutText(" on");
    mLinePutInteger(st.m, 3);
    mLinePutText(" predictors, with N =");
    mLinePutInteger(engine.n, 5);
    mLineEnd();
    if (engine.n != engine.rows) {
        mLinePutText(" N(cases with missing observations) =");
        mLinePutInteger(engine.rows - engine.n, 4);
        mLinePutText(" N(all cases) =");
        mLinePutInteger(engine.rows, 5);
        mLineEnd();
    }
}

void mStepwisePrintPage(const StepwiseEngine& e, const StepwiseSettings& st,
                        const std::vector<INT4>& predictors) {
    const INT4 steps = e.stepsInPage, p = e.p, c = e.c;
    const INT4 entered = static_cast<INT4>(e.entryOrder.size());
    const INT4 B = std::min(st.best, kStepwiseBestSlots);
    mLinePageControl(3 * entered + 5 + (B > 0 ? 2 * B + 2 : 0));
    mLineEnd();
    mLineEnd();
    auto coef = [&](INT4 s, INT4 i) { return e.coef[static_cast<std::size_t>(s) * p + i]; };
    auto tval = [&](INT4 s, INT4 i) { return e.tvalue[static_cast<std::size_t>(s) * p + i]; };
    auto column = [&](INT4 i) { return predictors[static_cast<std::size_t>(i - c)]; };
    // predictors' names alike in 8 characters print whole enough to tell apart
    const INT4 nameWidth = mDistinctColumnNameWidth(predictors, 8);
    g_firstStepColumn = std::max(kFirstStepColumn, nameWidth + 1);

    label("    Step");
    for (INT4 s = 0; s < steps; ++s)
        mLinePutInteger(e.totalSteps - steps + 1 + s, 9);
    mLineEnd();
    if (c == 1) {
        INT4 D = 0;
        for (INT4 s = 0; s < steps; ++s)
            D = std::max(D, decimalsFor(coef(s, 0), 4));
        // at most 5 decimals, as the coefficients below (a constant of about 1e-16 is 0 as
        // fitted); a value too wide for its field keeps a blank before its exponent form
        D = std::min(D, 5);
        // A constant that these decimals show as 0 but that is no rounding noise (above 1e-9 of
        // the response's root mean square) takes the exponent form too: a response of values
        // near 1e-7 has constants of that size.
        const double rms = e.n > 0 ? std::sqrt(e.rawSquares / e.n) : 0.0;
        label("Constant");
        for (INT4 s = 0; s < steps; ++s) {
            char field[9];
            INT4 status = 0;
            mFixedField(coef(s, 0), 9, D, field, status);
            const double magnitude = std::fabs(coef(s, 0));
            const bool hidden = magnitude < 0.5 * std::pow(10.0, -D) && magnitude > 1e-9 * rms;
            if (status == 0 && field[0] == ' ' && !hidden) {
                mLinePutString(9, std::string_view(field, 9));
            } else {
                mLineSkip(1);
                mLinePutExponent(coef(s, 0), 8, 3);
            }
        }
    } else {
        mLinePutText("No constant");
    }
    mLineEnd();
    mLineEnd();

    for (INT4 i : e.entryOrder) {
        INT4 D = 0;
        for (INT4 s = 0; s < steps; ++s) {
            const double b = coef(s, i), t = tval(s, i);
            if (isMissing(b) || t == 0.0)
                continue;
            INT4 d = decimalsFor(b, 6);
            if (!isMissing(t))
                d = std::min(d, decimalsFor(b / t, 2));
            D = std::max(D, d);
        }
        D = std::min(D, 5);
        mLinePutText(mColumnNameAt(column(i), nameWidth, 0));
        mLineSetPosition(g_firstStepColumn);
        for (INT4 s = 0; s < steps; ++s) {
            if (isMissing(coef(s, i))) {
                mLineSkip(9);
                continue;
            }
            mLineSkip(1);
            // a coefficient that the decimals would show as 0 (a slope per unit of a predictor on
            // a large scale) takes the exponent form
            // (not a coefficient that is 0 beside its standard error, nor the noise of an exact fit)
            const double b = coef(s, i), t = tval(s, i);
            const bool measured = !isMissing(t) && std::fabs(t) >= 0.01 && std::fabs(t) < 1E9;
            if (measured && b != 0.0 && std::fabs(b) < 0.5 * std::pow(10.0, -D))
                mLinePutExponent(b, 8, 3);
            else
                mLinePutFixed(b, 8, D);
        }
        mLineEnd();
        label("T-Value");
        for (INT4 s = 0; s < steps; ++s) {
            if (isMissing(coef(s, i)))
                mLineSkip(9);
            else
                mLinePutFixed(tval(s, i), 9, 2);
        }
        mLineEnd();
        label("P-Value");
        for (INT4 s = 0; s < steps; ++s) {
            if (isMissing(coef(s, i)))
                mLineSkip(9);
            else
                mLinePutFixed(twoSidedP(tval(s, i), e.n - e.params[s]), 9, 3);
        }
        mLineEnd();
        mLineEnd();
    }

    auto ms = [&](INT4 s) { return e.meanSquare[s]; };
    label("S");
    for (INT4 s = 0; s < steps; ++s) {
        const double S = isMissing(ms(s)) ? kMissingValue : std::sqrt(std::max(ms(s), 0.0));
        mLineSkip(1);
        mLinePutNonzero(S, 8, std::min(decimalsFor(S, 3), 6));
    }
    mLineEnd();
    if (c == 1) {
        label("R-Sq");
        for (INT4 s = 0; s < steps; ++s)
            mLinePutFixed(isMissing(e.rsq[s]) ? kMissingValue : 100.0 * e.rsq[s], 9, 2);
        mLineEnd();
        label("R-Sq(adj)");
        for (INT4 s = 0; s < steps; ++s) {
            double adj = kMissingValue;
            if (!isMissing(ms(s)) && e.sst > 0.0 && e.n > 1)
                adj = std::max(0.0, 100.0 * (1.0 - std::max(ms(s), 0.0) / (e.sst / (e.n - 1))));
            mLineSkip(1);
            mLinePutFixed(adj, 8, 2);
        }
        mLineEnd();
    }
    if (e.fullMeanSquare > 0.0) {
        label("C-p");
        for (INT4 s = 0; s < steps; ++s) {
            const INT4 q = e.params[s];
            double cp = kMissingValue;
            if (q > 0 && !isMissing(ms(s)))
                cp = std::max(ms(s), 0.0) * (e.n - q) / e.fullMeanSquare + 2.0 * q - e.n;
            mLineSkip(1);
            mLinePutFixed(cp, 8, 1);
        }
        mLineEnd();
    }
    if (st.press) {
        label("PRESS");
        for (INT4 s = 0; s < steps; ++s) {
            mLineSkip(1);
            // a PRESS below 1e-5 (a response of tiny values) in the exponent form, as S is
            const double press = e.pressValue[s];
            if (press != kMissingValue && press > 0.0 && press < 1e-5)
                mLinePutExponent(press, 8, 3);
            else
                mLinePutFixed(press, 8, std::min(decimalsFor(press, 6), 6));
        }
        mLineEnd();
        if (c == 1) {
            label("R-Sq(pred)");
            for (INT4 s = 0; s < steps; ++s) {
                mLineSkip(1);
                mLinePutFixed(mRSqPercent(e.pressValue[s], e.sst), 8, 2);
            }
            mLineEnd();
        }
    }
    if (B > 0) {
        mLineEnd();
        mLinePutText(" best alt.");
        mLineEnd();
        auto slot = [&](INT4 s, INT4 b) {
            return static_cast<std::size_t>(s) * kStepwiseBestSlots + static_cast<std::size_t>(b);
        };
        for (INT4 b = 0; b < B; ++b) {
            bool any = false;
            for (INT4 s = 0; s < steps && !any; ++s)
                any = e.bestIndex[slot(s, b)] != 0;
            if (!any)
                continue;
            label("Variable");
            for (INT4 s = 0; s < steps; ++s) {
                const INT4 j = e.bestIndex[slot(s, b)];
                if (j == 0) {
                    mLineSkip(9);
                    continue;
                }
                mLineSkip(1);
                mLinePutText(stepwiseOutputNameField(column(j - 1), true));
            }
            mLineEnd();
            label("T-Value");
            for (INT4 s = 0; s < steps; ++s) {
                if (e.bestIndex[slot(s, b)] == 0)
                    mLineSkip(9);
                else
                    mLinePutFixed(e.bestValue[slot(s, b)], 9, 2);
            }
            mLineEnd();
            label("P-Value");
            for (INT4 s = 0; s < steps; ++s) {
                if (e.bestIndex[slot(s, b)] == 0)
                    mLineSkip(9);
                else
                    mLinePutFixed(twoSidedP(e.bestValue[slot(s, b)], e.n - e.params[s]), 9, 3);
            }
            mLineEnd();
        }
    }
}
