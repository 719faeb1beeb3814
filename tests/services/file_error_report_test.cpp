// The texts of failed engine file operations: the system's error class, or the run-time status.
#include "app/startup/engine_reset.h"
#include "app/windows/platform_helpers.h"
#include "services/file_error_report.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

class FileErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mGetCriticalErrorInfo(); // no system error pending
        errno = 0;
        mClearPendingOutput();
    }
    void TearDown() override { mResetEngineState(); }

    static std::string lastLine() {
        const auto& lines = mGetPendingOutput();
        return lines.empty() ? std::string() : lines.back().text;
    }
};

// C run-time errors are classed by what they mean: taken by their numbers, ENOSPC (28) would
// have no text at all, EACCES (13) would read "Data Invalid", EROFS (30) "Read Fault" and ENOTDIR
// (20) "Unknown Unit".
TEST_F(FileErrorReportTest, RunTimeErrorsAreClassedByMeaning) {
    const struct {
        int number;
        INT4 nameFlag;
        INT4 errorClass;
        std::string line;
    } cases[] = {
        {ENOSPC, 1, 2, "* ERROR * Invalid file name or out of disk space."},
        {ENOENT, 0, 2, "Requested file or device does not exist."},
        {ENOTDIR, 0, 3, "* ERROR * Path Not Found"},
        {EACCES, 0, 5, "* ERROR * Access Denied"},
        {EPERM, 1, 5, "* ERROR * Access Denied"},
        {EROFS, 0, 19, "* ERROR * Disk Write Protected"},
        {EMFILE, 0, 4, "* ERROR * Too Many Open Files"},
        {EBUSY, 0, 32, "* ERROR * Sharing Violation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        mClearPendingOutput();
        errno = c.number;
        EXPECT_EQ(mReportSystemFileError(c.nameFlag), c.errorClass);
        EXPECT_EQ(lastLine(), c.line);
    }
}

TEST_F(FileErrorReportTest, NothingPendingShowsNothing) {
    mReportFileStatus(0, 0);
    EXPECT_TRUE(mGetPendingOutput().empty());
    errno = EXDEV; // no class of its own
    EXPECT_EQ(mReportSystemFileError(0), 0);
    EXPECT_TRUE(mGetPendingOutput().empty());
}

TEST_F(FileErrorReportTest, RunTimeStatusTexts) {
    const struct {
        INT4 status;
        std::string line;
    } cases[] = {
        {613, "* ERROR *  End of file"},
        {24, "* ERROR *  End of file"},
        {608, "* ERROR *  No space left on disk"},
        {601, "* ERROR *  File already exists"},
        {612, "* ERROR *  File locked"},
        {602, "* ERROR *  Invalid file name or file not found"},
        {607, "* ERROR *  File read-only or locked against writing"},
        {603, "* ERROR *  Too many files open"},
        {99,
         "* ERROR *  Unrecognized error number (99) occurred. Please report this to KESTRIX Tech Support"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        mClearPendingOutput();
        errno = 0;
        mReportFileStatus(c.status, 0);
        EXPECT_EQ(lastLine(), c.line);
    }
}

// A pending system error is reported in place of the status (except the full disk of 608).
TEST_F(FileErrorReportTest, PendingSystemErrorWinsOverTheStatus) {
    mSetLastSystemError(19);
    EXPECT_EQ(mReportRunTimeFileError(613, 0), 19);
    EXPECT_EQ(lastLine(), "* ERROR * Disk Write Protected");
    mClearPendingOutput();
    mSetLastSystemError(19);
    EXPECT_EQ(mReportRunTimeFileError(608, 0), 0);
    EXPECT_EQ(lastLine(), "* ERROR *  No space left on disk");
}

} // namespace
