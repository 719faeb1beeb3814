// The stored mixture models of a worksheet's design travel with the worksheet file: models stored
// in the test process are saved, a second process opens and saves the worksheet again, and the
// list read back here has the same responses, flags and terms. NEW there gives a worksheet
// without them.
#include "commands/command_registration.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "doe/core/stored_models.h"
#include "files/file_commands.h"
#include "support/command_session.h"
#include "support/test_paths.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MixtureModelsProcessTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterFileCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-mixmodels-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        oldFolder = fs::current_path();
        fs::current_path(folder);
        CommandSessionTest::SetUp();
    }
    void TearDown() override {
        CommandSessionTest::TearDown();
        fs::current_path(oldFolder);
        fs::remove_all(folder);
    }
    bool runProgram(const std::string& input) {
        std::ofstream(folder / "in.txt") << input;
        const std::string command = "cd '" + folder.string() +
                                    "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                    (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                    "' --console < in.txt > out.txt 2>&1";
        return std::system(command.c_str()) == 0;
    }
    static CmDOEObj& design() { return mGetCurrentWorksheet()->mGetDesign(); }
    static CmVariable* col(INT4 n) { return mGetCurrentWorksheet()->mGetVariable(n, COLUMN_VARIABLE); }
    static void addTerm(CDLModel& model, std::vector<INT4> crossed) {
        auto term = std::make_unique<CmModelTerm>();
        for (INT4 c : crossed)
            term->m_vpCrossed.push_back(col(c));
        model.mAdoptTerm(std::move(term));
    }

    fs::path folder, oldFolder;
};

TEST_F(MixtureModelsProcessTest, SavedInOneProcessReadInAnother) {
    for (INT4 c : {1, 2, 3, 4, 5, 6, 7, 8})
        setColumn(c, {0.2, 0.3, 0.5});
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_SIMPLEX_CENTROID;
    d.factorCount = 3;
    d.factors.assign(3, CmDesignFactor{});
    mStoreWorksheetDesign(design(), mEncodeDesignBlock(d, mDefaultDesignBlock()));
    design().analysis.block = mEncodeAnalysisBlock(CmDesignAnalysis{}, {});
    ASSERT_FALSE(design().analysis.block.empty());

    CDLModelCommand model;
    for (INT4 c : {5, 6, 7})
        addTerm(model, {c});
    addTerm(model, {5, 6});
    addTerm(model, {5, 8});
    model.m_vpcmRespCols = {col(2), col(1)};
    CmDOEModelList list;
    list.mAddFromAnalysis(model, 2, true, true, 1);
    ASSERT_TRUE(mSaveModelList(design(), list));
    const std::vector<uint8_t> stored = design().modelList;

    run({"SAVE 'first'"});
    ASSERT_TRUE(fs::exists(folder / "first.KSW"));
    ASSERT_TRUE(runProgram("RETRIEVE 'first'\nSAVE 'second'\nNEW\nSET C1\n5\nEND\nSAVE 'plain'\nSTOP\n"));
    ASSERT_TRUE(fs::exists(folder / "second.KSW"));
    run({"RETRIEVE 'plain'"});
    EXPECT_TRUE(design().modelList.empty());
    run({"RETRIEVE 'second'"});
    EXPECT_EQ(design().modelList, stored);
    CmDOEModelList back;
    ASSERT_TRUE(mLoadModelList(design(), back));
    std::vector<INT4> ids;
    back.mGetIds(ids);
    EXPECT_EQ(ids, (std::vector<INT4>{1, 2}));
    for (INT4 response : ids) {
        const CmDOEStoredModel* m = back.mFind(response);
        ASSERT_TRUE(m != nullptr);
        EXPECT_EQ(m->mixtureKind, 2);
        EXPECT_EQ(m->pseudo, 1);
        EXPECT_EQ(m->storeModel, 1);
        EXPECT_EQ(m->blocks, 1);
        CmString text;
        m->model.mGetModelText(text);
        EXPECT_EQ(text.str(), std::string("C5 &\n   C6 &\n   C7 &\n   C5*C6 &\n   C5*C8;\n"));
        ASSERT_EQ(m->model.mGetNumRespCols(), 1);
        EXPECT_EQ(m->model.m_vpcmRespCols[0]->cmVarId.mGetNumber(), response);
    }
}

} // namespace
