// The storage object of the definition-layer regressions, driven through the program's own
// definitions of RSREGRESS and MIXREG with a test executor: each storage subcommand's columns
// receive their own values for the right response, the one leverage column serves every
// response, coefficients skip the design columns the fit dropped, and the column objects made
// for unstored residuals and fits belong to no worksheet and go again.
#include "base/missing_value.h"
#include "command/cdl/cdl_model.h"
#include "stats/regression/regress_storage.h"
#include "support/cdl_fixture.h"

#include <functional>

using namespace ksxtest;

namespace {

std::function<void(CDLCommandBase&)> g_body;
bool g_ran = false;

bool storageExecutor(CDLCommandBase* command) {
    g_ran = true;
    if (g_body)
        g_body(*command);
    return true;
}

class RegressStorageTest : public CdlCommandTest {
protected:
    void SetUp() override {
        CdlCommandTest::SetUp();
        useExecutor({"mExecRSRegress", "mExecMixRegress"}, &storageExecutor);
        g_body = nullptr;
        g_ran = false;
        setColumn(1, {0.2, 0.5, 0.3, 0.6, 0.1, 0.4});
        setColumn(2, {0.3, 0.2, 0.4, 0.1, 0.6, 0.2});
        setColumn(3, {0.5, 0.3, 0.3, 0.3, 0.3, 0.4});
        setColumn(4, {1, 2, 3, 4, 5, 6});
        setColumn(5, {2, 1, 3, 5, 4, 6});
    }
    void TearDown() override {
        g_body = nullptr;
        CdlCommandTest::TearDown();
    }
    // Runs `text` with `body` as the executor's work; the executor must run.
    void runWith(const std::string& text, std::function<void(CDLCommandBase&)> body) {
        g_body = std::move(body);
        run(text);
        EXPECT_TRUE(g_ran) << text;
    }
};

// A value that tells which field, response and row it was stored for.
double tagged(INT4 field, INT4 response, INT4 row) {
    return 1000.0 * response + 100.0 * field + row;
}

enum { FIT = 1, RESID, SRESID, TRESID, COOKD, DFITS };

TEST_F(RegressStorageTest, EachStorageColumnReceivesItsFieldOfItsResponse) {
    runWith("RSREGRESS C4 C5 = C1 C2;\nFITS C20 C21;\nRESIDUALS C22 C23;\nSRESIDUALS C24 C25;\n"
            "TRESIDUALS C26 C27;\nCOOKD C28 C29;\nDFITS C30 C31;\nHI C32.",
            [](CDLCommandBase& command) {
                CmRegressStorage storage;
                ASSERT_TRUE(storage.mBindSubcommands(command));
                for (INT4 k = 0; k < 2; ++k)
                    for (INT4 r = 1; r <= 3; ++r)
                        storage.mStoreRowResults(k, r, tagged(FIT, k, r), tagged(RESID, k, r),
                                                 tagged(SRESID, k, r), tagged(TRESID, k, r),
                                                 tagged(COOKD, k, r), tagged(DFITS, k, r), 0.5 + r);
            });
    EXPECT_TRUE(boxes->assertions().empty());
    struct Expected {
        INT4 column, field, response;
    };
    const Expected expected[] = {
        {20, FIT, 0},    {21, FIT, 1},    {22, RESID, 0}, {23, RESID, 1}, {24, SRESID, 0}, {25, SRESID, 1},
        {26, TRESID, 0}, {27, TRESID, 1}, {28, COOKD, 0}, {29, COOKD, 1}, {30, DFITS, 0},  {31, DFITS, 1},
    };
    for (const Expected& e : expected) {
        const std::vector<double> want = {tagged(e.field, e.response, 1), tagged(e.field, e.response, 2),
                                          tagged(e.field, e.response, 3)};
        EXPECT_EQ(values(e.column), want) << "C" << e.column;
    }
    EXPECT_EQ(values(32), (std::vector<double>{1.5, 2.5, 3.5}));
}

TEST_F(RegressStorageTest, HiGivenOnceCollectsTheRowsOfBothResponses) {
    runWith("RSREGRESS C4 C5 = C1 C2;\nHI C32.", [](CDLCommandBase& command) {
        CmRegressStorage storage;
        ASSERT_TRUE(storage.mBindSubcommands(command));
        storage.mStoreRowResults(0, 1, 0, 0, 0, 0, 0, 0, 0.25);
        storage.mStoreRowResults(1, 2, 0, 0, 0, 0, 0, 0, 0.75);
    });
    EXPECT_TRUE(boxes->assertions().empty());
    EXPECT_EQ(values(32), (std::vector<double>{0.25, 0.75}));
}

TEST_F(RegressStorageTest, BadRowsAndResponsesAreAssertedAndNotStored) {
    runWith("RSREGRESS C4 C5 = C1 C2;\nFITS C20 C21;\nDFITS C30 C31;\nHI C32.", [](CDLCommandBase& command) {
        CmRegressStorage storage;
        ASSERT_TRUE(storage.mBindSubcommands(command));
        storage.mStoreRowResults(0, 1, 1.0, 0, 0, 0, 0, 2.0, 3.0);
        storage.mStoreRowResults(0, 0, 9.0, 0, 0, 0, 0, 9.0, 9.0);
        // A third response has no fit or DFITS column; the leverage still goes in.
        storage.mStoreRowResults(2, 2, 9.0, 0, 0, 0, 0, 9.0, 4.0);
    });
    EXPECT_EQ(boxes->assertions(), (std::vector<std::string>{"i4Row>=1", "i4Response < m_vpcmFits.size()",
                                                             "i4Response < m_vpcmDfits.size()"}));
    EXPECT_EQ(values(20), (std::vector<double>{1.0}));
    EXPECT_EQ(values(30), (std::vector<double>{2.0}));
    EXPECT_EQ(values(32), (std::vector<double>{3.0, 4.0}));
}

TEST_F(RegressStorageTest, CoefficientsSkipTheDroppedDesignColumns) {
    runWith("RSREGRESS C4 C5 = C1 C2 C1*C2;\nCOEFFICIENTS C33 C34.", [](CDLCommandBase& command) {
        auto& model = dynamic_cast<CDLRSModelCommand&>(command);
        model.mSetNumColsInDesignMatrix();
        model.mSetPredictorTypes();
        ASSERT_EQ(model.m_i4ColsInDesignMatrix, 4); // constant, C1, C2, C1*C2
        model.m_vePredictorTypes[2] = PRED_DROPPED;
        CmRegressStorage storage;
        ASSERT_TRUE(storage.mBindSubcommands(command));
        storage.mStoreCoefficients({1, 2, 3, 4, 11, 12, 13, 14}, model, 4);
    });
    EXPECT_TRUE(boxes->assertions().empty());
    EXPECT_EQ(values(33), (std::vector<double>{1, 2, 4, kMissingValue}));
    EXPECT_EQ(values(34), (std::vector<double>{11, 12, 14, kMissingValue}));
}

TEST_F(RegressStorageTest, MixtureCoefficientsKeepEveryDesignColumnAndReplaceOldRows) {
    setColumn(33, {7, 7, 7, 7, 7, 7, 7, 7});
    INT4 designColumns = 0;
    runWith("MIXREG C4 = C1 C2 C3;\nCOEFFICIENTS C33.", [&](CDLCommandBase& command) {
        CDLModel& model = dynamic_cast<CDLModel&>(command);
        model.mSetNumColsInDesignMatrix();
        designColumns = model.m_i4ColsInDesignMatrix;
        std::vector<double> coefficients;
        for (INT4 c = 1; c <= designColumns; ++c)
            coefficients.push_back(c * 1.5);
        CmRegressStorage storage;
        ASSERT_TRUE(storage.mBindSubcommands(command));
        storage.mStoreCoefficients(coefficients, model, designColumns);
        // The mixture command commits its outputs itself.
        mCommitAllOutputs();
    });
    EXPECT_TRUE(boxes->assertions().empty());
    ASSERT_GT(designColumns, 0);
    std::vector<double> want;
    for (INT4 c = 1; c <= designColumns; ++c)
        want.push_back(c * 1.5);
    EXPECT_EQ(values(33), want);
}

TEST_F(RegressStorageTest, CoefficientCountsThatDoNotMatchAreAsserted) {
    struct Case {
        INT4 count;
        size_t values;
        bool dropResponse; // the model loses a response after the columns were bound
        const char* assertion;
    };
    const Case cases[] = {
        {3, 8, false, "i4Count >= m_i4ColsInDesignMatrix"},         // fewer values than design columns
        {4, 7, false, "values.size() >= i4Count * i4NumResponses"}, // the second response cut short
        {4, 8, true, "m_vpcmCoefficients.size() == i4NumResponses"},
    };
    for (const Case& c : cases) {
        boxes->boxes.clear();
        runWith("RSREGRESS C4 C5 = C1 C2 C1*C2;\nCOEFFICIENTS C33 C34.", [&](CDLCommandBase& command) {
            auto& model = dynamic_cast<CDLRSModelCommand&>(command);
            model.mSetNumColsInDesignMatrix();
            CmRegressStorage storage;
            ASSERT_TRUE(storage.mBindSubcommands(command));
            if (c.dropResponse)
                model.m_vpcmRespCols.pop_back();
            storage.mStoreCoefficients(std::vector<double>(c.values, 1.0), model, c.count);
        });
        EXPECT_EQ(boxes->assertions(), std::vector<std::string>{c.assertion}) << c.assertion;
        EXPECT_TRUE(values(33).empty()) << c.assertion;
    }
}

TEST_F(RegressStorageTest, TemporaryResidualsAndFitsBelongToNoWorksheetAndGo) {
    struct Case {
        INT4 type;
        const std::vector<CmVariable*>& (CmRegressStorage::*list)() const;
    };
    const Case cases[] = {
        {1, &CmRegressStorage::mGetResiduals},
        {2, &CmRegressStorage::mGetSResiduals},
        {3, &CmRegressStorage::mGetTResiduals},
    };
    const INT4 lastInUse = sheet().mGetLastInUse(COLUMN_VARIABLE);
    for (const Case& c : cases) {
        CmRegressStorage storage;
        storage.mEnsureResidualColumns(c.type, 2);
        storage.mEnsureFitColumns(2);
        const auto& made = (storage.*c.list)();
        ASSERT_EQ(made.size(), 2u) << c.type;
        for (const Case& other : cases) {
            if (other.type != c.type) {
                EXPECT_TRUE((storage.*other.list)().empty()) << c.type;
            }
        }
        ASSERT_EQ(storage.mGetFits().size(), 2u);
        for (const CmVariable* column : made) {
            EXPECT_EQ(column->mGetWorksheet(), nullptr);
            EXPECT_EQ(column->cmVarData.mGetRowCt(), 0);
        }
        storage.mStoreRowResults(1, 2, 5.0, 6.0, 7.0, 8.0, 0, 0, 0);
        EXPECT_EQ(made[1]->cmVarData.mGetNumeric(2, 1), 5.0 + c.type);
        EXPECT_EQ(storage.mGetFits()[1]->cmVarData.mGetNumeric(2, 1), 5.0);
        // A second request keeps the columns made first.
        const std::vector<CmVariable*> first = made;
        storage.mEnsureResidualColumns(c.type, 2);
        EXPECT_EQ((storage.*c.list)(), first);
        storage.mReleaseTempResiduals();
        storage.mReleaseTempFits();
        EXPECT_TRUE((storage.*c.list)().empty());
        EXPECT_TRUE(storage.mGetFits().empty());
        EXPECT_EQ(sheet().mGetLastInUse(COLUMN_VARIABLE), lastInUse);
    }
    EXPECT_TRUE(boxes->assertions().empty());
}

TEST_F(RegressStorageTest, BoundResidualsAndFitsAreNeverReplacedOrReleased) {
    runWith("RSREGRESS C4 C5 = C1 C2;\nFITS C20 C21;\nRESIDUALS C22 C23.", [](CDLCommandBase& command) {
        CmRegressStorage storage;
        ASSERT_TRUE(storage.mBindSubcommands(command));
        const std::vector<CmVariable*> residuals = storage.mGetResiduals();
        const std::vector<CmVariable*> fits = storage.mGetFits();
        storage.mEnsureResidualColumns(1, 2);
        storage.mEnsureFitColumns(2);
        EXPECT_EQ(storage.mGetResiduals(), residuals);
        EXPECT_EQ(storage.mGetFits(), fits);
        storage.mReleaseTempResiduals();
        storage.mReleaseTempFits();
        EXPECT_EQ(storage.mGetResiduals(), residuals);
        EXPECT_EQ(storage.mGetFits(), fits);
        storage.mStoreRowResults(1, 1, 3.0, 4.0, 0, 0, 0, 0, 0);
    });
    EXPECT_EQ(values(21), (std::vector<double>{3.0}));
    EXPECT_EQ(values(23), (std::vector<double>{4.0}));
}

TEST_F(RegressStorageTest, ResidualTypeOutsideOneToThreeAssertsAndMakesNothing) {
    CmRegressStorage storage;
    storage.mEnsureResidualColumns(4, 2);
    EXPECT_EQ(boxes->assertions(), std::vector<std::string>{"false"});
    EXPECT_TRUE(storage.mGetResiduals().empty());
    EXPECT_TRUE(storage.mGetSResiduals().empty());
    EXPECT_TRUE(storage.mGetTResiduals().empty());
}

TEST_F(RegressStorageTest, AStorageSubcommandWithoutColumnsFailsTheBinding) {
    CDLKSXCommand command;
    command.mSetNames("RSREGRESS", "");
    auto fits = std::make_shared<CDLKSXCommand>();
    fits->mSetNames("FITS", "COLS_PAT");
    ASSERT_TRUE(command.mAddSubcommand(fits, "RSREGRESS", false));
    CmRegressStorage storage;
    EXPECT_FALSE(storage.mBindSubcommands(command));
    const std::vector<std::string> seen = boxes->assertions();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "false");
}

} // namespace
