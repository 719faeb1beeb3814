// The design state of a worksheet travels with the worksheet file across processes: a design
// record stored in the test process is saved, the program opens and saves the worksheet again in
// a second process, and the record read back here is the one stored. NEW in that process gives a
// worksheet without a design, and RETRIEVE replaces the design by the file's.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "files/file_commands.h"
#include "support/command_session.h"
#include "support/test_paths.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DesignStateProcessTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterFileCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-design-" + std::to_string(::getpid()));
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

    fs::path folder, oldFolder;
};

TEST_F(DesignStateProcessTest, SavedInOneProcessReadInAnother) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_FF_FRACTIONAL;
    d.factorCount = 5;
    d.baseRuns = 16;
    d.runs = 16;
    d.blocks = 2;
    d.blockGenerators = {"ABC"};
    d.centerPoints = 3;
    d.termCodes = {1, 2, 3, 4, 5, 12, 13};
    d.factors.clear();
    for (INT4 i = 0; i < 5; ++i) {
        CmDesignFactor f;
        f.name = i == 0 ? "Temperature" : mGetFactorLetter(i);
        f.low = 10.0 * i;
        f.high = 10.0 * i + 5.0;
        d.factors.push_back(f);
    }
    d.factors[4].generator = "ABCD";
    d.factors[2].text = true;
    d.factors[2].lowText = "Low";
    d.factors[2].highText = "High";
    const CmDOEBlock record = mEncodeDesignBlock(d, mDefaultDesignBlock());
    setColumn(1, {1, 2, 3});
    mStoreWorksheetDesign(design(), record);
    run({"SAVE 'first'"});
    ASSERT_TRUE(fs::exists(folder / "first.KSW"));
    ASSERT_TRUE(runProgram("RETRIEVE 'first'\nSAVE 'second'\nNEW\nSET C1\n5\nEND\nSAVE 'plain'\nSTOP\n"));
    ASSERT_TRUE(fs::exists(folder / "second.KSW"));
    ASSERT_TRUE(fs::exists(folder / "plain.KSW"));
    // RETRIEVE replaces the worksheet's design by the file's: first a file without one.
    run({"RETRIEVE 'plain'"});
    EXPECT_FALSE(design().mHasDesign());
    run({"RETRIEVE 'second'"});
    ASSERT_TRUE(design().mHasDesign());
    EXPECT_EQ(design().designBlock, record);
    CmDesignBlock back;
    ASSERT_TRUE(mDecodeWorksheetDesign(design(), back));
    EXPECT_EQ(back.type, DESIGN_FF_FRACTIONAL);
    EXPECT_EQ(back.factorCount, 5);
    EXPECT_EQ(back.baseRuns, 16);
    EXPECT_EQ(back.blocks, 2);
    ASSERT_EQ(back.factors.size(), 5u);
    EXPECT_EQ(back.factors[0].name, "Temperature");
    EXPECT_EQ(back.factors[1].high, 15.0);
    EXPECT_EQ(back.factors[2].highText, "High");
    EXPECT_EQ(back.factors[4].generator, "ABCD");
    EXPECT_EQ(back.blockGenerators, std::vector<std::string>{"ABC"});
    EXPECT_EQ(back.termCodes, (std::vector<INT4>{1, 2, 3, 4, 5, 12, 13}));
    EXPECT_EQ(back.version, "DOE_VERSION_3");
}

