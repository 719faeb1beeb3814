#include "files/conversion/conversion_state.h"

#include "host/sys/disk_names.h"

#include "files/conversion/column_store.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "command/runtime_error_stack.h"
#include "host/profile/profile.h"
#include "host/sys/temp_files.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "worksheet/time_value.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

struct StoreState {
    std::unique_ptr<_PREVIEWINFO> info;
    std::vector<_CINFO> descriptors;
    bool compact = false;
    bool stringsLost = false;
    // The store's own rows and columns: the state record's counts change after the preview
    // (the loading pass takes the announced rows) while the store keeps its size.
    UINT4 rows = 0;
    UINT4 cols = 0;
    // A store still held when the program ends (a prepared merge never loaded) is freed with it.
    ~StoreState();
};

StoreState& store() {
    static StoreState s;
    return s;
}

constexpr double kConversionLargest = 1.001E18;

bool outOfRange(double v) {
    return v >= kConversionLargest || v <= -kConversionLargest;
}

void freeText(PreviewCell& cell) {
    if ((cell.iType == DT_TEXT || cell.iType == DT_DATETIME_TEXT) && cell.u.pszText) {
        delete[] cell.u.pszText;
        cell.u.pszText = nullptr;
    }
}

void pushErrno() {
    // A read or write of the store failed: the file read/write error of the run-time list.
    mPushRunTimeError(30);
}

} // namespace

_PREVIEWINFO& mPreviewInfo() {
    StoreState& s = store();
    if (!s.info) {
        s.info = std::make_unique<_PREVIEWINFO>();
        std::memset(s.info.get(), 0, sizeof(_PREVIEWINFO));
        mInitPreviewInfo();
    }
    return *s.info;
}

void mDiscardPreviewInfo() {
    if (store().info)
        mFreePreviewStore();
    store().info.reset();
}

bool mInitPreviewInfo() {
    mPreviewInfo().bDataRowsOnly = true;
    return true;
}

bool mAllocateColumnInfo(UINT4 count, _PREVIEWINFO& state) {
    StoreState& s = store();
    try {
        s.descriptors.assign(count, _CINFO{});
    } catch (const std::bad_alloc&) {
        s.descriptors.clear();
        state.pCInfo = nullptr;
        return false;
    }
    for (_CINFO& d : s.descriptors)
        std::memset(&d, 0, sizeof d);
    state.pCInfo = s.descriptors.empty() ? nullptr : s.descriptors.data();
    return true;
}

UINT4 mColumnInfoCount() {
    return static_cast<UINT4>(store().descriptors.size());
}

namespace {

// Frees the cells of the preview store (in memory or on disk) and forgets its size.
void releaseStoreCells(StoreState& s, _PREVIEWINFO& info) {
    if (info.ppMemoryTable) {
        for (UINT4 c = 0; c < s.cols; ++c) {
            if (!info.ppMemoryTable[c])
                continue;
            for (UINT4 r = 0; r <= s.rows; ++r)
                freeText(info.ppMemoryTable[c][r]);
            delete[] info.ppMemoryTable[c];
        }
        delete[] info.ppMemoryTable;
        info.ppMemoryTable = nullptr;
    }
    if (info.pDiskStore) {
        std::fclose(info.pDiskStore);
        info.pDiskStore = nullptr;
        host::removeTemporaryFile(info.szDiskStoreName);
        info.szDiskStoreName[0] = '\0';
    }
    s.rows = 0;
    s.cols = 0;
}

StoreState::~StoreState() {
    if (info)
        releaseStoreCells(*this, *info);
}

} // namespace

INT2 mAllocatePreviewStore(UINT4 rows, UINT4 cols) {
    _PREVIEWINFO& info = mPreviewInfo();
    // a second pass or another preview replaces the store it finds
    releaseStoreCells(store(), info);
    info.u4Rows = rows;
    info.u4Cols = cols;
    const std::string setting = host::readProfileString(CmString(MSG_PREVIEW_SECTION).str(),
                                                        CmString(MSG_PREVIEW_ALLOCATION_KEY).str(),
                                                        CmString(MSG_PREVIEW_MEMORY).str(), "KSX13.INI", 32);
    std::strncpy(info.szAllocation, setting.c_str(), sizeof info.szAllocation - 1);
    if (setting == CmString(MSG_PREVIEW_DISK).str())
        return mCreateDiskStore(rows, cols) ? 1 : 0;
    auto** table = new (std::nothrow) PreviewCell*[cols > 0 ? cols : 1]();
    bool ok = table != nullptr;
    for (UINT4 c = 0; ok && c < cols; ++c) {
        table[c] = new (std::nothrow) PreviewCell[static_cast<size_t>(rows) + 1]();
        ok = table[c] != nullptr;
    }
    if (ok) {
        info.ppMemoryTable = table;
        store().rows = rows;
        store().cols = cols;
        return 1;
    }
    if (table) {
        for (UINT4 c = 0; c < cols; ++c)
            delete[] table[c];
        delete[] table;
    }
    if (mMessageBox(MSG_PREVIEW_SLOW_CONVERSION, CmString(MSG_PREVIEW_CONVERSION_CAPTION).c_str(),
                    host::MB_YESNO | host::MB_ICONQUESTION) != host::IDYES)
        return 0;
    return mCreateDiskStore(rows, cols) ? 1 : 0;
}

