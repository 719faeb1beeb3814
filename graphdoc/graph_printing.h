// Printing a graph and its renderings for the clipboard, export and the page. A graph prints one
// of two ways: on its printable area inside margins of 12.7 mm, fitted to the graph's aspect
// (the kit route, the default), or as its rendering played onto a rectangle of the page that
// spans the printable width at 0.684 of it in height (the metafile route: the preference
// "PrintUsingMetafiles", or a graph whose user option "UseBitmap" is nonzero). Both print the
// colours that the preferences "PrintTextBlack", "PrintFillsBlackOnWhite", "PrintLinesBlack" and
// "PrintMarkersBlack" lock in black. The vector rendering of a graph (its metafile) is an SVG
// document (`renderToSvg`, host/gfx/gfx_render.h).
#pragma once
#include "base/types.h"
#include "host/gdi/surface.h"
#include "host/gfx/gfx_render.h"

#include <string>

class CmGraphDoc;

namespace ged {

// The colours that printing locks, from the four print preferences.
host::gfx::RenderOptions mPrintColourLocks();
// The preference "PrintUsingMetafiles".
bool mPrintUsingMetafile();

// The rectangle of the page (device units, from the printable area's corner) that the metafile
// route fills: the printable width W = PW - 2 OX, 0.684 of it high, centred vertically; on a
// landscape page (width in millimetres not less than the height) where that does not fit below
// the offset OY: from OY to PH - 2 OY high, (PH - 3 OY) x 1.4619882714792827 wide, centred.
host::gdi::Rect mMetafileDestination(INT4 pageWidth, INT4 pageHeight, INT4 offsetX, INT4 offsetY,
                                     bool landscape);

// The kit route's subscreen (-1..1 across the printable area) of the area (x, y, w, h in pixels)
// on a printable area of W by H pixels: the area fitted to the graph's aspect (height over
// width) with the printer's aspect numbers, centred where it shrank.
void mFitGraphSubscreen(INT4 x, INT4 y, INT4 w, INT4 h, INT4 resolutionX, INT4 resolutionY, double aspect,
                        INT4 aspectX, INT4 aspectY, double& left, double& right, double& bottom, double& top);
// The subscreen on `printer`: the printable area inside 12.7 mm margins (the host's printable
// area), fitted as above. False, with the whole page (-1, 1, -1, 1), when no area remains; a
// printer that tells no page size prints on the whole page (true).
bool mGetGraphSubscreen(const host::gdi::PrintDevice& printer, double aspect, double& left, double& right,
                        double& bottom, double& top);

// The graph's extent for embedding, in hundredths of a millimetre: 13970 by 15240 fitted to the
// aspect (height over width).
void mGraphGetExtent(double aspect, long& width, long& height);
// The size of the window a graph is rendered in when it has no window of its own, on a screen
// whose full-screen client area is `screenWidth` by `screenHeight`.
void mGetTempWindowHeightWidth(double aspect, INT4 screenWidth, INT4 screenHeight, float& height,
                               float& width);

// The graph's picture as an SVG document of `width` by `height` units (the vector rendering used
// for the clipboard, export and the metafile route); "" when the graph has no picture.
std::string mGraphWriteToMetafile(const CmGraphDoc* doc, int width, int height,
                                  const host::gfx::RenderOptions& options = {});
// The same written to `path` (replacing a file there in one step); false when it could not be.
bool mGraphSaveToMetafile(const CmGraphDoc* doc, const std::string& path);

// Prints the graph on `printer`, `copies` pages (none for 0), by the route the preferences and
// the graph choose; printing stops between copies when the host says so. False when the printer
// failed or the graph has no picture.
bool mCopyGraphToPrinter(CmGraphDoc* doc, host::gdi::PrintDevice& printer, INT4 copies = 1);
// The two routes.
bool mHoopsGraphPrint(CmGraphDoc* doc, host::gdi::PrintDevice& printer, INT4 copies = 1);
bool mMetafileGraphPrint(CmGraphDoc* doc, host::gdi::PrintDevice& printer, INT4 copies = 1);

// Print Graph: the print dialog (with its help topic); on OK the graph is printed on the printer
// chosen. False when cancelled or not printed.
bool PrintGraphWindow(CmGraphDoc* doc);
// Prints the graph on the printer used without asking, with the host's abort window up ("Now
// printing Graph window."). False when there is no printer or it failed.
bool mPrintGraphWithoutAsking(CmGraphDoc* doc, std::string* printedFile = nullptr);
// The newest open graph printed without asking; true when no graph is open.
bool hmPrintGraphWindow();

} // namespace ged
