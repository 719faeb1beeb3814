// The residual graphs of the definition-layer regressions, driven through the program's own
// definitions of RSREGRESS with a test executor that binds the storage and graph objects, fills
// the residuals and fits as a fit would, and draws: which graphs each response gets, under which
// help topic and from which columns, the note that replaces a normal plot when the residual mean
// square is 0, and the temporary columns that come and go.
#include "base/missing_value.h"
#include "command/cdl/cdl_model.h"
#include "graph/types/residual_graphs.h"
#include "stats/regression/regress_storage.h"
#include "stats/regression/residuals_plots_object.h"
#include "support/cdl_fixture.h"
#include "worksheet/store_bridge.h"

#include <functional>

using namespace ksxtest;

namespace {

std::function<void(CDLCommandBase&)> g_plotsBody;
bool g_plotsRan = false;

bool plotsExecutor(CDLCommandBase* command) {
    g_plotsRan = true;
    if (g_plotsBody)
        g_plotsBody(*command);
    return true;
}

// Residual of response k in row r, and its fit.
double residualOf(INT4 k, INT4 r) {
    return 10.0 * k + r;
}
double fitOf(INT4 k, INT4 r) {
    return 100.0 + 10.0 * k + r;
}
std::vector<double> residualsOf(INT4 k) {
    std::vector<double> out;
    for (INT4 r = 1; r <= 6; ++r)
        out.push_back(residualOf(k, r));
    return out;
}
std::vector<double> fitsOf(INT4 k) {
    std::vector<double> out;
    for (INT4 r = 1; r <= 6; ++r)
        out.push_back(fitOf(k, r));
    return out;
}

// What the executor saw of the objects.
struct Seen {
    bool bound = false, drawn = false;
    size_t residualColumns = 0;
    bool residualsInWorksheet = true;
    bool residualsLeftAfterRelease = true;
    INT4 tempColumnsAfterDraw = -1;
};
Seen g_seen;

// Counts the current worksheet's columns from C2000 on that are in use.
INT4 tempColumnsInUse() {
    INT4 n = 0;
    for (INT4 c = 2000; c <= 4000; ++c)
        n += mGetCurrentWorksheet()->mIsVarInUse(COLUMN_VARIABLE, c) ? 1 : 0;
    return n;
}

// The executor's work: bind both objects, prepare the storage, store every row, draw with the
// given residual mean squares, release the temporaries.
std::function<void(CDLCommandBase&)> fitAndDraw(std::vector<double> mse) {
    return [mse](CDLCommandBase& command) {
        auto& model = dynamic_cast<CDLModel&>(command);
        CmRegressStorage storage;
        CmResidualsPlots plots;
        g_seen.bound = storage.mBindSubcommands(command) && plots.mBindSubcommands(command);
        const INT4 responses = model.mGetNumRespCols();
        plots.mPrepareStorage(responses, storage);
        const std::vector<CmVariable*>& residuals = plots.mGetResidualType() == 2   ? storage.mGetSResiduals()
                                                    : plots.mGetResidualType() == 3 ? storage.mGetTResiduals()
                                                                                    : storage.mGetResiduals();
        g_seen.residualColumns = residuals.size();
        g_seen.residualsInWorksheet = !residuals.empty() && residuals.front()->mGetWorksheet() != nullptr;
        for (INT4 k = 0; k < responses; ++k)
            for (INT4 r = 1; r <= 6; ++r)
                storage.mStoreRowResults(k, r, fitOf(k, r), residualOf(k, r), residualOf(k, r),
                                         residualOf(k, r), 0, 0, 0);
        g_seen.drawn = plots.mDrawPlots(storage, model, mse);
        g_seen.tempColumnsAfterDraw = tempColumnsInUse();
        storage.mReleaseTempResiduals();
        storage.mReleaseTempFits();
        g_seen.residualsLeftAfterRelease = !residuals.empty();
    };
}

class ResidualsPlotsTest : public CdlCommandTest {
protected:
    void SetUp() override {
        CdlCommandTest::SetUp();
        useExecutor({"mExecRSRegress", "mExecMixRegress"}, &plotsExecutor);
        g_plotsBody = nullptr;
        g_plotsRan = false;
        g_seen = {};
        mClearResidualGraphs();
        setColumn(1, {0.2, 0.5, 0.3, 0.6, 0.1, 0.4});
        setColumn(2, {0.3, 0.2, 0.4, 0.1, 0.6, 0.2});
        setColumn(4, {1, 2, 3, 4, 5, 6});
        setColumn(5, {2, 1, 3, 5, 4, 6});
        setColumn(6, {6, 5, 4, 3, 2, 1});
    }
    void TearDown() override {
        g_plotsBody = nullptr;
        mClearResidualGraphs();
        CdlCommandTest::TearDown();
    }
    std::string runWith(const std::string& text, std::function<void(CDLCommandBase&)> body) {
        g_plotsBody = std::move(body);
        const std::string shown = run(text);
        EXPECT_TRUE(g_plotsRan) << text;
        return shown;
    }
};

// One expected graph: kind, topic, response column, and what it plots against.
struct Graph {
    INT4 graph, topic, response;
    std::vector<double> residuals, against;
};

void expectGraphs(const std::vector<Graph>& want, INT4 residualType) {
    const std::vector<ResidualGraph>& got = mResidualGraphs();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].request.graph, want[i].graph) << i;
        EXPECT_EQ(got[i].request.topic, want[i].topic) << i;
        EXPECT_EQ(got[i].request.response, want[i].response) << i;
        EXPECT_EQ(got[i].request.residualType, residualType) << i;
        EXPECT_GE(got[i].request.residuals, 2000) << i; // a temporary copy
        EXPECT_EQ(got[i].residuals, want[i].residuals) << i;
        EXPECT_EQ(got[i].against, want[i].against) << i;
        EXPECT_EQ(got[i].request.other == 0, want[i].against.empty()) << i;
    }
}

