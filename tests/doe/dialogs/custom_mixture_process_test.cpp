// Define Custom Mixture Design with process variables and linear constraints: the process-variable
// columns and their checks, the Low/High page of the process variables (coded or natural units,
// text levels), the constraints typed on the Lower/Upper page, Reset Defaults and Cancel.
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/dialog_filters.h"
#include "doe/core/mixture_analysis.h"
#include "doe/core/mixture_model_queries.h"
#include "doe/dialogs/analyze_mixture_dialog.h"
#include "doe/dialogs/custom_design_dialog.h"
#include "doe/dialogs/mixture_design_dialog.h"
#include "doe/dialogs/mixture_entries.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/dialog_table_cells.h"
#include "support/test_paths.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

using Step = std::function<void(host::WindowId)>;

class CustomMixtureProcessTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override { mRegisterAllCommands(); }
    void SetUp() override {
        ksxtest::CommandSessionTest::SetUp();
        // Four blends run at both levels of C4 (20, 40) and C5 (Slow, Fast); C6 has three levels,
        // C7 is coded -1 and +1.
        setColumn(1, {0.2, 0.5, 0.1, 0.3, 0.2, 0.5, 0.1, 0.3});
        setColumn(2, {0.3, 0.25, 0.6, 0.3, 0.3, 0.25, 0.6, 0.3});
        setColumn(3, {0.5, 0.25, 0.3, 0.4, 0.5, 0.25, 0.3, 0.4});
        setColumn(4, {20, 40, 20, 40, 40, 20, 40, 20});
        run({"READ C5;", "FORMAT (A4).", "Slow", "Slow", "Fast", "Fast", "Fast", "Fast", "Slow", "Slow",
             "END"});
        setColumn(6, {1, 2, 3, 1, 2, 3, 1, 2});
        setColumn(7, {-1, 1, -1, 1, 1, -1, 1, -1});
        mGetCurrentWorksheet()->mSetVarLabel(COLUMN_VARIABLE, 4, CmString("Temp"), false, false);
        mGetCurrentWorksheet()->mSetVarLabel(COLUMN_VARIABLE, 5, CmString("Speed"), false, false);
    }
    void TearDown() override {
        host::setDialogResponder({});
        ksxtest::CommandSessionTest::TearDown();
    }
    void script(std::vector<Step> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& box : boxes.boxes)
            out.push_back(box.text);
        return out;
    }
    static void type(host::WindowId d, uint32_t id, const std::string& text) {
        host::setWindowText(host::childById(d, id), text);
    }
    static std::string shown(host::WindowId d, uint32_t id) {
        return host::windowTitle(host::childById(d, id));
    }
    static bool enabled(host::WindowId d, uint32_t id) {
        return host::isWindowEnabled(host::childById(d, id));
    }
    static const CmDOEObj& doe() { return mGetCurrentWorksheet()->mGetDesign(); }
    std::vector<Step> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(CustomMixtureProcessTest, ProcessVariablesInNaturalUnitsWithTextLevels) {
    bool inColumnOffered = true, lowHighOffered = false, codedOffered = true;
    std::string lows, highs;
    script({[&](host::WindowId d) {
                type(d, kCmxComponents, "C1-C3");
                type(d, kCmxProcess, "C4 'Speed'");
                host::clickButton(d, kCmxLowerUpper);
                inColumnOffered = enabled(d, kCmxInColumn);
                lowHighOffered = enabled(d, kCmxLowHigh);
                host::clickButton(d, kCmxLowHigh);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); },
            [&](host::WindowId d) {
                codedOffered = enabled(d, kCusCoded);
                lows = ksxtest::shownTableColumn(d, kCusLevelsTable, kCusLowColumn);
                highs = ksxtest::shownTableColumn(d, kCusLevelsTable, kCusHighColumn);
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusLowColumn, "20 Slow");
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusHighColumn, "40 Fast");
                host::clickButton(d, host::IDOK);
            }});
    ASSERT_TRUE(mDoDefineCustomDesign(2));
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(inColumnOffered);
    EXPECT_TRUE(lowHighOffered);
    EXPECT_FALSE(codedOffered);
    EXPECT_EQ(lows, "20 Fast"); // the text column's value order
    EXPECT_EQ(highs, "40 Slow");
    const CmDesignBlock design = mDecodeDesignBlock(doe().designBlock);
    ASSERT_EQ(design.processVariables.size(), 2u);
    EXPECT_FALSE(design.processVariables[0].text);
    EXPECT_EQ(design.processVariables[0].name, "Temp");
    EXPECT_DOUBLE_EQ(design.processVariables[0].low, 20);
    EXPECT_DOUBLE_EQ(design.processVariables[0].high, 40);
    EXPECT_TRUE(design.processVariables[1].text);
    EXPECT_EQ(design.processVariables[1].lowText, "Slow");
    EXPECT_EQ(design.processVariables[1].highText, "Fast");
    EXPECT_EQ(design.processUnits, 0);
    const CmCustomDesign custom = mDecodeCustomBlock(doe().customBlock);
    EXPECT_EQ(custom.processVarColumns, (std::vector<INT4>{4, 5}));
    EXPECT_EQ(custom.processVarsText, "C4 'Speed'");
    EXPECT_EQ(custom.amountColumn, 0);
    EXPECT_TRUE(custom.uncoded);
    // The text column lists its low level first, which the regression codes -1.
    const CmVariable* speed = mGetCurrentWorksheet()->mFindVariable(5, COLUMN_VARIABLE);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->cmVarData.mGetValueOrder(), ORDER_USER);
    std::vector<CmString> order;
    INT4 count = 0, width = 0;
    speed->cmVarData.mGetTextOrder(order, count, width);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0].str(), "Slow");
    // The analysis starts with the process variables in the model.
    EXPECT_EQ(mDecodeMixtureAnalysis(doe().analysis.block).modelKind, 1);
    int32_t coded = -1;
    std::memcpy(&coded, doe().analysis.block.data() + 4332, 4);
    EXPECT_EQ(coded, 0);
}

