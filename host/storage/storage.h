// Structured storage: compound files holding a tree of storages (folders, each with a class id)
// and streams (byte sequences), as project, worksheet and graph files use them. Results are the
// platform's result codes by value (0 success, 1 a partial transfer, 0x8003xxxx failures).
//
// A file opened or created with write access is kept in memory; commit() writes the whole tree
// as a new compound file beside the old one and renames it over, so a failed save never leaves
// the user without a file. Releasing the last reference to a writable file commits it. A file
// opened for reading only stays open until its last object is released, and its streams are read
// from it as they are read (a read the file can no longer give fails with STG_E_READFAULT). A file
// written once from start to end (a saved worksheet) can instead go to the disk as it is written,
// without the whole of it in memory: writeStorageFileInOnePass.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
inline constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002);
inline constexpr HRESULT STG_E_PATHNOTFOUND = static_cast<HRESULT>(0x80030003);
inline constexpr HRESULT STG_E_TOOMANYOPENFILES = static_cast<HRESULT>(0x80030004);
inline constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = static_cast<HRESULT>(0x80030008);
inline constexpr HRESULT STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009);
inline constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001E);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = static_cast<HRESULT>(0x80030050);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = static_cast<HRESULT>(0x80030057);
inline constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070);
inline constexpr HRESULT STG_E_INVALIDHEADER = static_cast<HRESULT>(0x800300FB);
inline constexpr HRESULT STG_E_INVALIDNAME = static_cast<HRESULT>(0x800300FC);
inline constexpr HRESULT STG_E_DOCFILETOOLARGE = static_cast<HRESULT>(0x80030111);

// What a compound file holds. The form with 512-byte sectors, which the compound-file library
// writes and reads: each stream less than 2 GB, and its streams together 4 GB less 64 MB (room for
// the file's own tables), since that library reads no file of 4 GB or more (its sector offsets are
// 32 bits). A file that needs more is written in the large form, with 4096-byte sectors, by our
// own code: it holds about 16 TB (its sector numbers are 32 bits). More fails with
// STG_E_DOCFILETOOLARGE before anything is written.
inline constexpr uint64_t kMaxCompoundStream = 0x7FFFFFFF;
inline constexpr uint64_t kMaxCompoundStreams = 0xFC000000;
// The large form's limit leaves room below the last sector number for the allocation tables (a
// table sector for each 1024 sectors), their extension sectors and the directory.
inline constexpr uint64_t kMaxLargeCompoundStreams = uint64_t{0xFFB00000} << 12;

// The sizes past which a file is written in the large form: a stream larger than `stream`, or
// streams together larger than `streams`. The tests lower them to try that form on small files.
struct CompoundFormThresholds {
    uint64_t stream = kMaxCompoundStream;
    uint64_t streams = kMaxCompoundStreams;
};
void setCompoundFormThresholds(const CompoundFormThresholds& thresholds);
CompoundFormThresholds compoundFormThresholds();

// Access and creation modes (the platform's values). Sharing modes are accepted and not enforced.
enum : uint32_t {
    STGM_READ = 0x0,
    STGM_WRITE = 0x1,
    STGM_READWRITE = 0x2,
    STGM_SHARE_EXCLUSIVE = 0x10,
    STGM_SHARE_DENY_WRITE = 0x20,
    STGM_SHARE_DENY_NONE = 0x40,
    STGM_CREATE = 0x1000,
};

