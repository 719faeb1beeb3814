// Line editing and history at a terminal. The system's line editor library (GNU readline, else
// libedit) is loaded by name the first time a line is read at a terminal: the arrow keys move in
// the line, Home and End go to its ends, Up and Down walk the history, Ctrl+C drops the line. Without the
// library the line is read as the terminal delivers it, with the escape sequences of those keys taken out, so
// that a key never reaches the session as data.
#pragma once
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// True when a line editor library could be loaded (tried once).
bool lineEditorAvailable();

// Where the editor draws the line and its prompt (a stream on the terminal, when standard output
// is not one: a log file, a pipe to tee), and whether the terminal's character set has one byte
// a character and is not UTF-8 (a byte above 127 is then a character of the line, not Meta with a
// key). Before the first line is read.
void setLineEditorTerminal(std::FILE* drawOn, bool eightBitCharacters);

// Reads one line at the terminal with editing: the prompt `prompt` is already on the terminal
// when `promptShown` (written by the caller and flushed), else the editor writes it; the editor
// redraws it as the line changes. The line without its line end; nothing at the end of the
// input. Keys the program does not bind (F5, F12) insert nothing. When `interrupted` becomes
// non-zero while the editor waits (Ctrl+C; the signal's handler sets it), the line typed so far
// is dropped, the flag cleared and the prompt shown again on a new line. With `erase` the prompt
// and line are taken off the terminal once read (a program that reads the output, tee, shows
// them there). Only when lineEditorAvailable().
std::optional<std::string> readEditedLine(const std::string& prompt, bool promptShown = true,
                                          volatile std::sig_atomic_t* interrupted = nullptr,
                                          bool erase = false);

// Adds a line to the history that Up and Down walk (a blank line, or one equal to the last, is
// not added).
void addLineToHistory(const std::string& line);

// Reads the history kept in `path` (its last lines) and writes it back there; no-ops without
// the library. A file that cannot be read or written is left as it is.
void loadLineHistory(const std::string& path);
void saveLineHistory(const std::string& path);

// A line typed at a terminal without an editor, with the escape sequences of keys (ESC [ ...
// final byte, ESC O x, ESC x) removed.
std::string withoutKeySequences(std::string_view typed);

} // namespace host
