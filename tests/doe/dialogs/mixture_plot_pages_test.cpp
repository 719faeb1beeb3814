// The pages the mixture plots share with the plots of the other designs: the contour-level and
// wireframe pages of the mixture contour and surface setup, the axis-scaling page of the response
// trace plot and of a setup over process variables, and the overlaid contour plot's own options
// page over process variables. Each edits the mixture plot record only on OK, Reset Defaults
// restores its fields, and what it stores reaches the queued plot text.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/design_command_text.h"
#include "doe/core/mixture_analysis.h"
#include "doe/core/mixture_plot_command_text.h"
#include "doe/core/mixture_plot_record.h"
#include "doe/core/unit_conversions.h"
#include "doe/dialogs/analyze_mixture_dialog.h"
#include "doe/dialogs/mixture_plot_dialogs.h"
#include "doe/dialogs/plot_pages.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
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

// The soil blends as a stored simplex centroid design: components in C5 to C7, Yield in C8.
class MixturePlotPagesTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-mixture-plot-pages-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        oldFolder = fs::current_path();
        fs::current_path(folder);
        CommandSessionTest::SetUp();
        std::vector<double> order, ones(14, 1.0);
        for (int i = 1; i <= 14; ++i)
            order.push_back(i);
        setColumn(1, order);
        setColumn(2, order);
        setColumn(3, ones);
        setColumn(4, ones);
        run({"SET C5", kSand, "END", "SET C6", kSilt, "END", "LET C7 = 1 - C5 - C6", "SET C8", kYield, "END",
             "NAME C1 'StdOrder' C2 'RunOrder' C3 'PtType' C4 'Blocks' C5 'Sand' C6 'Silt' C7 'Clay' C8 "
             "'Yield'"});
        CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
        d.type = DESIGN_SIMPLEX_CENTROID;
        d.version = "DOE_VERSION_3";
        d.factorCount = 3;
        d.factors.assign(3, CmDesignFactor{});
        const char* names[] = {"Sand", "Silt", "Clay"};
        for (std::size_t i = 0; i < 3; ++i) {
            d.factors[i].name = names[i];
            d.factors[i].low = 0;
            d.factors[i].high = 1;
        }
        d.mixtureTotals = {1.0};
        d.storeDesign = true;
        mStoreWorksheetDesign(doe(), mEncodeDesignBlock(d, mDefaultDesignBlock()));
        // A stored model of Yield, which the plots refit.
        script({[](host::WindowId w) {
            host::setWindowText(host::childById(w, 7190), "Yield");
            host::clickButton(w, host::IDOK);
        }});
        mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
        run({"NOTE analysed"});
        boxes.boxes.clear();
        captions.clear();
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
        CommandSessionTest::TearDown();
        fs::current_path(oldFolder);
        fs::remove_all(folder);
    }
    // The program itself, in a second process, on the lines of `input`.
    bool runProgram(const std::string& input) {
        std::ofstream(folder / "in.txt") << input;
        const std::string command = "cd '" + folder.string() +
                                    "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                    (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                    "' --console < in.txt > out.txt 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // Each dialog that opens gets the next step; any further dialog is cancelled.
    void script(std::vector<Step> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            captions.push_back(host::windowTitle(d));
            if (next < steps.size())
                steps[next++](d);
            else
                host::clickButton(d, host::IDCANCEL);
        });
    }
    static void text(host::WindowId d, uint32_t id, const std::string& t) {
        host::setWindowText(host::childById(d, id), t);
    }
    static std::string field(host::WindowId d, uint32_t id) {
        return host::windowTitle(host::childById(d, id));
    }
    static bool enabled(host::WindowId d, uint32_t id) {
        // enableWindow tells whether the control was disabled before; put the state back.
        const host::WindowId w = host::childById(d, id);
        const bool wasDisabled = host::enableWindow(w, false);
        host::enableWindow(w, !wasDisabled);
        return !wasDisabled;
    }
    static CmDOEObj& doe() { return mGetCurrentWorksheet()->mGetDesign(); }
    MixPlotRecord stored(INT4 type) { return mDecodeMixPlotRecord(doe().plotBlocks.at(type)); }

    static constexpr const char* kSand = "1 0 0 .5 .5 0 .333333333333333 .666666666666667 .166666666666667 "
                                         ".166666666666667 1 0 0 .333333333333333";
    static constexpr const char* kSilt = "0 1 0 .5 0 .5 .333333333333333 .166666666666667 .666666666666667 "
                                         ".166666666666667 0 1 0 .333333333333333";
    static constexpr const char* kYield =
        "11.37 13.28 7.58 13.25 8.72 14.53 12.85 11.53 14.43 10.02 10.63 14.66 9.11 11.79";
    fs::path folder, oldFolder;
    std::vector<Step> steps;
    std::size_t next = 0;
    std::vector<std::string> captions;
    ksxtest::BoxRecorder boxes;
};

} // namespace

