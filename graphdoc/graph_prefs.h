// The graphics and graph-editing preferences: one record that every part of the library reads,
// kept twice (the values in effect and the working copy the two preference pages edit), loaded
// from and saved to the host's preference store (section "Graphics"), and the two pages'
// procedures that the host's preference framework calls.
#pragma once
#include "base/types.h"

namespace ged {

// String ids of the section and key names (the texts are in the program's string table).
enum : UINT4 {
    STR_GPREF_SECTION = 8000,
    STR_GPREF_MOVEMENT_THRESHOLD = 8001,
    STR_GPREF_SELECTION_PROXIMITY = 8002,
    STR_GPREF_X_ATTRIBUTE_PALETTE = 8003,
    STR_GPREF_Y_ATTRIBUTE_PALETTE = 8004,
    STR_GPREF_X_TOOL_PALETTE = 8005,
    STR_GPREF_Y_TOOL_PALETTE = 8006,
    STR_GPREF_X_BRUSH_PALETTE = 8007,
    STR_GPREF_Y_BRUSH_PALETTE = 8008,
    STR_GPREF_WIDTH_BRUSH_PALETTE = 8009,
    STR_GPREF_HEIGHT_BRUSH_PALETTE = 8010,
    STR_GPREF_RETAIN_TOOL = 8011,
    STR_GPREF_GAMMA_CORRECTION = 8012,
    STR_GPREF_ATTRIBUTE_PALETTE_VISIBLE = 8013,
    STR_GPREF_TOOL_PALETTE_VISIBLE = 8014,
    STR_GPREF_BRUSH_PALETTE_VISIBLE = 8015,
    STR_GPREF_PROMPT_BEFORE_CLOSE = 8016,
    STR_GPREF_WHEN_TOO_MANY_GRAPHS = 8017,
    STR_GPREF_GDI_REQUIRED = 8018,
    STR_GPREF_BRUSH_COLOR = 8020,
    STR_GPREF_PRINT_TEXT_BLACK = 8021,
    STR_GPREF_PRINT_FILLS_BLACK = 8022,
    STR_GPREF_PRINT_LINES_BLACK = 8023,
    STR_GPREF_PRINT_MARKERS_BLACK = 8024,
    STR_GPREF_MAX_GRAPHS = 8025,
    STR_GPREF_CLOSES_BETWEEN_RESETS = 8026,
    STR_GPREF_MEMORY_REQUIRED = 8027,
    STR_GPREF_CONFIRM_CLOSE_ALL = 8028,
    STR_GPREF_COLOR16 = 8029, // to "Color31", 8044
    STR_GPREF_PRINT_USING_METAFILES = 8061,
    STR_GPREF_SUPPRESS_METAFILE_FORMAT = 8062,
    STR_GPREF_MAX_GRAPHS_RANGE = 49359,
};

// The messages of the host's preference framework.
enum : INT4 {
    GPREF_LOAD = 0,
    GPREF_SAVE = 1,
    GPREF_COMMIT = 2,
    GPREF_DISCARD = 3,
    GPREF_RESET = 4,
    GPREF_SHOW = 5,
    GPREF_END = 6,
};

struct GraphPrefs {
    INT4 xAttributePalette = 568, yAttributePalette = 170;
    INT4 xToolPalette = 568, yToolPalette = 32;
    INT4 xBrushPalette = 3, yBrushPalette = 43, widthBrushPalette = 90, heightBrushPalette = 306;
    bool attributePaletteVisible = true, toolPaletteVisible = true, brushPaletteVisible = true;
    double movementThreshold = 0.0125;
    double selectionProximity = 0.1;
    bool retainToolAfterDrawing = false;
    bool gammaCorrection = true;
    bool confirmCloseAll = true;
    INT4 promptBeforeClose = 1; // 0 unsaved or edited, 1 edited, 2 never
    INT4 whenTooManyGraphs = 0; // 0 ask, 1 close the oldest, 2 close all
    INT4 maxGraphs = 15;        // 100 at most
    INT4 closesBetweenResets = 30;
    INT4 gdiRequired = 10;
    double memoryRequired = 2;
    bool printTextBlack = false, printFillsBlackOnWhite = false, printLinesBlack = false,
         printMarkersBlack = false;
    bool printUsingMetafiles = false;
    bool writeMetafileFormat = true;
    bool operator==(const GraphPrefs&) const = default;
};

// The values in effect and the working copy.
const GraphPrefs& mGraphPrefs();
GraphPrefs& mGraphPrefsEdit();

// The window whose procedure the pages' dialogs are owned by (PREF_SHOW's record: its first
// word is the owner window).
struct GraphPrefShowRequest {
    UINT4 owner = 0;
};

// The Graphics page ("Graphics Preferences") and the Graph Editing page ("Graphics Editing
// Preferences"): nonzero on success.
INT4 mDLLGraphicsDriverProc(INT4 message, ZHANDLE store, void* request);
INT4 mDLLGraphEdDriverProc(INT4 message, ZHANDLE store, void* request);

// A colour preference stored as "r,g,b" (0..255 each); the default when the key is missing.
UINT4 mGetProfileColor(UINT4 sectionId, UINT4 keyId, UINT4 defaultColour);
void mSetProfileColor(UINT4 sectionId, UINT4 keyId, UINT4 colour);
constexpr UINT4 mRgb(UINT4 r, UINT4 g, UINT4 b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// Custom colours 16..31 of the graph colour table from and to "Color16".."Color31".
void mLoadCustomColors();
void mSaveCustomColors();

// The brush palette's placement in effect.
INT4 mGetBrushPaletteX();
INT4 mGetBrushPaletteY();
INT4 mGetBrushPaletteWidth();
INT4 mGetBrushPaletteHeight();
bool mWriteMetafileFormat();
// Takes the host's prompt-before-close choice (embedded graphs never ask: 2).
void mGraphInitEmbeddedPref(INT4 promptBeforeClose);

// The editing settings in effect: the square of the movement threshold, the retain-tool flag;
// the kit's selection proximity when graphics are started.
double mDragThresholdSquared();
bool mRetainTool();
void mApplyEditingPrefs();

// Both pages back to the defaults, nothing accepted or changed (tests).
void mResetGraphPrefs();

} // namespace ged
