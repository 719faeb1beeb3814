#include "graph/files/graph_export.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_wrap.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_printing.h"
#include "host/gdi/picture_sink.h"
#include "host/gdi/print_dialog.h"
#include "host/gdi/surface.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/raster/image_files.h"
#include "host/resource/strings.h"
#include "host/sys/file_access.h"
#include "host/sys/process.h"
#include "host/sys/safe_file.h"
#include "host/text/cp1252.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <cerrno>
#include <cstdio>
#include <fstream>

namespace gfx = host::gfx;

namespace {
constexpr const char* kCaption = "KESTRIX";
constexpr long kTrueColour = 16777216;

void exportTell(const char* text) {
    mMessageBox(text, kCaption, 0);
}

// Makes a graph the current one (its picture behind "?Picture" and "?Current") while it lives,
// and gives the previous one back after.
class CurrentGraph {
public:
    explicit CurrentGraph(const std::string& picture)
        : m_picture(gfx::showAlias("?Picture")), m_current(gfx::showAlias("?Current")) {
        gfx::defineAlias("?Picture", picture);
        gfx::defineAlias("?Current", picture);
    }
    ~CurrentGraph() {
        restore("?Picture", m_picture);
        restore("?Current", m_current);
    }
    CurrentGraph(const CurrentGraph&) = delete;
    CurrentGraph& operator=(const CurrentGraph&) = delete;

private:
    static void restore(const char* alias, const std::string& was) {
        if (was.empty())
            gfx::undefineAlias(alias);
        else
            gfx::defineAlias(alias, was);
    }
    std::string m_picture, m_current;
};

const GraphWindowRecord* windowAt(size_t window) {
    const std::vector<GraphWindowRecord>& windows = mGraphWindows();
    return window < windows.size() ? &windows[window] : nullptr;
}

// Pictures of few colours (black and white, the 16 standard colours) are drawn without
// antialiasing: blended edge colours would turn into other palette colours.
host::raster::Raster pictureOf(const GraphWindowRecord& r, int width, int height, int bits) {
    gfx::RenderOptions options;
    options.antialias = bits > 4;
    return gfx::renderToRaster(r.path, width, height, options);
}
} // namespace

INT4 mGraphFormatBits(INT4 format, long colours) {
    switch (format) {
    case FORMAT_JPEG:
    case FORMAT_TIFF_COLOR:
        return 24;
    case FORMAT_PNG_BW:
    case FORMAT_TIFF_BW:
    case FORMAT_BMP_BW:
        return 1;
    case FORMAT_PNG_COLOR:
    case FORMAT_BMP_COLOR:
        return 4;
    case FORMAT_PNG_HIGH:
        return colours <= 16 ? 4 : colours <= 256 ? 8 : 24;
    case FORMAT_BMP_HIGH:
        return colours <= 16 ? 4 : colours <= 256 ? 8 : colours <= 65536 ? 16 : colours <= 16777216 ? 24 : 32;
    default:
        return 0;
    }
}

long mDisplayColours(const std::string& picture) {
    if (auto v = gfx::showNetAt(picture, "driver options", "colors")) {
        long n = 0;
        if (std::sscanf(v->c_str(), "%ld", &n) == 1 && n > 0)
            return n;
    }
    return kTrueColour;
}

bool IsKestrixGraph(const std::string& path) {
    if (path.empty())
        return false;
    std::ifstream in(host::diskPath(path), std::ios::binary);
    if (!in)
        return false;
    char head[7] = {};
    in.read(head, sizeof head);
    const std::string first(head, static_cast<size_t>(in.gcount()));
    return first.substr(0, first.find('\n')).find(";; HMF") != std::string::npos;
}

INT4 mGraphFormatOfName(const std::string& name) {
    const size_t start = name.find_last_of("/\\") == std::string::npos ? 0 : name.find_last_of("/\\") + 1;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < start)
        return FORMAT_KGF;
    std::string extension = name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    static constexpr struct {
        const char* extension;
        INT4 format;
    } kPictures[] = {{"png", FORMAT_PNG_HIGH},   {"jpg", FORMAT_JPEG},        {"jpeg", FORMAT_JPEG},
                     {"tif", FORMAT_TIFF_COLOR}, {"tiff", FORMAT_TIFF_COLOR}, {"bmp", FORMAT_BMP_HIGH},
                     {"svg", FORMAT_SVG},        {"pdf", FORMAT_PDF}};
    for (const auto& picture : kPictures)
        if (extension == picture.extension)
            return picture.format;
    return FORMAT_KGF;
}

