#include "app/startup/app_object.h"

#include "app/preferences/pref_general.h"
#include "app/preferences/pref_window_layout.h"
#include "app/preferences/preference_pages.h"
#include "app/session/command_prompt.h"
#include "app/startup/addins.h"
#include "app/startup/app_object_fp.h"
#include "app/startup/app_startup.h"
#include "app/startup/file_registration.h"
#include "app/startup/restart_confirm.h"
#include "app/windows/bars.h"
#include "app/windows/data_window_clipboard.h"
#include "app/windows/data_window_commands.h"
#include "app/windows/lucidora.h"
#include "app/windows/main_frame.h"
#include "app/windows/menu_resources.h"
#include "app/windows/menus.h"
#include "app/windows/print_mode.h"
#include "app/windows/projman_window.h"
#include "app/windows/session_search_dialogs.h"
#include "app/windows/session_view.h"
#include "app/windows/shell_links.h"
#include "base/cmstring.h"
#include "files/dialogs/data_find_dialogs.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_notify.h"
#include "files/projman/projman_tree.h"
#include "files/projman/report_view.h"
#include "host/win/message_queue.h"
#include "host/win/window.h"
#include "worksheet/window/find_replace_access.h"
#include "worksheet/window/frame_requests.h"
#include "worksheet/workbook.h"

namespace {

std::unique_ptr<CmApplication> s_app;
// Set until the main timer has been started in this run.
bool s_mainTimerPending = true;

// A view of one kind; the windows of the other subsystems derive their own views later.
class ShellView : public host::app::View {
public:
    explicit ShellView(int kind) {
        setKindTag(kind);
        if (kind != kViewWorksheet)
            return;
        // The data window's Print Window: the current worksheet's cells as text.
        onCommand(41020, [](uint32_t) { mPrintDataWindow(); });
        onUpdate(41020, [](host::app::CommandUI& ui) {
            std::string label = CmString(5237).str();
            mProcessMenuItemText(label);
            ui.setText(label);
            ui.enable(mGetCurrentWorksheet() != nullptr);
        });
        // Insert Cells, Rows and Columns, Move Columns, Clear Cells, Next and Previous Brushed Row, Go To.
        for (uint32_t id : kDataWindowEditCommands) {
            onCommand(id, mDataWindowEditCommand);
            onUpdate(id, mDataWindowEditUpdate);
        }
        // The Edit menu's Copy, Cut, Paste and Select All on the selected cells.
        for (uint32_t id : {57634u, 57635u, 57637u, 57642u}) {
            onCommand(id, mDataWindowClipboardCommand);
            onUpdate(id, mDataWindowClipboardUpdate);
        }
        // Find, Replace and Find Next over the current worksheet's cells.
        onCommand(46120, [](uint32_t) { mOpenDataFindDialog(); });
        onCommand(46125, [](uint32_t) { mOpenDataReplaceDialog(); });
        onCommand(46073, [](uint32_t) {
            if (CmWorksheetView* data = mGetCurrentWorksheetWnd())
                mTakeFindNextFlag(data);
            mDataFindNext();
        });
        for (uint32_t id : {46120u, 46125u})
            onUpdate(id, [](host::app::CommandUI& ui) { ui.enable(mGetCurrentWorksheet() != nullptr); });
        onUpdate(46073, [](host::app::CommandUI& ui) {
            ui.enable(mGetCurrentWorksheet() != nullptr && mDataFindNextAvailable() &&
                      mDataFindDialog() == 0);
        });
    }
};

host::app::DocTemplateClasses classesFor(int kind, bool childFrame) {
    host::app::DocTemplateClasses c;
    c.document = [] { return std::make_unique<host::app::Document>(); };
    if (childFrame)
        c.frame = [] { return host::app::makeWnd<CChildFrame>(); };
    else
        c.frame = [] { return host::app::makeWnd<host::app::FrameWnd>(); };
    c.view = [kind] { return host::app::makeWnd<ShellView>(kind); };
    return c;
}

// The report's one window: its view edits the report document's rich text.
host::app::DocTemplateClasses reportClasses() {
    host::app::DocTemplateClasses c = classesFor(kViewReport, false);
    c.view = [] { return host::app::makeWnd<CmReportView>(); };
    return c;
}

// The session window's document, frame and view.
host::app::DocTemplateClasses sessionClasses() {
    host::app::DocTemplateClasses c;
    c.document = [] { return std::make_unique<CmSessionDoc>(); };
    c.frame = [] { return host::app::makeWnd<CmSessionFrame>(); };
    c.view = [] { return host::app::makeWnd<CmSessionView>(); };
    return c;
}

host::WindowId frameWindow(const host::app::View* view) {
    return view != nullptr && view->frame() != nullptr ? view->frame()->window() : 0;
}

// Places a window by the window layout preferences; a window made hidden stays hidden.
void placeWindow(INT4 kind, host::WindowId window) {
    if (window == 0)
        return;
    const bool shown = host::isWindowShown(window);
    mSetWindowKind(kind);
    mRestoreWindowPlacement(window);
    if (!shown)
        host::showWindow(window, false);
}

// The project manager's frame and the view that routes commands to its panes.
host::app::DocTemplateClasses projManClasses() {
    host::app::DocTemplateClasses c;
    c.document = [] { return std::make_unique<host::app::Document>(); };
    c.frame = [] { return host::app::makeWnd<CmProjManChildFrame>(); };
    c.view = [] { return host::app::makeWnd<CmProjManView>(); };
    return c;
}

// The application object of the start-up: it makes the windows and answers, for the rooms below
// it, with the session's, the preferences' and the start-up's own functions.
class StartupApplication final : public CmApplication {
public:
    bool mCreateWindows() override;
    host::app::View* mOpenWorksheetWindow() override;
    host::app::View* mOpenGraphWindow() override;

