// The Worksheets folder's list pane: the open worksheets' titles in the worksheet set's order,
// the current worksheet's row with its own image.
#include "base/assert.h"
#include "base/cmstring.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_list_functions.h"
#include "files/projman/projman_list_pane.h"
#include "host/win/common_controls.h"
#include "host/win/list_control.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {
// Room beside the widest title for the row's image and its gap.
constexpr INT4 kImageRoom = 31;
} // namespace

void CmProjManWorksheets::mShowInListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    mListReset(list);
    mListSetViewType(list, 2);
    host::listSetImageList(list, host::createImageList(16, 16, 11, 0xFF0000));
    mFillListPane(pane);
}

void CmProjManWorksheets::mLeaveListPane(CmProjManListView*) {
    m_pvcmSheets.reset();
}

void CmProjManWorksheets::mFillListPane(CmProjManListView* pane) {
    const UINT4 list = pane->mGetControl();
    host::listSetRedraw(list, false);
    m_pvcmSheets = std::make_unique<std::vector<OwnerId>>();
    std::size_t widest = 0;
    INT4 context = 0;
    const INT4 count = mGetWorkBook().mGetCount();
    INT4 visited = 0;
    for (CmWorksheet* w = mGetWorkBook().mGetNext(&context, true); w != nullptr && visited++ < count;
         w = mGetWorkBook().mGetNext(&context, false)) {
        // A worksheet being closed has lost its item already but is still in the set while
        // its close is told.
        if (mFindItem(w->mGetOwner()) == nullptr)
            continue;
        m_pvcmSheets->push_back(w->mGetOwner());
        widest = std::max(widest, w->mGetTitle().str().size());
    }
    // The one column of the view is as wide as the widest title in the list's font.
    const INT4 width = static_cast<INT4>(widest) * g_i4AvgCharWidth + kImageRoom;
    if (host::listColumnCount(list) == 0)
        host::listInsertColumn(list, 0, "", width, 0);
    else
        host::listSetColumnWidth(list, 0, width);
    mListFinishFill(list, static_cast<INT4>(m_pvcmSheets->size()), false);
}

void CmProjManWorksheets::mGetListText(INT4 row, INT4 column, std::string& text) {
    text.clear();
    if (column != 0) {
        mAssert("i4Column == 0", "ProjManWorksheets", __LINE__);
        return;
    }
    if (!m_pvcmSheets || row < 0 || row >= static_cast<INT4>(m_pvcmSheets->size()))
        return;
    if (const CmWorksheet* w = mFindWorksheet((*m_pvcmSheets)[static_cast<std::size_t>(row)]))
        text = w->mGetTitle().str();
}

INT4 CmProjManWorksheets::mGetListImage(INT4 row) {
    if (!m_pvcmSheets || row < 0 || row >= static_cast<INT4>(m_pvcmSheets->size()))
        return 0;
    const CmWorksheet* current = mGetCurrentWorksheet();
    const bool isCurrent = current != nullptr &&
                           current->mGetOwner() == (*m_pvcmSheets)[static_cast<std::size_t>(row)] &&
                           !mCIsTempCurrentWorksheet();
    return isCurrent ? 2 : 0;
}
