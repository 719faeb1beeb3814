// Renaming a worksheet by its title: which new titles pass, what the refusals say and where, and
// what a rename leaves behind (the title, the caption, the project's saved state).
#include "files/worksheet_rename.h"
#include "files/workspace/workspace.h"
#include "host/win/dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "host/win/window.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

class WorksheetRenameTest : public FileSessionFixture {
protected:
    void SetUp() override {
        FileSessionFixture::SetUp();
        sales = mGetCurrentWorksheet()->mGetOwner();
        other = mCreateDeditWindow();
        mSetCurrentWorksheet(sales);
        prepare();
    }
    // Titles "Sales" (current) and "Costs", the project saved, no messages waiting.
    void prepare() {
        mFindWorksheet(sales)->mSetTitle("Sales", false);
        mFindWorksheet(other)->mSetTitle("Costs", false);
        mGetWorkSpace().mSetSavedState(true);
        mClearMessages();
    }
    void TearDown() override {
        mDeleteWorkSpace();
        FileSessionFixture::TearDown();
    }
    OwnerId sales = 0, other = 0;
};

TEST_F(WorksheetRenameTest, NewTitlesAreCheckedBeforeTheWorksheetIsRenamed) {
    struct Case {
        const char* from;
        const char* to;
        bool renamed;
        const char* titleAfter; // the renamed worksheet's title afterwards
        const char* said;       // what the session shows (refusals)
    };
    const Case cases[] = {
        {"Sales", "Revenue", true, "Revenue", ""},
        {"sales", "Revenue", true, "Revenue", ""},
        {"Sales", "SALES", true, "SALES", ""},
        {"Sales", "Sales", true, "Sales", ""},
        {"Sales", "costs", false, "Sales", "already exists."},
        {"Sales", "Worksheet 4", false, "Sales", "are reserved."},
        {"Sales", "a/b", false, "Sales", "not allowed to contain"},
        {"Sales", "", false, "Sales", "Name cannot be empty."},
        {"Nowhere", "Revenue", false, nullptr, ""},
    };
    for (const Case& c : cases) {
        prepare();
        const std::size_t before = sessionText().size();
        const bool changed = c.renamed && std::string("Sales") != c.to;
        EXPECT_EQ(mRenameWorksheetTitle(c.from, c.to, false), c.renamed) << c.to;
        mFlushMessages();
        if (c.titleAfter != nullptr) {
            EXPECT_EQ(mFindWorksheet(sales)->mGetTitle().str(), c.titleAfter) << c.to;
        }
        EXPECT_EQ(mFindWorksheet(other)->mGetTitle().str(), "Costs") << c.to;
        const std::string said = sessionText().substr(before);
        if (*c.said == '\0')
            EXPECT_EQ(said.find("* ERROR *"), std::string::npos) << c.to << "\n" << said;
        else
            EXPECT_NE(said.find(c.said), std::string::npos) << c.to << "\n" << said;
        EXPECT_EQ(mGetWorkSpace().mIsSaved(), !changed) << c.to;
    }
}

TEST_F(WorksheetRenameTest, TheCurrentWorksheetsCaptionFollowsAndOthersKeepTheirPlainTitle) {
    ASSERT_TRUE(mRenameWorksheetTitle("Sales", "Revenue", false));
    EXPECT_EQ(mGetFrameCaption(mGetCurrentWorksheet()->mGetOwner()), "Revenue ***");
    ASSERT_TRUE(mRenameWorksheetTitle("Costs", "Outlay", false));
    EXPECT_EQ(mGetFrameCaption(other), "Outlay");
    EXPECT_EQ(mFindWorksheetByTitle("Outlay"), other);
}

TEST_F(WorksheetRenameTest, RefusalsGoToABoxWhenAskedSo) {
    ksxtest::BoxRecorder boxes;
    EXPECT_FALSE(mRenameWorksheetTitle("Sales", "a:b", true));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("not allowed to contain"), std::string::npos);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetTitle().str(), "Sales");
}

// The dialog: it starts with the title; a refused name keeps it open for another try; Cancel
// renames nothing.
TEST_F(WorksheetRenameTest, TheRenameDialogRetriesARefusedNameAndCancelKeepsTheTitle) {
    ksxtest::BoxRecorder boxes;
    std::string shown;
    bool stayedOpen = false;
    host::setDialogResponder([&](host::WindowId dialog) {
        const host::WindowId edit = host::childById(dialog, 102);
        shown = host::windowTitle(edit);
        host::setWindowText(edit, "a|b");
        host::sendMessage(dialog, host::WM_COMMAND, host::IDOK, 0);
        stayedOpen = !host::isDialogEnded(dialog);
        host::setWindowText(edit, "Revenue");
        host::sendMessage(dialog, host::WM_COMMAND, host::IDOK, 0);
    });
    EXPECT_TRUE(mRenameWorksheetDialog("Sales"));
    EXPECT_EQ(shown, "Sales");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetTitle().str(), "Revenue");

    host::setDialogResponder([](host::WindowId dialog) {
        host::setWindowText(host::childById(dialog, 102), "Other");
        host::sendMessage(dialog, host::WM_COMMAND, host::IDCANCEL, 0);
    });
    EXPECT_FALSE(mRenameWorksheetDialog("Revenue"));
    EXPECT_EQ(mGetCurrentWorksheet()->mGetTitle().str(), "Revenue");
    host::setDialogResponder({});
}

} // namespace
