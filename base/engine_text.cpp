#include "base/engine_text.h"

#include "base/assert.h"
#include "host/resource/strings.h"

#include <cstring>
#include <string>

namespace {

unsigned char byte(char c) {
    return static_cast<unsigned char>(c);
}

// Windows-1252 upper-case letters whose lower-case partner is not simply 0x20 above.
bool isUpperByte(unsigned char b) {
    if (b >= 'A' && b <= 'Z')
        return true;
    if (b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9F)
        return true;
    return b >= 0xC0 && b <= 0xDE && b != 0xD7;
}

bool isLowerByte(unsigned char b) {
    if (b >= 'a' && b <= 'z')
        return true;
    if (b == 0x83 || b == 0x9A || b == 0x9C || b == 0x9E || b == 0xB5)
        return true;
    return b >= 0xDF && b != 0xF7;
}

unsigned char upperOf(unsigned char b) {
    if (b >= 'a' && b <= 'z')
        return static_cast<unsigned char>(b - 0x20);
    switch (b) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        break;
    }
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<unsigned char>(b - 0x20);
    return b;
}

unsigned char lowerOf(unsigned char b) {
    if (b >= 'A' && b <= 'Z')
        return static_cast<unsigned char>(b + 0x20);
    switch (b) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        break;
    }
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
        return static_cast<unsigned char>(b + 0x20);
    return b;
}

