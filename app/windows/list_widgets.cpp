#include "app/windows/list_widgets.h"

#include "base/assert.h"
#include "host/win/dialog.h"

#include <algorithm>

using namespace host;

CmListWidget::CmListWidget(WindowId list) : m_dialog(parentWindow(list)), m_id(controlId(list)), m_valid(1) {}

bool CmListWidget::mIsMultiSelect() const {
    return mIsValid() && listIsMultiSelect(m_dialog, m_id);
}

void CmListWidget::mSetRedraw(bool on) {
    if (mIsValid())
        m_redraw = on;
}

INT4 CmListWidget::mGetListItemCt() const {
    if (!mIsValid())
        return 0;
    return std::max(0, listCount(m_dialog, m_id));
}

void CmListWidget::mRemoveAll() {
    for (INT4 i = mGetListItemCt() - 1; i >= 0; --i)
        mDeleteItem(i);
}

INT4 CmListWidget::mGetSelectedItems(std::vector<INT4>& items) const {
    items.clear();
    if (!mIsValid())
        return 0;
    for (const int i : listSelectedItems(m_dialog, m_id))
        items.push_back(i);
    return static_cast<INT4>(items.size());
}

bool CmListWidget::mInsertItem(INT4 index, const char* text) {
    if (!mIsValid())
        return false;
    if (!(index >= 0 && text != nullptr))
        return mAssert("iIndex >= 0 && pszText", __FILE__, __LINE__);
    const int at = listInsertString(m_dialog, m_id, index, text);
    if (at < 0)
        return false;
    if (!mIsMultiSelect())
        listSetSelection(m_dialog, m_id, at);
    return true;
}

bool CmListWidget::mDeleteItem(INT4 index) {
    if (!mIsValid())
        return false;
    if (!(index >= 0))
        return mAssert("iIndex >= 0", __FILE__, __LINE__);
    const int left = listDeleteString(m_dialog, m_id, index);
    if (left <= 0)
        return left == 0;
    const INT4 keep = std::min<INT4>(index, left - 1);
    if (mIsMultiSelect()) {
        if (listSelectedItems(m_dialog, m_id).empty())
            listSelectItemRange(m_dialog, m_id, keep, keep, true);
    } else if (listSelection(m_dialog, m_id) < 0) {
        listSetSelection(m_dialog, m_id, keep);
    }
    return true;
}

bool CmListWidget::mSelectRange(INT4 first, INT4 last) {
    if (!mIsValid())
        return false;
    if (last == -1)
        last = mGetListItemCt();
    if (!(first >= 0 && last <= mGetListItemCt()))
        return mAssert("iBegin >= 0 && iEnd <= mGetListItemCt( )", __FILE__, __LINE__);
    if (!listSelectItemRange(m_dialog, m_id, first, std::min(last, mGetListItemCt() - 1), true))
        listSetSelection(m_dialog, m_id, first);
    return true;
}

void CmListWidget::mDeselectAll() {
    if (!mIsValid())
        return;
    if (mIsMultiSelect()) {
        if (mGetListItemCt() > 0)
            listSelectItemRange(m_dialog, m_id, 0, mGetListItemCt() - 1, false);
    } else {
        listSetSelection(m_dialog, m_id, 0);
    }
}

void CmDualListWidget::mAttach(WindowId dialog, UINT4 availableId, UINT4 chosenId, UINT4 moveId,
                               UINT4 moveAllId, UINT4 backId, UINT4 backAllId) {
    m_dialog = dialog;
    m_availableId = availableId;
    m_chosenId = chosenId;
    m_moveId = moveId;
    m_moveAllId = moveAllId;
    m_backId = backId;
    m_backAllId = backAllId;
    m_availableWindow = childById(dialog, availableId);
    m_chosenWindow = childById(dialog, chosenId);
    m_bound = false;
    m_available.reset();
    m_chosen.reset();
}

bool CmDualListWidget::mSetItems(INT4 count, ListWidgetItem* items) {
    if (isWindow(m_dialog) && isWindow(m_availableWindow) && isWindow(m_chosenWindow))
        m_bound = true;
    if (!m_bound)
        return false;
    for (auto* list : {&m_available, &m_chosen})
        if (*list)
            (*list)->mRemoveAll();
    m_available = std::make_unique<CmListWidget>(m_availableWindow);
    m_chosen = std::make_unique<CmListWidget>(m_chosenWindow);
    m_items = items;
    m_count = items != nullptr ? std::max<INT4>(count, 0) : 0;
    mFillLists();
    updateButtons();
    selectFirstItems();
    return true;
}