TEST_F(CustomMixtureProcessTest, CodedDataMayBeDeclaredCoded) {
    script({[](host::WindowId d) {
                type(d, kCmxComponents, "C1-C3");
                type(d, kCmxProcess, "C7");
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, kCmxLowHigh);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); },
            [](host::WindowId d) {
                host::clickButton(d, kCusCoded);
                host::setCheck(d, kCusUncoded, false);
                host::setCheck(d, kCusCoded, true);
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusLowColumn, "100");
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusHighColumn, "200");
                host::clickButton(d, host::IDOK);
            }});
    ASSERT_TRUE(mDoDefineCustomDesign(2));
    EXPECT_TRUE(texts().empty());
    const CmDesignBlock design = mDecodeDesignBlock(doe().designBlock);
    ASSERT_EQ(design.processVariables.size(), 1u);
    EXPECT_DOUBLE_EQ(design.processVariables[0].low, 100);
    EXPECT_EQ(design.processUnits, 1);
    EXPECT_FALSE(mDecodeCustomBlock(doe().customBlock).uncoded);
}

TEST_F(CustomMixtureProcessTest, TheFieldsAndTheLowHighPageRefuseWhatTheRegressionCannotTake) {
    std::string resetLows;
    script({[](host::WindowId d) {
                type(d, kCmxComponents, "C1-C3");
                type(d, kCmxProcess, "C1");
                host::clickButton(d, kCmxLowerUpper); // a component
                type(d, kCmxProcess, "C6");
                host::clickButton(d, kCmxLowerUpper); // three levels
                type(d, kCmxProcess, "C1 C2 C3 C4 C5 C6 C7 C8");
                host::clickButton(d, kCmxLowerUpper); // more than seven
                type(d, kCmxProcess, "C4 C5");
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, host::IDOK); // the text process variable has no levels yet
                host::clickButton(d, kCmxLowHigh);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); },
            [&](host::WindowId d) {
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusLowColumn,
                                         "25 Slow"); // C4's data run from 20
                host::clickButton(d, host::IDOK);
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusLowColumn, "20 Slow");
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusHighColumn, "40 Slow");
                host::clickButton(d, host::IDOK);
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusHighColumn, "40 Medium");
                host::clickButton(d, host::IDOK);
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusLowColumn, "20 5");
                host::clickButton(d, host::IDOK);
                host::clickButton(d, kResetDefaultsId);
                resetLows = ksxtest::shownTableColumn(d, kCusLevelsTable, kCusLowColumn);
                host::clickButton(d, host::IDCANCEL);
            }});
    EXPECT_FALSE(mDoDefineCustomDesign(2));
    EXPECT_EQ(texts(),
              (std::vector<std::string>{
                  "Columns selected as component variables may not be used as process variables or amount "
                  "variables.",
                  "Process variables must contain exactly two levels.",
                  "The maximum number of columns that can be selected is 7.",
                  "Low and high process variable levels must be specified.",
                  "In an uncoded design, the numeric process variable values cannot be modified.",
                  "Low and high levels for a text process variable cannot be the same.",
                  "A text process variable value must be one of the original two values in the column.",
                  "Process variable value must be text.",
              }));
    EXPECT_EQ(resetLows, "20 Fast");
    // Cancel leaves the worksheet as it was.
    EXPECT_FALSE(doe().mHasCustomDesign());
    EXPECT_NE(mGetCurrentWorksheet()->mFindVariable(5, COLUMN_VARIABLE)->cmVarData.mGetValueOrder(),
              ORDER_USER);
}

