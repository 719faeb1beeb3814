// Modify Design's "Modify factors": the recoding of factor columns after new levels, the level
// values typed for a general full factorial, the factors pages' checks and Reset Defaults, the
// choices of the Modify Design dialog (Modify factors first; Renumber design for mixtures), and on
// the worksheet: Cancel changes nothing, a new worksheet leaves the first as it was, and the
// modified design travels with its file through a second run of the program.
#include "base/missing_value.h"
#include "commands/command_registration.h"
#include "doe/core/design_block.h"
#include "doe/core/design_state.h"
#include "doe/core/factor_recode.h"
#include "doe/dialogs/design_factors_dialog.h"
#include "doe/dialogs/factorial_design_dialog.h"
#include "doe/dialogs/modify_design_dialog.h"
#include "doe/menu/doe_menu.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "support/dialog_table_cells.h"
#include "support/factorial_design_steps.h"
#include "support/test_paths.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

CmDesignFactor numeric(double low, double high) {
    CmDesignFactor f;
    f.low = low;
    f.high = high;
    return f;
}

CmDesignFactor textual(const std::string& low, const std::string& high) {
    CmDesignFactor f;
    f.text = true;
    f.lowText = low;
    f.highText = high;
    return f;
}

CmDesignFactor general(const std::string& levels, bool text = false) {
    CmDesignFactor f;
    f.text = text;
    f.levelText = levels;
    f.levelCount = 3;
    return f;
}

TEST(RecodeFactorColumn, NumbersMapLinearlyAndLevelsPlaceByPlace) {
    const double m = kMissingValue;
    struct Case {
        const char* what;
        CmDesignFactor before, after;
        bool generalFull;
        std::vector<double> in, out;
    };
    const std::vector<Case> cases = {
        {"two-level", numeric(-1, 1), numeric(100, 200), false, {-1, 1, 0, m}, {100, 200, 150, m}},
        {"axial points too", numeric(10, 20), numeric(0, 1), false, {7.5, 22.5, 15}, {-0.25, 1.25, 0.5}},
        {"general levels",
         general("1 2 3"),
         general("10 20 30"),
         true,
         {3, 1, 2, 2.5, m},
         {30, 10, 20, 2.5, m}},
        {"general, unordered", general("5 1 3"), general("50,10,30"), true, {1, 3, 5}, {10, 30, 50}},
    };
    for (const Case& c : cases) {
        FactorColumn in;
        in.numbers = c.in;
        EXPECT_EQ(mRecodeFactorColumn(c.before, c.after, c.generalFull, in).numbers, c.out) << c.what;
    }
    FactorColumn words;
    words.words = {"Low", "high ", "other", ""};
    EXPECT_EQ(mRecodeFactorColumn(textual("low", "High"), textual("Cold", "Hot"), false, words).words,
              (std::vector<std::string>{"Cold", "Hot", "other", ""}));
    words.words = {"rye", "SPELT", "wheat flour"};
    EXPECT_EQ(
        mRecodeFactorColumn(general("rye spelt \"wheat flour\"", true), general("r s w", true), true, words)
            .words,
        (std::vector<std::string>{"r", "s", "w"}));
}

TEST(SplitLevelValues, QuotesSeparatorsAndFaults) {
    struct Case {
        const char* typed;
        bool ok;
        std::vector<std::string> values;
        bool text;
        UINT4 message;
    };
    const std::vector<Case> cases = {
        {"1 2 3", true, {"1", "2", "3"}, false, 0},
        {" 10,20 , 30 ", true, {"10", "20", "30"}, false, 0},
        {"a \"b c\" d", true, {"a", "b c", "d"}, true, 0},
        {"\"1\" 2", true, {"1", "2"}, true, 0},
        {"1 2 \"3", false, {}, false, MSG_MDF_MISSING_END_QUOTE},
        {"1 2\"3", false, {}, false, MSG_MIX_LEVEL_QUOTE},
        {"\"a\"b\" c", false, {}, false, MSG_MIX_LEVEL_QUOTE},
        {"\"  \" a", false, {}, false, MSG_CUS_TEXT_LEVEL_EMPTY},
    };
    for (const Case& c : cases) {
        std::vector<std::string> values;
        bool text = false;
        UINT4 message = 0;
        EXPECT_EQ(mSplitLevelValues(c.typed, values, text, message), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_EQ(values, c.values) << c.typed;
            EXPECT_EQ(text, c.text) << c.typed;
        } else {
            EXPECT_EQ(message, c.message) << c.typed;
        }
    }
}

