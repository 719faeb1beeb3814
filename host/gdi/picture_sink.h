// What a print device offers besides text when it can place pictures on its pages: an image of
// width by height pixels (rows from the top, 3 bytes a pixel: red, green, blue) stretched onto a
// rectangle of the page, or, on a device that keeps drawings as drawings, a vector picture.
// Graphs print through it.
#pragma once
#include "host/gdi/surface.h"

#include <cstdint>
#include <functional>
#include <string>

typedef struct _cairo cairo_t;

namespace host::gdi {

// Draws a picture on a cairo context whose user space is the picture's width by height units,
// on a white ground; false when there is nothing to draw.
using PicturePainter = std::function<bool(cairo_t*)>;

class PictureSink {
public:
    virtual ~PictureSink() = default;
    virtual void drawImage(const Rect& r, int32_t width, int32_t height, const std::string& rgb) = 0;
    // The picture `paint` draws, of width by height units, placed on rectangle r of the page as
    // vector drawing; false when the device takes pictures only as images.
    virtual bool drawPicture(const Rect&, int32_t /*width*/, int32_t /*height*/, PicturePainter /*paint*/) {
        return false;
    }
};

} // namespace host::gdi
