// The Subset Worksheet dialog headless: the text it queues for each way of choosing rows, the
// remembered settings, Reset Defaults, the refusals that keep it open, the column chooser for
// columns of unequal length, and the queued text running as SUBSET.
#include "commands/command_registration.h"
#include "data/manip/subset_dialog.h"

#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "support/box_recorder.h"
#include "support/data_session_fixture.h"
#include "worksheet/worksheet.h"

#include <functional>
#include <map>

namespace {

using host::WindowId;

class SubsetDialogTest : public DataSessionTest {
protected:
    void SetUp() override {
        DataSessionTest::SetUp();
        mResetSubsetSettings();
        mPendingCommandSlot(2).reset();
        setNumbers(1, {1, 2, 3, 4});
        setNumbers(2, {10, 20, 30, 40});
        host::setDialogResponder([this](WindowId dialog) {
            const std::string name = host::dialogTemplate(dialog);
            auto it = script.find(name);
            if (it == script.end() || !it->second) {
                host::endDialog(dialog, host::IDCANCEL);
                return;
            }
            it->second(dialog);
        });
    }
    void TearDown() override {
        host::setDialogResponder({});
        mPendingCommandSlot(2).reset();
        DataSessionTest::TearDown();
    }
    static void click(WindowId dialog, UINT4 id) {
        host::sendMessage(dialog, host::WM_COMMAND, static_cast<host::WPARAM>(id), 0);
    }
    static void setText(WindowId dialog, UINT4 id, const std::string& t) {
        host::setWindowText(host::childById(dialog, id), t);
    }
    static std::string text(WindowId dialog, UINT4 id) {
        return host::windowTitle(host::childById(dialog, id));
    }
    static std::string queued() { return mPendingCommandSlot(2) ? *mPendingCommandSlot(2) : ""; }

    // Whether a message box showed the text and the session did not.
    bool boxed(const ksxtest::BoxRecorder& recorder, const std::string& text) const {
        for (const auto& box : recorder.boxes)
            if (box.text == text)
                return !shows(text);
        return false;
    }

    std::map<std::string, std::function<void(WindowId)>> script;
};

TEST_F(SubsetDialogTest, QueuesTheTextOfEachWayOfChoosingRows) {
    const struct {
        UINT4 mode, include;
        const char* condition;
        const char* rows;
        const char* text;
    } cases[] = {
        {IDC_SUBSET_MATCHING, IDC_SUBSET_INCLUDE, "C1 > \"2\"", "",
         "Subset;\n  Where \"C1 > \"\"2\"\"\";\n  Name \"Subset of Worksheet 1\";\n  NoMatrices;\n"
         "  NoConstants;\n  Include.\n"},
        {IDC_SUBSET_BRUSHED, IDC_SUBSET_EXCLUDE, "", "",
         "Subset;\n  Brushed;\n  Name \"Subset of Worksheet 1\";\n  NoMatrices;\n  NoConstants;\n  "
         "Exclude.\n"},
        {IDC_SUBSET_NUMBERED, IDC_SUBSET_INCLUDE, "", "1:2\r\n4",
         "Subset;\n  Rows 1:2  4;\n  Name \"Subset of Worksheet 1\";\n  NoMatrices;\n  NoConstants;\n"
         "  Include.\n"},
    };
    for (const auto& c : cases) {
        mPendingCommandSlot(2).reset();
        script["CALCDLG"] = [&](WindowId d) {
            setText(d, IDC_SUBSET_CONDITION_EDIT, c.condition);
            click(d, host::IDOK);
        };
        script["SUBSETCHOOSE"] = [&](WindowId d) {
            click(d, c.include);
            click(d, c.mode);
            if (std::string(c.condition).size() > 0)
                click(d, IDC_SUBSET_CONDITION_BUTTON);
            setText(d, IDC_SUBSET_ROW_NUMBERS, c.rows);
            click(d, host::IDOK);
        };
        EXPECT_EQ(mRunSubsetDialog(), host::IDOK);
        EXPECT_EQ(queued(), c.text) << c.mode;
        EXPECT_EQ(mBusyFlag(2), 1);
        mBusyFlag(0);
    }
    // The last choices are shown again at the next opening.
    std::vector<bool> checks;
    script["SUBSETCHOOSE"] = [&](WindowId d) {
        for (UINT4 id : {IDC_SUBSET_INCLUDE, IDC_SUBSET_NUMBERED})
            checks.push_back(host::isChecked(d, id));
        checks.push_back(text(d, IDC_SUBSET_ROW_NUMBERS) == "1:2\r\n4");
        checks.push_back(text(d, IDC_SUBSET_CONDITION) == "C1 > \"2\"");
        host::endDialog(d, host::IDCANCEL);
    };
    EXPECT_EQ(mRunSubsetDialog(), host::IDCANCEL);
    EXPECT_EQ(checks, (std::vector<bool>{true, true, true, true}));
}

// The condition dialog refuses an empty condition; missing row numbers keep the dialog open;
// Reset Defaults forgets the remembered texts but keeps the proposed name.
TEST_F(SubsetDialogTest, RefusalsAndReset) {
    ksxtest::BoxRecorder boxes;
    std::string nameAfterReset, conditionAfterReset;
    bool includeAfterReset = false;
    script["CALCDLG"] = [&](WindowId d) {
        setText(d, IDC_SUBSET_CONDITION_EDIT, "  ");
        click(d, host::IDOK); // refused: the box, and the dialog stays
        EXPECT_FALSE(host::isDialogEnded(d));
        setText(d, IDC_SUBSET_CONDITION_EDIT, "C2 > 15");
        click(d, host::IDOK);
    };
    script["SUBSETCHOOSE"] = [&](WindowId d) {
        setText(d, IDC_SUBSET_NAME, "Mine");
        click(d, IDC_SUBSET_NUMBERED);
        click(d, host::IDOK);
        EXPECT_FALSE(host::isDialogEnded(d));
        click(d, IDC_SUBSET_EXCLUDE);
        EXPECT_TRUE(host::chooseSystemMenuItem(d, kSubsetResetCommand));
        nameAfterReset = text(d, IDC_SUBSET_NAME);
        conditionAfterReset = text(d, IDC_SUBSET_CONDITION);
        includeAfterReset = host::isChecked(d, IDC_SUBSET_INCLUDE);
        click(d, IDC_SUBSET_CONDITION_BUTTON);
        click(d, host::IDOK);
    };
    mSubsetSettings().condition = "C1 > 1";
    EXPECT_EQ(mRunSubsetDialog(), host::IDOK);
    EXPECT_EQ(nameAfterReset, "Mine");
    EXPECT_EQ(conditionAfterReset, "");
    EXPECT_TRUE(includeAfterReset);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "You must provide Row Numbers to proceed.");
    EXPECT_EQ(boxes.boxes[1].text, "You need to specify a Condition to proceed.");
    EXPECT_EQ(queued(), "Subset;\n  Where \"C2 > 15\";\n  Name \"Mine\";\n  NoMatrices;\n  NoConstants;\n"
                        "  Include.\n");
}

