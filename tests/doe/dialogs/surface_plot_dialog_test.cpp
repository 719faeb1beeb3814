// Contour/Surface (Wireframe) Plots: the plot settings record kept byte for byte, the checks of
// the dialog and its setup page, the plots of an analysed response-surface design and their
// settings through SAVE and RETRIEVE in a second process.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/design_state.h"
#include "doe/core/fitted_models.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/factorial_plot_dialog.h"
#include "doe/dialogs/rs_design_dialog.h"
#include "doe/dialogs/surface_plot_dialog.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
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

TEST(ContourPlotRecordTest, EveryByteIsKept) {
    CmDOEBlock base(kContourPlotRecordSize);
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<uint8_t>(i * 7 + 3);
    // Decoding and encoding again changes nothing, the padding at 26 included.
    EXPECT_EQ(mEncodeContourPlotRecord(mDecodeContourPlotRecord(base), base), base);
    ContourPlotRecord p;
    p.settings.kind = 1;
    p.settings.response = 12;
    p.settings.xFactor = 2;
    p.settings.yFactor = 3;
    p.settings.coded = true;
    p.settings.holds = {1.5, -2, 0};
    p.settings.title = "Yield";
    p.settings.allPairs = true;
    p.requested = true;
    p.holdsInitialised = true;
    p.holdSetting = 2;
    const CmDOEBlock record = mEncodeContourPlotRecord(p, {});
    ASSERT_EQ(record.size(), static_cast<std::size_t>(kContourPlotRecordSize));
    const ContourPlotRecord back = mDecodeContourPlotRecord(record);
    EXPECT_EQ(back.settings.kind, 1);
    EXPECT_EQ(back.settings.response, 12);
    EXPECT_EQ(back.settings.xFactor, 2);
    EXPECT_EQ(back.settings.yFactor, 3);
    EXPECT_TRUE(back.settings.coded);
    EXPECT_EQ(back.settings.holds.at(0), 1.5);
    EXPECT_EQ(back.settings.holds.at(1), -2);
    EXPECT_EQ(back.settings.title, "Yield");
    EXPECT_TRUE(back.settings.allPairs);
    EXPECT_TRUE(back.requested);
    EXPECT_TRUE(back.holdsInitialised);
    EXPECT_EQ(back.holdSetting, 2);
    EXPECT_EQ(record[26], 0);
    EXPECT_EQ(record[16], 12); // the response column, little-endian
}

class SurfacePlotDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        design.type = DESIGN_CENTRAL_COMPOSITE;
        design.factorCount = 3;
        for (const char* name : {"A", "B", "C"}) {
            CmDesignFactor f;
            f.name = name;
            f.low = -1;
            f.high = 1;
            design.factors.push_back(f);
        }
        // Response C10 with A, B and A*B; C11 with A alone.
        CmDOEFittedModel m;
        m.key = 10;
        m.terms = {1, 1, 0, 0, 0, 0, 1, 0, 0};
        models.entries.push_back(m);
        m.key = 11;
        m.terms = {1, 0, 0, 0, 0, 0, 0, 0, 0};
        models.entries.push_back(m);
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
    }
    void script(std::vector<Step> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    bool run() {
        CmRSPlotDlg dialog(design, models, contour, surface, [](INT4 c) { return "Y" + std::to_string(c); });
        return dialog.mDoModal(0);
    }
    CmDesignBlock design;
    CmDOEFittedModels models;
    ContourPlotRecord contour, surface;
    std::vector<Step> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(SurfacePlotDialogTest, ChecksOfTheDialogAndItsSetupPage) {
    struct Case {
        int response, x, y; // list items; x -1: all pairs
        std::string message;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, "Factors for the X-Axis and the Y-Axis must be different."},
        {0, 0, 2, "The model for the selected response does not contain the Y-Axis factor."},
        {0, 2, 1, "The model for the selected response does not contain the X-Axis factor."},
        {1, 0, 1, "The model for the selected response does not contain two or more factors."},
        {0, 0, 1, ""},
        {0, -1, 0, ""},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        contour = surface = ContourPlotRecord{};
        script({[](host::WindowId d) {
                    host::clickButton(d, kSPContour);
                    host::clickButton(d, host::IDOK); // not set up yet
                    host::clickButton(d, kSPContourSetup);
                    host::clickButton(d, host::IDOK);
                    if (!host::isDialogEnded(d))
                        host::clickButton(d, host::IDCANCEL);
                },
                [&c](host::WindowId d) {
                    host::listSetSelection(d, kSPResponse, c.response);
                    if (c.x < 0) {
                        host::clickButton(d, kSPAllPairs);
                    } else {
                        host::listSetSelection(d, kSPXAxis, c.x);
                        host::listSetSelection(d, kSPYAxis, c.y);
                    }
                    host::clickButton(d, host::IDOK);
                    if (!host::isDialogEnded(d))
                        host::clickButton(d, host::IDCANCEL);
                }});
        const bool ok = run();
        ASSERT_GE(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "The contour plot has not been set up.");
        // A failed setup leaves the plot not set up: OK of the dialog says so again.
        EXPECT_EQ(boxes.boxes.size(), c.message.empty() ? 1u : 3u) << c.message;
        if (!c.message.empty()) {
            EXPECT_EQ(boxes.boxes[1].text, c.message);
        }
        EXPECT_EQ(ok, c.message.empty()) << c.message;
        if (ok) {
            EXPECT_EQ(contour.settings.response, 10);
            EXPECT_EQ(contour.settings.allPairs, c.x < 0);
            EXPECT_EQ(contour.settings.holds, (std::vector<double>{0, 0, 0}));
        }
    }
}

