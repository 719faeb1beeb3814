#include "graphdoc/graph_doc.h"

#include "graphdoc/graph_edit_ops.h"
#include "graphdoc/graph_mouse.h"
#include "graphdoc/graph_window_frame.h"
#include "host/win/window_place.h"

#include "graphdoc/graph_prefs.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/user_options.h"
#include "host/gfx/gfx.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

std::vector<CmGraphDoc*> CmGraphDoc::vcmGraphs;
CmGraphDoc* CmGraphDoc::m_pCurrentDoc = nullptr;
bool CmGraphDoc::m_bExiting = false;

using ged::FILLATTRIBUTE;
using ged::LINEATTRIBUTE;
using ged::MARKERATTRIBUTE;
using ged::TEXTATTRIBUTE;

namespace {

// The change being prepared for undo, library-wide.
struct PendingUndo {
    std::vector<UNDO> records;
    INT4 stringId = STR_CANT_UNDO;
    INT4 action = 0;
};

PendingUndo& pending() {
    static PendingUndo p;
    return p;
}

// The attribute class of a selected object's kind: 0 text, 1 marker, 2 line, 3 fill; -1 none.
INT4 attributeClassOf(INT4 kind) {
    switch (kind) {
    case 1:
        return 1;
    case 6:
    case 9:
        return 0;
    case 4:
        return 2;
    case 3:
    case 5:
    case 7:
        return 3;
    default:
        return -1;
    }
}

} // namespace

namespace {
// The handles of graphs without a view window lie far above any window id the window model
// gives, so that neither is taken for the other.
constexpr host::WindowId kOwnHandleBase = 0xC0000000u;
host::WindowId g_nextOwnHandle = kOwnHandleBase;
} // namespace

CmGraphDoc::CmGraphDoc() : m_lLucidoraID(ged::mGetLucidoraGraphID()) {
    m_ownHandle = ++g_nextOwnHandle;
    if (m_ownHandle == 0 || m_ownHandle < kOwnHandleBase)
        m_ownHandle = g_nextOwnHandle = kOwnHandleBase + 1;
    m_TextAttr.fSize = 1.0f;
    vcmGraphs.push_back(this);
    mCreatePalettes();
}

CmGraphDoc::CmGraphDoc(const CmString& worksheetTitle) : CmGraphDoc() {
    sWorksheetTitle = worksheetTitle;
}

CmGraphDoc::~CmGraphDoc() {
    if (m_pSessionSection != nullptr)
        ged::mSessionRemoveLinkToGraph(this, m_pSessionSection);
    std::erase(vcmGraphs, this);
    if (m_pCurrentDoc == this)
        m_pCurrentDoc = nullptr; // never leave the current graph pointing at a closed one
    if (vcmGraphs.empty())
        mDestroyPalettes();
}

void CmGraphDoc::mSynchBrushedGraphs(const CmString& newTitle, const CmString& oldTitle) {
    for (CmGraphDoc* graph : vcmGraphs) {
        // Graphs of the older conventions (below version 6) keep the brush styles of all
        // worksheets together, not under their worksheet's title: they are left as they are.
        if (graph->mGetGraphicsVersion() < 6)
            continue;
        if (graph->sWorksheetTitle.CompareNoCase(oldTitle.c_str()) == 0)
            graph->sWorksheetTitle = newTitle;
    }
}

CmGraphDoc* CmGraphDoc::mGetGraphDocByPosition(INT4 position) {
    if (position < 0 || position >= nGraphs())
        return nullptr;
    return vcmGraphs[static_cast<std::size_t>(position)];
}

bool CmGraphDoc::mIsOpen(const CmGraphDoc* doc) {
    return doc && mGetGraphOrder(doc) >= 0;
}

INT4 CmGraphDoc::mGetGraphOrder(const CmGraphDoc* doc) {
    const auto it = std::find(vcmGraphs.begin(), vcmGraphs.end(), doc);
    return it == vcmGraphs.end() ? -1 : static_cast<INT4>(it - vcmGraphs.begin());
}

