// What a print device offers besides text when it can place pictures on its pages: an image of
// width by height pixels (rows from the top, 3 bytes a pixel: red, green, blue) stretched onto a
// rectangle of the page. Graphs print through it.
#pragma once
#include "host/gdi/surface.h"

#include <cstdint>
#include <string>

namespace host::gdi {

class PictureSink {
public:
    virtual ~PictureSink() = default;
    virtual void drawImage(const Rect& r, int32_t width, int32_t height, const std::string& rgb) = 0;
};

} // namespace host::gdi
