// The frame of a graph window: an MDI child of the main window that places new graph windows in
// a cascade, stays hidden until its graph is drawn, offers the graph's file menu from its
// system-menu icon, turns the closing of an embedded graph into the program's Exit, and carries
// the toolbar of a response-optimizer plot, whose buttons become the document's commands.
#pragma once
#include "base/types.h"
#include "host/app/frame.h"
#include "host/win/menu.h"
#include "host/win/window.h"

#include <cstdint>

class CmGraphDoc;

namespace ged {

// The graph library's own copy of the program's common MDI child frame: a right-button release
// on the system-menu icon asks for the frame's file menu (`mDoIOMenu`), one on the caption
// shows the system menu there; system commands chosen from such a pop-up come back as system
// commands; a double click on the system-menu icon closes the frame.
class CChildFrame : public host::app::MDIChildWnd {
public:
    host::LRESULT windowProc(const host::Message& message) override;
    // The file menu at the screen point; nothing in this class.
    virtual void mDoIOMenu(int x, int y);
    // The screen point where the system menu was last shown from the caption, or (-1, -1).
    int m_trackedX = -1, m_trackedY = -1;
};

} // namespace ged

// Commands the frame knows.
enum : uint32_t {
    ID_OPTI_SAVE = 49332,
    ID_OPTI_DELETE = 49333,
    ID_OPTI_INIT = 49334,
    ID_OPTI_NEXT = 49335,
    ID_OPTI_PREVIOUS = 49336,
    ID_OPTI_DISPLAY = 49338,
    ID_OPTI_END = 49351,
    ID_OPTI_TOOLBAR = 49353,
    ID_OPTI_BEGIN = 49354,
    ID_OPTI_OPTIMAL = 45002,
    ID_SHOW_OPTIMUM = 48201,
    ID_GRAPH_SAVE_AS = 41015,
    ID_GRAPH_PRINT = 41020,
    ID_GRAPH_CLOSE = 45005,
    ID_GRAPH_RENAME = 41008,
    IDM_EXIT = 40145,
    IDR_OPTI_TOOLBAR = 23089,
    IDR_GRAPH_IO_MENU = 23029,
};

class CmGraphFrame : public ged::CChildFrame {
public:
    CmGraphFrame();
    ~CmGraphFrame() override;
    CmGraphFrame(const CmGraphFrame&) = delete;
    CmGraphFrame& operator=(const CmGraphFrame&) = delete;

    // Makes the frame's window in the MDI client `client` (hidden), placed by the cascade the
    // first time; false when the window cannot be made.
    bool mCreate(host::WindowId client, const std::string& title);
    // The placement of a frame about to be made: the window's rectangle (the model's window has
    // no non-client parts, so this is the client area) and one cascade step. Only the first call
    // of a frame moves the cascade.
    host::Rect mPlaceWindow(const host::Rect& mainClient);

    void mSetDocument(CmGraphDoc* doc) { m_pDoc = doc; }
    CmGraphDoc* mGetDocument() const { return m_pDoc; }
    host::WindowId mGetWindow() const { return window(); }
    bool mIsPlaced() const { return m_bPlaced; }

    // Shows the frame with `show` (false: hidden) once its document has been shown; before that
    // nothing changes. A maximised active child makes it come up maximised.
    void ActivateFrame(bool show = true);

    // The close box: an embedded graph's frame (one whose embedding data is set) sends the main
    // window its Exit command; any other closes the document and the frame.
    void OnClose() override;
    // The embedding object of a graph shown in another document (0: none).
    void mSetEmbeddingData(uintptr_t data) { m_embedding = data; }
    uintptr_t mGetEmbeddingData() const { return m_embedding; }

    void mDoIOMenu(int x, int y) override;

    // The response-optimizer toolbar.
    bool mLoadOptiToolbar();
    bool mShowToolbar(bool show);
    void mToggleOptiToolbar();
    host::WindowId mGetToolbar() const { return m_toolbar; }
    static bool mGEDIsOptiDeleteActive();

    // MDI operations on this frame.
    void mMDIActivate();
    void mMDIDestroy();
    void mMDIRestore();
    void mMDIMaximize();
    void mMDIMinimize();
    bool mMDIIsMinimized() const;
    bool mMDIIsMaximized() const;

    host::LRESULT windowProc(const host::Message& message) override;

    // Sets both the current and the initial placement; with `advance` the current position then
    // moves one cascade step.
    static void mSetGraphWindowPlacement(INT4 x, INT4 y, INT4 width, INT4 height, bool advance);
    // The cascade step: caption height + border height + frame height, as the windows that show
    // the frames draw them (the system metrics below until they say, mSetFrameMargins).
    static INT4 mCascadeStep();
    // What the windows that show the frames draw around a frame's client area: the caption with
    // the frame and border above it (`top`), and the frame and border at the sides and the
    // bottom. A frame is that much larger than its client area; until the windows say (or after
    // a `top` of 0 or less), frames have no border of their own and the cascade steps by the
    // system metrics.
    static void mSetFrameMargins(INT4 left, INT4 top, INT4 right, INT4 bottom);
    // The margins told last (all 0 when none were).
    static host::Rect mFrameMargins();

    // Placement of the next graph window, and the initial one (0, 0, 682 by 468 until first use).
    static INT4 m_PosX, m_PosY, m_SizeX, m_SizeY;
    static INT4 m_InitialPosX, m_InitialPosY, m_InitialSizeX, m_InitialSizeY;
    // Graph frames whose windows exist (or that are being made).
    static INT4 m_nFrames;
    // The placement statics back to their start (tests).
    static void mResetPlacement();

    // The system metrics the placement uses.
    static constexpr INT4 kCaptionHeight = 18, kBorderHeight = 1, kFrameHeight = 4;
    static constexpr INT4 kBorderWidth = 1, kFrameWidth = 4, kMenuBarHeight = 19;

private:
    void mCountGone();
    void mRouteToDocument(uint32_t id);

    CmGraphDoc* m_pDoc = nullptr;
    bool m_bPlaced = false;
    bool m_bCounted = false;
    uintptr_t m_embedding = 0;
    host::WindowId m_toolbar = 0;
};

// The frame object of a graph frame window, or null.
CmGraphFrame* mGraphFrameFromWindow(host::WindowId window);

namespace ged {
// The placement of the next graph window (x and y in the MDI client, width and height). The first
// call of the process makes the initial size two thirds of the main window's client area, fitted
// to the screen's shape below the menu bar, and starts the next placement there.
void mGetGraphWindowPlacement(INT4& x, INT4& y, INT4& width, INT4& height);
} // namespace ged