const std::vector<double> kC1 = {0.2, 0.5, 0.3, 0.6, 0.1, 0.4};
const std::vector<double> kC2 = {0.3, 0.2, 0.4, 0.1, 0.6, 0.2};
const std::vector<double> kC6 = {6, 5, 4, 3, 2, 1};

TEST_F(ResidualsPlotsTest, SubcommandsChooseTheGraphsAndColumns) {
    struct Case {
        const char* subcommands;
        INT4 type;
        bool histogram, normal, fits, order, variables;
        INT4 orderColumn;
        std::vector<INT4> variableColumns;
    };
    const Case cases[] = {
        {"", 1, false, false, false, false, false, 0, {}},
        {"RTYPE 3;\nGHISTOGRAM;\nGNORMAL.", 3, true, true, false, false, false, 0, {}},
        {"GFITS;\nRTYPE 2.", 2, false, false, true, false, false, 0, {}},
        {"RTYPE 4;\nGFITS.", 1, false, false, true, false, false, 0, {}}, // RTYPE 4 is refused
        {"GORDER.", 1, false, false, false, true, false, 0, {}},
        {"GORDER C6.", 1, false, false, false, true, false, 6, {}},
        {"GVARIABLE C1 C2 C6.", 1, false, false, false, false, true, 0, {1, 2, 6}},
    };
    for (const Case& c : cases) {
        CmResidualsPlots seen;
        bool bound = false;
        const std::string text =
            std::string("RSREGRESS C4 = C1 C2") + (*c.subcommands ? ";\n" : ".") + c.subcommands;
        runWith(text, [&](CDLCommandBase& command) { bound = seen.mBindSubcommands(command); });
        EXPECT_TRUE(bound) << text;
        EXPECT_EQ(seen.mGetResidualType(), c.type) << text;
        EXPECT_EQ(seen.mWantsHistogram(), c.histogram) << text;
        EXPECT_EQ(seen.mWantsNormal(), c.normal) << text;
        EXPECT_EQ(seen.mWantsFits(), c.fits) << text;
        EXPECT_EQ(seen.mWantsOrder(), c.order) << text;
        EXPECT_EQ(seen.mWantsVariables(), c.variables) << text;
        EXPECT_EQ(seen.mGetOrderColumn() ? seen.mGetOrderColumn()->cmVarId.mGetNumber() : 0, c.orderColumn)
            << text;
        std::vector<INT4> variables;
        for (const CmVariable* v : seen.mGetVariableColumns())
            variables.push_back(v->cmVarId.mGetNumber());
        EXPECT_EQ(variables, c.variableColumns) << text;
    }
    EXPECT_TRUE(boxes->assertions().empty());
}

