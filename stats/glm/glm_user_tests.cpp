#include "stats/glm/glm_user_tests.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/anova/usable_denominator.h"
#include "stats/glm/glm_tables.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/cell_store.h"

#include <cmath>
#include <string>

GlmUserTest mSynthesizeErrorTerm(const GlmFit& fit, INT4 k, INT4 ssType) {
    const GlmTermTest& req = g_GlmState.tests[static_cast<std::size_t>(k)];
    GlmUserTest t;
    for (INT4 i = 1; i <= req.i4TermCt; ++i)
        t.terms.push_back(mModelInteger(req.i4TermsAt, i) - 1);
    for (INT4 i = 1; i <= req.i4ErrorCt; ++i) {
        t.errorTerms.push_back(mModelInteger(req.i4ErrorAt, i) - 1);
        t.errorCoefs.push_back(req.i4CoefAt != 0 ? g_CellStore.real(req.i4CoefAt + i - 1) : 1.0);
    }
    t.withError = req.bWithError != 0;
    // The reader keeps the signed coefficient of ERROR after the terms' coefficients.
    if (t.withError && req.i4CoefAt != 0)
        t.errorCoef = g_CellStore.real(req.i4CoefAt + req.i4ErrorCt);
    const INT4 T = fit.terms, W = T + 2;
    const std::vector<double>& ms = ssType == 3 && !fit.adjMS.empty() ? fit.adjMS : fit.seqMS;
    const INT4 dfe = fit.df[static_cast<std::size_t>(T)];
    for (INT4 r = 0; r < fit.r; ++r) {
        double S = 0.0, H = 0.0;
        for (std::size_t c = 0; c < t.errorTerms.size(); ++c) {
            const INT4 term = t.errorTerms[c];
            const double v = t.errorCoefs[c] * ms[static_cast<std::size_t>(r * W + term)];
            const INT4 df = fit.df[static_cast<std::size_t>(term)];
            S += v;
            if (df != 0)
                H += v * v / df;
        }
        if (t.withError) {
            const double v = t.errorCoef * ms[static_cast<std::size_t>(r * W + T)];
            S += v;
            if (dfe != 0)
                H += v * v / dfe;
        }
        // A denominator of data on a small scale (a response * 1E-9) is no division by zero when
        // it is no rounding noise beside the total mean square.
        const double total = ms[static_cast<std::size_t>(r * W + T + 1)];
        const bool test = (H >= 1E-12 && std::fabs(S) >= 1E-6) ||
                          (H > 0.0 && std::fabs(S) > 0.0 && mUsableDenominator(std::fabs(S), total));
        t.errorMS.push_back(S);
        t.errorDf.push_back(test ? S * S / H : 0.0);
        for (INT4 u : t.terms)
            t.F.push_back(test ? ms[static_cast<std::size_t>(r * W + u)] / S : kMissingValue);
    }
    return t;
}

void mPutGlmUserTests(const GlmModel& model, const GlmFit& fit, const GlmUserTest& test, INT4 r, INT4 ssType,
                      INT4 w, INT4 d) {
    const INT4 T = fit.terms, W = T + 2;
    const std::vector<double>& ms = ssType == 3 && !fit.adjMS.empty() ? fit.adjMS : fit.seqMS;
    const double eMS = test.errorMS[static_cast<std::size_t>(r - 1)];
    const double eDf = test.errorDf[static_cast<std::size_t>(r - 1)];
    mLinePageControl(T + 7);
    mLinePutText(ssType == 1 ? "User Specified Tests, using Sequential SS"
                             : "User Specified Tests, using Adjusted SS");
    mLineEnd();
    mLineEnd();
    mLinePutText("Source");
    mLineSkip(w - 6);
    mLineSkip(1);
    mLinePutText("  DF");
    mLinePutText(ssType == 1 ? "    Seq MS" : "    Adj MS");
    mLinePutText("  Error DF  Error MS      F     P");
    mLineEnd();
    for (std::size_t i = 0; i < test.terms.size(); ++i) {
        const INT4 u = test.terms[i];
        const INT4 df = fit.df[static_cast<std::size_t>(u)];
        mPutTermName(model, u, w, 0);
        mLineSkip(1);
        mLinePutCount(df, 4);
        mLineSkip(1);
        mLinePutNonzero(ms[static_cast<std::size_t>((r - 1) * W + u)], 9, d);
        mLineSkip(1);
        mLinePutFixed(eDf, 9, 2);
        mLineSkip(1);
        mLinePutNonzero(eMS, 9, d);
        const double total = ms[static_cast<std::size_t>((r - 1) * W + T + 1)];
        if ((eMS >= 0.000001 || (eMS > 0.0 && mUsableDenominator(eMS, total))) && eDf >= 0.000001) {
            const double F = test.F[static_cast<std::size_t>(r - 1) * test.terms.size() + i];
            mLineSkip(1);
            mLinePutFixed(F, 6, 2);
            mLineSkip(1);
            mLinePutFixed(1.0 - mFProbability(F, df, eDf), 5, 3);
            mLineEnd();
        } else {
            mLinePutText("      *     *");
            mLineEnd();
            mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_TEST_CANNOT_BE_DONE));
            mLineEnd();
        }
    }
    // The error combination, wrapped at the line width with an indent of 12.
    const INT4 width = g_OutputState.iOutputWidth;
    INT4 used = 12;
    mLinePutText("Error term: ");
    auto part = [&](const std::string& text) {
        const INT4 n = static_cast<INT4>(text.size());
        if (used + n > width) {
            mLineEnd();
            mLineSkip(12);
            used = 12;
        }
        mLinePutText(text);
        used += n;
    };
    auto coefficient = [&](double c, bool first) {
        std::string s;
        if (c < 0.0)
            s = " - ";
        else if (!first)
            s = " + ";
        const double a = std::fabs(c);
        if (a != 1.0) {
            char field[9];
            INT4 status = 0;
            mFixedField(a, 8, 4, field, status);
            s += std::string(field, 8) + "*";
        }
        return s;
    };
    bool first = true;
    for (std::size_t c = 0; c < test.errorTerms.size(); ++c) {
        if (test.errorCoefs[c] == 0.0)
            continue;
        std::string text = coefficient(test.errorCoefs[c], first) + mGlmTermName(model, test.errorTerms[c]);
        part(text);
        first = false;
    }
    if (test.withError && test.errorCoef != 0.0)
        part(coefficient(test.errorCoef, first) + "Error");
    mLineEnd();
    mLineEnd();
}
