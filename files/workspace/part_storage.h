// The storage steps the project parts share: the open modes of their storages and streams, a
// holder that releases one reference, opening a storage or stream that may not exist yet, and
// copying a whole file into a stream and back.
#pragma once
#include "host/storage/storage.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace wsstream {

inline constexpr uint32_t kReadMode = host::STGM_READ | host::STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t kWriteMode = host::STGM_READWRITE | host::STGM_SHARE_EXCLUSIVE;
inline constexpr uint32_t kCreateMode = kWriteMode | host::STGM_CREATE;

// Holds one reference of a storage element and releases it.
template <class T> struct Ref {
    T* p = nullptr;
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() {
        if (p != nullptr)
            p->release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

inline host::HRESULT openOrCreateStorage(host::Storage* parent, const std::string& name,
                                         host::Storage** out) {
    if (parent->openStorage(name, kWriteMode, out) == host::S_OK)
        return host::S_OK;
    return parent->createStorage(name, kCreateMode, out);
}

inline host::HRESULT openOrCreateStream(host::Storage* parent, const std::string& name, host::Stream** out) {
    if (parent->openStream(name, kWriteMode, out) == host::S_OK)
        return host::S_OK;
    return parent->createStream(name, kCreateMode, out);
}

// Copies a whole file into a stream in blocks; false when the file cannot be opened or a write
// fails.
bool copyFileToStream(const std::string& path, host::Stream& s);
// Copies a stream into a file until a block comes back short; false when the file cannot be
// opened or a write fails.
bool copyStreamToFile(host::Stream& s, const std::string& path);

} // namespace wsstream
