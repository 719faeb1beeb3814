// The design a Select Optimal Design command stored with its selected runs in a new worksheet
// travels with that worksheet's file: saved here, opened and saved again by the program in a
// second process, and read back with the selection's run counts and rows.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/optimal/optimal_design_store.h"
#include "support/command_session.h"
#include "support/test_paths.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class OptimalDesignProcessTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-optdesign-" + std::to_string(::getpid()));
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

    fs::path folder, oldFolder;
};

} // namespace

TEST_F(OptimalDesignProcessTest, TheSelectedDesignTravelsWithTheNewWorksheetsFile) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_CENTRAL_COMPOSITE;
    d.factorCount = 2;
    d.baseRuns = d.runs = 13;
    d.factors.resize(2);
    d.factors[0].name = "A";
    d.factors[1].name = "B";
    setColumn(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    setColumn(4, {-1, 1, -1, 1, -1.414, 1.414, 0, 0, 0, 0, 0, 0, 0});
    setColumn(5, {-1, -1, 1, 1, 0, 0, -1.414, 1.414, 0, 0, 0, 0, 0});
    mStoreWorksheetDesign(mGetCurrentWorksheet()->mGetDesign(), mEncodeDesignBlock(d, mDefaultDesignBlock()));
    std::vector<INT4> rows = {1, 4, 6, 8, 13};
    std::vector<INT4> columns = {1, 4, 5};
    INT4 rowCount = 5, columnCount = 3, flag = 0;
    mStoreOptimalDesign(rowCount, rows.data(), columnCount, columns.data(), flag, nullptr);
    run({"SAVE 'chosen'"});
    ASSERT_TRUE(fs::exists(folder / "chosen.KSW"));
    ASSERT_TRUE(runProgram("RETRIEVE 'chosen'\nSAVE 'again'\nSTOP\n"));
    run({"NEW", "RETRIEVE 'again'"});
    CmDesignBlock back;
    ASSERT_TRUE(mDecodeWorksheetDesign(mGetCurrentWorksheet()->mGetDesign(), back));
    EXPECT_EQ(back.type, DESIGN_CENTRAL_COMPOSITE);
    EXPECT_EQ(back.runs, 5);
    EXPECT_EQ(back.baseRuns, 5);
    EXPECT_EQ(column(1), (std::vector<double>{1, 4, 6, 8, 13}));
    EXPECT_EQ(column(5), (std::vector<double>{-1, 1, 0, 1.414, 0}));
}
