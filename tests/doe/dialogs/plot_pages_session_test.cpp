// The pages of the contour plot of an analysed factorial design with a covariate, run from the
// design menu: the hold values, contour levels and title set on them reach the queued plot text,
// and survive SAVE and RETRIEVE in a second process.
#include "commands/command_registration.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_state.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/plot_pages.h"
#include "doe/dialogs/surface_plot_dialog.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/dialog_table_cells.h"
#include "support/factorial_design_steps.h"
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

void typeInto(host::WindowId d, uint32_t id, const std::string& text) {
    host::setWindowText(host::childById(d, id), text);
}
std::string pageField(host::WindowId d, uint32_t id) {
    return host::windowTitle(host::childById(d, id));
}

class PlotPagesSessionTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-plot-pages-" + std::to_string(::getpid()));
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
    void script(std::vector<Step> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    std::string runText(std::vector<std::string> lines) {
        std::string text;
        for (const std::string& line : run(std::move(lines)))
            text += line + "\n";
        return text;
    }
    fs::path folder, oldFolder;
    std::vector<Step> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(PlotPagesSessionTest, HoldsLevelsAndTitleReachThePlotAndASecondProcess) {
    // A 2x2 factorial in three replicates, a yield and a covariate.
    script(ksxtest::factorialDesignSteps(2, 0, 3, true));
    mDoCreateDesign(DESIGN_FAMILY_FACTORIAL);
    run({"LET C8 = C1 * C1 / 10", "NAME C8 'Temp'", "LET C7 = 3 + C5 - C6 + C5*C6 + 0.5*C8",
         "NAME C7 'Yield'"});
    script({[](host::WindowId d) {
                typeInto(d, kAFResponses, "Yield");
                host::clickButton(d, kAFCovariates);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                typeInto(d, kAFResponses, "Temp");
                host::clickButton(d, host::IDOK);
            }});
    mDoAnalyzeDesign(DESIGN_FAMILY_FACTORIAL);
    run({"LET K1 = 1"});
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text;

    std::string shown;
    script({[](host::WindowId d) {
                host::clickButton(d, kSPContour);
                host::clickButton(d, kSPContourSetup);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kSPSettings);
                host::clickButton(d, kSPContours);
                host::clickButton(d, kSPOptions);
                host::clickButton(d, host::IDOK);
            },
            [&shown](host::WindowId d) {
                shown = ksxtest::tableCell(d, kPPCovariateTable, kPPSettingColumn, 0); // the mean of Temp
                ksxtest::typeTableCell(d, kPPCovariateTable, kPPSettingColumn, 0, "2.5");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kPPLevelsNumber);
                typeInto(d, kPPLevelCount, "5");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                typeInto(d, kPPTitle, "Held");
                host::clickButton(d, host::IDOK);
            }});
    mDoContourSurfacePlot(DESIGN_FAMILY_FACTORIAL);
    EXPECT_EQ(shown.substr(0, 15), "5.4166666666666"); // the mean of Temp
    const std::string session = runText({"SAVE 'held'"});
    EXPECT_NE(session.find("  Hold -1 -1 2.5;\n"), std::string::npos) << session;
    EXPECT_NE(session.find("  NLevels 5;\n"), std::string::npos) << session;
    EXPECT_NE(session.find("  Title \"Held\""), std::string::npos) << session;
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text;

    std::ofstream(folder / "in.txt") << "RETRIEVE 'held'\nSAVE 'again'\nSTOP\n";
    const std::string command = "cd '" + folder.string() + "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                "' --console < in.txt > out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    run({"NEW"});
    run({"RETRIEVE 'again'"});
    std::string covariate, levels, title;
    bool number = false;
    script({[](host::WindowId d) {
                host::clickButton(d, kSPContourSetup);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kSPSettings);
                host::clickButton(d, kSPContours);
                host::clickButton(d, kSPOptions);
                host::clickButton(d, host::IDCANCEL);
            },
            [&covariate](host::WindowId d) {
                covariate = ksxtest::tableCell(d, kPPCovariateTable, kPPSettingColumn, 0);
                host::clickButton(d, host::IDCANCEL);
            },
            [&levels, &number](host::WindowId d) {
                number = host::isChecked(d, kPPLevelsNumber);
                levels = pageField(d, kPPLevelCount);
                host::clickButton(d, host::IDCANCEL);
            },
            [&title](host::WindowId d) {
                title = pageField(d, kPPTitle);
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoContourSurfacePlot(DESIGN_FAMILY_FACTORIAL);
    EXPECT_EQ(covariate, "2.5");
    EXPECT_TRUE(number);
    EXPECT_EQ(levels, "5");
    EXPECT_EQ(title, "Held");
}

} // namespace