CmGraphDoc* CmGraphDoc::mGetGraphDocFromHwnd(host::WindowId view) {
    if (view == 0)
        return nullptr;
    for (CmGraphDoc* doc : vcmGraphs)
        if (doc->m_viewWindow == view || doc->m_ownHandle == view)
            return doc;
    return nullptr;
}

bool ged::mSetGraphDirtyHandle(host::WindowId view, bool flag) {
    CmGraphDoc* doc = CmGraphDoc::mGetGraphDocFromHwnd(view);
    if (doc == nullptr)
        return false;
    doc->mSetNotSaved(flag);
    CmGraphDoc::mSetCurrentGraph(doc);
    return true;
}

bool ged::mSetAssociate(host::WindowId view, void* worksheet) {
    CmGraphDoc* doc = CmGraphDoc::mGetGraphDocFromHwnd(view);
    if (doc == nullptr)
        return false;
    doc->mSetAssociate(worksheet);
    return true;
}

void* ged::mGetAssociate(host::WindowId view) {
    const CmGraphDoc* doc =
        view != 0 ? CmGraphDoc::mGetGraphDocFromHwnd(view) : CmGraphDoc::mGetCurrentGraph();
    return doc != nullptr ? doc->mGetAssociate() : nullptr;
}

host::WindowId ged::mGraphGetViewHandleFromFrame(host::WindowId frame) {
    if (frame == 0)
        return 0;
    for (const CmGraphDoc* doc : CmGraphDoc::vcmGraphs)
        if (doc->mGetFrameWindow() == frame)
            return doc->mGetViewWindow();
    return 0;
}

bool CmGraphDoc::mSetGraphVector(const std::vector<long>& order) {
    const std::size_t n = vcmGraphs.size();
    if (order.size() != n)
        return false;
    std::vector<CmGraphDoc*> reordered(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
        const long to = order[i];
        // A position named twice would lose a graph from the list: refused like one outside it.
        if (to < 0 || static_cast<std::size_t>(to) >= n || reordered[static_cast<std::size_t>(to)])
            return false;
        reordered[static_cast<std::size_t>(to)] = vcmGraphs[i];
    }
    vcmGraphs = std::move(reordered);
    return true;
}

CmString CmGraphDoc::mMakeHoopsSegmentName(INT4 number) {
    char path[64];
    std::snprintf(path, sizeof path, "/driver/msw/kestrix%-ld", static_cast<long>(number));
    return CmString(path);
}

void CmGraphDoc::mSetSegmentNumber(INT4 number) {
    m_lSegmentNumber = number;
    m_cmHoopsSegmentName = mMakeHoopsSegmentName(number);
}

CmGraphDoc* CmGraphDoc::mSetCurrentGraph(CmGraphDoc* doc) {
    CmGraphDoc* previous = m_pCurrentDoc;
    m_pCurrentDoc = doc;
    if (doc) {
        host::gfx::undefineAlias("?Current");
        host::gfx::defineAlias("?Current", mMakeHoopsSegmentName(doc->m_lSegmentNumber).str());
    }
    return previous;
}

CmGraphDoc* CmGraphDoc::mSetCurrentGraph(INT4 position) {
    CmGraphDoc* doc = mGetGraphDocByPosition(position);
    return doc ? mSetCurrentGraph(doc) : nullptr;
}

