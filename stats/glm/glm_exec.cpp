#include "stats/glm/glm_exec.h"

#include "base/cmstring.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/output_section.h"
#include "command/session_loop.h"
#include "graph/types/residual_graphs.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/anova/balanced_manova.h"
#include "stats/glm/glm_coding.h"
#include "stats/glm/glm_comparisons.h"
#include "stats/glm/glm_diagnostics.h"
#include "stats/glm/glm_fit.h"
#include "stats/glm/glm_means.h"
#include "stats/glm/glm_random.h"
#include "stats/glm/glm_tables.h"
#include "stats/glm/glm_user_tests.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The design copy is kept up to this many cells; larger designs rebuild their rows.
constexpr double kDesignCopyLimit = 16777216.0;

INT4 listEntry(INT4 listAt, INT4 i) {
    return listAt != 0 ? mModelInteger(listAt, i) : 0;
}

// Storage columns of response r (from 1), each given n rows. After a severe error of an earlier
// command of a file the worksheet refuses new storage: the fit still prints, nothing is stored.
GlmRowStorage storageOf(INT4 r, INT4 n) {
    const GlmState& s = g_GlmState;
    GlmRowStorage st;
    if (mGetSevereErrorCount() > 0)
        return st;
    st.fits = listEntry(s.i4FitsColsAt, r);
    st.residuals = listEntry(s.i4ResidColsAt, r);
    st.standardized = listEntry(s.i4SresColsAt, r);
    st.deleted = listEntry(s.i4TresColsAt, r);
    st.cook = listEntry(s.i4CookColsAt, r);
    st.dfits = listEntry(s.i4DfitColsAt, r);
    st.leverages = r == 1 ? s.i4HiColumn : 0;
    st.prepare(n);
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
        if (mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
            return;
        const INT4 at = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        for (INT4 j = 1; j <= fit.p; ++j)
            g_CellStore.setReal(at + j, fit.coef[static_cast<std::size_t>((r - 1) * fit.p + j - 1)]);
    }
}

// XMATRIX: the design matrix (n rows, p columns, the constant first; a weighted row multiplied
// by the root of its weight; rows left out hold the missing value).
void storeDesignMatrix(const GlmModel& model, const GlmFit& fit) {
    const INT4 matrix = g_GlmState.i4XmatMatrix;
    if (matrix == 0 || !fit.hasDesign)
        return;
    const INT4 reserved = 0, fresh = 0;
    mAllocMatrixStorage(model.rows, fit.p, matrix, reserved, fresh, g_CellStore);
    if (mGetErrorCount() > 0)
        return;
    for (INT4 row = 1; row <= model.rows; ++row)
        for (INT4 j = 1; j <= fit.p; ++j)
            mSetNumericMatrixCell(
                matrix, row, j,
                fit.design[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(fit.p) +
                           static_cast<std::size_t>(j - 1)]);
}

