#include "files/projman/projman_side_panes.h"

#include "base/assert.h"
#include "files/projman/projman_commands.h"
#include "files/projman/projman_edit_commands.h"
#include "files/projman/projman_frame.h"
#include "files/projman/projman_item.h"
#include "files/projman/projman_notify.h"
#include "files/projman/report_view.h"
#include "host/app/cmd_target.h"
#include "host/win/accel.h"
#include "host/win/common_controls.h"
#include "host/win/edit_control.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"

namespace {

bool sidePanesRunning() {
    return mProjManExists();
}

// The form stores a field's text only while the project manager runs and the main window shows.
bool runningAndShown() {
    return sidePanesRunning() && (host::mainWindow() == 0 || host::isWindowVisible(host::mainWindow()));
}

// The form's controls: statics with their texts and the three edits, as the dialog lays them out.
struct FormControl {
    UINT4 id;
    const char* text;
    bool edit;
    UINT4 style;
};
const FormControl kFormControls[] = {
    {0, "Location:", false, 0},  {kFormLocation, "", false, 0},
    {0, "&Creator:", false, 0},  {kFormCreator, "", true, host::ES_AUTOHSCROLL},
    {0, "&Date(s):", false, 0},  {kFormDates, "", true, host::ES_AUTOHSCROLL},
    {0, "Co&mments:", false, 0}, {kFormComments, "", true, host::ES_MULTILINE | host::ES_WANTRETURN},
};

UINT4 makeStatic(UINT4 parent, UINT4 id, const char* text) {
    host::WindowSpec spec;
    spec.kind = host::WindowKind::Control;
    spec.parent = parent;
    spec.className = "Static";
    spec.controlId = id;
    spec.text = text;
    return host::createWindow(spec);
}

} // namespace

// ---- description form ----

CmProjManDescriptionView::CmProjManDescriptionView(UINT4 parent, UINT4 id, const host::Rect& rect) {
    host::WindowSpec spec;
    spec.kind = host::WindowKind::View;
    spec.parent = parent;
    spec.className = "#32770";
    spec.controlId = id;
    spec.rect = rect;
    m_window = host::createWindow(spec);
    for (const FormControl& c : kFormControls) {
        if (!c.edit) {
            makeStatic(m_window, c.id, c.text);
            continue;
        }
        const UINT4 edit = host::createEditControl(m_window, c.id, c.style, "");
        const UINT4 field = c.id;
        host::setWindowProc(edit, [this, field](const host::Message& m) { return mFieldProc(field, m); });
    }
    mProjManAddPane(this);
}

CmProjManDescriptionView::~CmProjManDescriptionView() {
    mProjManRemovePane(this);
    for (const UINT4 id : {kFormCreator, kFormDates, kFormComments})
        host::setWindowProc(mGetControl(id), nullptr);
    if (host::isWindow(m_window))
        host::destroyWindow(m_window);
}

UINT4 CmProjManDescriptionView::mGetControl(UINT4 id) const {
    return host::childById(m_window, id);
}

host::LRESULT CmProjManDescriptionView::mFieldProc(UINT4 id, const host::Message& m) {
    if (m.message == host::WM_KILLFOCUS) {
        mOnKillFocus(id);
        return 0;
    }
    if (m.message == host::WM_KEYDOWN && m.wParam == host::VK_TAB) {
        const bool back = host::isKeyDown(host::VK_SHIFT);
        // Tab from the comments and Shift+Tab from the creator leave the form for the tree.
        if ((id == kFormComments && !back) || (id == kFormCreator && back)) {
            if (CmProjManFrame* frame = mFindProjManFrame(m_window))
                frame->mActivateNextPane();
            return 0;
        }
        static const UINT4 order[] = {kFormCreator, kFormDates, kFormComments};
        for (int i = 0; i < 3; ++i)
            if (order[i] == id)
                host::setFocus(mGetControl(order[(i + (back ? 2 : 1)) % 3]));
        return 0;
    }
    return host::defWindowProc(m);
}

