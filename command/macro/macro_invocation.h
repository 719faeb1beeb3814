// Macro invocation from the session: compiles the macro file that the statement names, with
// every macro file its routines call, runs its main routine and puts the session back as the
// macro's outcome asks. The switches of SWAP, PLUG and DEBUG and their opposites.
#pragma once
#include "base/types.h"

#include <functional>
#include <string>
#include <vector>

// 5 swapping on, 6 plugging along on, 7 debugging on, 9, 10 and 11 the same off; any other code
// is an internal error.
void mSetMacroSwitch(const INT4& code);
// The level of the compiler's listings (DEBUG n): above 7 the records of every routine compiled
// are listed. NODEBUG sets it back to 0.
void mSetMacroDebugLevel(INT4 level);
// 1 while swapping is on.
INT4 mMacroSwapping();

// How a graph layout that a failed macro left open is ended (as ENDLAYOUT does, closing every
// open graphics segment when that leaves an error); the graph layer installs it.
using MacroLayoutEnder = void (*)();
void mSetMacroLayoutEnder(MacroLayoutEnder ender);

// A macro the program supplies itself (the design dialogs' %ROBUST, for one): when no macro file
// of the name is found (in the current folder or the program's macros folder), the invocation
// runs `macro` with the invoking statement's lines (the invoking line, then its subcommand lines).
// `name` is the file's base name without its extension, in upper case.
using ProgramMacro = void (*)(const std::vector<std::string>& lines);
void mRegisterProgramMacro(const std::string& name, ProgramMacro macro);
// Called by a program macro while it runs: once it returns, `text` (the lines of one macro file,
// whose main routine takes no arguments) is compiled and run in the same invocation, as a file of
// the invoked name would be; it may call other macro files (%GFMAIN ...). This is how a program
// macro draws its graphs with the graph commands after its own work. `afterRun` is called once
// the text has run, or failed to compile or run (to erase the program macro's scratch columns).
void mRunMacroTextNext(std::vector<std::string> text, std::function<void()> afterRun = {});

// A macro file's call of a program macro (%ROBUST inside a .MAC file): the called name is looked
// up as at the prompt, and when no file of it is found the program's own macro stands for it.
// Such a file holds a routine with no statements until the call runs; then the program macro
// runs with the call's lines and the text it gives (mRunMacroTextNext) is compiled in place of
// the file's routines and entered as the called routine.
struct MacroProgram;
// True when file `index` of the running program stands for a program macro.
bool mMacroIsProgramFile(INT4 index);
// Runs the program macro of file `index` with the call's lines: 1 when its text was compiled
// into the file (the call enters its first routine), 0 when it gave nothing to run, -1 when it
// or the compilation of its text failed.
INT4 mMacroRunProgramCall(MacroProgram& program, INT4 index, const std::vector<std::string>& callLines);
// The called program macro's routine returned: its after-run function is called.
void mMacroProgramCallEnded(INT4 index);
