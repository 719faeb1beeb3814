// The commands of the main frame: what each menu, toolbar and accelerator id does and when it is
// enabled. The frame never computes: commands that need the engine queue command text.
#include "app/preferences/preference_pages.h"
#include "app/session/leave_question.h"
#include "app/windows/about_box.h"
#include "app/windows/application_object.h"
#include "app/windows/bars.h"
#include "app/windows/command_line_editor.h"
#include "app/windows/context_help.h"
#include "app/windows/main_frame.h"
#include "app/windows/menus.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/shell_links.h"
#include "app/windows/window_frames.h"
#include "base/assert.h"
#include "base/cmstring.h"
#include "base/resource_text.h"
#include "command/dialog/dialog_run.h"
#include "data/calc/let_calculator.h"
#include "data/manip/merge_dialog.h"
#include "data/manip/subset_dialog.h"
#include "dde/dde_menu.h"
#include "doe/menu/doe_menu.h"
#include "files/dialogs/description_dialogs.h"
#include "files/dialogs/file_menu.h"
#include "files/dialogs/file_names.h"
#include "files/odbc/odbc_import.h"
#include "files/projman/projman_tree.h"
#include "files/projman/report_doc.h"
#include "files/worksheet_command.h"
#include "files/worksheet_open_save.h"
#include "files/worksheet_rename.h"
#include "graph/files/graph_editor_handoff.h"
#include "graph/files/graph_export.h"
#include "graph/files/graph_file_dialogs.h"
#include "graph/files/graph_transfer.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_window_frame.h"
#include "graphdoc/graph_window_list.h"
#include "host/clipboard/clipboard.h"
#include "host/gdi/print_dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/engine_words.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <initializer_list>

using namespace host;
using host::app::CommandUI;

