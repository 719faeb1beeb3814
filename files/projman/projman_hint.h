// The update hints of the project manager: each notification of the program builds one hint and
// broadcasts it at once to every pane of the project manager document, which act on it by its
// number.
#pragma once
#include "base/types.h"

class CmProjManItem;
class CmWorksheet;
class CmWorkSpace;

struct CmProjManHint {
    INT4 m_i4Hint = 0;
    CmProjManItem* m_pcmPrevItem = nullptr;
    CmProjManItem* m_pcmItem = nullptr;
    const CmWorksheet* m_pcmSheet = nullptr;
    const CmWorksheet* m_pcmOtherSheet = nullptr;
    const CmWorkSpace* m_pcmProject = nullptr;
};

// A pane of the project manager document.
class CmProjManPane {
public:
    virtual ~CmProjManPane() = default;
    virtual void mOnUpdate(const CmProjManHint& hint) = 0;
};

// Panes that get every hint besides the tree pane (the right-hand panes; tests).
void mProjManAddPane(CmProjManPane* pane);
void mProjManRemovePane(CmProjManPane* pane);
// Sends the hint to the tree pane (when it exists) and to every pane, counting it. While the
// project manager is not running only hint 0 reaches the panes.
void mProjManBroadcast(const CmProjManHint& hint);
