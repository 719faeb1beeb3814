// The document of one graph window: its kit segment, the editing state of the window (mode,
// tool, selection, default attributes of new objects, the one-level undo record), the worksheet
// it was drawn from and the session section that made it; and the list of open graphs in order
// with the current graph, which every editing step addresses through the kit alias "?Current".
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "graphdoc/graph_attributes.h"
#include "graphdoc/graph_edit_dialogs.h"
#include "host/win/window.h"

#include <cstdint>
#include <string>
#include <vector>

struct CmChangeNotice;
struct CmSessionSection;
class CmAttPalette;
class CmToolPalette;

// One selected object of the editor.
struct SELECT {
    INT4 lKey = 0;           // the object (updated when an edit redraws it)
    INT4 lOwner = 0;         // the segment that holds it
    INT4 lHandleSegment = 0; // its "handle" subsegment, 0 when none
    INT4 iKind = 0;          // 1 marker ... 9 3-D text
};

// One object's undoable change; the action code is kept once for the whole change.
struct UNDO {
    INT4 lKey = 0;
    INT2 iKind = 0;
    unsigned char data[24] = {};
    CmString sOldText;
    // The object's segment as it was before the change (restored exactly by Undo), the segment's
    // key and the object's position among the segment's geometry.
    INT4 lOwner = 0;
    INT4 iIndex = 0;
    std::string sSnapshot;
};

enum : INT4 { GRAPH_MODE_VIEW = 0, GRAPH_MODE_EDIT = 1, GRAPH_MODE_BRUSH = 2, GRAPH_MODE_LAYOUT = 3 };
enum : INT4 { STR_CANT_UNDO = 8045 };
// Posted to the main window when a graph changed (edited, renamed, opened into the project or
// closed from the Manage Graphs dialog): the open project is marked changed.
enum : uint32_t { WM_PROJECTCHANGED = 2139 };

class CmGraphDoc {
public:
    CmGraphDoc();
    explicit CmGraphDoc(const CmString& worksheetTitle);
    ~CmGraphDoc();
    CmGraphDoc(const CmGraphDoc&) = delete;
    CmGraphDoc& operator=(const CmGraphDoc&) = delete;

    const CmString& mGetWorksheetTitle() const { return sWorksheetTitle; }

    // Every open graph drawn from the worksheet titled `oldTitle` follows it to `newTitle` and
    // shows that worksheet's brushed rows again; graphs of a GraphicsVersion below 6 stay.
    static void mSynchBrushedGraphs(const CmString& newTitle, const CmString& oldTitle);
    // The graphs' listener of the worksheet change notices: a retitled worksheet's graphs follow
    // it. Defined by the graph engine (graph/kit/graph_doc_notices.cpp), which knows worksheets.
    static void mOnChangeNotice(const CmChangeNotice& notice, void* context);

    // ---- the open graphs ----
    // In the order they were opened; a graph's position is its graph number.
    static std::vector<CmGraphDoc*> vcmGraphs;
    static INT4 nGraphs() { return static_cast<INT4>(vcmGraphs.size()); }
    // The open graph at `position` of that order, or null.
    static CmGraphDoc* mGetGraphDocByPosition(INT4 position);
    // Whether `doc` is an open graph (a section's pointer may outlive its graph).
    static bool mIsOpen(const CmGraphDoc* doc);
    // Position of the graph in the list, -1 when absent.
    static INT4 mGetGraphOrder(const CmGraphDoc* doc);
    // Reorders the list: entry i is the new position of the graph now at i. Refused (false,
    // nothing moves) unless the order names every position of the list exactly once.
    static bool mSetGraphVector(const std::vector<long>& order);
    // Makes the graph current ("?Current" names its segment); the previous current graph.
    static CmGraphDoc* mSetCurrentGraph(CmGraphDoc* doc);
    // The graph at `position` made current; null (the current graph kept) when there is none.
    static CmGraphDoc* mSetCurrentGraph(INT4 position);
    static CmGraphDoc* mGetCurrentGraph() { return m_pCurrentDoc; }
    // The program is shutting down: closing never asks to save.
    static void mExiting(bool exiting) { m_bExiting = exiting; }
    static bool mIsExiting() { return m_bExiting; }

