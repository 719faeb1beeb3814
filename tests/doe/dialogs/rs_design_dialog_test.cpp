// Create Response Surface Design: the type and factor count, the Designs pages of the catalogue,
// what OK stores and the command it queues; Cancel changes nothing; the design made travels with
// the worksheet through SAVE and RETRIEVE in a second process.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_state.h"
#include "doe/core/design_utilities.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/design_factors_dialog.h"
#include "doe/dialogs/design_options_pages.h"
#include "doe/dialogs/rs_design_dialog.h"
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

class RSDesignDialogTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-rs-dialog-" + std::to_string(::getpid()));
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
    static void text(host::WindowId d, uint32_t id, const std::string& t) {
        host::setWindowText(host::childById(d, id), t);
    }
    static std::string shown(host::WindowId d, uint32_t id) {
        return host::windowTitle(host::childById(d, id));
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

// A designs page that picks catalogue entry `entry` and presses OK.
Step pickEntry(int entry, Step more = {}) {
    return [entry, more](host::WindowId d) {
        host::listSetSelection(d, kRSDesignList, entry);
        if (more)
            more(d);
        host::clickButton(d, host::IDOK);
    };
}

TEST_F(RSDesignDialogTest, TheCatalogueOfCentralCompositeDesigns) {
    // Entries per factor count, and the computed alphas of the unblocked full designs.
    const std::vector<std::pair<INT4, std::size_t>> counts = {{1, 0}, {2, 2}, {3, 3}, {4, 3},
                                                              {5, 5}, {6, 7}, {7, 0}};
    for (const auto& [k, n] : counts)
        EXPECT_EQ(mCentralCompositeDesigns(k).size(), n) << k;
    EXPECT_NEAR(mCentralCompositeDesigns(2)[0].alpha, 1.41421356, 1e-8);
    EXPECT_NEAR(mCentralCompositeDesigns(3)[0].alpha, 1.68179283, 1e-8);
    EXPECT_NEAR(mCentralCompositeDesigns(5)[2].alpha, 2.37841423, 1e-8);
    const CCCatalogueEntry last = mCentralCompositeDesigns(6).back();
    EXPECT_EQ(last.blocks, 5);
    EXPECT_EQ(last.cube, 8);
    EXPECT_EQ(last.axial, 6);
    EXPECT_NEAR(last.alpha, 2.828427, 1e-6);
    // The entries' columns end where their headings end (the access key takes no place).
    EXPECT_EQ(mCentralCompositeHeadings()[1], "&Design  Runs  Blocks   Total  Cube  Axial    Alpha");
    EXPECT_EQ(mCentralCompositeLine(mCentralCompositeDesigns(3)[1]),
              "Full      20       2       6     4      2    1.633");
    EXPECT_EQ(mCentralCompositeLine(mCentralCompositeDesigns(5)[0]),
              "Half      32       1       6     0      0    2.000");
    // Every catalogue entry is found again from a record holding it.
    for (INT4 k = 2; k <= 6; ++k) {
        const std::vector<CCCatalogueEntry> list = mCentralCompositeDesigns(k);
        for (std::size_t i = 0; i < list.size(); ++i) {
            CmDesignBlock d;
            d.type = DESIGN_CENTRAL_COMPOSITE;
            d.factorCount = static_cast<UINT2>(k);
            d.baseRuns = static_cast<UINT2>(list[i].runs);
            d.blocks = static_cast<UINT2>(list[i].blocks);
            d.halfFraction = list[i].kind == "Half";
            EXPECT_EQ(mCentralCompositeIndex(d), static_cast<INT4>(i)) << k;
        }
    }
    // Box-Behnken: 3 factors have no blocked form, 4 factors three blocks.
    EXPECT_EQ(mBoxBehnkenDesign(3).blocks, 1);
    EXPECT_EQ(mBoxBehnkenDesign(4).blocks, 3);
    EXPECT_EQ(mBoxBehnkenDesign(7).runs, 62);
    EXPECT_EQ(mBoxBehnkenDesign(8).runs, 0);
}

TEST_F(RSDesignDialogTest, SwitchingTheTypeKeepsTheNumberOfFactorsWhereBothListsHoldIt) {
    struct Case {
        bool fromBoxBehnken;
        int index;    // selected before the switch
        int expected; // selected after it
    };
    // CC 2 -> BB 3 (the first entry); BB 7 -> CC 2 (the first); 4 stays 4 both ways.
    const std::vector<Case> cases = {{false, 0, 0}, {true, 4, 0}, {false, 2, 1}, {true, 1, 2}};
    for (const Case& c : cases) {
        int after = -1;
        std::vector<std::string> items;
        script({[&c, &after, &items](host::WindowId d) {
            if (c.fromBoxBehnken) {
                host::setCheck(d, kRSBoxBehnken, true);
                host::clickButton(d, kRSBoxBehnken);
            }
            host::listSetSelection(d, kRSFactorCount, c.index);
            const uint32_t other = c.fromBoxBehnken ? kRSCentralComposite : kRSBoxBehnken;
            host::setCheck(d, other, true);
            host::clickButton(d, other);
            after = host::listSelection(d, kRSFactorCount);
            items = host::listItems(d, kRSFactorCount);
            host::clickButton(d, host::IDCANCEL);
        }});
        mDoCreateDesign(1);
        EXPECT_EQ(after, c.expected) << c.fromBoxBehnken << " " << c.index;
        EXPECT_EQ(items.front(), c.fromBoxBehnken ? "  2" : "  3");
    }
}

TEST_F(RSDesignDialogTest, OkNeedsADesignOfTheChosenTypeAndCount) {
    // OK before the Designs page, then after it but with another count chosen, then once more for
    // the count of the design chosen.
    script({[](host::WindowId d) {
                host::clickButton(d, host::IDOK);
                host::clickButton(d, kRSDesigns);
                host::listSetSelection(d, kRSFactorCount, 1);
                host::clickButton(d, host::IDOK);
                host::listSetSelection(d, kRSFactorCount, 0);
                host::clickButton(d, host::IDOK);
            },
            pickEntry(0)});
    mDoCreateDesign(1);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Please specify a design.");
    EXPECT_EQ(boxes.boxes[1].text, "Please specify a design.");
    run({});
    const CmDesignBlock d = design();
    EXPECT_EQ(d.type, DESIGN_CENTRAL_COMPOSITE);
    EXPECT_EQ(d.factorCount, 2);
    EXPECT_EQ(d.baseRuns, 13);
    EXPECT_EQ(d.blocks, 0);
    EXPECT_EQ(column(5).size(), 13u);
}

TEST_F(RSDesignDialogTest, TheDesignsPageChecksWhatIsTyped) {
    struct Case {
        uint32_t field;
        std::string typed;
        std::string message;
    };
    const std::vector<Case> cases = {
        {kRSCubeCenter, "", "Please enter a positive integer."},
        {kRSCubeCenter, "2.5", "Please enter a positive integer."},
        {kRSCubeCenter, "-1", "Please enter a positive integer."},
        {kRSAxialCenter, "x", "Please enter a positive integer or 0."},
        {kRSAlpha, "abc", "Please enter a number."},
        {kRSAlpha, "0", "Please enter a number greater than 0."},
        {kRSAlpha, "-1.5", "Please enter a number greater than 0."},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        bool stillOpen = false;
        script({[](host::WindowId d) {
                    host::listSetSelection(d, kRSFactorCount, 1);
                    host::clickButton(d, kRSDesigns);
                    host::clickButton(d, host::IDCANCEL);
                },
                [&c, &stillOpen](host::WindowId d) {
                    host::listSetSelection(d, kRSDesignList, 1);
                    host::setCheck(d, kRSCustomCenter, true);
                    host::clickButton(d, kRSCustomCenter);
                    text(d, kRSCubeCenter, "3");
                    text(d, kRSAxialCenter, "1");
                    if (c.field == kRSAlpha) {
                        host::setCheck(d, kRSCustomAlpha, true);
                        host::clickButton(d, kRSCustomAlpha);
                    }
                    text(d, c.field, c.typed);
                    host::clickButton(d, host::IDOK);
                    stillOpen = !host::isDialogEnded(d);
                    host::clickButton(d, host::IDCANCEL);
                }});
        mDoCreateDesign(1);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.typed;
        EXPECT_EQ(boxes.boxes[0].text, c.message) << c.typed;
        EXPECT_TRUE(stillOpen);
        EXPECT_FALSE(doe().mHasDesign());
    }
}

TEST_F(RSDesignDialogTest, TypedCentrePointsAlphaAndTheCommandText) {
    // A blocked 3-factor design with 2 and 1 typed centre points: 20 + 2 + 1 - 6 = 17 runs, and
    // the typed alpha is written.
    script({[](host::WindowId d) {
                host::listSetSelection(d, kRSFactorCount, 1);
                host::clickButton(d, kRSDesigns);
                host::clickButton(d, kRSFactors);
                host::clickButton(d, kRSOptions);
                host::clickButton(d, host::IDOK);
            },
            pickEntry(1,
                      [](host::WindowId d) {
                          host::setCheck(d, kRSCustomCenter, true);
                          host::clickButton(d, kRSCustomCenter);
                          text(d, kRSCubeCenter, "2");
                          text(d, kRSAxialCenter, "1");
                          host::setCheck(d, kRSCustomAlpha, true);
                          host::clickButton(d, kRSCustomAlpha);
                          text(d, kRSAlpha, "1.5");
                      }),
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "P Q R");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kDORandomize); // unchecks it
                host::clickButton(d, host::IDOK);
            }});
    mDoCreateDesign(1);
    EXPECT_TRUE(boxes.boxes.empty());
    CmDesignBlock d = design();
    EXPECT_EQ(d.runs, 17);
    EXPECT_EQ(mGetDesignRunCount(d), 17);
    EXPECT_TRUE(d.customCenterPoints);
    EXPECT_TRUE(d.customAlpha);
    EXPECT_EQ(mBuildDesignCommandTexts(d).command, "CCDesign 3;\n"
                                                   "  Center 2 1;\n"
                                                   "  Blocks 2;\n"
                                                   "  Alpha 1.5;\n"
                                                   "  SOrder 'StdOrder' 'RunOrder';\n"
                                                   "  XMatrix 'Blocks' 'P' 'Q' 'R'.\n");
    run({});
    EXPECT_EQ(column(6).size(), 17u);
    EXPECT_EQ(column(2), column(1)); // not randomised

    // The next dialog starts from this design: its page shows the typed values.
    std::string cube, axial, alpha;
    script({[](host::WindowId dlg) {
                host::clickButton(dlg, kRSDesigns);
                host::clickButton(dlg, host::IDCANCEL);
            },
            [&cube, &axial, &alpha](host::WindowId page) {
                cube = shown(page, kRSCubeCenter);
                axial = shown(page, kRSAxialCenter);
                alpha = shown(page, kRSAlpha);
                host::clickButton(page, host::IDCANCEL);
            }});
    mDoCreateDesign(1);
    EXPECT_EQ(cube, "2");
    EXPECT_EQ(axial, "1");
    EXPECT_EQ(alpha, "1.5");
}

