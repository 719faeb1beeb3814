// The Taguchi dialogs end to end: Create Taguchi Design queues OADesign text that runs as typed
// text would (the same report and columns as the command typed at the console), Analyze Taguchi
// Design keeps its settings, and both objects travel with the worksheet file: saved here, opened
// and saved again by the program in a second process, and read back equal.
#include "app/hooks/hook_groups.h"
#include "base/system_fonts.h"
#include "command/cdl/cdl_command_control.h"
#include "command/cdl/cdl_registry.h"
#include "commands/command_registration.h"
#include "doe/menu/doe_menu.h"
#include "doe/taguchi/taguchi_analyze_dialog.h"
#include "doe/taguchi/taguchi_command_text.h"
#include "doe/taguchi/taguchi_design_dialog.h"
#include "doe/taguchi/taguchi_objects.h"
#include "doe/taguchi/taguchi_predict_dialog.h"
#include "files/file_commands.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "support/command_session.h"
#include "support/dialog_table_cells.h"
#include "support/test_paths.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TaguchiStateProcessTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override {
        CDLCmndDef::mReset();
        mInstallDefinitionCheckHooks();
        mRegisterCDLCommandRoutines();
        mRegisterFileCommands();
        mRegisterDataCommands();
        mRegisterBasicStatisticsCommands();
        mRegisterDesignCommands();
    }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-taguchi-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "config");
        oldFolder = fs::current_path();
        fs::current_path(folder);
        CommandSessionTest::SetUp();
        // The dialogs' tables edit their cells in the dialog font the program makes at start-up.
        mCreateDialogFont();
        host::WindowSpec spec;
        main = host::createWindow(spec);
        host::setMainWindow(main);
        host::setMessageBoxResponder([this](const host::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return host::IDOK;
        });
    }
    void TearDown() override {
        host::setDialogResponder({});
        host::setMessageBoxResponder({});
        host::setMainWindow(0);
        host::destroyWindow(main);
        CommandSessionTest::TearDown();
        CDLCmndDef::mReset();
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
    // The answers typed into the next dialog, then OK.
    static void answer(const std::vector<std::pair<uint32_t, std::string>>& fields) {
        host::setDialogResponder([fields](host::WindowId dlg) {
            for (const auto& [id, text] : fields)
                host::setWindowText(host::childById(dlg, id), text);
            host::clickButton(dlg, host::IDOK);
        });
    }
    // Create Taguchi Design through its pages: the kind of design (0 two-level to 4 mixed) and
    // the number of factors on the dialog, the row of the Designs page's list, then (when given)
    // the factors' names and the signal factor's levels on the Factors page, and OK.
    static void create(INT4 kind, INT4 n, INT4 row, const std::vector<std::string>& names = {},
                       const std::string& signal = "") {
        auto step = std::make_shared<int>(0);
        host::setDialogResponder([=](host::WindowId dlg) {
            const int at = (*step)++;
            if (at == 0) {
                host::clickButton(dlg, kTGTwoLevel + static_cast<uint32_t>(kind));
                host::listSetSelection(dlg, kTGFactorCount, n - 2);
                host::clickButton(dlg, kTGDesigns);
                if (!names.empty() || !signal.empty())
                    host::clickButton(dlg, kTGFactors);
                host::clickButton(dlg, host::IDOK);
            } else if (at == 1) {
                host::listSetSelection(dlg, kTGDesignList, row);
                if (!signal.empty())
                    host::clickButton(dlg, kTGSignal);
                host::clickButton(dlg, host::IDOK);
            } else if (at == 2) {
                for (std::size_t i = 0; i < names.size(); ++i)
                    ksxtest::typeTableCell(dlg, kTGFactorTable, kTGNameColumn, static_cast<int32_t>(i),
                                           names[i]);
                if (!signal.empty())
                    ksxtest::typeTableCell(dlg, kTGSignalTable, kTGSignalLevelsColumn, 0, signal);
                host::clickButton(dlg, host::IDOK);
            }
        });
    }
    // The report lines of a run, from its "Taguchi Orthogonal Array Design" line on.
    static std::vector<std::string> report(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& l : lines) {
            in = in || l.find("Taguchi Orthogonal Array Design") != std::string::npos;
            if (in && l.rfind("KSX >", 0) != 0)
                out.push_back(l);
        }
        return out;
    }

    fs::path folder, oldFolder;
    host::WindowId main = 0;
    std::vector<std::string> boxes;
};