    void mSetupFrameCommands(CMainFrame& frame) override { frame.mSetupCommands(); }
    void mSetPromptText(const std::string& text, UINT4 id) override { mCommandPrompt().mSetText(text, id); }
    bool mDispatchAddInCommand(UINT4 id) override { return ::mDispatchAddInCommand(id); }
    void mInstallFloatingPointHandler() override { ::mInstallFloatingPointHandler(); }
    bool mIsPrintMode() override { return ::mIsPrintMode(); }
    bool mLaunchBrowser(const std::string& address) override { return ::mLaunchBrowser(address); }
    void mStartMainTimer() override { ::mStartMainTimer(); }
    bool mConfirmEngineRestart() override { return ::mConfirmEngineRestart(); }
    bool mShowRecentFiles() override { return mGetShowRecentFiles(); }
    bool mUseAllColumns() override { return mCurrentWorksheetUsesAllColumns(); }
    void mSetUseAllColumns(bool on) override { mSetCurrentWorksheetUsesAllColumns(on); }
    bool mSavedWindowPlacement(int kind, host::Rect& rect) override {
        return ::mSavedWindowPlacement(kind, rect);
    }
};

} // namespace

bool StartupApplication::mCreateWindows() {
    using host::app::DocTemplate;
    m_pSessionTemplate = addDocTemplate(std::make_unique<DocTemplate>(
        14012, "\nSession\nSession\nKsx Session Files (*.ksa)\n.ksa\nKsx.Document\nKsx Session", true,
        sessionClasses()));
    m_pProjManTemplate = addDocTemplate(std::make_unique<DocTemplate>(14011, "", true, projManClasses()));
    m_pReportTemplate = addDocTemplate(std::make_unique<DocTemplate>(
        14001, "\nKsx\nKsx\nKestrix Files (*.ksa)\n.ksa\nKsx.Document\nKestrix Document", false,
        reportClasses()));
    m_pGraphTemplate = addDocTemplate(std::make_unique<DocTemplate>(
        14013, "\nGraph\nGraph\nKsx Graph Files (*.ksa)\n.ksa\nKsx.Document\nKsx Graph", true,
        classesFor(kViewGraph, true)));
    m_pWorksheetTemplate = addDocTemplate(std::make_unique<DocTemplate>(
        14008,
        "\nWorksheet \nWorksheet \nKsx Worksheet Files (*.ksw)\n.ksw\nKsxWorksheet.Document\nKsx Worksheet",
        true, classesFor(kViewWorksheet, true)));

    auto* frame = host::app::makeWnd<CMainFrame>();
    if (!frame->mCreate())
        return false;
    setMainFrame(frame);
    placeWindow(kPlaceFrame, frame->window());
    const int ids[5] = {5209, 5205, 5206, 5208, 5242};
    for (int i = 0; i < 5; ++i)
        m_menus[i] = mLoadMenuResource(static_cast<UINT4>(ids[i]));

    host::WindowId client = frame->mdiClient();
    if (auto* doc = m_pSessionTemplate->openDocumentFile(nullptr, true, client)) {
        m_pSessionView = doc->firstView();
        placeWindow(kPlaceSession, frameWindow(m_pSessionView));
    }
    if (auto* doc = m_pProjManTemplate->openDocumentFile(nullptr, true, client)) {
        m_pProjManView = doc->firstView();
        placeWindow(kPlaceProjMan, frameWindow(m_pProjManView));
        // The project manager's tree and its items exist from here on; hints reach them.
        mProjManTree();
        mProjManSetExists(true);
    }
    if (auto* doc = m_pReportTemplate->openDocumentFile(nullptr, false, 0))
        m_pReportView = doc->firstView();
    // The project manager's splitter with its tree and right-hand pane fills its child frame; the
    // report pad's view moves into it while the report pad is selected.
    if (m_pProjManView != nullptr && m_pProjManView->frame() != nullptr) {
        mSetProjManReportWindowSource([] {
            CmApplication* app = mGetApplication();
            return app != nullptr && app->m_pReportView != nullptr ? app->m_pReportView->window() : 0u;
        });
        mCreateProjManFrame(m_pProjManView->frame()->window());
    }
    if (auto* doc = m_pWorksheetTemplate->openDocumentFile(nullptr, false, client)) {
        m_pWorksheetView = doc->firstView();
        placeWindow(kPlaceData, frameWindow(m_pWorksheetView));
    }
    mSetWindowKind(kPlaceData);
    return true;
}