bool mCreateDiskStore(UINT4 rows, UINT4 cols) {
    _PREVIEWINFO& info = mPreviewInfo();
    StoreState& s = store();
    errno = 0;
    s.stringsLost = false;
    // The store is made exclusively in the program's private temporary folder.
    const std::string path = host::createTemporaryFile(kPreviewStorePrefix);
    if (path.empty() || path.size() >= sizeof info.szDiskStoreName) {
        pushErrno();
        return false;
    }
    std::FILE* file = std::fopen(host::diskPath(path).c_str(), "r+b");
    bool reserved = false;
    for (size_t recordSize : {kFullDiskRecord, kCompactDiskRecord}) {
        const unsigned long long bytes = (static_cast<unsigned long long>(rows) + 1) * cols * recordSize;
        if (!file || bytes > (1ull << 40))
            continue;
        if (bytes == 0 || (std::fseek(file, static_cast<long>(bytes - 1), SEEK_SET) == 0 &&
                           std::fputc(0, file) != EOF && std::fflush(file) == 0)) {
            s.compact = recordSize == kCompactDiskRecord;
            reserved = true;
            break;
        }
    }
    if (!reserved) {
        pushErrno();
        if (file)
            std::fclose(file);
        host::removeTemporaryFile(path);
        return false;
    }
    info.pDiskStore = file;
    s.rows = rows;
    s.cols = cols;
    std::strcpy(info.szDiskStoreName, path.c_str());
    info.u4Rows = rows;
    info.u4Cols = cols;
    return true;
}

bool mFreePreviewStore() {
    StoreState& s = store();
    if (!s.info)
        return false;
    _PREVIEWINFO& info = *s.info;
    releaseStoreCells(s, info);
    s.descriptors.clear();
    s.descriptors.shrink_to_fit();
    info.pCInfo = nullptr;
    info.hCInfo = nullptr;
    info.pNameTable = nullptr;
    info.pIdTable = nullptr;
    mClearColumnTables();
    if (s.stringsLost) {
        s.stringsLost = false;
        mMessageBox(MSG_PREVIEW_STRINGS_LOST, CmString(MSG_PREVIEW_CONVERSION_CAPTION).c_str(),
                    host::MB_ICONINFORMATION);
    }
    return false;
}

void mPutPreviewCell(const _DATATYPE& cell, UINT4 row, UINT4 col) {
    _PREVIEWINFO& info = mPreviewInfo();
    const StoreState& dims = store();
    if (row > dims.rows || col >= dims.cols || (info.pDiskStore && row >= dims.rows + 1))
        return;
    INT4 tag = cell.iType;
    const bool number = tag == DT_REAL || tag == DT_DATETIME;
    if (number && outOfRange(cell.u.dValue))
        tag = DT_EMPTY;
    if (tag < 0 || tag > DT_DATETIME) {
        mAssert("false", __FILE__, __LINE__);
        tag = DT_EMPTY;
    }
    if (info.ppMemoryTable) {
        PreviewCell& target = info.ppMemoryTable[col][row];
        freeText(target);
        std::memset(&target, 0, sizeof target);
        target.iType = tag;
        switch (tag) {
        case DT_EMPTY:
        case DT_SKIP_ROW:
        case DT_BLANK:
            break;
        case DT_REAL:
            target.u.dValue = cell.u.dValue;
            break;
        case DT_DATETIME:
            target.u.dValue = cell.u.dValue;
            g_TimeCls.mPackFormat(target.packedFormat);
            break;
        case DT_TEXT:
        case DT_DATETIME_TEXT: {
            const size_t n = strnlen(cell.u.szValue, 80);
            auto* text = new (std::nothrow) char[n + 1];
            if (!text) {
                target.iType = DT_EMPTY;
                break;
            }
            std::memcpy(text, cell.u.szValue, n);
            text[n] = '\0';
            target.u.pszText = text;
            break;
        }
        default:
            target.u.i4Value = cell.u.i4Value;
            break;
        }
        return;
    }
    if (!info.pDiskStore)
        return;
    StoreState& s = store();
    const size_t size = s.compact ? kCompactDiskRecord : kFullDiskRecord;
    unsigned char record[kFullDiskRecord] = {};
    if ((tag == DT_TEXT || tag == DT_DATETIME_TEXT) && s.compact) {
        s.stringsLost = true;
        tag = DT_EMPTY;
    }
    std::memcpy(record, &tag, 4);
    if (tag == DT_DATETIME) {
        UINT4 packed[3];
        g_TimeCls.mPackFormat(packed);
        std::memcpy(record + 4, packed, 12);
    }
    if (tag == DT_REAL || tag == DT_DATETIME)
        std::memcpy(record + 16, &cell.u.dValue, 8);
    else if (tag == DT_TEXT || tag == DT_DATETIME_TEXT)
        std::memcpy(record + 16, cell.u.szValue, strnlen(cell.u.szValue, 79));
    else if (tag != DT_EMPTY && tag != DT_SKIP_ROW && tag != DT_BLANK)
        std::memcpy(record + 16, &cell.u.i4Value, 4);
    const long offset = static_cast<long>(
        (static_cast<size_t>(row) + static_cast<size_t>(col) * (static_cast<size_t>(store().rows) + 1)) *
        size);
    errno = 0;
    if (std::fseek(info.pDiskStore, offset, SEEK_SET) != 0 ||
        std::fwrite(record, size, 1, info.pDiskStore) != 1)
        pushErrno();
}

