#include "files/projman/projman_commands.h"
#include "files/projman/projman_browser.h"
#include "files/worksheet_rename.h"
#include "host/win/window.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/window/worksheet_frames.h"

#include <algorithm>
#include <iterator>

namespace {

const CmProjManCommand kTree[] = {
    {40575, PMT_BRING_TO_FRONT, PMT_BRING_TO_FRONT, false},
    {40618, PMT_SORT_BY_ORDER, PMT_SORT_BY_ORDER, false},
    {40631, PMT_SORT_BY_ID, PMT_SORT_BY_ID, false},
    {40632, PMT_SORT_BY_NAME, PMT_SORT_BY_NAME, false},
    {40617, PMT_SORT_BY_WORKSHEET, PMT_SORT_BY_WORKSHEET, false},
    {40576, PMT_CLEAR_WINDOW, PMT_CLEAR_WINDOW, false},
    {40570, PMT_CLOSE, PMT_CLOSE, false},
    {40721, PMT_COLLAPSE_ALL, PMT_COLLAPSE_ALL, false},
    {40675, PMT_COPY_TO_WORD_PROCESSOR, PMT_NONE, false},
    {40649, PMT_DUPLICATE, PMT_DUPLICATE, false},
    {40722, PMT_EXPAND_ALL, PMT_EXPAND_ALL, false},
    {40569, PMT_SHOW_WORKSHEET, PMT_SHOW_WORKSHEET, false},
    {40676, PMT_MOVE_TO_WORD_PROCESSOR, PMT_NONE, false},
    {40573, PMT_ADD_DOCUMENT, PMT_ADD_DOCUMENT, false},
    {40677, PMT_ADD_INTERNET_ADDRESS, PMT_ADD_INTERNET_ADDRESS, false},
    {40571, PMT_PRINT, PMT_PRINT, false},
    {40568, PMT_RENAME, PMT_RENAME, false},
    {40586, PMT_SAVE_AS, PMT_SAVE_AS, false},
    {40572, PMT_SHOW_HIDDEN_COLUMNS, PMT_SHOW_HIDDEN_COLUMNS, false},
    {40742, PMT_CONTOUR_SURFACE_PLOTS, PMT_CONTOUR_SURFACE_PLOTS, true},
    {40746, PMT_CONTOUR_SURFACE_PLOTS, PMT_CONTOUR_SURFACE_PLOTS, true},
    {40653, PMT_CONTOUR_SURFACE_PLOTS, PMT_CONTOUR_SURFACE_PLOTS, true},
    {40656, PMT_DISPLAY_DESIGN, PMT_DISPLAY_DESIGN, true},
    {40652, PMT_FACTORIAL_PLOTS, PMT_FACTORIAL_PLOTS, true},
    {40741, PMT_ANALYZE_DESIGN, PMT_ANALYZE_DESIGN, true},
    {40745, PMT_ANALYZE_DESIGN, PMT_ANALYZE_DESIGN, true},
    {40749, PMT_ANALYZE_DESIGN, PMT_ANALYZE_DESIGN, true},
    {40651, PMT_ANALYZE_DESIGN, PMT_ANALYZE_DESIGN, true},
    {40679, PMT_MIXTURE_FACTORIAL_PLOTS, PMT_MIXTURE_FACTORIAL_PLOTS, true},
    {40659, PMT_SELECT_OPTIMAL_MIXTURE, PMT_SELECT_OPTIMAL_MIXTURE, true},
    {40657, PMT_MODIFY_DESIGN, PMT_MODIFY_DESIGN, true},
    {40743, PMT_RESPONSE_OPTIMIZER, PMT_RESPONSE_OPTIMIZER, true},
    {40747, PMT_RESPONSE_OPTIMIZER, PMT_RESPONSE_OPTIMIZER, true},
    {40654, PMT_RESPONSE_OPTIMIZER, PMT_RESPONSE_OPTIMIZER, true},
    {40744, PMT_OVERLAID_CONTOUR_PLOT, PMT_OVERLAID_CONTOUR_PLOT, true},
    {40748, PMT_OVERLAID_CONTOUR_PLOT, PMT_OVERLAID_CONTOUR_PLOT, true},
    {40655, PMT_OVERLAID_CONTOUR_PLOT, PMT_OVERLAID_CONTOUR_PLOT, true},
    {40686, PMT_PREDICT_TAGUCHI_RESULTS, PMT_PREDICT_TAGUCHI_RESULTS, true},
    {40658, PMT_SELECT_OPTIMAL_DESIGN, PMT_SELECT_OPTIMAL_DESIGN, true},
    {40661, PMT_SIMPLEX_DESIGN_PLOT, PMT_SIMPLEX_DESIGN_PLOT, true},
    {40660, PMT_RESPONSE_TRACE_PLOT, PMT_RESPONSE_TRACE_PLOT, true},
    {41020, PMT_PRINT, PMT_PRINT_WINDOW, false},
    {41015, PMT_SAVE_AS, PMT_SAVE_WINDOW_AS, false},
};

const CmProjManCommand kList[] = {
    {40665, PML_APPEND_TO_REPORT, PML_APPEND_TO_REPORT, false},
    {40760, PML_APPEND_TO_REPORT, PML_APPEND_TO_REPORT, false},
    {40578, PML_COMMAND_LINE_EDITOR, PML_COMMAND_LINE_EDITOR, false},
    {40562, PML_COPY, PML_COPY, false},
    {40758, PML_COPY, PML_COPY, false},
    {40557, PML_FORMAT_DATE_TIME, PML_FORMAT_DATE_TIME, false},
    {40593, PML_CLOSE_OR_DELETE, PML_CLOSE_OR_DELETE, false},
    {40567, PML_CLOSE_OR_DELETE, PML_CLOSE_OR_DELETE, false},
    {40663, PML_GO_TO, PML_GO_TO, false},
    {40558, PML_BRING_GRAPH_TO_FRONT, PML_BRING_GRAPH_TO_FRONT, false},
    {40565, PML_MAXIMIZE, PML_MAXIMIZE, false},
    {40564, PML_MINIMIZE, PML_MINIMIZE, false},
    {40555, PML_FORMAT_NUMERIC, PML_FORMAT_NUMERIC, false},
    {40553, PML_OPEN_DOCUMENT, PML_OPEN_DOCUMENT, false},
    {40561, PML_PRINT_SELECTION, PML_PRINT_SELECTION, false},
    {40755, PML_PRINT_SELECTION, PML_PRINT_SELECTION, false},
    {40753, PML_PRINT_SELECTION, PML_PRINT_SELECTION, false},
    {40756, PML_PRINT_SELECTION, PML_PRINT_SELECTION, false},
    {41020, PML_PRINT_SELECTION, PML_PRINT_WINDOW, false},
    {40551, PML_NONE, PML_RENAME, false},
    {40563, PML_RESTORE, PML_RESTORE, false},
    {40560, PML_SAVE_SELECTION_AS, PML_SAVE_SELECTION_AS, false},
    {40761, PML_SAVE_SELECTION_AS, PML_SAVE_SELECTION_AS, false},
    {40762, PML_SAVE_SELECTION_AS, PML_SAVE_SELECTION_AS, false},
    {41015, PML_SAVE_SELECTION_AS, PML_SAVE_WINDOW_AS, false},
    {40552, PML_SET_DESCRIPTION, PML_SET_DESCRIPTION, false},
    {40554, PML_SET_VALUE_ORDER, PML_SET_VALUE_ORDER, false},
    {40638, PML_LUCIDORA, PML_LUCIDORA, false},
    {40556, PML_FORMAT_TEXT, PML_FORMAT_TEXT, false},
    {40566, PML_TILE, PML_TILE, false},
    {40633, PML_TILE_WITH_WORKSHEET, PML_TILE_WITH_WORKSHEET, false},
    {40594, PML_SET_WIDTH, PML_SET_WIDTH, false},
    {40559, PML_BRING_WORKSHEET_TO_FRONT, PML_BRING_WORKSHEET_TO_FRONT, false},
};

const UINT4 kTreeOfList[] = {40575, 40618, 40631, 40632, 40617, 40576, 40570, 40721, 40649,
                             40722, 40569, 40573, 40677, 40571, 40568, 40586, 40572};

template <std::size_t N> const CmProjManCommand* find(const CmProjManCommand (&table)[N], UINT4 id) {
    auto it = std::find_if(std::begin(table), std::end(table),
                           [id](const CmProjManCommand& c) { return c.id == id; });
    return it == std::end(table) ? nullptr : &*it;
}

} // namespace

