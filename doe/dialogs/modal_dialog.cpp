#include "doe/dialogs/modal_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/core/design_utilities.h"
#include "host/win/accel.h"

#include "host/help/help_service.h"

#include "base/plain_text.h"
#include "host/win/common_controls.h"
#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "tablewidget/table_control_binding.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string stringText(int id) {
    char buffer[512] = {};
    return mGetString(id, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string formatted(UINT4 id, std::initializer_list<zul::FormatArg> args) {
    return mFormatMessagePlaceholders(stringText(static_cast<int>(id)), std::vector<zul::FormatArg>(args));
}

// A bound as the design dialogs print numbers, without the blanks of the column width.
std::string boundText(double value) {
    return mTrimmed(mFormatWithCommonFormat(value), " \t");
}

void showNow(const std::string& text) {
    mMessageBox(text.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

} // namespace

std::vector<int> mListItemsToMove(host::WindowId dialog, uint32_t list, bool all, bool current) {
    std::vector<int> marked;
    if (all) {
        for (int i = 0; i < host::listCount(dialog, list); ++i)
            marked.push_back(i);
        return marked;
    }
    marked = host::listSelectedItems(dialog, list);
    if (current && marked.empty())
        marked = {host::listSelection(dialog, list)};
    return marked;
}

void mMoveListItems(host::WindowId dialog, uint32_t from, bool toChosen, bool all, bool current,
                    std::vector<std::string>& chosen) {
    const std::vector<std::string> items = host::listItems(dialog, from);
    for (int i : mListItemsToMove(dialog, from, all, current)) {
        if (i < 0 || i >= static_cast<int>(items.size()))
            continue;
        const std::string& text = items[static_cast<std::size_t>(i)];
        if (toChosen)
            chosen.push_back(text);
        else
            chosen.erase(std::remove(chosen.begin(), chosen.end(), text), chosen.end());
    }
}

std::string mDialogMessageText(UINT4 id, std::initializer_list<zul::FormatArg> args) {
    char buffer[512] = {};
    const std::string raw = mGetString(static_cast<int>(id), buffer, sizeof buffer) ? buffer : "";
    return mFormatMessagePlaceholders(raw, std::vector<zul::FormatArg>(args));
}

bool mDialogMessageFail(UINT4 id, std::initializer_list<zul::FormatArg> args) {
    mMessageBox(mDialogMessageText(id, args).c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    return false;
}

bool mDialogFieldFail(host::WindowId dialog, uint32_t focus, UINT4 id,
                      std::initializer_list<zul::FormatArg> args) {
    mDialogMessageFail(id, args);
    if (dialog != 0 && focus != 0)
        host::setFocus(host::childById(dialog, focus));
    return false;
}

namespace {

// How many check messages were left for showing after a focus change.
unsigned g_pendingPosts = 0;

} // namespace

std::string& mDialogPendingMessage() {
    static std::string text;
    return text;
}

void mPostPendingMessage(host::WindowId dialog, const std::string& text) {
    ++g_pendingPosts;
    mDialogPendingMessage() = text;
    host::postMessage(dialog, WM_SHOW_PENDING_MESSAGE, 0, 0);
}

CmModalDialog::CmModalDialog() = default;
CmModalDialog::~CmModalDialog() = default;

bool CmModalDialog::mDoModal(host::WindowId parent) {
    const host::WindowId dialog = host::createDialog(parent, templateName, caption,
                                                     [this](const host::Message& m) { return mDispatch(m); });
    if (dialog == 0)
        return false;
    hwnd = dialog;
    skipValidation = closing = commandResult = false;
    // The fields and lists say when they get or lose the focus.
    host::setFocusNotices(dialog, true);
    if (addResetDefaults) {
        const host::MenuHandle menu = host::systemMenu(dialog);
        host::appendMenuItem(menu, host::MenuItem{0, std::string(), host::MF_SEPARATOR, 0});
        host::appendMenuItem(menu, host::MenuItem{kResetDefaultsId, stringText(STR_DOE_RESET_DEFAULTS)});
    }
    mOnInitDialog();
    // A drop-down list opens to at most 6 items; more scroll.
    for (const host::WindowId child : host::childWindows(dialog))
        if (host::isControlDropDown(child))
            host::setDropDownRows(child, 6);
    mAddHelpButton();
    mStartVarListOff();
    cancelHandle = host::childById(dialog, host::IDCANCEL);
    const int result = host::runModalDialog(dialog);
    hwnd = 0;
    cancelHandle = 0;
    return result == host::IDOK;
}

CmDlgVarList& CmModalDialog::mAttachVarList(bool multipleSelection) {
    const host::WindowId list = host::addControl(hwnd, host::ControlKind::ListBox, kVarListId, "");
    // The entries pad the column numbers so that the names line up: characters of one width.
    host::setControlFixedPitch(list, true);
    if (multipleSelection)
        host::setWindowStyle(list, host::windowStyle(list) | host::LBS_EXTENDEDSEL);
    host::addControl(hwnd, host::ControlKind::Button, kVarSelectId, "Select");
    m_varList = std::make_unique<CmDlgVarList>(hwnd);
    return *m_varList;
}

void CmModalDialog::mCheckOnFocusLoss(uint32_t id, std::function<void()> check) {
    m_focusChecks[id] = std::move(check);
}

namespace {

bool isFocusNotice(uint32_t code) {
    return code == host::EN_SETFOCUS || code == host::EN_KILLFOCUS || code == host::LBN_SETFOCUS ||
           code == host::LBN_KILLFOCUS;
}

bool isVarField(uint32_t id) {
    return id >= kVarFieldFirst && id <= kVarFieldLast;
}

} // namespace

void CmModalDialog::mOnFocusNotice(uint32_t id, uint32_t code) {
    const host::WindowId d = hwnd;
    const host::WindowId list = host::childById(d, kVarListId);
    // The list and Select serve only the variable fields: the focus on any other control of the
    // dialog turns them off.
    const host::WindowId focus = host::focusWindow();
    const uint32_t focusId = focus != 0 && host::parentWindow(focus) == d ? host::controlId(focus) : 0;
    if (list != 0 && focusId != 0 && host::isWindowEnabled(list) && focusId != kVarListId &&
        focusId != kVarSelectId && !isVarField(focusId) &&
        host::dialogTemplate(d) != "TaguchiPredictLevels") {
        if (m_varList)
            m_varList->mEnable(false);
        else
            host::enableWindow(list, false);
        host::enableWindow(host::childById(d, kVarSelectId), false);
    }
    if (code == host::EN_KILLFOCUS || code == host::LBN_KILLFOCUS) {
        // No field complains while the user goes to Cancel, nor while he goes from the first
        // variable field to the list to pick a variable for it.
        // Nor while OK runs or the defaults go back (which may move the focus themselves).
        if (closing || m_resetting)
            return;
        const host::WindowId next = host::focusWindow();
        skipValidation = (next != 0 && next == cancelHandle) ||
                         (next != 0 && next == list && host::childById(d, kVarFieldFirst) != 0);
        // The windows' Reset Defaults button stands for the system-menu item, which takes no
        // focus: on the way to it nothing is checked either.
        skipValidation = skipValidation || (next != 0 && next == host::childById(d, kResetDefaultsId));
        if (skipValidation)
            return;
        const auto it = m_focusChecks.find(id);
        const unsigned posts = g_pendingPosts;
        if (it != m_focusChecks.end() && it->second)
            it->second();
        if (g_pendingPosts != posts)
            m_refusedField = id;
        return;
    }
    if (list == 0 || closing)
        return;
    // A variable field that takes the focus gets the list back (refilled for it when the
    // framework runs the list); the list taking the focus gets Select when it has something.
    if (code == host::EN_SETFOCUS && isVarField(id)) {
        varTarget = id;
        if (m_varList) {
            host::enableWindow(list, true);
            mFillVarList(id);
            m_varList->mEnable(m_varList->mCount() > 0);
        } else if (host::listCount(d, kVarListId) > 0) {
            host::enableWindow(list, true);
        }
    } else if (code == host::LBN_SETFOCUS && id == kVarListId) {
        host::enableWindow(host::childById(d, kVarSelectId), host::listCount(d, kVarListId) > 0);
    }
}

void CmModalDialog::mStartVarListOff() {
    const host::WindowId d = hwnd;
    const host::WindowId list = host::childById(d, kVarListId);
    if (list == 0 || host::dialogTemplate(d) == "TaguchiPredictLevels")
        return;
    const host::WindowId focus = host::focusWindow();
    const uint32_t focusId = focus != 0 && host::parentWindow(focus) == d ? host::controlId(focus) : 0;
    if (focusId == kVarListId || focusId == kVarSelectId || isVarField(focusId))
        return;
    host::enableWindow(list, false);
    host::enableWindow(host::childById(d, kVarSelectId), false);
}

void CmModalDialog::mOnResetKey() {
    skipValidation = m_resetting = true;
    mResetDefaults();
    skipValidation = m_resetting = false;
}

namespace {
constexpr host::WPARAM kF3Key = 0x72;
} // namespace

bool CmModalDialog::mHookKey(const host::Message& m) {
    if (m.message != host::WM_KEYDOWN && m.message != host::WM_SYSKEYDOWN)
        return false;
    if (m.wParam == host::VK_ESCAPE) {
        closing = true;
        return false;
    }
    if (m.wParam == kF3Key) {
        mOnResetKey();
        return true;
    }
    if (m.wParam != host::VK_TAB || m.message != host::WM_KEYDOWN)
        return false;
    // The table the focus is in (its cell editor or the control itself).
    const host::WindowId focus = host::focusWindow();
    if (focus == 0 || hwnd == 0 || !host::isDescendant(focus, hwnd))
        return false;
    host::Message tab = m;
    tab.window = focus;
    return mTableControlTabFilter(tab);
}

host::LRESULT CmModalDialog::mDispatch(const host::Message& m) {
    if (m.message == host::WM_KEYDOWN || m.message == host::WM_SYSKEYDOWN)
        return mHookKey(m) ? 1 : 0;
    switch (m.message) {
    case host::WM_COMMAND: {
        commandResult = false;
        const auto id = static_cast<uint32_t>(m.wParam & 0xFFFF);
        const auto code = static_cast<uint32_t>((m.wParam >> 16) & 0xFFFF);
        if (isFocusNotice(code)) {
            mOnFocusNotice(id, code);
        } else if (m_varList && !closing &&
                   ((id == kVarSelectId && code == host::BN_CLICKED) ||
                    (id == kVarListId && code == host::LBN_DBLCLK))) {
            m_varList->mCopySelectionToEdit(varTarget);
        } else if (id == host::IDOK) {
            closing = true;
            if (mOnOK())
                host::endDialog(m.window, host::IDOK);
            closing = false;
        } else if (id == host::IDCANCEL) {
            // A cancel never checks the fields.
            skipValidation = true;
            commandResult = true;
            host::endDialog(m.window, host::IDCANCEL);
        } else if (id == kResetDefaultsId) {
            mOnResetKey();
        } else if (id == kDialogHelpId && code == host::BN_CLICKED) {
            mShowHelp();
        }
        mOnCommand(m.wParam, m.lParam);
        return commandResult ? 1 : 0;
    }
    case host::WM_SYSCOMMAND:
        if ((m.wParam & 0xFFFF) == kResetDefaultsId) {
            mOnResetKey();
            return 1;
        }
        return 0;
    case host::WM_HELP:
        mShowHelp();
        return 1;
    case WM_SHOW_PENDING_MESSAGE:
        closing = skipValidation = true;
        showNow(mDialogPendingMessage());
        closing = false;
        mReturnToRefusedField();
        return 1;
    default:
        if (m.message == host::WM_PAINT)
            return mPaint() ? 1 : 0;
        return 0;
    }
}

void mShowDialogHelp(UINT4 context, const std::string& caption) {
    host::HelpRequest request;
    request.file = "KSX13.HLP";
    request.command = context != 0 ? host::HELP_CONTEXT : host::HELP_CONTENTS;
    request.context = context;
    request.title = caption;
    host::openHelp(request);
}

void CmModalDialog::mShowHelp() const {
    mShowDialogHelp(helpContext, caption);
}

void CmModalDialog::mAddHelpButton() {
    const host::WindowId d = hwnd;
    if (d == 0 || host::childById(d, kDialogHelpId) != 0)
        return;
    // A dialog that gave every control its place gets the button placed too, else the front end
    // would lay all of them out again in their order.
    const host::Rect box = host::windowRect(d);
    const std::vector<host::WindowId> children = host::childWindows(d);
    bool placed = box.width() > 0 && box.height() > 0 && !children.empty();
    int32_t leftmost = box.width(), lowest = 0;
    for (host::WindowId child : children) {
        const host::Rect r = host::windowRect(child);
        placed = placed && r.width() > 0 && r.height() > 0;
        leftmost = std::min(leftmost, r.left);
        lowest = std::max(lowest, r.bottom);
    }
    const host::WindowId cancel = host::childById(d, host::IDCANCEL);
    const host::WindowId help = host::addControl(d, host::ControlKind::Button, kDialogHelpId, "Help");
    if (!placed || cancel == 0 || help == 0)
        return;
    // Beside the row of buttons that holds Cancel: after its last button when there is room,
    // else before its first, else on a row of its own below everything.
    const host::Rect c = host::windowRect(cancel);
    int32_t rowLeft = c.left, rowRight = c.right;
    for (host::WindowId child : children) {
        const host::Rect r = host::windowRect(child);
        if (r.top == c.top && r.bottom == c.bottom) {
            rowLeft = std::min(rowLeft, r.left);
            rowRight = std::max(rowRight, r.right);
        }
    }
    constexpr int32_t kGap = 6;
    const int32_t width = c.width();
    if (rowRight + kGap + width <= box.width() - leftmost) {
        host::moveWindow(help, {rowRight + kGap, c.top, rowRight + kGap + width, c.bottom});
    } else if (rowLeft - kGap - width >= leftmost) {
        host::moveWindow(help, {rowLeft - kGap - width, c.top, rowLeft - kGap, c.bottom});
    } else {
        const int32_t top = lowest + kGap;
        host::moveWindow(help, {c.left, top, c.left + width, top + c.height()});
        host::moveWindow(d, {box.left, box.top, box.right, box.bottom + c.height() + kGap});
    }
}

void CmModalDialog::mReturnToRefusedField() {
    const uint32_t field = m_refusedField;
    m_refusedField = 0;
    const host::WindowId focus = host::focusWindow();
    const host::WindowId edit = field != 0 ? host::childById(hwnd, field) : 0;
    host::ControlKind kind;
    if (edit == 0 || focus == 0 || host::parentWindow(focus) != hwnd ||
        !host::controlKindOf(hwnd, host::controlId(focus), kind) || kind != host::ControlKind::Button ||
        !host::isWindowEnabled(edit) || !host::isWindowVisible(edit))
        return;
    // Back without checking anything on the way (the button has no check of its own).
    m_resetting = true;
    host::setFocus(edit);
    m_resetting = false;
}

std::string CmDlgEdit::mText() const {
    return mTrimmed(host::windowTitle(host::childById(dialog, id)), " \t");
}

void CmDlgEdit::mSetText(const std::string& text) const {
    host::setWindowText(host::childById(dialog, id), text);
}

std::string CmDlgEdit::mRangeMessage(double x, bool integer) const {
    const bool inside = rangeKind == 1   ? x >= low
                        : rangeKind == 2 ? x <= high
                        : rangeKind == 3 ? x >= low && x <= high
                        : rangeKind == 4 ? x > low
                        : rangeKind == 5 ? x < high
                        : rangeKind == 6 ? x > low && x < high
                                         : true;
    if (inside)
        return std::string();
    if (integer) {
        const auto lo = static_cast<INT4>(low), hi = static_cast<INT4>(high);
        static const UINT4 ids[6] = {MSG_DLG_INTEGER_GE, MSG_DLG_INTEGER_LE, MSG_DLG_INTEGER_BETWEEN,
                                     MSG_DLG_INTEGER_GT, MSG_DLG_INTEGER_LT, MSG_DLG_INTEGER_INSIDE};
        const UINT4 msg = ids[rangeKind - 1];
        if (rangeKind == 2 || rangeKind == 5)
            return formatted(msg, {hi});
        return formatted(msg, {lo, hi});
    }
    static const UINT4 ids[6] = {MSG_DLG_NUMBER_GE, MSG_DLG_NUMBER_LE, MSG_DLG_NUMBER_BETWEEN,
                                 MSG_DLG_NUMBER_GT, MSG_DLG_NUMBER_LT, MSG_DLG_NUMBER_INSIDE};
    const UINT4 msg = ids[rangeKind - 1];
    if (rangeKind == 2 || rangeKind == 5)
        return formatted(msg, {boundText(high)});
    return formatted(msg, {boundText(low), boundText(high)});
}

namespace {

bool report(const CmDlgEdit& edit, const std::string& text, bool deferred) {
    if (deferred)
        mPostPendingMessage(edit.dialog, text);
    else
        showNow(text);
    return false;
}

} // namespace

bool CmDlgEdit::mGetNumber(double& value, bool deferred) const {
    const std::string text = mText();
    if (text.empty() && emptyAllowed)
        return true;
    char* end = nullptr;
    errno = 0;
    const double x = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || errno == ERANGE || !std::isfinite(x))
        return report(*this, formatted(MSG_DLG_NOT_A_NUMBER, {}), deferred);
    const std::string range = mRangeMessage(x, false);
    if (!range.empty())
        return report(*this, range, deferred);
    value = x;
    return true;
}

bool CmDlgEdit::mGetInteger(INT4& value, bool deferred) const {
    const std::string text = mText();
    if (text.empty() && emptyAllowed)
        return true;
    char* end = nullptr;
    errno = 0;
    const long x = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != '\0' || errno == ERANGE || x > 2147483647L ||
        x < -2147483647L)
        return report(*this, formatted(MSG_DLG_NOT_AN_INTEGER, {}), deferred);
    const std::string range = mRangeMessage(static_cast<double>(x), true);
    if (!range.empty())
        return report(*this, range, deferred);
    value = static_cast<INT4>(x);
    return true;
}

bool CmDlgEdit::mValidateNumberOnExit() const {
    double value = 0;
    if (mGetNumber(value, true))
        return true;
    mSelectAllText();
    return false;
}

bool CmDlgEdit::mGetUnsigned(INT4& value, bool deferred) const {
    const std::string text = mText();
    if (text.empty() && emptyAllowed)
        return true;
    char* end = nullptr;
    errno = 0;
    const double x = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || errno == ERANGE || !std::isfinite(x) ||
        x != std::floor(x) || x < 0 || x > 2147483647.0)
        return report(
            *this,
            formatted(rangeKind != 0 ? MSG_DOE_POSITIVE_INTEGER : MSG_DOE_POSITIVE_INTEGER_OR_ZERO, {}),
            deferred);
    const std::string range = mRangeMessage(x, true);
    if (!range.empty())
        return report(*this, range, deferred);
    value = static_cast<INT4>(x);
    return true;
}

