#include "io/excel/excel_workbook.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "host/storage/storage.h"
#include "host/sys/temp_files.h"
#include "host/win/msgbox.h"
#include "io/excel/le_bytes.h"
#include "io/excel/ole_messages.h"
#include "io/excel/record_file.h"
#include "io/io_formats.h"
#include "messages/message_ids.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace kio {

namespace {

constexpr uint16_t kDocWorksheet = 0x0010;
constexpr std::size_t kCopyChunk = 10240;

BiffVersion versionOfBof(uint16_t type, const uint8_t* body, std::size_t size) {
    if (size < 4)
        return BIFF_NONE;
    const uint16_t version = getU16(body);
    const uint16_t document = getU16(body + 2);
    switch (type) {
    case 0x0009:
        return document == kDocWorksheet ? BIFF2 : BIFF_NONE;
    case 0x0209:
        return document == kDocWorksheet ? BIFF3 : BIFF_NONE;
    case 0x0409:
        return document == kDocWorksheet ? BIFF4 : BIFF_NONE;
    case 0x0809:
        if (version == 0x0600)
            return BIFF8;
        return document == kDocWorksheet ? BIFF5 : BIFF_NONE;
    default:
        return BIFF_NONE;
    }
}

bool sameName(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return i == a.size() && b[i] == 0;
}

// Reads the stream record by record (skipping bodies) until a beginning-of-file record names a
// version. False (with the failure shown) when reading or seeking fails.
bool streamVersion(host::Stream* stream, BiffVersion& found) {
    found = BIFF_NONE;
    const uint64_t size = stream->size();
    uint64_t position = 0;
    if (host::HRESULT hr = stream->seek(0, host::STREAM_SEEK_SET, nullptr); hr != host::S_OK) {
        showOleError(MSG_IO_OLE_SEEK_STREAM, hr);
        return false;
    }
    while (position + 4 <= size) {
        uint8_t header[4];
        uint32_t done = 0;
        if (host::HRESULT hr = stream->read(header, 4, &done); hr != host::S_OK && hr != host::S_FALSE) {
            showOleError(MSG_IO_OLE_READ_STREAM, hr);
            return false;
        }
        if (done < 4)
            return true;
        const uint16_t type = getU16(header);
        const uint16_t length = getU16(header + 2);
        position += 4;
        if (type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809) {
            uint8_t body[4] = {};
            const uint32_t want = length < 4 ? length : 4;
            if (host::HRESULT hr = stream->read(body, want, &done); hr != host::S_OK && hr != host::S_FALSE) {
                showOleError(MSG_IO_OLE_READ_STREAM, hr);
                return false;
            }
            if (done == want && want == 4) {
                found = versionOfBof(type, body, 4);
                if (found != BIFF_NONE)
                    return true;
            }
        }
        position += length;
        if (host::HRESULT hr = stream->seek(static_cast<int64_t>(position), host::STREAM_SEEK_SET, nullptr);
            hr != host::S_OK) {
            showOleError(MSG_IO_OLE_SEEK_STREAM, hr);
            return false;
        }
    }
    return true;
}

// A failure while the workbook stream is copied is shown before the read ends.
void showCopyFailure(int id) {
    mMessageBox(id, "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

INT2 copyStream(host::Stream* stream, std::string& copy) {
    copy = host::createTemporaryFile("ksxxls");
    if (copy.empty())
        return EFERR_UNKNOWN;
    std::FILE* out = std::fopen(host::diskPath(copy).c_str(), "wb");
    if (!out) {
        host::removeTemporaryFile(copy);
        copy.clear();
        return EFERR_UNKNOWN;
    }
    INT2 code = EFERR_NONE;
    const std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[kCopyChunk]);
    if (!chunk) {
        showCopyFailure(STR_IO_ERROR_OUT_OF_MEMORY);
        code = EFERR_CANNOT_CREATE;
    } else if (stream->seek(0, host::STREAM_SEEK_SET, nullptr) != host::S_OK) {
        code = EFERR_CANNOT_CREATE;
    }
    while (code == EFERR_NONE) {
        uint32_t done = 0;
        const host::HRESULT hr = stream->read(chunk.get(), static_cast<uint32_t>(kCopyChunk), &done);
        if (hr != host::S_OK && hr != host::S_FALSE) {
            code = EFERR_CANNOT_CREATE;
            break;
        }
        if (done > 0 && XLSfwrite(chunk.get(), 1, done, out, XLS_BUF_UINT1) != done) {
            showCopyFailure(STR_IO_ERROR_READ_WRITE);
            code = EFERR_CANNOT_CREATE;
        }
        if (done < kCopyChunk)
            break;
    }
    if (std::fclose(out) != 0 && code == EFERR_NONE) {
        showCopyFailure(STR_IO_ERROR_READ_WRITE);
        code = EFERR_CANNOT_CREATE;
    }
    if (code != EFERR_NONE) {
        host::removeTemporaryFile(copy);
        copy.clear();
    }
    return code;
}

// Walks the storage and its sub-storages for the workbook stream. True when the walk may go on.
bool walk(host::Storage* storage, BiffVersion& found, std::string* copy, INT2* code, int depth) {
    for (const host::StorageElement& element : storage->elements()) {
        if (element.isStorage) {
            // Compound files nest storages only a few levels deep; a deeper tree is not searched.
            if (depth >= 16)
                continue;
            host::Storage* child = nullptr;
            if (host::HRESULT hr =
                    storage->openStorage(element.name, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &child);
                hr != host::S_OK) {
                showOleError(MSG_IO_OLE_OPEN_STORAGE, hr);
                return false;
            }
            const bool goOn = walk(child, found, copy, code, depth + 1);
            child->release();
            if (!goOn || found != BIFF_NONE)
                return goOn;
            continue;
        }
        if (element.size == 0 || !(sameName(element.name, "Book") || sameName(element.name, "Workbook")))
            continue;
        host::Stream* stream = nullptr;
        if (host::HRESULT hr =
                storage->openStream(element.name, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &stream);
            hr != host::S_OK) {
            showOleError(MSG_IO_OLE_OPEN_STREAM, hr);
            return false;
        }
        bool goOn = streamVersion(stream, found);
        if (goOn && found != BIFF_NONE && copy) {
            const INT2 copied = copyStream(stream, *copy);
            if (code)
                *code = copied;
        }
        stream->release();
        if (!goOn || found != BIFF_NONE)
            return goOn;
    }
    return true;
}

} // namespace

BiffVersion plainBiffVersion(const char* path) {
    RecordFile file(path);
    if (!file.isOpen() || file.next() != RecordFile::Step::Record)
        return BIFF_NONE;
    const BiffVersion version = versionOfBof(file.type(), file.data(), file.size());
    // A plain file holds BIFF2 to BIFF4 only; BIFF5 and BIFF8 come in compound files.
    return version >= BIFF2 && version <= BIFF4 ? version : BIFF_NONE;
}

BiffVersion workbookBiffVersion(const char* path, std::string* copy, INT2* code) {
    if (code)
        *code = EFERR_NONE;
    const host::HRESULT is = host::isStorageFile(path);
    if (is == host::S_FALSE || is == host::STG_E_FILENOTFOUND)
        return BIFF_NONE;
    if (is != host::S_OK) {
        showOleError(MSG_IO_OLE_DETERMINE_STORAGE, is);
        return BIFF_NONE;
    }
    host::Storage* root = nullptr;
    if (host::HRESULT hr = host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_DENY_WRITE, &root);
        hr != host::S_OK) {
        showOleError(MSG_IO_OLE_OPEN_STORAGE, hr);
        return BIFF_NONE;
    }
    BiffVersion found = BIFF_NONE;
    const bool completed = walk(root, found, copy, code, 0);
    root->release();
    return completed ? found : BIFF_NONE;
}

} // namespace kio