TEST_F(TaguchiStateProcessTest, DialogsQueueTheCommandsAndTheSettingsTravelWithTheWorksheet) {
    // Create Taguchi Design: L9 with three named factors and a signal factor
    create(1, 3, 0, {"Temp", "Time", "Press"}, "1 2");
    mDoTaguchiDesign();
    const std::vector<std::string> fromDialog = run({"NOTE"});
    ASSERT_TRUE(design().mHasTaguchiDesign());
    CmTaguchiDesign stored;
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, stored));
    EXPECT_EQ(stored.m_i4Runs, 9);
    EXPECT_EQ(stored.m_eOADesignType, 4);
    EXPECT_TRUE(stored.m_bDynamic);
    EXPECT_EQ(stored.m_vcmFactors[2].m_strName, "Press");
    EXPECT_EQ(column(1), (std::vector<double>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(column(4), (std::vector<double>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
    const std::vector<std::string> dialogReport = report(fromDialog);
    ASSERT_FALSE(dialogReport.empty());
    EXPECT_NE(ksxtest::CommandSessionTest::joined(dialogReport).find("Signal:  Signal"), std::string::npos);

    // the same text typed gives the same report
    const std::string text = mBuildOADesignCommandText(stored);
    std::vector<std::string> typed;
    std::size_t start = 1; // after the leading line feed
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end > start && end != std::string::npos)
            typed.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    EXPECT_EQ(report(run(typed)), dialogReport);

    // Analyze Taguchi Design: two responses, storage of the S/N ratios
    run({"SET C5", "18(1)", "END", "SET C6", "18(2)", "END"});
    host::setDialogResponder([](host::WindowId dlg) {
        if (host::windowTitle(dlg) == "Analyze Taguchi Design - Storage") {
            host::clickButton(dlg, kTAStoreSN);
            host::clickButton(dlg, host::IDOK);
            return;
        }
        host::setWindowText(host::childById(dlg, 7190), "C5 C6");
        host::clickButton(dlg, kTAStorage);
        host::clickButton(dlg, host::IDOK);
    });
    mDoTaguchiAnalyze();
    ASSERT_FALSE(design().taguchiAnalysis.empty());
    CmTaguchiAnalysis analysis;
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiAnalysis, analysis));
    EXPECT_EQ(analysis.m_strResponses, "C5 C6");
    EXPECT_TRUE(analysis.m_bStoreSN);
    EXPECT_EQ(analysis.m_i4StoreCount, 1);
    EXPECT_TRUE(analysis.m_bDynamic);
    run({"NOTE"}); // the queued %ROBUST call

    const std::vector<uint8_t> designBytes = design().taguchiDesign, analysisBytes = design().taguchiAnalysis;
    run({"SAVE 'first'"});
    ASSERT_TRUE(fs::exists(folder / "first.KSW"));
    ASSERT_TRUE(runProgram("RETRIEVE 'first'\nSAVE 'second'\nSTOP\n"));
    run({"NEW"});
    EXPECT_FALSE(design().mHasTaguchiDesign());
    run({"RETRIEVE 'second'"});
    ASSERT_TRUE(design().mHasTaguchiDesign());
    EXPECT_EQ(design().taguchiDesign, designBytes);
    EXPECT_EQ(design().taguchiAnalysis, analysisBytes);

    // the dialog opens on the stored design (its Factors page on its names) and remembers the
    // analysis settings
    int opened = 0;
    host::setDialogResponder([&opened](host::WindowId dlg) {
        if (opened++ == 0) {
            EXPECT_TRUE(host::isChecked(dlg, kTGTwoLevel + 1));
            EXPECT_EQ(host::listSelection(dlg, kTGFactorCount), 1);
            host::clickButton(dlg, kTGFactors);
            host::clickButton(dlg, host::IDCANCEL);
            return;
        }
        EXPECT_EQ(ksxtest::tableCell(dlg, kTGFactorTable, kTGNameColumn, 2), "Press");
        EXPECT_EQ(ksxtest::tableCell(dlg, kTGSignalTable, kTGSignalLevelsColumn, 0), "1 2");
        host::clickButton(dlg, host::IDCANCEL);
    });
    mDoTaguchiDesign();
    EXPECT_EQ(opened, 2);
    bool storing = false;
    host::setDialogResponder([&storing](host::WindowId dlg) {
        if (host::windowTitle(dlg) == "Analyze Taguchi Design - Storage") {
            storing = host::isChecked(dlg, kTAStoreSN);
            host::clickButton(dlg, host::IDCANCEL);
            return;
        }
        EXPECT_EQ(host::windowTitle(host::childById(dlg, 7190)), "C5 C6");
        host::clickButton(dlg, kTAStorage);
        host::clickButton(dlg, host::IDCANCEL);
    });
    mDoTaguchiAnalyze();
    EXPECT_TRUE(storing);
}

