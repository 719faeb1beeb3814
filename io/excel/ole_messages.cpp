#include "io/excel/ole_messages.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "host/win/msgbox.h"
#include "io/conversion.h"
#include "messages/message_ids.h"

#include <string>

namespace kio {

int oleReasonId(host::HRESULT result) {
    struct Reason {
        uint32_t code;
        int id;
    };
    static constexpr Reason kReasons[] = {
        {0x00030200, STR_IO_OLE_CONVERTED},
        {0x80030001, STR_IO_OLE_INVALID_FUNCTION},
        {0x80030002, STR_IO_OLE_FILE_NOT_FOUND},
        {0x80030003, STR_IO_OLE_PATH_NOT_FOUND},
        {0x80030004, STR_IO_OLE_TOO_MANY_OPEN_FILES},
        {0x80030005, STR_IO_OLE_ACCESS_DENIED},
        {0x80030006, STR_IO_OLE_INVALID_HANDLE},
        {0x80030008, STR_IO_OLE_INSUFFICIENT_MEMORY},
        {0x80030009, STR_IO_OLE_INVALID_POINTER},
        {0x80030012, STR_IO_OLE_NO_MORE_FILES},
        {0x80030013, STR_IO_OLE_WRITE_PROTECTED},
        {0x80030019, STR_IO_OLE_SEEK_ERROR},
        {0x8003001D, STR_IO_OLE_WRITE_FAULT},
        {0x8003001E, STR_IO_OLE_READ_FAULT},
        {0x80030020, STR_IO_OLE_SHARE_VIOLATION},
        {0x80030021, STR_IO_OLE_LOCK_VIOLATION},
        {0x80030050, STR_IO_OLE_FILE_EXISTS},
        {0x80030057, STR_IO_OLE_INVALID_PARAMETER},
        {0x80030070, STR_IO_OLE_MEDIUM_FULL},
        {0x800300FA, STR_IO_OLE_ABNORMAL_EXIT},
        {0x800300FB, STR_IO_OLE_INVALID_HEADER},
        {0x800300FC, STR_IO_OLE_INVALID_NAME},
        {0x800300FD, STR_IO_OLE_UNKNOWN},
        {0x800300FE, STR_IO_OLE_UNIMPLEMENTED},
        {0x800300FF, STR_IO_OLE_INVALID_FLAG},
        {0x80030100, STR_IO_OLE_IN_USE},
        {0x80030101, STR_IO_OLE_NOT_CURRENT},
        {0x80030102, STR_IO_OLE_REVERTED},
        {0x80030103, STR_IO_OLE_CANNOT_SAVE},
        {0x80030104, STR_IO_OLE_OLD_FORMAT},
        {0x80030105, STR_IO_OLE_OLD_DLL},
        {0x80030106, STR_IO_OLE_SHARE_REQUIRED},
        {0x80030107, STR_IO_OLE_NOT_FILE_BASED},
        {0x80030108, STR_IO_OLE_EXTENT_MARSHALLINGS},
        {0x8007000E, STR_IO_OLE_OUT_OF_MEMORY},
        {0x80070057, STR_IO_OLE_INVALID_ARGUMENT},
    };
    for (const Reason& reason : kReasons)
        if (reason.code == static_cast<uint32_t>(result))
            return reason.id;
    return STR_IO_OLE_UNRECOGNIZED;
}

void showOleError(int contextId, host::HRESULT result) {
    const std::string text =
        std::string(CmString(contextId).c_str()) + "  " + CmString(oleReasonId(result)).c_str();
    mMessageBox(text.c_str(), mIoCaption(), host::MB_OK | host::MB_ICONSTOP);
}

void showLimitMessage(int messageId, int limit) {
    std::string text = CmString(messageId).str();
    if (const std::size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(limit));
    mMessageBox(text.c_str(), mIoCaption(), host::MB_OK | host::MB_ICONEXCLAMATION);
}

} // namespace kio