namespace {

void allowed(CommandUI& ui) {
    ui.enable(mIsKsxCommandAllowed());
}
void always(CommandUI& ui) {
    ui.enable(true);
}

bool in(UINT4 id, std::initializer_list<UINT4> ids) {
    for (UINT4 i : ids)
        if (i == id)
            return true;
    return false;
}

bool lockedData(const GraphFacts& g) {
    return g.selectedData > 0 && !g.dataUnlocked;
}

void setMenuText(CommandUI& ui, std::string value) {
    mProcessMenuItemText(value);
    ui.setText(value);
}

// The update of the graph-editing ids while a graph exists.
void graphEditUpdate(CommandUI& ui) {
    ShellLinks& links = mShellLinks();
    if (!links.graphExists()) {
        ui.enable(false);
        return;
    }
    GraphFacts g = links.currentGraph();
    bool edit = g.mode == 1, brush = g.mode == 2, opt = g.optimizationPlot;
    bool editable = g.selected > 0 && g.selected3D == 0 && !lockedData(g) && !opt;
    switch (ui.id) {
    case 48002:
        ui.setRadio(g.mode == 0);
        ui.enable(!opt);
        return;
    case 48003:
        ui.setRadio(edit);
        ui.enable(g.canEdit);
        return;
    case 48004:
        ui.setRadio(brush);
        ui.enable(g.canBrush);
        return;
    case 48025:
        ui.enable(g.selected > 0 && g.selectedTopLayer == g.selected);
        return;
    case 48030:
        ui.enable(g.selected > 0 && g.selectedTopLayer == g.selected && !opt);
        return;
    case 48110:
        ui.enable(g.canEdit);
        ui.setText(mStringText(g.toolPaletteShown ? 5257 : 5258));
        return;
    case 48115:
        ui.enable(g.canEdit);
        ui.setText(mStringText(g.attributePaletteShown ? 5253 : 5254));
        return;
    case 48120:
        ui.enable(g.canEdit);
        ui.setText(mStringText(g.retainsTool ? 5251 : 5252));
        return;
    case 48125:
        mIgnoreCmdUI(&ui);
        ui.handled = true;
        return;
    case 48130:
        ui.enable(g.canEdit && !opt);
        ui.setText(mStringText(g.dataUnlocked ? 5259 : 5260));
        return;
    case 48135:
        ui.enable(brush);
        ui.setText(mStringText(g.brushingPaletteShown ? 5255 : 5256));
        return;
    case 48140:
    case 48145:
    case 48150:
        ui.enable(brush);
        return;
    default:
        break;
    }
    if (in(ui.id, {48020, 48095, 48100, 48105})) {
        ui.enable(editable);
    } else if (ui.id >= 48035 && ui.id <= 48090) {
        ui.enable(g.selectedMarkers < g.selected && g.selected3D == 0 && !lockedData(g) && !opt);
    }
}

// The Edit items while a graph window is active; otherwise the other windows answer.
void graphClipboardUpdate(CommandUI& ui) {
    if (!mIsGraphActive()) {
        ui.continueRouting();
        return;
    }
    GraphFacts g = mShellLinks().currentGraph();
    bool edit = g.mode == 1, opt = g.optimizationPlot;
    switch (ui.id) {
    case 57632:
        setMenuText(ui, mStringText(STR_MENU_CLEAR));
        ui.enable(false);
        return;
    case 48702:
        setMenuText(ui, "&Delete\tDel");
        ui.enable(edit && !opt ? g.selected > 0 && !lockedData(g) : true);
        return;
    case 57634:
        if (!edit || opt) {
            setMenuText(ui, "&Copy Graph\tCtrl+C");
            ui.enable(true);
        } else {
            setMenuText(ui, "&Copy\tCtrl+C");
            ui.enable(g.selected > 0 && g.selected3D == 0);
        }
        return;
    case 57635:
        setMenuText(ui, "Cu&t\tCtrl+X");
        ui.enable(edit && !opt && g.selected > 0 && g.selected3D == 0 && !lockedData(g));
        return;
    case 57637:
        setMenuText(ui, "&Paste\tCtrl+V");
        ui.enable(edit && !opt && g.canEdit && g.canPaste);
        return;
    case 57642:
        setMenuText(ui, "Select &All\tCtrl+A");
        ui.enable(edit && !opt && !g.selectionBlocked1 && !g.selectionBlocked2);
        return;
    case 57643:
        if (!edit || opt) {
            ui.setText(mStringText(STR_MENU_CANT_UNDO));
            ui.enable(false);
        } else if (g.undoActionId == 8045) {
            ui.setText(mStringText(8045));
            ui.enable(false);
        } else {
            std::string action =
                g.undoActionId != 0 ? mStringText(static_cast<int>(g.undoActionId)) : std::string();
            setMenuText(ui, mStringText(g.undoAvailable ? 5230 : 5265) + action + "\tCtrl+Z");
            ui.enable(true);
        }
        return;
    default:
        ui.continueRouting();
        return;
    }
}

void queueExit() {
    // Unsaved work is offered for saving first; Cancel keeps the program running.
    if (!mConfirmExit())
        return;
    mShellLinks().queueCommandText(0, "Stop.\n");
    mShellLinks().busyFlag(1);
}

bool appSessionRunning() {
    const CmApplication* app = mGetApplication();
    return app != nullptr && app->m_bSessionRunning;
}

void activateFrameOfKind(int kind) {
    // The current worksheet's data window is a frame of its own: restored when minimised and
    // made the active one.
    if (kind == kViewWorksheet) {
        if (CmWorksheetView* data = mGetCurrentWorksheetWnd()) {
            if (data->mIsFrameIconic())
                data->mRestoreFrame();
            data->mActivateFrame();
        }
    }
    CmApplication* app = mGetApplication();
    app::View* view = !app                   ? nullptr
                      : kind == kViewSession ? app->m_pSessionView
                      : kind == kViewProjMan ? app->m_pProjManView
                                             : app->m_pWorksheetView;
    if (kind == kViewWorksheet && mIsWorksheetActive())
        view = mGetActiveView();
    if (!view || !view->frame() || !isWindow(view->frame()->window()))
        return;
    WindowId frame = view->frame()->window();
    showWindow(frame, true);
    if (showState(frame) == ShowState::Minimized)
        sendMessage(mGetMDIClientHandle(), WM_MDIRESTORE, frame, 0);
    sendMessage(mGetMDIClientHandle(), WM_MDIACTIVATE, frame, 0);
}

} // namespace