TEST_F(TaguchiStateProcessTest, RefusedRequestsKeepTheDialogOpen) {
    // OK before an array was chosen asks for one and opens the Designs page; the dialog stays.
    std::vector<std::string> captions;
    host::setDialogResponder([&captions](host::WindowId dlg) {
        captions.push_back(host::windowTitle(dlg));
        if (captions.size() == 1) {
            host::clickButton(dlg, host::IDOK);
            EXPECT_FALSE(host::isDialogEnded(dlg));
        }
        host::clickButton(dlg, host::IDCANCEL);
    });
    mDoTaguchiDesign();
    EXPECT_EQ(captions, (std::vector<std::string>{"Taguchi Design", "Taguchi Design - Design"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Please specify a design.");
    EXPECT_FALSE(design().mHasTaguchiDesign());
}

} // namespace

namespace {

TEST_F(TaguchiStateProcessTest, CustomDesignsFromColumns) {
    run({"SET C1", "1 1 1 2 2 2 3 3 3", "END", "SET C2", "1 2 3 1 2 3 1 2 3", "END", "SET C3",
         "5 7 9 7 9 5 9 5 7", "END"});
    struct Case {
        const char* factors;
        const char* signal;
        bool accepted;
        const char* box;
    } cases[] = {
        {"C1", "", false, "At least two factor columns must be selected."},
        {"C1-C3", "C2", false, "Signal column already in use as a factor column."},
        {"C1 C9", "", false, "C9 is not a column in use."},
        {"C1-C2", " ", false, "Please select a signal column."},
        {"C1-C3", "", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factors);
        boxes.clear();
        host::setDialogResponder([&c](host::WindowId dlg) {
            host::setWindowText(host::childById(dlg, 7190), c.factors);
            if (*c.signal != '\0')
                host::clickButton(dlg, 7779); // a signal factor specified by column
            host::setWindowText(host::childById(dlg, 7191), c.signal);
            host::clickButton(dlg, host::IDOK);
            if (!host::isDialogEnded(dlg))
                host::clickButton(dlg, host::IDCANCEL);
        });
        EXPECT_EQ(mDoTaguchiCustom(), c.accepted);
        if (c.box != nullptr) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
        }
    }
    CmTaguchiDesign d;
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, d));
    EXPECT_TRUE(d.m_bCustom);
    EXPECT_EQ(d.m_i4FactorCount, 3);
    EXPECT_EQ(d.m_i4Runs, 9);
    EXPECT_EQ(d.m_strFactorColumns, "C1 C2 C3");
    EXPECT_EQ(d.m_vcmFactors[2].m_strLevelValues, "5 7 9");
    EXPECT_EQ(d.m_vcmFactors[2].m_strLevelCount, "3");
    // the dialog offers the texts last accepted on this worksheet
    host::setDialogResponder([](host::WindowId dlg) {
        EXPECT_EQ(host::windowTitle(host::childById(dlg, 7190)), "C1-C3");
        EXPECT_TRUE(host::isChecked(dlg, 7778)); // no signal factor
        EXPECT_FALSE(host::isWindowEnabled(host::childById(dlg, 7191)));
        host::clickButton(dlg, 10000); // Reset Defaults empties the fields
        EXPECT_EQ(host::windowTitle(host::childById(dlg, 7190)), "");
        host::clickButton(dlg, host::IDCANCEL);
    });
    EXPECT_FALSE(mDoTaguchiCustom());
}

} // namespace

namespace {

TEST_F(TaguchiStateProcessTest, TheAnalysisChecksTheDesignColumnsFirst) {
    create(0, 3, 1);
    mDoTaguchiDesign();
    run({"NOTE"});
    int shown = 0;
    host::setDialogResponder([&shown](host::WindowId dlg) {
        ++shown;
        host::clickButton(dlg, host::IDCANCEL);
    });
    boxes.clear();
    mDoTaguchiAnalyze(); // no response column yet
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("No valid response columns found."), std::string::npos);
    run({"SET C4", "1 2 3 4 5 6 7 8", "END", "ERASE C2"});
    boxes.clear();
    mDoTaguchiAnalyze();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Invalid factor column C2."), std::string::npos);
    run({"SET C2", "1 2 1 2 1 2 1 2", "END"});
    boxes.clear();
    mDoTaguchiAnalyze();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(shown, 1);
}

} // namespace

