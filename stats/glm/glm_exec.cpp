#include "stats/glm/glm_exec.h"

#include "base/cmstring.h"
#include "base/missing_value.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_comparisons.h"
#include "stats/glm/glm_diagnostics.h"
#include "stats/glm/glm_fit.h"
#include "stats/glm/glm_means.h"
#include "stats/glm/glm_random.h"
#include "stats/glm/glm_state.h"
#include "stats/glm/glm_tables.h"
#include "stats/glm/glm_user_tests.h"
#include "stats/glm/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <vector>

namespace {

// The design copy is kept up to this many cells; larger designs rebuild their rows.
constexpr double kDesignCopyLimit = 16777216.0;

void note(INT4 id) {
    const CmString text(id);
    mLineEnd();
    mLinePutText(text.mGet());
    mLineEnd();
    mLineEnd();
}

INT4 listEntry(INT4 listAt, INT4 i) {
    return listAt != 0 ? mModelInteger(listAt, i) : 0;
}

// Storage columns of response r (from 1), each given n rows.
GlmRowStorage storageOf(INT4 r, INT4 n) {
    const GlmState& s = g_GlmState;
    GlmRowStorage st;
    st.fits = listEntry(s.i4FitsColsAt, r);
    st.residuals = listEntry(s.i4ResidColsAt, r);
    st.standardized = listEntry(s.i4SresColsAt, r);
    st.deleted = listEntry(s.i4TresColsAt, r);
    st.cook = listEntry(s.i4CookColsAt, r);
    st.dfits = listEntry(s.i4DfitColsAt, r);
    st.leverages = r == 1 ? s.i4HiColumn : 0;
    for (INT4 c : {st.fits, st.residuals, st.standardized, st.deleted, st.cook, st.dfits, st.leverages})
        if (c != 0)
            mAllocColumnStorage(n, c, 0, 0, g_CellStore);
    return st;
}

void storeCoefficients(const GlmFit& fit) {
    const GlmState& s = g_GlmState;
    if (s.i4CoefColsAt == 0)
        return;
    for (INT4 r = 1; r <= fit.r; ++r) {
        const INT4 column = listEntry(s.i4CoefColsAt, r);
        if (column == 0)
            continue;
        mAllocColumnStorage(fit.p, column, 0, 0, g_CellStore);
        if (mGetErrorCount() > 0)
            return;
        const INT4 at = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        for (INT4 j = 1; j <= fit.p; ++j)
            g_CellStore.setReal(at + j, fit.coef[static_cast<std::size_t>((r - 1) * fit.p + j - 1)]);
    }
}

} // namespace

