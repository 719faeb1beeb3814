// The graph documents' side of the palettes and of the commands that show them: the shared tool
// and attribute palettes, the sections of the attribute palette a tool needs, the current tool,
// and the activation of a graph window.
#include "graphdoc/attribute_palette.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_window_commands.h"
#include "graphdoc/library_helpers.h"
#include "graphdoc/tool_palette.h"
#include "host/win/msgbox.h"

using namespace host;

CmAttPalette* CmGraphDoc::m_pAttPalette = nullptr;
CmToolPalette* CmGraphDoc::m_pToolPalette = nullptr;

namespace {

enum : UINT4 { ID_SHOW_TOOL_PALETTE = 48110, ID_SHOW_ATT_PALETTE = 48115 };

CmGraphDoc::MenuCommandHandler g_menuCommandHandler = nullptr;

WindowId paletteWindow(const CmAttPalette* p) {
    return p ? p->mGetWindow() : 0;
}
WindowId paletteWindow(const CmToolPalette* p) {
    return p ? p->mGetWindow() : 0;
}

// Shows a palette without making it the active window.
void showInactive(WindowId w) {
    if (w != 0)
        showWindow(w, true);
}

// Before a palette is hidden, the current graph's frame gets the focus (the palette may hold it).
void focusCurrentFrame() {
    if (CmGraphDoc::nGraphs() < 1)
        return;
    if (const CmGraphDoc* doc = CmGraphDoc::mGetCurrentGraph())
        if (const WindowId frame = doc->mGetFrameWindow(); frame != 0 && isWindow(frame))
            setFocus(frame);
}

} // namespace

void CmGraphDoc::mCreatePalettes() {
    const WindowId owner = mainWindow();
    if (m_pAttPalette == nullptr) {
        m_pAttPalette = new CmAttPalette(owner);
        mDisableAttributePalette();
    }
    if (m_pToolPalette == nullptr)
        m_pToolPalette = new CmToolPalette(owner);
}

void CmGraphDoc::mDestroyPalettes() {
    delete m_pAttPalette;
    m_pAttPalette = nullptr;
    delete m_pToolPalette;
    m_pToolPalette = nullptr;
}

bool CmGraphDoc::mIsAttributePaletteVisible() {
    const WindowId w = paletteWindow(m_pAttPalette);
    return w != 0 && isWindowShown(w);
}

void CmGraphDoc::mShowAttributePalette() {
    const WindowId w = paletteWindow(m_pAttPalette);
    if (w == 0)
        return;
    showInactive(w);
    // Shown, the palette offers the sections that fit the current graph's tool.
    if (CmGraphDoc* doc = mGetCurrentGraph())
        doc->mEnablePalettesForTool(-1);
}

void CmGraphDoc::mHideAttributePalette() {
    if (!mIsAttributePaletteVisible())
        return;
    focusCurrentFrame();
    showWindow(paletteWindow(m_pAttPalette), false);
}

bool CmGraphDoc::mIsToolPaletteVisible() {
    const WindowId w = paletteWindow(m_pToolPalette);
    return w != 0 && isWindowShown(w);
}

void CmGraphDoc::mShowToolPalette() {
    showInactive(paletteWindow(m_pToolPalette));
}

void CmGraphDoc::mHideToolPalette() {
    if (!mIsToolPaletteVisible())
        return;
    focusCurrentFrame();
    showWindow(paletteWindow(m_pToolPalette), false);
}

void CmGraphDoc::mEnableTextPalette() {
    if (m_pAttPalette)
        m_pAttPalette->mEnableSection(ATT_SECTION_TEXT, true);
}
void CmGraphDoc::mEnableMarkerPalette() {
    if (m_pAttPalette)
        m_pAttPalette->mEnableSection(ATT_SECTION_MARKER, true);
}
void CmGraphDoc::mEnableLinePalette() {
    if (m_pAttPalette)
        m_pAttPalette->mEnableSection(ATT_SECTION_LINE, true);
}
void CmGraphDoc::mEnableFillPalette() {
    if (m_pAttPalette)
        m_pAttPalette->mEnableSection(ATT_SECTION_FILL, true);
}
void CmGraphDoc::mEnableEdgePalette() {
    if (m_pAttPalette)
        m_pAttPalette->mEnableSection(ATT_SECTION_EDGE, true);
}
void CmGraphDoc::mDisableAttributePalette() {
    if (!m_pAttPalette)
        return;
    for (AttSection s :
         {ATT_SECTION_TEXT, ATT_SECTION_LINE, ATT_SECTION_FILL, ATT_SECTION_MARKER, ATT_SECTION_EDGE})
        m_pAttPalette->mEnableSection(s, false);
}

