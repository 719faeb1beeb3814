// Text files a user writes (exec, macro and data files, journals, settings) and lines typed at
// the terminal come in UTF-8 or in Windows-1252. A line is taken as UTF-8 when it is valid UTF-8,
// else as Windows-1252; once a line of a source is not valid UTF-8 the whole rest of that source
// is taken as Windows-1252 (a file is written in one encoding). A UTF-8 byte-order mark at the
// start of the source is skipped. The result is the system's internal single-byte text; a
// character that has no Windows-1252 byte becomes '?'.
#pragma once
#include <string>
#include <string_view>

namespace host {

// Whether the bytes are well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view text);

// The three bytes of the UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

class UserTextDecoder {
public:
    // A decoder of command lines (typed, or an exec or macro file's) remembers the file names of
    // each line with the characters written (rememberTypedNames, host/sys/disk_names.h); one of
    // data or settings does not.
    explicit UserTextDecoder(bool commandLines = false) : m_commandLines(commandLines) {}
    // The next line of the source (without its line end) in the internal text.
    std::string decodeLine(std::string_view line);
    // The same, in place (a line of plain ASCII is left as it is without a copy).
    void decodeInPlace(std::string& line);
    // The source starts again (a rewound file): a byte-order mark may come again.
    void restart();
    // Whether the source turned out to be Windows-1252.
    bool isWindows1252() const { return m_windows1252; }

private:
    bool m_commandLines = false;
    bool m_atStart = true;
    bool m_windows1252 = false;
};

// A single user text on its own (a typed line, a setting): UTF-8 when valid, else
// Windows-1252, a byte-order mark at its start skipped.
std::string decodeUserText(std::string_view text);

// The same for a command line typed on its own: its file names are remembered with the
// characters typed.
std::string decodeTypedCommandLine(std::string_view text);

} // namespace host