// SMEANS and SSTDEV: the least squares means of the cells of the INTERACT factors (the last
// factor fastest) and their standard errors, one column per response.
void storeInteractMeans(const GlmModel& model, const GlmFit& fit) {
    GlmState& s = g_GlmState;
    if (s.i4SmeansColsAt == 0 && s.i4SstdColsAt == 0)
        return;
    std::vector<INT4> factors;
    for (INT4 i = 1; i <= s.i4InteractFactorCt; ++i) {
        const GlmTerm& t = model.terms[static_cast<std::size_t>(mModelInteger(s.i4InteractTermsAt, i) - 1)];
        if (t.own.size() != 1 || t.hasCovariate()) {
            mLinePutText("* WARNING * Interaction term on INTERACT");
            mLineEnd();
            mLinePutText("            Means cannot be stored");
            mLineEnd();
            s.i4SmeansColsAt = 0;
            s.i4SstdColsAt = 0;
            return;
        }
        if (t.full != t.crossed && s.i4SmeansColsAt != 0) {
            mLinePutText("* WARNING * Nested factor on INTERACT");
            mLineEnd();
            mLinePutText("            Means cannot be stored");
            mLineEnd();
            s.i4SmeansColsAt = 0;
        }
        factors.push_back(t.own[0]);
    }
    std::sort(factors.begin(), factors.end());
    INT4 mask = 0;
    INT4 cells = 1;
    for (INT4 f : factors) {
        mask |= 1 << f;
        cells *= model.levels[static_cast<std::size_t>(f)].total();
    }
    const INT4 p = fit.p, T = fit.terms;
    const INT4 dfe = fit.df[static_cast<std::size_t>(T)];
    std::vector<double> x(static_cast<std::size_t>(p)), z(static_cast<std::size_t>(p));
    std::vector<INT4> codes(model.levels.size(), 0);
    for (INT4 r = 1; r <= fit.r; ++r) {
        const INT4 meansColumn = listEntry(s.i4SmeansColsAt, r);
        const INT4 sdColumn = listEntry(s.i4SstdColsAt, r);
        for (INT4 c : {meansColumn, sdColumn})
            if (c != 0)
                mAllocColumnStorage(cells, c, 0, 0, g_CellStore);
        if (mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
            return;
        const double mse = dfe > 0 ? fit.residualSS(r) / dfe : 0.0;
        const double* b = fit.coef.data() + static_cast<std::size_t>((r - 1) * p);
        for (INT4 cell = 0; cell < cells; ++cell) {
            INT4 rest = cell;
            for (std::size_t i = factors.size(); i-- > 0;) {
                const INT4 total = model.levels[static_cast<std::size_t>(factors[i])].total();
                codes[static_cast<std::size_t>(factors[i])] = rest % total + 1;
                rest /= total;
            }
            mBuildDesignRow(model, codes.data(), model.covariateMeans.data(), 1, 1.0, x.data());
            for (const GlmTerm& u : model.terms)
                if ((u.full & ~mask) != 0)
                    std::fill_n(x.begin() + u.first - 1, u.columns, 0.0);
            double mean = 0.0;
            for (INT4 j = 0; j < p; ++j)
                mean += x[static_cast<std::size_t>(j)] * b[j];
            mSolveTransposed(fit.R, p, x.data(), z.data());
            double zz = 0.0;
            for (double v : z)
                zz += v * v;
            if (meansColumn != 0)
                g_CellStore.setReal(mGetVarOffsetByRef(COLUMN_VARIABLE, meansColumn) + cell + 1, mean);
            if (sdColumn != 0)
                g_CellStore.setReal(mGetVarOffsetByRef(COLUMN_VARIABLE, sdColumn) + cell + 1,
                                    std::sqrt(zz * mse));
        }
    }
}

// The residual graphs of every response: all histograms first, then all normal plots, and so
// on.
void drawResidualGraphs(const GlmModel& model, const GlmFit& fit) {
    const GlmState& s = g_GlmState;
    const INT4 type = s.i4ResidType;
    const INT4 listAt = type == 2 ? s.i4SresColsAt : type == 3 ? s.i4TresColsAt : s.i4ResidColsAt;
    const INT4 kind = COLUMN_VARIABLE;
    const INT4 n = static_cast<INT4>(model.responses.size());
    auto each = [&](auto&& draw) {
        for (INT4 r = 1; r <= n; ++r) {
            const INT4 residuals = listEntry(listAt, r);
            if (residuals != 0)
                draw(r, residuals, model.responses[static_cast<std::size_t>(r - 1)]);
        }
    };
    if (s.bGraphHist != 0)
        each([&](INT4, INT4 residuals, INT4 response) {
            mSetLucidoraGraphId(3251);
            mPlotResidualHistogram(kind, residuals, response, type);
        });
    if (s.bGraphNormal != 0)
        each([&](INT4 r, INT4 residuals, INT4 response) {
            if (fit.errorMS(r) == 0.0) {
                mLinePutText(std::string("* NOTE * ") +
                             mStringText(MSG_NOTE_CANNOT_PERFORM_THE_NORMAL_SCORE_PLOT_2));
                mLineEnd();
                mLineEnd();
                return;
            }
            mSetLucidoraGraphId(3252);
            mPlotResidualNormal(kind, residuals, response, type);
        });
    if (s.bGraphFits != 0)
        each([&](INT4 r, INT4 residuals, INT4 response) {
            mSetLucidoraGraphId(3253);
            mPlotResidualsVsFits(residuals, listEntry(s.i4FitsColsAt, r), response, type);
        });
    if (s.bGraphOrder != 0)
        each([&](INT4, INT4 residuals, INT4 response) {
            mSetLucidoraGraphId(3254);
            mPlotResidualsVsOrder(s.i4GraphOrderColumn, residuals, response, type);
        });
    if (s.bGraphVars != 0) {
        std::vector<INT4> columns;
        for (INT4 i = 1; i <= s.i4GraphVarCt; ++i)
            columns.push_back(mModelInteger(s.i4GraphVarsAt, i));
        each([&](INT4, INT4 residuals, INT4 response) {
            mSetLucidoraGraphId(3255);
            mPlotResidualsVsVariable(type, residuals, response, static_cast<INT4>(columns.size()),
                                     columns.data());
        });
    }
}

// The multivariate tests of the responses on the fitted model's matrices.
void runManova(const GlmModel& model, const GlmFit& fit) {
    ManovaModel m;
    m.responseColumns = model.responses;
    m.terms = fit.terms;
    m.label = [&model](INT4 term) { return mGlmTermName(model, term - 1); };
    m.sscp = fit.adjSSCP.empty() ? fit.seqSSCP : fit.adjSSCP;
    m.sequential = fit.seqSSCP;
    m.df = fit.df;
    m.general = true;
    mRunManova(m);
}

} // namespace