host::app::View* StartupApplication::mOpenWorksheetWindow() {
    CMainFrame* frame = mGetMainFrame();
    auto* doc = m_pWorksheetTemplate->openDocumentFile(nullptr, true, frame ? frame->mdiClient() : 0);
    if (!doc)
        return nullptr;
    m_pWorksheetView = doc->firstView();
    return m_pWorksheetView;
}

host::app::View* StartupApplication::mOpenGraphWindow() {
    CMainFrame* frame = mGetMainFrame();
    auto* doc = m_pGraphTemplate->openDocumentFile(nullptr, true, frame ? frame->mdiClient() : 0);
    return doc ? doc->firstView() : nullptr;
}

CmApplication& mCreateApplication() {
    s_app = std::make_unique<StartupApplication>();
    return *s_app;
}

void mPostCloseMain() {
    if (CMainFrame* frame = mGetMainFrame())
        host::postMessage(frame->window(), WM_KSX_SESSION_ENDED, 0, 0);
}

void mStartMainTimer() {
    if (!s_mainTimerPending)
        return;
    s_mainTimerPending = false;
    CMainFrame* frame = mGetMainFrame();
    if (frame == nullptr)
        return;
    if (host::setTimer(frame->window(), kMainTimerId, kMainTimerPeriod) == 0)
        host::postMessage(frame->window(), host::WM_TIMER, kMainTimerId, 0);
}

void mClearWorksheetTitleMarks() {
    CmApplication* app = mGetApplication();
    if (app == nullptr || app->m_pWorksheetTemplate == nullptr)
        return;
    for (const auto& doc : app->m_pWorksheetTemplate->documents()) {
        const std::string& title = doc->title();
        const std::size_t mark = title.find(" ***");
        if (mark == std::string::npos)
            continue;
        const std::string plain = title.substr(0, mark);
        doc->setTitle(plain);
        if (host::app::View* view = doc->firstView())
            host::setWindowText(view->window(), plain);
    }
}

void mResetAppWindows() {
    mDestroyProjManFrame();
    mResetCommandPrompt();
    mResetSessionSearchDialogs();
    mResetLucidora();
    g_hSessionAccel = 0;
    s_app.reset();
    host::app::resetWnds();
    host::resetWindowModel();
    mResetShellLinks();
    mResetMenuState();
    mResetStatusbar();
    mLastDialogCommand() = -1;
    s_mainTimerPending = true;
}