TEST_F(CustomMixtureProcessTest, ConstraintsTypedOnTheLowerUpperPageAreStoredWithTheDesign) {
    std::string reopened;
    bool linearOffered = false;
    script({[](host::WindowId d) {
                type(d, kCmxComponents, "C1-C3");
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, host::IDOK);
            },
            [&](host::WindowId d) {
                linearOffered = enabled(d, kCmxLinear);
                host::clickButton(d, kCmxLinear);
                host::clickButton(d, kCmxStoreParameters);
                host::setCheck(d, kCmxStoreParameters, true);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kMixConstraintTable, 1, "\"\" 1 1 \"\" \"\"");
                host::clickButton(d, host::IDOK); // no bound
                ksxtest::typeTableColumn(d, kMixConstraintTable, 1, "0.3 1 1 \"\" 0.9");
                ksxtest::typeTableColumn(d, kMixConstraintTable, 3, "\"\" \"\" 1 -1 0.4");
                host::clickButton(d, host::IDOK);
            },
            [&](host::WindowId d) {
                // Opened again: the constraints typed before, and Cancel keeps them.
                host::clickButton(d, kCmxLinear);
                host::clickButton(d, host::IDOK);
            },
            [&](host::WindowId d) {
                reopened = ksxtest::shownTableColumn(d, kMixConstraintTable, 2);
                host::clickButton(d, host::IDCANCEL);
            }});
    ASSERT_TRUE(mDoDefineCustomDesign(2));
    EXPECT_TRUE(linearOffered);
    EXPECT_EQ(texts(), (std::vector<std::string>{"A lower or upper bound must be specified."}));
    EXPECT_EQ(reopened, "\"\" \"\" 1 -1 0.4");
    const CmDesignBlock design = mDecodeDesignBlock(doe().designBlock);
    ASSERT_EQ(design.constraints.size(), 2u);
    EXPECT_DOUBLE_EQ(design.constraints[0].lower, 0.3);
    EXPECT_EQ(design.constraints[1].coefficients, (std::vector<double>{0, 1, -1}));
    const CmCustomDesign custom = mDecodeCustomBlock(doe().customBlock);
    ASSERT_EQ(custom.linearColumns.size(), 2u);
    EXPECT_EQ(column(custom.linearColumns[0]), (std::vector<double>{0.3, 1, 1, 0, 0.9}));
}

TEST_F(CustomMixtureProcessTest, MoreThanTenComponentsTakeNoConstraints) {
    for (INT4 c = 1; c <= 12; ++c)
        setColumn(c, std::vector<double>(4, 0.125 - 0.0625 * (c % 2 == 0 ? 1 : -1) * (c <= 4 ? 1 : 0)));
    bool linearOffered = true;
    script({[](host::WindowId d) {
                type(d, kCmxComponents, "C1-C12");
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, host::IDCANCEL);
            },
            [&](host::WindowId d) {
                linearOffered = enabled(d, kCmxLinear);
                host::clickButton(d, host::IDCANCEL);
            }});
    EXPECT_FALSE(mDoDefineCustomDesign(2));
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(linearOffered);
}

TEST_F(CustomMixtureProcessTest, ConstraintsFollowTheirComponentsColumns) {
    script({[](host::WindowId d) {
                type(d, kCmxComponents, "C1-C3");
                host::clickButton(d, kCmxLowerUpper);
                type(d, kCmxComponents, "C3 C2 C1");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kCmxLinear);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kMixConstraintTable, 1, "0.3 1 2 \"\" 0.9");
                ksxtest::typeTableColumn(d, kMixConstraintTable, 2, "\"\" \"\" \"\" 1 0.5");
                host::clickButton(d, host::IDOK);
            }});
    ASSERT_TRUE(mDoDefineCustomDesign(2));
    const CmDesignBlock design = mDecodeDesignBlock(doe().designBlock);
    ASSERT_EQ(design.constraints.size(), 2u);
    EXPECT_EQ(design.constraints[0].coefficients, (std::vector<double>{0, 2, 1}));
    EXPECT_EQ(design.constraints[1].coefficients, (std::vector<double>{1, 0, 0}));
    EXPECT_DOUBLE_EQ(design.constraints[1].upper, 0.5);
}

