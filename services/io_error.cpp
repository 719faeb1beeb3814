#include "services/io_error.h"

#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string text(unsigned id) {
    std::string out;
    host::loadString(id, out);
    return out;
}

// The system's error classes that have a name of their own.
const char* errorClassText(INT4 status) {
    switch (status) {
    case ENOTDIR:
        return "Path Not Found";
    case EMFILE:
    case ENFILE:
        return "Too Many Open Files";
    case EACCES:
    case EPERM:
        return "Access Denied";
    case EROFS:
        return "Disk Write Protected";
    case EIO:
        return "General Failure";
    case EBUSY:
    case ETXTBSY:
        return "Sharing Violation";
    default:
        return nullptr;
    }
}

std::string failureText(INT4 status, bool writing) {
    switch (status) {
    case ENOENT:
    case ENOSPC:
    case EDQUOT:
        return writing ? text(STR_IO_WRITE_NOT_FOUND) : "* ERROR * " + text(MSG_NO_SUCH_FILE_OR_DEVICE);
    case EEXIST:
        return text(STR_IO_FILE_EXISTS);
    case ENAMETOOLONG:
    case EISDIR:
    case EINVAL:
        return text(STR_IO_INVALID_NAME);
    default:
        break;
    }
    if (const char* name = errorClassText(status))
        return text(STR_IO_SYSTEM_ERROR) + name;
    std::string line = text(STR_IO_UNRECOGNIZED);
    const std::size_t mark = line.find("%lu");
    if (mark != std::string::npos)
        line.replace(mark, 3, std::to_string(static_cast<unsigned long>(status)));
    return line;
}

} // namespace

void mReportIoError(const INT4& status, const INT4& kind) {
    mLineEndAsError();
    const bool writing = std::abs(kind) - 1 != 0;
    mLinePutText(failureText(status, writing));
    mLineEndAsError();
    mQueueMessage(0, ERROR_MSG);
}