bool CmGraphDoc::mBeginEditingGraphWindow() {
    const ged::GraphPrefs& prefs = ged::mGraphPrefs();
    m_bEdited = false;
    m_bEditable = false;
    m_iMode = GRAPH_MODE_VIEW;
    m_iTool = 0;
    m_fDrawingZ = 0.0f;
    m_bDataUnlocked = false;
    m_lAnnotationCt = -1;
    m_bToolPaletteShown = prefs.toolPaletteVisible;
    m_bAttPaletteShown = prefs.attributePaletteVisible;
    m_bBrushPaletteShown = prefs.brushPaletteVisible;
    mClearSelection();

    m_MarkerAttr = MARKERATTRIBUTE{};
    m_MarkerAttr.iSymbol = 0;
    m_MarkerAttr.fSize = 0.421875f;
    m_MarkerAttr.color = {1, 1};
    m_MarkerAttr.bSymbolSet = m_MarkerAttr.bSizeSet = m_MarkerAttr.bVisible = 1;
    m_MarkerAttr.bVisibilitySet = true;

    m_LineAttr = LINEATTRIBUTE{};
    m_LineAttr.iType = 1;
    m_LineAttr.fWeight = 1.0f;
    m_LineAttr.color = {1, 1};
    m_LineAttr.bTypeSet = m_LineAttr.bWeightSet = m_LineAttr.bVisible = 1;
    m_LineAttr.bVisibilitySet = true;
    m_LineAttr.iArrowStyle = 1;

    m_FillAttr = FILLATTRIBUTE{};
    m_FillAttr.edge = m_LineAttr;
    m_FillAttr.iPattern = 1;
    m_FillAttr.bPatternSet = 1;
    m_FillAttr.faceColor = {1, 0};
    m_FillAttr.bFacesVisible = 1;
    m_FillAttr.bVisibilitySet = true;
    m_FillAttr.iSolidFill = 1;

    m_TextAttr = TEXTATTRIBUTE{};
    m_TextAttr.iFont = 1;
    m_TextAttr.fSize = 0.041175004f;
    m_TextAttr.color = {1, 1};
    m_TextAttr.bFontSet = m_TextAttr.bSizeSet = 1;

    m_bDrawingPolyline = m_bDrawingPolygon = false;
    m_bDuplicateOffsetKnown = false;
    m_undo.clear();
    m_bCanUndo = false;
    m_iUndoString = STR_CANT_UNDO;
    return true;
}

void CmGraphDoc::mEndEditingGraphWindow() {
    // A polyline or polygon being drawn is finished first.
    ged::mEndModalAction(this);
    mClearSelection();
    mDiscardUndo();
}

bool CmGraphDoc::mSwitchModes(INT4 mode) {
    if (mode == m_iMode)
        return true;
    if (m_iMode == GRAPH_MODE_LAYOUT || mode == GRAPH_MODE_LAYOUT)
        mSetCurrentGraph(this);
    if (m_iMode == GRAPH_MODE_EDIT) {
        ged::mEndModalAction(this);
        const bool selected = !m_select.empty();
        mClearSelection();
        mHideToolPalette();
        mHideAttributePalette();
        // (the handle marks go from the picture with the selection)
        if (selected)
            host::gfx::updateDisplay();
    }
    // The layout rectangles place their figures as layout mode ends.
    if (m_iMode == GRAPH_MODE_LAYOUT)
        ged::mTerminateLayoutMode(this);
    m_iMode = mode;
    if (mode == GRAPH_MODE_LAYOUT)
        ged::mInitiateLayoutMode(this);
    if (mode == GRAPH_MODE_EDIT) {
        if (m_lOptiPlot == 0) {
            mShowToolPalette();
            m_bToolPaletteShown = true;
            mShowAttributePalette();
            m_bAttPaletteShown = true;
        }
        mSetFocus();
    }
    return true;
}

bool CmGraphDoc::mChangeMode(INT4 mode) {
    if (mode == m_iMode)
        return true;
    mSetCurrentGraph(this);
    if (m_iMode == GRAPH_MODE_BRUSH && ged::mHostEndBrushing(mode == GRAPH_MODE_EDIT) && m_iMode == mode)
        return true;
    if (mode == GRAPH_MODE_BRUSH && ged::mHostBeginBrushing() && m_iMode == mode)
        return true;
    return mSwitchModes(mode);
}

void CmGraphDoc::mNoteToolChange(INT4 tool) {
    mChangeMode(GRAPH_MODE_EDIT);
    // A polyline or polygon being drawn is finished before the new tool takes over.
    ged::mEndModalAction(this);
    if (tool >= 0)
        mSetTool(tool);
    mClearSelection();
    mEnablePalettesForTool(tool);
    mSetFocus();
}

bool CmGraphDoc::mSetGraphEdited(bool edited) {
    m_bEdited = edited;
    if (edited) {
        if (const host::WindowId main = host::mainWindow())
            host::postMessage(main, WM_PROJECTCHANGED, 0, 0);
    }
    return true;
}

