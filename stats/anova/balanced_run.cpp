// The executor of ANOV: the data of the model columns, the balanced sums of squares, the tests
// (fixed, with random factors, and the user's), the tables, means, fits and residuals.
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "base/size_index.h"
#include "columns/levels.h"
#include "command/output_section.h"
#include "command/session_loop.h"
#include "graph/types/residual_graphs.h"
#include "messages/message_ids.h"
#include "numeric/givens.h"
#include "numeric/vecmat.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/anova/anova_text.h"
#include "stats/anova/balanced_anova.h"
#include "stats/anova/balanced_fits.h"
#include "stats/anova/balanced_manova.h"
#include "stats/anova/balanced_output.h"
#include "stats/anova/balanced_sums.h"
#include "stats/anova/covariate_adjustment.h"
#include "stats/anova/expected_mean_squares.h"
#include "stats/anova/usable_denominator.h"
#include "stats/model_terms/glm_reader_support.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace {

constexpr INT4 kAnovaTitle = 29003;
constexpr INT4 kAncovaTitle = 29002;

INT4 rowsOf(INT4 column) {
    return mGetRCRowCtByRef(COLUMN_VARIABLE, column);
}

bool isMissing(INT4 column, INT4 row) {
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0) {
        INT4 blank = 0;
        mCompareTextRowWithBlank(column, row, blank, g_CellStore);
        return blank == 0;
    }
    return g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + row) == kMissingValue;
}

// The data of the model: the used rows, the level of each factor at each of them, the values of
// the responses there.
struct ModelData {
    INT4 rows = 0;              // rows of the model columns
    std::vector<INT4> used;     // used rows (from 1)
    std::vector<INT4> levels;   // used rows x factors
    std::vector<double> values; // used rows x responses
    std::vector<INT4> levelTables;
};

