// Graph files and pictures of the open graphs: the graph file (".KGF", the kit's text metafile
// of the graph's picture, whose first line carries ";; HMF"), the test whether a file is one,
// reading one back into a new graph window, pictures in JPEG, PNG, TIFF and BMP at the depths of
// each format, and printing a graph. These work the same whether or not windows are shown: a
// session without a display keeps every graph as its picture segment (graph_windows.h).
#pragma once
#include "base/types.h"

#include <string>

namespace host::gdi {
class PrintDevice;
}

// The formats of graph saving and picture export (1-based, the save dialog's file types).
enum EGraphFileFormat : INT4 {
    FORMAT_KGF = 1,
    FORMAT_JPEG = 2,
    FORMAT_PNG_BW = 3,
    FORMAT_PNG_COLOR = 4,
    FORMAT_PNG_HIGH = 5,
    FORMAT_TIFF_BW = 6,
    FORMAT_TIFF_COLOR = 7,
    FORMAT_BMP_BW = 8,
    FORMAT_BMP_COLOR = 9,
    FORMAT_BMP_HIGH = 10,
    // vector pictures, chosen only by a file name's extension (".svg", ".pdf")
    FORMAT_SVG = 11,
    FORMAT_PDF = 12,
};

// The picture format a file name's extension names, case ignored: ".png" high colour PNG,
// ".jpg"/".jpeg" JPEG, ".tif"/".tiff" colour TIFF, ".bmp" high colour BMP, ".svg", ".pdf";
// FORMAT_KGF for any other extension or none.
INT4 mGraphFormatOfName(const std::string& name);

// Bits per pixel of a picture format on a display of `colours` colours (the "high colour" kinds
// follow the display); 0 for the graph file and unknown formats.
INT4 mGraphFormatBits(INT4 format, long colours);
// The display's number of colours: the driver option "colors" of the graph, else true colour.
long mDisplayColours(const std::string& picture);

// Whether the file is a graph file: its first line holds ";; HMF" within its first seven
// characters. False for an empty path or a file that cannot be read.
bool IsKestrixGraph(const std::string& path);

// The text of the graph file of open graph `window` (empty when there is no such graph).
std::string mGraphFileText(size_t window);
// Writes the graph file of open graph `window` (an index into mGraphWindows()); false, after
// telling the user, when it could not be written.
bool mSaveGraphFile(size_t window, const std::string& path);
// What a graph save tells of a read-only target `path` (host::isReadOnlyFile), which it refuses
// as the worksheet saves do.
std::string mReadOnlyGraphFileText(const std::string& path);
// Exports graph `window` as a picture of `format` (not FORMAT_KGF; SVG and PDF at the window's
// size); false, after telling the
// user, when it could not be made.
bool mSaveGraphWindow(size_t window, INT4 format, const std::string& path);
// The same for the newest open graph; nothing when no graph is open.
void hmSaveGraphWindow(INT4 format, const std::string& path);
// The extension of a format's files: ".KGF", ".JPG", ".PNG", ".TIF" or ".BMP" ("" when unknown).
void hmGetGraphFileExtension(INT4 format, std::string& extension);

// A graph file read into a new graph window (?Picture): the window made its annotation layer
// before the file's figures came in, so the layer goes back on top, where the objects drawn on
// the graph are not hidden under the figure's filled box.
void mRaiseAnnotationLayer();

// Reads a graph file into a new graph window; false (after telling the user, and with the
// window it created closed again) when the file cannot be read.
bool mOpenGraphFile(const std::string& path, bool insertTitle);

// Prints graph `window` on `printer` as one page per copy: the picture spans the printable width
// at 0.684 of it in height, centred vertically (landscape pages: fitted to the height and
// centred across). False when the printer failed.
bool mPrintGraphOn(size_t window, host::gdi::PrintDevice& printer, INT4 copies = 1);
// Prints the newest open graph on the printer used without asking; nothing when no graph is
// open. False when it could not be printed. `printedFile`, when given, gets the file the graph
// went to ("" for a printer).
bool hmPrintGraphWindow(std::string* printedFile = nullptr);
