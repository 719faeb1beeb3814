#include "host/text/terminal_text.h"

#include "host/text/cp1252.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

namespace host {

std::string terminalText(std::string_view utf8Text, bool keepLineFeeds) {
    std::string out;
    out.reserve(utf8Text.size());
    auto shown = [keepLineFeeds](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte != 0x7F) || c == '\t' || (c == '\n' && keepLineFeeds);
    };
    // each run of characters shown as they are goes over at once (most lines are one run)
    std::size_t i = 0;
    while (i < utf8Text.size()) {
        std::size_t end = i;
        while (end < utf8Text.size() && shown(utf8Text[end]))
            ++end;
        out.append(utf8Text.substr(i, end - i));
        if (end == utf8Text.size())
            break;
        const unsigned char byte = static_cast<unsigned char>(utf8Text[end]);
        out += '^';
        out += byte == 0x7F ? '?' : static_cast<char>(byte + 0x40);
        i = end + 1;
    }
    return out;
}

} // namespace host

namespace host {
namespace {

// Converts `text` from one character set to another with iconv; nothing when the sets are not
// known or a character cannot be converted.
std::optional<std::string> convert(std::string_view text, const std::string& from, const std::string& to) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(cd, &in, &inLeft, &at, &outLeft);
    const bool ok = done != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &at, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// The nearest ASCII of a Windows-1252 character above 127 that a terminal's set lacks.
std::string asciiOf(unsigned char byte) {
    switch (byte) {
    case 0x80:
        return "EUR";
    case 0x82:
        return ",";
    case 0x84:
    case 0x93:
    case 0x94:
        return "\"";
    case 0x85:
        return "...";
    case 0x8B:
        return "<";
    case 0x9B:
        return ">";
    case 0x91:
    case 0x92:
        return "'";
    case 0x95:
        return "*";
    case 0x96:
    case 0x97:
    case 0xAD:
        return "-";
    case 0x98:
        return "~";
    case 0x99:
        return "TM";
    case 0xA0:
        return " ";
    case 0xA9:
        return "(C)";
    case 0xAB:
        return "<<";
    case 0xAE:
        return "(R)";
    case 0xB1:
        return "+/-";
    case 0xB7:
        return ".";
    case 0xBB:
        return ">>";
    case 0xD7:
        return "x";
    case 0xF7:
        return "/";
    default:
        return "?";
    }
}

bool isUtf8Name(std::string name) {
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "UTF-8" || name == "UTF8";
}

} // namespace

std::string userCharset() {
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        user = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return "UTF-8";
    const std::string name = nl_langinfo_l(CODESET, user);
    freelocale(user);
    return name.empty() ? std::string("UTF-8") : name;
}

TerminalCharset::TerminalCharset(const std::string& charset)
    : m_charset(charset), m_utf8(isUtf8Name(charset)) {
    if (m_utf8)
        return;
    m_singleByte = true;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string utf8 = cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
        std::optional<std::string> own = convert(utf8, "UTF-8", m_charset);
        m_high[byte - 0x80] = own ? *own : asciiOf(static_cast<unsigned char>(byte));
    }
    // A set is one byte a character when the bytes from 0xA0 on stand for characters on their
    // own (a few may be unused, as in ISO-8859-8); in a set of several bytes a character they
    // only begin one. ASCII (the C locale) leaves them to the terminal, one byte each.
    int alone = 0;
    for (int byte = 0xA0; byte <= 0xFF; ++byte)
        if (convert(std::string(1, static_cast<char>(byte)), m_charset, "UTF-8"))
            ++alone;
    m_singleByte = alone >= 48 || m_charset == "ANSI_X3.4-1968";
}

std::string TerminalCharset::encode(std::string_view text, bool keepLineFeeds) const {
    if (m_utf8)
        return terminalText(cp1252ToUtf8(text), keepLineFeeds);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            out += m_high[byte - 0x80];
        else if (byte >= 0x20 && byte != 0x7F)
            out += c;
        else
            out += terminalText(std::string_view(&c, 1), keepLineFeeds);
    }
    return out;
}

std::string TerminalCharset::decode(std::string_view typed) const {
    if (m_utf8)
        return std::string(typed);
    return convert(typed, m_charset, "UTF-8").value_or(std::string(typed));
}

} // namespace host