// Origins of Stream::seek.
enum : uint32_t { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

// A class id, as stored: Data1, Data2, Data3 little-endian, then 8 bytes.
struct ClassId {
    uint8_t bytes[16] = {};
    // From the braced text form "{DE9268E2-30F8-11D0-9A73-00A024C92FF4}"; all zero when malformed.
    static ClassId fromText(const std::string& text);
    std::string text() const;
    bool isNull() const;
    friend bool operator==(const ClassId&, const ClassId&) = default;
};

// Objects handed out carry one reference for the receiver; release() drops it.
class RefCounted {
public:
    void addRef() { ++m_refs; }
    void release() {
        if (--m_refs == 0)
            delete this;
    }

protected:
    virtual ~RefCounted() = default;

private:
    int m_refs = 1;
};

class Stream : public RefCounted {
public:
    // Reads up to `count` bytes; S_FALSE when fewer were there. `done` (optional) gets the count.
    virtual HRESULT read(void* buffer, uint32_t count, uint32_t* done) = 0;
    virtual HRESULT write(const void* buffer, uint32_t count, uint32_t* done) = 0;
    // Moves the position (past the end is allowed; a write there fills the gap with zeros).
    virtual HRESULT seek(int64_t move, uint32_t origin, uint64_t* newPosition) = 0;
    virtual HRESULT setSize(uint64_t size) = 0;
    virtual uint64_t size() const = 0;
};

struct StorageElement {
    std::string name; // Windows-1252
    bool isStorage = false;
    uint64_t size = 0; // of a stream
};

class Storage : public RefCounted {
public:
    // Names are Windows-1252, 1 to 31 characters without "/", "\", ":" or "!", and compare
    // ignoring case. Creating an existing element fails unless `mode` has STGM_CREATE.
    virtual HRESULT createStream(const std::string& name, uint32_t mode, Stream** out) = 0;
    virtual HRESULT openStream(const std::string& name, uint32_t mode, Stream** out) = 0;
    virtual HRESULT createStorage(const std::string& name, uint32_t mode, Storage** out) = 0;
    virtual HRESULT openStorage(const std::string& name, uint32_t mode, Storage** out) = 0;
    virtual HRESULT destroyElement(const std::string& name) = 0;
    virtual HRESULT setClass(const ClassId& id) = 0;
    virtual ClassId classId() const = 0;
    virtual std::vector<StorageElement> elements() const = 0;
    // Writes the file now (the root of a writable file; a no-op elsewhere).
    virtual HRESULT commit() = 0;
};

// Creates a compound file (written at once, empty). Fails with STG_E_FILEALREADYEXISTS when the
// file exists and `mode` lacks STGM_CREATE.
HRESULT createStorageFile(const std::string& path, uint32_t mode, Storage** out);
// Opens a compound file; STG_E_FILENOTFOUND, STG_E_ACCESSDENIED, or STG_E_INVALIDHEADER for a
// file that is no compound file.
HRESULT openStorageFile(const std::string& path, uint32_t mode, Storage** out);
// S_OK for a compound file, S_FALSE for another file, STG_E_FILENOTFOUND when there is none.
HRESULT isStorageFile(const std::string& path);

// Writes a compound file in one pass, without holding it in memory: `write` fills the file's root
// storage (borrowed for the call, empty), whose streams go on to the file as they are written.
// The root takes a class and streams, no storages; streams are created in name order (case
// ignored) and written one after the other, each from its start to its end: creating the next
// ends the one before, and a stream cannot be read, moved back or cut (STG_E_INVALIDFUNCTION).
// The file is the one a file created by createStorageFile with the same tree commits. It is
// written beside `path`, forced to disk and renamed over it only when whole, so a failure leaves
// the old file. Returns the failing result of `write`, else 0 or the file's failure (a write
// `write` did not check fails it too); an exception thrown by `write` passes through, the new
// file removed. `created` (optional) tells whether the new file could be created, that is,
// whether `write` was called. `plannedBytes` is what the streams will take together, when the
// caller has measured it: past the thresholds the file is written in the large form. Without it
// the file has the 512-byte form, and a stream written past that form's limit fails with
// STG_E_DOCFILETOOLARGE.
HRESULT writeStorageFileInOnePass(const std::string& path, const std::function<HRESULT(Storage*)>& write,
                                  bool* created = nullptr, uint64_t plannedBytes = 0);

} // namespace host
