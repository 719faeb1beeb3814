#include "files/projman/report_view.h"

#include "base/assert.h"
#include "files/projman/report_doc.h"
#include "files/workspace/workspace.h"
#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "host/win/file_dialog.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <algorithm>

namespace {

using host::app::CommandUI;

constexpr uint32_t REPORT_VIEW_WM_CONTEXTMENU = 0x007B;

// Function-local so that hooks installed during static initialisation are not lost.
CmReportViewHooks& hooks() {
    static CmReportViewHooks h;
    return h;
}

std::function<host::Rect(std::size_t)>& caretLocator() {
    static std::function<host::Rect(std::size_t)> locator;
    return locator;
}

CmReportView* s_view = nullptr;

std::string text(UINT4 id) {
    std::string s;
    host::loadString(id, s);
    return s;
}

std::string withoutAmpersands(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
    return s;
}

// The report pop-up of the project manager's menu 5220.
host::MenuTemplate reportPopup() {
    const host::MenuTemplate sep{};
    return {"Report",
            0,
            {{"Undo", 40685},
             sep,
             {"Cu&t", 57635},
             {"&Copy", 57634},
             {"&Paste", 57637},
             {"Delete", 40683},
             sep,
             {"Bold", 40667},
             {"Italic", 40668},
             {"Underline", 40670},
             sep,
             {"Align Left", 40671},
             {"Center", 40672},
             {"Align Right", 40673},
             {"Font...", 40674},
             sep,
             {"Copy to Word Processor", 40675},
             {"Move to Word Processor", 40676},
             sep,
             {"Print Report...", 40571},
             {"Save Report As...", 40586}}};
}

} // namespace

void mSetReportViewHooks(CmReportViewHooks newHooks) {
    hooks() = std::move(newHooks);
}

CmReportView* mReportView() {
    return s_view;
}

void CmReportView::mSetCaretLocator(std::function<host::Rect(std::size_t)> locator) {
    caretLocator() = std::move(locator);
}

CmReportView::CmReportView() {
    setKindTag(kReportViewKind);
    s_view = this;
    mControl().setChangeListener([this] { mOnTextChanged(); });
    mRegisterCommands();
}

CmReportView::~CmReportView() {
    if (s_view == this) {
        s_view = nullptr;
        mControl().setChangeListener(nullptr);
    }
}

CmReportDoc& CmReportView::mDoc() const {
    return mGetReportDoc();
}

host::RichTextControl& CmReportView::mControl() const {
    return mGetReportDoc().mControl();
}

void CmReportView::onInitialUpdate() {
    // The view is seen inside the project manager: the main window's caption names that.
    if (document() != nullptr)
        document()->setTitle("Project Manager");
    if (host::isWindow(window()))
        host::setWindowStyle(window(), kReportViewStyle);
    m_wrapToPrinter = true;
    m_margins = host::Rect{1800, 1440, 1800, 1440};
}

void CmReportView::mTypeText(const std::string& typed) {
    mControl().replaceSelection(typed, true, true);
}

void CmReportView::mOnTextChanged() {
    if (!hooks().running || !hooks().running())
        return;
    if (g_pWorkSpace != nullptr)
        g_pWorkSpace->mSetSavedState(false);
    if (m_uTimerID != 0)
        host::killTimer(window(), m_uTimerID);
    m_uTimerID = host::setTimer(window(), kReportTimerId, kReportTimerPeriod);
    if (m_uTimerID != 0)
        m_bPendingUpdate = true;
    else
        mUpdateItems(); // no timer: the update is made at once, so nothing is lost
}

void CmReportView::mUpdateItems() {
    ++m_updates;
}

void CmReportView::mFlushTimer() {
    if (m_uTimerID == 0)
        return;
    host::killTimer(window(), m_uTimerID);
    m_uTimerID = 0;
    if (m_bPendingUpdate)
        mUpdateItems();
    m_bPendingUpdate = false;
}

host::LRESULT CmReportView::windowProc(const host::Message& message) {
    switch (message.message) {
    case host::WM_TIMER:
        if (m_uTimerID != 0 && message.wParam == m_uTimerID) {
            mFlushTimer();
            return 0;
        }
        break;
    case REPORT_VIEW_WM_CONTEXTMENU:
        mShowCaretContextMenu();
        return 0;
    case host::WM_DESTROY:
        // A pending update is made now: closing within a second of an edit loses nothing.
        mFlushTimer();
        if (m_uTimerID != 0)
            mAssert("m_uTimerID == 0", "ReportView", __LINE__);
        break;
    case host::WM_SETFOCUS:
        if (hooks().activated)
            hooks().activated();
        break;
    default:
        break;
    }
    return View::windowProc(message);
}

