// The model commands (MIXREG, RSREGRESS, NEST) and OPTDES through the program's definitions:
// the model loader fills the model object and every model, block, amount, process-variable,
// stepwise and optimal-design check refuses what it must with a message that reaches the
// session.
#include "command/cdl/cdl_model.h"
#include "command/cdl/cdl_model_callbacks.h"
#include "command/cdl/cdl_optdes_callbacks.h"
#include "support/cdl_fixture.h"

using namespace ksxtest;

namespace {

struct SeenModel {
    INT4 calls = 0;
    std::vector<INT4> responses, factors;
    INT4 terms = 0;
};
SeenModel g_seenModel;

std::vector<INT4> numbersOf(const std::vector<CmVariable*>& columns) {
    std::vector<INT4> out;
    for (const CmVariable* c : columns)
        out.push_back(c->cmVarId.mGetNumber());
    return out;
}

bool modelExecutor(CDLCommandBase* command) {
    ++g_seenModel.calls;
    CDLModel* model = dynamic_cast<CDLModel*>(command);
    if (!model)
        model = mFindModelSubcommand(command);
    if (model) {
        g_seenModel.responses = numbersOf(model->m_vpcmRespCols);
        g_seenModel.factors = numbersOf(model->m_vpcmFixedFactorCols);
        g_seenModel.terms = model->mGetNumTerms();
    }
    return true;
}

class CdlModelChecksTest : public CdlCommandTest {
protected:
    void SetUp() override {
        CdlCommandTest::SetUp();
        useExecutor({"mExecMixRegress", "mExecRSRegress", "mExecNestedAnova", "mExecOptDesign"},
                    &modelExecutor);
        g_seenModel = {};
        mSetModelCheckMode(0);
        mResetOptDesCommandType();
        setColumn(1, {0.2, 0.5, 0.3, 0.6, 0.1, 0.4});
        setColumn(2, {0.3, 0.2, 0.4, 0.1, 0.6, 0.2});
        setColumn(3, {0.5, 0.3, 0.3, 0.3, 0.3, 0.4});
        setColumn(4, {1, 2, 3, 4, 5, 6});
        setColumn(5, {2, 1, 3, 5, 4, 6});
        setColumn(6, {1, 1, 1, 1, 1, 1});
        setColumn(8, {1, 2, 1, 2, 1, 2});
        setColumn(9, {-0.5, 0.2, 0.3, 0.4, 0.5, 0.6});
        setColumn(13, {1, 2, 3, 1, 2, 3});
        setColumn(14, {1, 2, 3, 4, 5, 6});
        setColumn(15, {1, 2, 3});
    }
};

struct CheckRun {
    const char* text;
    bool ran;            // whether the executor ran (a refused subcommand is dropped at the keyboard)
    const char* message; // a text the session shows, "" when the line passes every check
};

TEST_F(CdlModelChecksTest, ModelCommandChecks) {
    const CheckRun runs[] = {
        {"MIXREG C4 = C1 C2 C1*C2.", true, ""},
        {"MIXREG C4 = C1 C2 C2*C3.", false, "All linear component terms must be in the model."},
        {"RSREGRESS C4 = C1 C2 C2*C3.", false,
         "If a factor appears in any term in the model, the main effect for that factor must also be in the "
         "model."},
        {"RSREGRESS C4 = C1 C2 C1*C2.", true, ""},
        {"MIXREG C4 = C1 C9.", false, "Mixture components must contain all positive values."},
        {"MIXREG C4 = C1 C6.", false, "At least 2 distinct values are required."},
        {"MIXREG C4 = C1.", false, "You must specify at least 2 component variables."},
        {"NEST C4 = C1 C2(C1).", true, ""},
        {"RSREGRESS C4 = C1 &\nC2 ++\nC1*C2.", true, ""},
        {"RSREGRESS C4 = C1 C2 &\nC2*C3.", false, "If a factor appears in any term in the model"},
        // Subcommands.
        {"MIXREG C4 = C1 C2 C3;\nAMOUNT C14.", true,
         "The AMOUNT column must have at least 2 unique values and at most 5 unique values in it."},
        {"MIXREG C4 = C1 C2 C3;\nAMOUNT C8.", true, ""},
        {"MIXREG C4 = C1 C2 C3;\nAMOUNT C15.", true,
         "The length of the column(s) must match design column length."},
        {"MIXREG C4 = C1 C2 C3 C8;\nPROCESS C8.", true, ""},
        {"MIXREG C4 = C1 C2 C3;\nPROCESS C8.", true,
         "Process variable C8 must appear on MIXTURES command line."},
        {"MIXREG C4 = C1 C2 C3 C13;\nPROCESS C13.", true,
         "Process variables must contain exactly two levels."},
        {"MIXREG C4 = C1 C2 C3;\nSTEPWISE;\nAENTER 0.1;\nAREMOVE 0.15.", true, ""},
        {"MIXREG C4 = C1 C2 C3;\nSTEPWISE;\nAENTER 0.1;\nAREMOVE 0.05.", false,
         "Value of AREMOVE must be greater than or equal to value of AENTER."},
        {"MIXREG C4 = C1 C2 C3;\nSTEPWISE;\nAREMOVE 0.05.", true, ""},
        {"MIXREG C4 C5 = C1 C2 C3;\nFORWARD.", true,
         "Only one response is permitted with either the STEPWISE"},
        {"MIXREG C6 = C1 C2 C3;\nBACKWARD.", true,
         "All values in the response column(s) are identical.  No model selection is allowed."},
        {"MIXREG C4 = C1 C2 C3;\nFITS C20 C21.", true,
         "The number of columns must equal the number of responses in the model."},
        {"MIXREG C4 = C1 C2 %C1;\nPSEUDO.", true,
         "Inverse term is not allowed when a lower bound value is zero"},
        {"RSREGRESS C4 = C1 C2;\nBLOCK C6.", true, "Blocking column is constant."},
        {"RSREGRESS C4 = C1 C2;\nBLOCK C1.", true, "Column repeated."},
        {"RSREGRESS C4 = C1 C2;\nBLOCK C15.", true,
         "The length of the column(s) must match design column length."},
        {"RSREGRESS C4 = C1 C2;\nBLOCK C8.", true, ""},
        {"MIXREG C4 = C1 C2 C3;\nSTEPWISE;\nFORCE C1*C2.", true,
         "The term C1*C2 is not in the MIXREG model."},
        {"MIXREG C4 = C1 C2 C3;\nSTEPWISE;\nFORCE C1.", true, ""},
    };
    for (const CheckRun& r : runs) {
        SCOPED_TRACE(r.text);
        g_seenModel = {};
        const std::string session = run(std::string(r.text) + "\n");
        EXPECT_EQ(g_seenModel.calls, r.ran ? 1 : 0) << session;
        if (*r.message) {
            EXPECT_NE(session.find(r.message), std::string::npos) << session;
        } else {
            EXPECT_EQ(session.find("* ERROR *"), std::string::npos) << session;
        }
        EXPECT_EQ(mCountOutputVariables(), 0);
    }
}

TEST_F(CdlModelChecksTest, TheLoaderFillsResponsesAndFactors) {
    run("MIXREG C4 C5 = C1 C2 C3 C1*C2.\n");
    ASSERT_EQ(g_seenModel.calls, 1);
    EXPECT_EQ(g_seenModel.responses, (std::vector<INT4>{4, 5}));
    EXPECT_EQ(g_seenModel.factors, (std::vector<INT4>{1, 2, 3}));
    EXPECT_EQ(g_seenModel.terms, 4);
    // A model may go on over continuation lines.
    run("RSREGRESS C4 = C1 &\n  C2 ++\n C1*C2.\n");
    EXPECT_EQ(g_seenModel.factors, (std::vector<INT4>{1, 2}));
    EXPECT_EQ(g_seenModel.terms, 3);
    // An amount or process variable is no longer a factor of the model.
    run("MIXREG C4 = C1 C2 C3 C8;\nPROCESS C8.\n");
    EXPECT_EQ(g_seenModel.factors, (std::vector<INT4>{1, 2, 3}));
}

TEST_F(CdlModelChecksTest, OptimalDesignChecks) {
    const CheckRun runs[] = {
        {"OPTDES 5 C1.", false, "2 is too few arguments."},
        {"OPTDES 5 C1 C2.", true, ""},
        {"OPTDES 0 C1 C2.", false, "0 is an invalid value."},
        {"OPTDES 5;\nBLOCK C8.", false,
         "MIXModel or RESModel subcommand must be entered before any other subcommands."},
        {"OPTDES 5.", false, "OPTDES K C..C or OPTDES K; RESModel or OPTDES K; MIXModel must be specified."},
        {"OPTDES 5 C1 C2;\nGENERATE 10 3.", true, "The subcommand: GENERATE is not permitted in conjunction"},
        {"OPTDES 5;\nMIXMODEL C1 C2 C3;\nGENERATE 10 3 0.", true, ""},
        {"OPTDES 5;\nMIXMODEL C1 C2 C3;\nGENERATE 2.5 3.", true, "Value(s) must be integer."},
        {"OPTDES 5;\nMIXMODEL C1 C2 C3;\nGENERATE 150 3.", true, "150 is an invalid value."},
        {"OPTDES 5;\nMIXMODEL C1 C2 C3;\nGENERATE 10 30.", true, "30 is an invalid value."},
        {"OPTDES 5;\nMIXMODEL C1 C2 C3;\nGENERATE 10 3 -1.", true, "-1 is an invalid value."},
        {"OPTDES 5 C1 C2;\nCARRY (C1 C2) (C3).", true, "The legal format for CARRY is CARRY (C..C) (C..C)"},
        {"OPTDES 5 C1 C2;\nCARRY C1 C2 C3.", true, "The legal format for CARRY is CARRY (C..C) (C..C)"},
        {"OPTDES 5 C1 C2;\nCARRY C3 C20.", true, ""},
        {"OPTDES 0;\nMIXMODEL C1 C2 C3.", false, "Must specify number of optimal points."},
        {"OPTDES 0;\nMIXMODEL C1 C2 C3;\nAUGMENT C4.", true, ""},
        {"OPTDES 5;\nMIXMODEL C1 C2 C3;\nBLOCK C1.", true, "Column repeated."},
        {"OPTDES 5;\nRESMODEL C1 C2;\nBLOCK C8.", true, ""},
        {"OPTDES 5;\nMIXMODEL C1 C2 C3 C8;\nPROCESS C8.", true, ""},
        {"OPTDES 5;\nMIXMODEL C1 C2 C3;\nPROCESS C14.", true,
         "All the specified column(s) must be in the design."},
        {"OPTDES 5 C1 C8;\nPROCESS C8.", true, ""},
        {"OPTDES 5 C1 C13;\nPROCESS C13.", true, "Process variables must contain exactly two levels."},
        {"OPTDES 5 C1 C8;\nAMOUNT C15.", true,
         "The length of the column(s) must match design column length."},
        {"OPTDES 5 C1 C14;\nAMOUNT C14.", true,
         "The AMOUNT column must have at least 2 unique values and at most 5 unique values in it."},
        {"OPTDES 5;\nMIXMODEL C1 C2 C3;\nEVALUATE C15.", true,
         "The length of the column(s) must match design column length."},
        {"OPTDES 5;\nMIXMODEL C1 C2 C2*C3.", false, "All linear component terms must be in the model."},
    };
    for (const CheckRun& r : runs) {
        SCOPED_TRACE(r.text);
        g_seenModel = {};
        mResetOptDesCommandType();
        const std::string session = run(std::string(r.text) + "\n");
        EXPECT_EQ(g_seenModel.calls, r.ran ? 1 : 0) << session;
        if (*r.message) {
            EXPECT_NE(session.find(r.message), std::string::npos) << session;
        } else {
            EXPECT_EQ(session.find("* ERROR *"), std::string::npos) << session;
        }
        EXPECT_EQ(mCountOutputVariables(), 0);
    }
}

// Mixture terms built by hand: rules on components that the model language lets through.
struct ComponentCase {
    std::vector<INT4> crossed; // column numbers of one extra term besides A, B, C
    UINT4 message;             // 0 when the model passes
};

TEST_F(CdlModelChecksTest, MixtureTermsCountTheirComponents) {
    const ComponentCase cases[] = {
        {{1, 1, 2, 3}, 0}, {{1, 2, 3}, 0}, {{1, 1, 2}, 420}, {{1, 1}, 420}, {{1, 1, 2, 2}, 420},
    };
    for (const ComponentCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.crossed));
        mClearMessages();
        CDLModelCommand model;
        model.mSetNames("MIXREG", "");
        for (INT4 n : {1, 2, 3}) {
            CmVariable* column = sheet().mGetVariable(n, COLUMN_VARIABLE);
            model.m_vpcmFixedFactorCols.push_back(column);
            auto term = std::make_unique<CmModelTerm>();
            term->m_vpCrossed.push_back(column);
            model.mAdoptTerm(std::move(term));
        }
        auto term = std::make_unique<CmModelTerm>();
        for (INT4 n : c.crossed)
            term->m_vpCrossed.push_back(sheet().mGetVariable(n, COLUMN_VARIABLE));
        model.mAdoptTerm(std::move(term));
        EXPECT_EQ(mFinishModelChecking(&model), c.message == 0);
        if (c.message) {
            EXPECT_TRUE(queued(static_cast<INT4>(c.message)));
        }
    }
}

