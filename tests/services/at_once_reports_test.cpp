#include "app/startup/engine_reset.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/at_once_reports.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/session_link.h"
#include "services/yield_loop.h"
#include "tests/support/box_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AtOnceReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mSetWorkQuestionsAnswered(true);
    }
    void TearDown() override { mResetEngineState(); }

    // What a failed save writes: an error line continued on a second line, then a note.
    static void writeFailureAndNote() {
        mLinePutText("* ERROR * The folder 'x/' does not exist:");
        mLineEndAsError();
        mLinePutText("        * nothing was saved.");
        mLineEndAsError();
        mLinePutText("Saving file as: y.KSW");
        mLineEnd();
    }
    static std::vector<std::string> sessionLines() {
        std::vector<std::string> out;
        for (const OutputLine& line : mGetPendingOutput())
            out.push_back(line.text);
        return out;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const host::MessageBoxRequest& box : boxes.boxes)
            out.push_back(box.text);
        return out;
    }

    ksxtest::BoxRecorder boxes;
};

// Outside a command the error goes to one box, the queued error to another, the note stays for the
// session, and the next command starts with no error counted.
TEST_F(AtOnceReportsTest, ErrorsOfAnActionOutsideCommandsAreBoxedAndNotCountedAfter) {
    {
        const CmAtOnceReports reports;
        writeFailureAndNote();
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        EXPECT_TRUE(boxes.boxes.empty()) << "shown when the action ends";
    }
    const std::vector<std::string> expected = {"The folder 'x/' does not exist: nothing was saved.",
                                               CmString(MSG_NO_STORAGE_SPACE).str()};
    EXPECT_EQ(boxTexts(), expected);
    EXPECT_EQ(sessionLines(), std::vector<std::string>{"Saving file as: y.KSW"});
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(mHasQueuedMessages(), 0);
}

// A command's own errors stay in its output.
TEST_F(AtOnceReportsTest, InsideACommandNothingIsTakenAside) {
    mSetCommandRunning();
    {
        const CmAtOnceReports reports;
        writeFailureAndNote();
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
    }
    mClearCommandRunning();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(sessionLines().size(), 3u);
    EXPECT_NE(g_MessageCollector.find(MSG_NO_STORAGE_SPACE), nullptr);
}

// A note queued before (a dialog's, for its command) stays queued; a scope inside another shows
// its own messages when it ends, before the outer one's.
TEST_F(AtOnceReportsTest, EarlierMessagesStayAndInnerScopesShowFirst) {
    mQueueMessage(MSG_COMMAND_CANCELED, NOTE_MSG);
    {
        const CmAtOnceReports outer;
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        {
            const CmAtOnceReports inner;
            mLinePutText("* ERROR * inner failure");
            mLineEndAsError();
        }
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"inner failure"});
    }
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"inner failure", CmString(MSG_NO_STORAGE_SPACE).str()}));
    ASSERT_EQ(g_MessageCollector.queue.size(), 1u);
    EXPECT_EQ(g_MessageCollector.queue[0].id, static_cast<UINT4>(MSG_COMMAND_CANCELED));
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(mHasQueuedMessages(), 1);
}

} // namespace
