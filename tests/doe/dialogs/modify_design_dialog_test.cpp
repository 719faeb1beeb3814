// Modify Design: replicating, folding and randomizing the rows of a stored design (new block
// names and numbers, standard-order steps, centre points, seeds), the dialog and its pages on a
// design in memory, and on the worksheet: the design's columns change, Cancel changes nothing, and
// the analysis then takes responses of the new length.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/design_state.h"
#include "doe/dialogs/analyze_factorial_dialog.h"
#include "doe/dialogs/custom_design_dialog.h"
#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/modify_design_dialog.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "numeric/prob_helpers.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/factorial_design_steps.h"
#include "support/test_paths.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

DesignColumnValues numbers(std::vector<double> v) {
    DesignColumnValues c;
    c.numbers = std::move(v);
    return c;
}

DesignColumnValues texts(std::vector<std::string> v) {
    DesignColumnValues c;
    c.text = true;
    c.texts = std::move(v);
    return c;
}

std::vector<double> range(double from, double to) {
    std::vector<double> v;
    for (double x = from; x <= to; ++x)
        v.push_back(x);
    return v;
}

// A 2^2 design of 4 runs with centre point rows as given.
DesignRows smallDesign() {
    DesignRows rows;
    rows.stdOrder = {1, 2, 3, 4, 5};
    rows.runOrder = {3, 1, 2, 5, 4};
    rows.pointType = {1, 1, 1, 1, 0};
    rows.blocks = numbers({1, 1, 2, 2, 2});
    rows.factors = {numbers({-1, 1, -1, 1, 0}), numbers({-1, -1, 1, 1, 0})};
    rows.levels = {{-1, 1}, {-1, 1}};
    return rows;
}

TEST(ModifyDesignRows, ReplicatingContinuesTheOrdersAndMakesNewBlocks) {
    DesignRows rows;
    rows.stdOrder = range(1, 8);
    rows.runOrder = range(1, 8);
    rows.blocks = numbers({1, 1, 1, 1, 2, 2, 2, kMissingValue});
    rows.factors = {numbers(range(11, 18)), texts({"a", "b", "c", "d", "e", "f", "g", "h"})};
    mReplicateDesignRows(rows, 2);
    ASSERT_EQ(rows.stdOrder.size(), 24u);
    EXPECT_EQ(std::vector<double>(rows.stdOrder.begin() + 8, rows.stdOrder.end()), range(9, 24));
    EXPECT_EQ(rows.runOrder, range(1, 24));
    EXPECT_EQ(rows.blocks.numbers[8], 3);
    EXPECT_EQ(rows.blocks.numbers[12], 4);
    EXPECT_EQ(rows.blocks.numbers[15], kMissingValue);
    EXPECT_EQ(rows.blocks.numbers[16], 5);
    EXPECT_EQ(rows.blocks.numbers[20], 6);
    EXPECT_EQ(rows.factors[0].numbers[23], 18);
    EXPECT_EQ(rows.factors[1].texts[16], "a");

    // A standard order from 5 to 12 steps by its maximum, 12.
    DesignRows shifted;
    shifted.stdOrder = range(5, 12);
    shifted.runOrder = range(1, 8);
    mReplicateDesignRows(shifted, 1);
    EXPECT_EQ(shifted.stdOrder[8], 17);
}

TEST(ModifyDesignRows, NewTextBlockNames) {
    struct Case {
        std::vector<std::string> blocks;
        std::vector<std::string> added; // the names of the copied rows
    };
    const std::vector<Case> cases = {
        {{"Day1", "Day1", "Day2"}, {"NewBlock", "NewBlock", "NewBlock2"}},
        {{"Day1", "NewBlock3", "Day2"}, {"NewBlock", "NewBlock4", "NewBlock5"}},
        {{"NewBlock", "NewBlock1", ""}, {"NewBlock2", "NewBlock3", ""}},
    };
    for (const Case& c : cases) {
        DesignRows rows;
        rows.stdOrder = range(1, 3);
        rows.runOrder = range(1, 3);
        rows.blocks = texts(c.blocks);
        mReplicateDesignRows(rows, 1);
        EXPECT_EQ(std::vector<std::string>(rows.blocks.texts.begin() + 3, rows.blocks.texts.end()), c.added)
            << c.blocks[1];
    }
}

