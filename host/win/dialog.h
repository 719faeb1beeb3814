// Dialogs: a dialog window with its controls (buttons, check and radio buttons, list boxes, edit
// fields) as child windows known by control id. A modal run disables the owner, lets the
// installed responder act on the dialog (tests script it; the console or toolkit answers the
// user), and pumps messages in a nested loop until the dialog is ended.
#pragma once
#include "host/win/window.h"

#include <functional>
#include <string>
#include <vector>

namespace host {

enum : uint32_t { WM_INITDIALOG = 0x0110 };
// Notification codes in the high word of WM_COMMAND's wParam.
enum : uint32_t { BN_CLICKED = 0, LBN_DBLCLK = 2 };
// The focus notices an edit field or a list box sends its dialog (in the high word) when the
// dialog asked for them (setFocusNotices): the control got or lost the keyboard focus.
enum : uint32_t { LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5, EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200 };
enum class ControlKind : uint8_t { Button, CheckBox, RadioButton, ListBox, Edit, Static, TrackBar };

// A dialog window of `owner` from template `templateName`; its procedure gets WM_INITDIALOG when
// it is run and WM_COMMAND from its controls.
WindowId createDialog(WindowId owner, const std::string& templateName, const std::string& caption,
                      WindowProc proc);
WindowId addControl(WindowId dialog, ControlKind kind, uint32_t id, const std::string& text);
std::string dialogTemplate(WindowId dialog);
// The kind of control `id` of the dialog; false when the dialog has no such control.
bool controlKindOf(WindowId dialog, uint32_t id, ControlKind& kind);

// Whether the dialog's edit fields and list boxes tell it, as WM_COMMAND with EN_SETFOCUS,
// EN_KILLFOCUS, LBN_SETFOCUS or LBN_KILLFOCUS, when they get or lose the focus (off until set).
void setFocusNotices(WindowId dialog, bool on);
bool hasFocusNotices(WindowId dialog);
// A dialog that keeps its place on the screen between showings: the windows put it at its
// rectangle (when it has one) and tell the rectangle back as the user moves or sizes it.
void setDialogKeepsPlace(WindowId dialog, bool on);
bool dialogKeepsPlace(WindowId dialog);
// The dialog itself takes the focus, no control of it: keys then reach only its default and
// access keys. The windows hear it once (takeDialogBoxFocus), when they next show the dialog's
// state.
void focusDialogBox(WindowId dialog);
bool takeDialogBoxFocus(WindowId dialog);
// A control whose text is shown in a font whose characters all have one width (lists whose
// entries line up in columns).
void setControlFixedPitch(WindowId control, bool fixed);
bool isControlFixedPitch(WindowId control);
// A list box shown as a drop-down list: one line with the chosen item, the items opening below it
// on demand. It holds, selects and tells its dialog of changes exactly as a list box does.
void setControlDropDown(WindowId control, bool dropDown);
bool isControlDropDown(WindowId control);
// A list box's scroll bars, each shown as its items need it (the default), always or never; a
// list that never shows one is given the room its items take that way.
enum class ScrollBars : uint8_t { AsNeeded, Always, Never };
void setListScrollBars(WindowId control, ScrollBars down, ScrollBars across);
ScrollBars listScrollBarsDown(WindowId control);
ScrollBars listScrollBarsAcross(WindowId control);
// The most items a drop-down list shows at once when it opens (more scroll); 0: the windows' own.
void setDropDownRows(WindowId control, int rows);
int dropDownRows(WindowId control);

// Runs the dialog modally and destroys it; the result given to endDialog, or IDCANCEL when the
// dialog could not end otherwise (no input will come).
int runModalDialog(WindowId dialog);
void endDialog(WindowId dialog, int result);
bool isDialogEnded(WindowId dialog);
// Whether the dialog is in a modal run (from its WM_INITDIALOG until the run ends).
bool isInModalRun(WindowId dialog);
// The dialogs that exist and are not in a modal run (modeless ones, and those not run yet),
// oldest first.
std::vector<WindowId> modelessDialogs();

// Acts for the user on a dialog that has just been initialised.
using DialogResponder = std::function<void(WindowId dialog)>;
void setDialogResponder(DialogResponder responder);
// Whether anyone acts on dialogs (a front end or a test); without one a modal dialog would wait
// for input that is not meant for it.
bool hasDialogResponder();

// Control state.
// A radio button whose style has WS_GROUP starts a new group of radio buttons; so does any other
// control between them. Checking a radio button clears the others of its group.
inline constexpr uint32_t WS_GROUP = 0x00020000;
void setCheck(WindowId dialog, uint32_t id, bool checked);
bool isChecked(WindowId dialog, uint32_t id);
void listAddString(WindowId dialog, uint32_t id, const std::string& text);
std::vector<std::string> listItems(WindowId dialog, uint32_t id);
void listSetSelection(WindowId dialog, uint32_t id, int index);
int listSelection(WindowId dialog, uint32_t id); // -1: none
// List boxes by index. A list whose style has LBS_MULTIPLESEL (8) or LBS_EXTENDEDSEL (0x800)
// keeps a set of selected items; any other keeps one current item (listSetSelection).
inline constexpr uint32_t LBS_MULTIPLESEL = 0x0008, LBS_EXTENDEDSEL = 0x0800;
bool listIsMultiSelect(WindowId dialog, uint32_t id);
int listCount(WindowId dialog, uint32_t id); // -1 for no list
// Inserts before `index` (-1: at the end); returns the index used, or -1.
int listInsertString(WindowId dialog, uint32_t id, int index, const std::string& text);
// Deletes the item; returns the items left, or -1 for an index outside the list.
int listDeleteString(WindowId dialog, uint32_t id, int index);
// The selected items in ascending order (a single-selection list: its current item, if any).
std::vector<int> listSelectedItems(WindowId dialog, uint32_t id);
// Selects or deselects items first..last of a multiple-selection list; false for a
// single-selection list or indices outside the list.
bool listSelectItemRange(WindowId dialog, uint32_t id, int first, int last, bool select);
// Track bars: a position kept inside the range (0 to 100 until a range is set).
void setTrackBarRange(WindowId dialog, uint32_t id, int minimum, int maximum);
void setTrackBarPosition(WindowId dialog, uint32_t id, int position);
int trackBarPosition(WindowId dialog, uint32_t id); // 0 for no track bar

// The selected characters of an edit control (start and length; the caret alone is length 0).
// Until one is set the caret stands at the end of the text.
void editSetSelection(WindowId dialog, uint32_t id, int start, int length);
bool editSelection(WindowId dialog, uint32_t id, int& start, int& length);
// The most characters the user may type into an edit control (0: no limit). Text the program
// sets is kept whole.
void editSetLimit(WindowId dialog, uint32_t id, int limit);
int editLimit(WindowId dialog, uint32_t id);

// What a user does: a click on a button, a double click on a list item.
void clickButton(WindowId dialog, uint32_t id);
void doubleClickListItem(WindowId dialog, uint32_t id, int index);

void resetDialogs(); // tests
} // namespace host
