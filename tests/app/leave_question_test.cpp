// Leaving and restarting the session ask about unsaved work only where someone answers.
#include "app/session/leave_question.h"
#include "app/startup/app_object.h"
#include "app/windows/main_frame.h"
#include "app/windows/shell_links.h"
#include "files/workspace/workspace.h"
#include "host/win/message_queue.h"
#include "host/win/window.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"
#include "worksheet/access.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class LeaveQuestionTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        folder = fs::temp_directory_path() / ("ksx_leave_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        mSetWorkQuestionsAnswered(false);
        mGetWorkSpace().mSetSavedState(true);
        std::error_code ec;
        fs::remove_all(folder, ec);
        SessionFixture::TearDown();
    }
    // A fresh session whose project "work" in the scratch folder has unsaved changes.
    void unsavedProject() {
        SessionFixture::TearDown();
        SessionFixture::SetUp();
        std::error_code ec;
        fs::remove(saved(), ec);
        CmWorkSpace& space = mGetWorkSpace();
        space.mSetDirectory(folder.string().c_str());
        space.mSetFileName("work");
        space.mSetSavedState(false);
    }
    fs::path saved() const { return folder / "work.KPJ"; }

    fs::path folder;
};

enum class Via { Stop, ExitThenStop, Restart };

struct Case {
    const char* name;
    Via via;
    bool answered; // a person at the windows
    std::vector<int> answers;
    std::size_t boxes;
    bool goesOn; // left or restarted
    bool savedFile;
};

const Case kCases[] = {
    {"console STOP asks nothing and saves nothing", Via::Stop, false, {}, 0, true, false},
    {"console RESTART asks nothing", Via::Restart, false, {}, 0, true, false},
    {"STOP Yes saves and leaves", Via::Stop, true, {host::IDYES}, 1, true, true},
    {"STOP No leaves unsaved", Via::Stop, true, {host::IDNO}, 1, true, false},
    {"STOP Cancel keeps the session", Via::Stop, true, {host::IDCANCEL}, 1, false, false},
    {"Exit asks once, its STOP not again", Via::ExitThenStop, true, {host::IDYES}, 1, true, true},
    {"RESTART Yes saves and restarts", Via::Restart, true, {host::IDYES}, 1, true, true},
    {"RESTART No restarts unsaved", Via::Restart, true, {host::IDNO}, 1, true, false},
    {"RESTART Cancel keeps everything", Via::Restart, true, {host::IDCANCEL}, 1, false, false},
};

TEST_F(LeaveQuestionTest, UnsavedWorkIsOfferedOnlyWhereSomeoneAnswers) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        unsavedProject();
        ksxtest::BoxRecorder boxes;
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        mSetWorkQuestionsAnswered(c.answered);
        bool goesOn = false;
        if (c.via == Via::Restart) {
            goesOn = mMayGiveUpSession("Restart");
        } else {
            if (c.via == Via::ExitThenStop) {
                ASSERT_TRUE(mConfirmExit());
            }
            INT4 done = -1;
            mLeaveSession(0, done);
            goesOn = done == 1;
            EXPECT_EQ(mIsCloseRequested(), goesOn);
        }
        EXPECT_EQ(goesOn, c.goesOn);
        EXPECT_EQ(boxes.boxes.size(), c.boxes);
        if (!boxes.boxes.empty()) {
            EXPECT_EQ(boxes.boxes[0].text, "Save changes to the project work before closing?");
        }
        EXPECT_EQ(fs::exists(saved()), c.savedFile);
        const bool canceled = sessionText().find("* NOTE * Command canceled.") != std::string::npos;
        EXPECT_EQ(canceled, !c.goesOn);
    }
}

TEST_F(LeaveQuestionTest, RefusedRestartResetsNothingAndAcceptedOneResets) {
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        unsavedProject();
        ksxtest::BoxRecorder boxes;
        boxes.answers = {accept ? host::IDNO : host::IDCANCEL};
        mSetWorkQuestionsAnswered(true);
        EXPECT_EQ(run("OW 100"), 0);
        INT4 done = 0;
        type("RESTART");
        EXPECT_TRUE(mRunSessionRound(done));
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(g_OutputState.iOutputWidth == 100, !accept);
    }
}

