// The console front end: runs the session at the terminal. Prompts and what the session window
// shows go to standard output as lines become final; each line of standard input is a line
// typed in the session window; end of input ends the session as STOP does; Ctrl+C is a user
// break (at the prompt it drops the line being typed). Text is Windows-1252 inside and, at a
// terminal, in the character set the user's locale names (UTF-8 elsewhere). With the keyboard at
// a terminal and the output sent elsewhere (a log), lines are edited on the terminal itself and
// the output gets the prompts and lines as typed, as from a pipe.
#pragma once
#include "app/session/program_run.h"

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

// The exit statuses of the console program. A session that reads a terminal ends with 0, 1 or 4
// (the person there saw what failed); one that reads a script (a pipe, a redirected file) says
// how the script went, for the shell, make, a scheduler or CI:
//   0  every command ran without an error and the script ended with STOP;
//   1  the program could not start (2, an unknown option, is the command line's own);
//   3  at least one command reported an error (a refused or failed command, an unknown command,
//      an error line or error box); warnings and notes do not count;
//   4  the script did not run to its STOP: its input ended without one, was given up part-way
//      (a line without end, or output that could not be written: a message on the error
//      stream says so, and at a terminal too the status is 4), or was interrupted with Ctrl+C;
//      this wins over 3.
enum ConsoleExitStatus : int {
    kConsoleExitSuccess = 0,
    kConsoleExitStartFailed = 1,
    kConsoleExitCommandFailed = 3,
    kConsoleExitIncomplete = 4,
};

// Starts the program (`program`) at the console, runs the session and shuts down; returns the
// program's exit status (ConsoleExitStatus). The questions the session types (YESNO, "Continue? ",
// STEP's "More?", the data-entry questions, a message box's question such as "Replace ...?") are
// asked when standard input is a terminal; from a pipe or a file they take their defaults
// without reading a line (a default that declines the command counts as an error), unless
// `repliesInInput` says the input holds their replies. The same switch decides how a refused line is read: a
// person at a terminal types it again, and so does input written as typed there (the replies
// in the input); a script's refused subcommand or data line ends its command, and the session
// goes on with the next command line, as in an exec file.
int mRunConsoleSession(const std::string& commandLine, const CmProgramRun& program,
                       bool repliesInInput = false);
