#include "host/text/xml_text.h"

namespace host {

std::string xmlEscaped(std::string_view utf8Text) {
    std::string out;
    out.reserve(utf8Text.size());
    for (const char ch : utf8Text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r')
                out += ch;
            break;
        }
    }
    return out;
}

} // namespace host
