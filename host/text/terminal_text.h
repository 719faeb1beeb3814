// Text bound for a terminal. Bytes from files and data may hold control characters (an escape
// sequence sets the terminal's title, changes its colours or moves the cursor; a bell rings):
// they are shown in caret notation instead ("^[" for ESC, "^G" for BEL, "^?" for DEL), as
// terminal pagers show them, so that what reaches the terminal is only text to print.
#pragma once
#include <string>
#include <string_view>

namespace host {

// The UTF-8 text with every control character below 0x20 (but tab, and line feed when
// `keepLineFeeds`) and DEL in caret notation.
std::string terminalText(std::string_view utf8Text, bool keepLineFeeds = false);

} // namespace host

namespace host {

// The character set of the terminal, as the user's locale names it (LC_ALL, else LC_CTYPE, else
// LANG, whatever locale the program has set for itself): "UTF-8", "ANSI_X3.4-1968" (the C
// locale's ASCII), "ISO-8859-1", ... as the C library spells them.
std::string userCharset();

// The program's text (Windows-1252) as a terminal of one character set shows it, and what is
// typed there as UTF-8. A character the set lacks is written as its nearest ASCII ("-" for a
// dash, straight quotes, "..."), else "?"; control characters are in caret notation as
// terminalText writes them.
class TerminalCharset {
public:
    explicit TerminalCharset(const std::string& charset = "UTF-8");
    bool isUtf8() const { return m_utf8; }
    // Every character is one byte (ASCII, Latin-1, Windows-1252, KOI8-R, ...).
    bool isSingleByte() const { return m_singleByte; }
    std::string encode(std::string_view text, bool keepLineFeeds = false) const;
    // A typed line in the set to UTF-8; a line that is not of the set is returned as it is.
    std::string decode(std::string_view typed) const;

private:
    std::string m_charset;
    bool m_utf8 = true;
    bool m_singleByte = false;
    // For each byte of Windows-1252 from 0x80 on, its bytes in the set.
    std::string m_high[128];
};

} // namespace host
