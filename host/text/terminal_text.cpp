#include "host/text/terminal_text.h"

namespace host {

std::string terminalText(std::string_view utf8Text, bool keepLineFeeds) {
    std::string out;
    out.reserve(utf8Text.size());
    for (const char c : utf8Text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte != 0x7F) || c == '\t' || (c == '\n' && keepLineFeeds)) {
            out += c;
            continue;
        }
        out += '^';
        out += byte == 0x7F ? '?' : static_cast<char>(byte + 0x40);
    }
    return out;
}

} // namespace host
