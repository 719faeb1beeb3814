// The place of a dialog on the screen, kept in the program's INI file between showings: section
// "Position Of" followed by a blank and the dialog's caption, keys "left", "top", "right" and
// "bottom". One object serves one showing of its dialog.
#pragma once
#include "host/win/window.h"

#include <string>

class CmDlgPosition {
public:
    virtual ~CmDlgPosition() = default;
    // Puts the dialog where it was last kept, when a place is kept (not all four keys 0) and it
    // lies at least partly on the screen; otherwise the dialog stays where it was made.
    virtual void mRestore(host::WindowId window);
    // Keeps the dialog's present place.
    virtual void mSave();

private:
    std::string section() const;
    host::WindowId m_window = 0;
};