TEST_F(ResidualsPlotsTest, GVariableWithoutColumnsFailsTheBinding) {
    // The definition refuses the line, so that no GVARIABLE reaches the command ...
    CmResidualsPlots typed;
    const std::string shown = runWith("RSREGRESS C4 = C1 C2;\nGVARIABLE.", [&](CDLCommandBase& command) {
        EXPECT_TRUE(typed.mBindSubcommands(command));
    });
    EXPECT_NE(shown.find("0 is too few arguments."), std::string::npos) << shown;
    EXPECT_FALSE(typed.mWantsVariables());
    // ... and a command object that carries one anyway fails the binding.
    CDLKSXCommand command;
    command.mSetNames("RSREGRESS", "");
    auto gvar = std::make_shared<CDLKSXCommand>();
    gvar->mSetNames("GVARIABLE", "COLS_PAT");
    ASSERT_TRUE(command.mAddSubcommand(gvar, "RSREGRESS", false));
    CmResidualsPlots plots;
    EXPECT_FALSE(plots.mBindSubcommands(command));
    EXPECT_TRUE(plots.mWantsVariables());
    ASSERT_FALSE(boxes->assertions().empty());
    EXPECT_EQ(boxes->assertions().back(), "false");
}

TEST_F(ResidualsPlotsTest, UnstoredResidualsAreTemporaryAndTwoResponsesGiveTwoHistograms) {
    const INT4 lastInUse = sheet().mGetLastInUse(COLUMN_VARIABLE);
    runWith("RSREGRESS C4 C5 = C1 C2;\nGHISTOGRAM.", fitAndDraw({1.0, 1.0}));
    EXPECT_TRUE(g_seen.bound);
    EXPECT_TRUE(g_seen.drawn);
    EXPECT_EQ(g_seen.residualColumns, 2u);
    EXPECT_FALSE(g_seen.residualsInWorksheet);
    EXPECT_FALSE(g_seen.residualsLeftAfterRelease);
    EXPECT_EQ(g_seen.tempColumnsAfterDraw, 0);
    expectGraphs({{RESIDUAL_HISTOGRAM, 19052, 4, residualsOf(0), {}},
                  {RESIDUAL_HISTOGRAM, 19052, 5, residualsOf(1), {}}},
                 1);
    EXPECT_EQ(sheet().mGetLastInUse(COLUMN_VARIABLE), lastInUse);
    EXPECT_TRUE(boxes->assertions().empty());
}

TEST_F(ResidualsPlotsTest, StoredResidualsOfTheChosenKindAreDrawnAndKept) {
    runWith("RSREGRESS C4 C5 = C1 C2;\nSRESIDUALS C22 C23;\nRTYPE 2;\nGHISTOGRAM.", fitAndDraw({1.0, 1.0}));
    EXPECT_TRUE(g_seen.drawn);
    EXPECT_TRUE(g_seen.residualsLeftAfterRelease);
    expectGraphs({{RESIDUAL_HISTOGRAM, 19052, 4, residualsOf(0), {}},
                  {RESIDUAL_HISTOGRAM, 19052, 5, residualsOf(1), {}}},
                 2);
    EXPECT_EQ(values(22), residualsOf(0));
    EXPECT_EQ(values(23), residualsOf(1));
}