void hmGetGraphFileExtension(INT4 format, std::string& extension) {
    switch (format) {
    case FORMAT_KGF:
        extension = ".KGF";
        break;
    case FORMAT_JPEG:
        extension = ".JPG";
        break;
    case FORMAT_PNG_BW:
    case FORMAT_PNG_COLOR:
    case FORMAT_PNG_HIGH:
        extension = ".PNG";
        break;
    case FORMAT_TIFF_BW:
    case FORMAT_TIFF_COLOR:
        extension = ".TIF";
        break;
    case FORMAT_BMP_BW:
    case FORMAT_BMP_COLOR:
    case FORMAT_BMP_HIGH:
        extension = ".BMP";
        break;
    case FORMAT_SVG:
        extension = ".SVG";
        break;
    case FORMAT_PDF:
        extension = ".PDF";
        break;
    default:
        extension.clear();
        break;
    }
}

std::string mGraphFileText(size_t window) {
    const GraphWindowRecord* r = windowAt(window);
    if (!r)
        return {};
    CurrentGraph current(r->path);
    // Graphs of a session without a display have no session section of their own.
    gfx::setAttributeAt("?Current", "user options", "SessionLine = -1");
    INT4 lights = 0;
    mTempRenameLightSegment(true, lights);
    std::string text = gfx::metafileText("?Current", "overwrite, follow cross-references");
    if (lights == 1)
        mTempRenameLightSegment(false, lights);
    return text;
}

namespace {

// The session's text `id` without its "* ERROR * " mark, `folder` put in for a "%s".
std::string reasonText(UINT4 id, const std::string& folder = std::string()) {
    std::string text;
    host::loadString(id, text);
    const std::string mark = "* ERROR * ";
    if (text.compare(0, mark.size(), mark) == 0)
        text.erase(0, mark.size());
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, folder);
    return text;
}

// The box of a failed graph save: the reason, told as the worksheet saves tell it. Only a full
// disk (or quota) is reported as one; a failure of another kind keeps the first sentence alone.
std::string saveFailureText(const std::string& path, int error) {
    std::string text = "Unable to finish saving graph.";
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    if (error == EFBIG || error == ENOSPC || error == EDQUOT) {
        // A file past the process's size limit is told as such, not as a full disk.
        if (host::fileSizeLimitReached(true) || error == EFBIG)
            return text + " " + reasonText(MSG_SAVE_PAST_FILE_SIZE_LIMIT);
        return text + " The disk may be full.";
    }
    if ((error == ENOENT || error == ENOTDIR) && host::writeAccessError(folder) != 0)
        return text + " " + reasonText(MSG_SAVE_FOLDER_MISSING, folder);
    if (error == EACCES || error == EPERM || error == EROFS)
        return text + " " + reasonText(10142);
    return text;
}

} // namespace

std::string mReadOnlyGraphFileText(const std::string& path) {
    return reasonText(10141, path);
}

bool mSaveGraphFile(size_t window, const std::string& path) {
    const GraphWindowRecord* r = windowAt(window);
    if (!r)
        return false;
    // The text of mGraphFileText, written to the file in pieces as it is made: a graph of many
    // points is saved without its whole text in memory.
    const int error = host::replaceFileWith(path, [&](int fd) {
        CurrentGraph current(r->path);
        gfx::setAttributeAt("?Current", "user options", "SessionLine = -1");
        INT4 lights = 0;
        mTempRenameLightSegment(true, lights);
        int failure = 0;
        std::size_t written = 0;
        const bool whole = gfx::streamMetafile("?Current", "overwrite, follow cross-references",
                                               [&](std::string_view piece) {
                                                   failure = host::writeAll(fd, piece);
                                                   written += piece.size();
                                                   return failure == 0;
                                               });
        if (lights == 1)
            mTempRenameLightSegment(false, lights);
        return failure != 0 ? failure : !whole || written == 0 ? EIO : 0;
    });
    if (error == 0)
        return true;
    exportTell(saveFailureText(path, error).c_str());
    return false;
}