namespace {

class TaguchiPredictProcessTest : public TaguchiStateProcessTest {};

// The lines of a run from its "Predicted values" line on, without prompts.
std::vector<std::string> predictions(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : lines) {
        in = in || l.find("Predicted values") != std::string::npos;
        if (in && l.rfind("KSX >", 0) != 0 && l.rfind("SUBC>", 0) != 0)
            out.push_back(l);
    }
    return out;
}

} // namespace

TEST_F(TaguchiPredictProcessTest, PredictQueuesTheMacrosAndItsSettingsTravelWithTheWorksheet) {
    // Predict needs an analysed design.
    mDoTaguchiPredict();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Analyze the Taguchi design before predicting its results.");
    create(1, 4, 0);
    mDoTaguchiDesign();
    run({"SET C5", "18.5 16.8 21.1 20.2 16.2 18.3 20.6 17.5 20.4", "END", "SET C6",
         "21.2 17.3 21.8 17.7 21.5 18.5 21.4 20.0 18.8", "END", "SET C7",
         "20.5 20.9 20.6 19.8 21.2 17.8 16.8 21.0 19.6", "END", "SET C8",
         "19.3 18.5 19.4 20.8 21.4 17.2 19.5 20.4 18.3", "END"});
    answer({{7190, "C5-C8"}});
    mDoTaguchiAnalyze();
    run({"NOTE", "LET K1 = 1", "LET K2 = 3", "LET K3 = 1", "LET K4 = 3"});
    // the default terms are the four main effects; the new levels are given on the Levels page
    host::setDialogResponder([](host::WindowId dlg) {
        if (host::windowTitle(dlg) == "Predict Taguchi Results - Levels") {
            for (int32_t i = 0; i < 4; ++i)
                ksxtest::typeTableCell(dlg, kTPLevelTable, kTPLevelsColumn, i, "K" + std::to_string(i + 1));
            host::clickButton(dlg, host::IDOK);
            return;
        }
        host::clickButton(dlg, kTPLevels);
        host::clickButton(dlg, host::IDOK);
    });
    mDoTaguchiPredict();
    ASSERT_FALSE(design().taguchiPredict.empty()) << boxes.back();
    const std::vector<std::string> fromDialog = predictions(run({"NOTE"}));
    // the values R gives for all four factors at 1 3 1 3 (taguchi_predict_r.R)
    EXPECT_NE(
        ksxtest::CommandSessionTest::joined(fromDialog).find("30.3946    19.7833     0.2516     -0.5167"),
        std::string::npos)
        << ksxtest::CommandSessionTest::joined(fromDialog);
    ASSERT_EQ(column(9).size(), 1u);
    EXPECT_NEAR(column(9)[0], 30.3946, 1e-4);
    CmTaguchiPredict stored;
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiPredict, stored));
    EXPECT_EQ(stored.m_i4RunCount, 1);
    EXPECT_EQ(stored.m_vcmTerms.size(), 4u);
    ASSERT_EQ(stored.m_vcmVariableLevels.size(), 4u);
    EXPECT_EQ(stored.m_vcmVariableLevels[3].m_strArrayColumn, "K4");

    // The same text typed at the console gives the same predictions (the names are taken now,
    // so the typed run numbers its columns on).
    CmTaguchiDesign d;
    CmTaguchiAnalysis a;
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, d));
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiAnalysis, a));
    CmTaguchiPredict again = stored;
    TaguchiPredictContext context;
    context.lastColumnInUse = mGetCurrentWorksheet()->mGetLastColumnInUse();
    context.nextFree = [](INT4 n) { return n + 1; };
    context.prevFree = [](INT4 n) { return n - 1; };
    context.isNameTaken = [](const std::string& name) { return name.rfind("PSNRA1", 0) == 0; };
    const std::string text = mBuildPredictCommandText(d, a, again, context);
    std::vector<std::string> typed;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        typed.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    EXPECT_EQ(predictions(run(typed)), fromDialog);

    const std::vector<uint8_t> predictBytes = design().taguchiPredict;
    run({"SAVE 'predicted'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'predicted'\nSAVE 'again'\nSTOP\n"));
    run({"NEW"});
    run({"RETRIEVE 'again'"});
    EXPECT_EQ(design().taguchiPredict, predictBytes);
    std::vector<std::string> terms, levels;
    host::setDialogResponder([&terms, &levels](host::WindowId dlg) {
        const std::string caption = host::windowTitle(dlg);
        if (caption == "Predict Taguchi Results - Terms") {
            terms = host::listItems(dlg, kTPSelected);
        } else if (caption == "Predict Taguchi Results - Levels") {
            for (int32_t i = 0; i < 4; ++i)
                levels.push_back(ksxtest::tableCell(dlg, kTPLevelTable, kTPLevelsColumn, i));
        } else {
            host::clickButton(dlg, kTPTerms);
            host::clickButton(dlg, kTPLevels);
        }
        host::clickButton(dlg, host::IDCANCEL);
    });
    mDoTaguchiPredict();
    EXPECT_EQ(terms, (std::vector<std::string>{"A:A", "B:B", "C:C", "D:D"}));
    EXPECT_EQ(levels, (std::vector<std::string>{"K1", "K2", "K3", "K4"}));
}