TEST_F(ResidualsPlotsTest, ZeroMeanSquareGivesANoteAndTheLaterGraphsStillFollow) {
    const std::string shown = runWith("RSREGRESS C4 C5 = C1 C2;\nGNORMAL;\nGFITS;\nGORDER;\nGVARIABLE C1 C2.",
                                      fitAndDraw({0.0, 2.5}));
    EXPECT_TRUE(g_seen.drawn);
    EXPECT_EQ(g_seen.tempColumnsAfterDraw, 0);
    expectGraphs({{RESIDUAL_VS_FITS, 19053, 4, residualsOf(0), fitsOf(0)},
                  {RESIDUAL_VS_ORDER, 19054, 4, residualsOf(0), {}},
                  {RESIDUAL_VS_VARIABLE, 19055, 4, residualsOf(0), kC1},
                  {RESIDUAL_VS_VARIABLE, 19055, 4, residualsOf(0), kC2},
                  {RESIDUAL_NORMAL, 19051, 5, residualsOf(1), {}},
                  {RESIDUAL_VS_FITS, 19053, 5, residualsOf(1), fitsOf(1)},
                  {RESIDUAL_VS_ORDER, 19054, 5, residualsOf(1), {}},
                  {RESIDUAL_VS_VARIABLE, 19055, 5, residualsOf(1), kC1},
                  {RESIDUAL_VS_VARIABLE, 19055, 5, residualsOf(1), kC2}},
                 1);
    EXPECT_NE(shown.find("|* NOTE * Cannot perform the Normal Score plot with MSE=0.|"), std::string::npos)
        << shown;
    EXPECT_EQ(errors(), 0);
}

TEST_F(ResidualsPlotsTest, GOrderWithAColumnPlotsAgainstItsCopy) {
    runWith("RSREGRESS C4 = C1 C2;\nRTYPE 3;\nGORDER C6.", fitAndDraw({1.0}));
    EXPECT_TRUE(g_seen.drawn);
    EXPECT_EQ(g_seen.tempColumnsAfterDraw, 0);
    expectGraphs({{RESIDUAL_VS_ORDER, 19054, 4, residualsOf(0), kC6}}, 3);
    EXPECT_EQ(values(6), kC6);
}

TEST_F(ResidualsPlotsTest, AResidualTypeOutsideOneToThreeDrawsNothing) {
    setConstant(1, 4);
    CDLKSXCommand command;
    command.mSetNames("RSREGRESS", "");
    auto rtype = std::make_shared<CDLKSXCommand>();
    rtype->mSetNames("RTYPE", "K_PAT");
    rtype->m_vInputArgs.emplace_back(CDL_ARG_CONSTANT, sheet().mGetVariable(1, CONSTANT_VARIABLE), false);
    auto histogram = std::make_shared<CDLKSXCommand>();
    histogram->mSetNames("GHISTOGRAM", "");
    ASSERT_TRUE(command.mAddSubcommand(rtype, "RSREGRESS", false));
    ASSERT_TRUE(command.mAddSubcommand(histogram, "RSREGRESS", false));
    CmResidualsPlots plots;
    ASSERT_TRUE(plots.mBindSubcommands(command));
    EXPECT_EQ(plots.mGetResidualType(), 4);
    CmRegressStorage storage;
    plots.mPrepareStorage(1, storage);
    CDLRSModelCommand model;
    model.m_vpcmRespCols.push_back(sheet().mGetVariable(4, COLUMN_VARIABLE));
    EXPECT_FALSE(plots.mDrawPlots(storage, model, {1.0}));
    EXPECT_EQ(boxes->assertions(), (std::vector<std::string>{"false", "false"})); // prepare, draw
    EXPECT_TRUE(mResidualGraphs().empty());
    EXPECT_EQ(tempColumnsInUse(), 0);
}

TEST_F(ResidualsPlotsTest, CopiesToTemporaryColumnsCarryValuesAndName) {
    nameColumn(6, "Order");
    CmColumnVariable loose;
    loose.cmVarData.mSetNumeric(3, 1, 7.5, false);
    struct Case {
        const CmVariable* source;
        std::vector<double> values;
        const char* name;
    };
    const double m = kMissingValue;
    const Case cases[] = {
        {sheet().mGetVariable(6, COLUMN_VARIABLE), kC6, "Order"},
        {&loose, {m, m, 7.5}, ""},
    };
    for (const Case& c : cases) {
        const INT4 copy = mCopyVarToTempColumn(*c.source);
        ASSERT_EQ(copy, 2000);
        EXPECT_EQ(values(copy), c.values);
        EXPECT_EQ(sheet().mGetVariable(copy, COLUMN_VARIABLE)->mGetName(true).str(), c.name);
        mFreeTempColumnC(copy);
        EXPECT_FALSE(sheet().mIsVarInUse(COLUMN_VARIABLE, copy));
    }
    // The original keeps its name.
    EXPECT_EQ(sheet().mGetVariable(6, COLUMN_VARIABLE)->mGetName(true).str(), "Order");
}

} // namespace