TEST_F(CustomMixtureProcessTest, TheVariableListServesTheFieldWithTheFocus) {
    std::vector<std::string> forProcess, forComponents;
    std::string process;
    bool lowHighAfterSelect = false, lowHighAfterLeaving = true;
    script({[&](host::WindowId d) {
                type(d, kCmxComponents, "C1-C3");
                host::clickButton(d, kCmxDesigns); // the checks read the components
                host::setFocus(host::childById(d, kCmxProcess));
                forProcess = host::listItems(d, kCusVarList);
                host::setFocus(host::childById(d, kCusVarList));
                host::listSelectItemRange(d, kCusVarList, 1, 1, true); // C5 Speed, a text column
                host::clickButton(d, kCusSelect);
                process = shown(d, kCmxProcess);
                lowHighAfterSelect = enabled(d, kCmxLowHigh);
                host::setFocus(host::childById(d, kCmxProcess));
                type(d, kCmxProcess, "");
                host::setFocus(host::childById(d, kCmxComponents)); // leaving the field reads it
                lowHighAfterLeaving = enabled(d, kCmxLowHigh);
                forComponents = host::listItems(d, kCusVarList);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDCANCEL); }});
    EXPECT_FALSE(mDoDefineCustomDesign(2));
    EXPECT_EQ(forProcess, (std::vector<std::string>{"C4     Temp", "C5     Speed", "C6     ", "C7     "}));
    EXPECT_EQ(process, "Speed"); // a name quoted only when it needs it
    EXPECT_TRUE(lowHighAfterSelect);
    EXPECT_FALSE(lowHighAfterLeaving);
    EXPECT_EQ(forComponents, (std::vector<std::string>{"C1     ", "C2     ", "C3     ", "C4     Temp",
                                                       "C6     ", "C7     "}));
}

TEST_F(CustomMixtureProcessTest, AFieldIsReadAsItLosesTheFocusAndComplainsAfterwards) {
    std::size_t boxesInFocusChange = 99, boxesAfter = 99, boxesAfterCancel = 99;
    std::vector<std::string> forComponents;
    script({[&](host::WindowId d) {
        const auto focus = [d](uint32_t id) { host::setFocus(host::childById(d, id)); };
        focus(kCmxComponents);
        type(d, kCmxComponents, "C1-C3");
        focus(kCmxProcess);
        type(d, kCmxProcess, "Temp Nothing");
        focus(kCmxComponents);
        boxesInFocusChange = boxes.boxes.size();
        host::dispatchPostedMessages(d);
        boxesAfter = boxes.boxes.size();
        // Read without complaint, the process variable leaves the components' list.
        focus(kCmxProcess);
        type(d, kCmxProcess, "Temp");
        focus(kCmxComponents);
        forComponents = host::listItems(d, kCusVarList);
        // On the way to Cancel nothing is said.
        type(d, kCmxComponents, "Nothing");
        focus(host::IDCANCEL);
        host::dispatchPostedMessages(d);
        boxesAfterCancel = boxes.boxes.size();
        host::clickButton(d, host::IDCANCEL);
    }});
    EXPECT_FALSE(mDoDefineCustomDesign(2));
    EXPECT_EQ(boxesInFocusChange, 0u);
    EXPECT_EQ(boxesAfter, 1u);
    EXPECT_EQ(boxesAfterCancel, 1u);
    EXPECT_EQ(forComponents,
              (std::vector<std::string>{"C1     ", "C2     ", "C3     ", "C6     ", "C7     "}));
}

