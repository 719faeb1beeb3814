// The main frame's command prompt: the text of the Undo entry ("Undo" or "Can't Undo") that the
// toolbar's Undo button shows as its tooltip, set by whichever window owns the undo state (the
// session window, the report pad, the project manager's panes) as its Edit menu is updated.
#pragma once
#include "base/types.h"

#include <string>

class CmCommandPrompt {
public:
    void mSetText(const std::string& text, UINT4 id) {
        m_text = text;
        m_id = id;
    }
    const std::string& mGetText() const { return m_text; }
    UINT4 mGetId() const { return m_id; }

private:
    std::string m_text;
    UINT4 m_id = 0;
};

// The program's prompt.
CmCommandPrompt& mCommandPrompt();
void mResetCommandPrompt();
