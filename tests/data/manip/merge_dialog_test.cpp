// The Merge Worksheets dialogs headless: the worksheets offered, the refusals (message boxes:
// no command runs to write them), the BY pairs and included columns written into the MERGE text,
// another B discarding the choices, and Reset.
#include "data/manip/merge_dialog.h"

#include "host/win/accel.h"
#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "support/data_session_fixture.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

using host::WindowId;

class MergeDialogTest : public DataSessionTest {
protected:
    void SetUp() override {
        DataSessionTest::SetUp();
        mPendingCommandSlot(2).reset();
        mMergeDialogState() = CmMergeDialogState{};
        setNumbers(1, {1, 2, 3});
        setNumbers(2, {4, 5, 6});
        mSetVarLabel(3, 2, "Id", 0, 0);
        host::setDialogResponder([this](WindowId dialog) {
            auto it = script.find(host::dialogTemplate(dialog));
            if (it == script.end()) {
                host::endDialog(dialog, host::IDCANCEL);
                return;
            }
            it->second(dialog);
        });
        host::setMessageBoxResponder([this](const host::MessageBoxRequest& box) {
            boxes.push_back(box.text);
            return host::IDOK;
        });
    }
    void TearDown() override {
        host::setMessageBoxResponder({});
        host::setDialogResponder({});
        mPendingCommandSlot(2).reset();
        DataSessionTest::TearDown();
    }
    // Opens worksheet `owner` with data in `columns` (the second one named "Id") and makes
    // worksheet 1 current again.
    static void addSheet(OwnerId owner, int columns) {
        mAddWorksheet(owner);
        for (int c = 1; c <= columns; ++c)
            setNumbers(c, {1, 2});
        if (columns >= 2)
            mSetVarLabel(3, 2, "Id", 0, 0);
        mSetCurrentWorksheet(1);
    }
    static void command(WindowId dialog, UINT4 id, UINT4 code = 0) {
        host::sendMessage(dialog, host::WM_COMMAND, static_cast<host::WPARAM>(id | code << 16), 0);
    }
    static void choose(WindowId dialog, UINT4 list, int index) {
        host::listSetSelection(dialog, list, index);
        command(dialog, list, 1);
    }
    static std::string queued() { return mPendingCommandSlot(2) ? *mPendingCommandSlot(2) : ""; }

    // Whether a message box showed the text (and the session did not).
    bool boxed(const std::string& text) const {
        return std::find(boxes.begin(), boxes.end(), text) != boxes.end() && !shows(text);
    }

    std::map<std::string, std::function<void(WindowId)>> script;
    std::vector<std::string> boxes;
};

TEST_F(MergeDialogTest, TooFewWorksheetsWithData) {
    addSheet(2, 0);
    EXPECT_EQ(mOpenMergeDialog(), 0);
    EXPECT_TRUE(boxed("Too few worksheets (with data) are opened."));
}

TEST_F(MergeDialogTest, PlainMergeAndItsRefusals) {
    addSheet(2, 1);
    addSheet(3, 0);
    std::vector<std::string> offered;
    std::string output;
    script["15001"] = [&](WindowId d) {
        offered = host::listItems(d, IDC_MERGE_WORKSHEETS);
        output = host::windowTitle(host::childById(d, IDC_MERGE_OUTPUT));
        EXPECT_FALSE(host::isWindowEnabled(host::childById(d, IDC_MERGE_BY_BUTTON)));
        command(d, host::IDOK); // no B yet
        choose(d, IDC_MERGE_WORKSHEETS, 0);
        host::setWindowText(host::childById(d, IDC_MERGE_OUTPUT), "  ");
        command(d, host::IDOK); // no output name
        EXPECT_FALSE(host::isDialogEnded(d));
        host::setWindowText(host::childById(d, IDC_MERGE_OUTPUT), "Both \"sheets\"");
        command(d, host::IDOK);
    };
    EXPECT_EQ(mOpenMergeDialog(), host::IDOK);
    EXPECT_EQ(offered, (std::vector<std::string>{"Worksheet 2"}));
    EXPECT_EQ(output, "Merge Worksheet");
    EXPECT_TRUE(boxed("Please select a second input worksheet."));
    EXPECT_TRUE(boxed("Invalid output worksheet name."));
    EXPECT_EQ(queued(), "Merge;\n  Name \"Both \"\"sheets\"\"\";\n  Worksheet \"Worksheet 1\";\n"
                        "  Worksheet \"Worksheet 2\".\n");
    EXPECT_EQ(mBusyFlag(2), 1);
    mBusyFlag(0);
}