TEST_F(LeaveQuestionTest, ExitForcedOrUnansweredLeavesWithoutAsking) {
    unsavedProject();
    ksxtest::BoxRecorder boxes;
    mSetWorkQuestionsAnswered(true);
    INT4 done = 0;
    mLeaveSession(1, done); // the macro executor's forced leave
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(boxes.boxes.empty());
    // A refused Exit is not remembered: the next STOP asks.
    boxes.answers = {host::IDCANCEL, host::IDCANCEL};
    EXPECT_FALSE(mConfirmExit());
    mLeaveSession(0, done);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

// Every way out with the program's windows up: the menu's Exit and the close box (which queue
// "Stop." for the session loop), a typed STOP, a typed RESTART and the end of the system's
// session, each with a changed worksheet or with nothing to save, and each answer.
class LeaveWaysTest : public LeaveQuestionTest {
protected:
    void SetUp() override {
        LeaveQuestionTest::SetUp();
        mResetAppWindows();
        app = &mCreateApplication();
        ASSERT_TRUE(app->mCreateWindows());
        app->m_bSessionRunning = true;
        host::showWindow(frameWindow(), true); // as start-up shows it
        // Exit queues its "Stop." where the session loop reads it.
        mInstallShellLinks();
        mDeleteWorkBook();
        mSetCurrentWorksheet(mCreateDeditWindow());
        CmWorkSpace& space = mGetWorkSpace();
        space.mSetDirectory(folder.string().c_str());
        space.mSetFileName("work");
        nothingToSave();
    }
    // The worksheet just opened and the project count as saved.
    static void nothingToSave() {
        mGetWorkBook().mClearAllChanged();
        mGetWorkBook().mSetSetChanged(false);
        mGetWorkSpace().mSetSavedState(true);
    }
    void TearDown() override {
        host::resetMessageQueue();
        mDeleteWorkBook();
        mResetAppWindows();
        LeaveQuestionTest::TearDown();
    }
    host::WindowId frameWindow() const { return mGetMainFrame()->window(); }

    CmApplication* app = nullptr;
};

enum class Way { Exit, CloseBox, Stop, Restart, EndOfSystemSession };

const struct {
    Way way;
    const char* name;
} kWays[] = {{Way::Exit, "Exit"},
             {Way::CloseBox, "close box"},
             {Way::Stop, "STOP"},
             {Way::Restart, "RESTART"},
             {Way::EndOfSystemSession, "end of the system's session"}};

TEST_F(LeaveWaysTest, EachWayAsksAtMostOnceAndSavesOnlyOnYes) {
    const struct {
        int answer;
        const char* name;
    } answers[] = {{host::IDYES, "Yes"}, {host::IDNO, "No"}, {host::IDCANCEL, "Cancel"}};
    for (const auto& way : kWays)
        for (const bool person : {true, false})
            for (const bool changed : {true, false})
                for (const auto& answer : answers) {
                    SCOPED_TRACE(std::string(way.name) + (person ? ", at the windows" : ", at the console") +
                                 (changed ? ", changed worksheet, " : ", nothing changed, ") + answer.name);
                    TearDown();
                    SetUp();
                    mForgetUnaskedQuestions();
                    std::error_code ec;
                    fs::remove(saved(), ec);
                    ASSERT_EQ(run("OW 100"), 0);
                    mResetForCommand(1);
                    nothingToSave();
                    if (changed)
                        mGetCurrentWorksheet()->mSetChanged(true);
                    EXPECT_EQ(mGetWorkBook().mIsAnyChanged(), changed);
                    mSetWorkQuestionsAnswered(person);
                    ksxtest::BoxRecorder boxes;
                    boxes.answers = {answer.answer, answer.answer};
                    INT4 done = 0;
                    bool goesOn = false;
                    switch (way.way) {
                    case Way::Exit:
                    case Way::CloseBox:
                        mBusyFlag(0);
                        if (way.way == Way::Exit)
                            host::sendMessage(frameWindow(), host::WM_COMMAND, 40145, 0);
                        else
                            host::sendMessage(frameWindow(), host::WM_CLOSE, 0, 0);
                        // The Stop that Exit queued runs as the next statement.
                        if (mBusyFlag(2) != 0)
                            mRunSessionRound(done);
                        goesOn = done == 1;
                        break;
                    case Way::Stop:
                        type("STOP");
                        mRunSessionRound(done);
                        goesOn = done == 1;
                        break;
                    case Way::Restart:
                        type("RESTART");
                        mRunSessionRound(done);
                        goesOn = g_OutputState.iOutputWidth != 100;
                        break;
                    case Way::EndOfSystemSession:
                        goesOn = host::sendMessage(frameWindow(), host::WM_QUERYENDSESSION, 0, 0) == 1;
                        break;
                    }
                    const bool asked = person && changed;
                    // Where nobody answers, a RESTART empties a changed worksheet unsaved and
                    // notes the question it did not ask.
                    const bool noted = !person && changed && way.way == Way::Restart;
                    const bool refused = asked && answer.answer == host::IDCANCEL;
                    EXPECT_EQ(boxes.boxes.size(), asked ? 1u : 0u);
                    EXPECT_EQ(goesOn, !refused);
                    EXPECT_EQ(fs::exists(saved()), asked && answer.answer == host::IDYES);
                    if (way.way != Way::Restart) {
                        EXPECT_EQ(mIsCloseRequested(), !refused);
                    } else {
                        EXPECT_FALSE(mIsCloseRequested());
                    }
                    // Exit refused keeps the program as it was without a word; the session's
                    // own refusals say so.
                    const bool canceled =
                        sessionText().find("* NOTE * Command canceled.") != std::string::npos;
                    EXPECT_EQ(canceled, refused && way.way != Way::Exit && way.way != Way::CloseBox);
                    EXPECT_EQ(sessionText().find("Not asked, since no one can answer here: ") !=
                                  std::string::npos,
                              noted);
                }
}

// Yes to an untitled project opens the Save As dialog; closing that dialog saves nothing, and the
// program stays.
TEST_F(LeaveWaysTest, YesWithoutASaveStays) {
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        TearDown();
        SetUp();
        mGetWorkSpace().mSetFileName("");
        mResetForCommand(1);
        nothingToSave();
        mGetCurrentWorksheet()->mSetChanged(true);
        mSetWorkQuestionsAnswered(true);
        ksxtest::BoxRecorder boxes;
        boxes.answers = {host::IDYES, host::IDYES};
        INT4 done = 0;
        switch (way.way) {
        case Way::Exit:
        case Way::CloseBox:
            mBusyFlag(0);
            host::sendMessage(frameWindow(), way.way == Way::Exit ? host::WM_COMMAND : host::WM_CLOSE,
                              way.way == Way::Exit ? 40145 : 0, 0);
            EXPECT_EQ(mBusyFlag(2), 0);
            break;
        case Way::Stop:
        case Way::Restart:
            type(way.way == Way::Stop ? "STOP" : "RESTART");
            mRunSessionRound(done);
            EXPECT_EQ(done, 0);
            break;
        case Way::EndOfSystemSession:
            EXPECT_EQ(host::sendMessage(frameWindow(), host::WM_QUERYENDSESSION, 0, 0), 0);
            break;
        }
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_FALSE(mIsCloseRequested());
        EXPECT_FALSE(mGetWorkSpace().mIsSaved());
        EXPECT_TRUE(mGetWorkBook().mIsAnyChanged());
    }
}

// A print request keeps the main window hidden and closes the program once the file is printed
// (the close goes through Exit): nobody is asked and nothing is saved, though the file opened for
// printing changed the project.
TEST_F(LeaveWaysTest, TheHiddenWindowOfAPrintRequestClosesWithoutAsking) {
    mGetCurrentWorksheet()->mSetChanged(true);
    mSetWorkQuestionsAnswered(true);
    host::showWindow(frameWindow(), false);
    ksxtest::BoxRecorder boxes;
    mBusyFlag(0);
    host::sendMessage(frameWindow(), host::WM_CLOSE, 0, 0);
    INT4 done = 0;
    ASSERT_NE(mBusyFlag(2), 0);
    mRunSessionRound(done);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(mIsCloseRequested());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(fs::exists(saved()));
}

} // namespace