bool CmDlgEdit::mValidateIntegerOnExit() const {
    // An unsigned whole number: anything else asks for a positive integer (or 0, without a range).
    INT4 value = 0;
    if (mGetUnsigned(value, true))
        return true;
    mSelectAllText();
    return false;
}

void CmDlgEdit::mSelectAllText() const {
    host::editSetSelection(dialog, id, 0, INT_MAX);
}

void CmDlgVarList::mFill(const std::vector<CmVarListItem>& items) {
    m_items = items;
    while (host::listCount(m_dialog, kVarListId) > 0)
        host::listDeleteString(m_dialog, kVarListId, 0);
    for (const CmVarListItem& item : m_items) {
        char number[24];
        std::snprintf(number, sizeof number, "%c%-6lu", item.constant ? 'K' : 'C',
                      static_cast<unsigned long>(item.number));
        host::listAddString(m_dialog, kVarListId, number + item.name.substr(0, 31));
    }
}

bool CmDlgVarList::mEnable(bool on) const {
    if (m_items.empty())
        return false;
    host::enableWindow(host::childById(m_dialog, kVarListId), on);
    host::listSetSelection(m_dialog, kVarListId, -1);
    if (host::listIsMultiSelect(m_dialog, kVarListId))
        host::listSelectItemRange(m_dialog, kVarListId, 0, static_cast<int>(m_items.size()) - 1, false);
    return true;
}