namespace {

std::vector<std::string> texts(INT4 c) {
    std::vector<std::string> out;
    const CmVariable* v = mGetCurrentWorksheet()->mFindVariable(c, COLUMN_VARIABLE);
    if (v == nullptr || v->cmVarData.mGeteDataType() != TEXT_DATA)
        return out;
    for (INT4 r = 1; r <= v->cmVarData.mGetRowCt(); ++r) {
        CmString t;
        v->cmVarData.mGetTextString(r, 1, t);
        out.push_back(t.str());
    }
    return out;
}

void chooseUnits(uint32_t radio) {
    host::setDialogResponder([radio](host::WindowId dlg) {
        host::setCheck(dlg, 7513, radio == 7513);
        host::setCheck(dlg, 7514, radio == 7514);
        host::clickButton(dlg, host::IDOK);
    });
}

} // namespace

TEST_F(TaguchiStateProcessTest, DisplayDesignSwitchesTheFactorColumnsBetweenCodedAndUncodedUnits) {
    run({"SET C1", "10 10 20 20 30 30", "END", "SET C2", "10 20 30 10 20 30", "END"});
    const std::vector<CmString> lohi = {"Lo", "Hi", "Lo", "Hi", "Lo", "Hi"};
    mGetCurrentWorksheet()
        ->mGetVariable(3, COLUMN_VARIABLE)
        ->cmVarData.mSetTextValues(6, 1, lohi.data(), 3, true);
    answer({{7190, "C1 C2 C3"}});
    ASSERT_TRUE(mDoTaguchiCustom()) << (boxes.empty() ? std::string() : boxes.back());
    // Cancel, and the units the design already has, change nothing.
    host::setDialogResponder([](host::WindowId dlg) {
        EXPECT_TRUE(host::isChecked(dlg, 7514));
        host::clickButton(dlg, host::IDCANCEL);
    });
    mDoDisplayDesign();
    chooseUnits(7514);
    mDoDisplayDesign();
    EXPECT_EQ(column(1), (std::vector<double>{10, 10, 20, 20, 30, 30}));

    chooseUnits(7513);
    mDoDisplayDesign();
    EXPECT_EQ(column(1), (std::vector<double>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(column(2), (std::vector<double>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(column(3), (std::vector<double>{1, 2, 1, 2, 1, 2}));
    CmTaguchiDesign d;
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, d));
    EXPECT_TRUE(d.m_bCoded);

    chooseUnits(7514);
    mDoDisplayDesign();
    EXPECT_EQ(column(1), (std::vector<double>{10, 10, 20, 20, 30, 30}));
    EXPECT_EQ(column(2), (std::vector<double>{10, 20, 30, 10, 20, 30}));
    EXPECT_EQ(texts(3), (std::vector<std::string>{"Lo", "Hi", "Lo", "Hi", "Lo", "Hi"}));
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, d));
    EXPECT_FALSE(d.m_bCoded);
    EXPECT_TRUE(boxes.empty());

    // A column that no longer fits its levels is refused.
    run({"LET C1(2) = 15"});
    chooseUnits(7513);
    mDoDisplayDesign();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Design is corrupted. Factor column C1 contains the wrong number of distinct levels.");
    EXPECT_EQ(column(1), (std::vector<double>{10, 15, 20, 20, 30, 30}));
}

