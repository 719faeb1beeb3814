#include "files/projman/projman_list_functions.h"

#include "base/assert.h"
#include "files/projman/projman_tree.h"
#include "host/win/accel.h"
#include "host/win/list_control.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"
#include "host/win/splitter.h"
#include "numeric/numeric_helpers.h"

INT4 g_i4AvgCharWidth = 7;

INT4 mWidthToPixels(INT4 width) {
    return static_cast<INT4>(mRound(static_cast<double>(width) * g_i4AvgCharWidth / 10.0));
}

INT4 mPixelsToWidth(INT4 pixels) {
    const INT4 average = g_i4AvgCharWidth > 0 ? g_i4AvgCharWidth : 1;
    return static_cast<INT4>(mRound(static_cast<double>(pixels) * 10.0 / average));
}

void mListReset(UINT4 list) {
    host::listDeleteAllRows(list);
    while (host::listColumnCount(list) > 0)
        host::listDeleteColumn(list, 0);
    mListSetViewType(list, 1);
    mListSetEditLabels(list, true);
    const host::ImageListHandle images = host::listSetImageList(list, 0);
    if (images != 0)
        host::destroyImageList(images);
}

void mListSetViewType(UINT4 list, INT4 type) {
    if (type < 0 || type > 3) {
        mAssert("(lViewType == LVS_ICON) || (lViewType == LVS_LIST) || (lViewType == LVS_REPORT) || "
                "(lViewType == LVS_SMALLICON)",
                "ProjManView", __LINE__);
        return;
    }
    host::setWindowStyle(list, (host::windowStyle(list) & ~host::LVS_TYPEMASK) | static_cast<UINT4>(type));
}

void mListSetEditLabels(UINT4 list, bool on) {
    const UINT4 style = host::windowStyle(list);
    host::setWindowStyle(list, on ? style | host::LVS_EDITLABELS : style & ~host::LVS_EDITLABELS);
}

INT4 mListInsertColumn(UINT4 list, INT4 index, const std::string& title, const INT4* widths) {
    return host::listInsertColumn(list, index, title, mWidthToPixels(widths[index]), index);
}

void mListGetColumnWidths(UINT4 list, INT4 n, INT4* widths) {
    for (INT4 i = 0; i < n; ++i)
        widths[i] = mPixelsToWidth(host::listColumnWidth(list, i));
}

void mListPaneGetColumnWidths(CmProjManTreeView* tree, INT4 n, INT4* widths) {
    if (tree == nullptr)
        return;
    mListGetColumnWidths(host::splitterPane(host::parentWindow(tree->mGetControl()), 0, 1), n, widths);
}

void mListFinishFill(UINT4 list, INT4 rows, bool showLast) {
    host::listSetRowCount(list, rows);
    if (showLast)
        host::listEnsureVisible(list, rows - 1);
    const INT4 top = host::listTopIndex(list);
    host::listRedrawRows(list, top, top + host::listRowsPerPage(list) - 1);
    host::listSetRedraw(list, true);
    if (host::listFocusedRow(list) < 0) {
        host::sendMessage(list, host::WM_KEYDOWN, host::VK_HOME, 0);
        mListSendKey(list, host::VK_HOME, false, false);
        mListSendCtrlSpace(list);
    }
    host::listUpdateWindow(list);
}

INT4 mListFirstSelected(UINT4 list) {
    return host::listNextRow(list, -1, host::LVIS_SELECTED);
}

INT4 mListNextSelected(UINT4 list, INT4 row) {
    return host::listNextRow(list, row, host::LVIS_SELECTED);
}

void mListGetSelection(UINT4 list, std::vector<INT4>& rows, INT4& first) {
    rows.clear();
    for (INT4 row = mListFirstSelected(list); row >= 0; row = mListNextSelected(list, row))
        rows.push_back(row);
    first = rows.empty() ? -1 : rows.front();
}

void mListGetSelectedObjects(const std::vector<INT4>& rowTable, const std::vector<INT4>& rows, INT4 row,
                             std::vector<INT4>& objects, INT4& object) {
    const auto entry = [&rowTable](INT4 r) {
        return r >= 0 && static_cast<std::size_t>(r) < rowTable.size() ? rowTable[static_cast<std::size_t>(r)]
                                                                       : -1;
    };
    objects.clear();
    for (const INT4 r : rows)
        objects.push_back(entry(r));
    if (row >= 0)
        object = entry(row);
    else if (!objects.empty())
        object = objects.front();
}

void mListSendKey(UINT4 window, UINT4 key, bool ctrl, bool shift) {
    const bool ctrlWas = host::isKeyDown(host::VK_CONTROL), shiftWas = host::isKeyDown(host::VK_SHIFT);
    host::setKeyDown(host::VK_CONTROL, ctrl);
    host::setKeyDown(host::VK_SHIFT, shift);
    host::sendMessage(window, host::WM_KEYDOWN, key, 0);
    host::setKeyDown(host::VK_CONTROL, ctrlWas);
    host::setKeyDown(host::VK_SHIFT, shiftWas);
}

void mListSendCtrlSpace(UINT4 window) {
    mListSendKey(window, host::VK_SPACE, true, false);
}

void mGetNodeText(CmProjManTreeView* tree, ProjManNode node, std::string& text) {
    text = tree != nullptr ? tree->mGetNodeText(node) : std::string();
    if (text.size() > 256)
        text.resize(256);
}

void mShowPopupMenu(UINT4 menuId, INT4 position, INT4 x, INT4 y) {
    const host::MenuHandle menu = mLoadProjManMenu(menuId);
    if (menu == 0)
        return;
    const host::MenuHandle popup = position >= 0 ? host::subMenu(menu, position) : 0;
    if (popup != 0)
        host::trackPopupMenu(popup, host::TPM_LEFTALIGN | host::TPM_RIGHTBUTTON, x, y, host::mainWindow());
    host::destroyMenu(menu);
}
