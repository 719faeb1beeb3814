// What the shell's window code asks of the engine, the session window, the worksheets, the
// graphs and the designs, as one set of queries and requests. The subsystems that answer them
// install their functions at start-up (mInstallShellLinks); until then each gives the answer of
// an empty program (no worksheet, no graph, no design, nothing queued).
#pragma once
#include "base/types.h"

#include <functional>
#include <string>
#include <vector>

// The state words of the current graph document that the graph commands' update rules read.
struct GraphFacts {
    INT4 mode = 0; // 0 view, 1 edit, 2 brush, 3 layout
    bool optimizationPlot = false;
    INT4 selected = 0, selectedData = 0, selected3D = 0, selectedTopLayer = 0, selectedMarkers = 0;
    bool dataUnlocked = false; // the switch that unlocks the data display
    bool canEdit = false, canBrush = false, canPaste = false;
    bool selectionBlocked1 = false, selectionBlocked2 = false;
    bool toolPaletteShown = false, attributePaletteShown = false, brushingPaletteShown = false;
    bool retainsTool = false;
    UINT4 undoActionId = 0;     // string id of the undo action; 8045 when nothing can be undone
    bool undoAvailable = false; // false: the action is a redo
};

// What the design-of-experiments update rule reads of a worksheet.
struct DesignFacts {
    bool hasData = false;            // H
    bool hasDesign = false;          // D
    INT4 family = -1;                // K: 0 factorial, 1 response surface, 2 mixture
    bool storedInColumns = false;    // V (with D)
    bool hasResponse = false;        // R (with V)
    bool hasTaguchi = false;         // T
    bool hasTaguchiAnalysis = false; // TA
    INT4 designType = 0;             // 7: general full factorial
    INT4 components = 0;
    INT4 processVariables = 0, numericProcessVariables = 0;
};

struct ShellLinks {
    std::function<bool()> hasCurrentWorksheet = [] { return false; };
    std::function<bool()> sessionCommandsEnabled = [] { return false; };
    std::function<std::string()> sessionPromptLine = [] { return std::string(); };
    std::function<bool()> sessionReadOnly = [] { return false; };
    std::function<bool()> graphicsPaused = [] { return false; };
    std::function<bool()> graphExists = [] { return false; };
    std::function<GraphFacts()> currentGraph = [] { return GraphFacts{}; };
    std::function<bool()> anyGraphsToClose = [] { return false; };
    std::function<DesignFacts()> currentDesign = [] { return DesignFacts{}; };
    std::function<bool()> currentDialogBoxPref = [] { return true; };
    std::function<void(bool)> setCurrentDialogBoxPref = [](bool) {};
    std::function<std::string()> currentWorksheetName = [] { return std::string(); };
    std::function<std::string()> projectFileName = [] { return std::string(); };
    // Queues session-command text in pending slot `slot`.
    std::function<void(INT4 slot, const std::string& text)> queueCommandText = [](INT4, const std::string&) {
    };
    // The command-pending flag: 1 sets, 0 clears, other values query.
    std::function<INT4(INT4)> busyFlag = [](INT4) { return 0; };
    // Runs generated dialog `number`; true when it queued command text.
    std::function<bool(INT4 number)> runDialogCommand = [](INT4) { return false; };
    std::function<void()> resetPendingReadPosition = [] {};
    std::function<void()> setUserBreak = [] {};
    // The recent-file slots (empty text: an empty slot) and whether the list is shown.
    std::function<std::vector<std::string>()> recentFiles = [] { return std::vector<std::string>(4); };
    std::function<bool()> showRecentFiles = [] { return true; };
};

ShellLinks& mShellLinks();
void mResetShellLinks();
// Installs the answers of the subsystems that exist: the current worksheet, the session window,
// the pending command slots, the command-pending flag, the user break and the dialog variable
// lists' hidden-column switch. Graphs and designs keep the empty program's answers.
void mInstallShellLinks();
