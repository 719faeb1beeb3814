#include "doe/dialogs/modal_dialog.h"

#include "base/assert.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "host/win/common_controls.h"
#include "host/win/dialog.h"
#include "host/win/menu.h"
#include "host/win/message_queue.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

std::string stringText(int id) {
    char buffer[512] = {};
    return mGetString(id, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string formatted(UINT4 id, std::initializer_list<zul::FormatArg> args) {
    return mFormatMessagePlaceholders(stringText(static_cast<int>(id)), std::vector<zul::FormatArg>(args));
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A bound as the design dialogs print numbers, without the blanks of the column width.
std::string boundText(double value) {
    return trimmed(mFormatWithCommonFormat(value));
}

void showNow(const std::string& text) {
    mMessageBox(text.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
}

} // namespace

std::string& mDialogPendingMessage() {
    static std::string text;
    return text;
}

void mPostPendingMessage(host::WindowId dialog, const std::string& text) {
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
    if (addResetDefaults) {
        const host::MenuHandle menu = host::systemMenu(dialog);
        host::appendMenuItem(menu, host::MenuItem{0, std::string(), host::MF_SEPARATOR, 0});
        host::appendMenuItem(menu, host::MenuItem{kResetDefaultsId, stringText(STR_DOE_RESET_DEFAULTS)});
    }
    mOnInitDialog();
    cancelHandle = host::childById(dialog, host::IDCANCEL);
    const int result = host::runModalDialog(dialog);
    hwnd = 0;
    cancelHandle = 0;
    return result == host::IDOK;
}

void CmModalDialog::mOnResetKey() {
    skipValidation = true;
    mResetDefaults();
    skipValidation = false;
}

host::LRESULT CmModalDialog::mDispatch(const host::Message& m) {
    switch (m.message) {
    case host::WM_COMMAND: {
        commandResult = false;
        const auto id = static_cast<uint32_t>(m.wParam & 0xFFFF);
        if (id == host::IDOK) {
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
    case WM_SHOW_PENDING_MESSAGE:
        closing = skipValidation = true;
        showNow(mDialogPendingMessage());
        closing = false;
        return 1;
    default:
        if (m.message == host::WM_PAINT)
            return mPaint() ? 1 : 0;
        return 0;
    }
}

std::string CmDlgEdit::mText() const {
    return trimmed(host::windowTitle(host::childById(dialog, id)));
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
