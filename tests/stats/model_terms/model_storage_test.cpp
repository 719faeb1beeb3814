// Reading models into the shared model storage: responses, "=", predictors and terms as bit
// masks of factors, with the error lines of bad models.
#include "support/storage_fixture.h"

#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/cell_store.h"

#include <string>
#include <vector>

using namespace ksxtest;

namespace {

class ModelStore : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        mResetTokenScanner();
        for (INT4 c = 1; c <= 12; ++c)
            numericColumn(c, {1, 2, 1, 2});
    }
    void TearDown() override {
        mResetTokenScanner();
        StorageTest::TearDown();
    }
    // The model text after the command word.
    static void line(const std::string& text) {
        g_StatementState.iReaderMode = READ_COMMAND;
        mSetScanText(text.data(), static_cast<INT4>(text.size()));
    }
    static bool wrote(const std::string& text) {
        for (const OutputLine& l : mGetPendingOutput())
            if (l.text == "* ERROR * " + text)
                return true;
        return false;
    }
    static std::vector<INT4> ints(INT4 index, INT4 n) {
        std::vector<INT4> v;
        for (INT4 i = 0; i < n; ++i)
            v.push_back(g_CellStore.integer(index + i));
        return v;
    }
    struct Equation {
        INT4 ids = 0, offsets = 0, widths = 0, nresp = 0, nrows = 0, npred = 0, pred = 0;
    };
    static Equation equation(const std::string& text, INT4 unequalOk = 0) {
        line(text);
        Equation e;
        mReadModelEquation(0, unequalOk, e.ids, e.offsets, e.widths, e.nresp, e.nrows, e.npred, e.pred, 59,
                           32000, g_CellStore);
        return e;
    }
};

TEST_F(ModelStore, LimitsAreTheFixedFour) {
    INT4 a = 0, b = 0, c = 0, d = 0;
    mGetModelLimits(a, b, c, d);
    EXPECT_EQ(std::vector<INT4>({a, b, c, d}), std::vector<INT4>({59, 9, 50, 32000}));
}

TEST_F(ModelStore, EquationListsDistinctPredictorsNestingOnesLast) {
    struct Case {
        const char* text;
        std::vector<INT4> responses, predictors;
    };
    const Case cases[] = {
        {"C1 = C2 C3(C2) C2*C3", {1}, {2, 3}},
        {"C1 = C4(C5) C2", {1}, {4, 2, 5}},
        {"C1 C6 = C2 + C3*C4", {1, 6}, {2, 3, 4}},
        {"C1 = C2(C3 C4) C4", {1}, {2, 3, 4}}, // a nesting column is listed once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reset();
        for (INT4 col = 1; col <= 8; ++col)
            numericColumn(col, {1, 2, 3});
        const Equation e = equation(c.text);
        EXPECT_EQ(mGetErrorCount(), 0);
        EXPECT_EQ(ints(e.ids, e.nresp), c.responses);
        EXPECT_EQ(ints(e.pred, e.npred), c.predictors);
        EXPECT_EQ(e.nrows, 3);
        EXPECT_EQ(g_ModelTerms.factorsPerTerm, 9);
    }
}

TEST_F(ModelStore, BadEquationsWriteTheirErrorLines) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"C1 =", "Arguments needed after = ."}, {"C1", "= and arguments needed."},
        {"C1 C1 = C2", "Repeated column."},     {"C1 = C2 K1", "Column expected."},
        {"C1 = C2 ! C3", "Improper use of !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reset();
        numericColumn(1, {1, 2});
        numericColumn(2, {1, 2});
        numericColumn(3, {1, 2});
        equation(c.text);
        EXPECT_TRUE(wrote(c.error));
        EXPECT_GT(mGetErrorCount(), 0);
    }
}

TEST_F(ModelStore, LikelihoodRulesAfterAGeneralLinearModel) {
    // What a GLM command left in the model text does not change how the next equation is read.
    g_ModelText.i4ModelKind = MODEL_KIND_GLM;
    numericColumn(1, {1, 2});
    numericColumn(2, {1, 2});
    numericColumn(3, {1, 2});
    equation("C1 = C2 ! C3");
    EXPECT_TRUE(wrote("Improper use of !"));
    EXPECT_EQ(g_ModelText.i4ModelKind, MODEL_KIND_LIKELIHOOD);
}

TEST_F(ModelStore, EmptyOrUnequalColumnsQueueMessages) {
    reset();
    numericColumn(1, {1, 2, 3});
    numericColumn(2, {1, 2});
    equation("C1 = C2");
    EXPECT_TRUE(queued(14));

    reset();
    numericColumn(1, {1, 2, 3});
    numericColumn(2, {1, 2, 3});
    equation("C1 = C3");
    EXPECT_TRUE(queued(3));

    // With unequal lengths allowed the row counts come back as a table.
    reset();
    numericColumn(1, {1, 2, 3});
    numericColumn(2, {1, 2});
    const Equation e = equation("C1 C2 = C3", 1);
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(ints(e.nrows, 2), (std::vector<INT4>{3, 2}));
}