TEST_F(CustomMixtureProcessTest, TheTotalOfTheBoundsIsReadAsItLosesTheFocus) {
    // Amounts of two totals (10 and 20) in C12.
    setColumn(9, {2, 5, 1, 6, 2, 5, 1, 6});
    setColumn(10, {3, 5, 6, 4, 3, 5, 6, 4});
    setColumn(11, {5, 10, 3, 10, 5, 10, 3, 10});
    setColumn(12, {10, 20, 10, 20, 10, 20, 10, 20});
    bool totalOffered = false;
    std::size_t boxesInFocusChange = 99, boxesAfter = 99, boxesAfterCancel = 99;
    std::string selected;
    script({[&](host::WindowId d) {
                type(d, kCmxComponents, "C9-C11");
                host::clickButton(d, kCmxInColumn);
                type(d, kCmxAmountField, "C12");
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, host::IDCANCEL);
            },
            [&](host::WindowId d) {
                const auto focus = [d](uint32_t id) { host::setFocus(host::childById(d, id)); };
                totalOffered = enabled(d, kCmxTotal);
                focus(kCmxTotal);
                type(d, kCmxTotal, "abc");
                focus(kCmxBoundsTable);
                boxesInFocusChange = boxes.boxes.size();
                host::dispatchPostedMessages(d);
                boxesAfter = boxes.boxes.size();
                int start = -1, length = -1;
                host::editSelection(d, kCmxTotal, start, length);
                selected = shown(d, kCmxTotal)
                               .substr(static_cast<std::size_t>(std::max(start, 0)),
                                       static_cast<std::size_t>(std::max(length, 0)));
                // On the way to Cancel nothing is said.
                focus(kCmxTotal);
                focus(host::IDCANCEL);
                host::dispatchPostedMessages(d);
                boxesAfterCancel = boxes.boxes.size();
                host::clickButton(d, host::IDCANCEL);
            }});
    EXPECT_FALSE(mDoDefineCustomDesign(2));
    EXPECT_TRUE(totalOffered);
    EXPECT_EQ(boxesInFocusChange, 0u);
    EXPECT_EQ(boxesAfter, 1u);
    EXPECT_EQ(selected, "abc");
    EXPECT_EQ(boxesAfterCancel, 1u);
    EXPECT_EQ(texts().front(), "Please enter a number.");
}

TEST_F(CustomMixtureProcessTest, ResetDefaultsEmptiesTheFieldsAndForgetsTheLevels) {
    std::string components = "x", process = "x";
    bool inColumnOffered = false, lowHighOffered = true, processOffered = false;
    script({[&](host::WindowId d) {
                type(d, kCmxComponents, "C1-C3");
                type(d, kCmxProcess, "C5");
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, kCmxLowHigh);
                host::clickButton(d, kResetDefaultsId);
                components = shown(d, kCmxComponents);
                process = shown(d, kCmxProcess);
                inColumnOffered = enabled(d, kCmxInColumn);
                lowHighOffered = enabled(d, kCmxLowHigh);
                processOffered = enabled(d, kCmxProcess);
                // The bounds and levels given before the reset count no more.
                type(d, kCmxComponents, "C1-C3");
                type(d, kCmxProcess, "C5");
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); }});
    EXPECT_FALSE(mDoDefineCustomDesign(2));
    EXPECT_EQ(components, "");
    EXPECT_EQ(process, "");
    EXPECT_TRUE(inColumnOffered);
    EXPECT_FALSE(lowHighOffered);
    EXPECT_TRUE(processOffered);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Lower and upper component bounds must be specified."}));
    EXPECT_FALSE(doe().mHasCustomDesign());
}

TEST_F(CustomMixtureProcessTest, AnOKThatFailsLateChangesNoColumn) {
    script({[](host::WindowId d) {
                type(d, kCmxComponents, "C1-C3");
                type(d, kCmxProcess, "C5");
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, kCmxLowHigh);
                host::clickButton(d, kCmxDesigns);
                // The point-type column named on the Designs page is spoilt before OK.
                setColumn(6, {1, 2, 9, 1, 2, 3, 1, 2});
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) { host::clickButton(d, host::IDOK); },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusLowColumn, "Slow");
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusHighColumn, "Fast");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kCmxPtColumn);
                type(d, kCusCenterField, "C6");
                host::clickButton(d, host::IDOK);
            }});
    EXPECT_FALSE(mDoDefineCustomDesign(2));
    EXPECT_EQ(texts(), (std::vector<std::string>{"The point type column is not valid."}));
    EXPECT_NE(mGetCurrentWorksheet()->mFindVariable(5, COLUMN_VARIABLE)->cmVarData.mGetValueOrder(),
              ORDER_USER);
    EXPECT_FALSE(doe().mHasCustomDesign());
}

