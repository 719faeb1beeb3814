// The stored mixture models of a worksheet's design: the list written and read back (keys in
// ascending order, the extra fields, the model's terms), damaged forms refused, the models of an
// analysis entered per response, the questions the dialogs ask of a response's model, and the
// MixRegress refit text made from a stored model.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/design_command_text.h"
#include "doe/core/mixture_model_queries.h"
#include "doe/core/model_refit_text.h"
#include "doe/core/stored_models.h"
#include "support/command_session.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <memory>

namespace {

class StoredModelsTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterDesignCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        // Responses C1 and C2, blocks C4, components C5 to C7, a process variable C8.
        for (INT4 c : {1, 2, 4, 5, 6, 7, 8})
            setColumn(c, {0.2, 0.3, 0.5});
    }
    static CmVariable* col(INT4 n) { return mGetCurrentWorksheet()->mGetVariable(n, COLUMN_VARIABLE); }

    // A term crossing the columns, optionally nested in one and of a given type.
    static void addTerm(CDLModel& model, std::vector<INT4> crossed, INT4 nesting = 0,
                        INT4 type = TERM_WRITTEN) {
        auto term = std::make_unique<CmModelTerm>();
        for (INT4 c : crossed)
            term->m_vpCrossed.push_back(col(c));
        if (nesting != 0)
            term->m_vpNesting.push_back(col(nesting));
        term->i4Type = type;
        model.mAdoptTerm(std::move(term));
    }
    // The Scheffe quadratic model of C5 to C7 (with the process variable C8 crossed with C5 when
    // asked) for the responses.
    static CDLModelCommand quadratic(std::vector<INT4> responses, bool process = false) {
        CDLModelCommand model;
        for (INT4 c : {5, 6, 7})
            model.m_vpcmFixedFactorCols.push_back(col(c));
        for (INT4 c : {5, 6, 7})
            addTerm(model, {c});
        addTerm(model, {5, 6});
        addTerm(model, {5, 7});
        addTerm(model, {6, 7});
        if (process)
            addTerm(model, {5, 8});
        for (INT4 r : responses)
            model.m_vpcmRespCols.push_back(col(r));
        return model;
    }
    static std::string modelText(const CmDOEStoredModel& stored) {
        CmString text;
        stored.model.mGetModelText(text);
        return text.str();
    }
    // A simplex centroid design of three components, with process variables or totals.
    static CmDesignBlock mixtureDesign(INT4 processVariables, std::vector<double> totals) {
        CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
        d.type = DESIGN_SIMPLEX_CENTROID;
        d.factors.assign(3, CmDesignFactor{});
        d.factorCount = 3;
        d.processVariables.assign(static_cast<std::size_t>(processVariables), CmDesignFactor{});
        d.mixtureTotals = std::move(totals);
        return d;
    }
};

TEST_F(StoredModelsTest, ListWrittenAndReadBack) {
    CmDOEModelList list;
    // Entered out of order; the list keeps its keys ascending.
    list.mAddFromAnalysis(quadratic({2}, true), 3, true, false, 1);
    list.mAddFromAnalysis(quadratic({1}), 2, false, true, 0);
    CmDOEObj doe;
    ASSERT_TRUE(mSaveModelList(doe, list));
    EXPECT_EQ(doe.modelList.size(), list.mGetStorageSize());
    // The size word, the count, then key 1's entry first.
    EXPECT_EQ(doe.modelList[0] | doe.modelList[1] << 8, static_cast<int>(list.mGetStorageSize()));
    EXPECT_EQ(doe.modelList[4], 2);
    EXPECT_EQ(doe.modelList[8], 1);

    CmDOEModelList back;
    ASSERT_TRUE(mLoadModelList(doe, back));
    std::vector<INT4> ids;
    back.mGetIds(ids);
    EXPECT_EQ(ids, (std::vector<INT4>{1, 2}));
    const CmDOEStoredModel* one = back.mFind(1);
    const CmDOEStoredModel* two = back.mFind(2);
    ASSERT_TRUE(one != nullptr && two != nullptr);
    EXPECT_EQ(one->mixtureKind, 2);
    EXPECT_EQ(one->pseudo, 0);
    EXPECT_EQ(one->storeModel, 1);
    EXPECT_EQ(one->blocks, 0);
    EXPECT_EQ(two->mixtureKind, 3);
    EXPECT_EQ(two->pseudo, 1);
    EXPECT_EQ(two->storeModel, 0);
    EXPECT_EQ(two->blocks, 1);
    EXPECT_EQ(modelText(*one), "C5 &\n   C6 &\n   C7 &\n   C5*C6 &\n   C5*C7 &\n   C6*C7;\n");
    EXPECT_EQ(two->model.mGetNumTerms(), 7);
    ASSERT_EQ(two->model.mGetNumRespCols(), 1);
    EXPECT_EQ(two->model.m_vpcmRespCols[0]->cmVarId.mGetNumber(), 2);
    EXPECT_EQ(back.mGetStorageSize(), list.mGetStorageSize());

    // A copy is independent of its source.
    CmDOEModelList copy = back;
    back.mClear();
    EXPECT_TRUE(copy.mLookup(2) != nullptr);
    EXPECT_TRUE(back.mLookup(2) == nullptr);
    // An empty list has no stream form.
    ASSERT_TRUE(mSaveModelList(doe, back));
    EXPECT_TRUE(doe.modelList.empty());
}

