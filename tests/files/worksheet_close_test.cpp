// Closing a worksheet window: the save question and its answers, where nobody can answer it
// (the console), the worksheet made current while it is asked about, and the last one closed.
#include "command/dialog/dialog_save_prompt.h"
#include "files/worksheet_command.h"
#include "host/win/msgbox.h"
#include "services/ask_yes_no.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/file_session_fixture.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <deque>
#include <functional>

namespace {

class WorksheetCloseTest : public FileSessionFixture {
protected:
    void SetUp() override {
        FileSessionFixture::SetUp();
        first = mGetCurrentWorksheet()->mGetOwner();
        mGetCurrentWorksheet()->mSetTitle("Kept", false);
        second = mCreateDeditWindow();
        mFindWorksheet(second)->mSetTitle("Asked", false);
        mSetCurrentWorksheet(first);
        CmSavePromptHooks hooks;
        hooks.saveWorksheetAs = [this](int) {
            savedWhileCurrent.push_back(mGetCurrentWorksheet()->mGetOwner());
            if (whileSaving)
                whileSaving();
            const CmSaveOutcome outcome = saves.empty() ? CmSaveOutcome::failed : saves.front();
            if (!saves.empty())
                saves.pop_front();
            return outcome;
        };
        mSetSavePromptHooks(std::move(hooks));
    }
    void TearDown() override {
        mSetSavePromptHooks({});
        mSetWorkQuestionsAnswered(false);
        FileSessionFixture::TearDown();
    }
    OwnerId first = 0, second = 0;
    std::deque<CmSaveOutcome> saves;        // what each save attempt gives
    std::function<void()> whileSaving;      // what happens while the Save dialog is up
    std::vector<OwnerId> savedWhileCurrent; // the current worksheet at each attempt
};

TEST_F(WorksheetCloseTest, TheSaveQuestionDecidesWhetherAChangedWorksheetCloses) {
    struct Case {
        const char* name;
        bool changed;
        bool questionsShown;
        std::vector<int> answers;
        std::deque<CmSaveOutcome> saves;
        bool closed;
        std::size_t boxes;
        std::size_t saveAttempts;
    };
    const Case cases[] = {
        {"unchanged closes unasked", false, true, {}, {}, true, 0, 0},
        {"no closes unsaved", true, true, {host::IDNO}, {}, true, 1, 0},
        {"cancel keeps", true, true, {host::IDCANCEL}, {}, false, 1, 0},
        {"yes saves then closes", true, true, {host::IDYES}, {CmSaveOutcome::saved}, true, 1, 1},
        {"a failed save asks again",
         true,
         true,
         {host::IDYES, host::IDCANCEL},
         {CmSaveOutcome::failed},
         false,
         2,
         1},
        {"a failed save, then no",
         true,
         true,
         {host::IDYES, host::IDNO},
         {CmSaveOutcome::failed},
         true,
         2,
         1},
        // Cancel in the Save dialog takes back the Yes: the worksheet stays, nothing is asked again.
        {"a cancelled save dialog keeps it",
         true,
         true,
         {host::IDYES, host::IDYES},
         {CmSaveOutcome::cancelled},
         false,
         1,
         1},
        {"console keeps a changed one", true, false, {}, {}, false, 0, 0},
        {"console closes an unchanged one", false, false, {}, {}, true, 0, 0},
    };
    for (const Case& c : cases) {
        if (!mIsWorksheetOpen(second)) {
            second = mCreateDeditWindow();
            mFindWorksheet(second)->mSetTitle("Asked", false);
            mSetCurrentWorksheet(first);
        }
        savedWhileCurrent.clear();
        ksxtest::BoxRecorder boxes;
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        saves = c.saves;
        mSetWorkQuestionsAnswered(c.questionsShown);
        CmWorksheet& asked = *mFindWorksheet(second);
        asked.mSetUntouched(false);
        if (c.changed)
            asked.mSetChanged(true);
        else
            asked.mClearChanged();
        const std::size_t before = sessionText().size();
        EXPECT_EQ(mCloseWorksheetWindow(asked, true), c.closed) << c.name;
        mFlushMessages();
        EXPECT_EQ(mIsWorksheetOpen(second), !c.closed) << c.name;
        ASSERT_EQ(boxes.boxes.size(), c.boxes) << c.name;
        if (c.boxes > 0) {
            EXPECT_NE(boxes.boxes[0].text.find("\"Asked\""), std::string::npos) << c.name;
        }
        EXPECT_EQ(savedWhileCurrent, std::vector<OwnerId>(c.saveAttempts, second)) << c.name;
        // The user's current worksheet is current again after the question.
        EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), first) << c.name;
        const std::string said = sessionText().substr(before);
        if (c.changed && !c.questionsShown)
            EXPECT_NE(said.find("has unsaved changes and was not"), std::string::npos) << said;
        else
            EXPECT_EQ(said.find("ERROR"), std::string::npos) << c.name << "\n" << said;
    }
}

TEST_F(WorksheetCloseTest, AWorksheetClosedWhileItsSaveDialogIsUpIsNotClosedAgain) {
    // The windows keep running while the Save dialog is up: the worksheet may be gone when the
    // save returns.
    mSetWorkQuestionsAnswered(true);
    ksxtest::BoxRecorder boxes;
    boxes.answers = {host::IDYES};
    CmWorksheet& asked = *mFindWorksheet(second);
    asked.mSetUntouched(false);
    asked.mSetChanged(true);
    whileSaving = [this] {
        mCloseWorksheetWindowNoPrompt(*mFindWorksheet(second));
        whileSaving = {};
    };
    saves = {CmSaveOutcome::saved};
    EXPECT_TRUE(mCloseWorksheetWindow(asked, true));
    EXPECT_FALSE(mIsWorksheetOpen(second));
    ASSERT_NE(mGetCurrentWorksheet(), nullptr);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), first);
}

TEST_F(WorksheetCloseTest, ClosingTheCurrentOrTheLastWorksheetLeavesOneCurrent) {
    ASSERT_TRUE(mCloseWorksheetWindow(*mGetCurrentWorksheet(), true));
    ASSERT_NE(mGetCurrentWorksheet(), nullptr);
    EXPECT_EQ(mGetCurrentWorksheet()->mGetOwner(), second);
    ASSERT_TRUE(mAskCloseWorksheetWindow());
    EXPECT_EQ(mGetWorksheetCt(), 1);
    ASSERT_NE(mGetCurrentWorksheet(), nullptr);
    EXPECT_NE(mGetCurrentWorksheet()->mGetOwner(), second);
}

} // namespace
