// The error line of a failed file operation: by the system's error number and the direction.
#include "app/startup/engine_reset.h"
#include "services/file_error_report.h"
#include "services/io_error.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

class IoErrorTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(IoErrorTest, TextByErrorAndDirection) {
    const std::string unrecognized = "* ERROR *  Unrecognized error number (" + std::to_string(EXDEV) +
                                     ") occurred. Please report this to KESTRIX Tech Support";
    const struct {
        INT4 status;
        INT4 kind; // 1 or -1 reading, 2 or -2 writing
        std::string line;
    } cases[] = {
        {ENOENT, 2, "* ERROR * Invalid file name or out of disk space."},
        {ENOSPC, -2, "* ERROR * Invalid file name or out of disk space."},
        {ENOENT, 1, "Requested file or device does not exist."},
        {EACCES, 2, "* ERROR * Access Denied"},
        {EROFS, 2, "* ERROR * Disk Write Protected"},
        {EMFILE, 1, "* ERROR * Too Many Open Files"},
        {ENOTDIR, -1, "* ERROR * Path Not Found"},
        {EEXIST, 2, "* ERROR *  File already exists"},
        {ENAMETOOLONG, 1, "* ERROR *  Invalid file name or file not found"},
        {EXDEV, 2, unrecognized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        mClearMessages();
        mClearPendingOutput();
        mReportIoError(c.status, c.kind);
        const auto& lines = mGetPendingOutput();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().text, c.line);
        EXPECT_GT(mGetErrorCount(), 0);
    }
}

// When the application asks for boxes, the failure is shown in a box and not in the session; the
// error state is raised all the same.
TEST_F(IoErrorTest, FailureGoesToABoxWhenBoxesAreAskedFor) {
    ksxtest::BoxRecorder recorder;
    mSetErrorBoxQuery([] { return true; });
    mClearMessages();
    mClearPendingOutput();
    mReportIoError(EACCES, 2);
    mSetErrorBoxQuery(nullptr);
    ASSERT_EQ(recorder.boxes.size(), 1U);
    EXPECT_EQ(recorder.boxes.front().text, "* ERROR * Access Denied");
    EXPECT_EQ(recorder.boxes.front().caption, "KESTRIX");
    for (const auto& line : mGetPendingOutput())
        EXPECT_EQ(line.text.find("Access Denied"), std::string::npos);
    EXPECT_GT(mGetErrorCount(), 0);
}

} // namespace
