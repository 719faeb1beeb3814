// CmIStream: a stream of a compound file whose failures arrive as exceptions instead of result
// codes, and the exception classes that carry the failing result code and show its message.
#pragma once
#include "base/types.h"

#include <cstdint>

namespace host {
class Stream;
}

// Seek origins.
enum : UINT4 { ZSTREAM_SEEK_SET = 0, ZSTREAM_SEEK_CUR = 1, ZSTREAM_SEEK_END = 2 };

// The code of a read exception for a file whose records contradict themselves (a record that
// holds other data than its length says): the file is damaged, not the disk.
inline constexpr INT4 kStreamDamaged = static_cast<INT4>(0x80030109);

class CmIStreamException {
public:
    CmIStreamException() = default;
    explicit CmIStreamException(INT4 code) : m_code(code) {}
    CmIStreamException(const CmIStreamException&) = default;
    CmIStreamException& operator=(const CmIStreamException&) = default;
    virtual ~CmIStreamException() = default;
    // Shows the message for the code and returns 1.
    virtual LONG32 mHandleException() = 0;
    INT4 mGetErrorCode() const { return m_code; }

protected:
    INT4 m_code = 0;
};

class CmIStreamReadException : public CmIStreamException {
public:
    using CmIStreamException::CmIStreamException;
    LONG32 mHandleException() override;
};

class CmIStreamWriteException : public CmIStreamException {
public:
    using CmIStreamException::CmIStreamException;
    LONG32 mHandleException() override;
};

class CmIStream {
public:
    CmIStream() = default;
    // Takes over the caller's reference.
    explicit CmIStream(host::Stream* stream) : m_stream(stream) {}
    // Each wrapper owns one reference: a copy adds one, so that both may release theirs.
    CmIStream(const CmIStream& other);
    CmIStream& operator=(const CmIStream& other);
    ~CmIStream() { Release(); }

    // Replaces the stream without releasing the one held before.
    void mSetStream(host::Stream* stream) { m_stream = stream; }
    host::Stream* mGetStream() const { return m_stream; }
    // The member's address, for calls that create or open a stream into it.
    host::Stream** mGetStreamPointer() { return &m_stream; }

    // Each returns 0. Read and Write throw their exception with the stream's result when it is not
    // 0 (a short read gives 1). Seek throws CmIStreamWriteException with the code 1.
    INT4 Read(void* buffer, UINT4 count, UINT4* done = nullptr);
    INT4 Write(const void* buffer, UINT4 count, UINT4* done = nullptr);
    INT4 Seek(int64_t move, UINT4 origin, uint64_t* newPosition = nullptr);
    // Releases the stream, if any, and empties the wrapper.
    void Release();

private:
    host::Stream* m_stream = nullptr;
};
