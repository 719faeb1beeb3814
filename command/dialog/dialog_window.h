// The window side of a generated dialog: each box of the record is a modal dialog of the window
// model with one control per element (control id = element index, the OK button id 1), filled
// from the current values or the defaults, enabled by its controller, with the worksheet's
// variables offered in the box's list beside the text box being edited. Push buttons open
// sub-dialogs (nested at most four deep above the main box); Cancel in a sub-dialog restores the
// values it had when it opened. A text box is checked when the user leaves it; Reset Defaults
// (F3 or the system menu) brings back the defaults; F1 and Help open the box's help topic.
#pragma once
#include "base/types.h"
#include "command/dialog/dialog_checks.h"
#include "command/dialog/dialog_record.h"
#include "host/win/window.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr int kMaxNestedBoxes = 4;
inline constexpr uint32_t kResetDefaultsCommand = 10000;
inline constexpr uint32_t kMenuButtonItemCommand = 15000;
inline constexpr uint32_t kMultipleListOffset = 1000;
inline constexpr uint32_t kPopupLabelOffset = 20000;
// The Select button under a box's variable list has the list's element id plus this.
inline constexpr uint32_t kSelectButtonOffset = 30000;
// A drop-down list's subkind bit 2 (bit 1 writes nothing at the default item): the list qualifies
// the text box that controls it, is written only with that box's text, yet is always enabled.
inline constexpr int kPopupQualifiesBox = 2;

// Box results.
enum : int { kBoxConfirmed = 0, kBoxCancelled = 1, kBoxFailed = -1 };

// Starts the window state of a run of dialog `number`: the current values (value words and the
// texts of the text boxes, by element) and whether they came from the last entry.
void mBeginDialogWindow(const CmDialogRecord& record, INT4 number, const std::vector<int16_t>& values,
                        const std::vector<std::string>& texts, bool fromLastEntry);
void mEndDialogWindow();
// The current values as the boxes left them.
const std::vector<int16_t>& mDialogValues();
const std::vector<std::string>& mDialogTexts();
// Replaces a text box's current text (nothing while no dialog is running).
void mSetDialogText(int element, const std::string& text);
// The failure of a generation: the box to open and the element and characters to show.
void mSetDialogError(const CmDialogFocus& focus);

// Shows box `box` modally: kBoxConfirmed, kBoxCancelled, or kBoxFailed for a box number above
// 49, a box the record does not have, or a sub-dialog nested deeper than four.
int mMakeDialogBox(int box);

// The window of the box now open (0 when none), and the box's number.
host::WindowId mCurrentBoxWindow();
int mCurrentBox();
// The text box that receives chosen variables (-1 when none).
int mCurrentTextBox();

// The layout of an element: its control's place in the box from the element's layout units.
host::Rect mElementRect(const CmDialogRecord& record, int element);
// The places of a box's variable list and of the Select button under it: the button takes the
// bottom of the list's area, at its left, as high as the box's other buttons.
host::Rect mVariableListRect(const CmDialogRecord& record, int element);
host::Rect mSelectButtonRect(const CmDialogRecord& record, int element);
// The place of a drop-down list's label (control id element + kPopupLabelOffset): left of the
// list, as wide as its text (empty for an empty label).
host::Rect mPopupLabelRect(const CmDialogRecord& record, int element);

// The record of the dialog now running (null when none).
const CmDialogRecord* mDialogRecord();
// The menu button whose menu is up (-1 when none).
int mPressedMenuButton();

// What the chooser box or the entry box of table cells gave: the chooser's pick (-1 when
// cancelled) and the entry box's text (none when cancelled).
struct CmTableBoxResult {
    int pick = -1;
    std::optional<std::string> text;
};
// Opens box `box`, the running dialog's chooser box (listing `entries`) or its entry box, over
// the box now open. False when `box` is neither or cannot be shown.
bool mOpenTableCellBox(int box, const std::vector<std::string>& entries, CmTableBoxResult& out);