bool mUpdateDOECommandUI(UINT4 id, const DesignFacts& f, bool allowedNow) {
    if (in(id, {40102, 40179, 40240, 40549}))
        return allowedNow;
    if (f.hasData) {
        if (in(id, {40740, 48021, 48022, 48023}))
            return allowedNow;
        if (!f.hasDesign && !f.hasTaguchi && in(id, {40635, 40728, 40732, 40736}))
            return allowedNow;
    }
    const bool v = f.hasDesign && f.storedInColumns, r = v && f.hasResponse;
    const INT4 k = f.family;
    if (v) {
        if (in(id, {40239, 40245, 40656, 40657}))
            return allowedNow;
        if (in(id, {40104, 40652, 40728, 40741}))
            return k == 0 && allowedNow;
        if (in(id, {40643, 40658, 40732, 40745}))
            return k == 1 && allowedNow;
        if (in(id, {40579, 40659, 40736, 40749}))
            return k == 2 && allowedNow;
        if (in(id, {40644, 40661}))
            return k == 2 && f.components > 2 && allowedNow;
        if (in(id, {40678, 40679}))
            return k == 2 && f.processVariables >= 1 && allowedNow;
    }
    if (r) {
        if (in(id, {40729, 40730, 40731, 40742, 40743, 40744}))
            return k == 0 && f.designType != 7 && allowedNow;
        if (in(id, {40733, 40734, 40735, 40746, 40747, 40748}))
            return k == 1 && allowedNow;
        if (in(id, {40645, 40654, 40660, 40739}))
            return k == 2 && allowedNow;
        if (in(id, {40653, 40655, 40737, 40738}))
            return k == 2 &&
                   (f.components > 2 || (f.processVariables >= 2 && f.numericProcessVariables >= 2)) &&
                   allowedNow;
    }
    if (f.hasTaguchi) {
        if (in(id, {40239, 40245, 40635, 40651, 40656, 40657}))
            return allowedNow;
        if (in(id, {40634, 40686}))
            return f.hasTaguchiAnalysis && allowedNow;
    }
    return false;
}

