// Text written into XML documents (the desktop file-type package, SVG renderings).
#pragma once
#include <string>
#include <string_view>

namespace host {

// The UTF-8 text as XML character data or an attribute value in double quotes: "&", "<", ">"
// and '"' as entities; control characters that XML 1.0 does not allow (all below 0x20 except
// tab, line feed and carriage return) are left out.
std::string xmlEscaped(std::string_view utf8Text);

} // namespace host