// The design saved here is opened and saved again by the program in a second process.
class CustomMixtureSecondProcessTest : public CustomMixtureProcessTest {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("ksx-custom-mixture-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "config");
        oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        CustomMixtureProcessTest::SetUp();
    }
    void TearDown() override {
        CustomMixtureProcessTest::TearDown();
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

TEST_F(CustomMixtureSecondProcessTest, ProcessVariablesAndConstraintsTravelWithTheWorksheet) {
    script({[](host::WindowId d) {
                type(d, kCmxComponents, "C1-C3");
                type(d, kCmxProcess, "C4 C5");
                host::clickButton(d, kCmxLowerUpper);
                host::clickButton(d, kCmxLowHigh);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                host::clickButton(d, kCmxLinear);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kMixConstraintTable, 1, "\"\" 1 1 \"\" 0.8");
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusLowColumn, "20 Slow");
                ksxtest::typeTableColumn(d, kCusLevelsTable, kCusHighColumn, "40 Fast");
                host::clickButton(d, host::IDOK);
            }});
    ASSERT_TRUE(mDoDefineCustomDesign(2));
    run({"SAVE 'first'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'first'\nSAVE 'second'\nSTOP\n"));
    run({"NEW"});
    EXPECT_FALSE(doe().mHasCustomDesign());
    run({"RETRIEVE 'second'"});
    ASSERT_TRUE(doe().mHasCustomDesign());
    const CmCustomDesign custom = mDecodeCustomBlock(doe().customBlock);
    EXPECT_EQ(custom.processVarColumns, (std::vector<INT4>{4, 5}));
    EXPECT_EQ(custom.processVarsText, "C4 C5");
    const CmDesignBlock design = mDecodeDesignBlock(doe().designBlock);
    ASSERT_EQ(design.processVariables.size(), 2u);
    EXPECT_EQ(design.processVariables[1].lowText, "Slow");
    ASSERT_EQ(design.constraints.size(), 1u);
    EXPECT_DOUBLE_EQ(design.constraints[0].upper, 0.8);
    const CmVariable* speed = mGetCurrentWorksheet()->mFindVariable(5, COLUMN_VARIABLE);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->cmVarData.mGetValueOrder(), ORDER_USER);

    // Analyze Mixture Design opens with the process variables in the model; Cancel changes
    // nothing.
    const CmDOEObj before = doe();
    bool withProcess = false, offered = false;
    script({[&](host::WindowId d) {
        withProcess = host::isChecked(d, kAMWithProcess);
        offered = enabled(d, kAMWithProcess);
        host::clickButton(d, host::IDCANCEL);
    }});
    mDoAnalyzeMixtureDesign();
    EXPECT_TRUE(withProcess);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(doe() == before);
}

TEST(CustomMixtureTerms, ProcessVariableAndAmountTermsUseTheNamedColumns) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = DESIGN_SIMPLEX_CENTROID;
    d.factorCount = 2;
    d.factors.resize(2);
    d.customFactorColumns = {4, 2};
    d.processVariables.resize(1);
    d.customProcessVarColumns = {9};
    const std::vector<MixtureTerm> terms = mListMixtureTerms(d, 1, 1, 1, 1, false);
    const auto crossed = std::find_if(terms.begin(), terms.end(),
                                      [](const MixtureTerm& t) { return t.chosen && t.columns.size() == 2; });
    ASSERT_NE(crossed, terms.end());
    EXPECT_EQ(crossed->columns, (std::vector<INT4>{4, 9}));
    EXPECT_TRUE(mIsDesignColumn(d, 9));
    d.processVariables.clear();
    d.mixtureTotals = {10, 20};
    d.customAmountColumn = 7;
    EXPECT_EQ(mMixtureAmountColumn(d), 7);
    EXPECT_TRUE(mIsDesignColumn(d, 7));
    EXPECT_FALSE(mIsDesignColumn(d, 8));
}

TEST(CustomMixtureRecord, ProcessVariablesAndTheAmountColumnKeepTheirPlaces) {
    CmCustomDesign c;
    c.kind = 2;
    c.factorColumns = {1, 2, 3};
    c.processVarColumns = {4, 5};
    c.amountColumn = 9;
    c.processVarsText = "C4 'Speed'";
    const CmDOEBlock b = mEncodeCustomBlock(c, CmDOEBlock{});
    int32_t at = 0;
    std::memcpy(&at, b.data() + 2828, 4);
    EXPECT_EQ(at, 5);
    std::memcpy(&at, b.data() + 2852, 4);
    EXPECT_EQ(at, 9);
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + 2856), "C4 'Speed'");
    const CmCustomDesign back = mDecodeCustomBlock(b);
    EXPECT_EQ(back.processVarColumns, c.processVarColumns);
    EXPECT_EQ(back.amountColumn, 9);
    EXPECT_EQ(back.processVarsText, c.processVarsText);
}

} // namespace
