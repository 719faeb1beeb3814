// The engine's road to the graphics kit: one wrapper per kit operation that engine routines use,
// taking the engine's forms (texts as given or as blank-padded fields with a count of characters
// to use, 8-byte reals, (x, y, z) triples of 8-byte reals) and converting them for the kit; the
// tiled mesh, graph-file reading with its lights, and the text extent; and the functions the
// graph library looks up in the main program by name.
#pragma once
#include "base/fstring.h"
#include "base/types.h"
#include "host/gfx/gfx.h"

#include <string>
#include <string_view>

using GrKey = INT4;

// A text argument of an engine wrapper: plain text, or the first n characters of a blank-padded
// field (trailing blanks among them kept; n = 0 gives the empty text).
struct GrText {
    std::string text;
    GrText(std::string_view s) : text(s) {}
    GrText(const char* s) : text(s ? s : "") {}
    GrText(const std::string& s) : text(s) {}
    GrText(const FSTRING& field, const INT4& count);
};

GrKey mGrOpenSegment(const GrText& path);
void mGrOpenSegmentByKey(const GrKey& key);
void mGrCloseSegment();
GrKey mGrSegmentKey(const GrText& path);
void mGrDeleteSegment(const GrText& path);
void mGrRenameSegment(const GrText& oldPath, const GrText& newPath);
void mGrIncludeSegment(const GrText& path);
void mGrBringToFront(const GrText& path);

void mGrInsertLine(const double& x1, const double& y1, const double& z1, const double& x2, const double& y2,
                   const double& z2);
void mGrInsertMarker(const double& x, const double& y, const double& z);
// Points are count (x, y, z) triples.
void mGrInsertPolyline(const INT4& count, const double* points);
GrKey mGrInsertPolylineKey(const INT4& count, const double* points);
void mGrEditPolyline(const GrKey& key, const INT4& offset, const INT4& deleteCount, const INT4& insertCount,
                     const double* points);
void mGrInsertPolygon(const INT4& count, const double* points);
void mGrInsertText(const double& x, const double& y, const double& z, const GrText& text);
void mGrInsertInkPoint(const double& x, const double& y, const double& z);
void mGrRestartInk();
// A mesh of rows x columns points, row by row, in tiles of at most 21 points a side.
void mGrInsertMeshTiled(const INT4& rows, const INT4& columns, const double* points);
void mGrInsertDistantLight(const double& x, const double& y, const double& z);

void mGrSetCameraByVolume(const GrText& projection, const double& left, const double& right,
                          const double& bottom, const double& top);
void mGrSetCameraField(const double& width, const double& height);
void mGrSetCameraPosition(const double& x, const double& y, const double& z);
void mGrSetCameraTarget(const double& x, const double& y, const double& z);
void mGrSetCameraUpVector(const double& x, const double& y, const double& z);
void mGrSetCameraProjection(const GrText& projection);

void mGrSetColorByIndex(const GrText& kinds, const INT4& index);
// Colours by value: "lines = (r=1 g=0 b=0), faces = red".
void mGrSetColor(const GrText& options);
void mGrSetVisibility(const GrText& options);
void mGrSetHeuristics(const GrText& options);
void mGrSetRenderingOptions(const GrText& options);
void mGrSetDriverOptions(const GrText& options);
void mGrSetUserOptions(const GrText& options);
void mGrSetTextFont(const GrText& options);
void mGrSetTextAlignment(const GrText& alignment);
void mGrSetFacePattern(const GrText& pattern);
void mGrSetEdgePattern(const GrText& pattern);
void mGrSetLinePattern(const GrText& pattern);
void mGrSetMarkerSymbol(const GrText& symbol);
void mGrSetWindowFrame(const GrText& onOff);
void mGrSetWindowPattern(const GrText& pattern);
void mGrSetPatternB(const GrText& pattern); // the window pattern of the open segment
void mGrSetLineWeight(const double& weight);
void mGrSetEdgeWeight(const double& weight);
void mGrSetMarkerSize(const double& size);
void mGrSetTextPath(const double& x, const double& y, const double& z);
void mGrSetUserValue(const INT4& value);
void mGrSetWindow(const double& left, const double& right, const double& bottom, const double& top);

