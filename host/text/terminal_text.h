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