void CmProjManDescriptionView::mOnUpdate(const CmProjManHint& hint) {
    switch (hint.m_i4Hint) {
    case 0:
        m_pcmItem = hint.m_pcmItem;
        if (m_pcmItem != nullptr)
            m_pcmItem->mShowInDescriptionPane(this);
        break;
    case 2:
        if (runningAndShown()) {
            m_pcmItem = hint.m_pcmItem;
            if (m_pcmItem != nullptr)
                m_pcmItem->mShowInDescriptionPane(this);
        }
        break;
    case 7:
    case 10:
        if (runningAndShown() && m_pcmItem != nullptr)
            m_pcmItem->mFillDescriptionPane(this);
        break;
    case 11:
        if (runningAndShown())
            for (const UINT4 id : {kFormComments, kFormCreator, kFormDates})
                mOnKillFocus(id);
        break;
    default:
        break;
    }
}

bool CmProjManDescriptionView::mUpdateData(bool save) {
    struct Field {
        UINT4 id;
        std::string* text;
        std::size_t limit;
    };
    const Field fields[] = {
        {kFormCreator, &m_creator, 255}, {kFormDates, &m_dates, 255}, {kFormComments, &m_comments, 1023}};
    if (!save) {
        host::setWindowText(mGetControl(kFormLocation), m_location);
        for (const Field& f : fields)
            host::editSetText(mGetControl(f.id), *f.text);
        return true;
    }
    for (const Field& f : fields) {
        const std::string text = host::editText(mGetControl(f.id));
        if (text.size() > f.limit) {
            mMessageBox(("Please enter no more than " + std::to_string(f.limit) + " characters.").c_str(), "",
                        host::MB_OK | host::MB_ICONEXCLAMATION);
            host::setFocus(mGetControl(f.id));
            return false;
        }
    }
    for (const Field& f : fields)
        *f.text = host::editText(mGetControl(f.id));
    return true;
}

void CmProjManDescriptionView::mOnKillFocus(UINT4 id) {
    if (!sidePanesRunning() || m_pcmItem == nullptr)
        return;
    if (id == kFormComments)
        m_pcmItem->mStoreComments(this);
    else if (id == kFormCreator)
        m_pcmItem->mStoreCreator(this);
    else if (id == kFormDates)
        m_pcmItem->mStoreDates(this);
}

namespace {
// The worksheet commands of the form go to the bound item without a selection.
bool isFormItemCommand(UINT4 id) {
    return id == 40570 || id == 40649 || id == 40569 || id == 40568 || id == 40586;
}

// The focused control when it is one of the window's edits, else 0.
UINT4 focusedEdit(UINT4 window) {
    const UINT4 focus = host::focusWindow();
    return focus != 0 && host::parentWindow(focus) == window && host::isEditControl(focus) ? focus : 0;
}
} // namespace

bool CmProjManDescriptionView::mOnCommand(UINT4 id) {
    if (mIsProjManEditCommand(id)) {
        mProjManEditCommand(focusedEdit(m_window), id);
        return true;
    }
    if (isFormItemCommand(id)) {
        if (m_pcmItem != nullptr)
            m_pcmItem->mDoTreeCommand(mFindTreeCommand(id)->operation);
        return true;
    }
    return false;
}

bool CmProjManDescriptionView::mOnUpdateCommand(UINT4 id, host::app::CommandUI& ui) {
    if (mIsProjManEditCommand(id)) {
        mProjManEditUpdate(focusedEdit(m_window), id, ui);
        return true;
    }
    if (isFormItemCommand(id)) {
        if (m_pcmItem != nullptr)
            m_pcmItem->mUpdateTreeCommand(mFindTreeCommand(id)->updateOperation, ui);
        return true;
    }
    return false;
}

// ---- text pane ----

CmProjManEditView::CmProjManEditView(UINT4 parent, UINT4 id, const host::Rect& rect) {
    m_control = host::createEditControl(parent, id, host::ES_MULTILINE | host::ES_READONLY, "");
    host::moveWindow(m_control, rect);
    host::setWindowProc(m_control, [this](const host::Message& m) -> host::LRESULT {
        if (m.message == host::WM_KEYDOWN && m.wParam == host::VK_TAB) {
            if (CmProjManFrame* frame = mFindProjManFrame(m_control))
                frame->mActivateNextPane();
            return 0;
        }
        return host::defWindowProc(m);
    });
    mProjManAddPane(this);
}

