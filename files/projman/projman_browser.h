// The browse arrangement's state: which item is browsed (its window shown beside the project
// manager), the placements of both windows before browsing began, the tree pane's width then,
// and the browsed window's place in the z-order as read from a project. Saved as the browse
// record of "ProjmanSettings" and under three keys of the INI section "ProjectManager".
#pragma once
#include "base/persist.h"
#include "base/types.h"
#include "services/ini_values.h"

class CmProjManItem;

// The browse record's size.
inline constexpr UINT4 kBrowseRecordSize = 100;

class CmProjManBrowser : public CmPersist {
public:
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;
    void mLoadSettings();
    void mSaveSettings();

    CmProjManItem* mGetBrowsedItem() const { return m_pcmProjManItemBrowsed; }
    // Makes the item the browsed one without moving any window (project and settings reads).
    void mSetBrowsedItem(CmProjManItem* item) { m_pcmProjManItemBrowsed = item; }
    // The browsed item is going away: browsing ends.
    void mForgetItem() { m_pcmProjManItemBrowsed = nullptr; }
    // Turns the z-order position read from a project back into the browsed window's position
    // (no windows here: the position is kept and reported); -1 for none.
    INT4 mFindWindow();
    void mReset();

    IniPlacement m_wpBrowsed;
    IniPlacement m_wpProjMan;
    INT4 m_i4TreeWidth = 0;
    INT4 m_i4BrowsedZOrder = -1;
    // The z-order position of the browsed window when one is shown (-1: none).
    INT4 m_i4BrowsedWindowZOrder = -1;

private:
    CmProjManItem* m_pcmProjManItemBrowsed = nullptr;
};

extern CmProjManBrowser g_cmProjManBrowser;

// Recovers the browsed window after a project was read.
void mProjManFindBrowsedWindow();
