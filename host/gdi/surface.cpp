#include "host/gdi/surface.h"

namespace host::gdi {

int32_t Surface::textWidth(FontHandle font, const std::string& text) const {
    int32_t width = 0;
    for (const char ch : text)
        width += charWidth(font, static_cast<unsigned char>(ch));
    return width;
}

} // namespace host::gdi
