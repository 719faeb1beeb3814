#include "base/wide_text.h"

#include "host/text/cp1252.h"

#include <cstring>
#include <string>

namespace {

// Each Windows-1252 byte is one character of the Basic Multilingual Plane: one UTF-16 unit.
std::u16string widen(const char* text, size_t count) {
    std::string utf8 = host::cp1252ToUtf8(std::string_view(text, count));
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
        if (len == 2)
            cp = (c & 0x1Fu) << 6 | (utf8[i + 1] & 0x3F);
        else if (len == 3)
            cp = (c & 0x0Fu) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
        out += static_cast<char16_t>(cp);
        i += len;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string narrow(const char16_t* wide) {
    std::string utf8;
    for (size_t i = 0; wide[i] != 0; ++i) {
        char32_t cp = wide[i];
        if (cp >= 0xD800 && cp < 0xDC00 && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD; // an unpaired surrogate
        }
        appendUtf8(utf8, cp);
    }
    return host::utf8ToCp1252(utf8, '?').value_or(std::string());
}

} // namespace

char* mWCharToChar(const char16_t* wide, char* buffer, LONG32 size) {
    if (!buffer || size < 1)
        return buffer;
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (wide)
        narrow(wide).copy(buffer, static_cast<size_t>(size) - 1);
    return buffer;
}

char16_t* mCharToWChar(const char* text, char16_t* wide, LONG32 size) {
    if (!wide || size < 1)
        return wide;
    for (LONG32 i = 0; i < size; ++i)
        wide[i] = 0;
    if (text)
        widen(text, std::strlen(text)).copy(wide, static_cast<size_t>(size));
    return wide;
}

void ConvertStringToW(const char* text, char16_t* wide) {
    if (!wide)
        return;
    std::u16string w = text ? widen(text, std::strlen(text)) : std::u16string();
    w.copy(wide, w.size());
    wide[w.size()] = 0;
}

void ConvertStringToA(const char16_t* wide, char* text) {
    if (!text)
        return;
    std::string s = wide ? narrow(wide) : std::string();
    s.copy(text, s.size());
    text[s.size()] = '\0';
}