TEST_F(RSDesignDialogTest, SixFactorsLastEntryAndTheUnblockedAndFaceCentredForms) {
    struct Case {
        int countIndex, entry;
        bool faceCentred;
        UINT2 blocks;
        UINT4 cube, axial;
        std::string centre, alphaLine;
    };
    const std::vector<Case> cases = {
        {4, 6, false, 5, 8, 6, "  Center 8 6;\n", ""},
        {0, 0, true, 0, 5, 0, "  Center 5;\n", "  Alpha 1;\n"},
    };
    for (const Case& c : cases) {
        script({[&c](host::WindowId d) {
                    host::listSetSelection(d, kRSFactorCount, c.countIndex);
                    host::clickButton(d, kRSDesigns);
                    host::clickButton(d, host::IDOK);
                },
                pickEntry(c.entry, [&c](host::WindowId d) {
                    if (c.faceCentred) {
                        host::setCheck(d, kRSFaceCentered, true);
                        host::clickButton(d, kRSFaceCentered);
                    }
                })});
        mDoCreateDesign(1);
        run({});
        const CmDesignBlock d = design();
        EXPECT_EQ(d.blocks, c.blocks);
        EXPECT_EQ(d.centerPoints, c.cube);
        EXPECT_EQ(d.starCenterPoints, c.axial);
        const std::string command = mBuildDesignCommandTexts(d).command;
        EXPECT_NE(command.find(c.centre), std::string::npos) << command;
        EXPECT_EQ(command.find("  Alpha") == std::string::npos, c.alphaLine.empty()) << command;
        if (!c.alphaLine.empty()) {
            EXPECT_NE(command.find(c.alphaLine), std::string::npos) << command;
        }
        mForgetLastDesigns();
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RSDesignDialogTest, BoxBehnkenPageBlocksAndResetDefaults) {
    std::vector<std::string> threeFactorBlocks;
    bool customEnabledAfterReset = true;
    script({[](host::WindowId d) {
                host::setCheck(d, kRSBoxBehnken, true);
                host::clickButton(d, kRSBoxBehnken);
                host::clickButton(d, kRSDesigns); // 3 factors
                host::listSetSelection(d, kRSFactorCount, 2);
                host::clickButton(d, kRSDesigns); // 5 factors
                host::clickButton(d, host::IDOK);
            },
            [&threeFactorBlocks](host::WindowId page) {
                threeFactorBlocks = host::listItems(page, kRSBBBlocks);
                host::clickButton(page, host::IDOK);
            },
            [&customEnabledAfterReset](host::WindowId page) {
                host::listSetSelection(page, kRSBBBlocks, 1);
                host::setCheck(page, kRSCustomCenter, true);
                host::clickButton(page, kRSCustomCenter);
                text(page, kRSBBCenter, "9");
                host::clickButton(page, kResetDefaultsId);
                customEnabledAfterReset = host::isWindowEnabled(host::childById(page, kRSBBCenter));
                host::listSetSelection(page, kRSBBBlocks, 1);
                host::clickButton(page, host::IDOK);
            }});
    mDoCreateDesign(1);
    EXPECT_EQ(threeFactorBlocks, (std::vector<std::string>{"  1"}));
    EXPECT_FALSE(customEnabledAfterReset);
    run({});
    const CmDesignBlock d = design();
    EXPECT_EQ(d.type, DESIGN_BOX_BEHNKEN);
    EXPECT_EQ(d.factorCount, 5);
    EXPECT_EQ(d.blocks, 2);
    EXPECT_EQ(d.centerPoints, 6u);
    EXPECT_FALSE(d.customCenterPoints);
    EXPECT_EQ(column(4).size(), 46u);
}

TEST_F(RSDesignDialogTest, CancelAndResetDefaultsLeaveTheWorksheetAlone) {
    setColumn(1, {1, 2, 3});
    // Cancel after a design was chosen on its page.
    script({[](host::WindowId d) {
                host::clickButton(d, kRSDesigns);
                host::clickButton(d, host::IDCANCEL);
            },
            pickEntry(1)});
    mDoCreateDesign(1);
    run({});
    EXPECT_FALSE(doe().mHasDesign());
    EXPECT_EQ(column(1), (std::vector<double>{1, 2, 3}));
    // Reset Defaults forgets the chosen design: OK then asks for one.
    script({[](host::WindowId d) {
                host::clickButton(d, kRSDesigns);
                host::clickButton(d, kResetDefaultsId);
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            },
            pickEntry(1)});
    mDoCreateDesign(1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Please specify a design.");
    EXPECT_FALSE(doe().mHasDesign());

    // The pages are usable only while a design of the chosen type and count is chosen; what they
    // changed goes with Cancel of the dialog.
    boxes.boxes.clear();
    script({[](host::WindowId d) {
                const auto enabled = [d](uint32_t id) {
                    return host::isWindowEnabled(host::childById(d, id));
                };
                EXPECT_FALSE(enabled(kRSFactors));
                host::clickButton(d, kRSDesigns);
                EXPECT_TRUE(enabled(kRSFactors) && enabled(kRSOptions) && enabled(kRSResults));
                host::clickButton(d, kRSFactors);
                host::clickButton(d, host::IDOK);
            },
            pickEntry(0),
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Temp Time");
                host::clickButton(d, host::IDOK);
            }});
    mDoCreateDesign(1);
    EXPECT_EQ(design().factors.at(0).name, "Temp");
    script({[](host::WindowId d) {
                EXPECT_TRUE(host::isWindowEnabled(host::childById(d, kRSFactors)));
                host::clickButton(d, kRSFactors);
                host::clickButton(d, kRSOptions);
                host::listSetSelection(d, kRSFactorCount, 1);
                host::sendMessage(d, host::WM_COMMAND, (1u << 16) | kRSFactorCount, 0);
                EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kRSFactors)));
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Heat Hours");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kDOStore);
                host::clickButton(d, host::IDOK);
            }});
    mDoCreateDesign(1);
    EXPECT_EQ(design().factors.at(0).name, "Temp");
    EXPECT_TRUE(design().storeDesign);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RSDesignDialogTest, TheDesignSurvivesSaveAndRetrieveInASecondProcess) {
    script({[](host::WindowId d) {
                host::listSetSelection(d, kRSFactorCount, 1);
                host::clickButton(d, kRSDesigns);
                host::clickButton(d, kRSFactors);
                host::clickButton(d, kRSOptions);
                host::clickButton(d, kRSResults);
                host::clickButton(d, host::IDOK);
            },
            pickEntry(2,
                      [](host::WindowId d) {
                          host::setCheck(d, kRSCustomCenter, true);
                          host::clickButton(d, kRSCustomCenter);
                          text(d, kRSCubeCenter, "5");
                          text(d, kRSAxialCenter, "0");
                          host::setCheck(d, kRSFaceCentered, true);
                          host::clickButton(d, kRSFaceCentered);
                      }),
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Temp Time Press");
                ksxtest::typeTableColumn(d, kDFTable, kDFLowColumn, "100 5 1");
                ksxtest::typeTableColumn(d, kDFTable, kDFHighColumn, "200 10 2.5");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                text(d, kDOBase, "11");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kDRSummary); // the summary and data tables
                host::clickButton(d, host::IDOK);
            }});
    mDoCreateDesign(1);
    run({"SAVE 'first'"});
    EXPECT_EQ(column(6).size(), 19u);
    ASSERT_TRUE(runProgram("RETRIEVE 'first'\nSAVE 'second'\nSTOP\n"));
    run({"NEW"});
    EXPECT_EQ(mGetDOEDesignType(mGetCurrentWorksheet(), nullptr), -1);
    run({"RETRIEVE 'second'"});
    EXPECT_EQ(mGetDOEDesignType(mGetCurrentWorksheet(), nullptr), 1);
    const CmDesignBlock d = design();
    EXPECT_EQ(d.type, DESIGN_CENTRAL_COMPOSITE);
    EXPECT_EQ(d.factorCount, 3);
    EXPECT_EQ(d.blocks, 3);
    EXPECT_EQ(d.centerPoints, 5u);
    EXPECT_EQ(d.starCenterPoints, 0u);
    EXPECT_TRUE(d.customCenterPoints);
    EXPECT_EQ(d.alpha, 1.0);
    EXPECT_EQ(d.randomSeed, 11);
    EXPECT_EQ(d.factors.at(2).name, "Press");
    EXPECT_EQ(d.factors.at(0).low, 100);
    EXPECT_EQ(d.factors.at(2).high, 2.5);
    EXPECT_TRUE(d.levelsGiven);
    EXPECT_EQ(d.printout, 3);
    EXPECT_EQ(mCentralCompositeIndex(d), 2);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RSDesignDialogTest, AnalysisSettingsSurviveSaveAndRetrieveInASecondProcess) {
    // A blocked design: its blocks enter the model.
    script({[](host::WindowId d) {
                host::clickButton(d, kRSDesigns);
                host::clickButton(d, host::IDOK);
            },
            pickEntry(1)});
    mDoCreateDesign(1);
    run({"LET C6 = 10 + 2*C4 - C5 + C4*C4 + 0.1*C1", "NAME C6 'Yield'"});
    ASSERT_EQ(column(6).size(), 14u);

    // Cancel changes neither the analysis settings nor the worksheet; a design column is refused.
    const CmDOEObj before = doe();
    script({[](host::WindowId d) {
        text(d, kAFResponses, "Yield");
        host::clickButton(d, kAFUncodedUnits);
        host::clickButton(d, host::IDCANCEL);
    }});
    mDoAnalyzeDesign(1);
    EXPECT_TRUE(doe() == before);
    script({[](host::WindowId d) {
                text(d, kAFResponses, "B");
                host::clickButton(d, host::IDOK);
                text(d, kAFResponses, "Yield");
                host::clickButton(d, kAFUncodedUnits);
                host::clickButton(d, kAFStorage);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kAFStoreFits);
                host::clickButton(d, host::IDOK);
            }});
    mDoAnalyzeDesign(1);
    const std::vector<std::string> out = run({"SAVE 'first'"});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "B is a column of the design and cannot be a response.");
    EXPECT_EQ(column(7).size(), 14u); // the fits
    std::string session;
    for (const std::string& line : out)
        session += line + "\n";
    EXPECT_NE(session.find("RSRegress 'Yield' = C4 C5 C4*C4 C5*C5 C4*C5;"), std::string::npos) << session;
    EXPECT_NE(session.find("InUnit 1 1;"), std::string::npos) << session;
    EXPECT_NE(session.find("Block C3;"), std::string::npos) << session;

    ASSERT_TRUE(runProgram("RETRIEVE 'first'\nSAVE 'second'\nSTOP\n"));
    run({"NEW"});
    run({"RETRIEVE 'second'"});
    std::string responses;
    bool coded = true, fits = false;
    script({[&responses, &coded](host::WindowId d) {
                responses = shown(d, kAFResponses);
                coded = host::isChecked(d, kAFCodedUnits);
                host::clickButton(d, kAFStorage);
                // Reset Defaults brings back coded units and no responses; Cancel keeps the settings.
                host::clickButton(d, kResetDefaultsId);
                EXPECT_TRUE(host::isChecked(d, kAFCodedUnits));
                EXPECT_EQ(shown(d, kAFResponses), "");
                host::clickButton(d, host::IDCANCEL);
            },
            [&fits](host::WindowId d) {
                fits = host::isChecked(d, kAFStoreFits);
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoAnalyzeDesign(1);
    EXPECT_EQ(responses, "Yield");
    EXPECT_FALSE(coded);
    EXPECT_TRUE(fits);
    EXPECT_EQ(mDecodeAnalysisBlock(doe().analysis.block).secondUnits, 0);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(RSDesignDialogTest, AnalyzeOfTheOtherFamilySaysThereIsNoDesign) {
    script({[](host::WindowId d) {
                host::clickButton(d, kRSDesigns);
                host::clickButton(d, host::IDOK);
            },
            pickEntry(0)});
    mDoCreateDesign(1);
    run({});
    script({[](host::WindowId d) { host::clickButton(d, host::IDCANCEL); }});
    mDoAnalyzeDesign(0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Dialog unavailable.  There is no design in this worksheet.");
}

} // namespace