TEST_F(StoredModelsTest, DamagedFormsAreRefused) {
    CmDOEModelList list;
    list.mAddFromAnalysis(quadratic({1, 2}), 2, false, false, 0);
    CmDOEObj good;
    ASSERT_TRUE(mSaveModelList(good, list));
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const std::vector<Case> cases = {
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 5); }},
        {"size beyond the bytes", [](std::vector<uint8_t>& b) { b[0] = static_cast<uint8_t>(b[0] + 1); }},
        {"count too large", [](std::vector<uint8_t>& b) { b[4] = 200; }},
        {"size too small",
         [](std::vector<uint8_t>& b) {
             b.assign({4, 0, 0, 0, 0, 0, 0, 0});
         }},
        {"model size lies", [](std::vector<uint8_t>& b) { b[12] = 3; }},
    };
    for (const Case& c : cases) {
        CmDOEObj doe = good;
        c.damage(doe.modelList);
        CmDOEModelList back;
        back.mAddFromAnalysis(quadratic({1}), 1, false, false, 0);
        EXPECT_FALSE(mLoadModelList(doe, back)) << c.what;
        EXPECT_TRUE(back.mIsEmpty()) << c.what;
    }
    // A record that a later version made longer: the reader skips what it does not know.
    CmDOEObj longer = good;
    longer.modelList.insert(longer.modelList.end(), {9, 9, 9});
    const UINT4 size = list.mGetStorageSize() + 3;
    for (int i = 0; i < 4; ++i)
        longer.modelList[static_cast<std::size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    CmDOEModelList back;
    ASSERT_TRUE(mLoadModelList(longer, back));
    std::vector<INT4> ids;
    back.mGetIds(ids);
    EXPECT_EQ(ids, (std::vector<INT4>{1, 2}));
}

TEST_F(StoredModelsTest, AnalysisModelsEnteredPerResponse) {
    CmDOEModelList list;
    list.mAddFromAnalysis(quadratic({1, 2}), 2, false, false, 2);
    std::vector<INT4> ids;
    list.mGetIds(ids);
    EXPECT_EQ(ids, (std::vector<INT4>{1, 2}));
    // Each model holds its one response; a blocks value other than 1 stores no blocks.
    ASSERT_EQ(list.mFind(2)->model.mGetNumRespCols(), 1);
    EXPECT_EQ(list.mFind(2)->model.m_vpcmRespCols[0], col(2));
    EXPECT_EQ(list.mFind(2)->blocks, 0);
    // A refit of response 2 replaces its model; response 1 keeps its own.
    list.mAddFromAnalysis(quadratic({2}, true), 4, true, true, 1);
    list.mGetIds(ids);
    EXPECT_EQ(ids, (std::vector<INT4>{1, 2}));
    EXPECT_EQ(list.mFind(2)->model.mGetNumTerms(), 7);
    EXPECT_EQ(list.mFind(2)->mixtureKind, 4);
    EXPECT_EQ(list.mFind(2)->blocks, 1);
    EXPECT_EQ(list.mFind(1)->model.mGetNumTerms(), 6);
}