    // ---- the kit segment ----
    // "/driver/msw/kestrix<n>" of the segment number.
    static CmString mMakeHoopsSegmentName(INT4 number);
    void mSetSegmentNumber(INT4 number);
    INT4 mGetSegmentNumber() const { return m_lSegmentNumber; }
    const CmString& mGetHoopsSegmentName() const { return m_cmHoopsSegmentName; }
    float mGetAspectRatio() const { return m_fAspectRatio; }
    void mSetAspectRatio(float ratio) { m_fAspectRatio = ratio; }

    // ---- editing ----
    // Resets the editing state of a newly drawn graph window to its defaults; true.
    bool mBeginEditingGraphWindow();
    // Ends editing as the window goes away: no selection, no undo.
    void mEndEditingGraphWindow();
    // Switches among view, edit, brush and layout; the same mode changes nothing. True.
    bool mSwitchModes(INT4 mode);
    // The user chose a mode: brush mode is entered and left through the host's brushing (which
    // switches the mode itself), the others as mSwitchModes does. True.
    bool mChangeMode(INT4 mode);
    INT4 mGEGetMode() const { return m_iMode; }
    bool mIsEditMode() const { return m_iMode == GRAPH_MODE_EDIT; }
    bool mIsViewMode() const { return m_iMode == GRAPH_MODE_VIEW; }
    INT4 mGetTool() const { return m_iTool; }
    // The user picked a tool: edit mode, that tool (a negative one keeps the tool), no selection,
    // the attribute palette's sections for the tool, the focus back to the view.
    void mNoteToolChange(INT4 tool);
    // Makes `tool` the current one and redraws the tool palette; the same tool changes nothing.
    void mSetTool(INT4 tool);
    // Enables the attribute palette's sections that fit the tool (negative: the current one):
    // text 1 the text section; line and polyline (4, 6) the line section; marker 5 the marker
    // section; rectangle, ellipse and polygon (2, 3, 7) the fill and edge sections. Tool 0 (and
    // any other) changes nothing.
    void mEnablePalettesForTool(INT4 tool);
    // The window became the active graph window (or stopped being it).
    void mGESetCurrentGraphWindow(bool activate);
    // The palettes as the graph's view is activated: the graph becomes current and, in edit
    // mode, shows each palette it wants and hides the others (both hidden in other modes);
    // deactivated, it hides both.
    void mShowPalettesOnActivation(bool activate);
    // The focus to the view, when the active window is the program's; and without that test.
    void mGEResetFocus();
    void mSetFocus();
    // Runs a command of the graph's menus and toolbars through the graph window commands
    // (ged::mDoMenuCommand); true when it ran.
    bool mDoMenuCommand(UINT4 id);
    // Shows or hides the tool palette (48110) or the attribute palette (48115) that all graphs
    // share, and gives the focus back to the graph.
    void mToggleSharedPalette(UINT4 id);
    // A handler that takes the commands other than the palettes' instead of the graph window
    // commands (tests that watch what the frame sends; none installed: the window commands run).
    using MenuCommandHandler = bool (*)(CmGraphDoc* doc, UINT4 id);
    static void mSetMenuCommandHandler(MenuCommandHandler handler);

