// Edit controls: a text (kept as the window's text) with a selection, one level of undo, margins
// and a length limit, and the clipboard commands. Used for label editing in tree and list
// controls and for the fields and text panes of forms.
#pragma once
#include "host/win/window.h"

#include <cstdint>
#include <string>

namespace host {

// Edit styles, by the values the system uses.
enum : uint32_t {
    ES_MULTILINE = 0x0004,
    ES_AUTOHSCROLL = 0x0080,
    ES_READONLY = 0x0800,
    ES_WANTRETURN = 0x1000
};

// A child edit control of `parent` (class "Edit").
WindowId createEditControl(WindowId parent, uint32_t id, uint32_t style, const std::string& text);
bool isEditControl(WindowId window);

std::string editText(WindowId edit);
// Replaces the whole text; the selection goes to its end and the undo is forgotten.
void editSetText(WindowId edit, const std::string& text);
void editGetSelection(WindowId edit, int& start, int& end);
// end -1 (or past the text) means the end of the text.
void editSetSelection(WindowId edit, int start, int end);
// The start and end of the selection differ.
bool editHasSelection(WindowId edit);
// Replaces the selection by `text` as typing does (undoable); the caret follows the new text.
void editReplaceSelection(WindowId edit, const std::string& text);
bool editCanUndo(WindowId edit);
// Puts the text and selection back to what they were before the last change.
bool editUndo(WindowId edit);
void editCopy(WindowId edit);
void editCut(WindowId edit);
void editPaste(WindowId edit);
void editClear(WindowId edit); // removes the selected text
void editSetMargins(WindowId edit, int left, int right);
void editMargins(WindowId edit, int& left, int& right);
// The most characters the user may enter (0: no limit of the control's own).
void editSetLimit(WindowId edit, int limit);
int editLimit(WindowId edit);

} // namespace host