CmProjManEditView::~CmProjManEditView() {
    mProjManRemovePane(this);
    host::setWindowProc(m_control, nullptr);
    if (host::isWindow(m_control))
        host::destroyWindow(m_control);
}

void CmProjManEditView::mOnUpdate(const CmProjManHint& hint) {
    if (!sidePanesRunning())
        return;
    if (hint.m_i4Hint == 1 && hint.m_pcmPrevItem != nullptr)
        hint.m_pcmPrevItem->mLeaveEditPane(this);
    else if (hint.m_i4Hint == 2) {
        m_pcmItem = hint.m_pcmItem;
        if (m_pcmItem != nullptr)
            m_pcmItem->mShowInEditPane(this);
    } else if (hint.m_i4Hint == 3 && hint.m_pcmItem != nullptr)
        hint.m_pcmItem->mFillEditPane(this);
}

bool CmProjManEditView::mOnCommand(UINT4 id) {
    if (id == kCmdEditUndo || id == kCmdEditCopy || id == kCmdEditSelectAll) {
        mProjManEditCommand(m_control, id);
        return true;
    }
    if (mIsProjManEditCommand(id))
        return true;
    const CmProjManCommand* command = mFindTreeCommand(id);
    if (command != nullptr && command->design) {
        if (m_pcmItem != nullptr)
            m_pcmItem->mDoTreeCommand(command->operation);
        return true;
    }
    return false;
}

bool CmProjManEditView::mOnUpdateCommand(UINT4 id, host::app::CommandUI& ui) {
    if (id == kCmdEditUndo || id == kCmdEditCopy || id == kCmdEditSelectAll) {
        mProjManEditUpdate(host::focusWindow() == m_control ? m_control : 0, id, ui);
        return true;
    }
    if (mIsProjManEditCommand(id)) {
        // The summary is not edited by the user.
        mProjManEditUpdate(0, id, ui);
        ui.enable(false);
        return true;
    }
    const CmProjManCommand* command = mFindTreeCommand(id);
    if (command != nullptr && command->design) {
        if (m_pcmItem != nullptr)
            m_pcmItem->mUpdateTreeCommand(command->updateOperation, ui);
        return true;
    }
    return false;
}

// ---- report placeholder ----

CmProjManReportView::CmProjManReportView(UINT4 parent, UINT4 id, const host::Rect& rect) {
    host::WindowSpec spec;
    spec.kind = host::WindowKind::View;
    spec.parent = parent;
    spec.className = "CmProjManReportView";
    spec.controlId = id;
    spec.rect = rect;
    spec.proc = [this](const host::Message& m) -> host::LRESULT {
        if (m.message == host::WM_SIZE)
            mOnSize();
        else if (m.message == host::WM_CONTEXTMENU) {
            // The report pad's view asks its parent for the menu (right click, Shift+F10).
            if (m_pcmItem != nullptr)
                m_pcmItem->mShowPaneContextMenu(static_cast<int16_t>(m.lParam & 0xFFFF),
                                                static_cast<int16_t>((m.lParam >> 16) & 0xFFFF));
            return 0;
        }
        return host::defWindowProc(m);
    };
    m_window = host::createWindow(spec);
    mProjManAddPane(this);
}

CmProjManReportView::~CmProjManReportView() {
    mProjManRemovePane(this);
    host::setWindowProc(m_window, nullptr);
    if (host::isWindow(m_window))
        host::destroyWindow(m_window);
}

void CmProjManReportView::mOnUpdate(const CmProjManHint& hint) {
    if (!sidePanesRunning() || hint.m_i4Hint != 2)
        return;
    m_pcmItem = hint.m_pcmItem;
    // The report's view answers its print, save and word-processor commands through the item.
    if (CmReportView* view = mReportView())
        view->mSetOwner(dynamic_cast<CmReportOwner*>(m_pcmItem));
}

void CmProjManReportView::mOnSize() {
    const UINT4 report = mProjManReportWindow();
    if (report != 0 && host::parentWindow(report) == m_window) {
        const host::Rect area = host::windowRect(m_window);
        host::moveWindow(report, host::Rect{0, 0, area.width(), area.height()});
    }
}
