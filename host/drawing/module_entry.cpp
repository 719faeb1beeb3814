// The drawing module's entry point and its way back into the program: the kit's state and helpers
// that the renderer and the text layout use are the program's, reached through the services the
// program hands over when it loads the module.
#include "host/modules/drawing_module.h"

#include "host/raster/image_files.h"

namespace {
const host::modules::DrawingServices* g_program = nullptr;
} // namespace

namespace host::gfx::detail {

void report(int code, int severity, std::string line) {
    g_program->report(code, severity, std::move(line));
}
std::string lower(std::string_view s) {
    return g_program->lower(s);
}
std::string trim(std::string_view s) {
    return g_program->trim(s);
}
std::string normName(std::string_view s) {
    return g_program->normName(s);
}
std::optional<double> readReal(std::string_view s) {
    return g_program->readReal(s);
}
Seg* resolve(std::string_view path, bool create) {
    return g_program->resolve(path, create);
}
std::string pathOf(const Seg* s) {
    return g_program->pathOf(s);
}
std::optional<std::string> netValue(const Seg* s, std::string_view family, std::string_view option) {
    return g_program->netValue(s, family, option);
}
std::optional<std::string> localValue(const Seg* s, std::string_view family, std::string_view option) {
    return g_program->localValue(s, family, option);
}
Placement placementOf(const Seg* s) {
    return g_program->placementOf(s);
}

} // namespace host::gfx::detail

extern "C" __attribute__((visibility("default"))) const void* ksxDrawingModule(int version,
                                                                               const void* services) {
    using namespace host;
    static const modules::DrawingModule table{
        &gfx::renderToRaster, &gfx::renderToCairo,     &gfx::renderToPdf,         &gfx::renderToSvg,
        &gfx::renderToEps,    &gfx::renderedTextBoxes, &gfx::renderedPicture,     &gfx::setStampedCirclesFrom,
        &gfx::colourOf,       &gfx::detail::textFace,  &gfx::detail::measureText, &raster::encodePng,
        &raster::encodeTiff,  &raster::encodeJpeg,     &gdi::vectorPdfDocument,
    };
    if (version != modules::kDrawingModuleVersion || services == nullptr)
        return nullptr;
    g_program = static_cast<const modules::DrawingServices*>(services);
    return &table;
}
