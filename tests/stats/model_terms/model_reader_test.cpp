// The model-term language under the general linear model's rules: factor lists, bar groups,
// removals, covariate powers, repeated terms, nesting and the hierarchy check.
#include "support/storage_fixture.h"

#include "command/statement_reader.h"
#include "command/token_scanner.h"
#include "host/win/dialog.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/session_link.h"
#include "services/statement_state.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/cell_store.h"

#include <sstream>
#include <string>
#include <vector>

using namespace ksxtest;

namespace {

class GlmModelTerms : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        mResetTokenScanner();
        for (INT4 c = 1; c <= 12; ++c)
            numericColumn(c, {1, 2, 1, 2});
    }
    void TearDown() override {
        mResetTokenScanner();
        g_ModelText = ModelText{};
        StorageTest::TearDown();
    }
    // Reads "C1 = terms" with the covariates given as a model statement ending in `end`.
    static bool model(const std::string& terms, const std::vector<INT4>& covariates = {},
                      const char* end = ".") {
        // the errors of an earlier model would refuse the work areas
        mSetErrorCount(0);
        mSetSevereErrorCount(0);
        mResetModelParseState();
        g_ModelText = ModelText{};
        g_ModelText.i4ModelKind = MODEL_KIND_GLM;
        g_ModelText.bCheckHierarchy = 1;
        g_ModelText.bReread = covariates.empty() ? 0 : 1;
        const std::string text = "C1 = " + terms + end;
        g_StatementState.iReaderMode = READ_COMMAND;
        mSetScanText(text.data(), static_cast<INT4>(text.size()));
        g_FreeReadState.scanPosition = 1;
        mReadModelTerms(5, g_CellStore);
        if (g_ModelText.i4Error != 0)
            return false;
        INT4 list = 0, n = 0;
        mAllocWorkArea(10, WORK_INTEGER, list);
        if (list == 0) {
            ADD_FAILURE() << "the store refused the response list";
            return false;
        }
        mReadModelResponses(10, list, n, g_CellStore);
        if (!covariates.empty()) {
            INT4 cov = 0;
            mAllocWorkArea(static_cast<INT4>(covariates.size()), WORK_INTEGER, cov);
            for (std::size_t i = 0; i < covariates.size(); ++i)
                g_CellStore.setInteger(cov + static_cast<INT4>(i), covariates[i]);
            g_ModelTerms.covariateCount = static_cast<INT4>(covariates.size());
            g_ModelTerms.covariateTable = cov;
        }
        mBuildModelTerms(g_CellStore);
        return g_ModelText.i4Error == 0 && g_ModelTerms.parseError == 0;
    }
    // The terms as "crossed/full" masks, and the factor columns.
    static std::vector<std::string> terms() {
        std::vector<std::string> v;
        for (INT4 t = 1; t <= g_ModelTerms.termCount; ++t) {
            const ModelTermRow r = mModelTermRow(t);
            std::ostringstream s;
            s << r.crossed;
            if (r.full != r.crossed)
                s << '/' << r.full;
            for (std::size_t k = 0; k < r.powers.size(); ++k)
                if (r.powers[k] != 0)
                    s << 'x' << k + 1 << '^' << r.powers[k];
            v.push_back(s.str());
        }
        return v;
    }
    static std::vector<INT4> factors() {
        std::vector<INT4> v;
        for (INT4 f = 1; f <= g_ModelTerms.factorCount; ++f)
            v.push_back(mModelInteger(g_ModelTerms.factorTable, f));
        return v;
    }
    static std::vector<std::string> lines() {
        std::vector<std::string> v;
        for (const OutputLine& l : mGetPendingOutput())
            v.push_back(l.text);
        return v;
    }
    static bool wrote(const std::string& text) {
        for (const std::string& l : lines())
            if (l == text)
                return true;
        return false;
    }
};

