// The program's side of the drawing module: the renderer's and the picture encoders' functions as
// their callers know them, each loading the module on first use (host/gfx/drawing_table.h; the
// text's face and measure are the kit's own, host/gfx/gfx_measure.cpp, and the PDF printer's vector
// document the printer's, host/gdi/pdf_printer.cpp). Without the module a picture is not drawn:
// the kit reports the error, files are not written.
#include "host/modules/drawing_module.h"
#include "host/raster/image_files.h"

namespace host::gfx {

using detail::drawingModule;

raster::Raster renderToRaster(std::string_view path, int width, int height, const RenderOptions& options) {
    if (const auto* module = drawingModule())
        return module->renderToRaster(path, width, height, options);
    return raster::Raster(std::max(width, 0), std::max(height, 0));
}

bool renderToCairo(cairo_t* cr, std::string_view path, int width, int height, const RenderOptions& options) {
    const auto* module = drawingModule();
    return module != nullptr && module->renderToCairo(cr, path, width, height, options);
}

std::string renderToPdf(std::string_view path, int width, int height, const RenderOptions& options) {
    const auto* module = drawingModule();
    return module != nullptr ? module->renderToPdf(path, width, height, options) : std::string();
}

std::string renderToSvg(std::string_view path, int width, int height, const RenderOptions& options) {
    const auto* module = drawingModule();
    return module != nullptr ? module->renderToSvg(path, width, height, options) : std::string();
}

std::string renderToEps(std::string_view path, int width, int height, const RenderOptions& options) {
    const auto* module = drawingModule();
    return module != nullptr ? module->renderToEps(path, width, height, options) : std::string();
}

std::vector<TextBox> renderedTextBoxes(std::string_view path, int width, int height) {
    const auto* module = drawingModule();
    return module != nullptr ? module->renderedTextBoxes(path, width, height) : std::vector<TextBox>();
}

DrawnPicture renderedPicture(std::string_view path, int width, int height) {
    const auto* module = drawingModule();
    return module != nullptr ? module->renderedPicture(path, width, height) : DrawnPicture();
}

size_t setStampedCirclesFrom(size_t circles) {
    const auto* module = drawingModule();
    return module != nullptr ? module->setStampedCirclesFrom(circles) : circles;
}

raster::Rgb colourOf(std::string_view value) {
    const auto* module = drawingModule();
    return module != nullptr ? module->colourOf(value) : raster::Rgb{0, 0, 0};
}

} // namespace host::gfx

namespace host::raster {

std::string encodePng(const Raster& image, int bitsPerPixel) {
    const auto* module = gfx::detail::drawingModule();
    return module != nullptr ? module->encodePng(image, bitsPerPixel) : std::string();
}

std::string encodeTiff(const Raster& image, int bitsPerPixel) {
    const auto* module = gfx::detail::drawingModule();
    return module != nullptr ? module->encodeTiff(image, bitsPerPixel) : std::string();
}

std::string encodeJpeg(const Raster& image, int quality) {
    const auto* module = gfx::detail::drawingModule();
    return module != nullptr ? module->encodeJpeg(image, quality) : std::string();
}

} // namespace host::raster
