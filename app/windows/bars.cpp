#include "app/windows/bars.h"

#include "app/windows/application_object.h"
#include "app/windows/main_frame.h"
#include "app/windows/platform_helpers.h"
#include "app/windows/shell_links.h"
#include "base/assert.h"
#include "base/cmstring.h"
#include "base/resource_text.h"
#include "host/progress/progress_control.h"
#include "host/win/bars.h"
#include "messages/message_ids.h"

using namespace host;

CmStatusbar& CmStatusbar::mInstance() {
    static CmStatusbar bar;
    return bar;
}

ClockSource& mStatusClock() {
    static ClockSource clock;
    return clock;
}

std::string mFormatClock(int hour, int minute, bool twelveHour) {
    std::string clock = std::to_string(twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour);
    clock += minute < 10 ? ":0" : ":";
    clock += std::to_string(minute);
    if (twelveHour)
        clock += hour < 12 ? " AM" : " PM";
    return clock;
}

void CmStatusbar::mSetupPanes(WindowId bar) {
    if (bar != 0)
        m_bar = bar;
    setStatusPanes(m_bar, {{0, 0, "", false},
                           {6088, barTextWidth(mStringText(5088)) + 2, mStringText(6088), false},
                           {6087, barTextWidth(mStringText(5188)) + 2, mStringText(6087), false},
                           {6086, 70, mStringText(6086), false}});
    mSetMessage(mStringText(STR_WELCOME), STR_WELCOME);
    setStatusPaneText(m_bar, 0, m_message);
    mUpdateClock();
}

void CmStatusbar::mSetMessage(const std::string& message, UINT4 id) {
    m_message = message;
    m_messageId = id;
}

void CmStatusbar::mUpdateClock() {
    const ClockSource& c = mStatusClock();
    setStatusPaneText(m_bar, 3, mFormatClock(c.hour, c.minute, c.twelveHour));
}

void CmStatusbar::mIdleUpdate() {
    CmApplication* app = mGetApplication();
    if (!app || !app->m_bSessionRunning || !isWindowShown(m_bar))
        return;
    if (m_message.empty() || m_message == " ")
        m_message = "Current Worksheet: " + mShellLinks().currentWorksheetName();
    setStatusPaneText(m_bar, 0, m_message);
    std::string editing = "    ";
    if (mIsSessionActive())
        editing = mStringText(mShellLinks().sessionReadOnly() ? 5088 : 5178);
    setStatusPaneText(m_bar, 1, editing);
    std::string mode = "    ";
    if (mIsGraphActive()) {
        static const int modeText[] = {5179, 5180, 5187, 5188};
        INT4 m = mShellLinks().currentGraph().mode;
        if (m >= 0 && m <= 3)
            mode = mStringText(modeText[m]);
    }
    setStatusPaneText(m_bar, 2, mode);
}

namespace {
bool showBar(WindowId bar, bool show, bool layout) {
    if (bar == 0 || !isWindow(bar))
        return false;
    showWindow(bar, show);
    if (layout)
        if (CMainFrame* frame = mGetMainFrame())
            frame->mLayoutToolbar(-1);
    return true;
}
WindowId barOf(WindowId CMainFrame::*member) {
    CMainFrame* frame = mGetMainFrame();
    return frame ? frame->*member : 0;
}
} // namespace

bool mUpdateToolbar(INT4 kind) {
    CMainFrame* frame = mGetMainFrame();
    if (frame == nullptr)
        return false;
    frame->mLayoutToolbar(kind);
    return true;
}

bool mShowMainToolbar(bool show) {
    return showBar(barOf(&CMainFrame::m_mainToolbar), show, true);
}
bool mShowProjManToolbar(bool show) {
    return showBar(barOf(&CMainFrame::m_projManToolbar), show, true);
}
bool mShowStatusBar(bool show) {
    return showBar(barOf(&CMainFrame::m_statusBar), show, false);
}
bool mIsMainToolbarVisible() {
    return isWindowShown(barOf(&CMainFrame::m_mainToolbar));
}
bool mIsProjManToolbarVisible() {
    return isWindowShown(barOf(&CMainFrame::m_projManToolbar));
}
bool mIsStatusBarVisible() {
    return isWindowShown(barOf(&CMainFrame::m_statusBar));
}

void mRefreshToolbarButtons() {
    CmApplication* app = mGetApplication();
    if (!app)
        return;
    for (WindowId bar : {barOf(&CMainFrame::m_mainToolbar), barOf(&CMainFrame::m_projManToolbar)}) {
        if (!isWindowShown(bar))
            continue;
        for (const ToolbarButton& b : toolbarButtons(bar))
            if (!b.isSeparator()) {
                app::CommandUI ui = app->commandState(b.command);
                setToolbarButtonState(bar, b.command, ui.enabled, ui.check != 0);
            }
    }
}

CmStatusProgressBar::CmStatusProgressBar() {
    mSetParent(CmStatusbar::mInstance().mGetWindow());
}

CmStatusProgressBar::~CmStatusProgressBar() {
    if (mGetWindow() != 0)
        CmStatusbar::mInstance().mSetupPanes();
}

bool CmStatusProgressBar::mCreate() {
    WindowId bar = CmStatusbar::mInstance().mGetWindow();
    if (!isWindow(bar))
        return mAssert("false", "Statusbar_w", __LINE__);
    mSetParent(bar);
    m_labelWidth = barTextWidth(m_label);
    setStatusPanes(bar, {{0, m_labelWidth, m_label, true}});
    mSetLeft(m_labelWidth);
    mSetTop(4);
    return CmProgressBar::mCreate();
}

void CmStatusProgressBar::mSetLabel(const std::string& label, UINT4 id) {
    WindowId bar = CmStatusbar::mInstance().mGetWindow();
    m_label = label;
    m_labelId = id;
    if (!isWindow(bar)) {
        mAssert("false", "Statusbar_w", __LINE__);
        return;
    }
    int32_t width = barTextWidth(label);
    setStatusPanes(bar, {{0, width, label, true}});
    if (width > m_labelWidth) {
        m_labelWidth = width;
        mSetLeft(width);
        moveProgressControl(mGetWindow(), width, 4);
    }
}

void mResetStatusbar() {
    CmStatusbar::mInstance() = CmStatusbar{};
    mStatusClock() = ClockSource{};
}