const CmProjManCommand* mFindTreeCommand(UINT4 id) {
    return find(kTree, id);
}

const CmProjManCommand* mFindListCommand(UINT4 id) {
    return find(kList, id);
}

bool mIsTreeCommandOfListPane(UINT4 id) {
    return std::find(std::begin(kTreeOfList), std::end(kTreeOfList), id) != std::end(kTreeOfList);
}

namespace {
std::function<bool()>& commandAllowedHook() {
    static std::function<bool()> hook;
    return hook;
}
} // namespace

void mSetProjManCommandAllowedHook(std::function<bool()> hook) {
    commandAllowedHook() = std::move(hook);
}

bool mProjManCommandAllowed() {
    const std::function<bool()>& hook = commandAllowedHook();
    return !hook || hook();
}

namespace {
std::function<bool(const std::string&, const std::string&)>& renameHook() {
    static std::function<bool(const std::string&, const std::string&)> hook;
    return hook;
}
} // namespace

void mSetProjManRenameWorksheetHook(std::function<bool(const std::string&, const std::string&)> hook) {
    renameHook() = std::move(hook);
}

bool mProjManRenameWorksheet(const std::string& oldTitle, const std::string& newTitle) {
    const auto& hook = renameHook();
    return hook ? hook(oldTitle, newTitle) : mRenameWorksheetTitle(oldTitle, newTitle, true);
}