// A dialog run by a script of steps, one for each dialog that opens.
class ModifyFactorsDialogTest : public ::testing::Test {
protected:
    void TearDown() override { host::setDialogResponder({}); }
    void script(std::vector<std::function<void(host::WindowId)>> list) {
        steps = std::move(list);
        next = 0;
        host::setDialogResponder([this](host::WindowId d) {
            if (next < steps.size())
                steps[next++](d);
        });
    }
    static void type(host::WindowId d, uint32_t id, const std::string& text) {
        host::setWindowText(host::childById(d, id), text);
    }
    static std::string shown(host::WindowId d, uint32_t id) {
        return host::windowTitle(host::childById(d, id));
    }
    std::vector<std::function<void(host::WindowId)>> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

TEST_F(ModifyFactorsDialogTest, TheFactorsPageChecksWhatIsTypedAndResets) {
    CmDesignBlock design;
    design.type = DESIGN_FF_FULL;
    design.factors = {numeric(-1, 1), textual("low", "high")};
    design.factors[0].name = "A";
    design.factors[1].name = "Kind";
    CmDesignBlock changed = design;
    script({[](host::WindowId d) {
        EXPECT_EQ(ksxtest::shownTableColumn(d, kDFTable, kDFNameColumn), "A Kind");
        EXPECT_EQ(ksxtest::shownTableColumn(d, kDFTable, kDFLowColumn), "-1 low");
        ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Temp temp");
        host::clickButton(d, host::IDOK);
        ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Temp Kind");
        ksxtest::typeTableColumn(d, kDFTable, kDFLowColumn, "1234567890123456 low");
        host::clickButton(d, host::IDOK);
        ksxtest::typeTableColumn(d, kDFTable, kDFLowColumn, "x low");
        host::clickButton(d, host::IDOK);
        ksxtest::typeTableColumn(d, kDFTable, kDFLowColumn, "5 LOW");
        ksxtest::typeTableColumn(d, kDFTable, kDFHighColumn, "1 high");
        host::clickButton(d, host::IDOK);
        ksxtest::typeTableColumn(d, kDFTable, kDFHighColumn, "10 \"\"");
        host::clickButton(d, host::IDOK);
        ksxtest::typeTableColumn(d, kDFTable, kDFHighColumn, "10 low");
        host::clickButton(d, host::IDOK);
        EXPECT_FALSE(host::isDialogEnded(d));
        // A name left empty keeps the factor's name.
        ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Temp \"\"");
        ksxtest::typeTableColumn(d, kDFTable, kDFHighColumn, "10 \"very high\"");
        host::clickButton(d, host::IDOK);
    }});
    CmDesignFactorsDlg page(changed, nullptr);
    EXPECT_TRUE(page.mDoModal(0));
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes)
        texts.push_back(b.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "'temp' is already used for Factor A.", "123456789012345... is too long a number.",
                         "Factor levels must remain numeric.", "Low level must be less than the high level.",
                         "Text levels may not be empty.", "The levels of a factor must all differ."}));
    EXPECT_EQ(changed.factors[0].name, "Temp");
    EXPECT_EQ(changed.factors[1].name, "Kind");
    EXPECT_EQ(changed.factors[0].low, 5);
    EXPECT_EQ(changed.factors[0].high, 10);
    EXPECT_TRUE(changed.factors[1].text);
    EXPECT_EQ(changed.factors[1].highText, "very high");

    // A response-surface design's factors are numbers; Reset Defaults gives letters and -1, 1;
    // Cancel leaves the design as it was.
    boxes.boxes.clear();
    design.type = DESIGN_BOX_BEHNKEN;
    design.factors = {numeric(10, 20), numeric(1, 2), numeric(0, 5)};
    changed = design;
    script({[](host::WindowId d) {
        ksxtest::typeTableColumn(d, kDFTable, kDFLowColumn, "1 1 1");
        ksxtest::typeTableColumn(d, kDFTable, kDFHighColumn, "High 2 5");
        host::clickButton(d, host::IDOK);
        host::clickButton(d, kResetDefaultsId);
        EXPECT_EQ(ksxtest::shownTableColumn(d, kDFTable, kDFNameColumn), "A B C");
        EXPECT_EQ(ksxtest::shownTableColumn(d, kDFTable, kDFLowColumn), "-1 -1 -1");
        EXPECT_EQ(ksxtest::shownTableColumn(d, kDFTable, kDFHighColumn), "1 1 1");
        host::clickButton(d, host::IDCANCEL);
    }});
    CmDesignFactorsDlg surface(changed, nullptr);
    EXPECT_FALSE(surface.mDoModal(0));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Factors must be numeric.");
    EXPECT_EQ(changed.factors[0].low, 10);
}