TEST_F(ModelStore, TermsBecomeMasksOfFactors) {
    struct Case {
        const char* text;
        std::vector<INT4> crossed, full, factors;
    };
    const Case cases[] = {
        {"C2 C3 C2*C3", {1, 2, 3}, {1, 2, 3}, {2, 3}},
        // Factors 1 and 3 crossed, factor 2 nesting: crossed mask 5, full mask 7.
        {"C2 C4 C2*C3(C4)", {1, 2, 5}, {1, 2, 7}, {2, 4, 3}},
        {"C2 + C3(C2)", {1, 2}, {1, 3}, {2, 3}},
        {"C2*C3*C4*C5*C6*C7*C8*C9*C10", {511}, {511}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        line(c.text);
        mResetModelParseState();
        mReadModelTerms(5, g_CellStore);
        INT4 nterms = 0, co = 0, fo = 0, vo = 0, nf = 0, size = 0;
        mReadModelTermPart(1, 0, 0, nterms, co, fo, vo, nf, size, g_CellStore);
        ASSERT_EQ(g_ModelTerms.parseError, 0);
        EXPECT_EQ(ints(co + 1, nterms), c.crossed);
        EXPECT_EQ(ints(fo + 1, nterms), c.full);
        EXPECT_EQ(ints(g_ModelTerms.factorTable, nf), c.factors);
        EXPECT_EQ(size, nterms % 2 == 1 ? nterms + 1 : nterms + 2);
    }
}

TEST_F(ModelStore, BadTermsWriteTheirErrorLines) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"C2*C3*C4*C5*C6*C7*C8*C9*C10*C11", "Illegal term in model."}, // ten factors
        {"C2*C2", "Illegal term in model."},
        {"C2*", "Illegal term in model."},
        {"*C2", "Illegal term in model."},
        {"C2(C3", "Illegal construction in parentheses."},
        {"C2()", "Illegal construction in parentheses."},
        {"C2(*)", "Illegal construction in parentheses."},
        {"C2(C3)(C4)", "Illegal term in model."},
        {"C2(C2)", "Illegal term in model."},
        {"C2(C5)", "Covariates cannot appear inside parentheses."},
        {"C2*C5", "Illegal term in model."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reset();
        for (INT4 col = 1; col <= 12; ++col)
            numericColumn(col, {1, 2});
        INT4 cov = 0;
        mAllocWorkArea(1, WORK_INTEGER, cov);
        g_CellStore.setInteger(cov, 5);
        line(c.text);
        mResetModelParseState();
        mReadModelTerms(5, g_CellStore);
        INT4 nterms = -1, co = 0, fo = 0, vo = 0, nf = 0, size = 0;
        mReadModelTermPart(1, 1, cov, nterms, co, fo, vo, nf, size, g_CellStore);
        EXPECT_EQ(g_ModelTerms.parseError, 1);
        EXPECT_EQ(nterms, 0);
        EXPECT_TRUE(wrote(c.error));
        EXPECT_GT(mGetErrorCount(), 0);
    }
}

TEST_F(ModelStore, TermFactorListFlagsNestingFactors) {
    g_ModelTerms.factorCount = 3;
    TermFactor list[kMaxModelFactors];
    const INT4 n = mTermFactorList(5, 7, 3, list);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(list[0].nesting, 0);
    EXPECT_EQ(list[1].nesting, 1);
    EXPECT_EQ(list[2].nesting, 0);
}

TEST_F(ModelStore, ListHelpers) {
    INT4 area = 0;
    mAllocWorkArea(4, WORK_INTEGER, area);
    for (INT4 i = 0; i < 4; ++i)
        g_CellStore.setInteger(area + i, 10 * (i + 1));
    INT4 found = -1;
    mIsInList(area, 4, 30, found, g_CellStore);
    EXPECT_EQ(found, 1);
    mIsInList(area, 2, 30, found, g_CellStore);
    EXPECT_EQ(found, 0);

    const INT4 a[] = {1, 3, 4, 7}, b[] = {3, 7}, c[] = {10, 20, 30, 40};
    INT4 out[2] = {};
    mMapMatchedRows(4, a, 2, b, c, out);
    EXPECT_EQ(out[0], 21);
    EXPECT_EQ(out[1], 41);

    INT4 mask = 0;
    mAllocWorkArea(5, WORK_REAL, mask);
    g_CellStore.setInteger(area, 2);
    g_CellStore.setInteger(area + 1, 9); // outside the mask: skipped
    mMarkUsedRows(2, area, 5, mask, g_CellStore);
    EXPECT_EQ(g_CellStore.real(mask), kMissingValue);
    EXPECT_EQ(g_CellStore.real(mask + 1), 0.0);
    EXPECT_EQ(g_CellStore.real(mask + 4), kMissingValue);

    INT4 counts = 0, pos = 0, cols = 0;
    mAllocWorkArea(4, WORK_INTEGER, counts);
    mAllocWorkArea(2, WORK_INTEGER, pos);
    mAllocWorkArea(2, WORK_INTEGER, cols);
    g_CellStore.setInteger(pos, 2);
    g_CellStore.setInteger(pos + 1, 4);
    g_CellStore.setInteger(cols, 3);
    g_CellStore.setInteger(cols + 1, 5);
    EXPECT_EQ(mSetTermColumnCounts(5, 10, 2, counts, pos, cols, g_CellStore), 17);
    EXPECT_EQ(ints(counts, 4), (std::vector<INT4>{1, 3, 1, 5}));
}

} // namespace
