// The project manager as a window of the application: its MDI child frame (which cannot be
// closed and holds the project manager's splitter) and the view that stands for it in the frame.
// Commands reach the project manager's panes through the view; activation lays the main toolbar
// and menu bar out for the project manager.
#pragma once
#include "app/windows/child_frame.h"
#include "host/app/frame.h"

class CmProjManChildFrame : public CChildFrame {
public:
    host::LRESULT windowProc(const host::Message& message) override;
    // A right click on the system-menu icon: the menu of the tree's caret node at (x, y).
    void mOnSystemIconRightClick(int x, int y) override;
    // Activation: the main toolbar and menu bar of the project manager.
    void mOnActivate(bool active);
};

class CmProjManView : public host::app::View {
public:
    CmProjManView();
    // The title "Project Manager"; the frame's system menu loses its Close item.
    void onInitialUpdate() override;
    // The project manager's panes first (the active pane, then the tree's toolbar commands).
    bool onCmdMsg(uint32_t id, host::app::CmdCode code, host::app::CommandUI* ui) override;
};
