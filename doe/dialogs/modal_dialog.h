// The framework of the design dialogs: a dialog object names its template, caption and help
// topic, and one shared procedure drives it through five operations (build, command, OK, reset
// to defaults, paint). Every such dialog gets "Reset Defaults" (system-menu item 10000, F3, and in
// the windows a button of that id, since their dialogs show no system menu), no field checks
// while the user cancels or resets, and check failures found when a field loses the focus shown
// afterwards through a posted message instead of from inside the focus change.
#pragma once
#include "base/printf_format.h"
#include "base/types.h"
#include "host/win/dialog.h"
#include "host/win/window.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The item and button id of Reset Defaults, the Help button, and the private message that shows
// a pending check message.
inline constexpr uint32_t kResetDefaultsId = 10000;
inline constexpr uint32_t kDialogHelpId = 7027;
inline constexpr uint32_t WM_SHOW_PENDING_MESSAGE = 1424;
// The list of worksheet variables a design dialog offers, its Select button, and the fields that
// take variables from it (the first of them, 7190, is the one most dialogs have).
inline constexpr uint32_t kVarListId = 7075;
inline constexpr uint32_t kVarSelectId = 7017;
inline constexpr uint32_t kVarFieldFirst = 7190, kVarFieldLast = 7193;

// The small control steps the design dialogs' pages all take: a text label (a static control, id
// 0xFFFF unless one is given) and a control enabled or disabled by its id.
namespace dlg {
inline host::WindowId label(host::WindowId dialog, const std::string& text, uint32_t id = 0xFFFF) {
    return host::addControl(dialog, host::ControlKind::Static, id, text);
}
inline void enable(host::WindowId dialog, uint32_t id, bool on) {
    host::enableWindow(host::childById(dialog, id), on);
}
// A dialog that places its controls itself: each control at its left, top, width and height in
// the box's pixels, and the box as wide and high as given (kept where it is). A dialog that
// places one control must place them all, else the front end lays all of them out in its own way.
inline void place(host::WindowId control, int32_t left, int32_t top, int32_t width, int32_t height) {
    host::moveWindow(control, {left, top, left + width, top + height});
}
inline void placeId(host::WindowId dialog, uint32_t id, int32_t left, int32_t top, int32_t width,
                    int32_t height) {
    place(host::childById(dialog, id), left, top, width, height);
}
inline void sizeBox(host::WindowId dialog, int32_t width, int32_t height) {
    const host::Rect r = host::windowRect(dialog);
    host::moveWindow(dialog, {r.left, r.top, r.left + width, r.top + height});
}
// The heights of the placed controls: a one-line label, a field or a drop-down list's field, a
// button, a check box or radio button.
inline constexpr int32_t kLabelHeight = 16, kFieldHeight = 22, kButtonHeight = 24, kChoiceHeight = 20;
} // namespace dlg

class CmDlgVarList;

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
    // The key presses the dialogs' message hook acts on (before the dialog sees them): Tab or
    // Shift+Tab with the focus inside a table control ("TableControl") moves its cell cursor to
    // the next (previous) cell when it has one and takes the key, so that the focus leaves the
    // table only after its last (first) cell; Esc sets `closing`, so that no field complains while
    // the dialog goes. True when the key was taken.
    bool mHookKey(const host::Message& m);

    // The Help button (7027) and F1: the help topic of the dialog's help context (the contents
    // when the dialog names none).
    void mShowHelp() const;

    // The variable list, when the dialog made one with mAttachVarList; the field its selection
    // goes to (the variable field that last had the focus).
    CmDlgVarList* varList() const { return m_varList.get(); }
    uint32_t varTarget = kVarFieldFirst;

protected:
    // Makes the variable list (7075) and the Select button (7017), as controls of the dialog, and
    // lets the framework run them: a variable field (7190 to 7193) that gets the focus becomes the
    // target, enables the list and refills it (mFillVarList); the list getting the focus enables
    // Select when it holds items; Select or a double click copies the selection into the target;
    // the focus moving to any other control disables the list and Select.
    CmDlgVarList& mAttachVarList(bool multipleSelection);
    virtual void mFillVarList(uint32_t /*field*/) {}
    // A field checked when it loses the focus (not while OK runs, nor while the user cancels or
    // resets); `check` defers its message (CmDlgEdit's ...OnExit checks do).
    void mCheckOnFocusLoss(uint32_t id, std::function<void()> check);

    // Adds the controls and fills them; false when it set the focus itself.
    virtual bool mOnInitDialog() = 0;
    virtual void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) = 0;
    // Checks and stores the settings; true closes the dialog with OK.
    virtual bool mOnOK() = 0;
    virtual void mResetDefaults() = 0;
    virtual bool mPaint() { return false; }

