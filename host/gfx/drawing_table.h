// The drawing module's table (libksx_draw.so, host/modules/drawing_module.h): what the module does
// for the program and what it reaches of the program. Declared with the graphics kit, whose text
// measure loads the module first; the PDF printer (host/gdi) and the program's side of the
// pictures (host/modules/drawing_calls.cpp) reach it through drawingModule() too.
#pragma once
#include "host/gfx/gfx_render.h"
#include "host/gfx/gfx_state.h"
#include "host/gfx/gfx_text.h"
#include "host/raster/raster.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::gdi {
struct PdfVectorJob;
} // namespace host::gdi

namespace host::modules {

inline constexpr const char* kDrawingModuleFile = "libksx_draw.so";
inline constexpr const char* kDrawingModuleEntry = "ksxDrawingModule";
// Changed whenever either table below changes.
inline constexpr int kDrawingModuleVersion = 1;

// What the module reaches of the program: the kit's state and its helpers (gfx_state.h).
struct DrawingServices {
    void (*report)(int code, int severity, std::string line);
    std::string (*lower)(std::string_view s);
    std::string (*trim)(std::string_view s);
    std::string (*normName)(std::string_view s);
    std::optional<double> (*readReal)(std::string_view s);
    gfx::detail::Seg* (*resolve)(std::string_view path, bool create);
    std::string (*pathOf)(const gfx::detail::Seg* s);
    std::optional<std::string> (*netValue)(const gfx::detail::Seg* s, std::string_view family,
                                           std::string_view option);
    std::optional<std::string> (*localValue)(const gfx::detail::Seg* s, std::string_view family,
                                             std::string_view option);
    gfx::detail::Placement (*placementOf)(const gfx::detail::Seg* s);
};

// What the module does for the program: the functions of gfx_render.h and gfx_text.h, the
// encoders of image_files.h and the PDF printer's document of vector pictures.
struct DrawingModule {
    raster::Raster (*renderToRaster)(std::string_view path, int width, int height,
                                     const gfx::RenderOptions& options);
    bool (*renderToCairo)(cairo_t* cr, std::string_view path, int width, int height,
                          const gfx::RenderOptions& options);
    std::string (*renderToPdf)(std::string_view path, int width, int height,
                               const gfx::RenderOptions& options);
    std::string (*renderToSvg)(std::string_view path, int width, int height,
                               const gfx::RenderOptions& options);
    std::string (*renderToEps)(std::string_view path, int width, int height,
                               const gfx::RenderOptions& options);
    std::vector<gfx::TextBox> (*renderedTextBoxes)(std::string_view path, int width, int height);
    gfx::DrawnPicture (*renderedPicture)(std::string_view path, int width, int height);
    size_t (*setStampedCirclesFrom)(size_t circles);
    raster::Rgb (*colourOf)(std::string_view value);
    std::string (*textFace)(const gfx::detail::Seg* s);
    gfx::detail::TextSize (*measureText)(std::string_view face, std::string_view text);
    std::string (*encodePng)(const raster::Raster& image, int bitsPerPixel);
    std::string (*encodeTiff)(const raster::Raster& image, int bitsPerPixel);
    std::string (*encodeJpeg)(const raster::Raster& image, int quality);
    std::string (*vectorPdf)(const gdi::PdfVectorJob& job);
};

} // namespace host::modules

namespace host::gfx::detail {

// The drawing module's table, loaded on the first call with the kit's services; null (reported
// once on the standard error, and to the kit's error handler at each call) when it cannot be
// loaded.
const modules::DrawingModule* drawingModule();

} // namespace host::gfx::detail