TEST_F(CdlModelChecksTest, BlocksNumberTwoToSixtyFour) {
    struct BlockCase {
        INT4 distinct;
        UINT4 message;
    };
    for (const BlockCase& c : {BlockCase{1, 335}, BlockCase{2, 0}, BlockCase{64, 0}, BlockCase{65, 334}}) {
        SCOPED_TRACE(c.distinct);
        mClearMessages();
        std::vector<double> blocks;
        for (INT4 i = 0; i < 65; ++i)
            blocks.push_back(i % c.distinct);
        setColumn(20, blocks);
        CDLRSModelCommand model;
        model.mSetBlocksColumn(sheet().mGetVariable(20, COLUMN_VARIABLE));
        EXPECT_EQ(model.mLoadBlocks(0), c.message == 0);
        EXPECT_TRUE(model.mHasBlocks());
        if (c.message) {
            ASSERT_TRUE(queued(static_cast<INT4>(c.message)));
            if (c.message == 334) {
                EXPECT_EQ(g_MessageCollector.find(334)->text.str(), "The maximum number of blocks is 64.");
            }
        }
    }
}

TEST_F(CdlModelChecksTest, ModelCheckModeSendsTheMessagesToTheDialog) {
    CDLModelCommand model;
    model.mSetNames("MIXREG", "");
    model.m_vpcmRespCols.push_back(sheet().mGetVariable(4, COLUMN_VARIABLE));
    model.m_vpcmRespCols.push_back(sheet().mGetVariable(5, COLUMN_VARIABLE));
    for (INT4 mode : {0, 1}) {
        mClearMessages();
        EXPECT_EQ(mSetModelCheckMode(mode), mode);
        EXPECT_FALSE(mMixRegOnlyOneResponse(nullptr, &model));
        const KsxMessageRecord* record = g_MessageCollector.find(1404);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->destination, mode);
        EXPECT_EQ(record->severity, ERROR_MSG);
    }
    mSetModelCheckMode(0);
}

} // namespace
