// Versioned records: every object saved in a stream is framed by a 12-byte header (the record's
// total length, header included, as 8 little-endian bytes, and the 4-byte version of its layout),
// so that a reader skips what it does not understand and newer writers can add fields.
#pragma once
#include "base/types.h"

#include <cstdint>

class CmIStream;

class CmPersist {
public:
    CmPersist() = default;
    CmPersist(const CmPersist&) = default;
    CmPersist& operator=(const CmPersist&) = default;
    virtual ~CmPersist() = default;
    virtual void mRead(CmIStream* stream) = 0;
    virtual void mWrite(CmIStream* stream) = 0;

    // Writing: mBeginWrite (version 1 and a header placeholder), optionally mNewVersion, the
    // fields, then mEndWrite (fills in the header).
    void mBeginWrite(CmIStream* stream);
    // Sets the version (0: the current version + 1) and returns it.
    UINT4 mNewVersion(UINT4 version = 0);
    void mEndWrite(CmIStream* stream);
    // Reading: mBeginRead (reads the header), the fields the version has, then mEndRead, which
    // moves on to the record's end past whatever the reader left unread.
    void mBeginRead(CmIStream* stream);
    // mBeginRead, then the record's length checked against the stream: a record shorter than its
    // header and `minBody` bytes, or reaching past the stream's end, is damaged (a read
    // exception). The stream is left just past the header.
    void mBeginCheckedRead(CmIStream* stream, uint64_t minBody = 0);
    void mEndRead(CmIStream* stream);

    UINT4 mGetVersion() const { return m_version; }
    // The header's size.
    UINT4 mGetStorageSize() const { return kHeaderSize; }

    static constexpr UINT4 kHeaderSize = 12;

protected:
    uint64_t m_streamPosStart = 0;
    uint64_t m_streamPosEnd = 0;
    UINT4 m_version = 0;
};

// Reads (skips) a record of a kind the reader does not know; never written.
class CmPersistUnknown : public CmPersist {
public:
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;
};
