// A file path split into its parts, with checks of existence and access that report in the
// program's own messages; and a file stream whose failed reads and writes throw, so that a whole
// reader or writer is abandoned at one place.
#pragma once
#include "base/types.h"

#include <cstdint>
#include <fstream>
#include <string>

class CmFilePath {
public:
    CmFilePath() = default;
    explicit CmFilePath(const std::string& path) { mSetPath(path); }
    virtual ~CmFilePath() = default;

    // Splits the path: the folder is everything up to and with the last "/", the extension the
    // last "." of the name and what follows it (a name starting with its only "." has none).
    void mSetPath(const std::string& path);
    const std::string& mGetPath() const { return m_path; }
    const std::string& mGetFileName() const { return m_fileName; }
    const std::string& mGetFolder() const { return m_folder; }
    const std::string& mGetBaseName() const { return m_baseName; }
    const std::string& mGetDrive() const { return m_drive; } // always empty on this system
    const std::string& mGetDirectory() const { return m_directory; }
    const std::string& mGetExtension() const { return m_extension; }

    // 0 empty path or no such file, 1 neither readable nor writable, 2 access refused by the
    // system, 3 readable and writable, 4 readable only, 5 writable only.
    INT4 mGetAccess() const;
    // False for an empty path or access codes 0, 1, 2 and 5 (messages 40, 281, 282, queued once
    // with severity 2 when `report` is set).
    bool mCheck(bool report) const;
    bool mSetAndCheck(const std::string& path, bool report);

    // 0 modification time, 1 status-change time (this system keeps no creation time), 2 last
    // access time, 3 size in bytes; 0 when the status cannot be read.
    uint32_t mGetFileInfo(INT4 kind) const;
    uint32_t mGetFileSize() const { return mGetFileInfo(3); }
    uint32_t mGetFileTime() const { return mGetFileInfo(0); }

    // The current folder with a "/" at its end.
    static std::string mGetCurrentDirectory();

private:
    std::string m_path, m_fileName, m_folder, m_baseName, m_drive, m_directory, m_extension;
};

// The stream's state bits when it failed: end of file 1, fail 2, bad 4.
class CmFStreamException {
public:
    explicit CmFStreamException(INT4 state) : m_state(state) {}
    virtual ~CmFStreamException() = default;
    // Shows the message of the failure (none for state 0); returns true.
    virtual bool mHandleException() const = 0;
    INT4 mGetState() const { return m_state; }

protected:
    INT4 m_state;
};
class CmFStreamReadException : public CmFStreamException {
public:
    using CmFStreamException::CmFStreamException;
    bool mHandleException() const override;
};
class CmFStreamWriteException : public CmFStreamException {
public:
    using CmFStreamException::CmFStreamException;
    bool mHandleException() const override;
};

class CmFStream {
public:
    // Fails (state 2, or 3 bad when nothing is open) when already open or the file cannot be
    // opened.
    void mOpen(const std::string& path, std::ios::openmode mode);
    void mClose();
    // Throw CmFStreamWriteException when any state bit is set afterwards.
    CmFStream& mWrite(const char* data, std::streamsize length);
    // Throw CmFStreamReadException when a bit other than end of file alone is set afterwards.
    CmFStream& mRead(char* buffer, std::streamsize length);
    CmFStream& mGetLine(char* buffer, std::streamsize size, char delimiter = '\n');
    std::streamsize mLastCount() const { return m_stream.gcount(); }
    // 0 good, 1 end of file, 2 failed, 3 bad.
    INT4 mGetState() const;
    bool mFailed() const { return m_stream.fail(); }

private:
    INT4 stateBits() const;
    std::fstream m_stream;
};