bool CmGraphDoc::mIsBuiltInGraph() {
    if (m_cmHoopsSegmentName.IsEmpty() || host::gfx::segmentKey(m_cmHoopsSegmentName.str()) == 0)
        return false;
    CmGraphDoc* previous = mSetCurrentGraph(this);
    bool builtIn = false;
    if (host::gfx::openSegment("?Current")) {
        builtIn = ged::mShowUserInteger("BuiltIn") != 0;
        host::gfx::closeSegment();
    }
    if (previous != this)
        mSetCurrentGraph(previous);
    return builtIn;
}

void CmGraphDoc::mAddToSelection(const SELECT& object) {
    SELECT entry = object;
    // A response-optimizer plot's movable line joins only an empty selection (it is moved alone).
    if (!m_select.empty()) {
        const host::gfx::Key owner = host::gfx::showOwnerByKey(static_cast<host::gfx::Key>(entry.lKey));
        if (owner != 0 && host::gfx::openSegmentByKey(owner)) {
            const bool line = ged::mShowUserInteger("OptiLine") == 1;
            host::gfx::closeSegment();
            if (line)
                return;
        }
    }
    if (entry.iKind == 9) {
        // A graph's own text is edited as a text object, which can be rotated and laid out.
        INT4 kind = entry.iKind;
        entry.lKey = ged::mConvertText(this, entry.lKey, kind);
        entry.iKind = kind;
        entry.lOwner = static_cast<INT4>(host::gfx::showOwnerByKey(static_cast<host::gfx::Key>(entry.lKey)));
    }
    m_select.push_back(entry);
}

void CmGraphDoc::mClearSelection() {
    m_select.clear();
    m_bDuplicateOffsetKnown = false;
}

INT4 CmGraphDoc::mSelectCount(INT4 attributeClass) const {
    return static_cast<INT4>(std::count_if(m_select.begin(), m_select.end(), [&](const SELECT& s) {
        return attributeClassOf(s.iKind) == attributeClass;
    }));
}

UNDO* CmGraphDoc::mStartNewUndo(INT4 count, INT4 stringId, INT4 action) {
    PendingUndo& p = pending();
    p.records.assign(static_cast<std::size_t>(std::max<INT4>(count, 0)), UNDO{});
    p.stringId = stringId;
    p.action = action;
    return p.records.empty() ? nullptr : p.records.data();
}

void CmGraphDoc::mEndNewUndo() {
    mDiscardUndo();
    PendingUndo& p = pending();
    m_undo = std::move(p.records);
    m_iUndoAction = p.action;
    m_iUndoString = p.stringId;
    m_bCanUndo = !m_undo.empty();
    p = PendingUndo{};
}

void CmGraphDoc::mDiscardNewUndo() {
    pending() = PendingUndo{};
}

void CmGraphDoc::mDiscardUndo() {
    m_undo.clear();
    m_bCanUndo = false;
    m_iUndoString = STR_CANT_UNDO;
}

void CmGraphDoc::mSetSessionSection(CmSessionSection* section, bool link) {
    if (link) {
        if (!m_pSessionSection)
            m_pSessionSection = section;
        ++m_nSessionSections;
        return;
    }
    if (m_nSessionSections > 0 && --m_nSessionSections == 0)
        m_pSessionSection = nullptr;
}

void CmGraphDoc::mResetGraphDocuments() {
    mDestroyPalettes();
    vcmGraphs.clear();
    m_pCurrentDoc = nullptr;
    m_bExiting = false;
    mDiscardNewUndo();
}

void CmGraphDoc::mNoteGraphWindowPlacement() const {
    const host::WindowId frame = mGetFrameWindow();
    if (frame == 0 || !host::isWindow(frame))
        return;
    const host::Rect normal = host::getWindowPlacement(frame).normal;
    const host::WindowId client = host::parentWindow(frame);
    const host::Rect origin = client != 0 ? host::windowRect(client) : host::Rect{};
    // The size is the client area's: the frame less the caption and frame the windows draw.
    const host::Rect margins = CmGraphFrame::mFrameMargins();
    CmGraphFrame::mSetGraphWindowPlacement(normal.left - origin.left, normal.top - origin.top,
                                           std::max<INT4>(normal.width() - margins.left - margins.right, 1),
                                           std::max<INT4>(normal.height() - margins.top - margins.bottom, 1),
                                           true);
}