void CmDualListWidget::mFillLists() {
    if (!m_bound)
        return;
    m_available->mSetRedraw(false);
    m_chosen->mSetRedraw(false);
    m_available->mRemoveAll();
    m_chosen->mRemoveAll();
    for (INT4 i = 0; i < m_count; ++i) {
        CmListWidget& list = m_items[i].chosen != 0 ? *m_chosen : *m_available;
        list.mInsertItem(list.mGetListItemCt(), m_items[i].text);
    }
    updateButtons();
    selectFirstItems();
    m_available->mSetRedraw(true);
    m_chosen->mSetRedraw(true);
}

void CmDualListWidget::moveSelected(CmListWidget& from, CmListWidget& to, uint8_t toFlag) {
    std::vector<INT4> selected;
    if (from.mGetSelectedItems(selected) == 0)
        return;
    INT4 cursor = -1, sourcePassed = 0, destinationPassed = 0;
    for (const INT4 s : selected) {
        // Advance to the (s+1)-th source item of the table.
        bool found = false;
        while (++cursor < m_count) {
            const bool inSource = (m_items[cursor].chosen != 0) != (toFlag != 0);
            if (inSource) {
                if (sourcePassed++ == s) {
                    found = true;
                    break;
                }
            } else {
                ++destinationPassed;
            }
        }
        if (!found)
            return; // the table and the list disagree
        m_items[cursor].chosen = toFlag;
        to.mInsertItem(destinationPassed, m_items[cursor].text);
        ++destinationPassed;
    }
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        from.mDeleteItem(*it);
}

void CmDualListWidget::mMoveSelectedToChosen() {
    if (!m_bound)
        return;
    moveSelected(*m_available, *m_chosen, 1);
    updateButtons();
}

void CmDualListWidget::mMoveSelectedToAvailable() {
    if (!m_bound)
        return;
    moveSelected(*m_chosen, *m_available, 0);
    updateButtons();
}

void CmDualListWidget::mMoveAllToChosen() {
    if (!m_bound)
        return;
    m_available->mSetRedraw(false);
    m_chosen->mSetRedraw(false);
    const INT4 n = m_available->mGetListItemCt();
    m_available->mDeselectAll();
    m_chosen->mDeselectAll();
    for (INT4 k = 0; k < n; ++k) {
        if (m_available->mIsMultiSelect())
            m_available->mDeselectAll();
        m_available->mSelectRange(0, 0);
        moveSelected(*m_available, *m_chosen, 1);
    }
    updateButtons();
    selectFirstItems();
    m_available->mSetRedraw(true);
    m_chosen->mSetRedraw(true);
}

void CmDualListWidget::mMoveAllToAvailable() {
    if (!m_bound)
        return;
    m_available->mSetRedraw(false);
    m_chosen->mSetRedraw(false);
    const INT4 n = m_chosen->mGetListItemCt();
    m_available->mDeselectAll();
    m_chosen->mDeselectAll();
    for (INT4 k = 0; k < n; ++k) {
        if (m_chosen->mIsMultiSelect())
            m_chosen->mDeselectAll();
        m_chosen->mSelectRange(0, 0);
        moveSelected(*m_chosen, *m_available, 0);
    }
    updateButtons();
    selectFirstItems();
    m_available->mSetRedraw(true);
    m_chosen->mSetRedraw(true);
}

void CmDualListWidget::mRelease() {
    m_available.reset();
    m_chosen.reset();
    m_bound = false;
}

void CmDualListWidget::updateButtons() {
    INT4 chosen = 0, available = 0;
    for (INT4 i = 0; i < m_count; ++i)
        ++(m_items[i].chosen != 0 ? chosen : available);
    auto focusOn = [](std::initializer_list<WindowId> windows) {
        const WindowId focus = focusWindow();
        return std::find(windows.begin(), windows.end(), focus) != windows.end() && focus != 0;
    };
    if (chosen == 0 &&
        focusOn({m_chosenWindow, childById(m_dialog, m_backId), childById(m_dialog, m_backAllId)}))
        setFocus(m_availableWindow);
    enableWindow(childById(m_dialog, m_backId), chosen > 0);
    enableWindow(childById(m_dialog, m_backAllId), chosen > 0);
    if (available == 0 &&
        focusOn({m_availableWindow, childById(m_dialog, m_moveId), childById(m_dialog, m_moveAllId)}))
        setFocus(m_chosenWindow);
    enableWindow(childById(m_dialog, m_moveId), available > 0);
    enableWindow(childById(m_dialog, m_moveAllId), available > 0);
}

void CmDualListWidget::selectFirstItems() {
    for (CmListWidget* list : {m_available.get(), m_chosen.get()})
        if (list != nullptr && list->mGetListItemCt() > 0) {
            if (list->mIsMultiSelect())
                list->mDeselectAll();
            list->mSelectRange(0, 0);
        }
}