void CmReportView::mShowCaretContextMenu() {
    const host::WindowId parent = host::parentWindow(window());
    if (parent == 0)
        return;
    host::Rect caret{};
    if (caretLocator())
        caret = caretLocator()(mControl().selectionStart());
    // Just below and right of the caret, in screen terms (the windows' placements added up).
    int32_t x = caret.left + 2, y = caret.top + 2;
    for (host::WindowId w = window(); w != 0; w = host::parentWindow(w)) {
        const host::Rect r = host::windowRect(w);
        x += r.left;
        y += r.top;
    }
    const auto packed = static_cast<host::LPARAM>((static_cast<uint32_t>(y) & 0xFFFF) << 16 |
                                                  (static_cast<uint32_t>(x) & 0xFFFF));
    host::sendMessage(parent, REPORT_VIEW_WM_CONTEXTMENU, static_cast<host::WPARAM>(parent), packed);
}

host::MenuHandle CmReportView::mGetContextMenu(int selectedObjectType) {
    if (selectedObjectType == 3 || selectedObjectType == 4)
        return 0;
    const host::MenuHandle popup = host::buildMenu(reportPopup());
    for (const host::MenuItem& item : host::menuItems(popup)) {
        if (item.isSeparator())
            continue;
        CommandUI ui;
        ui.id = item.id;
        if (!onCmdMsg(item.id, host::app::CmdCode::Update, &ui))
            continue;
        host::enableMenuItem(popup, item.id, 0, ui.enabled);
        host::checkMenuItem(popup, item.id, 0, ui.check != 0, ui.radio);
        if (ui.text)
            host::setMenuItemText(popup, item.id, 0, *ui.text);
    }
    return popup;
}

bool CmReportView::mSaveReportAs() {
    host::FileDialogRequest request;
    request.save = true;
    request.filter = text(5266);
    request.defaultExtension = "RTF";
    request.initialFolder = host::currentFolder();
    request.overwritePrompt = true;
    request.helpContext = 13945;
    const std::optional<std::string> path = host::showFileDialog(request);
    if (!path)
        return false;
    if (mDoc().mOnSaveDocument(*path))
        return true;
    // The old file, if any, is still whole; the user learns that this one was not written.
    std::string message = text(STR_REPORT_NOT_SAVED);
    const std::size_t at = message.find("%1");
    if (at != std::string::npos)
        message.replace(at, 2, *path);
    host::showMessageBox(host::mainWindow(), message, text(9998), host::MB_OK | host::MB_ICONEXCLAMATION);
    return false;
}

bool CmReportView::mWindowHasFocus(host::WindowId window) {
    if (window == 0)
        return host::focusWindow() == 0;
    return host::focusWindow() == window;
}