void mRunGlm() {
    GlmState& s = g_GlmState;
    if (mGetErrorCount() > 0)
        return;
    mImportantOutput();
    // The user's break may stop the command until it stores its results: the fit, the tables and
    // the row diagnostics come first.
    CmBreakableWork breakable;
    const bool manova = s.bPartial != 0 || s.bEigen != 0 || s.bSscp != 0 || s.i4ManovaCt > 0;
    if (g_ModelTerms.randomCount > 0) {
        if (manova) {
            mLineEnd();
            mLinePutText(std::string("* NOTE * ") +
                         mStringText(MSG_NOTE_GLM_CANNOT_DO_MANOVA_TESTS_WHEN_THERE));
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
        mQueueMessage(MSG_WORKSHEET_TOO_LARGE, ERROR_MSG);
        return;
    }
    const double cells = static_cast<double>(model.rows) * p;
    const bool keepDesign = s.i4Brief != 7 && cells <= kDesignCopyLimit;
    if (!keepDesign && s.i4XmatMatrix != 0) {
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_THERE_IS_NOT_ENOUGH_SPACE_TO_STORE_THE));
        mLineEndAsError();
    }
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
                mPutErrorLine(mStringText(MSG_NO_METHOD_SELECTED));
                return;
            }
            havePairwise = mComputeGlmComparisons(model, fit, false, pairwise);
            if (mGetErrorCount() > 0)
                return;
        }
        if (cr.bVsControl != 0) {
            if (cr.bCtrlDunnett == 0 && cr.bCtrlBonferroni == 0 && cr.bCtrlSidak == 0) {
                mPutErrorLine(mStringText(MSG_NO_METHOD_SELECTED));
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
    // An F-test with a zero denominator cancels the comparisons. Requested comparisons are shown
    // whatever the BRIEF level, which for level 0 silenced the session's output.
    {
        const INT4 detail = g_OutputState.iDetailLevel;
        if (detail == 0 && ((havePairwise && cr.bPairwise != 0) || (haveControl && cr.bVsControl != 0)))
            g_OutputState.iDetailLevel = 1;
        if (havePairwise && cr.bPairwise != 0)
            mPutGlmComparisons(model, pairwise);
        if (haveControl && cr.bVsControl != 0)
            mPutGlmComparisons(model, vsControl);
        g_OutputState.iDetailLevel = detail;
    }
    breakable.mEnd();
    for (const GlmRowStorage& rows : storage)
        if (!mStoreGlmRows(rows))
            return;
    storeCoefficients(fit);
    if (mGetErrorCount() == 0)
        storeDesignMatrix(model, fit);
    if (mGetErrorCount() == 0)
        storeInteractMeans(model, fit);
    if (manova && mGetErrorCount() == 0)
        runManova(model, fit);
    if (mGetErrorCount() == 0)
        drawResidualGraphs(model, fit);
}