void mGetPreviewCell(_DATATYPE& cell, UINT4 row, UINT4 col, bool allowMissing) {
    _PREVIEWINFO& info = mPreviewInfo();
    std::memset(&cell, 0, sizeof cell);
    cell.i4Row = static_cast<INT4>(row);
    cell.i4Col = static_cast<INT4>(col);
    if (row > store().rows || col >= store().cols)
        return;
    const auto decode = [&](INT4 tag, const UINT4* packed, const unsigned char* value, const char* text) {
        if (tag < 0 || tag > DT_DATETIME) {
            if (!allowMissing)
                mAssert("bAllowMissing", __FILE__, __LINE__);
            cell.iType = DT_EMPTY;
            return;
        }
        cell.iType = tag;
        switch (tag) {
        case DT_EMPTY:
        case DT_SKIP_ROW:
        case DT_BLANK:
            break;
        case DT_REAL:
            std::memcpy(&cell.u.dValue, value, 8);
            break;
        case DT_DATETIME:
            std::memcpy(&cell.u.dValue, value, 8);
            g_TimeCls.mUnpackFormat(packed);
            break;
        case DT_TEXT:
        case DT_DATETIME_TEXT:
            mSetCellText(cell, text ? text : "", text ? std::strlen(text) : 0, tag);
            break;
        default:
            std::memcpy(&cell.u.i4Value, value, 4);
            break;
        }
    };
    if (info.ppMemoryTable) {
        const PreviewCell& source = info.ppMemoryTable[col][row];
        unsigned char value[8];
        std::memcpy(value, &source.u, 8);
        decode(source.iType, source.packedFormat, value,
               source.iType == DT_TEXT || source.iType == DT_DATETIME_TEXT ? source.u.pszText : nullptr);
        return;
    }
    if (!info.pDiskStore)
        return;
    const size_t size = store().compact ? kCompactDiskRecord : kFullDiskRecord;
    unsigned char record[kFullDiskRecord + 1] = {};
    const long offset = static_cast<long>(
        (static_cast<size_t>(row) + static_cast<size_t>(col) * (static_cast<size_t>(store().rows) + 1)) *
        size);
    errno = 0;
    if (std::fseek(info.pDiskStore, offset, SEEK_SET) != 0 ||
        std::fread(record, size, 1, info.pDiskStore) != 1) {
        pushErrno();
        return;
    }
    INT4 tag = 0;
    UINT4 packed[3];
    std::memcpy(&tag, record, 4);
    std::memcpy(packed, record + 4, 12);
    record[kFullDiskRecord - 1] = 0;
    decode(tag, packed, record + 16,
           !store().compact && (tag == DT_TEXT || tag == DT_DATETIME_TEXT)
               ? reinterpret_cast<char*>(record + 16)
               : nullptr);
}

bool mPreviewCellCallback(_DATATYPE& cell) {
    const INT4 tag = cell.iType;
    if (tag == DT_REAL || tag == DT_TEXT || tag == DT_DATETIME_TEXT || tag == DT_DATETIME) {
        if (tag == DT_TEXT || tag == DT_DATETIME_TEXT)
            cell.u.szValue[80] = '\0';
        mPutPreviewCell(cell, static_cast<UINT4>(cell.i4Row), static_cast<UINT4>(cell.i4Col));
    }
    return true;
}