    // ---- the palettes all graph windows share ----
    static CmAttPalette* mGetAttPalette() { return m_pAttPalette; }
    static CmToolPalette* mGetToolPalette() { return m_pToolPalette; }
    static bool mIsAttributePaletteVisible();
    static void mShowAttributePalette();
    static void mHideAttributePalette();
    static bool mIsToolPaletteVisible();
    static void mShowToolPalette();
    static void mHideToolPalette();
    static void mEnableTextPalette();
    static void mEnableMarkerPalette();
    static void mEnableLinePalette();
    static void mEnableFillPalette();
    static void mEnableEdgePalette();
    static void mDisableAttributePalette();
    // Whether this graph wants the palettes shown in edit mode.
    bool mIsToolPaletteWanted() const { return m_bToolPaletteShown; }
    bool mIsAttPaletteWanted() const { return m_bAttPaletteShown; }
    void mSetToolPaletteWanted(bool wanted) { m_bToolPaletteShown = wanted; }
    void mSetAttPaletteWanted(bool wanted) { m_bAttPaletteShown = wanted; }
    // Marks the graph edited or not; marking it edited also tells the main window
    // (WM_PROJECTCHANGED). True.
    bool mSetGraphEdited(bool edited);
    // Whether the graph's segment exists and carries a nonzero user option "BuiltIn".
    bool mIsBuiltInGraph();
    // The auto-close mark: the graph may be closed without the user when too many are open.
    bool mGetAutoClose() const { return m_bReplaceable; }
    void mSetAutoClose(bool mark) { m_bReplaceable = mark; }
    bool mIsShown() const { return m_bShown; }
    void mSetShown(bool shown) { m_bShown = shown; }
    bool mIsGraphEdited() const { return m_bEdited; }
    bool mIsEditable() const { return m_bEditable; }
    void mSetEditable(bool editable) { m_bEditable = editable; }
    bool mIsNotSaved() const { return m_bNotSaved; }
    // Closing may still ask whether to save: cleared once the user answered Yes (and the graph
    // was saved) or No, set again by Cancel.
    bool mMayAskOnClose() const { return m_bMayAskOnClose; }
    void mSetMayAskOnClose(bool may) { m_bMayAskOnClose = may; }
    bool mIsDataUnlocked() const { return m_bDataUnlocked; }
    void mSetDataUnlocked(bool unlocked) { m_bDataUnlocked = unlocked; }
    bool mBrushPaletteShown() const { return m_bBrushPaletteShown; }
    void mSetBrushPaletteShown(bool shown) { m_bBrushPaletteShown = shown; }
    void mSetNotSaved(bool notSaved) { m_bNotSaved = notSaved; }

    // The selection, in selection order.
    const std::vector<SELECT>& mGetSelection() const { return m_select; }
    // The entries themselves, for edits that give an object a new key.
    std::vector<SELECT>& mSelectionEntries() { return m_select; }
    void mAddToSelection(const SELECT& object);
    void mClearSelection();
    INT4 mSelectCount(INT4 attributeClass) const; // 0 text, 1 marker, 2 line, 3 fill

    // Defaults of new objects.
    const ged::MARKERATTRIBUTE& mMarkerDefaults() const { return m_MarkerAttr; }
    const ged::LINEATTRIBUTE& mLineDefaults() const { return m_LineAttr; }
    const ged::FILLATTRIBUTE& mFillDefaults() const { return m_FillAttr; }
    const ged::TEXTATTRIBUTE& mTextDefaults() const { return m_TextAttr; }
    float mGetDrawingZ() const { return m_fDrawingZ; }
    // Grid, snapping and Align settings of the window (the Grids and Align dialogs' last ones).
    ged::GRIDINFO& mGridInfo() { return m_GridInfo; }
    const ged::GRIDINFO& mGridInfo() const { return m_GridInfo; }
    ged::ALIGNDLGINFO& mAlignInfo() { return m_AlignInfo; }
    // The graph's annotation objects; -1 until they are counted.
    INT4 mGetAnnotationCount() const { return m_lAnnotationCt; }
    // The step between the last duplicates and their originals (Duplicate repeats it while the
    // copies stay selected); known is cleared when the selection changes.
    bool mIsDuplicateOffsetKnown() const { return m_bDuplicateOffsetKnown; }
    void mSetDuplicateOffset(bool known, float x = 0, float y = 0) {
        m_bDuplicateOffsetKnown = known;
        m_afDuplicateOffset[0] = x;
        m_afDuplicateOffset[1] = y;
    }
    float mGetDuplicateOffset(INT4 axis) const { return m_afDuplicateOffset[axis == 0 ? 0 : 1]; }
    float mGetTextScale() const { return m_fTextScale; }
    void mSetAnnotationCount(INT4 count) { m_lAnnotationCt = count; }

    // Undo: a change is prepared (`mStartNewUndo`, library-wide, one at a time), then made the
    // graph's own (`mEndNewUndo`) or dropped (`mDiscardNewUndo`).
    static UNDO* mStartNewUndo(INT4 count, INT4 stringId, INT4 action);
    void mEndNewUndo();
    static void mDiscardNewUndo();
    void mDiscardUndo();
    bool mCanUndo() const { return m_bCanUndo; }
    INT4 mGetUndoString() const { return m_iUndoString; }
    INT4 mGetUndoAction() const { return m_iUndoAction; }
    const std::vector<UNDO>& mGetUndo() const { return m_undo; }
    // An undo was carried out: `records` put back what it changed (the Redo), and whether an
    // Undo or a Redo comes next is turned round; the action and its text stay.
    void mTurnUndo(std::vector<UNDO> records) {
        m_undo = std::move(records);
        m_bCanUndo = !m_bCanUndo;
    }

