#include "host/sys/user_text.h"

#include "host/sys/disk_names.h"
#include "host/text/cp1252.h"

#include <cstdint>

namespace host {

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        uint32_t cp = 0;
        uint32_t least = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2, cp = c & 0x1Fu, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0Fu, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4, cp = c & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (n - i < len)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string UserTextDecoder::decodeLine(std::string_view line) {
    if (m_atStart) {
        m_atStart = false;
        if (line.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
            line.remove_prefix(kUtf8ByteOrderMark.size());
    }
    if (!m_windows1252 && !isValidUtf8(line))
        m_windows1252 = true;
    if (m_windows1252)
        return std::string(line);
    std::string text = utf8ToCp1252(line, '?').value_or(std::string());
    // The file names of a command line reach the system as they were written, not by their '?'.
    if (m_commandLines)
        rememberTypedNames(line, text);
    return text;
}

void UserTextDecoder::decodeInPlace(std::string& line) {
    bool plain = !m_atStart;
    for (std::size_t i = 0; plain && i < line.size(); ++i)
        plain = static_cast<unsigned char>(line[i]) < 0x80;
    if (!plain)
        line = decodeLine(line);
}

void UserTextDecoder::restart() {
    m_atStart = true;
}

std::string decodeUserText(std::string_view text) {
    UserTextDecoder decoder;
    return decoder.decodeLine(text);
}

std::string decodeTypedCommandLine(std::string_view text) {
    UserTextDecoder decoder(true);
    return decoder.decodeLine(text);
}

} // namespace host
