#include "services/file_path.h"

#include "host/sys/disk_names.h"

#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include "host/sys/file_access.h"

#include <cerrno>

void CmFilePath::mSetPath(const std::string& path) {
    m_path = path;
    const std::size_t slash = path.rfind('/');
    m_directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    m_drive.clear();
    m_folder = m_drive + m_directory;
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        m_baseName = name;
        m_extension.clear();
    } else {
        m_baseName = name.substr(0, dot);
        m_extension = name.substr(dot);
    }
    m_fileName = m_baseName + m_extension;
}

INT4 CmFilePath::mGetAccess() const {
    if (m_path.empty())
        return 0;
    const host::FileStatus status = host::fileStatus(m_path);
    if (status.statusError != 0)
        return status.statusError == EACCES ? 2 : 0;
    const bool read = status.readable;
    const bool write = status.writable;
    if (read && write)
        return 3;
    if (read)
        return 4;
    if (write)
        return 5;
    return 1;
}

bool CmFilePath::mCheck(bool report) const {
    if (m_path.empty())
        return false;
    UINT4 message = 0;
    switch (mGetAccess()) {
    case 0:
        message = MSG_NO_SUCH_FILE_OR_DEVICE;
        break;
    case 1:
        message = MSG_FILE_IN_USE;
        break;
    case 2:
    case 5:
        message = MSG_FILE_ACCESS_DENIED;
        break;
    default:
        return true;
    }
    if (report)
        mQueueMessageArgsUnique(g_MessageCollector, message, MSG_TO_SESSION, 2, {});
    return false;
}

bool CmFilePath::mSetAndCheck(const std::string& path, bool report) {
    mSetPath(path);
    return mCheck(report);
}

uint32_t CmFilePath::mGetFileInfo(INT4 kind) const {
    if (m_path.empty())
        return 0;
    const host::FileStatus status = host::fileStatus(m_path);
    if (status.statusError != 0)
        return 0;
    switch (kind) {
    case 0:
        return static_cast<uint32_t>(status.modified);
    case 1:
        return static_cast<uint32_t>(status.changed);
    case 2:
        return static_cast<uint32_t>(status.accessed);
    case 3:
        return static_cast<uint32_t>(status.size);
    default:
        return 0;
    }
}

std::string CmFilePath::mGetCurrentDirectory() {
    std::string folder = host::currentFolder();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

namespace {

void showStreamMessage(UINT4 id) {
    std::string text;
    host::loadString(id, text);
    host::showMessageBox(0, text, "KESTRIX", host::MB_OK | host::MB_ICONINFORMATION);
}

} // namespace

bool CmFStreamReadException::mHandleException() const {
    if (m_state != 0)
        showStreamMessage(m_state == 1 ? MSG_STREAM_END_OF_FILE : MSG_STREAM_READ_FAULT);
    return true;
}

bool CmFStreamWriteException::mHandleException() const {
    if (m_state != 0)
        showStreamMessage(m_state == 1 ? MSG_STREAM_END_OF_FILE : MSG_STREAM_WRITE_FAULT);
    return true;
}

INT4 CmFStream::stateBits() const {
    return (m_stream.eof() ? 1 : 0) | (m_stream.fail() && !m_stream.bad() ? 2 : 0) | (m_stream.bad() ? 4 : 0);
}

void CmFStream::mOpen(const std::string& path, std::ios::openmode mode) {
    if (m_stream.is_open()) {
        m_stream.setstate(std::ios::failbit);
        return;
    }
    m_stream.clear();
    m_stream.open(host::diskPath(path), mode);
    if (!m_stream.is_open())
        m_stream.setstate(std::ios::failbit | std::ios::badbit);
}

void CmFStream::mClose() {
    if (!m_stream.is_open()) {
        m_stream.setstate(std::ios::failbit);
        return;
    }
    m_stream.close();
}

CmFStream& CmFStream::mWrite(const char* data, std::streamsize length) {
    m_stream.write(data, length);
    if (const INT4 state = stateBits(); state != 0)
        throw CmFStreamWriteException(state);
    return *this;
}

CmFStream& CmFStream::mRead(char* buffer, std::streamsize length) {
    m_stream.read(buffer, length);
    // A read cut short by the end of the file sets the fail bit with it; that is no error here.
    if (const INT4 state = stateBits(); state != 0 && !m_stream.eof())
        throw CmFStreamReadException(state);
    return *this;
}

CmFStream& CmFStream::mGetLine(char* buffer, std::streamsize size, char delimiter) {
    m_stream.getline(buffer, size, delimiter);
    if (const INT4 state = stateBits(); state != 0 && !m_stream.eof())
        throw CmFStreamReadException(state);
    return *this;
}

INT4 CmFStream::mGetState() const {
    const std::ios::iostate state = m_stream.rdstate();
    if (state & std::ios::eofbit)
        return 1;
    if (state & std::ios::failbit)
        return 2;
    if (state & std::ios::badbit)
        return 3;
    return 0;
}
