#include "services/file_error_report.h"

#include "base/assert.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/output_line.h"

#include <array>
#include <cerrno>

namespace {

SystemErrorClassSource g_classSource = nullptr;
ErrorBoxQuery g_boxQuery = nullptr;

constexpr INT4 kClassCount = 36;

const std::array<const char*, kClassCount> kClassTexts = {
    "",                                    // 0
    "",                                    // 1
    "Disk Is Full",                        // 2
    "Path Not Found",                      // 3
    "Too Many Open Files",                 // 4
    "Access Denied",                       // 5
    "",                                    // 6
    "",                                    // 7
    "",                                    // 8
    "",                                    // 9
    "",                                    // 10
    "Invalid Format",                      // 11
    "Access Code Invalid",                 // 12
    "Data Invalid",                        // 13
    "",                                    // 14
    "Disk Drive Invalid",                  // 15
    "Attempt to Remove Current Directory", // 16
    "",                                    // 17
    "No More Files",                       // 18
    "Disk Write Protected",                // 19
    "Unknown Unit",                        // 20
    "Drive Not Ready",                     // 21
    "",                                    // 22
    "CRC Error",                           // 23
    "",                                    // 24
    "Seek Error",                          // 25
    "Unknown Medium",                      // 26
    "Sector Not Found",                    // 27
    "",                                    // 28
    "Write Fault",                         // 29
    "Read Fault",                          // 30
    "General Failure",                     // 31
    "Sharing Violation",                   // 32
    "Lock Violation",                      // 33
    "",                                    // 34
    "FCB Unavailable",                     // 35
};

std::string text(unsigned id) {
    std::string out;
    host::loadString(id, out);
    return out;
}

} // namespace

void mSetSystemErrorClassSource(SystemErrorClassSource source) {
    g_classSource = source;
}

void mSetErrorBoxQuery(ErrorBoxQuery query) {
    g_boxQuery = query;
}

INT4 mErrorClassOfErrno(int number) {
    switch (number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
        return 5;
    case EROFS:
        return 19;
    case EIO:
        return 31;
    case EBUSY:
    case ETXTBSY:
        return 32;
    case EDEADLK:
    case ENOLCK:
        return 33;
    default:
        return 0;
    }
}

std::string mErrorClassText(INT4 errorClass) {
    return errorClass >= 0 && errorClass < kClassCount ? kClassTexts[static_cast<std::size_t>(errorClass)]
                                                       : "";
}

void mShowFileErrorText(const std::string& message) {
    if (g_boxQuery != nullptr && g_boxQuery()) {
        mMessageBox(message.c_str(), "KESTRIX", 0);
        return;
    }
    mLinePutText(message);
    mLineEndAsError();
}

INT4 mReportSystemFileError(const INT4& nameFlag) {
    INT4 errorClass = g_classSource != nullptr ? g_classSource() : 0;
    if (errorClass == 0)
        errorClass = mErrorClassOfErrno(errno);
    if (errorClass <= 0 || errorClass >= kClassCount)
        return 0;
    if (errorClass == 2)
        mShowFileErrorText(text(nameFlag != 0 ? STR_IO_WRITE_NOT_FOUND : MSG_NO_SUCH_FILE_OR_DEVICE));
    else
        mShowFileErrorText(text(STR_IO_SYSTEM_ERROR) + mErrorClassText(errorClass));
    return errorClass;
}

INT4 mReportRunTimeFileError(const INT4& status, const INT4& nameFlag) {
    if (status == 608) {
        mShowFileErrorText(text(STR_IO_NO_SPACE));
        return 0;
    }
    if (const INT4 reported = mReportSystemFileError(nameFlag); reported != 0)
        return reported;
    unsigned id = 0;
    switch (status) {
    case 9:
    case 10:
    case 601:
        id = STR_IO_FILE_EXISTS;
        break;
    case 11:
    case 30:
    case 612:
        id = STR_IO_LOCKED;
        break;
    case 24:
    case 613:
        id = STR_IO_END_OF_FILE;
        break;
    case 29:
    case 602:
        id = STR_IO_INVALID_NAME;
        break;
    case 47:
    case 600:
    case 607:
        id = STR_IO_READ_ONLY;
        break;
    case 603:
        id = STR_IO_TOO_MANY_FILES;
        break;
    default:
        mShowUnrecognizedFileError(status);
        return 0;
    }
    mShowFileErrorText(text(id));
    return 0;
}

void mShowUnrecognizedFileError(const INT4& number) {
    std::string line = text(STR_IO_UNRECOGNIZED);
    const std::size_t mark = line.find("%lu");
    if (mark != std::string::npos)
        line.replace(mark, 3, std::to_string(static_cast<unsigned long>(static_cast<UINT4>(number))));
    mShowFileErrorText(line);
}

void mReportFileStatus(const INT4& status, const INT4& nameFlag) {
    if (status == 0)
        mReportSystemFileError(nameFlag);
    else
        mReportRunTimeFileError(status, nameFlag);
}
