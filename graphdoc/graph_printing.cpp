#include "graphdoc/graph_printing.h"

#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_placement.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/user_options.h"
#include "host/gdi/picture_sink.h"
#include "host/gdi/print_dialog.h"
#include "host/gfx/gfx.h"
#include "host/sys/safe_file.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace ged {

namespace {

constexpr const char* kDocumentName = "KESTRIX";
// Margins of the kit route, tenths of a millimetre.
constexpr INT4 kPrintMargin = 127;
// The picture is rendered at about this many pixels an inch of the page.
constexpr INT4 kPrintPixelsPerInch = 150;

// The graph's picture segment, or "" when it has none.
std::string pictureOf(const CmGraphDoc* doc) {
    if (!CmGraphDoc::mIsOpen(doc))
        return {};
    const std::string path = doc->mGetHoopsSegmentName().str();
    return !path.empty() && host::gfx::segmentKey(path) != 0 ? path : std::string();
}

// Whether the graph asks for the metafile route itself (its user option "UseBitmap").
bool graphWantsMetafile(CmGraphDoc* doc) {
    CmGraphDoc* previous = CmGraphDoc::mSetCurrentGraph(doc);
    bool wants = false;
    if (host::gfx::segmentKey("?Current") != 0) {
        host::gfx::openSegment("?Current");
        wants = mShowUserInteger("UseBitmap") != 0;
        host::gfx::closeSegment();
    }
    if (previous != nullptr && previous != doc && CmGraphDoc::mIsOpen(previous))
        CmGraphDoc::mSetCurrentGraph(previous);
    return wants;
}

// Prints `copies` pages, each with the graph's picture stretched onto `target` (paper
// coordinates): as a vector drawing where the printer keeps drawings, else rendered once at about
// 150 pixels an inch.
bool printPages(const std::string& picture, host::gdi::PrintDevice& printer, const host::gdi::Rect& target,
                INT4 copies) {
    if (target.width() <= 0 || target.height() <= 0)
        return false;
    const int32_t scale = std::max<int32_t>(1, printer.pixelsPerInchX() / kPrintPixelsPerInch);
    const int width = target.width() / scale, height = target.height() / scale;
    const host::gfx::RenderOptions locks = mPrintColourLocks();
    std::optional<host::raster::Raster> image;
    std::string pixels;
    if (!printer.startDoc(kDocumentName))
        return false;
    auto* pictures = dynamic_cast<host::gdi::PictureSink*>(&printer);
    for (INT4 copy = 0; copy < copies; ++copy) {
        // The user may stop the job in the host's abort window between copies.
        if (mShouldPrintingContinue() == 0)
            break;
        if (!printer.startPage()) {
            printer.abortDoc();
            return false;
        }
        // A printer that cannot place pictures prints empty pages.
        const auto paint = [picture, width, height, locks](cairo_t* cr) {
            return host::gfx::renderToCairo(cr, picture, width, height, locks);
        };
        if (pictures && !pictures->drawPicture(target, width, height, paint)) {
            if (!image) {
                image = host::gfx::renderToRaster(picture, width, height, locks);
                pixels.assign(image->data().begin(), image->data().end());
            }
            pictures->drawImage(target, image->width(), image->height(), pixels);
        }
        printer.endPage();
    }
    return printer.endDoc();
}

} // namespace

host::gfx::RenderOptions mPrintColourLocks() {
    const GraphPrefs& p = mGraphPrefs();
    host::gfx::RenderOptions options;
    options.textBlack = p.printTextBlack;
    options.fillsBlackOnWhite = p.printFillsBlackOnWhite;
    options.linesBlack = p.printLinesBlack;
    options.markersBlack = p.printMarkersBlack;
    return options;
}

bool mPrintUsingMetafile() {
    return mGraphPrefs().printUsingMetafiles;
}

