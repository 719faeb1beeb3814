// The program's MDI frame window: its bars, clock timer, title, Window-menu list of child windows,
// private messages and the routing of every menu, toolbar and accelerator command.
#pragma once
#include "app/child_frame.h"
#include "base/types.h"
#include "host/app/frame.h"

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

private:
    void mSetupCommands();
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

// The page "KESTRIX on the &Web" opens.
inline constexpr const char* kWebAddress = "https://www.kestrix.example/";

// The keyboard hint of a window-list item: " \tCtrl+M" after the session window and so on.
void mAddWindowKeyHint(std::string& text);

// The design-of-experiments availability rule for command `id` with the facts of a worksheet.
bool mUpdateDOECommandUI(UINT4 id, const struct DesignFacts& facts, bool allowed);
