// Create Factorial Design from the design menu through its pages: a design with specified
// generators made on the Designs and Generators pages travels with the worksheet through SAVE and
// RETRIEVE in a second process; Cancel after pages were accepted leaves the worksheet and its
// design as they were.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_state.h"
#include "doe/dialogs/design_options_pages.h"
#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/factorial_design_pages.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/dialog_table_cells.h"
#include "support/test_paths.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Step = std::function<void(host::WindowId)>;

void text(host::WindowId d, uint32_t id, const std::string& t);

class FactorialDesignMenuTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-ff-menu-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        oldFolder = fs::current_path();
        fs::current_path(folder);
        CommandSessionTest::SetUp();
        mForgetLastDesigns();
    }
    void TearDown() override {
        host::setDialogResponder({});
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
    // Each dialog that opens (the pages too, in the order they open) gets the next step.
    void script(std::vector<Step> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    static CmDOEObj& doe() { return mGetCurrentWorksheet()->mGetDesign(); }
    static CmDesignBlock design() {
        CmDesignBlock d;
        EXPECT_TRUE(mDecodeWorksheetDesign(doe(), d));
        return d;
    }

    fs::path folder, oldFolder;
    std::vector<Step> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

void text(host::WindowId d, uint32_t id, const std::string& t) {
    host::setWindowText(host::childById(d, id), t);
}

// The main dialog with 4 factors and specified generators: the Designs page, then OK.
Step generatorsDesign() {
    return [](host::WindowId d) {
        host::clickButton(d, kFDSpecifyGenerators);
        host::listSetSelection(d, kFDFactorCount, 2);
        host::clickButton(d, kFDDesigns);
        host::clickButton(d, kFDOptions);
        host::clickButton(d, host::IDOK);
    };
}

TEST_F(FactorialDesignMenuTest, AGeneratorsDesignSurvivesSaveAndRetrieveInASecondProcess) {
    script({generatorsDesign(),
            [](host::WindowId d) {
                host::listSetSelection(d, kFPDesignList, 1);
                host::sendMessage(d, host::WM_COMMAND, (1u << 16) | kFPDesignList, 0);
                text(d, kFPCenter, "2");
                host::clickButton(d, kFPGenerators);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                text(d, kFPFactorGenerators, "E = ABC, F = ABD");
                text(d, kFPBlockGenerators, "ABCD");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                text(d, kDOBase, "5");
                host::clickButton(d, host::IDOK);
            }});
    mDoCreateDesign(DESIGN_FAMILY_FACTORIAL);
    EXPECT_TRUE(boxes.boxes.empty());
    // The queued design command runs before the next command: 16 runs in two blocks with 2
    // centre points each.
    run({"SAVE 'first'"});
    EXPECT_EQ(column(1).size(), 20u);
    ASSERT_TRUE(runProgram("RETRIEVE 'first'\nSAVE 'second'\nSTOP\n"));
    run({"NEW"});
    run({"RETRIEVE 'second'"});
    const CmDesignBlock d = design();
    EXPECT_EQ(d.type, DESIGN_FF_FRACTIONAL);
    EXPECT_EQ(d.factorCount, 4);
    EXPECT_EQ(d.addedFactorCount, 2);
    EXPECT_EQ(d.baseRuns, 16);
    EXPECT_EQ(d.centerPoints, 2u);
    ASSERT_EQ(d.factors.size(), 6u);
    EXPECT_EQ(d.factors[4].generator, "ABC");
    EXPECT_EQ(d.factors[5].generator, "ABD");
    EXPECT_EQ(d.blockGenerators, (std::vector<std::string>{"ABCD"}));
    EXPECT_EQ(d.randomSeed, 5);
    EXPECT_EQ(column(1).size(), 20u);
}

TEST_F(FactorialDesignMenuTest, CancelLeavesTheWorksheetAndItsDesign) {
    script({[](host::WindowId d) {
                host::clickButton(d, kFDPlackettBurman);
                host::listSetSelection(d, kFDFactorCount, 3);
                host::clickButton(d, kFDDesigns);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoCreateDesign(DESIGN_FAMILY_FACTORIAL);
    run({"INFO"});
    ASSERT_EQ(column(1).size(), 8u);
    const CmDOEObj before = doe();
    const std::vector<double> order = column(1);
    // Pages accepted, then the dialog cancelled; then a page cancelled and the dialog cancelled.
    script({[](host::WindowId d) {
                host::clickButton(d, kFDGeneralFull);
                host::listSetSelection(d, kFDFactorCount, 0);
                host::clickButton(d, kFDDesigns);
                host::clickButton(d, kFDDisplayDesigns);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kFPTable, kFPLevelCountColumn, "3 3");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoCreateDesign(DESIGN_FAMILY_FACTORIAL);
    run({"INFO"});
    EXPECT_TRUE(doe() == before);
    EXPECT_EQ(column(1), order);
    script({[](host::WindowId d) {
                EXPECT_TRUE(host::isChecked(d, kFDPlackettBurman));
                EXPECT_EQ(host::listSelection(d, kFDFactorCount), 3);
                host::clickButton(d, kFDDesigns);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::listSetSelection(d, kFPPBRuns, 3);
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoCreateDesign(DESIGN_FAMILY_FACTORIAL);
    EXPECT_TRUE(doe() == before);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FactorialDesignMenuTest, ResetDefaultsDropsWhatThePagesSet) {
    // Generators and a fold are accepted on the pages, then Reset Defaults and OK: the default
    // design of 2 factors in 4 runs, with nothing of the pages left.
    script({[](host::WindowId d) {
                host::clickButton(d, kFDSpecifyGenerators);
                host::listSetSelection(d, kFDFactorCount, 2);
                host::clickButton(d, kFDDesigns);
                host::clickButton(d, kFDOptions);
                host::clickButton(d, kResetDefaultsId);
                EXPECT_TRUE(host::isChecked(d, kFDTwoLevel));
                EXPECT_EQ(host::listSelection(d, kFDFactorCount), 0);
                EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kFDOptions)));
                // No design is chosen after Reset Defaults: OK asks for one.
                host::clickButton(d, host::IDOK);
                host::clickButton(d, kFDDesigns);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::listSetSelection(d, kFPDesignList, 1);
                host::sendMessage(d, host::WM_COMMAND, (1u << 16) | kFPDesignList, 0);
                host::clickButton(d, kFPGenerators);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                text(d, kFPFactorGenerators, "E=ABC");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kDOFoldAll);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoCreateDesign(DESIGN_FAMILY_FACTORIAL);
    run({"INFO"});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Please specify a design.");
    const CmDesignBlock d = design();
    EXPECT_EQ(d.type, DESIGN_FF_FULL);
    EXPECT_EQ(d.factorCount, 2);
    EXPECT_EQ(d.addedFactorCount, 0);
    EXPECT_EQ(d.foldOver, 0);
    EXPECT_EQ(d.baseRuns, 4);
    EXPECT_EQ(column(1).size(), 4u);
}

TEST_F(FactorialDesignMenuTest, PagesFollowTheConfirmedDesign) {
    // A confirmed design enables Factors, Options and Results (Results for two-level designs
    // only); another number of factors or type disables them, and OK then asks for a design.
    std::vector<bool> enabled;
    const auto state = [&enabled](host::WindowId d) {
        for (uint32_t id : {kFDFactors, kFDOptions, kFDResults})
            enabled.push_back(host::isWindowEnabled(host::childById(d, id)));
    };
    script({[&state](host::WindowId d) {
                state(d);
                host::listSetSelection(d, kFDFactorCount, 1);
                host::clickButton(d, kFDDesigns);
                state(d);
                host::listSetSelection(d, kFDFactorCount, 2);
                host::sendMessage(d, host::WM_COMMAND, (1u << 16) | kFDFactorCount, 0);
                state(d);
                host::clickButton(d, host::IDOK);
                host::listSetSelection(d, kFDFactorCount, 1);
                host::clickButton(d, kFDPlackettBurman);
                state(d);
                host::clickButton(d, kFDDesigns);
                state(d);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoCreateDesign(DESIGN_FAMILY_FACTORIAL);
    run({"INFO"});
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true, true, false, false, false, false,
                                          false, false, true, true, false}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Please specify a design.");
    const CmDesignBlock d = design();
    EXPECT_EQ(d.type, DESIGN_PLACKETT_BURMAN);
    EXPECT_EQ(d.factorCount, 3);
    EXPECT_EQ(column(1).size(), 8u);
}

TEST_F(FactorialDesignMenuTest, OKRefusesMoreThanAThousandRuns) {
    // 128 runs in 10 replicates: OK names the total and the dialog stays open; Cancel then
    // leaves the worksheet without a design.
    script({[](host::WindowId d) {
                host::listSetSelection(d, kFDFactorCount, 5);
                host::clickButton(d, kFDDesigns);
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::listSetSelection(d, kFPDesignList, 4);
                host::sendMessage(d, host::WM_COMMAND, (1u << 16) | kFPDesignList, 0);
                host::listSetSelection(d, kFPReplicateList, 9);
                host::sendMessage(d, host::WM_COMMAND, (1u << 16) | kFPReplicateList, 0);
                host::clickButton(d, host::IDOK);
            }});
    mDoCreateDesign(DESIGN_FAMILY_FACTORIAL);
    run({"INFO"});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text.substr(0, 42), "Total number of runs (1280) exceeds 1000. ");
    EXPECT_FALSE(doe().mHasDesign());
}

} // namespace