TEST(ModifyDesignRows, FoldingMirrorsFactorsButNotCentrePoints) {
    struct Case {
        int factor;
        bool coded;
        std::vector<double> a, b; // the new rows of the two factors
    };
    const std::vector<Case> cases = {
        {-1, true, {1, -1, 1, -1, 0}, {1, 1, -1, -1, 0}},
        {1, true, {-1, 1, -1, 1, 0}, {1, 1, -1, -1, 0}},
    };
    for (const Case& c : cases) {
        DesignRows rows = smallDesign();
        mFoldDesignRows(rows, c.factor, c.coded);
        ASSERT_EQ(rows.stdOrder.size(), 10u);
        EXPECT_EQ(std::vector<double>(rows.factors[0].numbers.begin() + 5, rows.factors[0].numbers.end()),
                  c.a);
        EXPECT_EQ(std::vector<double>(rows.factors[1].numbers.begin() + 5, rows.factors[1].numbers.end()),
                  c.b);
        EXPECT_EQ(rows.stdOrder[5], 6);
        EXPECT_EQ(rows.runOrder[9], 10);
        EXPECT_EQ(rows.blocks.numbers[5], 3);
        EXPECT_EQ(rows.pointType[9], 0);
    }
    // Uncoded levels 100 and 200 mirror about 150.
    DesignRows rows;
    rows.stdOrder = {1, 2};
    rows.runOrder = {1, 2};
    rows.factors = {numbers({100, 200})};
    rows.levels = {{100, 200}};
    mFoldDesignRows(rows, -1, false);
    EXPECT_EQ(rows.factors[0].numbers, (std::vector<double>{100, 200, 200, 100}));
}

TEST(ModifyDesignRows, RandomizingKeepsBlocksOnRangesOfRunOrders) {
    mExchangeRandomBase(4711);
    for (int trial = 0; trial < 5; ++trial) {
        DesignRows rows;
        rows.runOrder = range(1, 8);
        rows.blocks = numbers({1, 1, 1, 1, 2, 2, 2, 2});
        mRandomizeRunOrder(rows, -1);
        std::vector<double> first(rows.runOrder.begin(), rows.runOrder.begin() + 4);
        std::sort(first.begin(), first.end());
        EXPECT_TRUE(first == range(1, 4) || first == range(5, 8));
        std::vector<double> all = rows.runOrder;
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, range(1, 8));
    }
    // One block: only its cells change, among their own values.
    DesignRows rows;
    rows.runOrder = {5, 1, 7, 2, 8, 3};
    rows.blocks = texts({"x", "y", "x", "y", "x", "y"});
    EXPECT_EQ(mDistinctBlocks(rows.blocks), (std::vector<std::string>{"x", "y"}));
    mRandomizeRunOrder(rows, 1);
    EXPECT_EQ(rows.runOrder[0], 5);
    EXPECT_EQ(rows.runOrder[2], 7);
    EXPECT_EQ(rows.runOrder[4], 8);
    std::vector<double> y = {rows.runOrder[1], rows.runOrder[3], rows.runOrder[5]};
    std::sort(y.begin(), y.end());
    EXPECT_EQ(y, (std::vector<double>{1, 2, 3}));
}