bool readData(const std::vector<INT4>& factors, const std::vector<INT4>& responses, ModelData& data,
              BalancedDesign& design) {
    std::vector<INT4> all = factors;
    all.insert(all.end(), responses.begin(), responses.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const INT4 r = rowsOf(all[i]);
        if (r <= 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (i == 0)
            data.rows = r;
        else if (r != data.rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
    }
    for (INT4 r = 1; r <= data.rows; ++r) {
        mBreakPoint(static_cast<int64_t>(all.size()));
        bool out = false;
        for (INT4 c : all)
            out = out || isMissing(c, r);
        if (!out)
            data.used.push_back(r);
    }
    const INT4 n = static_cast<INT4>(data.used.size());
    const INT4 nf = static_cast<INT4>(factors.size());
    data.levels.assign(mSizeIndex(n * nf), 0);
    design.levels.assign(mSizeIndex(nf), 0);
    data.levelTables.assign(mSizeIndex(nf), 0);
    if (n == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    for (INT4 f = 0; f < nf; ++f) {
        std::vector<INT4> codes(mSizeIndex(n), 1); // the levels are added as (level - 1)
        INT4 count = 0, table = 0;
        const INT4 one = 1;
        mGetLevels(mGetVarOffsetByRef(COLUMN_VARIABLE, factors[mSizeIndex(f)]), n, factors[mSizeIndex(f)],
                   one, data.used.data(), one, one, codes.data(), count, table, g_CellStore);
        if (mGetErrorCount() > 0)
            return false;
        if (count < 2) {
            mPutErrorLine(mStringText(MSG_MUST_HAVE_AT_LEAST_2_FACTOR_LEVELS));
            return false;
        }
        design.levels[mSizeIndex(f)] = count;
        data.levelTables[mSizeIndex(f)] = table;
        for (INT4 r = 0; r < n; ++r)
            data.levels[mSizeIndex(r * nf + f)] = codes[mSizeIndex(r)];
        mBreakPoint(n);
    }
    const INT4 p = static_cast<INT4>(responses.size());
    data.values.assign(mSizeIndex(n * p), 0.0);
    for (INT4 k = 0; k < p; ++k) {
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, responses[mSizeIndex(k)]);
        for (INT4 r = 0; r < n; ++r)
            data.values[mSizeIndex(r * p + k)] = g_CellStore.real(offset + data.used[mSizeIndex(r)]);
        mBreakPoint(n);
    }
    return true;
}

// The residual graphs of every response; the normal plot needs a positive error mean square.
void drawResidualGraphs(const std::vector<INT4>& responses, const std::vector<double>& ms, INT4 nt,
                        bool ancova) {
    const GlmState& s = g_GlmState;
    const INT4 p = static_cast<INT4>(responses.size());
    const INT4 kind = COLUMN_VARIABLE, type = 1;
    auto graphId = [&](INT4 id) {
        if (!ancova)
            mSetLucidoraGraphId(id);
    };
    for (INT4 k = 0; k < p; ++k) {
        const INT4 response = responses[mSizeIndex(k)];
        const INT4 resid = s.i4ResidColsAt != 0 ? mModelInteger(s.i4ResidColsAt, k + 1) : 0;
        if (resid == 0)
            return;
        if (s.bGraphHist != 0) {
            graphId(3201);
            mPlotResidualHistogram(kind, resid, response, type);
        }
        if (s.bGraphNormal != 0) {
            if (ms[mSizeIndex(nt * p + k)] >= 1e-6 ||
                (ms[mSizeIndex(nt * p + k)] != kMissingValue &&
                 mUsableDenominator(ms[mSizeIndex(nt * p + k)], ms[mSizeIndex((nt + 1) * p + k)]))) {
                graphId(3202);
                mPlotResidualNormal(kind, resid, response, type);
            } else {
                aovtext::writeLine(std::string("* NOTE * ") +
                                   mStringText(MSG_NOTE_CANNOT_PERFORM_THE_NORMAL_SCORE_PLOT_2));
                mLineEnd();
            }
        }
        if (s.bGraphFits != 0) {
            graphId(3203);
            mPlotResidualsVsFits(resid, mModelInteger(s.i4FitsColsAt, k + 1), response, type);
        }
        if (s.bGraphOrder != 0) {
            graphId(3204);
            const INT4 order = 0;
            mPlotResidualsVsOrder(order, resid, response, type);
        }
        if (s.bGraphVars != 0) {
            graphId(3205);
            const std::vector<INT4> columns = mLoadIntegerList(s.i4GraphVarsAt, s.i4GraphVarCt);
            mPlotResidualsVsVariable(type, resid, response, s.i4GraphVarCt, columns.data());
        }
    }
}

// The error matrix of the responses before MANOVA: it must factor, and no response may be
// (nearly) a combination of the others or fitted exactly.
bool balancedRunErrorMatrixUsable(const std::vector<double>& error, const std::vector<INT4>& responses) {
    const INT4 p = static_cast<INT4>(responses.size());
    std::vector<double> full = error;
    INT4 info = 0;
    mCholeskyFactor(full.data(), p, p, info);
    if (info != 0) {
        mPutErrorLine(mStringText(MSG_E_MATRIX_IS_SINGULAR_AND_MANOVA_CANNOT));
        return false;
    }
    std::vector<double> packed;
    for (INT4 j = 0; j < p; ++j)
        for (INT4 i = 0; i <= j; ++i)
            packed.push_back(full[mSizeIndex(j * p + i)]);
    INT4 column = 0, stage = 0;
    std::vector<INT4> flags(mSizeIndex(p), 0);
    std::vector<double> dinv(mSizeIndex(p)), work(mSizeIndex(p)), css(mSizeIndex(p));
    mFindDependentColumns(0, p, packed.data(), p, 1e-4, 0.01, 2e-7, 2e-6, column, stage, flags.data(),
                          dinv.data(), work.data(), css.data());
    if (stage == COLUMN_OK || column < 1 || column > p)
        return true;
    const std::string name = aovtext::name8(responses[mSizeIndex(column - 1)]);
    mLineEnd();
    if (stage == COLUMN_DEPENDENT) {
        aovtext::writeLine("* ERROR * " + name +
                           " is very highly correlated with other variables (responses,");
        aovtext::writeLine("          factors, covariates). Therefore the E matrix is (essentially)");
        aovtext::writeLine("          singular and MANOVA cannot be done.");
    } else {
        aovtext::writeLine("* ERROR * " + name +
                           " is (essentially) a perfect fit.  Therefore the E matrix is");
        aovtext::writeLine("          (essentially) singular and MANOVA cannot be done.");
    }
    mLineEnd();
    mSetErrorCount(1);
    return false;
}

void runAnova() {
    const ModelTerms& m = g_ModelTerms;
    GlmState& s = g_GlmState;
    const bool ancova = g_AnovaState.bAncova != 0;
    const std::vector<INT4> responses = mLoadIntegerList(m.responseTable, m.responseCount);
    const std::vector<INT4> factors = mLoadIntegerList(m.factorTable, m.factorCount);
    const std::vector<INT4> covariates =
        ancova ? mLoadIntegerList(m.covariateTable, m.covariateCount) : std::vector<INT4>{};
    const INT4 nt = m.termCount, p = m.responseCount, nc = static_cast<INT4>(covariates.size());
    // The variables: the responses, then the covariates.
    std::vector<INT4> variables = responses;
    variables.insert(variables.end(), covariates.begin(), covariates.end());
    const INT4 q = p + nc;
    if (!ancova) {
        mSetTitleTwoLists(kAnovaTitle, responses.data(), p, factors.data(), m.factorCount);
        mEchoPendingCommand();
    }
    mImportantOutput();
    // The user's break may stop the analysis until it stores the fits and residuals.
    CmBreakableWork breakable;

    BalancedModelView view;
    BalancedDesign& d = view.design;
    for (INT4 t = 1; t <= nt; ++t) {
        d.crossed.push_back(mTermCrossedMask(t));
        d.full.push_back(mTermFullMask(t));
    }
    ModelData data;
    if (!readData(factors, variables, data, d))
        return;
    view.factorColumns = factors;
    view.levelTables = data.levelTables;
    view.responseColumns = responses;
    view.ancova = ancova;
    view.covariateCount = nc;
    const INT4 n = static_cast<INT4>(data.used.size());
    if (n <= nc + nt + 1 || n <= d.levels[0]) {
        mPutErrorLine(mStringText(MSG_NOT_ENOUGH_DATA_FOR_THIS_MODEL));
        return;
    }
    // The method is exact only for balanced data. More level combinations than rows leave cells
    // empty: the design cannot be balanced (and the cell tables would not fit in memory).
    long double combinations = 1.0L;
    for (INT4 l : d.levels)
        combinations *= l;
    if (combinations > n || (!ancova && nt > 1 && !mIsBalanced(d, data.levels, n, false))) {
        mQueueMessage(MSG_UNBALANCED_DESIGN, ERROR_MSG);
        return;
    }
    // The analysis of covariance computes on with unequal cell counts, as if the design were
    // balanced: it says so at once and notes the unbalance after its tables.
    if (ancova && !mIsBalanced(d, data.levels, n, true)) {
        mQueueMessage(MSG_UNBALANCED_DESIGN, NOTE_MSG);
        mLinePutText("         Make sure your design is orthogonal.");
        mLineEndAsError();
    }
    const CellSums sums = mComputeCellSums(d, data.levels, data.values, n, q);
    std::vector<INT4> df;
    std::vector<std::vector<double>> sscp;
    if (!mComputeTermDf(d, n, nc, df) || !mComputeTermSscp(d, sums, n, sscp))
        return;
    std::vector<double> ss(mSizeIndex((nt + 2) * p));
    for (INT4 b = 0; b < nt + 2; ++b)
        for (INT4 k = 0; k < p; ++k)
            ss[mSizeIndex(b * p + k)] = sscp[mSizeIndex(b)][mSizeIndex(k * q + k)];
    CovariateAdjustment adjustment;
    if (nc > 0) {
        if (!mAdjustForCovariates(sscp, df, p, covariates, adjustment))
            return;
        ss = adjustment.adjusted;
    }
    std::vector<double> ms, f;
    mComputeFixedFTests(ss, df, p, ms, f);
    std::vector<double> denominatorDf(mSizeIndex(nt * p), 0.0);
    for (INT4 t = 0; t < nt; ++t)
        for (INT4 k = 0; k < p; ++k)
            denominatorDf[mSizeIndex(t * p + k)] = df[mSizeIndex(nt)];
    std::vector<INT4> randomFactors;
    for (INT4 i = 1; i <= m.randomCount; ++i) {
        const INT4 mask = mTermCrossedMask(mModelInteger(m.randomList, i));
        randomFactors.push_back(std::countr_zero(static_cast<UINT4>(mask)) + 1);
    }
    ExpectedMeanSquares ems;
    const bool withEms = s.bEms != 0 || !randomFactors.empty();
    if (withEms) {
        if (!mComputeExpectedMeanSquares(d, randomFactors, g_AnovaState.bRestricted != 0, n, ms, df, p, ems))
            return;
        view.random = ems.random;
        f = ems.f;
        for (INT4 t = 0; t < nt; ++t) {
            const INT4 e = ems.errorTerm[mSizeIndex(t)];
            for (INT4 k = 0; k < p; ++k)
                denominatorDf[mSizeIndex(t * p + k)] = f[mSizeIndex(t * p + k)] < 0.0
                                                           ? ems.denominatorDf[mSizeIndex(t * p + k)]
                                                       : e >= 1 ? df[mSizeIndex(e - 1)]
                                                                : 0.0;
        }
    }
    struct UserTest {
        std::vector<INT4> numerator, terms;
        std::vector<double> coefs;
        bool withError = false;
        double errorCoef = 1.0;
        TestDenominator result;
    };
    std::vector<UserTest> tests;
    for (INT4 i = 0; i < s.i4TestCt; ++i) {
        const GlmTermTest& r = s.tests[mSizeIndex(i)];
        UserTest u;
        u.numerator = mLoadIntegerList(r.i4TermsAt, r.i4TermCt);
        u.terms = mLoadIntegerList(r.i4ErrorAt, r.i4ErrorCt);
        for (INT4 j = 0; j < r.i4ErrorCt; ++j)
            u.coefs.push_back(r.i4CoefAt != 0 ? g_CellStore.real(r.i4CoefAt + j) : 1.0);
        u.withError = r.bWithError != 0;
        if (u.withError && r.i4CoefAt != 0)
            u.errorCoef = g_CellStore.real(r.i4CoefAt + r.i4ErrorCt);
        u.result =
            mComputeTestDenominator(u.numerator, u.terms, u.coefs, u.withError, u.errorCoef, ms, df, p);
        tests.push_back(u);
    }
    if (ancova) {
        mSetTitleTwoLists(kAncovaTitle, responses.data(), p, factors.data(), m.factorCount);
        mEchoPendingCommand();
    }
    for (INT4 k = 1; k <= p && s.bNoUnivariate == 0; ++k) {
        BalancedTableRow row;
        if (nc > 0)
            row.covariateSs =
                sscp[mSizeIndex(nt)][mSizeIndex((k - 1) * q + (k - 1))] - ss[mSizeIndex(nt * p + k - 1)];
        for (INT4 b = 0; b < nt + 2; ++b)
            row.ss.push_back(ss[mSizeIndex(b * p + k - 1)]);
        for (INT4 b = 0; b < nt + 1; ++b)
            row.ms.push_back(ms[mSizeIndex(b * p + k - 1)]);
        for (INT4 t = 0; t < nt; ++t) {
            row.f.push_back(f[mSizeIndex(t * p + k - 1)]);
            row.denominatorDf.push_back(denominatorDf[mSizeIndex(t * p + k - 1)]);
        }
        INT4 W = 8;
        const INT4 D = mPutBalancedAnovaTable(view, df, k, row, W);
        if (nc > 0)
            mPrintCovariateTable(adjustment, covariates, p, k, df[mSizeIndex(nt)]);
        if (s.bEms != 0) {
            mPutExpectedMeanSquares(view, ems, g_AnovaState.bRestricted != 0, k, W);
            if (ems.synthesized)
                mPutSynthesizedErrorTerms(view, ems, k, W, D);
        }
        for (const UserTest& u : tests)
            mPutDenominatorTest(view, u.numerator, u.terms, u.coefs, u.withError, u.errorCoef, u.result, ms,
                                df, k, W);
    }
    if (g_AnovaState.i4ResidOrder != 0 || g_AnovaState.i4FitsOrder != 0) {
        const std::vector<INT4> resid =
            g_AnovaState.i4ResidOrder != 0 ? mLoadIntegerList(s.i4ResidColsAt, p) : std::vector<INT4>{};
        const std::vector<INT4> fits =
            g_AnovaState.i4FitsOrder != 0 ? mLoadIntegerList(s.i4FitsColsAt, p) : std::vector<INT4>{};
        std::vector<double> fitted;
        mComputeBalancedFits(d, sums, data.levels, n, fitted);
        breakable.mEnd();
        mStoreBalancedFits(data.rows, data.used, data.values, fitted, p, q, adjustment.coef, resid, fits,
                           g_AnovaState.i4FitsOrder == 1 && g_AnovaState.i4ResidOrder == 2);
        if (mGetErrorCount() > 0)
            return;
    }
    if (s.i4MeansTermCt > 0)
        mPrintBalancedMeans(view, sums, adjustment.coef, mLoadIntegerList(s.i4MeansTermsAt, s.i4MeansTermCt));
    if (!ancova && (s.bPartial != 0 || s.bEigen != 0 || s.bSscp != 0 || s.i4ManovaCt > 0)) {
        if (!balancedRunErrorMatrixUsable(sscp[mSizeIndex(nt)], responses))
            return;
        mRunBalancedManova(view, sscp, df, randomFactors.empty() ? std::vector<INT4>{} : ems.errorTerm);
        if (mGetErrorCount() > 0)
            return;
    }
    drawResidualGraphs(responses, ms, nt, ancova);
}

} // namespace

void mRunAnova(INT4&) {
    // the temporary columns of the residual graphs go however the command ends, a break included
    struct FreeTemporaryColumns {
        ~FreeTemporaryColumns() { mFreeAnovaTemporaryColumns(); }
    } freeTemporary;
    if (g_AnovaState.bCommandAbort == 0 && mGetErrorCount() == 0)
        runAnova();
}

void mRunAncova(INT4& result) {
    mRunAnova(result);
}
