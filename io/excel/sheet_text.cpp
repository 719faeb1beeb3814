#include "io/excel/sheet_text.h"

#include "host/text/cp1252.h"
#include "io/excel/le_bytes.h"

namespace kio {

namespace {

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void appendFromUtf8(std::string& out, const std::string& utf8) {
    // The conversion never fails with a replacement character.
    out += host::utf8ToCp1252(utf8, '?').value_or(std::string());
}

} // namespace

void appendUtf16(std::string& out, const uint8_t* bytes, std::size_t count) {
    std::string utf8;
    utf8.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t unit = getU16(bytes + 2 * i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            const uint32_t low = getU16(bytes + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000)
            unit = '?'; // a lone surrogate
        appendUtf8(utf8, unit);
    }
    appendFromUtf8(out, utf8);
}

void appendCompressedUtf16(std::string& out, const uint8_t* bytes, std::size_t count) {
    std::string utf8;
    utf8.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        appendUtf8(utf8, bytes[i]);
    appendFromUtf8(out, utf8);
}

std::vector<uint16_t> cp1252ToUtf16(std::string_view text) {
    const std::string utf8 = host::cp1252ToUtf8(text);
    std::vector<uint16_t> units;
    units.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<uint8_t>(utf8[i]);
        uint32_t code;
        std::size_t length;
        if (b < 0x80) {
            code = b;
            length = 1;
        } else if ((b & 0xE0) == 0xC0) {
            code = b & 0x1F;
            length = 2;
        } else {
            code = b & 0x0F;
            length = 3; // Windows-1252 maps into the basic plane only
        }
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        units.push_back(static_cast<uint16_t>(code));
        i += length;
    }
    return units;
}

} // namespace kio