void CmReportView::mRegisterCommands() {
    auto edit = [this] { return &mControl(); };

    onCommandRange(40683, 40683, [edit](uint32_t) { edit()->replaceSelection(std::string()); });
    onCommand(48702, [edit](uint32_t) { edit()->replaceSelection(std::string()); });
    onCommand(40685, [edit](uint32_t) { edit()->undo(); });
    onCommand(57643, [edit](uint32_t) { edit()->undo(); });
    onCommand(57637, [edit](uint32_t) { edit()->paste(); });
    onCommand(57634, [edit](uint32_t) { edit()->copy(); });
    onCommand(57635, [edit](uint32_t) { edit()->cut(); });
    onCommand(57642, [edit](uint32_t) { edit()->selectAll(); });
    onCommand(40667, [edit](uint32_t) { edit()->toggleSelectionEffect(host::RCF_BOLD); });
    onCommand(40668, [edit](uint32_t) { edit()->toggleSelectionEffect(host::RCF_ITALIC); });
    onCommand(40670, [edit](uint32_t) { edit()->toggleSelectionEffect(host::RCF_UNDERLINE); });
    onCommand(40671, [edit](uint32_t) { edit()->setSelectionAlignment(host::RichAlign::Left); });
    onCommand(40672, [edit](uint32_t) { edit()->setSelectionAlignment(host::RichAlign::Centre); });
    onCommand(40673, [edit](uint32_t) { edit()->setSelectionAlignment(host::RichAlign::Right); });
    onCommand(40674, [edit](uint32_t) {
        if (!hooks().fontDialog)
            return;
        if (const auto chosen = hooks().fontDialog(edit()->selectionCharFormat()))
            edit()->setSelectionCharFormat(*chosen, host::RCF_ALL);
    });
    onCommand(40675, [this](uint32_t) {
        if (m_pOwner)
            m_pOwner->mDoCopyToWordProcessor();
    });
    onCommand(40676, [this](uint32_t) {
        if (m_pOwner)
            m_pOwner->mDoMoveToWordProcessor();
    });
    onCommand(40571, [this](uint32_t) {
        if (m_pOwner)
            m_pOwner->mDoPrint();
    });
    onCommand(40586, [this](uint32_t) {
        if (m_pOwner)
            m_pOwner->mDoSaveAs();
    });
    onCommand(41015, [this](uint32_t) { mSaveReportAs(); });
    onCommand(41020, [this](uint32_t) {
        if (hooks().print)
            hooks().print(mDoc(), false);
    });
    onCommand(57608, [this](uint32_t) {
        if (hooks().print)
            hooks().print(mDoc(), true);
    });
    onCommand(57609, [this](uint32_t) {
        if (hooks().print)
            hooks().print(mDoc(), false);
    });

    // Update handlers.
    onUpdate(57643, [edit](CommandUI& ui) {
        const bool can = edit()->canUndo();
        ui.setText(text(can ? STR_MENU_UNDO : STR_MENU_CANT_UNDO));
        ui.enable(can);
        if (hooks().commandPrompt)
            hooks().commandPrompt(text(can ? 5911 : 5909), can ? 5911 : 5909);
    });
    onUpdate(40685, [edit](CommandUI& ui) {
        const bool can = edit()->canUndo();
        ui.setText(withoutAmpersands(text(can ? STR_MENU_UNDO : STR_MENU_CANT_UNDO)));
        ui.enable(can);
    });
    for (const uint32_t id : {57634u, 57635u})
        onUpdate(id, [edit](CommandUI& ui) { ui.enable(edit()->hasSelection()); });
    onUpdate(57637, [](CommandUI& ui) { ui.enable(host::RichTextControl::canPaste()); });
    for (const uint32_t id : {40683u, 48702u})
        onUpdate(id, [edit](CommandUI& ui) {
            ui.setText("&Delete\tDel");
            ui.enable(edit()->hasSelection());
        });
    onUpdate(57632, [](CommandUI& ui) {
        ui.setText(text(STR_MENU_CLEAR));
        ui.enable(false);
    });
    onUpdate(40662, [](CommandUI& ui) { ui.enable(false); });
    struct Effect {
        uint32_t id, bit;
    };
    for (const Effect e :
         {Effect{40667, host::RCF_BOLD}, Effect{40668, host::RCF_ITALIC}, Effect{40670, host::RCF_UNDERLINE}})
        onUpdate(e.id, [edit, e](CommandUI& ui) {
            uint32_t same = 0;
            const host::RichCharFormat f = edit()->selectionCharFormat(&same);
            const bool on = e.bit == host::RCF_BOLD     ? f.bold
                            : e.bit == host::RCF_ITALIC ? f.italic
                                                        : f.underline;
            ui.enable(true);
            ui.setCheck(on && (same & e.bit) ? 1 : 0);
        });
    struct Alignment {
        uint32_t id;
        host::RichAlign align;
    };
    for (const Alignment a :
         {Alignment{40671, host::RichAlign::Left}, Alignment{40672, host::RichAlign::Centre},
          Alignment{40673, host::RichAlign::Right}})
        onUpdate(a.id, [edit, a](CommandUI& ui) {
            host::RichAlign now;
            ui.enable(true);
            ui.setRadio(edit()->selectionAlignment(now) && now == a.align);
        });
    onUpdate(41020, [](CommandUI& ui) {
        ui.setText("&Print Report...\tCtrl+P");
        ui.enable(true);
    });
    onUpdate(41015, [](CommandUI& ui) {
        ui.setText("Sa&ve Report As...");
        ui.enable(true);
    });
    onUpdate(40571, [this](CommandUI& ui) {
        if (m_pOwner)
            m_pOwner->mUpdatePrint(ui);
        else
            ui.enable(false);
    });
    onUpdate(40586, [this](CommandUI& ui) {
        if (m_pOwner)
            m_pOwner->mUpdateSaveAs(ui);
        else
            ui.enable(false);
    });
}