    // ---- the graph's links ----
    INT4 mLucidoraID() const { return m_lLucidoraID; }
    void mSetLucidoraID(INT4 id) { m_lLucidoraID = id; }
    void mSetGraphicsVersion(float version) { m_fGraphicsVersion = version; }
    float mGetGraphicsVersion() const { return m_fGraphicsVersion; }
    // The session sections linked to the graph: linking stores the section when none is stored
    // and counts one more; unlinking counts one less and forgets the section at 0.
    void mSetSessionSection(CmSessionSection* section, bool link);
    CmSessionSection* mGetSessionSection() const { return m_pSessionSection; }
    INT4 mGetSessionSectionCount() const { return m_nSessionSections; }
    bool mCanGoToSessionLine() const { return m_pSessionSection != nullptr; }
    // The session line of the graph's title, recorded with the graph (-1 when none).
    INT4 mGetSessionLineNumber() const { return m_iSessionLine; }
    void mSetSessionLineNumber(INT4 line) { m_iSessionLine = line; }
    // The frame window that shows the graph (0 while it has none).
    host::WindowId mGetFrameWindow() const { return m_frameWindow; }
    void mSetFrameWindow(host::WindowId frame) { m_frameWindow = frame; }
    // The view window inside the frame (0 while it has none).
    host::WindowId mGetViewWindow() const { return m_viewWindow; }
    void mSetViewWindow(host::WindowId view) { m_viewWindow = view; }
    // The handle callers address the graph by: its view window, or while it has none (at the
    // console) a handle of its own that no window of the window model ever has.
    host::WindowId mGetViewHandle() const { return m_viewWindow != 0 ? m_viewWindow : m_ownHandle; }
    // The open graph addressed by `view` (its view window or its own handle); null when none.
    static CmGraphDoc* mGetGraphDocFromHwnd(host::WindowId view);
    // Remembers this graph's frame (its restored place in the MDI client and its size) as the
    // placement of the next graph window, one cascade step further on.
    void mNoteGraphWindowPlacement() const;
    // The worksheet the graph is associated with, as the host's handle (null when none).
    void* mGetAssociate() const { return m_associate; }
    void mSetAssociate(void* worksheet) { m_associate = worksheet; }
    INT4 mGetOptiPlot() const { return m_lOptiPlot; }
    void mSetOptiPlot(INT4 plot) { m_lOptiPlot = plot; }

    // ---- a response-optimizer plot's scrolled view ----
    // The segment that holds the view's "xlabels" (the response labels at the left), "ylabels"
    // (the factor labels at the top) and "plot" (the grid of panels). The plot names the segment
    // it draws in; a graph shown without its plot object uses "<segment>/Figure1/optiplot".
    void mSetOptiViewSegment(const std::string& path) { m_sOptiView = path; }
    std::string mGetOptiViewSegment() const;
    // Windows and cameras of the three parts for a block of a visible factors and b visible
    // responses out of c factors and d responses (panel (i, j) spans x from j to j + 1 and y
    // from d - i to d - i + 1); the view is at its start.
    void mInitOptiView(INT4 visibleFactors, INT4 visibleResponses, INT4 factors, INT4 responses);
    // One scroll bar action (bar 0 horizontal, 1 vertical; code 0 line up, 1 line down, 2 page
    // up, 3 page down, 4 thumb position at `thumb`, others nothing): the cameras move by whole
    // panels and the bar takes the new position. True when the view moved.
    bool mScrollOptiWindow(INT4 bar, INT4 position, INT4 code, INT4 thumb);
    void mAdjustOptiHScrollValues(INT4 oldPosition, INT4 newPosition, INT4 range);
    void mAdjustOptiVScrollValues(INT4 oldPosition, INT4 newPosition, INT4 range);
    // The view's four counts from the user options of the segment at `path` (6, 4, 6 and 4 for
    // one that does not read).
    static void mGetOptiUserOptions(const std::string& path, INT4& factors, INT4& responses,
                                    INT4& visibleFactors, INT4& visibleResponses);
    // The counts scrolling goes by: the plot's own while the graph has its plot object, else the
    // user options of the graph's segment.
    void mGetOptiCounts(INT4& visibleFactors, INT4& factors, INT4& visibleResponses, INT4& responses) const;
    // The scroll bar's position (bar 0 horizontal, 1 vertical), in panels.
    INT4 mGetOptiScrollPosition(INT4 bar) const { return m_aiOptiScroll[bar == 0 ? 0 : 1]; }
    // After the plot drew its parts again (their cameras at the start): the cameras moved to the
    // scroll bars' positions.
    void mApplyOptiScroll();

