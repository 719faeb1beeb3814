// The program's side of the drawing module: the renderer's, the picture encoders' and the PDF
// printer's functions as their callers know them, each loading the module on first use. Without
// the module a picture is not drawn: the kit reports the error, files are not written.
#include "host/modules/drawing_module.h"
#include "host/modules/program_module.h"
#include "host/raster/image_files.h"

// Under the leak checker: fontconfig (which the drawing module's text layout starts) keeps its font
// sets for the whole process and links parts of them by offsets rather than pointers, so the
// checker cannot follow them and reports them as lost when the process ends. They are the
// library's process-lifetime configuration, not our leaks. The checker reads the suppressions from
// the program, not from a module.
#if defined(__SANITIZE_ADDRESS__)
#define KSX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KSX_LEAK_CHECKED 1
#endif
#endif
#ifdef KSX_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
#undef KSX_LEAK_CHECKED

namespace host::modules {

namespace {

constexpr int kNoDrawingError = 503;

const DrawingServices kServices{
    &gfx::detail::report,     &gfx::detail::lower,       &gfx::detail::trim,   &gfx::detail::normName,
    &gfx::detail::readReal,   &gfx::detail::resolve,     &gfx::detail::pathOf, &gfx::detail::netValue,
    &gfx::detail::localValue, &gfx::detail::placementOf,
};

// The module's table, loaded on the first call; null (reported once on the standard error, and to
// the kit's error handler at each call) when it cannot be loaded.
const DrawingModule* drawing() {
    const LoadedModule module =
        loadProgramModule(kDrawingModuleFile, kDrawingModuleEntry, kDrawingModuleVersion, &kServices);
    if (module.table == nullptr) {
        reportMissingModule("drawing", module.failure);
        gfx::detail::report(kNoDrawingError, 2, "Pictures cannot be drawn: " + module.failure);
    }
    return static_cast<const DrawingModule*>(module.table);
}

} // namespace

} // namespace host::modules

namespace host::gfx {

using modules::drawing;

raster::Raster renderToRaster(std::string_view path, int width, int height, const RenderOptions& options) {
    if (const auto* module = drawing())
        return module->renderToRaster(path, width, height, options);
    return raster::Raster(std::max(width, 0), std::max(height, 0));
}

bool renderToCairo(cairo_t* cr, std::string_view path, int width, int height, const RenderOptions& options) {
    const auto* module = drawing();
    return module != nullptr && module->renderToCairo(cr, path, width, height, options);
}

std::string renderToPdf(std::string_view path, int width, int height, const RenderOptions& options) {
    const auto* module = drawing();
    return module != nullptr ? module->renderToPdf(path, width, height, options) : std::string();
}

std::string renderToSvg(std::string_view path, int width, int height, const RenderOptions& options) {
    const auto* module = drawing();
    return module != nullptr ? module->renderToSvg(path, width, height, options) : std::string();
}

std::string renderToEps(std::string_view path, int width, int height, const RenderOptions& options) {
    const auto* module = drawing();
    return module != nullptr ? module->renderToEps(path, width, height, options) : std::string();
}

std::vector<TextBox> renderedTextBoxes(std::string_view path, int width, int height) {
    const auto* module = drawing();
    return module != nullptr ? module->renderedTextBoxes(path, width, height) : std::vector<TextBox>();
}

DrawnPicture renderedPicture(std::string_view path, int width, int height) {
    const auto* module = drawing();
    return module != nullptr ? module->renderedPicture(path, width, height) : DrawnPicture();
}

size_t setStampedCirclesFrom(size_t circles) {
    const auto* module = drawing();
    return module != nullptr ? module->setStampedCirclesFrom(circles) : circles;
}

raster::Rgb colourOf(std::string_view value) {
    const auto* module = drawing();
    return module != nullptr ? module->colourOf(value) : raster::Rgb{0, 0, 0};
}

} // namespace host::gfx

namespace host::gfx::detail {

std::string textFace(const Seg* s) {
    const auto* module = modules::drawing();
    return module != nullptr ? module->textFace(s) : std::string("Arial");
}

TextSize measureText(std::string_view face, std::string_view text) {
    const auto* module = modules::drawing();
    return module != nullptr ? module->measureText(face, text) : TextSize();
}

} // namespace host::gfx::detail

namespace host::raster {

std::string encodePng(const Raster& image, int bitsPerPixel) {
    const auto* module = modules::drawing();
    return module != nullptr ? module->encodePng(image, bitsPerPixel) : std::string();
}

std::string encodeTiff(const Raster& image, int bitsPerPixel) {
    const auto* module = modules::drawing();
    return module != nullptr ? module->encodeTiff(image, bitsPerPixel) : std::string();
}

std::string encodeJpeg(const Raster& image, int quality) {
    const auto* module = modules::drawing();
    return module != nullptr ? module->encodeJpeg(image, quality) : std::string();
}

} // namespace host::raster

namespace host::gdi {

std::string vectorPdfDocument(const PdfVectorJob& job) {
    const auto* module = modules::drawing();
    return module != nullptr ? module->vectorPdf(job) : std::string();
}

} // namespace host::gdi
