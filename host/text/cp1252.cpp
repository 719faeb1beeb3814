#include "host/text/cp1252.h"

#include <atomic>
#include <cstdint>
#include <set>

namespace host {
namespace {
// Code points of bytes 0x80..0x9F; 0 where Windows-1252 defines no character.
constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::atomic<int> s_replaced{0};
// The sources counted since the count was last taken (engine thread only).
std::set<std::string>& countedSources() {
    static std::set<std::string> sources;
    return sources;
}

int byteFor(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}
} // namespace

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // each run of ASCII (the whole of most output lines) is the same bytes in UTF-8
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t ascii = i;
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80)
            ++ascii;
        out.append(text.substr(i, ascii - i));
        if (ascii == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[ascii]);
        i = ascii + 1;
        if (c < 0xA0)
            appendUtf8(out, kHigh[c - 0x80] ? kHigh[c - 0x80] : 0xFFFD);
        else
            appendUtf8(out, c);
    }
    return out;
}

int takeReplacedCharacters() {
    countedSources().clear();
    return s_replaced.exchange(0);
}

ReplacedCharacterSource::ReplacedCharacterSource(std::string source)
    : m_source(std::move(source)), m_before(s_replaced.exchange(0)) {}

ReplacedCharacterSource::~ReplacedCharacterSource() {
    const int made = s_replaced.exchange(0);
    const bool first = countedSources().insert(m_source).second;
    s_replaced += m_before + (first ? made : 0);
}

std::optional<std::string> utf8ToCp1252(std::string_view text, char replacement, bool counted) {
    int replaced = 0;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c, len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F, len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F, len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07, len = 4;
        }
        bool ok = len != 0 && i + len <= text.size();
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        int b = ok ? byteFor(cp) : -1;
        if (b < 0) {
            if (replacement == 0)
                return std::nullopt;
            out += replacement;
            ++replaced;
            i += ok ? len : 1;
            continue;
        }
        out += static_cast<char>(b);
        i += len;
    }
    if (counted && replaced != 0)
        s_replaced += replaced;
    return out;
}

} // namespace host
