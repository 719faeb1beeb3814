// The drawing module (libksx_draw.so): the renderer of the graphics kit's pictures (cairo with
// Pango text), the picture files' encoders (libpng, libjpeg, libtiff) and the PDF printer's
// vector documents. The program loads it when it first draws, and reaches it only through its
// table (host/gfx/drawing_table.h); the module reaches the kit's segment tree through the
// program's services there.
#pragma once
#include "host/gdi/pdf_printer.h"
#include "host/gfx/drawing_table.h"
#include "host/gfx/gfx_render.h"
#include "host/gfx/gfx_state.h"
#include "host/gfx/gfx_text.h"
#include "host/raster/raster.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The module's entry point: its table when `version` is kDrawingModuleVersion, else null.
extern "C" const void* ksxDrawingModule(int version, const void* services);