TEST_F(MixturePlotPagesTest, ContourLevelsAndWireframeOfTheSetupPages) {
    script({// Contour/Surface (Wireframe) Plots: set up both plots.
            [](host::WindowId d) {
                host::clickButton(d, kMPContour);
                host::clickButton(d, kMPContourSetup);
                host::clickButton(d, kMPSurface);
                host::clickButton(d, kMPSurfaceSetup);
                host::clickButton(d, host::IDOK);
            },
            // The contour setup: the levels page twice (the second time cancelled).
            [](host::WindowId d) {
                EXPECT_EQ(field(d, kMPContourLevels), "&Contours...");
                host::clickButton(d, kMPContourLevels);
                host::clickButton(d, kMPContourLevels);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                // A single plot: the line styles are offered.
                EXPECT_TRUE(enabled(d, kPPSolid));
                host::clickButton(d, kPPLevelsNumber);
                text(d, kPPLevelCount, "1");
                host::clickButton(d, host::IDOK); // fewer than 2 levels
                text(d, kPPLevelCount, "5");
                host::clickButton(d, kPPSolid);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                // The page shows what the first one stored; Cancel keeps it.
                EXPECT_TRUE(host::isChecked(d, kPPLevelsNumber));
                EXPECT_EQ(field(d, kPPLevelCount), "5");
                EXPECT_TRUE(host::isChecked(d, kPPSolid));
                host::clickButton(d, kPPLevelsValues);
                text(d, kPPLevelValues, "9 12");
                host::clickButton(d, host::IDCANCEL);
            },
            // The surface setup: the wireframe page.
            [](host::WindowId d) {
                EXPECT_EQ(field(d, kMPContourLevels), "&Wireframe...");
                host::clickButton(d, kMPContourLevels);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::listSetSelection(d, kPPWireColor, 2);
                host::listSetSelection(d, kPPSurfaceColor, 4);
                host::clickButton(d, host::IDOK);
            }});
    mDoContourSurfacePlot(DESIGN_FAMILY_MIXTURE);
    const std::string output = joined(run({"NOTE plotted"}));
    ASSERT_EQ(captions.size(), 6u);
    EXPECT_EQ(captions[2], "Contour/Surface (Wireframe) Plots - Contour - Contours");
    EXPECT_EQ(captions[5], "Contour/Surface (Wireframe) Plots - Surface - Wireframe");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const MixPlotRecord contour = stored(kMixContourRecord), surface = stored(kMixSurfaceRecord);
    EXPECT_EQ(contour.settings.levelsOption, 1);
    EXPECT_EQ(contour.settings.levelsText, "5");
    EXPECT_TRUE(contour.settings.oneLineType);
    EXPECT_EQ(surface.settings.edgeColor, 2);
    EXPECT_EQ(surface.settings.surfaceColor, 4);
    EXPECT_NE(output.find("SUBC>   NLevels 5;"), std::string::npos) << output;
    EXPECT_NE(output.find("SUBC>     EColor 2;\nSUBC>     Color 4;"), std::string::npos) << output;

    // Reset Defaults of the levels page, then Cancel of the setup page: the record stays.
    const CmDOEObj before = doe();
    script({[](host::WindowId d) {
                host::clickButton(d, kMPContourSetup);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kMPContourLevels);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kResetDefaultsId);
                EXPECT_TRUE(host::isChecked(d, kPPLevelsDefault));
                EXPECT_TRUE(host::isChecked(d, kPPTypes));
                EXPECT_EQ(field(d, kPPLevelCount), "");
                host::clickButton(d, host::IDOK);
            }});
    mDoContourSurfacePlot(DESIGN_FAMILY_MIXTURE);
    EXPECT_TRUE(doe() == before);
}

