// The design dialogs' settings travel with the worksheet: a design made with Create Factorial
// Design and analysed with Analyze Factorial Design is saved here, opened and saved again by the
// program in a second process, and the dialogs opened on the worksheet read back show the
// settings given; Cancel changes neither the worksheet nor its design.
#include "commands/command_registration.h"
#include "doe/core/analysis_command_text.h"
#include "doe/core/design_block.h"
#include "doe/core/design_state.h"
#include "doe/dialogs/analyze_design_pages.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/factorial_design_steps.h"
#include "support/test_paths.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DesignDialogsProcessTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-design-dialogs-" + std::to_string(::getpid()));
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
    // The dialog that opens gets these field texts and clicks, then OK or Cancel; the texts of
    // its edit fields as it opened are kept.
    void answer(std::map<uint32_t, std::string> texts, std::vector<uint32_t> clicks, int end) {
        host::setDialogResponder([this, texts, clicks, end](host::WindowId d) {
            opened.clear();
            for (uint32_t id : std::initializer_list<uint32_t>{kAFResponses, kAFAlpha})
                if (host::childById(d, id) != 0)
                    opened[id] = host::windowTitle(host::childById(d, id));
            openedPareto = host::childById(d, kAFPareto) != 0 && host::isChecked(d, kAFPareto);
            for (const auto& [id, text] : texts)
                host::setWindowText(host::childById(d, id), text);
            for (uint32_t id : clicks)
                host::clickButton(d, id);
            host::clickButton(d, static_cast<uint32_t>(end));
        });
    }
    // Each dialog that opens (the pages too, in the order they open) gets the next step.
    using Step = std::function<void(host::WindowId)>;
    void script(std::vector<Step> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    static void text(host::WindowId d, uint32_t id, const std::string& t) {
        host::setWindowText(host::childById(d, id), t);
    }
    static CmDOEObj& doe() { return mGetCurrentWorksheet()->mGetDesign(); }

    std::vector<Step> steps;
    std::size_t next = 0;
    fs::path folder, oldFolder;
    std::map<uint32_t, std::string> opened;
    bool openedPareto = false;
    ksxtest::BoxRecorder boxes;
};

