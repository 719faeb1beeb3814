// Brushing: in a graph window in brush mode a click or a dragged rectangle picks data points; the
// worksheet rows behind them form the brushed set of the graph's worksheet. Every graph of that
// worksheet shows those rows' points in the brush colour (one row style segment per row below
// "?Style Library/kestrix/brush/<worksheet>"), the brush palette lists the rows with their ID
// values, the data window marks them, and an indicator column can follow the set.
//
// The graph document library calls the operations by their export names; the worksheet side
// reads the set through the row queries.
#pragma once
#include "base/types.h"
#include "worksheet/owner_id.h"

#include <string>
#include <vector>

class CmGraphDoc;

// The ID settings of the brush palette's lines: row numbers, ID columns, or both.
struct BrushIDState {
    bool showRows = true;
    bool showColumns = false;
    std::vector<INT4> columns; // column numbers, at most 10
    INT4 lineLength = 0;       // of a palette line
};

// ---- exports ----
bool mIsBrushingInitialized();
// Sets the initialised flag, resets the default ID settings and reads the brush colour
// ("Graphics", "BrushColor"); returns it (red in the low byte).
UINT4 mInitializeBrushing();
// The current graph enters brush mode.
void mBeginBrushing();
// The current graph leaves brush mode; `toEdit`: it goes into edit mode (the brushed points
// become its selection).
void mEndBrushing(bool toEdit);
void mRestartBrushing();
// The points of the current graph drawn anew while it is in brush mode (a 3-D graph turned) take
// up brushing: they can be picked, and each shows its row's brushed state.
void mTakeUpRedrawnPoints();
INT4 mGESetIndexBrush(INT4 colourIndex);
void mTerminateBrushing();
// A left button press at client pixel (x, y) released without moving.
void mBrush(INT4 x, INT4 y);
// A press at (x0, y0) dragged to (x1, y1) and released there (or ended with Escape). A press
// inside the brush rectangle moves it by the drag and re-brushes.
void mBrushDrag(INT4 x0, INT4 y0, INT4 x1, INT4 y1, bool escaped);
// Lists the brushed rows of the current graph in the palette.
void mGBDisplayIDs();
void mTempRemoveBrushingHandles(bool remove);
void mTempRemoveBrushingPoints(bool remove);

// ---- row queries for the worksheet side ----
bool mHasBrushedRows(OwnerId worksheet);
INT4 mNextBrushedRow(INT4 row, OwnerId worksheet);
INT4 mPrevBrushedRow(INT4 row, OwnerId worksheet);
// The colour brushed points and rows are shown in (red in the low byte).
UINT4 mGetBrushShownColor();
// The current worksheet's indicator column stops following the set.
void mStopIndicatorVariable();
// The brushed rows of the worksheet, ascending, each once.
std::vector<INT4> mBrushedRows(OwnerId worksheet);

// ---- shared with the dialogs and the palette ----
// The worksheet the current graph was drawn from (0 when none is open).
OwnerId mGetBrushWorksheet();
// The ID settings in force for the current graph; `usesDefaults` tells which.
const BrushIDState& mBrushIDSettingsInForce(bool* usesDefaults = nullptr);
// Stores settings for the current graph: as the defaults of all graphs, or as its own.
void mSetBrushIDSettings(const BrushIDState& settings, bool asDefault);
// Whether the current graph is in brush mode (the brush-mode count of the program as well).
bool mIsCurrentGraphBrushing();
INT4 mGetBrushModeCount();
INT4 mGetBrushColorIndex();
UINT4 mGetBrushColor();
void mSetBrushColor(UINT4 rgb, INT4 index);
// The palette's selected list positions (ascending): their points show selection handles.
void mShowBrushHandles(const std::vector<INT4>& positions);
// The indicator column follows the set: `rows` values, 1 - v for unbrushed rows, v for brushed
// rows (v = 0 when `codeAsZero`, else 1).
void mUpdateIndicatorColumn(INT4 rows, bool codeAsZero);
// The key of the brush rectangle, 0 when there is none.
INT4 mGetBrushRectangleKey();

// The indicator settings of the current worksheet's data window.
struct IndicatorState {
    bool active = false;
    std::string columnText;
    INT4 column = 0;
    INT4 rowCount = 0;
    bool updateOnChange = true;
    bool codeAsZero = false;
    std::string commands;
};
IndicatorState mGetIndicatorState();
void mSetIndicatorState(const IndicatorState& state);

// Registers the exports by name; resets the whole brushing state (tests, engine reset).
void mRegisterBrushingExports();
void mResetBrushingState();
