// The console front end: runs the session at the terminal. Prompts and what the session window
// shows go to standard output as lines become final; each line of standard input is a line
// typed in the session window; end of input ends the session as STOP does; Ctrl+C is a user
// break. Text is Windows-1252 inside and UTF-8 at the terminal.
#pragma once
#include <cstdio>
#include <string>

// What the console's standard input is. It decides only what the terminal already shows: a
// terminal device echoes a typed line and its line end itself, so the console does not write
// them again; a pipe or a file shows nothing, so the console writes the typed line as the
// session window holds it. The session treats both alike: standard input is its terminal input
// unit, the keyboard, and whether input is at an interactive terminal (the prompts, typing a
// refused line again, questions) is decided by mInputAtInteractiveTerminal() alone.
enum class ConsoleInput { Terminal, Pipe };

// Makes the session window show the session at the console: the window accepts typed commands,
// the engine's lines go into it, and every line that becomes final is written to `out`.
void mAttachConsoleOutput(std::FILE* out, ConsoleInput input = ConsoleInput::Pipe);

// Starts the program at the console, runs the session and shuts down; returns the program's
// exit code (1 when start-up failed). The questions the session types (YESNO, "Continue? ",
// STEP's "More?", the data-entry questions) are asked when standard input is a terminal; from
// a pipe or a file they take their defaults without reading a line, unless `repliesInInput`
// says the input holds their replies.
int mRunConsoleSession(const std::string& commandLine, bool repliesInInput = false);
