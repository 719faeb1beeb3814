// The list pane: the right-hand pane of the project manager while the selected item shows its
// contents as rows. The pane holds no rows: the item it is bound to (the shown item) sets the
// columns and the row count and answers each cell's text and image; the user's actions on the
// selected rows go to that item with the selection (rows in ascending order and the first).
#pragma once
#include "base/types.h"
#include "files/projman/projman_hint.h"
#include "host/win/window.h"

#include <string>
#include <vector>

class CmProjManItem;
namespace host::app {
struct CommandUI;
}

class CmProjManListView : public CmProjManPane {
public:
    // The list control as child `id` of `parent`, in list view with label editing, owner data and
    // headers that do not sort; the pane receives the hints of the project manager.
    CmProjManListView(UINT4 parent, UINT4 id, const host::Rect& rect);
    ~CmProjManListView() override;
    CmProjManListView(const CmProjManListView&) = delete;
    CmProjManListView& operator=(const CmProjManListView&) = delete;

    UINT4 mGetControl() const { return m_control; }
    CmProjManItem* mGetShownItem() const { return m_pcmItem; }
    void mOnUpdate(const CmProjManHint& hint) override;
    void mForgetItem(CmProjManItem* item) {
        if (m_pcmItem == item)
            m_pcmItem = nullptr;
    }

    // The selected rows' text as the shown item gives it; false when it gives none.
    bool mGetSelectedText(std::string& text);
    // The last row gets the focus and is selected (End, then Ctrl+Space).
    void mSelectLastRow();
    // The selection list: selected rows in ascending order and the first of them (-1: none).
    void mGetSelection(std::vector<INT4>& rows, INT4& first) const;
    // Commands and their update handlers; false when the pane does not handle the id.
    bool mOnCommand(UINT4 id);
    bool mOnUpdateCommand(UINT4 id, host::app::CommandUI& ui);
    // The context menu at the screen point (x < 1: from the keyboard).
    void mShowContextMenu(INT4 x, INT4 y);

private:
    host::LRESULT mWindowProc(const host::Message& message);
    host::LRESULT mOnNotify(void* header);
    void mOnEnterOrDoubleClick();

    UINT4 m_control = 0;
    CmProjManItem* m_pcmItem = nullptr;
};