std::string mVarListSelectionText(const std::vector<CmVarListItem>& items, const std::vector<int>& selected) {
    const auto shown = [&items](int i) {
        const CmVarListItem& item = items[static_cast<std::size_t>(i)];
        if (item.name.empty())
            return std::string(item.constant ? "K" : "C") + std::to_string(item.number);
        return mNeedsQuotes(item.name) ? "'" + item.name + "'" : item.name;
    };
    std::vector<int> chosen;
    for (int i : selected)
        if (i >= 0 && static_cast<std::size_t>(i) < items.size())
            chosen.push_back(i);
    std::sort(chosen.begin(), chosen.end());
    std::string text = " ";
    for (std::size_t k = 0; k < chosen.size();) {
        std::size_t last = k;
        while (last + 1 < chosen.size() && chosen[last + 1] == chosen[last] + 1) {
            const CmVarListItem& a = items[static_cast<std::size_t>(chosen[last])];
            const CmVarListItem& b = items[static_cast<std::size_t>(chosen[last + 1])];
            if (a.constant != b.constant || b.number != a.number + 1)
                break;
            ++last;
        }
        text += shown(chosen[k]);
        if (last > k)
            text += "-" + shown(chosen[last]);
        text += ' ';
        k = last + 1;
    }
    return text;
}