// The value text of a user option as the segment sees it (inherited); "" when none.
void mGrShowUserOption(const GrText& segment, const GrText& name, std::string& value);
// Text extent in the segment ("." the open one), the height divided by 1.22.
void mGrComputeTextExtent(const GrText& segment, const GrText& text, double& width, double& height);
void mGrCountOpenSegments(INT4& count);
void mGrEndContentsSearch();
void mGrEndOpenSegmentSearch();

// Reads a graph file into segment, then moves the lights that came with it into "?Current".
void mGrReadGraphFile(const GrText& file, const GrText& segment, const GrText& options);
void mGrReadMetafile(const GrText& file, const GrText& segment, const GrText& options);
void mGrWriteMetafile(const GrText& segment, const GrText& file, const GrText& options);

// Visibility of a named segment without opening it ("windows = off").
void mGrPathTextOpA(const GrText& segment, const GrText& option);
// How many of the named attributes the named segment has ("window"; "self" for the segment).
INT4 mGrPathTextOpB(const GrText& segment, const GrText& names);
// Before a graph file is read into segment: forgets the user option name there, so that the
// value the file brings is the one read afterwards.
void mGrPathTextOpC(const GrText& segment, const GrText& name);
// Removes the window of the open segment (a new one is set right after it).
void mGrKitCallA();
// Marks the open segment for a full redraw at the next display update.
void mGrKitCallB();
void mGrUpdateDisplay();
// Sets the lights aside (mode 1) or back (any other mode); result 1 when there were lights.
void mGrTempRenameLights(const INT4& mode, INT4& result);
// The window of the open segment from four reals (the mixture contour helpers).
void mGrKitCallReals(const double& a, const double& b, const double& c, const double& d);

// Tiles of one side of p points: t tiles, the first `rest` of base + 2 points, the others of
// base + 1; consecutive tiles share one point.
struct MeshTiles {
    INT4 count = 0;
    INT4 base = 0;
    INT4 rest = 0;
};
MeshTiles mComputeMeshTiles(INT4 points);

// Where the light segment lives while a graph file is written, and its own place.
void mTempRenameLightSegment(bool aside, INT4& moved);

// The host context handed to the graph library once: seven 32-bit words.
struct GeThunkData {
    UINT4 cursorStack = 0;
    UINT4 mainWindow = 0;
    UINT4 hostInstance = 0;
    UINT4 reserved = 0; // left untouched
    UINT4 preferenceStore = 0;
    UINT4 accelTable = 0; // null in the graph editor program
    UINT4 graphDocTemplate = 0;
};
static_assert(sizeof(GeThunkData) == 28);
extern GeThunkData g_GeThunkData;
// What the application's start-up knows of itself (0: missing).
struct GraphHostParts {
    UINT4 cursorStack = 0, mainWindow = 0, instance = 0, preferenceStore = 0, accelTable = 0,
          graphDocTemplate = 0;
};
// Start-up hand-over: checks the parts (a missing one is reported, start-up goes on), has the
// graph library update its registration and hands it the context. The graph library's entries
// are found by name ("mGraphUpdateRegistry", "mGEThunkInit"); one that is missing is skipped.
void mGethWndFrame(const GraphHostParts& host);

// The host services the graph library finds by name.
INT4 mUnitsInTTY();
INT4 mUnitsInUnit();
INT4 mQueryKsxError();
void mKsxError(const INT4* id, const INT4* severity);
INT4 mGetLstCmd(char* buffer, INT4 size);
INT4 mGetLucidoraGraphID();
void mDisplayLucidoraID(INT4 helpId);
// Registers those exports (also "mWriteError" for mKsxError).
void mRegisterKitExports();
