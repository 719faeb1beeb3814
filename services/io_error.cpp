#include "services/io_error.h"

#include "services/file_error_report.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <cerrno>
#include <cstdlib>

namespace {

// The run-time status that stands for a system error number which the system-error step does
// not class: a file that is there already, a name that cannot be a file's; 0 for any other.
INT4 runTimeStatusOf(INT4 number) {
    switch (number) {
    case EEXIST:
        return 601;
    case ENAMETOOLONG:
    case EISDIR:
    case EINVAL:
        return 602;
    default:
        return 0;
    }
}

} // namespace

void mReportIoError(const INT4& status, const INT4& kind) {
    mLineEndAsError();
    // A write names a file to make: a missing one there means a bad name or a full disk.
    const INT4 nameFlag = std::abs(kind) - 1 != 0 ? 1 : 0;
    // The report takes the failure from the system's error number.
    errno = status;
    if (const INT4 runTime = runTimeStatusOf(status); runTime != 0)
        mReportRunTimeFileError(runTime, nameFlag);
    else if (mReportSystemFileError(nameFlag) == 0)
        mShowUnrecognizedFileError(status);
    mQueueMessage(0, ERROR_MSG);
}