TEST_F(ModifyFactorsDialogTest, TheModificationsAndTheButtonOfAMixtureDesign) {
    struct Access {
        std::vector<bool> factorsAsked;
        int renumbered = 0;
        DesignRows rows;
    } seen;
    seen.rows.stdOrder = {1, 2, 3};
    seen.rows.runOrder = {3, 1, 2};
    DesignRowsAccess access;
    access.read = [&seen](DesignRows& r) {
        r = seen.rows;
        return true;
    };
    access.write = [&seen](const DesignRows& r) {
        seen.rows = r;
        return true;
    };
    access.copyToNewWorksheet = []() { return true; };
    access.modifyFactors = [&seen](host::WindowId, bool newWorksheet) {
        seen.factorsAsked.push_back(newWorksheet);
        return true;
    };
    access.renumbered = [&seen]() {
        ++seen.renumbered;
        return true;
    };
    CmDesignBlock mixture;
    mixture.type = DESIGN_SIMPLEX_CENTROID;
    mixture.factors.resize(3);
    // Modify variables is the first choice; the new-worksheet box goes with it.
    script({[](host::WindowId d) {
        EXPECT_TRUE(host::isChecked(d, kMDModifyFactors));
        EXPECT_EQ(shown(d, kMDModifyFactors), "&Modify variables");
        EXPECT_EQ(host::childById(d, kMDAxial), 0u);
        host::clickButton(d, kMDNewWorksheet);
        host::clickButton(d, host::IDOK);
    }});
    CmModifyDesignDlg first(mixture, access);
    EXPECT_TRUE(first.mDoModal(0));
    EXPECT_EQ(seen.factorsAsked, std::vector<bool>{true});
    // Renumber design makes the button OK, Reset Defaults makes it Specify again; it renumbers
    // at once.
    script({[](host::WindowId d) {
        host::clickButton(d, kMDRenumber);
        EXPECT_EQ(shown(d, host::IDOK), "&OK");
        host::clickButton(d, kMDReplicate);
        EXPECT_EQ(shown(d, host::IDOK), "&Specify");
        host::clickButton(d, kMDRenumber);
        host::clickButton(d, kResetDefaultsId);
        EXPECT_TRUE(host::isChecked(d, kMDModifyFactors));
        EXPECT_FALSE(host::isChecked(d, kMDRenumber));
        EXPECT_EQ(shown(d, host::IDOK), "&Specify");
        host::clickButton(d, kMDRenumber);
        host::clickButton(d, host::IDOK);
    }});
    CmModifyDesignDlg second(mixture, access);
    EXPECT_TRUE(second.mDoModal(0));
    EXPECT_EQ(seen.rows.runOrder, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(seen.renumbered, 1);
    EXPECT_EQ(seen.factorsAsked.size(), 1u);
    // A factorial design says Modify factors; a page that is cancelled keeps the dialog open.
    CmDesignBlock factorial;
    factorial.type = DESIGN_GENERAL_FULL;
    factorial.factors.resize(2);
    access.modifyFactors = [&seen](host::WindowId, bool newWorksheet) {
        seen.factorsAsked.push_back(newWorksheet);
        return false;
    };
    script({[](host::WindowId d) {
        EXPECT_EQ(shown(d, kMDModifyFactors), "&Modify factors");
        EXPECT_EQ(host::childById(d, kMDFold), 0u);
        host::clickButton(d, host::IDOK);
        EXPECT_FALSE(host::isDialogEnded(d));
        host::clickButton(d, host::IDCANCEL);
    }});
    CmModifyDesignDlg third(factorial, access);
    EXPECT_FALSE(third.mDoModal(0));
    EXPECT_EQ(seen.factorsAsked, (std::vector<bool>{true, false}));
}

// On the worksheet.
class ModifyFactorsWorksheetTest : public ksxtest::CommandSessionTest {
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
    // A 2^3 design of 8 runs in standard order, factors A, B, C in C5 to C7.
    void makeDesign() {
        script(ksxtest::factorialDesignSteps(3, 1, 1, false));
        mDoCreateDesign(0);
        run({"LET K1 = 1"});
    }
    static std::string nameOf(const CmWorksheet* w, INT4 c) {
        const CmVariable* v = w->mFindVariable(c, COLUMN_VARIABLE);
        return v == nullptr ? std::string() : v->mGetName(false).str();
    }
    std::vector<std::function<void(host::WindowId)>> steps;
    std::size_t next = 0;
    ksxtest::BoxRecorder boxes;
};

const std::vector<double> kA = {-1, 1, -1, 1, -1, 1, -1, 1};

TEST_F(ModifyFactorsWorksheetTest, CancelChangesNothingAndANewWorksheetLeavesTheFirstAsItWas) {
    makeDesign();
    CmWorksheet* first = mGetCurrentWorksheet();
    ASSERT_EQ(column(5), kA);
    const CmDOEObj before = first->mGetDesign();
    // Cancel on the page, then on the dialog.
    script({[](host::WindowId d) {
                host::clickButton(d, host::IDOK);
                host::clickButton(d, host::IDCANCEL);
            },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Temp B C");
                host::clickButton(d, host::IDCANCEL);
            }});
    mDoModifyDesign();
    EXPECT_TRUE(first->mGetDesign() == before);
    EXPECT_EQ(nameOf(first, 5), "A");
    EXPECT_EQ(column(5), kA);
    // A name another column bears is refused.
    run({"NAME C9 'Yield'"});
    script({[](host::WindowId d) {
                host::clickButton(d, kMDNewWorksheet);
                host::clickButton(d, host::IDOK);
            },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Yield B C");
                host::clickButton(d, host::IDOK);
                EXPECT_FALSE(host::isDialogEnded(d));
                ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Temp B Time");
                ksxtest::typeTableColumn(d, kDFTable, kDFLowColumn, "100 -1 10");
                ksxtest::typeTableColumn(d, kDFTable, kDFHighColumn, "200 1 20");
                host::clickButton(d, host::IDOK);
            }});
    mDoModifyDesign();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("Yield"), std::string::npos) << boxes.boxes[0].text;
    CmWorksheet* second = mGetCurrentWorksheet();
    ASSERT_NE(second, first);
    EXPECT_EQ(nameOf(second, 5), "Temp");
    EXPECT_EQ(nameOf(second, 7), "Time");
    EXPECT_EQ(column(5), (std::vector<double>{100, 200, 100, 200, 100, 200, 100, 200}));
    EXPECT_EQ(column(6), (std::vector<double>{-1, -1, 1, 1, -1, -1, 1, 1}));
    EXPECT_EQ(column(7), (std::vector<double>{10, 10, 10, 10, 20, 20, 20, 20}));
    CmDesignBlock stored;
    ASSERT_TRUE(mDecodeWorksheetDesign(second->mGetDesign(), stored));
    EXPECT_EQ(stored.factors[0].name, "Temp");
    EXPECT_EQ(stored.factors[0].low, 100);
    EXPECT_EQ(stored.factors[2].high, 20);
    // The first worksheet keeps its design, names and values.
    EXPECT_TRUE(first->mGetDesign() == before);
    EXPECT_EQ(nameOf(first, 5), "A");
    const CmVariable* a = first->mFindVariable(5, COLUMN_VARIABLE);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->cmVarData.mGetNumeric(2, 1), 1.0);
}