// Columns of unequal length: the chooser asks which columns to take; its refusals keep it open.
TEST_F(SubsetDialogTest, ColumnChooserForColumnsOfUnequalLength) {
    ksxtest::BoxRecorder boxes;
    setNumbers(3, {5, 6});
    std::vector<std::string> available;
    script["SUBSETROWS"] = [&](WindowId d) {
        available = host::listItems(d, IDC_SUBSET_AVAILABLE);
        click(d, host::IDOK); // nothing chosen
        host::listSelectItemRange(d, IDC_SUBSET_AVAILABLE, 0, 0, true);
        host::listSelectItemRange(d, IDC_SUBSET_AVAILABLE, 2, 2, true);
        click(d, IDC_SUBSET_MOVE_ONE);
        click(d, host::IDOK); // C1 and C3 differ in length
        host::listSelectItemRange(d, IDC_SUBSET_CHOSEN, 1, 1, true);
        click(d, IDC_SUBSET_BACK_ONE);
        host::listSelectItemRange(d, IDC_SUBSET_AVAILABLE, 0, 0, true);
        click(d, IDC_SUBSET_MOVE_ONE);
        click(d, host::IDOK);
    };
    script["SUBSETCHOOSE"] = [&](WindowId d) {
        setText(d, IDC_SUBSET_NAME, "");
        click(d, IDC_SUBSET_NUMBERED);
        setText(d, IDC_SUBSET_ROW_NUMBERS, "1 2");
        click(d, host::IDOK);
    };
    EXPECT_EQ(mRunSubsetDialog(), host::IDOK);
    EXPECT_EQ(available, (std::vector<std::string>{"C1                    4", "C2                    4",
                                                   "C3                    2"}));
    EXPECT_TRUE(boxed(boxes, "No columns selected."));
    EXPECT_TRUE(boxed(boxes, "Selected columns are of unequal length."));
    EXPECT_EQ(queued(),
              "Subset;\n  Rows 1 2;\n  Columns C1 C2;\n  NoMatrices;\n  NoConstants;\n  Include.\n");
}

TEST_F(SubsetDialogTest, NoDataNoDialog) {
    ksxtest::BoxRecorder boxes;
    mDeleteWorkBook();
    mAddWorksheet(2);
    bool shown = false;
    script["SUBSETCHOOSE"] = [&](WindowId d) {
        shown = true;
        host::endDialog(d, host::IDCANCEL);
    };
    EXPECT_EQ(mRunSubsetDialog(), 2);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(boxed(boxes, "No data available for the current worksheet."));
}