namespace {

// Answers the next dialogs in order, each by its own function.
void dialogs(std::vector<std::function<void(host::WindowId)>> steps) {
    auto shared = std::make_shared<std::vector<std::function<void(host::WindowId)>>>(std::move(steps));
    auto next = std::make_shared<std::size_t>(0);
    host::setDialogResponder([shared, next](host::WindowId dlg) {
        if (*next < shared->size())
            (*shared)[(*next)++](dlg);
        else
            host::clickButton(dlg, host::IDCANCEL);
    });
}

std::function<void(host::WindowId)> fill(std::vector<std::pair<uint32_t, std::string>> fields,
                                         uint32_t radio = 0) {
    return [fields, radio](host::WindowId dlg) {
        // Modify Factors: 7800 + i names factor i, 7900 + i its level values (cells of its
        // table); Add Signal: 7727 the name, 7726 the level values (cells of its table).
        const bool factorTable = host::childById(dlg, kTGFactorTable) != 0;
        const bool signalTable = host::childById(dlg, kTGSignalTable) != 0;
        for (const auto& [id, text] : fields) {
            if (factorTable && id >= 7800 && id < 8000)
                ksxtest::typeTableCell(dlg, kTGFactorTable, id < 7900 ? 1 : 2,
                                       static_cast<int32_t>(id < 7900 ? id - 7800 : id - 7900), text);
            else if (signalTable && (id == 7726 || id == 7727))
                ksxtest::typeTableCell(dlg, kTGSignalTable, id == 7727 ? 0 : 1, 0, text);
            else
                host::setWindowText(host::childById(dlg, id), text);
        }
        if (radio != 0) {
            host::setCheck(dlg, 7503, radio == 7503);
            host::setCheck(dlg, 7791, radio == 7791);
        }
        host::clickButton(dlg, host::IDOK);
        if (!host::isDialogEnded(dlg))
            host::clickButton(dlg, host::IDCANCEL);
    };
}

TEST_F(TaguchiStateProcessTest, DisplayAndModifyOpenOnlyOnAStoredDesignWhoseColumnsStillFit) {
    run({"SET C1", "1 1 1 2 2 2 3 3 3", "END", "SET C2", "1 2 3 1 2 3 1 2 3", "END", "SET C3",
         "5 7 9 7 9 5 9 5 7", "END"});
    int shown = 0;
    const auto cancelCounted = [&shown](host::WindowId dlg) {
        ++shown;
        host::clickButton(dlg, host::IDCANCEL);
    };
    host::setDialogResponder(cancelCounted);
    // no stored design: refused, no dialog, no message
    EXPECT_FALSE(mDoTaguchiDisplay());
    EXPECT_FALSE(mDoTaguchiModify());
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(boxes.empty());
    answer({{7190, "C1-C3"}});
    ASSERT_TRUE(mDoTaguchiCustom());
    host::setDialogResponder(cancelCounted);
    struct Case {
        const char* name;
        bool (*open)();
    } cases[] = {{"display", mDoTaguchiDisplay}, {"modify", mDoTaguchiModify}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown = 0;
        boxes.clear();
        EXPECT_TRUE(c.open());
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(boxes.empty());
    }
    // a factor column erased: the message, and no dialog
    run({"ERASE C3"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown = 0;
        boxes.clear();
        EXPECT_TRUE(c.open());
        EXPECT_EQ(shown, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("Invalid factor column C3"), std::string::npos) << boxes[0];
    }
}

} // namespace

TEST_F(TaguchiStateProcessTest, ModifyDesignRenamesRecodesAndAddsSignalLevels) {
    create(1, 3, 0, {"Temp", "Time", "Press"});
    mDoTaguchiDesign();
    run({"NOTE"});
    // Rename Time only and give Press level values in numbers, Temp in words.
    dialogs({fill({}, 7503), fill({{7801, "Speed"}, {7902, "10 20 30"}, {7900, "Low Med High"}})});
    mDoModifyDesign();
    CmTaguchiDesign d;
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, d));
    EXPECT_EQ(d.m_vcmFactors[1].m_strName, "Speed");
    EXPECT_EQ(d.m_vcmFactors[2].m_strLevels, "10 20 30");
    EXPECT_EQ(column(2), (std::vector<double>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(column(3), (std::vector<double>{10, 20, 30, 20, 30, 10, 30, 10, 20}));
    EXPECT_EQ(texts(1),
              (std::vector<std::string>{"Low", "Low", "Low", "Med", "Med", "Med", "High", "High", "High"}));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // a column rewritten as text keeps its name
    EXPECT_EQ(mGetCurrentWorksheet()->mFindVariable(1, COLUMN_VARIABLE)->mGetName(true).str(),
              std::string("Temp"));

    // Refusals keep the page open: a wrong number of level values, a name twice.
    dialogs({fill({}, 7503), fill({{7902, "10 20"}}), fill({}, 7503), fill({{7800, "Speed"}})});
    mDoModifyDesign();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Give 3 different level values for factor Press.");
    EXPECT_EQ(boxes[1], "Factor names must be unique.");

    // A signal factor with levels 1 2: every factor column twice, the signal in the first free column.
    dialogs({fill({}, 7791), fill({{7727, "Load"}, {7726, "1 2"}})});
    mDoModifyDesign();
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, d));
    EXPECT_TRUE(d.m_bDynamic);
    EXPECT_EQ(d.m_cmSignal.m_i4Column, 4);
    EXPECT_EQ(column(4), (std::vector<double>{1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(column(2).size(), 18u);
    EXPECT_EQ(texts(1).size(), 18u);

    // One more signal level repeats the first level's inner array; then the signal is ignored.
    dialogs({fill({}, 7791), fill({{7726, "3"}}, 7791)});
    mDoModifyDesign();
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, d));
    EXPECT_EQ(d.m_cmSignal.m_strLevelCount, "3");
    EXPECT_EQ(column(4).size(), 27u);
    EXPECT_EQ(column(3), (std::vector<double>{10, 20, 30, 20, 30, 10, 30, 10, 20, 10, 20, 30, 20, 30,
                                              10, 30, 10, 20, 10, 20, 30, 20, 30, 10, 30, 10, 20}));
    dialogs({fill({}, 7791), fill({}, 7503)});
    mDoModifyDesign();
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, d));
    EXPECT_FALSE(d.m_bDynamic);
    EXPECT_EQ(boxes.size(), 2u);

    // The modified design travels with the worksheet through a second process.
    const std::vector<uint8_t> bytes = design().taguchiDesign;
    run({"SAVE 'modified'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'modified'\nSAVE 'modified2'\nSTOP\n"));
    run({"NEW"});
    run({"RETRIEVE 'modified2'"});
    EXPECT_EQ(design().taguchiDesign, bytes);
    EXPECT_EQ(texts(1).size(), 27u);
}

