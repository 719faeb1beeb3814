// Leaving and restarting the session ask about unsaved work only where someone answers.
#include "app/leave_question.h"
#include "files/workspace/workspace.h"
#include "services/output_state.h"
#include "support/box_recorder.h"
#include "support/session_fixture.h"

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

} // namespace
