#include "app/windows/shell_links.h"

#include "doe/menu/doe_menu.h"

#include "app/windows/application_object.h"
#include "command/dialog/dialog_commands.h"
#include "command/dialog/dialog_run.h"
#include "files/workspace/workspace.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_ops.h"
#include "host/clipboard/clipboard.h"
#include "services/engine_support.h"
#include "services/recent_files.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

ShellLinks& mShellLinks() {
    static ShellLinks links;
    return links;
}

void mResetShellLinks() {
    mShellLinks() = ShellLinks{};
}

void mInstallShellLinks() {
    ShellLinks& l = mShellLinks();
    l.recentFiles = [] {
        const RecentFileSlots& slots = mRecentFilesInEffect();
        return std::vector<std::string>(slots.begin(), slots.end());
    };
    l.showRecentFiles = [] {
        CmApplication* app = mGetApplication();
        return app != nullptr && app->mShowRecentFiles();
    };
    l.hasCurrentWorksheet = [] { return mGetCurrentWorksheet() != nullptr; };
    l.currentWorksheetName = [] {
        const CmWorksheet* current = mGetCurrentWorksheet();
        return current != nullptr ? current->mGetTitle().str() : std::string();
    };
    l.sessionCommandsEnabled = [] { return mSessionView().mEnableCommands(2) != 0; };
    l.sessionReadOnly = [] { return mSessionView().mOutputReadOnly(2) != 0; };
    l.sessionPromptLine = [] {
        CmSession& session = mSessionView();
        return session.lineCount() > 0 ? session.line(session.lineCount() - 1).text : std::string();
    };
    l.currentDialogBoxPref = [] {
        CmApplication* app = mGetApplication();
        return app != nullptr && app->mUseAllColumns();
    };
    l.setCurrentDialogBoxPref = [](bool on) {
        if (CmApplication* app = mGetApplication())
            app->mSetUseAllColumns(on);
    };
    l.queueCommandText = [](INT4 slot, const std::string& text) { mQueueCommandText(slot, text); };
    l.busyFlag = [](INT4 request) { return mBusyFlag(request); };
    l.runDialogCommand = [](INT4 number) { return mRunDialogCommand(number) != 0; };
    l.setUserBreak = [] { g_bUserBreak = 1; };
    l.projectFileName = [] { return mGetWorkSpace().mGetFileName(); };
    // The graphs: whether any is open, and the state words of the current one.
    l.graphExists = [] { return CmGraphDoc::nGraphs() > 0; };
    l.anyGraphsToClose = [] { return CmGraphDoc::nGraphs() > 0; };
    l.currentGraph = [] {
        GraphFacts g;
        const CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph();
        if (!CmGraphDoc::mIsOpen(doc))
            return g;
        g.mode = doc->mGEGetMode();
        g.optimizationPlot = doc->mGetOptiPlot() != 0;
        g.selected = static_cast<INT4>(doc->mGetSelection().size());
        g.selectedMarkers = doc->mSelectCount(1);
        g.selectedData = ged::mSelectedWithOption(doc, "IsData");
        g.selected3D = ged::mSelectedWithOption(doc, "3D");
        g.selectedTopLayer = ged::mSelectedWithOption(doc, "TopLayer");
        g.dataUnlocked = doc->mIsDataUnlocked();
        // A drawn graph can be edited and brushed, except in layout mode.
        g.canEdit = g.canBrush = g.mode != GRAPH_MODE_LAYOUT;
        g.toolPaletteShown = CmGraphDoc::mIsToolPaletteVisible();
        g.attributePaletteShown = CmGraphDoc::mIsAttributePaletteVisible();
        g.brushingPaletteShown = doc->mBrushPaletteShown();
        g.undoAvailable = doc->mCanUndo();
        g.canPaste = host::clipboard::hasData(ged::mGEClipboardFormat());
        // An undo carried out leaves its Redo (the action's text stays); none at all reads
        // "Can't Undo" (8045).
        g.undoActionId = doc->mGetUndo().empty() ? 8045u : static_cast<UINT4>(doc->mGetUndoString());
        return g;
    };
    l.currentDesign = [] {
        DOEDesignState state;
        DesignFacts facts;
        facts.family = mGetDOEDesignType(mGetCurrentWorksheet(), &state);
        facts.hasData = state.hasData;
        facts.hasDesign = state.hasDesign;
        facts.storedInColumns = state.storedInColumns;
        facts.hasResponse = state.hasResponse;
        facts.hasTaguchi = state.hasTaguchi;
        facts.hasTaguchiAnalysis = state.hasTaguchiAnalysis;
        facts.designType = state.designType;
        facts.components = state.components;
        facts.processVariables = state.processVariables;
        facts.numericProcessVariables = state.numericProcessVariables;
        return facts;
    };
}
