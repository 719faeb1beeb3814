// The GLM command reader in a session: the settings and requests that the subcommand lines leave
// in the GLM work state and the model storage.
#include "tests/stats/anova/anova_session.h"

#include "base/engine_text.h"
#include "commands/command_registration.h"
#include "stats/glm/glm_reader.h"
#include "stats/model_terms/glm_state.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <string>
#include <vector>

using namespace ksxtest;

namespace {

class GlmReaderTest : public AnovaSessionTest {
protected:
    void SetUp() override {
        AnovaSessionTest::SetUp();
        for (INT4 c = 1; c <= 6; ++c)
            setColumn(c, {1, 2, 1, 2, 1, 2, 2, 1});
    }
    static std::vector<INT4> list(INT4 at, INT4 n) {
        std::vector<INT4> v;
        for (INT4 i = 1; i <= n; ++i)
            v.push_back(mModelInteger(at, i));
        return v;
    }
    // The model's terms as crossed/full masks with the covariate powers.
    static std::vector<std::string> terms() {
        std::vector<std::string> v;
        for (INT4 t = 1; t <= g_ModelTerms.termCount; ++t) {
            const ModelTermRow r = mModelTermRow(t);
            std::string s = std::to_string(r.crossed);
            s.append("/").append(std::to_string(r.full));
            for (INT4 p : r.powers)
                s.append(" ").append(std::to_string(p));
            v.push_back(s);
        }
        return v;
    }
};

TEST_F(GlmReaderTest, NoSubcommandsLeaveTheDefaults) {
    run({"GLM C1 = C2 C3."});
    const GlmState& s = g_GlmState;
    EXPECT_EQ(s.i4SsType, 3);
    EXPECT_EQ(s.i4WeightColumn, 0);
    EXPECT_EQ(s.i4ResidType, 1);
    EXPECT_EQ(s.i4FitsColCt, 0);
    EXPECT_EQ(s.bGraphHist, 0);
    EXPECT_DOUBLE_EQ(s.dTolerance1, 1e-18);
    EXPECT_DOUBLE_EQ(s.dTolerance2, 2e-21);
    EXPECT_EQ(g_ModelTerms.responseCount, 1);
    EXPECT_EQ(terms(), (std::vector<std::string>{"1/1", "2/2"}));
    EXPECT_EQ(mGlmCommandAborted(), 0);
}

TEST_F(GlmReaderTest, ConstantsSetTheirSettings) {
    run({"GLM C1 = C2 C3;", "BRIE 7;", "TOLE 0.001;", "RTYP 2.9;", "SSQU 1;", "XMAT M3;", "WEIG C4;",
         "HI C5;", "EMS;", "SSCP;", "EIGE;", "PART;", "NOUN."});
    const GlmState& s = g_GlmState;
    EXPECT_EQ(s.i4Brief, 6);
    EXPECT_DOUBLE_EQ(s.dTolerance1, 0.001);
    EXPECT_DOUBLE_EQ(s.dTolerance2, 2e-21);
    EXPECT_EQ(s.i4ResidType, 2);
    EXPECT_EQ(s.i4SsType, 1);
    EXPECT_EQ(s.i4XmatMatrix, 3);
    EXPECT_EQ(s.i4WeightColumn, 4);
    EXPECT_EQ(s.i4HiColumn, 5);
    EXPECT_EQ(s.bEms + s.bSscp + s.bEigen + s.bPartial + s.bNoUnivariate, 5);
}

TEST_F(GlmReaderTest, NumbersFollowTheInputDecimalCharacter) {
    const char decimal = mGetInputDecimal(), separator = mGetInputListSeparator();
    mSetInputDecimal(',');
    mSetInputListSeparator(';');
    run({"GLM C1 = C2;", "TOLE 0,001 0,5;", "TOLE 0.5."});
    mSetInputDecimal(decimal);
    mSetInputListSeparator(separator);
    EXPECT_DOUBLE_EQ(g_GlmState.dTolerance1, 0.001);
    EXPECT_DOUBLE_EQ(g_GlmState.dTolerance2, 0.5);
}

TEST_F(GlmReaderTest, FailedLinesAtTheKeyboardChangeNothing) {
    run({"GLM C1 = C2 C3;", "SSQU 2;", "TOLE 0.5 0.4 0.3;", "WEIG C4 C5;", "FITS C7 C8;", "MEAN C4;",
         "EMS."});
    const GlmState& s = g_GlmState;
    EXPECT_EQ(s.i4SsType, 3);
    EXPECT_DOUBLE_EQ(s.dTolerance1, 1e-18);
    EXPECT_EQ(s.i4WeightColumn, 0);
    EXPECT_EQ(s.i4FitsColCt, 0);
    EXPECT_EQ(s.i4MeansTermCt, 0);
    EXPECT_EQ(s.bEms, 1);
}

TEST_F(GlmReaderTest, TermListsReferToModelTerms) {
    // C2 C3(C2) C4 C2*C4: MEAN C3 names the nested term, RAND lists the main effects' terms.
    run({"GLM C1 = C2 C3(C2) C4 C2*C4;", "MEAN C3 C2*C4;", "RAND C4 C2;", "TEST C2 / C3;", "INTE C2 C4;",
         "FITS C7."});
    const GlmState& s = g_GlmState;
    EXPECT_EQ(list(s.i4MeansTermsAt, s.i4MeansTermCt), (std::vector<INT4>{2, 4}));
    EXPECT_EQ(list(g_ModelTerms.randomList, g_ModelTerms.randomCount), (std::vector<INT4>{3, 1}));
    ASSERT_EQ(s.i4TestCt, 1);
    EXPECT_EQ(list(s.tests[0].i4TermsAt, s.tests[0].i4TermCt), (std::vector<INT4>{1}));
    EXPECT_EQ(list(s.tests[0].i4ErrorAt, s.tests[0].i4ErrorCt), (std::vector<INT4>{2}));
    EXPECT_EQ(list(s.i4InteractTermsAt, s.i4InteractFactorCt), (std::vector<INT4>{1, 3}));
    EXPECT_EQ(list(s.i4FitsColsAt, 1), (std::vector<INT4>{7}));
}

TEST_F(GlmReaderTest, CovariatesReadTheModelAgain) {
    // C5*C5 is held back on the model line; COVA makes it the square of a covariate.
    run({"GLM C1 = C2 C5 C5*C5;", "COVA C5."});
    EXPECT_EQ(g_ModelTerms.covariateCount, 1);
    EXPECT_EQ(terms(), (std::vector<std::string>{"1/1 0", "0/0 1", "0/0 2"}));
    // A covariate without a term of its own gets one before the written terms.
    run({"GLM C1 = C2;", "COVA C6."});
    EXPECT_EQ(terms(), (std::vector<std::string>{"0/0 1", "1/1 0"}));
}

TEST_F(GlmReaderTest, ComparisonOptions) {
    run({"GLM C1 = C2 C3;", "PAIR C2;", "TUKE;", "CONF 90."});
    const GlmComparisonRequests& c = g_GlmState.comparisons;
    EXPECT_EQ(c.bPairwise, 1);
    EXPECT_EQ(c.bPairTukey, 1);
    EXPECT_NEAR(c.dPairAlpha, 0.1, 1e-12);
    run({"GLM C1 = C2 C3;", "CONT C2 C3;", "CONF 0.95;", "ALTE -1;", "NOCI;", "FITS C7."});
    EXPECT_EQ(c.bVsControl, 1);
    EXPECT_NEAR(c.dCtrlAlpha, 0.05, 1e-12);
    EXPECT_EQ(c.i4CtrlAlternative, -1);
    EXPECT_EQ(c.bCtrlIntervals, 0);
    EXPECT_EQ(c.i4CtrlFactorCt, 2);
    EXPECT_EQ(list(c.i4CtrlLevelsAt, 2), (std::vector<INT4>{1, 1}));
    // The option line FITS went back to the command's subcommands.
    EXPECT_EQ(g_GlmState.i4FitsColCt, 1);
}

TEST_F(GlmReaderTest, ControlLevelsAreLevelCodes) {
    setTextColumn(9, {"lo", "mid", "hi", "lo", "mid", "hi", "lo", "mid"});
    setColumn(4, {5, 7, 5, 7, 5, 7, 5, 7});
    const GlmComparisonRequests& c = g_GlmState.comparisons;
    struct Case {
        const char* levels;
        std::vector<INT4> codes;
        const char* error; // nullptr: accepted
    };
    // Text levels sorted: hi, lo, mid.
    const Case cases[] = {
        {"LEVE 7 \"mid\".", {2, 3}, nullptr},
        {"LEVE 7.", {1, 1}, "* ERROR * Wrong number of LEVELS."},
        {"LEVE \"lo\" 7.", {1, 1}, "* ERROR * Wrong level type for column."},
        {"LEVE 6 \"lo\".", {1, 1}, "* ERROR * Invalid level."},
        {"LEVE C1 \"lo\".", {1, 1}, "* ERROR * Constant is expected"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.levels);
        // An error line is typed again: END closes the command.
        const std::vector<std::string> out = run({"GLM C1 = C4 C9 C4*C9;", "CONT C4*C9;", k.levels, "END"});
        EXPECT_EQ(c.i4CtrlFactorCt, 2);
        EXPECT_EQ(list(c.i4CtrlLevelsAt, 2), k.codes);
        if (k.error != nullptr) {
            EXPECT_GE(findLine(out, k.error), 0) << joined(out);
        }
    }
}

// With DATE, which makes a column of date/time values.
class GlmDateReaderTest : public GlmReaderTest {
protected:
    void registerCommands() override {
        GlmReaderTest::registerCommands();
        mRegisterTypeChangeCommands();
    }
};

TEST_F(GlmDateReaderTest, ControlLevelsOfADateFactorAreReadAsDates) {
    // Day numbers 36000 and 36001 are 7/24/1998 and 7/25/1998.
    setColumn(10, {36000, 36001, 36000, 36001, 36000, 36001, 36000, 36001});
    run({"DATE C10 C11"});
    const GlmComparisonRequests& c = g_GlmState.comparisons;
    struct Case {
        const char* levels;
        INT4 code;
        const char* error; // nullptr: accepted
    };
    const Case cases[] = {
        {"LEVE \"7/25/1998\".", 2, nullptr},
        {"LEVE \"7/24/1998\".", 1, nullptr},
        {"LEVE \"7/26/1998\".", 1, "* ERROR * Invalid level."},
        {"LEVE \"no date\".", 1, "* ERROR * Invalid date/time value."},
        {"LEVE \"*\".", 1, "* ERROR * Invalid date/time value."},
        {"LEVE 36001.", 1, "* ERROR * Wrong level type for column."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.levels);
        const std::vector<std::string> out = run({"GLM C1 = C11;", "CONT C11;", k.levels, "END"});
        ASSERT_EQ(c.i4CtrlFactorCt, 1);
        EXPECT_EQ(list(c.i4CtrlLevelsAt, 1), (std::vector<INT4>{k.code}));
        if (k.error != nullptr) {
            EXPECT_GE(findLine(out, k.error), 0) << joined(out);
        } else {
            EXPECT_LT(findLine(out, "* ERROR * Invalid"), 0) << joined(out);
            EXPECT_LT(findLine(out, "* ERROR * Wrong"), 0) << joined(out);
        }
    }
}

TEST_F(GlmReaderTest, ResidualGraphsLeaveNoTemporaryColumn) {
    struct Case {
        std::vector<std::string> lines;
        INT4 resid, fits; // the storage columns left in the requests (0 none)
        INT4 graphs;      // the residual graphs requested
    };
    const Case cases[] = {
        {{"GLM C1 = C2;", "GHIS;", "RESI C7."}, 7, 0, 1},
        {{"GLM C1 = C2;", "GFIT;", "FITS C8."}, 0, 8, 1},
        {{"GLM C1 = C2;", "GNOR;", "GFIT;", "ABORT"}, 0, 0, 2},
        {{"GLM C1 = C2;", "GORD;", "SSQU 2;", "RTYP 3;", "GHIS."}, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[1]);
        run(c.lines);
        const GlmState& s = g_GlmState;
        EXPECT_EQ(s.i4ResidColsAt == 0 ? 0 : mModelInteger(s.i4ResidColsAt, 1), c.resid);
        EXPECT_EQ(s.i4FitsColsAt == 0 ? 0 : mModelInteger(s.i4FitsColsAt, 1), c.fits);
        EXPECT_EQ(s.bGraphHist + s.bGraphNormal + s.bGraphFits + s.bGraphOrder + s.bGraphVars, c.graphs);
        for (INT4 k = 2000; k <= 2003; ++k)
            EXPECT_EQ(mGetRCRowCtByRef(3, k), 0) << "C" << k;
    }
}

TEST_F(GlmReaderTest, AFailedLineLeavesNoErrorBehind) {
    // A refused text column is forgotten with its line: the graph after it still gets its
    // temporary residual columns.
    setTextColumn(9, {"a", "b", "a", "b", "a", "b", "a", "b"});
    run({"GLM C1 = C2;", "WEIG C9;", "GORD C7 C8;", "GHIS."});
    EXPECT_EQ(g_GlmState.bGraphHist, 1);
    EXPECT_EQ(g_GlmState.i4WeightColumn, 0);
}

TEST_F(GlmReaderTest, TestErrorPartsKeepTheirCoefficients) {
    run({"LET K1 = 0.5", "GLM C1 = C2 C3 C2*C3;", "TEST C2 / 2*C2*C3 - K1*C3 + C3 + ERROR."});
    const GlmTermTest& t = g_GlmState.tests[0];
    ASSERT_EQ(g_GlmState.i4TestCt, 1);
    EXPECT_EQ(list(t.i4ErrorAt, t.i4ErrorCt), (std::vector<INT4>{3, 2}));
    EXPECT_DOUBLE_EQ(g_CellStore.real(t.i4CoefAt), 2.0);
    // -0.5 and 1 for the same term are added.
    EXPECT_DOUBLE_EQ(g_CellStore.real(t.i4CoefAt + 1), 0.5);
    EXPECT_EQ(t.bWithError, 1);
    // The error mean square's coefficient, with its sign, follows the terms' coefficients.
    EXPECT_DOUBLE_EQ(g_CellStore.real(t.i4CoefAt + 2), 1.0);
    run({"GLM C1 = C2 C3 C2*C3;", "TEST C2 / C2*C3 - ERROR."});
    const GlmTermTest& u = g_GlmState.tests[0];
    EXPECT_EQ(u.bWithError, 1);
    EXPECT_DOUBLE_EQ(g_CellStore.real(u.i4CoefAt + u.i4ErrorCt), -1.0);
}

TEST_F(GlmReaderTest, ModelTextOfFiftyLinesAtMost) {
    std::vector<std::string> lines = {"GLM C1 = C2 &"};
    lines.insert(lines.end(), 48, "&");
    lines.push_back("C3.");
    run(lines);
    EXPECT_EQ(g_ModelTerms.termCount, 2);
    lines.insert(lines.begin() + 1, "&");
    const std::vector<std::string> out = run(lines);
    EXPECT_GE(findLine(out, "* ERROR * Too many lines."), 0);
}

TEST_F(GlmReaderTest, ThirtyTwoFactorsNeedACovariateList) {
    std::string model = "GLM C1 =";
    for (INT4 c = 2; c <= 33; ++c) {
        setColumn(c, {1, 2, 1, 2, 1, 2, 2, 1});
        model.append(" C").append(std::to_string(c));
    }
    model += ";";
    std::vector<std::string> out = run({model, "EMS."});
    EXPECT_GE(findLine(out, "* ERROR * Maximum number of factors = 31."), 0) << joined(out);
    // COVA makes one of them a covariate: 31 factors remain.
    out = run({model, "COVA C33."});
    EXPECT_EQ(findLine(out, "* ERROR * Maximum number of factors"), -1) << joined(out);
    EXPECT_EQ(g_ModelTerms.factorCount, 31);
    EXPECT_EQ(g_ModelTerms.covariateCount, 1);
}

TEST_F(GlmReaderTest, AbortStopsTheCommand) {
    const std::vector<std::string> out = run({"GLM C1 = C2;", "ABORT"});
    EXPECT_EQ(mGlmCommandAborted(), 1);
    EXPECT_EQ(findLine(out, "* ERROR * GLM is not available"), -1);
}

} // namespace