void mRunGlm() {
    GlmState& s = g_GlmState;
    if (mGetErrorCount() > 0)
        return;
    mImportantOutput();
    const bool manova = s.bPartial != 0 || s.bEigen != 0 || s.bSscp != 0 || s.i4ManovaCt > 0;
    if (g_ModelTerms.randomCount > 0) {
        if (manova) {
            mLineEnd();
            mLinePutText("* NOTE * GLM cannot do MANOVA tests when there are random effects.");
            mLineEnd();
        }
        s.i4ManovaCt = 0;
        s.bSscp = 0;
        s.bEigen = 0;
        s.bPartial = 0;
        s.bNoUnivariate = 0;
    }
    GlmModel model;
    if (!mCheckGlmColumns(model) || !mCheckGlmRows(model, 1))
        return;
    if (!mFindFactorNesting(model) || !mCodeFactorLevels(model))
        return;
    if (!mCountDesignColumns(model))
        return;
    const double p = model.p;
    if ((p + 1.0) * p * 0.5 > 2147000000.0) {
        mQueueMessage(MSG_WORKSHEET_TOO_LARGE, 4);
        return;
    }
    const double cells = static_cast<double>(model.rows) * p;
    const bool keepDesign = s.i4Brief != 7 && cells <= kDesignCopyLimit;
    GlmFit fit;
    if (!mFitGlm(model, fit, keepDesign))
        return;
    const INT4 r = static_cast<INT4>(model.responses.size());
    const bool deficient = fit.aliased > 0;
    // Random terms are tested against the error terms their expected mean squares give.
    const bool random = g_ModelTerms.randomCount > 0 || s.bEms != 0;
    GlmRandomEffects effects;
    if (random && !deficient && !mSynthesizeRandomEffects(model, fit, s.i4SsType, effects))
        return;
    const bool univariate = s.i4Brief > 0 && s.bNoUnivariate == 0;
    // Comparisons come before any table: a request without a method ends the command.
    GlmComparisons pairwise, vsControl;
    bool havePairwise = false, haveControl = false;
    GlmComparisonRequests& cr = s.comparisons;
    if (!deficient && fit.df[static_cast<std::size_t>(fit.terms)] > 0) {
        if (cr.bPairwise != 0) {
            if (cr.bPairTukey == 0 && cr.bPairBonferroni == 0 && cr.bPairSidak == 0) {
                mPutErrorLine("No method selected.");
                return;
            }
            havePairwise = mComputeGlmComparisons(model, fit, false, pairwise);
            if (mGetErrorCount() > 0)
                return;
        }
        if (cr.bVsControl != 0) {
            if (cr.bCtrlDunnett == 0 && cr.bCtrlBonferroni == 0 && cr.bCtrlSidak == 0) {
                mPutErrorLine("No method selected.");
                return;
            }
            haveControl = mComputeGlmComparisons(model, fit, true, vsControl);
            if (mGetErrorCount() > 0)
                return;
        }
    }
    std::vector<GlmRowStorage> storage(static_cast<std::size_t>(r));
    if (!deficient) {
        for (INT4 i = 1; i <= r; ++i)
            storage[static_cast<std::size_t>(i - 1)] = storageOf(i, model.rows);
        if (mGetErrorCount() > 0)
            return;
    }
    mSetTitleTwoLists(29018, model.responses.data(), r, model.factors.data(),
                      static_cast<INT4>(model.factors.size()));
    mEchoPendingCommand();
    if (model.patternsDiffer)
        mWarnMissingPatterns();
    if (univariate && !model.factors.empty())
        mPutFactorTable(model, true);
    if (manova)
        note(STR_GLM_NO_MANOVA);
    INT4 letters = 0;
    for (INT4 i = 1; i <= r; ++i) {
        if (deficient && (s.i4Brief == 0 || s.bNoUnivariate != 0))
            continue;
        INT4 width = 8, decimals = 0;
        if (univariate) {
            decimals = mPutGlmAnovaTable(model, fit, i, s.i4SsType, width);
            if (deficient)
                continue;
            const bool covariates = !model.covariates.empty();
            if (s.i4Brief >= 3 || (s.i4Brief == 2 && covariates))
                mPutGlmCoefficients(model, fit, i, s.i4Brief);
        }
        if (deficient)
            continue;
        mComputeRowDiagnostics(model, fit, i, storage[static_cast<std::size_t>(i - 1)], letters, true);
        if (s.bEms != 0 && univariate)
            mPutGlmRandomTables(model, fit, effects, i, s.i4SsType, width, decimals);
        if (univariate)
            for (INT4 k = 0; k < s.i4TestCt; ++k)
                mPutGlmUserTests(model, fit, mSynthesizeErrorTerm(fit, k, s.i4SsType), i, s.i4SsType, width,
                                 decimals);
    }
    if (deficient)
        return;
    if (univariate && s.i4MeansTermCt > 0) {
        std::vector<INT4> terms;
        for (INT4 k = 1; k <= s.i4MeansTermCt; ++k)
            terms.push_back(mModelInteger(s.i4MeansTermsAt, k) - 1);
        std::sort(terms.begin(), terms.end());
        terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
        GlmMeans means;
        // With random terms each term's mean has its own error mean square.
        std::vector<double> errorMS;
        if (random)
            errorMS = effects.errorMS;
        mGetLeastSquaresMeans(model, fit, terms, errorMS, means);
        mPutGlmMeans(model, means, g_ModelTerms.randomCount == 0);
    }
    // An F-test with a zero denominator cancels the comparisons.
    if (havePairwise && cr.bPairwise != 0)
        mPutGlmComparisons(model, pairwise);
    if (haveControl && cr.bVsControl != 0)
        mPutGlmComparisons(model, vsControl);
    storeCoefficients(fit);
}
