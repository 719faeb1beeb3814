// The frame of a graph window: the graph document it shows and the placement of the next graph
// window that the frames share.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

class CmGraphDoc;

class CmGraphFrame {
public:
    explicit CmGraphFrame(host::WindowId window = 0) : m_window(window) {}

    void mSetDocument(CmGraphDoc* doc) { m_pDoc = doc; }
    CmGraphDoc* mGetDocument() const { return m_pDoc; }
    host::WindowId mGetWindow() const { return m_window; }

    // Placement of the next graph window, and the initial one (0, 0, 682 by 468 until first use).
    static INT4 m_PosX, m_PosY, m_SizeX, m_SizeY;
    static INT4 m_InitialPosX, m_InitialPosY, m_InitialSizeX, m_InitialSizeY;
    // The placement statics back to their start (tests).
    static void mResetPlacement();

private:
    host::WindowId m_window = 0;
    CmGraphDoc* m_pDoc = nullptr;
};