host::gdi::Rect mMetafileDestination(INT4 pageWidth, INT4 pageHeight, INT4 offsetX, INT4 offsetY,
                                     bool landscape) {
    const INT4 width = pageWidth - 2 * offsetX;
    const INT4 height = static_cast<INT4>(static_cast<float>(width) * 0.684f);
    host::gdi::Rect r{0, (pageHeight - height - 2 * offsetX) / 2, width, 0};
    r.bottom = r.top + height;
    if (landscape && r.top < offsetY) {
        r.top = offsetY;
        r.bottom = pageHeight - 2 * offsetY;
        const INT4 fitted = static_cast<INT4>((pageHeight - 3 * offsetY) * 1.4619882714792827);
        r.left = (width - fitted) / 2;
        r.right = r.left + fitted;
    }
    return r;
}

void mFitGraphSubscreen(INT4 x, INT4 y, INT4 w, INT4 h, INT4 resolutionX, INT4 resolutionY, double aspect,
                        INT4 aspectX, INT4 aspectY, double& left, double& right, double& bottom,
                        double& top) {
    left = -1;
    right = 1;
    bottom = -1;
    top = 1;
    if (resolutionX <= 0 || resolutionY <= 0)
        return;
    INT4 fw = w, fh = h;
    mFitSizeToAspect(fw, fh, aspect, aspectX, aspectY);
    if (fw < w)
        x += (w - fw) / 2;
    else
        y += (h - fh) / 2;
    left = 2.0 * x / resolutionX - 1;
    right = left + 2.0 * fw / resolutionX;
    top = 1 - 2.0 * y / resolutionY;
    bottom = top - 2.0 * fh / resolutionY;
}

bool mGetGraphSubscreen(const host::gdi::PrintDevice& printer, double aspect, double& left, double& right,
                        double& bottom, double& top) {
    left = -1;
    right = 1;
    bottom = -1;
    top = 1;
    if (printer.pageWidth() <= 0 || printer.pageHeight() <= 0)
        return true;
    INT4 x = 0, y = 0, w = 0, h = 0;
    if (!mGetPrintableArea(printer, kPrintMargin, kPrintMargin, kPrintMargin, kPrintMargin, x, y, w, h))
        return false;
    const INT4 resolutionX = printer.pageWidth() - 2 * printer.offsetX();
    const INT4 resolutionY = printer.pageHeight() - 2 * printer.offsetY();
    // A pixel's width and height stand as the inverse of the resolutions per inch.
    mFitGraphSubscreen(x, y, w, h, resolutionX, resolutionY, aspect, printer.pixelsPerInchY(),
                       printer.pixelsPerInchX(), left, right, bottom, top);
    return true;
}

void mGraphGetExtent(double aspect, long& width, long& height) {
    width = 13970;
    height = 15240;
    if (!(aspect > 0) || !std::isfinite(aspect))
        return;
    if (13970 * aspect > 15240)
        width = std::lround(15240 / aspect);
    else
        height = std::lround(13970 * aspect);
}

void mGetTempWindowHeightWidth(double aspect, INT4 screenWidth, INT4 screenHeight, float& height,
                               float& width) {
    const float small = static_cast<float>(std::min(screenWidth, screenHeight));
    const float large = static_cast<float>(std::max(screenWidth, screenHeight));
    const float r = static_cast<float>(aspect);
    if (r >= 0.85f && r <= 1.1f) {
        height = small;
        width = small + 1;
    } else if (r > 1.1f) {
        height = 0.9f * large;
        width = 0.9f * height / r;
    } else {
        width = large;
        height = r * large;
    }
}

std::string mGraphWriteToMetafile(const CmGraphDoc* doc, int width, int height,
                                  const host::gfx::RenderOptions& options) {
    const std::string picture = pictureOf(doc);
    if (picture.empty())
        return {};
    return host::gfx::renderToSvg(picture, width, height, options);
}

