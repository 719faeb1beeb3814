#include "io/writer_support.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "host/sys/safe_file.h"
#include "messages/message_ids.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

INT2 IoOutputFile::mCommit(const std::string& path) const {
    mForgetInputFile();
    const int error = host::replaceFile(path, bytes);
    if (error == 0)
        return EFERR_NONE;
    // A folder that is missing or closed to us, or a name that cannot be made: the file could not
    // be created. Anything else went wrong while writing.
    if (error == ENOENT || error == EACCES || error == EPERM || error == ENOTDIR || error == EISDIR ||
        error == EROFS || error == ENAMETOOLONG)
        return EFERR_CANNOT_CREATE;
    return EFERR_READ_WRITE;
}

IoWriterLoopResult mRunWriterLoop(EFILE_WRITE_FN write, INT4 user, UINT4 firstRow,
                                  const std::function<INT2(_DATATYPE& cell)>& onCell,
                                  const std::function<INT2()>& onRowEnd, INT2& code) {
    IoWriterLoopResult result;
    code = EFERR_NONE;
    _DATATYPE cell;
    std::memset(&cell, 0, sizeof cell);
    UINT4 row = firstRow, column = 0;
    bool rowStarted = false;
    for (;;) {
        if (write(&cell, row, column, user) != 0) {
            if (cell.iType == DT_SKIP_ROW) {
                ++result.rowsSkipped;
                ++row;
                column = 0;
                rowStarted = false;
                continue;
            }
            ++column;
            if (column > result.widest)
                result.widest = column;
            cell.i4Row = static_cast<INT4>(row - result.rowsSkipped);
            cell.i4Col = static_cast<INT4>(column - 1);
            rowStarted = true;
            if ((code = onCell(cell)) != EFERR_NONE)
                break;
            continue;
        }
        if (!rowStarted)
            break;
        if ((code = onRowEnd()) != EFERR_NONE)
            break;
        ++row;
        column = 0;
        rowStarted = false;
    }
    result.rowsAsked = row - firstRow;
    return result;
}

namespace {

struct KeptFile {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    std::shared_ptr<const std::string> bytes;
};

KeptFile& keptFile() {
    static KeptFile kept;
    return kept;
}

} // namespace

INT2 mReadInputFile(const char* path, std::shared_ptr<const std::string>& bytes) {
    if (!path)
        return EFERR_INVALID_PARAMETERS;
    std::error_code error;
    const std::filesystem::path name(host::diskPath(path));
    const std::uintmax_t size = std::filesystem::file_size(name, error);
    const auto written =
        error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(name, error);
    KeptFile& kept = keptFile();
    if (!error && kept.bytes && kept.path == path && kept.size == size && kept.written == written) {
        bytes = kept.bytes;
        return EFERR_NONE;
    }
    auto read = std::make_shared<std::string>();
    if (host::readWholeFile(path, *read) != 0)
        return EFERR_FILE_NOT_FOUND;
    bytes = read;
    if (!error && read->size() == size) {
        kept.path = path;
        kept.size = size;
        kept.written = written;
        kept.bytes = read;
    }
    return EFERR_NONE;
}

namespace {
std::string& notedEarlyEnd() {
    static std::string path;
    return path;
}
} // namespace

void mForgetInputFile() {
    keptFile() = KeptFile{};
    notedEarlyEnd().clear();
}

void mNoteFileEndsEarly(const char* path) {
    if (path == nullptr || notedEarlyEnd() == path)
        return;
    notedEarlyEnd() = path;
    mMessageBox(MSG_IO_FILE_ENDS_EARLY, "KESTRIX", 0x40);
}