TEST_F(MixturePlotPagesTest, OptionsPageOfTheResponseTracePlot) {
    script({[](host::WindowId d) {
                host::clickButton(d, kMPOptions);
                host::clickButton(d, kMPOptions);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                EXPECT_FALSE(enabled(d, kPPYMin));
                host::clickButton(d, kPPYDefine);
                EXPECT_TRUE(enabled(d, kPPYMin));
                text(d, kPPYMin, "15");
                text(d, kPPYMax, "10");
                host::clickButton(d, host::IDOK); // the maximum below the minimum
                text(d, kPPYMax, "20");
                host::clickButton(d, kPPXDefine);
                text(d, kPPXMin, "-0.5");
                text(d, kPPTitle, "Trace of Yield");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                // Shown as stored; Reset Defaults empties the page, and Cancel keeps the record.
                EXPECT_TRUE(host::isChecked(d, kPPYDefine));
                EXPECT_EQ(field(d, kPPYMax), "20");
                EXPECT_EQ(field(d, kPPXMax), "");
                host::clickButton(d, kResetDefaultsId);
                EXPECT_TRUE(host::isChecked(d, kPPXDefault));
                EXPECT_EQ(field(d, kPPTitle), "");
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoResponseTracePlot();
    const std::string output = joined(run({"NOTE traced"}));
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[1], "Response Trace Plot - Options");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The maximum Y scale must be greater than the mininum.");
    const MixPlotRecord trace = stored(kTracePlotRecord);
    EXPECT_TRUE(trace.settings.hasMin[0]);
    EXPECT_FALSE(trace.settings.hasMax[0]);
    EXPECT_EQ(trace.settings.min[0], -0.5);
    EXPECT_TRUE(trace.settings.hasMin[1] && trace.settings.hasMax[1]);
    EXPECT_EQ(trace.settings.max[1], 20);
    EXPECT_EQ(trace.settings.title, "Trace of Yield");
    EXPECT_NE(output.find("SUBC>   Minimum 1 -0.5;\nSUBC>   Minimum 2 15;\nSUBC>   Maximum 2 20;\n"
                          "SUBC>   Title \"Trace of Yield\"."),
              std::string::npos)
        << output;
}

TEST_F(MixturePlotPagesTest, OverlaidOptionsOverProcessVariables) {
    MixPlotRecord plot;
    plot.settings.kind = 4;
    plot.settings.hasMin[0] = true;
    plot.settings.min[0] = -0.5;
    plot.settings.title = "Kept";
    script({[](host::WindowId d) {
        EXPECT_EQ(host::windowTitle(d), "Overlaid Contour Plot - Options");
        EXPECT_TRUE(host::isChecked(d, kPPXDefine));
        EXPECT_EQ(field(d, kPPXMin), "-0.5");
        EXPECT_TRUE(host::isChecked(d, kPPYDefault));
        EXPECT_FALSE(enabled(d, kPPYMax));
        EXPECT_FALSE(enabled(d, kPPYMaxLabel));
        EXPECT_EQ(field(d, kPPTitle), "Kept");
        text(d, kPPXMax, "-1");
        host::clickButton(d, host::IDOK); // X maximum below the minimum
        text(d, kPPXMax, "0.5");
        host::clickButton(d, kPPYDefine);
        text(d, kPPYMax, "0.8");
        text(d, kPPYMin, "x");
        host::clickButton(d, host::IDOK); // not a number
        text(d, kPPYMin, "");
        text(d, kPPTitle, "Two process variables");
        host::clickButton(d, host::IDOK);
    }});
    {
        CmMixOverlaidOptionsDlg page(plot);
        EXPECT_TRUE(page.mDoModal(0));
    }
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "The maximum X scale must be greater than the mininum.");
    EXPECT_TRUE(plot.settings.hasMin[0] && plot.settings.hasMax[0]);
    EXPECT_EQ(plot.settings.max[0], 0.5);
    EXPECT_FALSE(plot.settings.hasMin[1]); // empty: not given
    EXPECT_TRUE(plot.settings.hasMax[1]);
    EXPECT_EQ(plot.settings.max[1], 0.8);
    EXPECT_EQ(plot.settings.title, "Two process variables");
    // Reset Defaults, then OK: no limits, no title.
    script({[](host::WindowId d) {
        host::clickButton(d, kResetDefaultsId);
        EXPECT_TRUE(host::isChecked(d, kPPXDefault) && host::isChecked(d, kPPYDefault));
        EXPECT_FALSE(enabled(d, kPPXMin));
        host::clickButton(d, host::IDOK);
    }});
    {
        CmMixOverlaidOptionsDlg page(plot);
        EXPECT_TRUE(page.mDoModal(0));
    }
    for (int a = 0; a < 2; ++a)
        EXPECT_FALSE(plot.settings.hasMin[a] || plot.settings.hasMax[a]) << a;
    EXPECT_EQ(plot.settings.title, "");
}

// The limits of a trace plot are the deviation and the response: written as given, whatever the
// record's axes and the design's units.
TEST(MixturePlotPagesText, TraceLimitsAreWrittenAsGiven) {
    CmDesignBlock d;
    d.present = true;
    d.version = "DOE_VERSION_3";
    d.type = DESIGN_EXTREME_VERTICES;
    d.factorCount = 3;
    d.displayUnits = UNITS_PSEUDO;
    d.mixtureTotals = {1.0};
    const double lows[] = {0.1, 0.2, 0.3}, highs[] = {0.6, 0.5, 0.7};
    for (int i = 0; i < 3; ++i) {
        CmDesignFactor f;
        f.low = lows[i];
        f.high = highs[i];
        d.factors.push_back(f);
    }
    MixturePlotSettings trace;
    trace.kind = 2;
    trace.response = 12;
    const SurfacePlotSettings page = [] {
        SurfacePlotSettings s = mCopyMixPlotToContourPlot(MixturePlotSettings{}, 12);
        s.hasXMin = s.hasXMax = s.hasYMax = true;
        s.xMin = -0.25;
        s.xMax = 0.5;
        s.yMax = 30;
        s.title = "T";
        return s;
    }();
    EXPECT_EQ(page.kind, 12);
    mCopyContourPlotToMixPlot(page, trace);
    MixturePlotContext context;
    context.findFreeTempColumn = [] { return 4000; };
    context.refitText = [](INT4, INT4, INT4) { return std::string("REFIT\n"); };
    const PlotTexts texts = mBuildMixturePlotCommand(d, "Trace", trace, context);
    ASSERT_EQ(texts.texts.size(), 2u);
    const std::string& t = texts.texts[1];
    EXPECT_NE(t.find("  Minimum 1 -0.25;\n  Maximum 1 0.5;\n  Maximum 2 30;\n  Title \"T\".\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("Minimum 3"), std::string::npos) << t;
}

// The stepwise options page: terms to begin with beside the forced terms; a term is never both.
TEST_F(MixturePlotPagesTest, StepwiseTermsToBeginWith) {
    using Items = std::vector<std::string>;
    const auto analysis = [](host::WindowId d) {
        host::setWindowText(host::childById(d, kAFResponses), "Yield");
        host::listSetSelection(d, kAMMethod, 1);
        host::clickButton(d, kAMTerms);
        host::clickButton(d, host::IDOK);
    };
    const auto terms = [](host::WindowId d) {
        host::clickButton(d, kAMOptions);
        host::clickButton(d, host::IDOK);
    };
    script({analysis, terms, [](host::WindowId d) {
                EXPECT_EQ(host::listItems(d, kAMSelected), (Items{"A:Sand", "B:Silt", "C:Clay"}));
                EXPECT_EQ(host::listItems(d, kAMStartAvailable), (Items{"AB", "AC", "BC"}));
                EXPECT_TRUE(host::listItems(d, kAMStarting).empty());
                // AB to begin with: it is no longer offered for forcing.
                host::listSetSelection(d, kAMStartAvailable, 0);
                host::clickButton(d, kAMStartAdd);
                EXPECT_EQ(host::listItems(d, kAMStarting), (Items{"AB"}));
                EXPECT_EQ(host::listItems(d, kAMAvailable), (Items{"AC", "BC"}));
                // B no longer forced: it may be a term to begin with.
                host::listSetSelection(d, kAMSelected, 1);
                host::clickButton(d, kAMRemove);
                EXPECT_EQ(host::listItems(d, kAMAvailable), (Items{"B:Silt", "AC", "BC"}));
                EXPECT_EQ(host::listItems(d, kAMStartAvailable), (Items{"B:Silt", "AC", "BC"}));
                // All back from the terms to begin with, then AB again.
                host::clickButton(d, kAMStartRemoveAll);
                EXPECT_EQ(host::listItems(d, kAMAvailable), (Items{"B:Silt", "AB", "AC", "BC"}));
                host::listSetSelection(d, kAMStartAvailable, 1);
                host::clickButton(d, kAMStartAdd);
                host::clickButton(d, host::IDOK);
            }});
    mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
    const std::string output = joined(run({"NOTE analysed"}));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    EXPECT_NE(output.find("SUBC>   Stepwise;\n"
                          "SUBC>     Enter C5*C6;\n"
                          "SUBC>     AEnter 0.150000;\n"
                          "SUBC>     ARemove 0.150000;\n"
                          "SUBC>     Force C5&\n"
                          "CONT>           C7;\n"),
              std::string::npos)
        << output;
    CmMixtureAnalysis m = mDecodeMixtureAnalysis(doe().analysis.block);
    EXPECT_EQ(m.enterTerms, (std::vector<INT4>{3}));
    EXPECT_EQ(m.forceTerms, (std::vector<INT4>{0, 2}));
    // Shown again as stored; Reset Defaults forces the linear terms again and empties the terms
    // to begin with; Cancel keeps the stored settings.
    const CmDOEObj before = doe();
    script({[](host::WindowId d) {
                host::clickButton(d, kAMTerms);
                host::clickButton(d, host::IDCANCEL);
            },
            terms,
            [](host::WindowId d) {
                EXPECT_EQ(host::listItems(d, kAMStarting), (Items{"AB"}));
                EXPECT_EQ(host::listItems(d, kAMSelected), (Items{"A:Sand", "C:Clay"}));
                host::clickButton(d, kResetDefaultsId);
                EXPECT_TRUE(host::listItems(d, kAMStarting).empty());
                EXPECT_EQ(host::listItems(d, kAMSelected), (Items{"A:Sand", "B:Silt", "C:Clay"}));
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoAnalyzeDesign(DESIGN_FAMILY_MIXTURE);
    EXPECT_TRUE(doe() == before);
}

// What the pages stored is kept with the worksheet: saved, opened and saved again by a second
// process, and opened here, the records are the same bytes and the pages show them.
TEST_F(MixturePlotPagesTest, WhatThePagesStoredSurvivesSaveAndRetrieveInASecondProcess) {
    script({[](host::WindowId d) {
                host::clickButton(d, kMPContour);
                host::clickButton(d, kMPContourSetup);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kMPContourLevels);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kPPLevelsValues);
                text(d, kPPLevelValues, "9 11 13");
                host::clickButton(d, kPPBlack);
                host::clickButton(d, host::IDOK);
            }});
    mDoContourSurfacePlot(DESIGN_FAMILY_MIXTURE);
    script({[](host::WindowId d) {
                host::clickButton(d, kMPOptions);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kPPXDefine);
                text(d, kPPXMax, "0.75");
                text(d, kPPTitle, "Kept");
                host::clickButton(d, host::IDOK);
            }});
    mDoResponseTracePlot();
    run({"NOTE plotted"});
    ASSERT_TRUE(boxes.boxes.empty());
    const CmDOEBlock contour = doe().plotBlocks.at(kMixContourRecord);
    const CmDOEBlock trace = doe().plotBlocks.at(kTracePlotRecord);
    run({"SAVE 'pages'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'pages'\nSAVE 'again'\nSTOP\n"));
    ASSERT_TRUE(fs::exists(folder / "again.KSW"));
    run({"NEW"});
    EXPECT_TRUE(doe().plotBlocks.empty());
    run({"RETRIEVE 'again'"});
    ASSERT_EQ(doe().plotBlocks.count(kMixContourRecord), 1u);
    EXPECT_EQ(doe().plotBlocks.at(kMixContourRecord), contour);
    EXPECT_EQ(doe().plotBlocks.at(kTracePlotRecord), trace);
    std::string levels, maximum;
    bool black = false;
    script({[](host::WindowId d) {
                host::clickButton(d, kMPContourSetup);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kMPContourLevels);
                host::clickButton(d, host::IDCANCEL);
            },
            [&levels, &black](host::WindowId d) {
                levels = field(d, kPPLevelValues);
                black = host::isChecked(d, kPPBlack);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::clickButton(d, kMPOptions);
                host::clickButton(d, host::IDCANCEL);
            },
            [&maximum](host::WindowId d) {
                maximum = field(d, kPPXMax);
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoContourSurfacePlot(DESIGN_FAMILY_MIXTURE);
    mDoResponseTracePlot();
    EXPECT_EQ(levels, "9 11 13");
    EXPECT_TRUE(black);
    EXPECT_EQ(maximum, "0.75");
}

// Switching the overlaid plot to process-variable axes holds the components at the first row's
// blend (the lower bounds would not sum to the total); back on component axes, at the lower bounds.
TEST(MixturePlotPagesHolds, OverlaidAxesSwitchTheComponentHolds) {
    CmDesignBlock d;
    d.present = true;
    d.type = DESIGN_SIMPLEX_CENTROID;
    d.factorCount = 3;
    d.displayUnits = UNITS_PROPORTIONS;
    d.mixtureTotals = {1.0};
    for (int i = 0; i < 3; ++i) {
        CmDesignFactor f;
        f.name = std::string(1, static_cast<char>('A' + i));
        f.low = 0.1 * i;
        f.high = 1;
        d.factors.push_back(f);
    }
    d.processVariables.resize(2);
    TraceResponses responses;
    responses.columns = {10};
    responses.name = [](INT4) { return std::string("Hardness"); };
    responses.modelProcessVars = [](INT4) { return std::vector<INT4>{0, 1}; };
    responses.firstRow = {0.7, 0.2, 0.1};
    MixPlotRecord plot;
    const auto pick = [](host::WindowId w) {
        host::clickButton(w, kMPAddAll);
        host::clickButton(w, kMPProcessAxes);
        host::clickButton(w, kMPOptions);
        host::clickButton(w, host::IDCANCEL);
    };
    host::setDialogResponder([&pick](host::WindowId w) {
        if (host::windowTitle(w) == "Overlaid Contour Plot")
            pick(w);
        else
            host::clickButton(w, host::IDCANCEL);
    });
    {
        CmMixOverlaidContourDlg dialog(d, plot, responses);
        dialog.mDoModal(0);
    }
    host::setDialogResponder({});
    host::resetDialogs();
    ASSERT_GE(plot.settings.componentHolds.size(), 3u);
    EXPECT_EQ(plot.settings.componentHolds[0], 0.7);
    EXPECT_EQ(plot.settings.componentHolds[2], 0.1);
    EXPECT_EQ(plot.settings.axis[2], 0);
}

// The contour setup over a pair of process variables holds the components at the first row's blend.
TEST(MixturePlotPagesHolds, ContourPairHoldsTheFirstRowBlend) {
    CmDesignBlock d;
    d.present = true;
    d.type = DESIGN_SIMPLEX_CENTROID;
    d.factorCount = 3;
    d.displayUnits = UNITS_PROPORTIONS;
    d.mixtureTotals = {1.0};
    for (int i = 0; i < 3; ++i) {
        CmDesignFactor f;
        f.name = std::string(1, static_cast<char>('A' + i));
        f.high = 1;
        d.factors.push_back(f);
    }
    d.processVariables.resize(2);
    d.processVariables[0].name = "X1";
    d.processVariables[1].name = "X2";
    TraceResponses responses;
    responses.columns = {10};
    responses.name = [](INT4) { return std::string("Hardness"); };
    responses.firstRow = {0.7, 0.2, 0.1};
    MixPlotRecord plot;
    plot.settings.kind = 0;
    host::setDialogResponder([](host::WindowId w) {
        host::clickButton(w, kMPPair);
        host::clickButton(w, host::IDOK);
    });
    {
        CmMixPlotSetupDlg page(d, plot, responses);
        EXPECT_TRUE(page.mDoModal(0));
    }
    host::setDialogResponder({});
    host::resetDialogs();
    EXPECT_TRUE(plot.settings.singlePair);
    EXPECT_FALSE(plot.settings.singleTriplet);
    ASSERT_GE(plot.settings.componentHolds.size(), 3u);
    EXPECT_EQ(plot.settings.componentHolds[0], 0.7);
}

// The Simplex Design Plot's three component choices are one choice, though the axis lists between
// them split the radios into groups of their own: choosing all triplets unchecks the triplet.
TEST(MixturePlotPagesHolds, SimplexComponentChoicesAreOneChoice) {
    CmDesignBlock d;
    d.present = true;
    d.type = DESIGN_SIMPLEX_CENTROID;
    d.factorCount = 4;
    d.displayUnits = UNITS_PROPORTIONS;
    d.mixtureTotals = {1.0};
    for (int i = 0; i < 4; ++i) {
        CmDesignFactor f;
        f.name = std::string(1, static_cast<char>('A' + i));
        f.high = 1;
        d.factors.push_back(f);
    }
    for (uint32_t choice : {kMPAllTriplets, kMPMatrix}) {
        MixPlotRecord plot;
        plot.settings.kind = 3;
        bool tripletLeftOn = true;
        host::setDialogResponder([choice, &tripletLeftOn](host::WindowId w) {
            host::clickButton(w, choice);
            tripletLeftOn = host::isChecked(w, kMPTriplet);
            host::clickButton(w, host::IDOK);
        });
        {
            CmSimplexPlotDlg dialog(d, plot);
            EXPECT_TRUE(dialog.mDoModal(0));
        }
        host::setDialogResponder({});
        host::resetDialogs();
        EXPECT_FALSE(tripletLeftOn) << choice;
        EXPECT_FALSE(plot.settings.singleTriplet) << choice;
        EXPECT_EQ(plot.settings.allTriplets, choice == kMPAllTriplets) << choice;
        EXPECT_EQ(plot.settings.fourPlots, choice == kMPMatrix) << choice;
    }
}
