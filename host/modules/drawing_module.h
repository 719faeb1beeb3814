// The drawing module (libksx_draw.so): the renderer of the graphics kit's pictures (cairo with
// Pango text), the picture files' encoders (libpng, libjpeg, libtiff) and the PDF printer's
// vector documents. The program loads it when it first draws, and reaches it only through this
// table; the module reaches the kit's segment tree through the program's services below.
#pragma once
#include "host/gdi/pdf_printer.h"
#include "host/gfx/gfx_render.h"
#include "host/gfx/gfx_state.h"
#include "host/gfx/gfx_text.h"
#include "host/raster/raster.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The module's entry point: its table when `version` is kDrawingModuleVersion, else null.
extern "C" const void* ksxDrawingModule(int version, const void* services);
