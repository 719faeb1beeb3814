// The MDI child frame of the program's own windows (session, data window, project manager): the
// session window and the project manager cannot be closed, a double click on the system-menu
// icon follows the same rule, and system commands from a tracked system menu become real system
// commands.
#pragma once
#include "host/app/frame.h"

class CChildFrame : public host::app::MDIChildWnd {
public:
    host::LRESULT windowProc(const host::Message& message) override;
    // A right click on the system-menu icon at (x, y) in screen coordinates; frames with a context
    // menu of their own show it.
    virtual void mOnSystemIconRightClick(int x, int y);
    // Asks the MDI client to destroy this frame.
    void mDestroyFrame();
    // The position of the last system menu tracked on the caption (for tests), or (-1, -1).
    int m_trackedX = -1, m_trackedY = -1;
};

// Asks the MDI client to restore the frame.
void mRestoreChildFrame(host::WindowId frame);
// True when the frame is maximised.
bool mIsChildFrameZoomed(host::WindowId frame);