template <typename Map> int compareBytes(const char* a, const char* b, Map map) {
    const char* pa = a ? a : "";
    const char* pb = b ? b : "";
    for (;; ++pa, ++pb) {
        unsigned char ca = map(byte(*pa));
        unsigned char cb = map(byte(*pb));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

unsigned char same(unsigned char b) {
    return b;
}

std::string stringText(int id) {
    std::string text;
    if (id >= 0)
        host::loadString(static_cast<uint32_t>(id), text);
    return text;
}

// Copies the first n characters of each text into new terminated buffers and compares those.
template <typename Map> int compareFirst(const char* a, const char* b, LONG32 n, Map map) {
    if (n <= 0)
        return 0;
    std::string ta(static_cast<size_t>(n) + 1, '\0');
    std::string tb(static_cast<size_t>(n) + 1, '\0');
    mStrNCopy(ta.data(), a, n);
    mStrNCopy(tb.data(), b, n);
    return compareBytes(ta.c_str(), tb.c_str(), map);
}

struct Punctuation {
    char inputDecimal = '.';
    char outputDecimal = '.';
    char inputListSeparator = ' ';
    char outputListSeparator = ',';
};
Punctuation s_punctuation;

} // namespace

char* mStrCopyInternal(char* dest, const char* source, const char* file, LONG32 line) {
    if (!dest)
        return mLIBAssert("ptDest", file, line, __FILE__, __LINE__), nullptr;
    if (!source)
        return mLIBAssert("ptSource", file, line, __FILE__, __LINE__), nullptr;
    std::memmove(dest, source, std::strlen(source) + 1);
    return dest;
}

char* mStrNCopyInternal(char* dest, const char* source, LONG32 n, const char* file, LONG32 line) {
    if (!dest)
        return mLIBAssert("ptDest", file, line, __FILE__, __LINE__), nullptr;
    if (!source || n <= 0) {
        *dest = '\0';
        return dest;
    }
    LONG32 i = 0;
    for (; i < n && source[i] != '\0'; ++i)
        dest[i] = source[i];
    for (; i < n; ++i)
        dest[i] = '\0';
    return dest;
}

char* mStrCatInternal(char* base, const char* add, const char* file, LONG32 line) {
    if (!base)
        return mLIBAssert("ptBase", file, line, __FILE__, __LINE__), nullptr;
    if (!add)
        return mLIBAssert("ptAdd", file, line, __FILE__, __LINE__), nullptr;
    std::memmove(base + std::strlen(base), add, std::strlen(add) + 1);
    return base;
}

char* mStrNCatInternal(char* base, const char* add, LONG32 n, const char* file, LONG32 line) {
    if (!base)
        return mLIBAssert("ptBase", file, line, __FILE__, __LINE__), nullptr;
    if (!add)
        return mLIBAssert("ptAdd", file, line, __FILE__, __LINE__), nullptr;
    if (n <= 0)
        return mLIBAssert("i4N", file, line, __FILE__, __LINE__), nullptr;
    size_t count = ::strnlen(add, static_cast<size_t>(n));
    std::string head(add, count); // the addition may overlap the base
    std::memcpy(base + std::strlen(base), head.c_str(), count + 1);
    return base;
}

LONG32 mStrLenInternal(const char* text, const char* file, LONG32 line) {
    if (!text)
        return mLIBAssert("ptString", file, line, __FILE__, __LINE__), 0;
    return static_cast<LONG32>(std::strlen(text));
}

char* mStrUpperInternal(char* text, const char* file, LONG32 line) {
    if (!text)
        return mLIBAssert("ptString", file, line, __FILE__, __LINE__), nullptr;
    return mStringToUpper(text);
}

char* mStrLowerInternal(char* text, const char* file, LONG32 line) {
    if (!text)
        return mLIBAssert("ptString", file, line, __FILE__, __LINE__), nullptr;
    return mStringToLower(text);
}

int mStrCompare(const char* a, const char* b) {
    return compareBytes(a, b, same);
}
int mStrCompare(const char* a, int stringId) {
    return mStrCompare(a, stringText(stringId).c_str());
}
int mStrCompareIgnore(const char* a, const char* b) {
    return compareBytes(a, b, lowerOf);
}
int mStrCompareIgnore(const char* a, int stringId) {
    return mStrCompareIgnore(a, stringText(stringId).c_str());
}

int mStrNCompare(const char* a, const char* b, LONG32 n) {
    return compareFirst(a, b, n, same);
}
int mStrNCompare(const char* a, int stringId, LONG32 n) {
    return mStrNCompare(a, stringText(stringId).c_str(), n);
}
int mStrNCompareIgnore(const char* a, const char* b, LONG32 n) {
    return compareFirst(a, b, n, lowerOf);
}
int mStrNCompareIgnore(const char* a, int stringId, LONG32 n) {
    return mStrNCompareIgnore(a, stringText(stringId).c_str(), n);
}

bool mIsCharUpper(char c) {
    return isUpperByte(byte(c));
}
bool mIsCharLower(char c) {
    return isLowerByte(byte(c));
}
bool mIsCharAlpha(char c) {
    unsigned char b = byte(c);
    return isUpperByte(b) || isLowerByte(b) || b == 0xAA || b == 0xBA;
}
bool mIsCharDigit(char c) {
    return c >= '0' && c <= '9';
}
bool mIsCharAlphaNumeric(char c) {
    return mIsCharAlpha(c) || mIsCharDigit(c);
}

bool mIsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool mIsGraph(char c) {
    return byte(c) >= 0x80 || (c > 0x20 && c < 0x7F);
}
bool mIsPrint(char c) {
    return byte(c) >= 0x80 || (c >= 0x20 && c < 0x7F);
}

bool mIsCharColumnAbbr(char c) {
    return mToUpper(c) == mGetColumnAbbr();
}
bool mIsCharMatrixAbbr(char c) {
    return mToUpper(c) == mGetMatrixAbbr();
}
bool mIsCharKonstantAbbr(char c) {
    return mToUpper(c) == mGetKonstantAbbr();
}

char mToUpper(char c) {
    return static_cast<char>(upperOf(byte(c)));
}
char mToLower(char c) {
    return static_cast<char>(lowerOf(byte(c)));
}

char* mStringToUpper(char* text) {
    for (char* p = text; p && *p; ++p)
        *p = mToUpper(*p);
    return text;
}

char* mStringToLower(char* text) {
    for (char* p = text; p && *p; ++p)
        *p = mToLower(*p);
    return text;
}

char mGetColumnAbbr() {
    return 'C';
}
char mGetMatrixAbbr() {
    return 'M';
}
char mGetKonstantAbbr() {
    return 'K';
}

char mGetInputDecimal() {
    return s_punctuation.inputDecimal;
}
void mSetInputDecimal(char c) {
    s_punctuation.inputDecimal = c;
}
char mGetOutputDecimal() {
    return s_punctuation.outputDecimal;
}
void mSetOutputDecimal(char c) {
    s_punctuation.outputDecimal = c;
}
char mGetInputListSeparator() {
    return s_punctuation.inputListSeparator;
}
void mSetInputListSeparator(char c) {
    s_punctuation.inputListSeparator = c;
}
bool mIsInputListSeparator(char c) {
    const Punctuation& p = s_punctuation;
    return c == p.inputListSeparator || (p.inputListSeparator == ' ' && c == ',' && p.inputDecimal != ',');
}
char mGetOutputListSeparator() {
    return s_punctuation.outputListSeparator;
}
void mSetOutputListSeparator(char c) {
    s_punctuation.outputListSeparator = c;
}
void mResetNumberPunctuation() {
    s_punctuation = Punctuation{};
}