std::string mInsertVarListText(const std::string& text, int start, int length, const std::string& inserted,
                               int& caret) {
    const int size = static_cast<int>(text.size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    std::string piece = inserted;
    const bool blankBefore = start == 0 || text[static_cast<std::size_t>(start - 1)] == ' ';
    const std::size_t after = static_cast<std::size_t>(start + length);
    const bool wordAfter = after < text.size() && text[after] != ' ';
    if (blankBefore && !piece.empty() && piece.front() == ' ')
        piece.erase(0, 1);
    if (!wordAfter)
        while (!piece.empty() && piece.back() == ' ')
            piece.pop_back();
    caret = start + static_cast<int>(piece.size());
    return text.substr(0, static_cast<std::size_t>(start)) + piece + text.substr(after);
}

void CmDlgVarList::mCopySelectionToEdit(uint32_t field) const {
    const host::WindowId edit = host::childById(m_dialog, field);
    const std::vector<int> selected = host::listSelectedItems(m_dialog, kVarListId);
    if (edit == 0 || selected.empty())
        return;
    const std::string inserted = mVarListSelectionText(m_items, selected);
    int start = 0, length = 0;
    if (!host::editSelection(m_dialog, field, start, length)) {
        start = static_cast<int>(host::windowTitle(edit).size());
        length = 0;
    }
    int caret = 0;
    host::setWindowText(edit, mInsertVarListText(host::windowTitle(edit), start, length, inserted, caret));
    host::editSetSelection(m_dialog, field, caret, 0);
    const bool multiple = host::listIsMultiSelect(m_dialog, kVarListId);
    if (multiple) {
        host::listSelectItemRange(m_dialog, kVarListId, 0, mCount() - 1, false);
        host::setFocus(edit);
        return;
    }
    host::listSetSelection(m_dialog, kVarListId, -1);
    // On to the next control after the field that takes the focus.
    std::vector<host::WindowId> children = host::childWindows(m_dialog);
    std::sort(children.begin(), children.end());
    for (auto it = std::upper_bound(children.begin(), children.end(), edit); it != children.end(); ++it) {
        host::ControlKind kind;
        if (host::controlKindOf(m_dialog, host::controlId(*it), kind) && kind != host::ControlKind::Static &&
            host::isWindowEnabled(*it) && host::isWindowVisible(*it)) {
            host::setFocus(*it);
            return;
        }
    }
}