TEST_F(SurfacePlotDialogTest, FactorialDesignsNeedModelsWithoutCentreTermsAndTwoNumericFactors) {
    design.type = DESIGN_FF_FULL;
    struct Case {
        bool centreTerm, textFactor;
        std::string message;
    };
    const std::vector<Case> cases = {
        {true, false, "Contour and Wireframe plots are not available for models with a center point term."},
        {false, true,
         "Contour and Wireframe plots are not available for models without at least two numeric factors."},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        for (CmDOEFittedModel& m : models.entries)
            m.secondFlag = c.centreTerm;
        design.factors[1].text = c.textFactor;
        design.factors[2].text = c.textFactor;
        bool opened = false;
        script({[](host::WindowId d) {
                    host::clickButton(d, kSPSurface);
                    host::clickButton(d, kSPSurfaceSetup);
                    host::clickButton(d, host::IDCANCEL);
                },
                [&opened](host::WindowId d) {
                    opened = true;
                    host::clickButton(d, host::IDCANCEL);
                }});
        EXPECT_FALSE(run());
        EXPECT_FALSE(opened);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, c.message);
    }
    // A factorial surface holds the other factors at their low levels.
    for (CmDOEFittedModel& m : models.entries)
        m.secondFlag = false;
    design.factors[1].text = design.factors[2].text = false;
    design.factors[2].low = 100;
    design.factors[2].high = 200;
    surface.holdSetting = 2;
    script({[](host::WindowId d) {
                host::clickButton(d, kSPSurface);
                host::clickButton(d, kSPSurfaceSetup);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    EXPECT_TRUE(run());
    EXPECT_EQ(surface.settings.kind, 3);
    EXPECT_EQ(surface.settings.holds, (std::vector<double>{-1, -1, 100}));
}

class SurfacePlotSessionTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-surface-plot-" + std::to_string(::getpid()));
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
    fs::path folder, oldFolder;
    std::vector<Step> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(SurfacePlotSessionTest, PlotsOfTheAnalysedDesignAndTheirSettingsInASecondProcess) {
    script({[](host::WindowId d) {
                host::clickButton(d, kRSDesigns);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoCreateDesign(1);
    run({"LET C6 = 10 + 2*C4 - C5 + C4*C4 + 0.1*C1", "NAME C6 'Yield'"});
    script({[](host::WindowId d) {
        host::setWindowText(host::childById(d, kAFResponses), "Yield");
        host::clickButton(d, host::IDOK);
    }});
    mDoAnalyzeDesign(1);
    run({"LET K1 = 1"});
    CmDOEObj& doe = mGetCurrentWorksheet()->mGetDesign();
    ASSERT_NE(mFindFittedModel(doe.analysis.surface, 6), nullptr);

    // Cancel keeps no record; OK keeps the surface record and draws it.
    script({[](host::WindowId d) {
                host::clickButton(d, kSPSurface);
                host::clickButton(d, kSPSurfaceSetup);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoContourSurfacePlot(1);
    EXPECT_TRUE(doe.plotBlocks.empty());
    script({[](host::WindowId d) {
                host::clickButton(d, kSPSurface);
                host::clickButton(d, kSPSurfaceSetup);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kSPCoded);
                host::clickButton(d, host::IDOK);
            }});
    mDoContourSurfacePlot(1);
    std::string session;
    for (const std::string& line : run({"SAVE 'plots'"}))
        session += line + "\n";
    EXPECT_NE(session.find("RSSurface C6 C"), std::string::npos) << session;
    EXPECT_EQ(doe.plotBlocks.count(kSurfacePlotRecord), 1u);
    EXPECT_TRUE(boxes.boxes.empty());

    std::ofstream(folder / "in.txt") << "RETRIEVE 'plots'\nSAVE 'again'\nSTOP\n";
    const std::string command = "cd '" + folder.string() + "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                "' --console < in.txt > out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    run({"NEW"});
    run({"RETRIEVE 'again'"});
    bool surfaceChecked = false, coded = false;
    script({[&surfaceChecked](host::WindowId d) {
                surfaceChecked = host::isChecked(d, kSPSurface);
                host::clickButton(d, kSPSurfaceSetup);
                host::clickButton(d, host::IDCANCEL);
            },
            [&coded](host::WindowId d) {
                coded = host::isChecked(d, kSPCoded);
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoContourSurfacePlot(1);
    EXPECT_TRUE(surfaceChecked);
    EXPECT_TRUE(coded);
}

TEST_F(SurfacePlotSessionTest, FactorialPlotSettingsInASecondProcess) {
    script(ksxtest::factorialDesignSteps(2, 0, 1, true));
    mDoCreateDesign(0);
    run({"LET C7 = 3 + C5 - C6", "NAME C7 'Yield'"});
    script({[](host::WindowId d) {
                host::clickButton(d, kFPMain);
                host::clickButton(d, kFPMainSetup);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::setWindowText(host::childById(d, kFPResponses), "Yield");
                host::listSelectItemRange(d, kFPAvailable, 0, 1, true);
                host::clickButton(d, kFPAdd);
                host::clickButton(d, kFPOptions);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::setWindowText(host::childById(d, kFPTitle), "Main effects");
                host::clickButton(d, host::IDOK);
            }});
    mDoFactorialPlots();
    std::string session;
    for (const std::string& line : run({"SAVE 'factplots'"}))
        session += line + "\n";
    EXPECT_NE(session.find("Title \"Main effects\"."), std::string::npos) << session;
    EXPECT_TRUE(boxes.boxes.empty());

    std::ofstream(folder / "in.txt") << "RETRIEVE 'factplots'\nSAVE 'again'\nSTOP\n";
    const std::string command = "cd '" + folder.string() + "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                "' --console < in.txt > out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    run({"NEW"});
    run({"RETRIEVE 'again'"});
    bool mainChecked = false;
    std::string responses, factors, title;
    script({[&mainChecked](host::WindowId d) {
                mainChecked = host::isChecked(d, kFPMain);
                host::clickButton(d, kFPMainSetup);
                host::clickButton(d, host::IDCANCEL);
            },
            [&responses, &factors](host::WindowId d) {
                responses = host::windowTitle(host::childById(d, kFPResponses));
                for (const std::string& item : host::listItems(d, kFPFactors))
                    factors += (factors.empty() ? "" : " ") + item;
                host::clickButton(d, kFPOptions);
                host::clickButton(d, host::IDCANCEL);
            },
            [&title](host::WindowId d) {
                title = host::windowTitle(host::childById(d, kFPTitle));
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoFactorialPlots();
    EXPECT_TRUE(mainChecked);
    EXPECT_EQ(responses, "Yield");
    EXPECT_EQ(factors, "A:A B:B");
    EXPECT_EQ(title, "Main effects");
}

} // namespace