// The dialog and its pages on a design kept in memory.
class ModifyDesignDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        host::setDialogResponder({});
        host::resetDialogs();
    }
    void script(std::vector<std::function<void(host::WindowId)>> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    DesignRowsAccess access() {
        return {[this](DesignRows& r) {
                    r = rows;
                    return true;
                },
                [this](const DesignRows& r) {
                    rows = r;
                    ++writes;
                    return true;
                },
                [this]() {
                    ++copies;
                    return copyWorks;
                },
                [this](double a) {
                    surfaceAlpha = a;
                    return true;
                },
                [this](host::WindowId, bool newWorksheet) {
                    factorsAsked.push_back(newWorksheet);
                    return factorsAccepted;
                },
                [this]() {
                    ++renumbered;
                    return true;
                }};
    }
    bool modify(const CmDesignBlock& design) {
        CmModifyDesignDlg dialog(design, access());
        return dialog.mDoModal(0);
    }
    std::vector<std::function<void(host::WindowId)>> steps;
    std::size_t next = 0;
    DesignRows rows = smallDesign();
    int writes = 0;
    int copies = 0;
    bool copyWorks = true;
    double surfaceAlpha = 0;
    std::vector<bool> factorsAsked; // the new-worksheet flag of each "Modify factors"
    bool factorsAccepted = true;
    int renumbered = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(ModifyDesignDialogTest, ASeedGivesTheSameOrderAndTheGeneratorGoesOnAsBefore) {
    CmDesignBlock design;
    design.type = DESIGN_FF_FULL;
    design.factors.resize(2);
    auto randomize = [this, &design](const std::string& seed) {
        script({[](host::WindowId d) {
                    host::clickButton(d, kMDRandomize);
                    host::clickButton(d, host::IDOK);
                },
                [seed](host::WindowId d) {
                    host::setWindowText(host::childById(d, kMDSeed), seed);
                    host::clickButton(d, host::IDOK);
                    if (!host::isDialogEnded(d))
                        host::clickButton(d, host::IDCANCEL);
                }});
        return modify(design);
    };
    mExchangeRandomBase(99);
    double expected = 0;
    mFillUniform(1, &expected);
    mExchangeRandomBase(99);
    EXPECT_TRUE(randomize("12"));
    const std::vector<double> first = rows.runOrder;
    double after = 0;
    mFillUniform(1, &after);
    EXPECT_EQ(after, expected);
    rows = smallDesign();
    EXPECT_TRUE(randomize("12"));
    EXPECT_EQ(rows.runOrder, first);
    // A seed of 0 is refused and the page stays open; nothing is written.
    writes = 0;
    EXPECT_FALSE(randomize("0"));
    EXPECT_EQ(writes, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Please enter an integer greater than or equal to 1.");
}

TEST_F(ModifyDesignDialogTest, TheModificationsOfEachKindOfDesign) {
    struct Case {
        INT4 type;
        bool textFactor;
        bool fold; // offered
    };
    const std::vector<Case> cases = {{DESIGN_FF_FULL, false, true},
                                     {DESIGN_PLACKETT_BURMAN, false, true},
                                     {DESIGN_FF_FULL, true, true},
                                     {DESIGN_CENTRAL_COMPOSITE, false, false},
                                     {DESIGN_GENERAL_FULL, false, false}};
    for (const Case& c : cases) {
        CmDesignBlock design;
        design.type = c.type;
        design.factors.resize(2);
        design.factors[1].text = c.textFactor;
        bool offered = true, blockOne = true;
        script({[&offered](host::WindowId d) {
                    offered = host::childById(d, kMDFold) != 0;
                    host::clickButton(d, kMDRandomize);
                    host::clickButton(d, host::IDOK);
                    host::clickButton(d, host::IDCANCEL);
                },
                [&blockOne](host::WindowId d) {
                    blockOne = host::isWindowEnabled(host::childById(d, kMDRandomizeBlock));
                    host::clickButton(d, host::IDCANCEL);
                }});
        EXPECT_FALSE(modify(design));
        EXPECT_EQ(offered, c.fold) << c.type;
        EXPECT_TRUE(blockOne); // two blocks
        EXPECT_EQ(writes, 0);
    }
}

TEST_F(ModifyDesignDialogTest, ANewWorksheetIsMadeOnlyWhenThePageIsAccepted) {
    CmDesignBlock design;
    design.type = DESIGN_FF_FULL;
    design.factors.resize(2);
    auto replicate = [this, &design](bool cancelPage) {
        script({[](host::WindowId d) {
                    host::clickButton(d, kMDReplicate);
                    host::clickButton(d, kMDNewWorksheet);
                    host::clickButton(d, host::IDOK);
                    if (!host::isDialogEnded(d))
                        host::clickButton(d, host::IDCANCEL);
                },
                [cancelPage](host::WindowId d) {
                    host::clickButton(d, cancelPage ? host::IDCANCEL : host::IDOK);
                }});
        return modify(design);
    };
    EXPECT_FALSE(replicate(true));
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(writes, 0);
    // A copy that cannot be made is reported and leaves the rows alone.
    copyWorks = false;
    EXPECT_FALSE(replicate(false));
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(writes, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Error modifying DOE design.");
    copyWorks = true;
    EXPECT_TRUE(replicate(false));
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(rows.stdOrder.size(), 2 * smallDesign().stdOrder.size());
}

TEST(AxialPointsTest, AlphaBlocksAndCentrePoints) {
    // A 2^2 design of four cube points and one centre point in block 1.
    DesignRows rows;
    rows.stdOrder = {1, 2, 3, 4, 5};
    rows.runOrder = {5, 4, 3, 2, 1};
    rows.pointType = {1, 1, 1, 1, 0};
    rows.blocks = numbers({1, 1, 1, 1, 1});
    rows.factors = {numbers({-1, 1, -1, 1, 0}), numbers({-1, -1, 1, 1, 0})};
    rows.levels = {{-1, 1}, {-1, 1}};
    DesignRows coded = rows;
    const double alpha = mAddAxialRows(coded, 0, 2, true);
    EXPECT_DOUBLE_EQ(alpha, std::sqrt(2.0)); // 4 cube points: 4 to the power 1/4
    EXPECT_EQ(coded.stdOrder, range(1, 11));
    EXPECT_EQ(coded.runOrder, (std::vector<double>{5, 4, 3, 2, 1, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(coded.blocks.numbers, (std::vector<double>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(coded.pointType.size(), 5u); // not lengthened
    const std::vector<double> a(coded.factors[0].numbers.begin() + 5, coded.factors[0].numbers.end());
    const std::vector<double> b(coded.factors[1].numbers.begin() + 5, coded.factors[1].numbers.end());
    EXPECT_EQ(a, (std::vector<double>{-alpha, alpha, 0, 0, 0, 0}));
    EXPECT_EQ(b, (std::vector<double>{0, 0, -alpha, alpha, 0, 0}));
    // Uncoded levels 10 and 20: face-centred axial points lie on the levels, centre points at 15.
    DesignRows uncoded = rows;
    uncoded.levels = {{10, 20}, {10, 20}};
    uncoded.blocks.text = true;
    uncoded.blocks.texts = {"NewBlock", "NewBlock", "B", "B", "B"};
    uncoded.blocks.numbers.clear();
    EXPECT_EQ(mAddAxialRows(uncoded, 1.0, 1, false), 1.0);
    EXPECT_EQ(uncoded.factors[0].numbers.back(), 15);
    EXPECT_EQ(uncoded.factors[0].numbers[5], 10);
    EXPECT_EQ(uncoded.factors[0].numbers[6], 20);
    EXPECT_EQ(uncoded.blocks.texts.back(), "NewBlock2");
}

TEST_F(ModifyDesignDialogTest, AxialPointsAreOfferedForSmallNumericTwoLevelDesigns) {
    struct Case {
        INT4 type;
        std::size_t factors;
        bool text;
        bool enabled;
    };
    const std::vector<Case> cases = {{DESIGN_FF_FULL, 2, false, true},
                                     {DESIGN_PLACKETT_BURMAN, 9, false, true},
                                     {DESIGN_FF_FULL, 10, false, false}};
    for (const Case& c : cases) {
        CmDesignBlock design;
        design.type = c.type;
        design.factors.resize(c.factors);
        bool enabled = false;
        script({[&enabled](host::WindowId d) {
            enabled = host::isWindowEnabled(host::childById(d, kMDAxial));
            host::clickButton(d, host::IDCANCEL);
        }});
        EXPECT_FALSE(modify(design));
        EXPECT_EQ(enabled, c.enabled) << c.factors;
    }
    // Custom alpha: refused when not above 0, the page stays open; then 2 with 3 centre points.
    CmDesignBlock design;
    design.type = DESIGN_FF_FULL;
    design.factors.resize(2);
    design.displayUnits = 1;
    const std::size_t n = rows.stdOrder.size();
    script({[](host::WindowId d) {
                host::clickButton(d, kMDAxial);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kMDAxialCustom);
                host::setWindowText(host::childById(d, kMDAxialAlpha), "0");
                host::clickButton(d, host::IDOK);
                EXPECT_FALSE(host::isDialogEnded(d));
                host::clickButton(d, kResetDefaultsId);
                EXPECT_FALSE(host::isWindowEnabled(host::childById(d, kMDAxialAlpha)));
                host::clickButton(d, kMDAxialCustom);
                host::setWindowText(host::childById(d, kMDAxialAlpha), "2");
                host::setWindowText(host::childById(d, kMDAxialCenter), "3");
                host::clickButton(d, host::IDOK);
            }});
    EXPECT_TRUE(modify(design));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(surfaceAlpha, 2.0);
    EXPECT_EQ(rows.stdOrder.size(), n + 4 + 3);
    EXPECT_EQ(rows.factors[0].numbers[n], -2.0);
}

// On the worksheet.
class ModifyDesignWorksheetTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mForgetLastDesigns();
    }
    void TearDown() override {
        host::setDialogResponder({});
        CommandSessionTest::TearDown();
    }
    void script(std::vector<std::function<void(host::WindowId)>> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    std::vector<std::function<void(host::WindowId)>> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(ModifyDesignWorksheetTest, ReplicateThenAnalyzeTheLongerDesign) {
    script(ksxtest::factorialDesignSteps(2, 0, 1, false));
    mDoCreateDesign(0);
    run({"LET K1 = 1"});
    ASSERT_EQ(column(5).size(), 4u);
    // Cancel on the page and then on the dialog: nothing changes.
    const CmDOEObj before = mGetCurrentWorksheet()->mGetDesign();
    script({[](host::WindowId d) {
                host::clickButton(d, kMDReplicate);
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                host::listSetSelection(d, kMDReplicates, 2);
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoModifyDesign();
    EXPECT_EQ(column(5).size(), 4u);
    EXPECT_TRUE(mGetCurrentWorksheet()->mGetDesign() == before);

    script({[](host::WindowId d) {
                host::clickButton(d, kMDReplicate);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoModifyDesign();
    EXPECT_EQ(column(1), range(1, 8));
    EXPECT_EQ(column(2), range(1, 8));
    EXPECT_EQ(column(4), (std::vector<double>{1, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(column(5), (std::vector<double>{-1, 1, -1, 1, -1, 1, -1, 1}));

    run({"LET C8 = 3 + C5 + 0.5*C6 + 0.01*C1*C1", "NAME C8 'Yield'"});
    script({[](host::WindowId d) {
        host::setWindowText(host::childById(d, kAFResponses), "Yield");
        host::clickButton(d, host::IDOK);
    }});
    mDoAnalyzeDesign(0);
    const std::vector<std::string> out = run({});
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    std::string text;
    for (const std::string& line : out)
        text += line + "\n";
    EXPECT_NE(text.find("Factorial Fit: Yield versus A, B"), std::string::npos) << text;
}

TEST_F(ModifyDesignWorksheetTest, FoldIntoANewWorksheetLeavesTheFirstAsItWas) {
    script(ksxtest::factorialDesignSteps(3, 0, 1, false));
    mDoCreateDesign(0);
    run({"LET K1 = 1"});
    CmWorksheet* first = mGetCurrentWorksheet();
    ASSERT_NE(first, nullptr);
    const std::vector<double> a = column(5), c = column(7);
    ASSERT_EQ(a.size(), 4u);
    const CmDOEObj before = first->mGetDesign();
    script({[](host::WindowId d) {
                host::clickButton(d, kMDFold);
                host::clickButton(d, kMDNewWorksheet);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoModifyDesign();
    CmWorksheet* second = mGetCurrentWorksheet();
    ASSERT_NE(second, first);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    // The new worksheet holds the folded design, the first one its design as it was.
    EXPECT_EQ(column(1), range(1, 8));
    std::vector<double> folded = a;
    for (double x : a)
        folded.push_back(-x);
    EXPECT_EQ(column(5), folded);
    EXPECT_EQ(column(7).size(), 8u);
    EXPECT_EQ(second->mGetDesign().designBlock, before.designBlock);
    EXPECT_EQ(second->mGetVariable(5, COLUMN_VARIABLE)->mGetName(false).str(), "A");
    EXPECT_TRUE(first->mGetDesign() == before);
    const CmVariable* old = first->mFindVariable(5, COLUMN_VARIABLE);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->cmVarData.mGetRowCt(), 4);
}

TEST_F(ModifyDesignWorksheetTest, AxialPointsMakeACustomCentralCompositeDesign) {
    script(ksxtest::factorialDesignSteps(3, 1, 1, false));
    mDoCreateDesign(0);
    run({"LET K1 = 1"});
    script({[](host::WindowId d) {
                host::clickButton(d, kMDAxial);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::setWindowText(host::childById(d, kMDAxialCenter), "2");
                host::clickButton(d, host::IDOK);
            }});
    mDoModifyDesign();
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    ASSERT_EQ(column(5).size(), 16u); // 8 cube points, 6 axial points, 2 centre points
    EXPECT_NEAR(column(5)[8], -std::pow(8.0, 0.25), 1e-12);
    EXPECT_EQ(column(3).size(), 8u);
    const CmDOEObj& doe = mGetCurrentWorksheet()->mGetDesign();
    ASSERT_TRUE(doe.mHasCustomDesign());
    const CmDesignBlock design = mDecodeDesignBlock(doe.designBlock);
    EXPECT_EQ(design.type, DESIGN_CENTRAL_COMPOSITE);
    EXPECT_NEAR(design.alpha, std::pow(8.0, 0.25), 1e-12);
    const CmCustomDesign custom = mDecodeCustomBlock(doe.customBlock);
    EXPECT_EQ(custom.kind, 1);
    EXPECT_EQ(custom.factorColumns, (std::vector<INT4>{5, 6, 7}));
    EXPECT_EQ(custom.pointTypeColumn, 0);

    // The longer design analyses as a response surface with its quadratic terms.
    run({"LET C8 = 3 + C5 - C6 + C5*C5 + 0.01*C1", "NAME C8 'Yield'"});
    script({[](host::WindowId d) {
        host::setWindowText(host::childById(d, kAFResponses), "Yield");
        host::clickButton(d, host::IDOK);
    }});
    mDoAnalyzeDesign(1);
    const std::vector<std::string> out = run({});
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    std::string text;
    for (const std::string& line : out)
        text += line + "\n";
    EXPECT_NE(text.find("Response Surface Regression: Yield versus A, B, C"), std::string::npos) << text;
    EXPECT_NE(text.find("A*A"), std::string::npos) << text;

    // The custom design is modified in its own columns: replicated once it has 32 rows, and the
    // blocks of the copy follow on.
    script({[](host::WindowId d) {
                EXPECT_EQ(host::childById(d, kMDFold), 0u);
                host::clickButton(d, kMDReplicate);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoModifyDesign();
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    EXPECT_EQ(column(5).size(), 32u);
    EXPECT_EQ(column(2), range(1, 32));
    EXPECT_EQ(column(4)[31], 4);
}

// Across processes: a design modified here is saved, read and saved again by a second run of
// the program, and read back here.
class ModifyDesignProcessTest : public ModifyDesignWorksheetTest {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("ksx-modify-design-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "config");
        oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ModifyDesignWorksheetTest::SetUp();
    }
    void TearDown() override {
        ModifyDesignWorksheetTest::TearDown();
        std::filesystem::current_path(oldFolder);
        std::filesystem::remove_all(folder);
    }
    bool runProgram(const std::string& input) {
        std::ofstream(folder / "in.txt") << input;
        const std::string command = "cd '" + folder.string() +
                                    "' && env -u KSX13_RESOURCES XDG_CONFIG_HOME='" +
                                    (folder / "config").string() + "' LC_ALL=C '" + ksxtest::programPath() +
                                    "' --console < in.txt > out.txt 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::filesystem::path folder, oldFolder;
};

TEST_F(ModifyDesignProcessTest, AxialPointsInANewWorksheetTravelWithItsFile) {
    script(ksxtest::factorialDesignSteps(2, 0, 1, false));
    mDoCreateDesign(0);
    run({"LET K1 = 1"});
    script({[](host::WindowId d) {
                host::clickButton(d, kMDAxial);
                host::clickButton(d, kMDNewWorksheet);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kMDAxialFace);
                host::setWindowText(host::childById(d, kMDAxialCenter), "1");
                host::clickButton(d, host::IDOK);
            }});
    mDoModifyDesign();
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    const CmDOEObj made = mGetCurrentWorksheet()->mGetDesign();
    ASSERT_TRUE(made.mHasCustomDesign());
    run({"SAVE 'axial'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'axial'\nSAVE 'again'\nSTOP\n"));
    run({"NEW", "RETRIEVE 'again'"});
    const CmDOEObj& read = mGetCurrentWorksheet()->mGetDesign();
    ASSERT_TRUE(read.mHasCustomDesign());
    const CmDesignBlock design = mDecodeDesignBlock(read.designBlock);
    EXPECT_EQ(design.type, DESIGN_CENTRAL_COMPOSITE);
    EXPECT_EQ(design.alpha, 1.0);
    EXPECT_EQ(mDecodeCustomBlock(read.customBlock).factorColumns, (std::vector<INT4>{5, 6}));
    EXPECT_EQ(column(5), (std::vector<double>{-1, 1, -1, 1, -1, 1, 0, 0, 0}));
    EXPECT_EQ(column(6), (std::vector<double>{-1, -1, 1, 1, 0, 0, -1, 1, 0}));
}

TEST_F(ModifyDesignWorksheetTest, WithoutADesignTheDialogIsUnavailable) {
    setColumn(1, {1, 2});
    script({[](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    mDoModifyDesign();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Dialog unavailable.  There is no design in this worksheet.");
}

} // namespace