private:
    void mOnFocusNotice(uint32_t id, uint32_t code);
    // Every design dialog has a Help button: one is added after the dialog's own controls when
    // it made none (beside the Cancel button when the dialog places its controls itself).
    void mAddHelpButton();
    // A field whose check failed as the focus left it for a button gets the focus back once its
    // message was shown, its text selected for retyping (the message took the button's click).
    void mReturnToRefusedField();
    // The variable list and Select start off unless a variable field (or the list) already has
    // the focus; the first variable field that takes it turns them on.
    void mStartVarListOff();
    uint32_t m_refusedField = 0;
    std::unique_ptr<CmDlgVarList> m_varList;
    std::map<uint32_t, std::function<void()>> m_focusChecks;
    bool m_resetting = false;
};

// Opens the help topic of a design dialog's help context (the contents for context 0); `caption`
// is the dialog's title, which the help shows with the topic.
void mShowDialogHelp(UINT4 context, const std::string& caption);

// The text a failed field check leaves for the dialog to show.
// The items of a list a move between two lists takes: every item with `all`, else the marked ones
// (on a double click, `current`, the one clicked when none is marked).
std::vector<int> mListItemsToMove(host::WindowId dialog, uint32_t list, bool all, bool current);
// Moves those items of list `from` into (`toChosen`) or out of the chosen texts, in order.
void mMoveListItems(host::WindowId dialog, uint32_t from, bool toChosen, bool all, bool current,
                    std::vector<std::string>& chosen);

// The text of message `id` from the string table with its placeholders filled from `args`.
std::string mDialogMessageText(UINT4 id, std::initializer_list<zul::FormatArg> args = {});
// Shows that text in an exclamation box and gives false, so that a failed check can return it.
bool mDialogMessageFail(UINT4 id, std::initializer_list<zul::FormatArg> args = {});
// The same, and then the focus goes to control `focus` of `dialog` (when both are given), the
// field the user is to correct.
bool mDialogFieldFail(host::WindowId dialog, uint32_t focus, UINT4 id,
                      std::initializer_list<zul::FormatArg> args = {});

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
    // An unsigned whole number: a number equal to its floor and not below 0, else "Please enter a
    // positive integer." (or "... or 0." for a field without a range); then the range test.
    bool mGetUnsigned(INT4& value, bool deferred = false) const;
    // The range message of a value outside the range; empty when it is inside.
    std::string mRangeMessage(double value, bool integer) const;
    // The checks run when the field loses the focus: a failure leaves its message to be shown
    // after the focus change and selects the field's whole text.
    bool mValidateNumberOnExit() const;
    bool mValidateIntegerOnExit() const;
    void mSelectAllText() const;
};

// One entry of the variable list: a column (or a stored constant) by number, with its name
// (empty when it has none).
struct CmVarListItem {
    INT4 number = 0;
    bool constant = false;
    std::string name;
};

// The variable list (control 7075) of a design dialog: entries "C%-6lu" (or "K%-6lu") followed by
// the variable's name.
class CmDlgVarList {
public:
    explicit CmDlgVarList(host::WindowId dialog) : m_dialog(dialog) {}
    void mFill(const std::vector<CmVarListItem>& items);
    INT4 mCount() const { return static_cast<INT4>(m_items.size()); }
    const std::vector<CmVarListItem>& mItems() const { return m_items; }
    // Only when the list holds items: enables or disables it and clears its selection; false
    // when it is empty.
    bool mEnable(bool on) const;
    // The selected variables as typed text in place of the field's selection (names quoted when
    // they need it, a run of consecutive columns as "first-last"); the selection is cleared and
    // the focus goes back to the field (a multiple-selection list) or on to the next control.
    void mCopySelectionToEdit(uint32_t field) const;

private:
    host::WindowId m_dialog;
    std::vector<CmVarListItem> m_items;
};

// The text the selected entries make (each followed by one blank, the whole preceded by one):
// names, or "C12" for a column without one; a run of entries adjacent in the list whose numbers
// are consecutive as "first-last".
std::string mVarListSelectionText(const std::vector<CmVarListItem>& items, const std::vector<int>& selected);
// `inserted` put in place of characters [start, start + length) of `text`: its leading blank is
// kept only after a non-blank, its trailing blanks only before a non-blank. The caret's new place
// is left in `caret`.
std::string mInsertVarListText(const std::string& text, int start, int length, const std::string& inserted,
                               int& caret);