// The queued text runs as the SUBSET command and makes the new worksheet.
TEST_F(SubsetDialogTest, QueuedTextRunsAsSubset) {
    mRegisterAllCommands();
    script["SUBSETCHOOSE"] = [&](WindowId d) {
        setText(d, IDC_SUBSET_NAME, "Small \"one\"");
        click(d, IDC_SUBSET_NUMBERED);
        setText(d, IDC_SUBSET_ROW_NUMBERS, "2:3");
        click(d, host::IDOK);
    };
    ASSERT_EQ(mRunSubsetDialog(), host::IDOK);
    const std::string text = queued();
    mPendingCommandSlot(2).reset();
    mBusyFlag(0);
    run(text.substr(0, text.size() - 1));
    const auto owner = mGetWorkBook().mFindByTitle("Small \"one\"");
    ASSERT_NE(owner, 0u) << sessionText();
    EXPECT_EQ(mGetWorkBook().mFind(owner)->mGetVarRowCt(3, 1), 2) << sessionText();
}

} // namespace

// The proposed name: "Subset of " and the worksheet's title (the title alone when the two pass
// 256 characters), with "[W", the worksheet counter less one and "]" when an open worksheet has
// that name in any letter case, the name cut first where the number would pass 256.
TEST_F(SubsetDialogTest, ProposesANameUniqueAmongTheWorksheetsWithin256Characters) {
    const auto x = [](std::size_t n) { return std::string(n, 'x'); };
    const struct {
        std::string title, other;
        INT4 counter;
        std::string proposed;
    } cases[] = {
        {"Data", "Elsewhere", 2, "Subset of Data"},      {"Data", "SUBSET OF DATA", 2, "Subset of Data[W1]"},
        {x(246), "Elsewhere", 2, "Subset of " + x(246)}, {x(247), "Elsewhere", 2, x(247) + "[W1]"},
        {x(252), "Elsewhere", 2, x(252) + "[W1]"},       {x(253), "Elsewhere", 2, x(252) + "[W1]"},
        {x(256), "Elsewhere", 11, x(251) + "[W10]"},     {x(250), "Elsewhere", 123, x(250) + "[W122]"},
    };
    ASSERT_TRUE(mAddWorksheet(2));
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    std::string proposed;
    script["SUBSETCHOOSE"] = [&](WindowId d) {
        proposed = text(d, IDC_SUBSET_NAME);
        host::endDialog(d, host::IDCANCEL);
    };
    for (const auto& c : cases) {
        mFindWorksheet(2)->mSetTitle(c.other.c_str(), false);
        mFindWorksheet(1)->mSetTitle(c.title.c_str(), false);
        mSetWorksheetCounter(c.counter);
        proposed.clear();
        mRunSubsetDialog();
        EXPECT_EQ(proposed, c.proposed) << c.title.size() << " " << c.other;
    }
}

// A name reaches SUBSET whole only on one command line of 160 characters (a double quote is
// written twice): the dialog refuses a longer one at OK and stays open, and a name it takes
// names the new worksheet exactly.
TEST_F(SubsetDialogTest, RefusesANameTheCommandCannotTakeWhole) {
    mRegisterAllCommands();
    const struct {
        std::string name;
        bool taken;
    } cases[] = {
        {std::string(81, 'n'), true},   {std::string(150, 'n'), true}, // a Name line of 160 characters
        {std::string(151, 'n'), false}, {std::string(75, '"'), true},  // a Name line of 160 characters
        {std::string(76, '"'), false},
    };
    for (const auto& c : cases) {
        ksxtest::BoxRecorder boxes;
        bool endedAtOk = false;
        script["SUBSETCHOOSE"] = [&](WindowId d) {
            setText(d, IDC_SUBSET_NAME, c.name);
            click(d, IDC_SUBSET_NUMBERED);
            setText(d, IDC_SUBSET_ROW_NUMBERS, "1");
            click(d, host::IDOK);
            endedAtOk = host::isDialogEnded(d);
            if (!endedAtOk)
                host::endDialog(d, host::IDCANCEL);
        };
        mPendingCommandSlot(2).reset();
        mRunSubsetDialog();
        EXPECT_EQ(endedAtOk, c.taken) << c.name.size();
        if (!c.taken) {
            EXPECT_TRUE(boxed(boxes, "The name of the new worksheet is too long for a session command "
                                     "line of 160 characters."))
                << c.name.size();
            EXPECT_EQ(queued(), "") << c.name.size();
            continue;
        }
        const std::string text = queued();
        mPendingCommandSlot(2).reset();
        mBusyFlag(0);
        // (This fixture does not read a line of 160 characters whole: the window test runs one.)
        if (c.name.front() == '"' || c.name.size() > 120)
            continue;
        run(text.substr(0, text.size() - 1));
        EXPECT_NE(mGetWorkBook().mFindByTitle(c.name.c_str()), 0u) << sessionText();
        mSetCurrentWorksheet(1);
    }
}