    // The list, the current graph and the pending undo change back to empty (tests).
    static void mResetGraphDocuments();

private:
    // The shared palettes: made with the first graph, destroyed with the last.
    static void mCreatePalettes();
    static void mDestroyPalettes();

    static CmGraphDoc* m_pCurrentDoc;
    static bool m_bExiting;
    static CmAttPalette* m_pAttPalette;
    static CmToolPalette* m_pToolPalette;

    CmString sWorksheetTitle;
    float m_fAspectRatio = 0.68621701f;
    INT4 m_lSegmentNumber = 0;
    CmString m_cmHoopsSegmentName;
    bool m_bNotSaved = true;
    bool m_bReplaceable = true;
    bool m_bShown = false;
    bool m_bEdited = false;
    bool m_bEditable = false;
    INT4 m_iMode = GRAPH_MODE_VIEW;
    INT4 m_iTool = 0;
    float m_fDrawingZ = 1.0f;
    bool m_bDataUnlocked = false;
    INT4 m_lAnnotationCt = 0;
    float m_fTextScale = 1.0f;
    bool m_bToolPaletteShown = false;
    bool m_bAttPaletteShown = false;
    bool m_bBrushPaletteShown = false;
    std::vector<SELECT> m_select;
    ged::MARKERATTRIBUTE m_MarkerAttr{};
    ged::FILLATTRIBUTE m_FillAttr{};
    ged::LINEATTRIBUTE m_LineAttr{};
    ged::TEXTATTRIBUTE m_TextAttr{};
    bool m_bDrawingPolyline = false;
    bool m_bDrawingPolygon = false;
    bool m_bDuplicateOffsetKnown = false;
    float m_afDuplicateOffset[2] = {0, 0};
    std::vector<UNDO> m_undo;
    INT4 m_iUndoString = 0;
    bool m_bCanUndo = false;
    INT4 m_iUndoAction = 0;
    ged::GRIDINFO m_GridInfo;
    ged::ALIGNDLGINFO m_AlignInfo;
    INT4 m_lOptiPlot = 0;
    std::string m_sOptiView;
    INT4 m_aiOptiScroll[2] = {0, 0};
    // A new graph follows the present drawing conventions; one read from a file takes its own.
    float m_fGraphicsVersion = 6;
    INT4 m_lLucidoraID = 0;
    bool m_bMayAskOnClose = true;
    CmSessionSection* m_pSessionSection = nullptr;
    INT4 m_nSessionSections = 0;
    INT4 m_iSessionLine = -1;
    host::WindowId m_frameWindow = 0;
    host::WindowId m_viewWindow = 0;
    host::WindowId m_ownHandle = 0;
    void* m_associate = nullptr;
};

namespace ged {
// Sets the never-saved flag of the graph addressed by `view` and makes it current; false when no
// open graph has that handle.
bool mSetGraphDirtyHandle(host::WindowId view, bool flag);
// Associates the graph addressed by `view` with a worksheet (null clears it); false for a null or
// unknown handle.
bool mSetAssociate(host::WindowId view, void* worksheet);
// The worksheet associated with the graph addressed by `view` (0: the current graph); null when none.
void* mGetAssociate(host::WindowId view);
// The view window of the open graph shown in `frame`; 0 when none.
host::WindowId mGraphGetViewHandleFromFrame(host::WindowId frame);
// Hides the tool and attribute palettes.
void mHidePalettes();
} // namespace ged
