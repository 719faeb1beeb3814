#include "app/session/main_utilities.h"

#include "base/assert.h"
#include "base/memory.h"
#include "columns/field_formats.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "numeric/sorting.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_constants.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kInsertLength = 79;
constexpr std::size_t kGroupStringSize = 256;
constexpr char kProductName[] = "Kestrix";

std::array<std::string, 4>& inserts() {
    static std::array<std::string, 4> slots;
    return slots;
}

bool loadGroupString(INT4 group, INT4 number, std::string& text) {
    const UINT4 id = (static_cast<UINT4>(group) & 0xFFFFFFu) * 256u + static_cast<UINT4>(number);
    return host::loadString(id, text);
}

std::string withInserts(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += inserts()[static_cast<std::size_t>(text[i + 1] - '0')];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

void mSetMessageInserts(const char* insert0, const char* insert1, const char* insert2, const char* insert3) {
    const char* given[] = {insert0, insert1, insert2, insert3};
    for (std::size_t i = 0; i < 4; ++i)
        inserts()[i] = given[i] == nullptr ? std::string() : std::string(given[i]).substr(0, kInsertLength);
}

void mResetMessageInserts() {
    mSetMessageInserts(nullptr);
}

bool mGetGroupString(char* buffer, INT4 group, INT4 number) {
    std::string text;
    const bool found = loadGroupString(group, number, text);
    if (buffer != nullptr) {
        const std::size_t n = found ? std::min(text.size(), kGroupStringSize - 1) : 0;
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return found;
}

bool mGetMessageText(CmString& text, INT4 group, INT4 number, bool show) {
    std::string raw;
    if (!loadGroupString(group, number, raw))
        return false;
    const std::string message = withInserts(raw);
    if (show)
        mMessageBox(message.c_str(), kProductName, host::MB_OK | host::MB_ICONEXCLAMATION);
    else
        text = message;
    return true;
}

void mQueueMessageC(INT4 id, INT4 severity) {
    mQueueMessage(id, severity);
}

INT4 mFormatInteger(INT4 value, char* buffer) {
    return std::snprintf(buffer, 12, "%d", static_cast<int>(value));
}

double mGetPiC() {
    return g_EngineConstants.pi;
}
double mGetEC() {
    return g_EngineConstants.e;
}
double mGetExpLimitC() {
    return g_EngineConstants.guardedExpLimit;
}
double mGetCellLimitC() {
    return g_EngineConstants.cellLimit;
}
bool mIsProfessionalGraphicsC() {
    return mIsProfessionalGraphics() != 0;
}
INT4 mGetCommandLineWidth() {
    return mGetCommandLineWidthE();
}

void mAllocTextHandleE(ZHANDLE& handle, const INT4& length) {
    handle = mAlloc(MPOOL_DEFAULT, static_cast<UINT4>(std::max<INT4>(length, 0)) + 1u, 0);
}

INT4 mAppendTextHandleE(ZHANDLE& handle, const char* field, const INT4& length) {
    if (handle == nullptr) {
        mAssert("fiStrHandle != 0", __FILE__, __LINE__);
        return -1;
    }
    INT4 n = field == nullptr ? 0 : std::max<INT4>(length, 0);
    while (n > 0 && field[n - 1] == ' ')
        --n;
    const UINT4 size = mSize(handle);
    const char* block = static_cast<const char*>(mLock(handle));
    const std::size_t used = strnlen(block, size);
    mUnlock(handle);
    const std::size_t needed = used + static_cast<std::size_t>(n) + 1;
    if (needed > size) {
        ZHANDLE grown = mReAlloc(MPOOL_DEFAULT, static_cast<UINT4>(needed), 0, handle);
        if (grown == nullptr)
            return static_cast<INT4>(used);
        handle = grown;
    }
    char* text = static_cast<char*>(mLock(handle));
    std::memcpy(text + used, field, static_cast<std::size_t>(n));
    text[used + static_cast<std::size_t>(n)] = '\0';
    mUnlock(handle);
    return static_cast<INT4>(used) + n;
}

void mFreeTextHandleE(ZHANDLE& handle) {
    if (handle == nullptr) {
        mAssert("hFormat != NULL", __FILE__, __LINE__);
        return;
    }
    mFree(handle);
    handle = nullptr;
}

void mFormatValueC(INT4 column, INT4 entry, INT4 base, INT4 justification, INT4 rejustify,
                   const CmFieldFormat& format, INT4 textLength, char* text) {
    if (text == nullptr || textLength < 1)
        return;
    const INT4 width = textLength - 1;
    std::vector<char> field(static_cast<std::size_t>(width) + 1, ' ');
    if (width > 0)
        mPutFormattedValue(column, entry, base, field.data(), width, justification, rejustify, format,
                           g_CellStore);
    INT4 n = width;
    while (n > 0 && field[static_cast<std::size_t>(n) - 1] == ' ')
        --n;
    std::memcpy(text, field.data(), static_cast<std::size_t>(n));
    text[n] = '\0';
}

void mGetVariableFormatC(INT4 column, CmFieldFormat& format) {
    mGetVariableFormat(column, format, g_CellStore);
}

void mSortIndicesByKeyC(const UINT4* keys, INT4 ignored, INT4* index, INT4 n) {
    mSortIndicesByKey(keys, ignored, index, n);
}