TEST_F(StoredModelsTest, QuestionsAboutAResponsesModel) {
    CmDOEModelList list;
    list.mAddFromAnalysis(quadratic({1}), 2, false, false, 0);
    list.mAddFromAnalysis(quadratic({2}, true), 2, false, false, 0);
    const CmDesignBlock process = mixtureDesign(1, {1.0});
    INT4 count = -1;
    std::vector<INT4> used;
    EXPECT_FALSE(mGetModelProcessVars(process, list, 1, count, used));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(mGetModelProcessVars(process, list, 2, count, used));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(used, std::vector<INT4>{0});
    // A response without a stored model uses nothing.
    EXPECT_FALSE(mGetModelProcessVars(process, list, 9, count, used));
    EXPECT_EQ(mCountNumericModelProcessVars(process, list, 2), 1);
    CmDesignBlock textProcess = process;
    textProcess.processVariables[0].text = true;
    EXPECT_EQ(mCountNumericModelProcessVars(textProcess, list, 2), 0);

    // Two numeric process variables used by one model of two.
    CmDesignBlock twoProcess = mixtureDesign(2, {1.0});
    setColumn(9, {1, 2, 3});
    CDLModelCommand both = quadratic({2}, true);
    addTerm(both, {6}, 9); // nested in the second process variable
    list.mAddFromAnalysis(both, 2, false, false, 0);
    EXPECT_EQ(mCountNumericModelProcessVars(twoProcess, list, 2), 2);
    EXPECT_EQ(mCountModelsWithNumericProcessVars(twoProcess, list), 1);

    // The amount column (C8 with several totals) used by a term; with one total never.
    const CmDesignBlock totals = mixtureDesign(0, {1.0, 2.0});
    EXPECT_EQ(mMixtureAmountColumn(totals), 8);
    EXPECT_TRUE(mModelUsesAmount(totals, list, 2));
    EXPECT_FALSE(mModelUsesAmount(totals, list, 1));
    EXPECT_FALSE(mModelUsesAmount(mixtureDesign(0, {1.0}), list, 2));

    // An inverse term.
    EXPECT_FALSE(mModelHasInverseTerm(list, 1));
    CDLModelCommand inverse = quadratic({1});
    addTerm(inverse, {5}, 0, TERM_INVERSE);
    list.mAddFromAnalysis(inverse, 2, false, false, 0);
    EXPECT_TRUE(mModelHasInverseTerm(list, 1));
    EXPECT_FALSE(mModelHasInverseTerm(list, 9));
}

TEST_F(StoredModelsTest, MixRegressRefitText) {
    CmDOEModelList list;
    list.mAddFromAnalysis(quadratic({1}), 2, false, false, 0);
    list.mAddFromAnalysis(quadratic({2}, true), 2, false, false, 1);
    const std::string terms = "C5 &\n   C6 &\n   C7 &\n   C5*C6 &\n   C5*C7 &\n   C6*C7";
    auto named = [](INT4 c) { return c == 8 ? std::string("Amount ") : std::string(); };
    auto unnamed = [](INT4) { return std::string(); };
    struct Case {
        const char* what;
        CmDesignBlock design;
        INT4 response, units;
        std::function<std::string(INT4)> nameOf;
        std::string stepwise, expected;
    };
    const std::vector<Case> cases = {
        {"one total", mixtureDesign(0, {1.0}), 1, 1, named, "",
         "MixRegress C1 = " + terms + ";\n  Model C20;\n  Brief 0.\n"},
        {"several totals, named amount", mixtureDesign(0, {1.0, 2.0}), 1, 1, named, "",
         "MixRegress C1 = " + terms + ";\n  Amount 'Amount';\n  Model C20;\n  Brief 0.\n"},
        {"several totals, unnamed amount, pseudocomponents", mixtureDesign(0, {1.0, 2.0}), 1, 4, unnamed, "",
         "MixRegress C1 = " + terms + ";\n  Amount C8;\n  Model C20;\n  Pseudo;\n  Brief 0.\n"},
        {"process variable used, blocks", mixtureDesign(1, {1.0}), 2, 1, named, "",
         "MixRegress C2 = " + terms +
             " &\n   C5*C8;\n    Process C8;\n  Block C4;\n  Model C20;\n  Brief 0.\n"},
        {"process variable unused, stepwise", mixtureDesign(1, {1.0}), 1, 1, named, "  Stepwise;\n",
         "MixRegress C1 = " + terms + ";\n  Model C20;\n  Stepwise;\n  Brief 0.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mBuildMixRegressFitText(c.design, list, c.response, 20, c.units, c.nameOf, c.stepwise),
                  c.expected)
            << c.what;
    EXPECT_EQ(mBuildMixRegressFitText(mixtureDesign(0, {1.0}), list, 3, 20, 1, named), "");
}

TEST_F(StoredModelsTest, MixturePlotTextsAskTheWorksheetsModels) {
    MixturePlotContext context;
    mUseStoredMixtureModels(context);
    // No design in the worksheet: nothing to refit.
    EXPECT_EQ(context.refitText(2, 20, 1), "");
    EXPECT_TRUE(context.modelProcessVars(2).empty());
    CmDOEObj& doe = mGetCurrentWorksheet()->mGetDesign();
    mStoreWorksheetDesign(doe, mEncodeDesignBlock(mixtureDesign(1, {1.0}), mDefaultDesignBlock()));
    CmDOEModelList list;
    list.mAddFromAnalysis(quadratic({2}, true), 2, false, false, 0);
    ASSERT_TRUE(mSaveModelList(doe, list));
    EXPECT_EQ(context.refitText(2, 20, 4), "MixRegress C2 = C5 &\n   C6 &\n   C7 &\n   C5*C6 &\n   C5*C7 &\n"
                                           "   C6*C7 &\n   C5*C8;\n    Process C8;\n  Model C20;\n  Pseudo;\n"
                                           "  Brief 0.\n");
    EXPECT_EQ(context.modelProcessVars(2), std::vector<INT4>{0});
    EXPECT_TRUE(context.modelProcessVars(1).empty());
}

} // namespace
