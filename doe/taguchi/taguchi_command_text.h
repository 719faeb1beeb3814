// The session-command text that the Taguchi dialogs queue: the OADesign command of the Create
// Taguchi Design dialog (with the Name command of the new columns when the design is stored) and
// the %ROBUST call of the Analyze Taguchi Design dialog (with the Name command of the columns
// that receive stored results).
#pragma once
#include "base/types.h"
#include "doe/taguchi/taguchi_objects.h"

#include <functional>
#include <string>

// Breaks every line of the text longer than `width` characters at blanks, each broken line ending
// in " &" (the continuation of a command line).
std::string mWrapTaguchiCommandText(const std::string& text, std::size_t width = 80);

// "\nName C1 'A' ... .\nOADesign R L1 F1 [L2 F2];\n  XMatrix C1-Cn;\n  Levels ...;\n  Columns ... .\n".
std::string mBuildOADesignCommandText(const CmTaguchiDesign& design);

// The %ROBUST call for the design and the analysis settings; `nextFree(n)` is the first free
// worksheet column above column n (stored results go there).
std::string mBuildRobustCommandText(const CmTaguchiDesign& design, const CmTaguchiAnalysis& settings,
                                    const std::function<INT4(INT4)>& nextFree);

// The worksheet facts the prediction text needs.
struct TaguchiPredictContext {
    INT4 lastColumnInUse = 0;
    std::function<INT4(INT4)> nextFree;                  // first free column above n
    std::function<INT4(INT4)> prevFree;                  // last free column below n
    std::function<bool(const std::string&)> isNameTaken; // a variable has the name
};

// The Predict Taguchi Results text: the %ROBUST call that recomputes the chosen characteristics
// into scratch columns at the top of the worksheet, the Name command of the prediction columns
// (when they are stored) and the %PREDICT call. The numbers of the prediction names start at the
// settings' run count and rise past names already taken; the count keeps the number used.
std::string mBuildPredictCommandText(const CmTaguchiDesign& design, const CmTaguchiAnalysis& analysis,
                                     CmTaguchiPredict& settings, const TaguchiPredictContext& context);
