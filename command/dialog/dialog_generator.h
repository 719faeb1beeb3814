// The command-line generator of the generated dialogs: turns a dialog's definition record and its
// current values into session command text in the three pending command slots (0: an input-width
// command, 1: Name commands, 2: the command itself), wrapping long lines with continuations.
// Quoted names and strings are written whole, every inner quote doubled; a line that cannot fit
// even the widest input width is refused with a message instead of being written.
#pragma once
#include "base/types.h"
#include "command/dialog/dialog_checks.h"
#include "command/dialog/dialog_record.h"

#include <string>
#include <vector>

// Starts a generation for `record` with the value entry `values` (same form as the defaults):
// clears the column counters and switches. Both must outlive the generation.
void mBeginCommandText(const CmDialogRecord& record, const std::vector<uint8_t>& values);
// Appends `text` to slot 0, 1 or 2 with line wrapping; 0 on success, 1 when the generation was
// abandoned (nothing is written then).
INT2 mEmitCommandText(INT4 slot, const std::string& text);
// Writes `text` as one quoted string into slot 2: `quote` around it, every `quote` inside doubled
// (a text already enclosed in `quote` drops those two first). A continuation, when one is needed,
// comes before the string, never inside it.
INT2 mEmitQuotedText(const std::string& text, char quote);
// Ends the command: line ends of slots 0 and 1, the final "." (unless the record says not) and
// the line end of slot 2, and the graphics-mode restoring lines.
INT2 mEndCommandText();
// Writes a table cell's text into slot 2 as items (ranges joined, separators as typed), and as a
// list of strings (quoted strings and variables as typed, bare words double-quoted).
INT2 mEmitItemText(const std::string& text);
INT2 mEmitStringList(const std::string& text);
// Writes the text of element `index` (its activity not tested).
INT2 mGenerateElementText(INT4 index);

// Element state as the generator sees it.
bool mIsElementActive(INT4 index);
INT2 mGetElementValue(INT4 index);
// The text of a text box in the value entry.
std::string mGetElementText(INT4 index);

// Walks the command template and writes the command from the entries as they are (no checks).
// 0 when the text was generated; otherwise nonzero, and `cancelled` 1 when the generation was
// abandoned (command too long). No storage is reserved, so the entries must name no new variable
// (their Name entries would start at number 0): the dialogs' OK and defaults take the checked form.
INT2 mGenerateCommand(const CmDialogRecord& record, const std::vector<uint8_t>& values, INT4& cancelled);
// The same, first checking every entry of the dialog (text boxes, cross-field rules, storage for
// new variables; `finalCheck` adds the checks of OK): a failure has shown its message and `focus`
// names the box, element and characters to show again.
INT2 mGenerateCommand(const CmDialogRecord& record, const std::vector<uint8_t>& values, INT4& cancelled,
                      CmDialogFocus& focus, bool finalCheck);

// The value of a storing check box's count formula (16-bit, left to right; a division by zero
// leaves the running value unchanged).
INT2 mCountFormula(INT4 element);