TEST_F(DesignDialogsProcessTest, SettingsSurviveSaveAndRetrieveInASecondProcess) {
    script(ksxtest::factorialDesignSteps(3, 1, 1, false, "Temp Time Press"));
    mDoCreateDesign(0);
    // The queued design command runs before the lines typed next.
    run({"LET C8 = 10 + 3*C5 - 2*C6 + 0.1*C1", "NAME C8 'Yield'"});
    ASSERT_TRUE(doe().mHasDesign());
    EXPECT_EQ(mGetDOEDesignType(mGetCurrentWorksheet(), nullptr), 0);
    EXPECT_EQ(column(5), (std::vector<double>{-1, 1, -1, 1, -1, 1, -1, 1}));
    ASSERT_EQ(column(8).size(), 8u);

    // Cancel: neither the analysis settings nor the worksheet change.
    const CmDOEObj before = doe();
    // Cancel: neither the analysis settings nor the worksheet change, whatever a page accepted.
    script({[](host::WindowId d) {
                text(d, kAFResponses, "Yield");
                host::clickButton(d, kAFGraphs);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kAFPareto);
                host::clickButton(d, host::IDOK);
            }});
    mDoAnalyzeDesign(0);
    EXPECT_TRUE(doe() == before);
    EXPECT_TRUE(column(9).empty());

    script({[](host::WindowId d) {
                text(d, kAFResponses, "Yield");
                host::clickButton(d, kAFGraphs);
                host::clickButton(d, kAFStorage);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                text(d, kAFAlpha, "0.05");
                host::clickButton(d, kAFPareto);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kAFStoreFits);
                host::clickButton(d, host::IDOK);
            }});
    mDoAnalyzeDesign(0);
    run({"SAVE 'first'"});
    EXPECT_EQ(column(9).size(), 8u); // the fits
    ASSERT_TRUE(fs::exists(folder / "first.KSW"));
    ASSERT_TRUE(runProgram("RETRIEVE 'first'\nSAVE 'second'\nSTOP\n"));
    run({"NEW"});
    EXPECT_EQ(mGetDOEDesignType(mGetCurrentWorksheet(), nullptr), -1);
    run({"RETRIEVE 'second'"});
    ASSERT_TRUE(doe().mHasDesign());
    CmDesignBlock design;
    ASSERT_TRUE(mDecodeWorksheetDesign(doe(), design));
    EXPECT_EQ(design.factors.at(0).name, "Temp");
    EXPECT_FALSE(design.randomize);

    // The analysis dialog and its pages open with the settings given before the round trip.
    std::string responses, alpha;
    bool pareto = false, fits = false;
    script({[&responses](host::WindowId d) {
                responses = host::windowTitle(host::childById(d, kAFResponses));
                host::clickButton(d, kAFGraphs);
                host::clickButton(d, kAFStorage);
                host::clickButton(d, host::IDCANCEL);
            },
            [&alpha, &pareto](host::WindowId d) {
                alpha = host::windowTitle(host::childById(d, kAFAlpha));
                pareto = host::isChecked(d, kAFPareto);
                host::clickButton(d, host::IDCANCEL);
            },
            [&fits](host::WindowId d) {
                fits = host::isChecked(d, kAFStoreFits);
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoAnalyzeDesign(0);
    EXPECT_EQ(responses, "Yield");
    EXPECT_EQ(alpha, "0.05");
    EXPECT_TRUE(pareto);
    EXPECT_TRUE(fits);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DesignDialogsProcessTest, TheTermsPagesModelSurvivesSaveAndRetrieve) {
    script(ksxtest::factorialDesignSteps(3, 1, 1, false, "Temp Time Press"));
    mDoCreateDesign(0);
    run({"LET C8 = 10 + 3*C5 - 2*C6 + 0.1*C1", "NAME C8 'Yield'"});
    // Reset Defaults of the dialog gives the effects alpha its default, which the Graphs page
    // shows and accepts; a page accepted and the dialog cancelled changes nothing.
    const CmDOEObj before = doe();
    script({[](host::WindowId d) {
                host::clickButton(d, kResetDefaultsId);
                text(d, kAFResponses, "Yield");
                host::clickButton(d, kAFGraphs);
                host::clickButton(d, kAFTerms);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                EXPECT_EQ(host::windowTitle(host::childById(d, kAFAlpha)), "0.1");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kATRemoveAll);
                host::clickButton(d, kATAddAll);
                host::clickButton(d, host::IDOK);
            }});
    mDoAnalyzeDesign(0);
    EXPECT_TRUE(doe() == before);
    EXPECT_TRUE(boxes.boxes.empty());

    script({[](host::WindowId d) {
                text(d, kAFResponses, "Yield");
                host::clickButton(d, kAFTerms);
                host::clickButton(d, kAFGraphs);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::listSetSelection(d, kATOrder, 1);
                host::sendMessage(d, host::WM_COMMAND, (1u << 16) | kATOrder, 0);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kAFVersusVariables);
                text(d, kAFResponses, "Temp");
                host::clickButton(d, host::IDOK);
            }});
    mDoAnalyzeDesign(0);
    const std::vector<std::string> out = run({"SAVE 'terms'"});
    std::string session;
    for (const std::string& line : out)
        session += line + "\n";
    // The model of the two-factor interactions, without the three-factor one.
    EXPECT_NE(session.find("Time*Press "), std::string::npos) << session;
    EXPECT_EQ(session.find("Temp*Time*Press"), std::string::npos) << session;
    EXPECT_NE(session.find("GVar 'Temp';"), std::string::npos) << session;
    ASSERT_TRUE(runProgram("RETRIEVE 'terms'\nSAVE 'terms2'\nSTOP\n"));
    run({"NEW", "RETRIEVE 'terms2'"});
    CmDesignBlock design;
    ASSERT_TRUE(mDecodeWorksheetDesign(doe(), design));
    EXPECT_EQ(design.termCodes, (std::vector<INT4>{1, 2, 3, 12, 13, 23}));
    const CmDesignAnalysis analysis = mDecodeAnalysisBlock(doe().analysis.block);
    EXPECT_EQ(analysis.residualVariables, "Temp");
    EXPECT_TRUE(analysis.graphs[6]);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DesignDialogsProcessTest, AnalyzeWithoutADesignSaysSo) {
    setColumn(1, {1, 2, 3});
    answer({}, {}, host::IDOK);
    mDoAnalyzeDesign(0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Dialog unavailable.  There is no design in this worksheet.");
}

TEST_F(DesignDialogsProcessTest, TheSecondDesignStartsFromTheFirst) {
    script(ksxtest::factorialDesignSteps(4, 0, 1, true));
    mDoCreateDesign(0);
    // The remembered design is confirmed: OK alone makes it again; without it the dialog opens
    // on 2 factors with no design chosen, and OK asks for one.
    int count = -1;
    script({[&count](host::WindowId d) {
        count = host::listSelection(d, kFDFactorCount) + 2;
        host::clickButton(d, host::IDOK);
    }});
    mDoCreateDesign(0);
    EXPECT_EQ(count, 4);
    run({"INFO"});
    EXPECT_EQ(column(5).size(), 8u);
    EXPECT_TRUE(boxes.boxes.empty());
    mForgetLastDesigns();
    script({[&count](host::WindowId d) {
        count = host::listSelection(d, kFDFactorCount) + 2;
        host::clickButton(d, host::IDOK);
        host::clickButton(d, host::IDCANCEL);
    }});
    mDoCreateDesign(0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Please specify a design.");
}

} // namespace