// Across processes: the modified design is saved, read and saved again by a second run of the
// program, and read back here; it can be modified again from its new levels.
class ModifyFactorsProcessTest : public ModifyFactorsWorksheetTest {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("ksx-modify-factors-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "config");
        oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ModifyFactorsWorksheetTest::SetUp();
    }
    void TearDown() override {
        ModifyFactorsWorksheetTest::TearDown();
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

TEST_F(ModifyFactorsProcessTest, TheNewLevelsTravelWithTheFile) {
    makeDesign();
    script({[](host::WindowId d) { host::clickButton(d, host::IDOK); },
            [](host::WindowId d) {
                ksxtest::typeTableColumn(d, kDFTable, kDFNameColumn, "Temp B C");
                ksxtest::typeTableColumn(d, kDFTable, kDFLowColumn, "100 -1 -1");
                ksxtest::typeTableColumn(d, kDFTable, kDFHighColumn, "200 1 1");
                host::clickButton(d, host::IDOK);
            }});
    mDoModifyDesign();
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    run({"SAVE 'factors'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'factors'\nSAVE 'again'\nSTOP\n"));
    run({"NEW", "RETRIEVE 'again'"});
    const CmWorksheet* read = mGetCurrentWorksheet();
    CmDesignBlock stored;
    ASSERT_TRUE(mDecodeWorksheetDesign(read->mGetDesign(), stored));
    EXPECT_EQ(stored.factors[0].name, "Temp");
    EXPECT_EQ(stored.factors[0].low, 100);
    EXPECT_EQ(stored.factors[0].high, 200);
    EXPECT_EQ(nameOf(read, 5), "Temp");
    EXPECT_EQ(column(5), (std::vector<double>{100, 200, 100, 200, 100, 200, 100, 200}));
    // The page of the read design shows the new levels, and its change recodes from them.
    script({[](host::WindowId d) { host::clickButton(d, host::IDOK); },
            [](host::WindowId d) {
                EXPECT_EQ(ksxtest::shownTableColumn(d, kDFTable, kDFLowColumn), "100 -1 -1");
                ksxtest::typeTableColumn(d, kDFTable, kDFLowColumn, "0 -1 -1");
                ksxtest::typeTableColumn(d, kDFTable, kDFHighColumn, "1 1 1");
                host::clickButton(d, host::IDOK);
            }});
    mDoModifyDesign();
    EXPECT_EQ(column(5), (std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1}));
}

} // namespace