TEST_F(TaguchiStateProcessTest, TheDialogsCheckThatTheFactorColumnsStillFitTheirLevels) {
    create(1, 3, 0);
    mDoTaguchiDesign();
    run({"NOTE", "SET C5", "9(1)", "END", "SET C6", "9(2)", "END"});
    // A fourth value in a three-level column.
    run({"LET C2(1) = 7"});
    boxes.clear();
    answer({{7190, "C5 C6"}});
    mDoTaguchiAnalyze();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Design is corrupted. Factor column C2 contains the wrong number of distinct levels.");
    EXPECT_TRUE(design().taguchiAnalysis.empty());
    // A value that is no level of the factor (as many distinct values as levels).
    run({"SET C2", "9 2 3 9 2 3 9 2 3", "END"});
    boxes.clear();
    mDoTaguchiAnalyze();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Design is corrupted. Invalid factor column C2.");
    run({"SET C2", "1 2 3 1 2 3 1 2 3", "END"});
    boxes.clear();
    answer({{7190, "C5 C6"}});
    mDoTaguchiAnalyze();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(design().taguchiAnalysis.empty());
}

TEST_F(TaguchiStateProcessTest, ModifyDesignIntoANewWorksheetLeavesTheFirstAsItWas) {
    create(1, 3, 0, {"Temp", "Time", "Press"});
    mDoTaguchiDesign();
    run({"NOTE"});
    CmWorksheet* first = mGetCurrentWorksheet();
    const std::vector<uint8_t> before = design().taguchiDesign;
    const std::vector<double> press = column(3);

    // An empty name is refused with its message; then Time becomes Speed and Press gets level
    // values, in a new worksheet.
    auto intoNewWorksheet = [](host::WindowId dlg) {
        host::setCheck(dlg, 7502, true);
        host::clickButton(dlg, host::IDOK);
    };
    dialogs({intoNewWorksheet, fill({{7801, ""}}), intoNewWorksheet,
             fill({{7801, "Speed"}, {7902, "10 20 30"}})});
    mDoModifyDesign();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Factor names must not be empty.");
    CmWorksheet* second = mGetCurrentWorksheet();
    ASSERT_NE(second, first);
    CmTaguchiDesign d;
    ASSERT_TRUE(mTaguchiFromBytes(design().taguchiDesign, d));
    EXPECT_EQ(d.m_vcmFactors[1].m_strName, "Speed");
    EXPECT_EQ(second->mFindVariable(2, COLUMN_VARIABLE)->mGetName(true).str(), std::string("Speed"));
    EXPECT_EQ(column(3), (std::vector<double>{10, 20, 30, 20, 30, 10, 30, 10, 20}));
    EXPECT_EQ(column(1), (std::vector<double>{1, 1, 1, 2, 2, 2, 3, 3, 3}));

    // The first worksheet keeps its columns and its design.
    EXPECT_EQ(first->mFindVariable(2, COLUMN_VARIABLE)->mGetName(true).str(), std::string("Time"));
    EXPECT_EQ(first->mGetDesign().taguchiDesign, before);
    std::vector<double> firstPress;
    const CmVariable* v = first->mFindVariable(3, COLUMN_VARIABLE);
    for (INT4 r = 1; r <= v->cmVarData.mGetRowCt(); ++r)
        firstPress.push_back(v->cmVarData.mGetNumeric(r, 1));
    EXPECT_EQ(firstPress, press);
}