bool mGraphSaveToMetafile(const CmGraphDoc* doc, const std::string& path) {
    const std::string picture = pictureOf(doc);
    if (picture.empty())
        return false;
    host::gfx::PixelSize size = host::gfx::driverWindowSize(picture);
    if (size.width <= 0 || size.height <= 0) {
        // No window of its own: the temporary window's size on a standard screen.
        float h = 0, w = 0;
        mGetTempWindowHeightWidth(doc->mGetAspectRatio(), 1024, 768, h, w);
        size = {static_cast<int>(w), static_cast<int>(h)};
    }
    const std::string svg = mGraphWriteToMetafile(doc, size.width, size.height);
    return !svg.empty() && host::replaceFile(path, svg) == 0;
}

bool mMetafileGraphPrint(CmGraphDoc* doc, host::gdi::PrintDevice& printer, INT4 copies) {
    const std::string picture = pictureOf(doc);
    if (picture.empty())
        return false;
    CmGraphDoc::mSetCurrentGraph(doc);
    // The page's orientation from its size; the rectangle is relative to the printable area.
    const bool landscape = printer.pageWidth() >= printer.pageHeight();
    host::gdi::Rect target = mMetafileDestination(printer.pageWidth(), printer.pageHeight(),
                                                  printer.offsetX(), printer.offsetY(), landscape);
    target = {target.left + printer.offsetX(), target.top + printer.offsetY(),
              target.right + printer.offsetX(), target.bottom + printer.offsetY()};
    return printPages(picture, printer, target, copies);
}

bool mHoopsGraphPrint(CmGraphDoc* doc, host::gdi::PrintDevice& printer, INT4 copies) {
    const std::string picture = pictureOf(doc);
    if (picture.empty())
        return false;
    if (graphWantsMetafile(doc))
        return mMetafileGraphPrint(doc, printer, copies);
    CmGraphDoc::mSetCurrentGraph(doc);
    double left = -1, right = 1, bottom = -1, top = 1;
    mGetGraphSubscreen(printer, doc->mGetAspectRatio(), left, right, bottom, top);
    const double resolutionX = printer.pageWidth() - 2 * printer.offsetX();
    const double resolutionY = printer.pageHeight() - 2 * printer.offsetY();
    const auto at = [](double v) { return static_cast<int32_t>(std::lround(v)); };
    const host::gdi::Rect target{at((left + 1) / 2 * resolutionX) + printer.offsetX(),
                                 at((1 - top) / 2 * resolutionY) + printer.offsetY(),
                                 at((right + 1) / 2 * resolutionX) + printer.offsetX(),
                                 at((1 - bottom) / 2 * resolutionY) + printer.offsetY()};
    return printPages(picture, printer, target, copies);
}

bool mCopyGraphToPrinter(CmGraphDoc* doc, host::gdi::PrintDevice& printer, INT4 copies) {
    return mPrintUsingMetafile() ? mMetafileGraphPrint(doc, printer, copies)
                                 : mHoopsGraphPrint(doc, printer, copies);
}

bool PrintGraphWindow(CmGraphDoc* doc) {
    if (pictureOf(doc).empty())
        return false;
    SetDialogHelp("Print Window");
    host::gdi::PrintChoice choice = host::gdi::showPrintDialog(false);
    bool printed = false;
    if (choice.device)
        printed = mCopyGraphToPrinter(doc, *choice.device, std::max<int32_t>(choice.copies, 0));
    ClearDialogHelp();
    return printed;
}

bool mPrintGraphWithoutAsking(CmGraphDoc* doc, std::string* printedFile) {
    if (pictureOf(doc).empty())
        return false;
    std::unique_ptr<host::gdi::PrintDevice> printer = host::gdi::defaultPrinter(kDocumentName);
    if (!printer)
        return false;
    mStartAbort("Now printing Graph window.");
    const bool printed = mCopyGraphToPrinter(doc, *printer);
    mEndAbort();
    if (printed && printedFile != nullptr)
        *printedFile = printer->outputFile();
    return printed;
}

bool hmPrintGraphWindow() {
    if (CmGraphDoc::vcmGraphs.empty())
        return true;
    return mPrintGraphWithoutAsking(CmGraphDoc::vcmGraphs.back());
}

} // namespace ged
