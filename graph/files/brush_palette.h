// The brush palette: a modeless window ("Brushing", template 8115) with a header (control 8110)
// and a sorted, extended-selection list (control 8109) of the brushed rows of the current graph.
// Selecting lines shows selection handles on their points. It is made on first use and then
// only shown and hidden while the program runs.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <string>
#include <vector>

enum : uint32_t {
    IDD_BRUSH_PALETTE = 8115,
    IDC_BRUSH_HEADER = 8110,
    IDC_BRUSH_LIST = 8109,
    LBN_SELCHANGE_CODE = 1, // WM_COMMAND's high word: the list's selection changed
};
// Lines the palette list holds at most (the list reports out of space beyond them).
inline constexpr int kBrushPaletteMaxLines = 32767;

// Creates the palette (hidden) as a child of `parent` (0: the main window); shows an existing one.
void mCreateBrushPalette(host::WindowId parent);
// Creates it when there is none, then shows it.
host::WindowId mShowBrushPalette();
host::WindowId mHideBrushPalette();
host::WindowId mGetBrushPalette();
bool mIsBrushPaletteShown();
void mEnableBrushList();
void mDisableBrushList();

// List operations of the brushing code.
void mClearBrushList();
// Adds a line at its sorted place; false when the list is full.
bool mAddBrushPaletteLine(const std::string& line);
std::vector<std::string> mBrushPaletteLines();
void mSetBrushPaletteHeader(const std::string& text);
std::string mGetBrushPaletteHeader();
// The palette's width for a header of n characters, from the dialog font; the window keeps its
// left, top and height.
void mSetBrushPaletteWidth(INT4 characters);
INT4 mBrushPaletteWidthFor(INT4 characters);
// The user resized the palette: only the height changes, the width stays the header's.
void mResizeBrushPalette(int32_t width, int32_t height);

// Tests and the engine reset: no palette.
void mResetBrushPalette();