void CmGraphDoc::mSetTool(INT4 tool) {
    if (tool == m_iTool)
        return;
    m_iTool = tool;
    if (m_pToolPalette)
        m_pToolPalette->mInvalidateButtons();
}

void CmGraphDoc::mEnablePalettesForTool(INT4 tool) {
    if (tool < 0)
        tool = m_iTool;
    if (tool < 1 || tool > 7)
        return;
    mDisableAttributePalette();
    switch (tool) {
    case 1:
        mEnableTextPalette();
        break;
    case 4:
    case 6:
        mEnableLinePalette();
        break;
    case 5:
        mEnableMarkerPalette();
        break;
    default: // 2, 3, 7: shapes with a fill and an edge
        mEnableFillPalette();
        mEnableEdgePalette();
        break;
    }
}

void CmGraphDoc::mGESetCurrentGraphWindow(bool activate) {
    if (!activate) {
        mDisableAttributePalette();
        return;
    }
    mSetTool(m_iTool);
    if (m_iTool != 0)
        mEnablePalettesForTool(m_iTool);
    mGEResetFocus();
}

void CmGraphDoc::mShowPalettesOnActivation(bool activate) {
    if (!activate) {
        mHideToolPalette();
        mHideAttributePalette();
        return;
    }
    mSetCurrentGraph(this);
    const bool edit = m_iMode == GRAPH_MODE_EDIT;
    if (edit && m_bToolPaletteShown)
        mShowToolPalette();
    else
        mHideToolPalette();
    if (edit && m_bAttPaletteShown)
        mShowAttributePalette();
    else
        mHideAttributePalette();
}

void CmGraphDoc::mGEResetFocus() {
    if (ged::mIsActiveWindowInThread())
        mSetFocus();
}

void CmGraphDoc::mSetFocus() {
    if (m_viewWindow != 0 && isWindow(m_viewWindow))
        setFocus(m_viewWindow);
    else if (m_frameWindow != 0 && isWindow(m_frameWindow))
        setFocus(m_frameWindow);
}

void CmGraphDoc::mSetMenuCommandHandler(MenuCommandHandler handler) {
    g_menuCommandHandler = handler;
}

void CmGraphDoc::mToggleSharedPalette(UINT4 id) {
    if (id == ID_SHOW_TOOL_PALETTE) {
        if (mIsToolPaletteVisible()) {
            mHideToolPalette();
            m_bToolPaletteShown = false;
        } else {
            mShowToolPalette();
            m_bToolPaletteShown = true;
        }
    } else if (id == ID_SHOW_ATT_PALETTE) {
        if (mIsAttributePaletteVisible()) {
            mHideAttributePalette();
            m_bAttPaletteShown = false;
        } else {
            mShowAttributePalette();
            m_bAttPaletteShown = true;
        }
    } else {
        return;
    }
    mGEResetFocus();
}

bool CmGraphDoc::mDoMenuCommand(UINT4 id) {
    if (g_menuCommandHandler != nullptr && id != ID_SHOW_TOOL_PALETTE && id != ID_SHOW_ATT_PALETTE)
        return g_menuCommandHandler(this, id);
    if (id == ID_SHOW_TOOL_PALETTE || id == ID_SHOW_ATT_PALETTE) {
        mToggleSharedPalette(id);
        return true;
    }
    return ged::mDoMenuCommand(this, id);
}

void ged::mHidePalettes() {
    CmGraphDoc::mHideToolPalette();
    CmGraphDoc::mHideAttributePalette();
}