namespace {

bool validFamily(INT4 family) {
    if (family >= 0 && family <= 2)
        return true;
    mAssert("family >= 0 && family <= 2", "MainFrm", __LINE__);
    return false;
}

// The question asked when the worksheet holds no design of the family to analyse; true on yes.
bool askToDefineDesign(INT4 family) {
    CmString question;
    const std::string what = mStringText(family == 2 ? 1442 : 1441);
    mFormatMessageText(g_MessageCollector, MSG_DOE_NOT_A_DESIGN, question, {std::string_view(what)});
    return mMessageBox(question.str().c_str(), mStringText(9998).c_str(), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

// The analyse rule of family f: the design is analysed when the worksheet holds one of that
// family; otherwise the user may define it first.
void analyzeByFamily(INT4 family) {
    static const INT4 analyzeIds[3] = {40728, 40732, 40736}, defineIds[3] = {48021, 48022, 48023};
    const DesignFacts facts = mShellLinks().currentDesign();
    if (facts.hasDesign && facts.family == family) {
        mDoAnalyzeDesign(family);
        mLastDialogCommand() = analyzeIds[family];
        return;
    }
    if (!askToDefineDesign(family))
        return;
    if (mDoDefineCustomDesign(family)) {
        mDoAnalyzeDesign(family);
        mLastDialogCommand() = analyzeIds[family];
    } else {
        mLastDialogCommand() = defineIds[family];
    }
}

void analyzeTaguchi() {
    if (mShellLinks().currentDesign().hasTaguchi) {
        mDoTaguchiAnalyze();
        mLastDialogCommand() = 40635;
        return;
    }
    if (!askToDefineDesign(0))
        return;
    if (mDoTaguchiCustom()) {
        mDoTaguchiAnalyze();
        mLastDialogCommand() = 40635;
    } else {
        mLastDialogCommand() = 40740;
    }
}

// The plots and optimizer of an analysed design: for the working design's family, recorded under
// that family's id of the command.
void byWorkingFamily(void (*entry)(INT4), INT4 firstId) {
    const INT4 family = mShellLinks().currentDesign().family;
    if (!validFamily(family))
        return;
    entry(family);
    mLastDialogCommand() = firstId + 4 * family;
}

} // namespace

INT4 mAnalyzeDesignByFamily(INT4 family) {
    if (!validFamily(family))
        return 0;
    analyzeByFamily(family);
    return 40728 + 4 * family;
}

void mDoDesignCommand(UINT4 id) {
    const INT4 last = static_cast<INT4>(id);
    switch (id) {
    case 40102:
    case 40179:
    case 40240:
        mDoCreateDesign(id == 40102 ? 0 : id == 40179 ? 1 : 2);
        mLastDialogCommand() = last;
        return;
    case 40549:
        mDoTaguchiDesign();
        mLastDialogCommand() = last;
        return;
    case 48021:
    case 48022:
    case 48023:
        mDoDefineCustomDesign(last - 48021);
        mLastDialogCommand() = last;
        return;
    case 40740:
        mDoTaguchiCustom();
        mLastDialogCommand() = last;
        return;
    case 40728:
    case 40732:
    case 40736:
        analyzeByFamily((last - 40728) / 4);
        return;
    case 40635:
        analyzeTaguchi();
        return;
    case 40634:
        mDoTaguchiPredict();
        break;
    case 40104:
    case 40678:
        mDoFactorialPlots();
        break;
    case 40643:
    case 40579:
        mDoSelectOptimalDesign();
        break;
    case 40644:
        mDoSimplexDesignPlot();
        break;
    case 40645:
        mDoResponseTracePlot();
        break;
    case 40729:
    case 40733:
    case 40737:
        byWorkingFamily(mDoContourSurfacePlot, 40729);
        return;
    case 40730:
    case 40734:
    case 40738:
        byWorkingFamily(mDoOverlaidContour, 40730);
        return;
    case 40731:
    case 40735:
    case 40739:
        byWorkingFamily(mDoResponseOptimizer, 40731);
        return;
    case 40239:
        mDoModifyDesign();
        break;
    case 40245:
        mDoDisplayDesign();
        break;
    default:
        return;
    }
    mLastDialogCommand() = last;
}

void CMainFrame::mSetupCommands() {
    mSetupFileAndExchangeCommands();
    mSetupDialogCommands();
    mSetupMenuDialogCommands();
    mSetupWindowCommands();
}

// The commands of the file layer's commands, the exchange's, Paste Graph, Edit in Graph Editor and the
// worksheet's Close and Rename.
void CMainFrame::mSetupFileAndExchangeCommands() {
    // File and project commands whose actions belong to the file layer: their availability.
    for (UINT4 id : {41068u, 41069u, 41070u, 41071u, 40139u, 40154u, 40141u, 40181u, 44101u, 44102u, 44103u,
                     44045u, 47000u, 47001u, 47501u, 57669u, 57680u, 57681u, 48704u})
        onUpdate(id, allowed);
    onUpdateRange(41030, 41029 + kRecentFileSlots, allowed);
    onCommandRange(41030, 41029 + kRecentFileSlots, [](uint32_t id) { mOpenRecentFile(id); });
    for (UINT4 id : {41072u, 44050u, 40602u, 40706u})
        onUpdate(id, always);
    onUpdateRange(43005, 43040, always);
    onUpdateRange(45005, 45035, always);
    onUpdateRange(9000, 9015, always);
    onCommandRange(9000, 9015, [](uint32_t id) {
        mLastDialogCommand() = static_cast<INT4>(id);
        if (CmApplication* app = mGetApplication())
            app->mDispatchAddInCommand(id);
    });
    // The exchange's dialogs (each becomes the last dialog) and Paste Link.
    onCommandRange(44101, 44103, [](uint32_t id) {
        mLastDialogCommand() = static_cast<INT4>(id);
        if (id == 44101)
            mManageLinksDialog();
        else if (id == 44102)
            mGetExternalDataDialog();
        else
            mExecuteExternalCommandDialog();
    });
    onCommand(44107, [](uint32_t) { mPasteLink(); });
    onUpdate(44107, [](CommandUI& ui) {
        ui.enable(mIsKsxCommandAllowed() && mIsWorksheetActive() && mGetLinkFormat() != 0 &&
                  host::clipboard::hasData(mGetLinkFormat()));
    });

    // Paste Graph: the graph on the clipboard (copied here, in the graph editor or in another
    // session) opens in a new graph window, where it can be edited.
    onCommand(44110, [](uint32_t) { mPasteGraphFromClipboard(false); });
    onUpdate(44110, [](CommandUI& ui) {
        ui.enable(mIsKsxCommandAllowed() &&
                  host::clipboard::hasData(host::clipboard::registerFormat(mGraphGetClipFmtUserName())));
    });

    // Edit in Graph Editor: a copy of the active graph opened in the graph editor program.
    onCommand(44111, [](uint32_t) { mEditCurrentGraphInEditor(); });
    onUpdate(44111, [](CommandUI& ui) { ui.enable(mIsGraphActive()); });

    // Close Worksheet: the current worksheet's window closes as its close box closes it (a changed
    // worksheet is offered for saving first).
    onCommand(41003, [](uint32_t) { mAskCloseWorksheetWindow(); });
    onUpdate(41003, [](CommandUI& ui) { ui.enable(mIsKsxCommandAllowed() && mIsWorksheetActive()); });
    // Rename Worksheet: the current worksheet's rename dialog (a graph window answers it itself).
    onCommand(41008, [](uint32_t) {
        if (const CmWorksheet* current = mGetCurrentWorksheet())
            mRenameWorksheetDialog(current->mGetTitle().str());
    });
    onUpdate(41008,
             [](CommandUI& ui) { ui.enable(mIsKsxCommandAllowed() && mGetCurrentWorksheet() != nullptr); });
    onUpdate(41015, [](CommandUI& ui) {
        bool graph = mIsGraphActive();
        ui.setText(mStringText(graph ? 5236 : 5232));
        ui.enable(graph);
    });
    onUpdate(41020, [](CommandUI& ui) {
        bool graph = mIsGraphActive();
        setMenuText(ui, mStringText(graph ? 5241 : 5237));
        ui.enable(graph);
    });
}

// The commands of Print Setup, the generated dialogs, the designed experiments' items and Query Database.
void CMainFrame::mSetupDialogCommands() {
    // Print Setup: the print dialog with the help topic of its title while it is up.
    onCommand(41025, [](uint32_t) {
        SetDialogHelp("Print Setup");
        host::gdi::showPrintDialog(false);
        ClearDialogHelp();
        mLastDialogCommand() = 41025;
    });
    onUpdate(41025, allowed);

    onCommand(40145, [](uint32_t) { queueExit(); });
    onCommand(44045, [](uint32_t) { mOpenCommandLineEditor(); });
    onUpdate(40145, [](CommandUI& ui) {
        ui.enable(true);
        MenuHandle owner;
        int position;
        if (findMenuItem(mGetMainMenu(), 40145, owner, position))
            mUpdateRecentFileItems(owner, mIsKsxCommandAllowed());
    });

    onCommand(40153, [this](uint32_t) {
        INT4 last = mLastDialogCommand();
        if (last <= 0)
            return;
        if (last < 40000)
            last += 40000;
        postMessage(window(), WM_COMMAND, static_cast<WPARAM>(last), 0);
        mShellLinks().resetPendingReadPosition();
    });
    onUpdate(40153, [](CommandUI& ui) { ui.enable(mIsKsxCommandAllowed() && mLastDialogCommand() > 0); });

    onCommand(43035, [this](uint32_t) { mRunAboutBox(window()); });

    onCommand(44050, [this](uint32_t) {
        PrefShowRequest request{window(), 3, 2};
        mPrefRootCallback(PREF_SHOW, mGetPrefStore(), &request);
        mLastDialogCommand() = 44050;
    });

    // Generated dialogs.
    onCommandRange(40000, 40999, [](uint32_t id) {
        if (id == 40160 && mIsLayoutMode() == 1)
            id = 40171;
        // A dialog that generates its command without being shown is not the one Ctrl+E reopens.
        const INT4 before = mLastDialogCommand();
        mLastDialogCommand() = static_cast<INT4>(id);
        mShellLinks().busyFlag(mShellLinks().runDialogCommand(static_cast<INT4>(id) - 40000) ? 1 : 0);
        if (mLastDialogRunWasHidden())
            mLastDialogCommand() = before;
        mShellLinks().resetPendingReadPosition();
    });
    onUpdateRange(40000, 40999, allowed);
    onUpdate(40160, [](CommandUI& ui) {
        ui.setText(mStringText(mIsLayoutMode() == 1 ? 5217 : 5250));
        ui.enable(mIsKsxCommandAllowed());
    });

    // Designed experiments: availability only; the dialogs belong to the design layer.
    for (UINT4 id : {40102u, 40179u, 40240u, 40549u, 48021u, 48022u, 48023u, 40740u, 40728u, 40732u,
                     40736u, 40635u, 40634u, 40104u, 40678u, 40643u, 40579u, 40644u, 40645u, 40729u,
                     40733u, 40737u, 40730u, 40734u, 40738u, 40731u, 40735u, 40739u, 40239u, 40245u})
        onUpdate(id, [](CommandUI& ui) {
            ui.enable(mUpdateDOECommandUI(ui.id, mShellLinks().currentDesign(), mIsKsxCommandAllowed()));
        });

    // Their commands: the design layer's menu entries.
    for (UINT4 id : {40102u, 40179u, 40240u, 40549u, 48021u, 48022u, 48023u, 40740u, 40728u, 40732u,
                     40736u, 40635u, 40634u, 40104u, 40678u, 40643u, 40579u, 40644u, 40645u, 40729u,
                     40733u, 40737u, 40730u, 40734u, 40738u, 40731u, 40735u, 40739u, 40239u, 40245u})
        onCommand(id, [](uint32_t command) { mDoDesignCommand(command); });
    // File > Query Database (ODBC): the import through the connection and query dialogs.
    onCommand(40181, [](uint32_t) {
        mLastDialogCommand() = 40181;
        mODBCImportFromMenu();
    });
}

// The commands of the File menu's project items, the Calc and Manip dialogs, graph editing and Append Graph
// to Report.
void CMainFrame::mSetupMenuDialogCommands() {
    // File menu: project and worksheet files, by the session commands they queue.
    onCommand(41068, [](uint32_t) { mNewCommand(); });
    onCommand(41069, [](uint32_t) { mOpenProjectDialog(); });
    onCommand(41070, [](uint32_t) { mSaveProjectCommand(false); });
    onCommand(41071, [](uint32_t) { mSaveProjectAsCommand(false); });
    // Project Description: the project's description dialog.
    onCommand(41072, [](uint32_t) {
        mLastDialogCommand() = 41072;
        mShowDescriptionDialog(true);
    });
    onCommand(40139, [](uint32_t) { mOpenWorksheetDialog(false, nullptr); });
    onCommand(40141, [](uint32_t) { mSaveWorksheetAs(nullptr, false); });
    onCommand(40154, [](uint32_t) {
        const CmString name = mGetCurrentWorksheetFileName();
        if (name.str().empty())
            mSaveWorksheetAs(nullptr, false);
        else
            mSaveCurrentWorksheetCommand(name.str());
    });
    // Calc > Calculator: queues the LET command it composes.
    onCommand(47501, [](uint32_t) { mRunLetCalculator(); });
    // Manip > Subset Worksheet: queues the SUBSET command it composes; Ctrl+E opens it again.
    onCommand(47000, [](uint32_t) {
        mRunSubsetDialog();
        mLastDialogCommand() = 47000;
    });
    // Manip > Merge Worksheets: queues the MERGE command it composes.
    onCommand(47001, [](uint32_t) { mOpenMergeDialog(); });

    // Graph editing and the Edit items that act on graphs.
    onUpdateRange(48002, 48150, graphEditUpdate);
    for (UINT4 id : {57643u, 57632u, 48702u, 57634u, 57635u, 57637u, 57642u})
        onUpdate(id, graphClipboardUpdate);
    onUpdate(44055, [](CommandUI& ui) { ui.enable(mIsGraphActive()); });
    // Append Graph to Report: the current graph (the active graph window's) with its session
    // section.
    onUpdate(49350, [](CommandUI& ui) { ui.enable(CmGraphDoc::mIsOpen(CmGraphDoc::mGetCurrentGraph())); });
    onCommand(49350, [](uint32_t) {
        CmGraphDoc* graph = CmGraphDoc::mGetCurrentGraph();
        if (CmGraphDoc::mIsOpen(graph))
            mGetReportDoc().mAppendGraph(graph, -1);
    });
}

// The commands of the Window menu, the graphs' closing and opening, the project manager's folder buttons and
// the other ids.
void CMainFrame::mSetupWindowCommands() {
    // Window menu.
    onCommand(45010, [](uint32_t) { mCascadeWindows(); });
    onCommand(45015, [](uint32_t) { mTileWindows(1); });
    onCommand(45020, [](uint32_t) {
        for (WindowId c : childWindows(mGetMDIClientHandle()))
            if (windowKind(c) == WindowKind::MdiChild)
                setShowState(c, ShowState::Minimized);
        mArrangeIcons();
    });
    onCommand(45025, [](uint32_t) {
        for (WindowId c : childWindows(mGetMDIClientHandle()))
            if (windowKind(c) == WindowKind::MdiChild && showState(c) == ShowState::Minimized)
                setShowState(c, ShowState::Normal);
        mArrangeIcons();
    });
    onCommand(45030, [](uint32_t) { mArrangeIcons(); });
    // Close Graph (Ctrl+W, Ctrl+F4, a graph window's file menu): the active graph window closes
    // as its close box closes it (an unsaved graph may be kept).
    onCommand(45005, [](uint32_t) {
        const WindowId active = activeMdiChild(mGetMDIClientHandle());
        if (mIsGraphActive() && mGraphFrameFromWindow(active) != nullptr)
            sendMessage(active, WM_CLOSE, 0, 0);
    });
    onUpdate(45055, [](CommandUI& ui) {
        ui.enable(mShellLinks().anyGraphsToClose() &&
                  (mIsKsxCommandAllowed() || mShellLinks().graphicsPaused()));
    });
    // Close All Graphs: every graph window is discarded, the closes counted, the user asked once
    // for all and then for each unsaved graph.
    onCommand(45055, [](uint32_t) { ged::mDiscardAllGraphWindows(true, true, true); });
    // Open Graph (File > Other Files, the project manager's Graphs pop-up): the graph file chosen
    // in the open dialog, in a graph window of its own, as Manage Graphs' Open does.
    onUpdate(40140, [](CommandUI& ui) { ui.enable(mIsKsxCommandAllowed()); });
    onCommand(40140, [](uint32_t) {
        std::string path;
        if (mGetOpenGraphFileName(path, "Open Graph") == 1 && mOpenGraphFile(path, true))
            if (const host::WindowId main = host::mainWindow())
                host::sendMessage(main, WM_PROJECTCHANGED, 0, 0);
    });
    onCommand(59392, [](uint32_t) { mShowMainToolbar(!mIsMainToolbarVisible()); });
    onUpdate(59392, [](CommandUI& ui) {
        ui.enable(true);
        ui.setCheck(mIsMainToolbarVisible() ? 1 : 0);
    });
    onCommand(40712, [](uint32_t) { mShowProjManToolbar(!mIsProjManToolbarVisible()); });
    onUpdate(40712, [](CommandUI& ui) {
        ui.enable(true);
        ui.setCheck(mIsProjManToolbarVisible() ? 1 : 0);
    });
    onCommand(40581, [](uint32_t) { mActivateSessionFrame(); });
    onUpdate(40581, [](CommandUI& ui) {
        ui.enable(true);
        ui.setCheck(mIsSessionActive() ? 1 : 0);
    });
    onCommand(40584, [](uint32_t) { activateFrameOfKind(kViewWorksheet); });
    onUpdate(40584, [](CommandUI& ui) {
        ui.enable(true);
        ui.setCheck(mIsWorksheetActive() ? 1 : 0);
    });
    onCommand(40582, [](uint32_t) {
        // The project manager's show command; before its tree has a frame, the frame is activated.
        if (!mProjManTreeExists() || !mProjManTree().mOnToolbarCommand(40582))
            activateFrameOfKind(kViewProjMan);
    });
    // The project manager toolbar's folder buttons, forwarded to its tree while the session runs.
    for (uint32_t id : {40689u, 40690u, 40693u, 40694u, 40703u, 40704u, 40710u, 40723u}) {
        onCommand(id, [](uint32_t command) {
            if (appSessionRunning() && mProjManTreeExists())
                mProjManTree().mOnToolbarCommand(command);
        });
        onUpdate(id, [id](CommandUI& ui) {
            if (appSessionRunning() && mProjManTreeExists())
                mProjManTree().mOnToolbarUpdate(id, ui);
        });
    }
    onUpdate(40582, [](CommandUI& ui) {
        ui.enable(true);
        ui.setCheck(mIsProjManActive() ? 1 : 0);
    });
    onCommandRange(65280, 65530, [this](uint32_t id) { mActivateListed(id - 65280); });
    onUpdateRange(65280, 65480, [](CommandUI& ui) { mIgnoreCmdUI(&ui); });

    // Other ids.
    onCommand(40602, [](uint32_t) { mShellLinks().setUserBreak(); });
    onCommand(42098,
              [](uint32_t) { mShellLinks().setCurrentDialogBoxPref(!mShellLinks().currentDialogBoxPref()); });
    onUpdate(42098, [](CommandUI& ui) { ui.setCheck(mShellLinks().currentDialogBoxPref() ? 1 : 0); });
}
