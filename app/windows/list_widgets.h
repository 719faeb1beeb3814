// Two list boxes with four buttons between them: an available list on the left and a chosen list
// on the right; ">" moves the selected available items over, ">>" all of them, "<" and "<<" move
// back. Both lists always show their items in the order of the caller's item table, whose
// chosen flags the caller reads when the user confirms.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <cstdint>
#include <memory>
#include <vector>

// One item of the caller's table: the shown text (at most 39 characters and the terminator) and
// whether it is in the chosen list.
struct ListWidgetItem {
    char text[40];
    uint8_t chosen;
};
static_assert(sizeof(ListWidgetItem) == 41);

// One list-box control.
class CmListWidget {
public:
    explicit CmListWidget(host::WindowId list);
    bool mIsMultiSelect() const;
    void mSetRedraw(bool on);
    INT4 mGetListItemCt() const;
    void mRemoveAll();
    // The selected indices, ascending (a single-selection list: its current item).
    INT4 mGetSelectedItems(std::vector<INT4>& items) const;
    bool mInsertItem(INT4 index, const char* text);
    // Deletes the item and keeps something selected near where it was.
    bool mDeleteItem(INT4 index);
    // Selects first..last (last -1: to the end); a single-selection list makes first current.
    bool mSelectRange(INT4 first, INT4 last);
    void mDeselectAll();
    bool mIsValid() const { return m_valid != 0; }
    bool mRedrawOn() const { return m_redraw; }

private:
    host::WindowId m_dialog = 0;
    UINT4 m_id = 0;
    INT4 m_valid = 0;
    bool m_redraw = true;
};

class CmDualListWidget {
public:
    void mAttach(host::WindowId dialog, UINT4 availableId, UINT4 chosenId, UINT4 moveId, UINT4 moveAllId,
                 UINT4 backId, UINT4 backAllId);
    // Takes the caller's table (not owned) and fills both lists; false when the lists are not there.
    bool mSetItems(INT4 count, ListWidgetItem* items);
    void mFillLists();
    void mMoveSelectedToChosen();
    void mMoveSelectedToAvailable();
    void mMoveAllToChosen();
    void mMoveAllToAvailable();
    void mRelease();
    bool mIsBound() const { return m_bound; }

private:
    void moveSelected(CmListWidget& from, CmListWidget& to, uint8_t toFlag);
    void updateButtons();
    void selectFirstItems();

    bool m_bound = false;
    std::unique_ptr<CmListWidget> m_available, m_chosen;
    ListWidgetItem* m_items = nullptr;
    INT4 m_count = 0;
    host::WindowId m_dialog = 0, m_chosenWindow = 0, m_availableWindow = 0;
    UINT4 m_availableId = 0, m_chosenId = 0, m_moveId = 0, m_moveAllId = 0, m_backId = 0, m_backAllId = 0;
};