bool mSaveGraphWindow(size_t window, INT4 format, const std::string& path) {
    const GraphWindowRecord* r = windowAt(window);
    if (!r)
        return false;
    if (!KSX_CHECK(format != FORMAT_KGF))
        return false;
    const INT4 bits = mGraphFormatBits(format, mDisplayColours(r->path));
    std::string bytes;
    if (format == FORMAT_SVG || format == FORMAT_PDF) {
        const gfx::PixelSize size = gfx::driverWindowSize(r->path);
        if (size.width > 0 && size.height > 0)
            bytes = format == FORMAT_SVG ? gfx::renderToSvg(r->path, size.width, size.height)
                                         : gfx::renderToPdf(r->path, size.width, size.height);
    } else if (bits > 0) {
        const gfx::PixelSize size = gfx::driverWindowSize(r->path);
        const host::raster::Raster image = pictureOf(*r, size.width, size.height, bits);
        if (format == FORMAT_JPEG)
            bytes = host::raster::encodeJpeg(image, 75);
        else if (format <= FORMAT_PNG_HIGH)
            bytes = host::raster::encodePng(image, bits);
        else if (format <= FORMAT_TIFF_COLOR)
            bytes = host::raster::encodeTiff(image, bits);
        else
            bytes = host::raster::encodeBmp(image, bits);
    }
    if (bytes.empty() || host::replaceFile(path, bytes) != 0) {
        exportTell("Unable to Create New File Format.");
        return false;
    }
    return true;
}

void hmSaveGraphWindow(INT4 format, const std::string& path) {
    if (!mGraphWindows().empty())
        mSaveGraphWindow(mGraphWindows().size() - 1, format, path);
}

void mRaiseAnnotationLayer() {
    if (gfx::segmentKey("?Picture/annotation") != 0)
        gfx::bringToFront("?Picture/annotation");
}

bool mOpenGraphFile(const std::string& path, bool insertTitle) {
    if (hmInitializeHoops() != 1)
        return false;
    const size_t before = mGraphWindows().size();
    // What the kit reports while it reads a file it cannot take raises the error state; the
    // message box below tells the user, and the next command must not find that state pending.
    const INT4 errorsBefore = mGetErrorCount(), severeBefore = mGetSevereErrorCount();
    bool created = false;
    bool ok = gfx::readMetafile(path, "/Temp", "");
    if (ok) {
        gfx::openSegment("/Temp");
        OptiPlotCounts counts{6, 4, 6, 4};
        bool opti = false;
        auto integer = [](const char* name, INT4& out) {
            if (auto v = gfx::showOneUserOption(name)) {
                int n = 0;
                if (std::sscanf(v->c_str(), "%d", &n) == 1) {
                    out = n;
                    return true;
                }
            }
            return false;
        };
        INT4 optiPlot = 0;
        if (integer("OptiPlot", optiPlot) && optiPlot != 0) {
            opti = true;
            integer("OptiNumFactors", counts.factors);
            integer("OptiNumResps", counts.responses);
            integer("OptiVisFactors", counts.visibleFactors);
            integer("OptiVisResps", counts.visibleResponses);
        }
        gfx::closeSegment();
        gfx::deleteSegment("/Temp");
        gfx::openSegment("/include library/kestrix/lights");
        gfx::closeSegment();
        gfx::deleteSegment("/include library/kestrix/lights");
        INT4 made = 0;
        if (opti)
            hmCreateOptiplot(1.0, 1.0, counts, made);
        else
            hmCreateGraphWindow(1.0, 1.0, made, insertTitle, false);
        created = made == 1 && mGraphWindows().size() > before;
        if (!created)
            return false;
        ok = gfx::readMetafile(path, "?Picture", "");
        if (ok && gfx::segmentKey("?Include Library/kestrix/lights") != 0)
            gfx::renameSegment("?Include Library/kestrix/lights", "?Current/Include/Lights");
        if (ok)
            mRaiseAnnotationLayer();
        if (ok) {
            hmInfoFromMetafile();
            mTakeUpSavedScenes();
            if (opti)
                hmDoneCreatingOptiplot();
            else
                hmDoneCreatingGraph();
            hmShowGraphWindow();
            return true;
        }
    }
    exportTell("Unable to open graph. The file may be corrupted or may not be a Kestrix graphics file.");
    mSetErrorCount(errorsBefore);
    mSetSevereErrorCount(severeBefore);
    while (gfx::openSegmentCount() > 0)
        gfx::closeSegment();
    // The window made for the file goes again.
    if (created)
        hmCancelGraph();
    return false;
}

bool mPrintGraphOn(size_t window, host::gdi::PrintDevice& printer, INT4 copies) {
    const GraphWindowRecord* r = windowAt(window);
    if (!r || !CmGraphDoc::mIsOpen(r->doc))
        return false;
    return ged::mMetafileGraphPrint(r->doc, printer, copies);
}

bool hmPrintGraphWindow(std::string* printedFile) {
    if (mGraphWindows().empty())
        return true;
    return ged::mPrintGraphWithoutAsking(mGraphWindows().back().doc, printedFile);
}