TEST_F(DesignStateProcessTest, MixtureDialogSettingsTravelWithTheFile) {
    // What the Create Mixture Design dialog writes into the record: centre point, replicates by
    // point type, process design and fraction, amounts name, parameter storage, design specified.
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_SIMPLEX_LATTICE;
    d.factorCount = 3;
    d.degree = 2;
    d.factors.clear();
    for (INT4 i = 0; i < 3; ++i) {
        CmDesignFactor f;
        f.name = "Part" + std::to_string(i + 1);
        f.low = 0.1;
        f.high = 0.8;
        d.factors.push_back(f);
    }
    d.mixtureCenter = true;
    d.inscribed = true;
    d.replicatesByType = true;
    d.pointTypes = {1, 2, 0, 0, -1};
    d.pointTypes.resize(22, 0);
    d.replicateCounts = {2, 3, 0, 4, 5};
    d.replicateCounts.resize(22, 1);
    CmDesignFactor x;
    x.name = "Temp";
    x.low = 20;
    x.high = 40;
    d.processVariables = {x, x, x};
    d.processVariables[2].name = "Kind";
    d.processVariables[2].text = true;
    d.processVariables[2].lowText = "low";
    d.processVariables[2].highText = "high";
    d.processDesign = 2;
    d.processFraction = 1;
    d.amountName = "Amount";
    d.storeParameters = true;
    d.designSpecified = true;
    const CmDOEBlock record = mEncodeDesignBlock(d, mDefaultDesignBlock());
    EXPECT_EQ(record[14478], 1);
    EXPECT_EQ(record[14479], 1);
    EXPECT_EQ(record[14480 + 8], 0xFF); // -1 as a 16-bit code
    EXPECT_EQ(record[14524 + 2], 3);
    EXPECT_EQ(record[14474], 2);
    EXPECT_EQ(record[14476], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 18784)), "Amount");
    EXPECT_EQ(record[18816], 1);
    EXPECT_EQ(record[12744], 1);
    setColumn(1, {1, 2, 3});
    mStoreWorksheetDesign(design(), record);
    run({"SAVE 'mixture'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'mixture'\nSAVE 'mixture2'\nSTOP\n"));
    run({"NEW"});
    EXPECT_FALSE(design().mHasDesign());
    run({"RETRIEVE 'mixture2'"});
    ASSERT_TRUE(design().mHasDesign());
    EXPECT_EQ(design().designBlock, record);
    CmDesignBlock back;
    ASSERT_TRUE(mDecodeWorksheetDesign(design(), back));
    EXPECT_TRUE(back.mixtureCenter);
    EXPECT_TRUE(back.replicatesByType);
    EXPECT_EQ(back.pointTypes, d.pointTypes);
    EXPECT_EQ(back.replicateCounts, d.replicateCounts);
    EXPECT_EQ(back.processDesign, 2);
    EXPECT_EQ(back.processFraction, 1);
    ASSERT_EQ(back.processVariables.size(), 3u);
    EXPECT_EQ(back.processVariables[2].highText, "high");
    EXPECT_EQ(back.amountName, "Amount");
    EXPECT_TRUE(back.storeParameters);
    EXPECT_TRUE(back.designSpecified);
}

TEST_F(DesignStateProcessTest, RecordLayout) {
    // The fields lie where every copy of the record keeps them.
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    EXPECT_EQ(d.factorCount, 2);
    EXPECT_EQ(d.blocks, 1);
    EXPECT_TRUE(d.randomize);
    EXPECT_TRUE(d.storeDesign);
    EXPECT_EQ(d.degree, 1);
    EXPECT_EQ(d.mixtureTotals, std::vector<double>{1.0});
    d.type = DESIGN_CENTRAL_COMPOSITE;
    d.alpha = 1.682;
    const CmDOEBlock b = mEncodeDesignBlock(d, mDefaultDesignBlock());
    ASSERT_EQ(b.size(), 18840u);
    EXPECT_EQ(b[CmDOEObj::kDesignTypeOffset], DESIGN_CENTRAL_COMPOSITE);
    double alpha = 0;
    std::memcpy(&alpha, b.data() + 12696, sizeof alpha);
    EXPECT_EQ(alpha, 1.682);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 18817)), "DOE_VERSION_3");
    // A short record reads with its tail zero.
    const CmDOEBlock shortRecord(b.begin(), b.begin() + 12000);
    EXPECT_EQ(mDecodeDesignBlock(shortRecord).type, DESIGN_CENTRAL_COMPOSITE);
    EXPECT_EQ(mDecodeDesignBlock(shortRecord).version, "");
}

} // namespace
