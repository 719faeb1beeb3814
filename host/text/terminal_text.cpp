#include "host/text/terminal_text.h"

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