TEST_F(GlmModelTerms, TermsFactorsAndOrder) {
    struct Case {
        const char* text;
        std::vector<INT4> covariates;
        std::vector<std::string> terms;
        std::vector<INT4> factors;
    };
    // Factor n is bit n-1: C2 is 1, C3 is 2, C4 is 4.
    const Case cases[] = {
        {"C2 C3 C2*C3", {}, {"1", "2", "3"}, {2, 3}},
        {"C2|C3|C4", {}, {"1", "2", "4", "3", "5", "6", "7"}, {2, 3, 4}},
        {"C2!C3 C4", {}, {"1", "2", "3", "4"}, {2, 3, 4}},
        {"C2|C3|C4 - C2*C3*C4", {}, {"1", "2", "4", "3", "5", "6"}, {2, 3, 4}},
        {"C2 C3 C2*C3 - C2*C3", {}, {"1", "2"}, {2, 3}},
        // Single-name terms first, then nested factors.
        {"C3(C2) C2", {}, {"2/3", "1"}, {2, 3}},
        {"C2 + C3(C2)", {}, {"1", "2/3"}, {2, 3}},
        // Nesting is transitive: C4(C3) with C3(C2) is also nested in C2.
        {"C2 C3(C2) C4(C3)", {}, {"1", "2/3", "4/7"}, {2, 3, 4}},
        // A term crossed with a nested factor takes its nesting (C4 is factor 2 and C3 factor 3).
        {"C2 C3(C2) C4 C2*C4 C4*C3", {}, {"1", "4/5", "2", "3", "6/7"}, {2, 4, 3}},
        // Covariates: powers, crossing with factors, a main term made for each covariate.
        {"C2 C5 C5*C5", {5}, {"1", "0x1^1", "0x1^2"}, {2}},
        {"C2 C5 C2*C5", {5}, {"1", "0x1^1", "1x1^1"}, {2}},
        {"C2", {5}, {"0x1^1", "1"}, {2}},
        {"C2 C3 C2*C3 C2*C3", {}, {"1", "2", "3"}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(model(c.text, c.covariates));
        EXPECT_EQ(terms(), c.terms);
        EXPECT_EQ(factors(), c.factors);
    }
}

TEST_F(GlmModelTerms, BalancedAnalysesOrderTheirTerms) {
    // C2 C2*C3 C3 C4(C2): C2, C3, C4(C2), C2*C3 for the balanced analysis; as written for GLM.
    ASSERT_TRUE(model("C2 C2*C3 C3 C4(C2)"));
    EXPECT_EQ(terms(), (std::vector<std::string>{"1", "3", "2", "4/5"}));
    mResetModelParseState();
    g_ModelText = ModelText{};
    g_ModelText.i4ModelKind = MODEL_KIND_ANOVA;
    const std::string text = "C1 = C2 C2*C3 C3 C4(C2).";
    mSetScanText(text.data(), static_cast<INT4>(text.size()));
    mReadModelTerms(5, g_CellStore);
    INT4 list = 0, n = 0;
    mAllocWorkArea(10, WORK_INTEGER, list);
    ASSERT_NE(list, 0);
    mReadModelResponses(10, list, n, g_CellStore);
    mBuildModelTerms(g_CellStore);
    ASSERT_EQ(g_ModelText.i4Error, 0);
    EXPECT_EQ(terms(), (std::vector<std::string>{"1", "2", "4/5", "3"}));
}

TEST_F(GlmModelTerms, TenCovariatesNeedTwoPowerWords) {
    std::vector<INT4> covs;
    for (INT4 c = 2; c <= 11; ++c)
        covs.push_back(c);
    ASSERT_TRUE(model("C2 C3 C4 C5 C6 C7 C8 C9 C10 C11 C11*C11", covs));
    EXPECT_EQ(g_ModelTerms.covPowerWordCt, 2);
    const INT4 n = g_ModelTerms.termCount;
    // The tenth covariate squared: digit 10^8 of the second word of the last term.
    EXPECT_EQ(g_CellStore.integer(g_ModelTerms.covPowerWords + n + n - 1), 200000000);
    EXPECT_EQ(g_CellStore.integer(g_ModelTerms.covPowerWords + n - 1), 0);
    // The first covariate: digit 10^8 of the first word of the first term.
    EXPECT_EQ(g_CellStore.integer(g_ModelTerms.covPowerWords), 100000000);
}

TEST_F(GlmModelTerms, RefusedModels) {
    struct Case {
        const char* text;
        std::vector<INT4> covariates;
        std::vector<std::string> output; // lines that must be written, in order
    };
    const Case cases[] = {
        {"C2 C3 C4 C2*C3*C4",
         {},
         {"                          I", "* ERROR * Model is non-hierarchical at I."}},
        {"C2 C2*C5*C5", {5}, {"                    I", "* ERROR * Model is non-hierarchical at I."}},
        {"C2 C1", {}, {"              T", "* ERROR * T has already been used as response."}},
        {"C2 C3(C2) C2*C3", {}, {"                        T", "* ERROR * Illegal interaction term at T."}},
        {"C2 C3 - C4", {}, {"* ERROR * Improper use of -."}},
        {"C2 C3*", {}, {"* ERROR * Improper use of * at end."}},
        {"*C2 C3", {}, {"* ERROR * Improper use of *."}},
        // Names only crossed are no factors.
        {"C2 *C3", {}, {"           T", "* ERROR * Illegal term at T."}},
        {"C2*C3|C4", {}, {"* ERROR * Only main effects may appear with | (or !)"}},
        {"C2 C3(C4", {}, {"* ERROR * Improper use of parentheses."}},
        {"C2 C3)", {}, {"* ERROR * Improper use of parentheses."}},
        {"C3(C2)", {}, {"* ERROR * Model is not hierarchical."}},
        {"C2(C3) C3(C2)", {}, {"* ERROR * Model is inconsistent."}},
        {"C2 C3(C5)", {5}, {"* ERROR * Covariates cannot appear inside parentheses."}},
        {"C5*C5*C5*C5*C5*C5*C5*C5*C5*C5", {5}, {"* ERROR * More than 9 same covariates in a term."}},
        {"C2 C3 = C4", {}, {"* ERROR * Improper use of ="}},
        {"C2 . C3", {}, {"* ERROR * Invalid format or improper use of .."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reset();
        for (INT4 col = 1; col <= 12; ++col)
            numericColumn(col, {1, 2, 1, 2});
        EXPECT_FALSE(model(c.text, c.covariates));
        const std::vector<std::string> out = lines();
        std::size_t at = 0;
        for (const std::string& l : out)
            if (at < c.output.size() && l == c.output[at])
                ++at;
        EXPECT_EQ(at, c.output.size()) << ::testing::PrintToString(out);
    }
}

TEST_F(GlmModelTerms, RepeatedTermIsMarkedAndKeptOnce) {
    ASSERT_TRUE(model("C2 C3 C2"));
    EXPECT_EQ(terms(), (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(g_ModelText.bEchoPending, 1);
    mEchoModelStatement(g_CellStore);
    // The prompt's 6 columns and "C1 = C2 C3 " put the letter under the second C2.
    EXPECT_TRUE(wrote("                 X"));
    EXPECT_TRUE(wrote("* NOTE  * Repeated term at X ignored."));
}

// A model statement generated by a dialog while the session hides commands shows its marked echo
// in the error box; a typed one does not.
TEST_F(GlmModelTerms, MarkedEchoOfADialogCommandGoesToTheErrorBox) {
    for (const INT4 collecting : {0, 1}) {
        std::size_t shown = 0;
        host::setDialogResponder([&shown](host::WindowId box) {
            shown += host::dialogTemplate(box) == "Errorbox" ? 1 : 0;
            host::endDialog(box, 0);
        });
        ASSERT_TRUE(model("C2 C3 C2"));
        g_OutputState.bCollectErrors = collecting;
        mEchoModelStatement(g_CellStore);
        host::setDialogResponder({});
        EXPECT_EQ(shown, static_cast<std::size_t>(collecting)) << collecting;
        EXPECT_EQ(g_OutputState.bCollectErrors, 0);
    }
}

TEST_F(GlmModelTerms, ThirtyTwoFactorsWaitForCovariatesOnlyBeforeSubcommands) {
    for (INT4 c = 13; c <= 40; ++c)
        numericColumn(c, {1, 2, 1, 2});
    std::string names;
    for (INT4 c = 2; c <= 33; ++c)
        names.append("C").append(std::to_string(c)).append(" ");
    EXPECT_TRUE(model(names, {}, ";"));
    EXPECT_EQ(g_ModelText.bTooManyFactors, 1);
    EXPECT_FALSE(model(names, {}, "."));
    EXPECT_TRUE(wrote("* ERROR * Maximum number of factors = 31"));
    // 31 factors are accepted.
    names.resize(names.size() - 4);
    EXPECT_TRUE(model(names, {}, "."));
    EXPECT_EQ(g_ModelTerms.factorCount, 31);
}

TEST_F(GlmModelTerms, HeldBackNamesWaitForCovariates) {
    // On a first reading ending in ";", A*A and a name that is no factor may become covariates.
    EXPECT_TRUE(model("C2 C2*C2", {}, ";"));
    EXPECT_EQ(g_ModelText.bRepeatedColumnPending, 1);
    EXPECT_TRUE(model("C2 C2*C6", {}, ";"));
    EXPECT_EQ(g_ModelText.bUnknownColumnPending, 1);
    // Ending in ".", the unknown name is refused at once.
    EXPECT_FALSE(model("C2 C2*C6", {}, "."));
    EXPECT_TRUE(wrote("* ERROR * Illegal term at T."));
}

} // namespace
