// The Command Line Editor: a modal dialog in which several command lines are edited at once and
// submitted for execution. It starts from the commands selected in the session window (their
// prompts removed), or else from the last text it held.
#pragma once
#include "base/types.h"
#include "host/win/window.h"

#include <string>

// Whether Enter alone submits the editor: 0 off, 1 on, 3 toggle, other values only read; the
// state after the call. It starts off.
INT4 mCommandEditorEnterSubmits(INT4 code);
// The editor's text between uses (lines ended by "\r\n").
std::string& mEditorText();

// The lines of `text` that begin with a prompt, each without it, one per line.
std::string mExtractPromptedCommands(const std::string& text);
// The lines of `text` (split at line feeds, carriage returns dropped), each followed by "\r\n".
std::string mToCrLfLines(const std::string& text);

// Runs the dialog with `text`; true when commands were submitted (the editor text is then the
// dialog's text and it has been handed to the command feed).
bool mRunCommandLineEditor(const std::string& text);
// The main frame's command: the text from the session's selection, else the last text.
bool mOpenCommandLineEditor();

// What the user does in the open dialog (its edit control is 5199).
// Enter: submits and ends the dialog (true) when Enter submits without Ctrl, or with Ctrl when
// it does not; otherwise a line end is added to the text (false).
bool mCommandEditorEnter(host::WindowId dialog, bool ctrl);
// F3: empties the text.
void mCommandEditorClear(host::WindowId dialog);
