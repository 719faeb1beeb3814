// The host program's functions as the graph document library calls them. The library never
// links its host: each call looks the name up among the host's exported functions at that moment
// (nothing is cached) and, when the host does not export it, carries on with a fixed answer:
// nothing, 0 or null, 1 for the questions whether something may go on, -1 for a session line.
#pragma once
#include "base/types.h"

#include <string>

struct CmSessionSection;
namespace host::gdi {
class PrintDevice;
}
class CmGraphDoc;

namespace ged {

// Errors and the session.
void mKsxError(INT4 id, INT4 severity);
INT4 mQueryKsxError();
void mResetIERROR();
INT4 mUnitsInUnit();
INT4 mUnitsInTTY();
// The last command's text (at most 255 characters); empty when the host has none.
std::string mGetLstCmd();
INT4 mSessionGetLineFromSection(CmSessionSection* section);
void mSessionGoToSection(CmSessionSection* section);
// Writes the title of a graph a command made into the session as a title line whose section is
// linked to the graph (`lucidora`: the graph's help topic, which the host takes from the command).
void mSessionInsertGraphTitle(CmGraphDoc* graph, INT4 lucidora, const std::string& title);
void mSessionRemoveLinkToGraph(CmGraphDoc* graph, CmSessionSection* section);
void mProjManUpdateGraphInfo();
void mAppendGraphToReport(CmGraphDoc* graph);
INT4 mGetLucidoraGraphID();
void mDisplayLucidoraID(INT4 id);

// Permission questions (1 when the host does not answer).
INT4 mIsKsxCommandAllowed();
INT4 mOKToDisplayPopupMenu();
INT4 mNowInPopupMenu(INT4 value);
INT4 mShouldPrintingContinue();

// Worksheets.
void* mCGetCurrentWorksheetHandle();
// The title of a worksheet; empty when the host does not give one.
std::string mCGetSpecWorksheetTitle(void* worksheet);

// Brushing.
INT4 mIsBrushingInitialized();
void mGESetIndexBrush(INT4 colourIndex);
void mRestartBrushing();
void mTerminateBrushing();
// The current graph enters brush mode, or leaves it (for edit mode when `toEdit`); false when
// the host does not brush.
bool mHostBeginBrushing();
bool mHostEndBrushing(bool toEdit);
void* mGetBrushPalette();

// The response optimizer: whether the current settings may be deleted (0 when the host does
// not answer).
INT4 mIsOptiDeleteActive();
// The current plot's visible factor columns, factors, visible response rows and rows; false
// (nothing set) when the host does not answer.
bool mGetOptiPlotInfo(INT4& visibleFactors, INT4& factors, INT4& visibleResponses, INT4& responses);

// Whether the brushing palette is shown (a palette window that is visible).
bool mIsBrushPaletteVisible();
void mShowBrushPalette();
void mHideBrushPalette();
// The host's main menu bar takes the Editor menu of the window now active ("mResetMenuBar").
void mResetHostMenuBar();
// The host's main toolbar shows the buttons of window kind `kind` ("mUpdateToolbar"; 5 graphs).
void mUpdateHostToolbar(INT4 kind);
void mGESetBrushIDVars();
void mGESetBrushingColor();
void mGBCreateIndicatorVariable();

// The response optimizer: a command code for its current plot.
void mOptiPlotCmnd(INT4 code);

// Help.
void mWinHelp(UINT4 context, UINT4 command);
// The help topic of the dialog that follows (its title), and back to none.
void SetDialogHelp(const std::string& title);
void ClearDialogHelp();

// Printing: the printable area of a printer page inside margins (tenths of a millimetre); false,
// with the whole page, when none remains or the host does not say. The host's abort window.
bool mGetPrintableArea(const host::gdi::PrintDevice& printer, INT4 leftMargin, INT4 rightMargin,
                       INT4 topMargin, INT4 bottomMargin, INT4& left, INT4& top, INT4& width, INT4& height);
void mStartAbort(const std::string& text);
void mEndAbort();

// Whether a person answers the questions about unsaved work (0 when the host does not say: at
// a console nobody does, and nothing is asked).
INT4 mAreWorkQuestionsAnswered();

} // namespace ged
