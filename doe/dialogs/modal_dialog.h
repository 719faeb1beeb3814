// The framework of the design dialogs: a dialog object names its template, caption and help
// topic, and one shared procedure drives it through five operations (build, command, OK, reset
// to defaults, paint). Every such dialog gets "Reset Defaults" (system-menu item 10000, F3, and in
// the windows a button of that id, since their dialogs show no system menu), no field checks
// while the user cancels or resets, and check failures found when a field loses the focus shown
// afterwards through a posted message instead of from inside the focus change.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <string>

// The item and button id of Reset Defaults, the Help button, and the private message that shows
// a pending check message.
inline constexpr uint32_t kResetDefaultsId = 10000;
inline constexpr uint32_t kDialogHelpId = 7027;
inline constexpr uint32_t WM_SHOW_PENDING_MESSAGE = 1424;

class CmModalDialog {
public:
    CmModalDialog();
    virtual ~CmModalDialog();
    CmModalDialog(const CmModalDialog&) = delete;
    CmModalDialog& operator=(const CmModalDialog&) = delete;

    // Runs the dialog modally over `parent`; true exactly when it ended with OK.
    bool mDoModal(host::WindowId parent);

    host::WindowId hwnd = 0;
    host::WindowId cancelHandle = 0;
    bool skipValidation = false; // while cancelling, resetting or showing a pending message
    bool closing = false;        // while OK runs, a pending message is shown, after Esc
    bool commandResult = false;
    bool addResetDefaults = true;
    std::string templateName;
    std::string caption;
    UINT4 helpContext = 0;

    // The shared procedure (public for the tests, which send it what the windows send).
    host::LRESULT mDispatch(const host::Message& m);
    // F3 while the dialog is up: resets without any field complaining.
    void mOnResetKey();

protected:
    // Adds the controls and fills them; false when it set the focus itself.
    virtual bool mOnInitDialog() = 0;
    virtual void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) = 0;
    // Checks and stores the settings; true closes the dialog with OK.
    virtual bool mOnOK() = 0;
    virtual void mResetDefaults() = 0;
    virtual bool mPaint() { return false; }
};

// The text a failed field check leaves for the dialog to show.
std::string& mDialogPendingMessage();
// A field whose check failed when it lost the focus: the message is kept and shown by the dialog
// once the focus change is over.
void mPostPendingMessage(host::WindowId dialog, const std::string& text);

// Number and integer fields with a range kind: 0 any, 1 x >= low, 2 x <= high, 3 low <= x <=
// high, 4 x > low, 5 x < high, 6 low < x < high.
struct CmDlgEdit {
    double low = 0, high = 0;
    INT4 rangeKind = 0;
    bool emptyAllowed = false;
    host::WindowId dialog = 0;
    uint32_t id = 0;

    CmDlgEdit() = default;
    CmDlgEdit(host::WindowId d, uint32_t control) : dialog(d), id(control) {}
    std::string mText() const; // without blanks at either end
    void mSetText(const std::string& text) const;
    // The value when it is a number (integer) inside the range; otherwise the message (shown now,
    // or deferred when `deferred`) and false. An empty field is accepted (value unchanged) when
    // allowed.
    bool mGetNumber(double& value, bool deferred = false) const;
    bool mGetInteger(INT4& value, bool deferred = false) const;
    // The range message of a value outside the range; empty when it is inside.
    std::string mRangeMessage(double value, bool integer) const;
};
