// The status bar of the main frame (message pane, editing state, graph mode and clock), the
// display of progress in the status bar, and showing or hiding the bars.
#pragma once
#include "base/progress.h"
#include "base/types.h"
#include "host/win/window.h"

#include <string>

class CmStatusbar {
public:
    static CmStatusbar& mInstance();
    // Sets the four panes on `bar` (or on the bar it was set up on before), the welcome message
    // and the clock.
    void mSetupPanes(host::WindowId bar = 0);
    void mSetMessage(const std::string& text, UINT4 id);
    const std::string& mGetMessage() const { return m_message; }
    // Pane 6086: "H:MM AM/PM" with a 12-hour clock, else "H:MM".
    void mUpdateClock();
    // The idle update: message pane, editing state and graph mode.
    void mIdleUpdate();
    host::WindowId mGetWindow() const { return m_bar; }

private:
    host::WindowId m_bar = 0;
    std::string m_message;
    UINT4 m_messageId = 0;
};

// The clock of the status bar: hours and minutes of the day, and whether the locale uses a
// 12-hour clock. Tests and the session set them.
struct ClockSource {
    int hour = 0, minute = 0;
    bool twelveHour = true;
};
ClockSource& mStatusClock();
std::string mFormatClock(int hour, int minute, bool twelveHour);

// Lays the main toolbar out for window kind `kind` (-1: the active window's); false without a
// main window. Graph views call it when they become active.
bool mUpdateToolbar(INT4 kind);
bool mShowMainToolbar(bool show);
bool mShowProjManToolbar(bool show);
bool mShowStatusBar(bool show);
bool mIsMainToolbarVisible();
bool mIsProjManToolbarVisible();
bool mIsStatusBarVisible();
// Applies the update rules to the buttons of the visible toolbars.
void mRefreshToolbarButtons();

// Progress shown in the status bar: a label and a progress control to its right.
class CmStatusProgressBar : public CmProgressBar {
public:
    CmStatusProgressBar();
    ~CmStatusProgressBar() override;
    bool mCreate() override;
    void mSetLabel(const std::string& text, UINT4 id);
    const std::string& mGetLabel() const { return m_label; }

private:
    std::string m_label;
    UINT4 m_labelId = 0;
    int32_t m_labelWidth = 0;
};

void mResetStatusbar(); // tests
