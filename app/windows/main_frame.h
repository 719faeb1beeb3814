// The program's MDI frame window: its bars, clock timer, title, Window-menu list of child windows,
// private messages and the routing of every menu, toolbar and accelerator command.
#pragma once
#include "app/windows/child_frame.h"
#include "base/types.h"
#include "host/app/frame.h"

#include <string>
#include <vector>

// Private messages of the main window.
enum : UINT4 {
    WM_KSX_SESSION_ENDED = 0x420,
    WM_KSX_QUEUE_STOP = 0x783,
    WM_KSX_PRINT_OPEN = 0x858,
    WM_KSX_PRINT_AND_CLOSE = 0x859,
    WM_KSX_OPEN_FILE = 0x85A,
    WM_KSX_PROJECT_CHANGED = 0x85B,
    WM_KSX_OPEN_STARTUP_FILE = 0x85C,
    WM_KSX_START_SESSION_CHECK = 0x85D,
    WM_KSX_FILL_ADDIN_TABLE = 0x2728,
    // A selection of an edit control made once the messages before it are handled: wParam the
    // control, lParam the start (low 32 bits) and end (high 32 bits).
    WM_KSX_EDIT_SELECTION = 0x8001,
    // A graph window realises its palette: wParam the window asking, lParam 1 when it is active.
    WM_KSX_GRAPH_PALETTE = 1524,
    WM_QUERYNEWPALETTE = 0x030F,
};

// Opens the start-up command file as the session's input (a start-up macro is left pending for
// the session loop); true when one was found.
bool mOpenStartupCommandFile();

// The registered message "commdlg_help" (common dialogs ask for their help topic with it).
UINT4 mCommDlgHelpMessage();

// Files dropped on the main window: WM_DROPFILES carries the address of this list in wParam.
struct CmDroppedFiles {
    std::vector<std::string> names;
};

// The print kind of a file named for printing: 1 worksheet (".KSW"), 2 portable worksheet
// (".KSP"), 3 graph (".KGF"), looked for in that order in the upper-cased name; 0 for any other.
INT4 mPrintKindOfFile(const std::string& name);

class CMainFrame : public host::app::MDIFrameWnd {
public:
    CMainFrame();
    // Creates the frame with its MDI client, toolbars, status bar, clock timer and menu bar.
    bool mCreate();
    host::LRESULT windowProc(const host::Message& message) override;
    // In the graph editor its frame answers a few commands before the active window does.
    bool onCmdMsg(uint32_t id, host::app::CmdCode code, host::app::CommandUI* ui) override;
    // The main accelerator table (resource 14000) for the key messages of the frame's windows.
    bool PreTranslateMessage(const host::Message& message) override;
    // Sets the title: "KESTRIX - " and the project file's name, or "Untitled".
    void OnUpdateFrameTitle();

    host::WindowId m_mainToolbar = 0;
    host::WindowId m_projManToolbar = 0;
    host::WindowId m_statusBar = 0;
    bool m_bClosingByProgram = false;
    INT4 m_iPendingPrintKind = 0;
    // The child frames listed in the Window menu, session and project manager first.
    std::vector<host::WindowId> m_vpMenuCWnd;

    // Activates window `index` of the list, restoring it when minimized.
    void mActivateListed(size_t index);

    // Removes the toolbar buttons that do not apply to window kind `kind` (-1: the active one).
    void mLayoutToolbar(INT4 kind);

    // The menu and toolbar commands the main frame routes (app/session/command_routing.cpp); the
    // application object sets them up as the frame is made.
    void mSetupCommands();

private:
    // mSetupCommands' groups of commands, set up in turn.
    void mSetupFileAndExchangeCommands();
    void mSetupDialogCommands();
    void mSetupMenuDialogCommands();
    void mSetupWindowCommands();
    // Opens each dropped file, then lets the engine leave its wait for input.
    void mOnDropFiles(const CmDroppedFiles* files);
    // Graph windows realise their palettes; 0 without an active child.
    host::LRESULT mOnQueryNewPalette();
    // The end of the system's session: true when the user agreed to leave the program's session.
    bool mOnQueryEndSession();
    // The Help menu, F1 and the web page.
    void mSetupHelpCommands();
    // Print mode: opens the file named by the message for printing, or tells that it cannot be
    // printed and closes.
    void mOnPrintOpen(const std::string* name);
    // Prints what the file opened (the active data window or the current graph), then closes.
    void mOnPrintAndClose(INT4 kind);
    void mBuildWindowList(host::MenuHandle popup);
    // The child frames of the Window menu's list: session, project manager, then the others in
    // z-order.
    void mCollectWindowList();
    // "&More Windows...": the "Activate a Window" dialog over the whole list.
    void mRunActivateWindowDialog();
};

// The keyboard hint of a window-list item: " \tCtrl+M" after the session window and so on.
void mAddWindowKeyHint(std::string& text);

// The design-of-experiments menu commands: each runs its entry of the design layer and becomes the
// last dialog (the analyse commands follow the analyse rule: a worksheet without a design of the
// family is offered to be defined first).
void mDoDesignCommand(UINT4 id);
// The analyse rule of family 0, 1 or 2 (another family is a failed precondition, 0 returned);
// returns the main menu's analyse id of the family.
INT4 mAnalyzeDesignByFamily(INT4 family);

// The design-of-experiments availability rule for command `id` with the facts of a worksheet.
bool mUpdateDOECommandUI(UINT4 id, const struct DesignFacts& facts, bool allowed);