// The output name reaches MERGE whole only on one command line of 160 characters, after it is
// made unique among the open worksheets: a longer one is refused at OK.
TEST_F(MergeDialogTest, RefusesAnOutputNameTheCommandCannotTakeWhole) {
    addSheet(2, 1);
    mFindWorksheet(2)->mSetTitle(std::string(148, 'w').c_str(), false);
    const struct {
        std::string name;
        bool taken;
    } cases[] = {
        {std::string(81, 'n'), true},
        {std::string(150, 'n'), true}, // a Name line of 160 characters
        {std::string(151, 'n'), false},
        {std::string(148, 'w'), false}, // made unique it gains "[W..]"
    };
    for (const auto& c : cases) {
        boxes.clear();
        bool endedAtOk = false;
        script["15001"] = [&](WindowId d) {
            choose(d, IDC_MERGE_WORKSHEETS, 0);
            host::setWindowText(host::childById(d, IDC_MERGE_OUTPUT), c.name);
            command(d, host::IDOK);
            endedAtOk = host::isDialogEnded(d);
            if (!endedAtOk)
                host::endDialog(d, host::IDCANCEL);
        };
        mPendingCommandSlot(2).reset();
        mOpenMergeDialog();
        EXPECT_EQ(endedAtOk, c.taken) << c.name.size();
        EXPECT_EQ(
            boxed("The output worksheet name is too long for a session command line of 160 characters."),
            !c.taken)
            << c.name.size();
        EXPECT_EQ(queued().find("Name \"" + c.name + "\""), c.taken ? 9u : std::string::npos);
    }
    mBusyFlag(0);
}

TEST_F(MergeDialogTest, ByPairsIncludedColumnsAndOptions) {
    addSheet(2, 3);
    addSheet(3, 2);
    script["15003"] = [&](WindowId d) {
        command(d, IDC_MERGE_BY_ADD); // nothing chosen
        choose(d, IDC_MERGE_AVAILABLE_A, 1);
        choose(d, IDC_MERGE_AVAILABLE_B, 1);
        command(d, IDC_MERGE_BY_ADD);
        host::setCheck(d, IDC_MERGE_MULTIPLE_A, false);
        host::setCheck(d, IDC_MERGE_UNMATCHED_B, false);
        host::setCheck(d, IDC_MERGE_MISSING, true);
        command(d, host::IDOK);
    };
    script["15002"] = [&](WindowId d) {
        command(d, IDC_MERGE_INCLUDE_B_ONE + 3); // B: "<<" takes every column out
        command(d, host::IDOK);                  // refused: B has nothing included
        host::listSelectItemRange(d, IDC_MERGE_EXCLUDED_B, 2, 2, true);
        command(d, IDC_MERGE_INCLUDE_B_ONE);
        command(d, host::IDOK);
    };
    int showing = 0;
    script["15001"] = [&](WindowId d) {
        ++showing;
        choose(d, IDC_MERGE_WORKSHEETS, 0);
        command(d, IDC_MERGE_BY_BUTTON);
        command(d, IDC_MERGE_INCLUDE_BUTTON);
        if (showing == 2)
            choose(d, IDC_MERGE_WORKSHEETS, 1); // another B discards the choices
        command(d, host::IDOK);
    };
    EXPECT_EQ(mOpenMergeDialog(), host::IDOK);
    EXPECT_TRUE(boxed("Please select one column from each worksheet."));
    EXPECT_TRUE(boxed("Please select at least one include column in Worksheet 2 ."));
    EXPECT_EQ(queued(), "Merge;\n  Name \"Merge Worksheet\";\n  Worksheet \"Worksheet 1\";\n    By 'Id';\n"
                        "    NoMultiples;\n  Worksheet \"Worksheet 2\";\n    By 'Id';\n    NoUnmatched;\n"
                        "    Include C3;\n  Missing.\n");
    mPendingCommandSlot(2).reset();
    EXPECT_EQ(mOpenMergeDialog(), host::IDOK);
    EXPECT_EQ(queued(), "Merge;\n  Name \"Merge Worksheet\";\n  Worksheet \"Worksheet 1\";\n"
                        "  Worksheet \"Worksheet 3\".\n");
    mBusyFlag(0);
}

TEST_F(MergeDialogTest, ResetForgetsTheChosenWorksheet) {
    addSheet(2, 1);
    std::vector<host::MenuItem> items;
    std::string afterReset;
    script["15001"] = [&](WindowId d) {
        choose(d, IDC_MERGE_WORKSHEETS, 0);
        host::setWindowText(host::childById(d, IDC_MERGE_OUTPUT), "Mine");
        items = host::menuItems(host::systemMenu(d));
        host::sendMessage(d, host::WM_KEYDOWN, host::VK_F3, 0);
        afterReset = host::windowTitle(host::childById(d, IDC_MERGE_TITLE_B)) + "|" +
                     host::windowTitle(host::childById(d, IDC_MERGE_OUTPUT));
        command(d, host::IDOK);
        host::endDialog(d, host::IDCANCEL);
    };
    EXPECT_EQ(mOpenMergeDialog(), host::IDCANCEL);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, "&Reset Defaults\tF3");
    EXPECT_EQ(afterReset, "|Merge Worksheet");
    EXPECT_TRUE(boxed("Please select a second input worksheet."));
    EXPECT_EQ(queued(), "");
}

} // namespace
