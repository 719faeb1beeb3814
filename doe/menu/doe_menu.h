// The design-of-experiments entries of the main menu and what they need to know of a worksheet's
// design. Each entry runs its dialog (doe/dialogs/, doe/taguchi/, doe/optimizer/): creating,
// defining, analysing, modifying and displaying designs, their plots and the response optimizer.
// A worksheet holding a design made by the dialogs or defined as a custom design is recognised
// as holding it.
#pragma once
#include "base/types.h"

class CmWorksheet;

// The state of a worksheet's working design that the menus read.
struct DOEDesignState {
    bool hasData = false;            // the worksheet holds data
    bool hasDesign = false;          // a standard or custom design
    bool storedInColumns = false;    // the design was stored in the worksheet's columns
    bool hasResponse = false;        // its stored analysis has a response
    bool hasTaguchi = false;         // a Taguchi design
    bool hasTaguchiAnalysis = false; // and its analysis
    INT4 designType = 0;             // 7: general full factorial
    INT4 components = 0, processVariables = 0, numericProcessVariables = 0;
};

// The family of the worksheet's working design (0 factorial, 1 response surface, 2 mixture),
// -1 without one; `state` (when given) receives the design state. Null: no worksheet.
INT4 mGetDOEDesignType(const CmWorksheet* worksheet, DOEDesignState* state);

// Families 0, 1, 2.
void mDoCreateDesign(INT4 family);
// True when the user completed the definition.
bool mDoDefineCustomDesign(INT4 family);
void mDoAnalyzeDesign(INT4 family);
void mDoContourSurfacePlot(INT4 family);
void mDoOverlaidContour(INT4 family);
void mDoResponseOptimizer(INT4 family);
void mDoTaguchiDesign();
bool mDoTaguchiCustom();
void mDoTaguchiAnalyze();
void mDoTaguchiPredict();
void mDoFactorialPlots();
void mDoSelectOptimalDesign();
void mDoSimplexDesignPlot();
void mDoResponseTracePlot();
void mDoModifyDesign();
void mDoDisplayDesign();
// Display Design for the worksheet's Taguchi design; false when it has none.
bool mDoTaguchiDisplay();
// Modify Design for the worksheet's Taguchi design; false when it has none.
bool mDoTaguchiModify();

// What the unavailable entries show: the caption "KESTRIX" and this text. Tests may replace the
// note (null: the message box).
inline constexpr const char* kDesignNotAvailable = "The design of experiments commands are not available.";
using DOENoteHook = void (*)(const char* entry);
void mSetDOENoteHook(DOENoteHook hook);
// The entries that exist report themselves to the installed note instead of opening their
// dialogs (true then); false when no note is installed.
bool mDOEEntryNoted(const char* entry);
