#include "base/fstring.h"

#include "base/assert.h"
#include "base/engine_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

FSTRING mFStringAlloc(const char* text, LONG32 length) {
    LONG32 size = std::max<LONG32>(length, 1);
    auto* p = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    if (!p)
        return FSTRING{};
    FSTRING field{p, size};
    mFStringSet(field, size, text, false);
    return field;
}

void mFStringFree(FSTRING field) {
    std::free(field.text);
}

char* mFStringGet(FSTRING field, LONG32 fieldLength, char* dest, LONG32 size, bool trim) {
    if (!dest || size < 1)
        return nullptr;
    std::memset(dest, 0, static_cast<size_t>(size));
    if (fieldLength <= 0 || !field.text)
        return dest;
    LONG32 n = std::min(fieldLength, size - 1);
    std::memcpy(dest, field.text, static_cast<size_t>(n));
    if (trim)
        while (n > 0 && mIsSpace(dest[n - 1]))
            dest[--n] = '\0';
    return dest;
}

char* mFStringGetBytes(FSTRING field, LONG32, char* dest, LONG32 count) {
    if (!dest)
        return nullptr;
    if (count <= 0)
        return dest;
    std::memset(dest, 0, static_cast<size_t>(count));
    if (field.text)
        std::memcpy(dest, field.text, static_cast<size_t>(count));
    return dest;
}

void mFStringSet(FSTRING field, LONG32 fieldLength, const char* text, bool check) {
    if (!field.text || fieldLength <= 0)
        return;
    size_t length = text ? std::strlen(text) : 0;
    if (check && length > static_cast<size_t>(fieldLength))
        mAssert("fiFStrMaxSize >= mStrLen( ptCString )", __FILE__, __LINE__);
    std::memset(field.text, ' ', static_cast<size_t>(fieldLength));
    if (text)
        std::memcpy(field.text, text, std::min(length, static_cast<size_t>(fieldLength)));
}

void mFStringSet(FSTRING field, LONG32 fieldLength, const char* text) {
    mFStringSet(field, fieldLength, text, true);
}

void mFStringSetBytes(FSTRING field, LONG32 fieldLength, const void* source, LONG32 count) {
    if (!field.text || fieldLength <= 0)
        return;
    std::memset(field.text, ' ', static_cast<size_t>(fieldLength));
    if (source && count > 0)
        std::memcpy(field.text, source, static_cast<size_t>(std::min(count, fieldLength)));
}

char* mStringPoolAlloc(LONG32 size) {
    return static_cast<char*>(std::malloc(static_cast<size_t>(std::max<LONG32>(size, 1))));
}

void mStringPoolFree(char* buffer) {
    if (!buffer) {
        mAssert("ptString", __FILE__, __LINE__);
        return;
    }
    std::free(buffer);
}