namespace {
std::function<bool(const std::string&)>& editorHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}
std::function<UINT4()>& sessionFrameSource() {
    static std::function<UINT4()> source;
    return source;
}
std::function<UINT4()>& dataFrameSource() {
    static std::function<UINT4()> source;
    return source;
}
} // namespace

void mSetProjManCommandLineEditorHook(std::function<bool(const std::string&)> hook) {
    editorHook() = std::move(hook);
}

bool mProjManShowCommandLineEditor(const std::string& text) {
    return editorHook() ? editorHook()(text) : false;
}

void mSetProjManSessionFrameSource(std::function<UINT4()> source) {
    sessionFrameSource() = std::move(source);
}

UINT4 mProjManSessionFrame() {
    return sessionFrameSource() ? sessionFrameSource()() : 0;
}

void mSetProjManDataFrameSource(std::function<UINT4()> source) {
    dataFrameSource() = std::move(source);
}

UINT4 mProjManDataFrame() {
    return dataFrameSource() ? dataFrameSource()() : 0;
}

void mProjManBringWorksheetWindowToFront(OwnerId owner, bool flash) {
    // The data window's own frame is kept by the worksheet windows: it is restored there, and
    // the window model's frame of the data windows, which it now stands for, is placed.
    if (mIsFrameIconic(owner))
        mRequestFrameShow(owner, FrameShow::Normal);
    const UINT4 frame = mProjManDataFrame();
    if (frame == 0 || !host::isWindow(frame)) {
        mActivateWorksheetFrame(owner);
        return;
    }
    mSetActiveWorksheetFrame(owner);
    if (flash) {
        mPlaceWindowInFront(frame);
        return;
    }
    const host::Rect r = host::windowRect(frame);
    mPlaceWindow(frame, 0, r.left, r.top, r.width(), r.height(), false);
}
