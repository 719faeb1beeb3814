#include "app/graph_windows/graph_editor_frame.h"
#include "app/hooks/hook_groups.h"
#include "app/windows/bars.h"
#include "app/windows/context_help.h"
#include "app/windows/menus.h"
#include "app/windows/printable_area.h"
#include "app/windows/quasi_modal.h"
#include "base/resource_text.h"
#include "doe/core/design_temp_column.h"
#include "graph/commands/graph_commands.h"
#include "graph/elements/control_chart_axes.h"
#include "graph/elements/graph_steps.h"
#include "graph/elements/plot_elements.h"
#include "graph/files/graph_clipboard.h"
#include "graph/files/graph_file_commands.h"
#include "graph/files/graph_file_dialogs.h"
#include "graph/kit/graph_windows.h"
#include "graph/requests/graph_request.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/three_d_scene.h"
#include "graph/types/request_drawers.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_printing.h"
#include "graphdoc/graph_window_commands.h"
#include "host/exports/exports.h"
#include "host/win/window.h"
#include "messages/message_ids.h"
#include "services/ask_yes_no.h"
#include "services/user_break.h"
#include "session/line_store.h"
#include "session/output_titles.h"
#include "stats/control_charts/chart_graph_elements.h"
#include "stats/control_charts/chart_line_code.h"

namespace {

// A section's pointer may outlive its graph; only open graphs count their sections.
void linkSection(CmGraphDoc* doc, CmSessionSection* section, bool link) {
    if (CmGraphDoc::mIsOpen(doc))
        doc->mSetSessionSection(section, link);
}

INT4 sessionLine(const CmGraphDoc* doc) {
    return doc->mGetSessionLineNumber();
}

// The graph's worksheet, which the graph keeps as a pointer-sized handle of its owner.
OwnerId graphWorksheet(const CmGraphDoc* doc) {
    return static_cast<OwnerId>(reinterpret_cast<uintptr_t>(doc->mGetAssociate()));
}

// Default graph titles go through the request text scanner into the graph request being built.
void scanTitle(const std::string& requestText) {
    mScanRequestText(requestText);
}

// The open graph window that shows `doc` (an index into mGraphWindows()), or -1.
long windowOf(const CmGraphDoc* doc) {
    const std::vector<GraphWindowRecord>& windows = mGraphWindows();
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i].doc == doc)
            return static_cast<long>(i);
    return -1;
}

// The functions the graph document library calls by name.
INT4 workQuestionsAnswered() {
    return mAreWorkQuestionsAnswered() ? 1 : 0;
}
void startAbort(const char* text) {
    mStartAbort(text != nullptr ? text : "");
}
INT4 printingContinues() {
    return mShouldPrintingContinue() ? 1 : 0;
}
void setDialogHelp(const char* title) {
    SetDialogHelp(title != nullptr ? title : "");
}

template <typename Fn> host::ExportedFunction exported(Fn fn) {
    return reinterpret_cast<host::ExportedFunction>(fn);
}

// The graph window commands' services: the engine keeps the graphs' titles, files and pictures.
ged::GraphWindowServices graphWindowServices() {
    ged::GraphWindowServices s;
    s.saveGraphAs = [](CmGraphDoc* doc) {
        const long window = windowOf(doc);
        return window >= 0 && mSaveGraphWindowAs(static_cast<size_t>(window));
    };
    s.copyGraph = [](CmGraphDoc* doc) { return mCopyGraphToClipboard(doc); };
    s.printGraph = [](CmGraphDoc* doc, bool ask) {
        return ask ? ged::PrintGraphWindow(doc) : ged::mPrintGraphWithoutAsking(doc);
    };
    s.renameGraph = [](CmGraphDoc* doc, host::WindowId owner) {
        const long window = windowOf(doc);
        return window >= 0 && mRenameGraphWindow(static_cast<size_t>(window), owner);
    };
    s.canTurn3D = [](const CmGraphDoc* doc) { return mGraphSceneOf(doc) != nullptr; };
    s.turn3D = [](CmGraphDoc* doc, int step) { return mTurnGraphWindow(doc, step); };
    s.applicationTitle = [] {
        return mIsGraphEditorProgram() ? mStringText(STR_GE_CAPTION) : std::string("kestrix ");
    };
    s.graphTitle = [](const CmGraphDoc* doc) {
        const long window = windowOf(doc);
        return window >= 0 ? mGraphWindows()[static_cast<size_t>(window)].title : std::string();
    };
    return s;
}

// A command that the user's break stopped leaves no graph half built: the request it was
// building goes with its temporary columns, the window it was drawing with its picture.
void abandonGraphOfStoppedCommand() {
    mAbandonGraphRequest();
    if (hmIsCreatingGraph())
        hmCancelGraph();
}

} // namespace

void mInstallGraphHooks() {
    mAddStoppedCommandCleanup(abandonGraphOfStoppedCommand);
    ged::mSetGraphWindowServices(graphWindowServices());
    host::registerExport("mAreWorkQuestionsAnswered", exported(&workQuestionsAnswered));
    host::registerExport("mGetPrintableArea", exported(&mGetPrintableArea));
    host::registerExport("mStartAbort", exported(&startAbort));
    host::registerExport("mEndAbort", exported(&mEndAbort));
    host::registerExport("mShouldPrintingContinue", exported(&printingContinues));
    host::registerExport("SetDialogHelp", exported(&setDialogHelp));
    host::registerExport("ClearDialogHelp", exported(&ClearDialogHelp));
    // A graph window's activation gives the main menu bar the graph's Editor menu.
    host::registerExport("mResetMenuBar", exported(&mResetMenuBar));
    // ... and lays the main toolbar out for graph windows.
    host::registerExport("mUpdateToolbar", exported(&mUpdateToolbar));
    mInstallGraphRecordSteps();
    mInstallGraphFileSteps();
    mInstallGraphWindowSceneSteps();
    mInstallGraphCommandSteps();
    mInstallAnnotationTextSteps();
    mInstallRequestRunSteps();
    mSetDesignTempColumnEraser(&mEraseDesignTempColumn);
    g_ChartLineRecordCode = mGetChartLineRecordCode;
    // a control chart's default axis texts, for axes its AXIS subcommands draw
    g_ControlChartAxisLabelHook = [](INT4 axis, std::string& text, INT4& length) {
        mGetChartAxisText(axis, text, length);
    };
    mSetGraphTitleSink(&scanTitle);
    mSetSessionGraphHooks({&linkSection, &CmGraphDoc::mGetGraphDocByPosition, &sessionLine, &graphWorksheet});
}