TEST_F(TaguchiStateProcessTest, TheCreatePagesShowTheSavedDesignInASecondProcess) {
    // L8 with three named factors whose columns are chosen to keep AB and AC estimable
    int step = 0;
    host::setDialogResponder([&step](host::WindowId dlg) {
        switch (step++) {
        case 0:
            host::listSetSelection(dlg, kTGFactorCount, 1);
            host::clickButton(dlg, kTGDesigns);
            host::clickButton(dlg, kTGFactors);
            host::clickButton(dlg, host::IDOK);
            break;
        case 1:
            host::listSetSelection(dlg, kTGDesignList, 1);
            host::clickButton(dlg, host::IDOK);
            break;
        case 2:
            ksxtest::typeTableCell(dlg, kTGFactorTable, kTGNameColumn, 0, "Heat");
            host::clickButton(dlg, kTGToInteractions);
            host::clickButton(dlg, kTGInteractions);
            host::clickButton(dlg, host::IDOK);
            break;
        default:
            host::clickButton(dlg, kTGAddAll);
            host::doubleClickListItem(dlg, kTGSelected, 2); // BC back
            host::clickButton(dlg, host::IDOK);
            break;
        }
    });
    mDoTaguchiDesign();
    run({"NOTE"});
    ASSERT_TRUE(design().mHasTaguchiDesign());
    const std::vector<uint8_t> bytes = design().taguchiDesign;
    run({"SAVE 'pages'"});
    ASSERT_TRUE(runProgram("RETRIEVE 'pages'\nSAVE 'pages2'\nSTOP\n"));
    run({"NEW"});
    run({"RETRIEVE 'pages2'"});
    EXPECT_EQ(design().taguchiDesign, bytes);
    // the dialog and its pages open on what was chosen
    int row = -1;
    bool byInteractions = false;
    std::string name;
    std::vector<std::string> selected;
    step = 0;
    host::setDialogResponder([&](host::WindowId dlg) {
        switch (step++) {
        case 0:
            EXPECT_TRUE(host::isWindowEnabled(host::childById(dlg, kTGFactors)));
            host::clickButton(dlg, kTGDesigns);
            host::clickButton(dlg, kTGFactors);
            break;
        case 1:
            row = host::listSelection(dlg, kTGDesignList);
            break;
        case 2:
            byInteractions = host::isChecked(dlg, kTGToInteractions);
            name = ksxtest::tableCell(dlg, kTGFactorTable, kTGNameColumn, 0);
            host::clickButton(dlg, kTGInteractions);
            break;
        default:
            selected = host::listItems(dlg, kTGSelected);
            break;
        }
        host::clickButton(dlg, host::IDCANCEL);
    });
    mDoTaguchiDesign();
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(byInteractions);
    EXPECT_EQ(name, "Heat");
    EXPECT_EQ(selected, (std::vector<std::string>{"AB", "AC"}));
    EXPECT_EQ(design().taguchiDesign, bytes); // Cancel changed nothing
}
