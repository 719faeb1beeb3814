// Start-up and shut-down of the program. The application's start opens the preference store,
// registers the document templates, creates the main frame and the first documents, then runs
// the program's own start-up: the exports other modules look up by name, the engine set-up
// (support files, locale names, cell store), the first worksheet, and the session itself. The
// exit step closes the documents and releases everything in the reverse order.
#pragma once
#include "app/session/program_run.h"
#include "base/types.h"
#include "worksheet/access.h"

#include <string>

// The support files that must lie beside the program, in the order they are checked.
inline constexpr const char* kRequiredSupportFiles[] = {"KSX13.DLG", "KSX13.INX", "KSX13RD.CMD"};

// The full path of a support file: the name in the folder of the program's run-time files.
std::string mSupportFilePath(const std::string& name);

// Checks the required support files in order; the first missing one is reported ("File not
// found" with the file's path as caption) and false returned.
bool mCheckSupportFiles();

// The engine set-up: locale names and separators, support files, pending-command flag, cell
// store, start-up folder and printer defaults. False on success, true on failure (reported).
bool mInitEngine(const std::string& commandLine);

// The whole start-up and the session: the application object with its preference store,
// templates, main frame (not shown) and documents, then mProgramStartup. False when start-up
// failed; the caller then still runs mExitInstance.
bool mInitInstance(const std::string& commandLine);

// The program's own start-up: exports, engine set-up, the first worksheet (worksheet 1, made
// current), the session loop, and the messages still queued after it. False when the engine
// could not be set up.
bool mProgramStartup(const std::string& commandLine);

// Everything up to the session loop (the start of mProgramStartup); the benchmark and tests
// stop here.
bool mPrepareSession(const std::string& commandLine);

// The exit step: closes every document, then mProgramShutdown, then the application object.
// Safe after a failed or partial start-up. Returns the program's exit code (0).
int mExitInstance();

// The start-up, the shut-down and the programs' texts as a session runs them.
CmProgramRun mProgramRun();

// Releases what start-up set up: preference pages told to end, the store closed, the set of
// open worksheets deleted, the cell store released. Always true.
bool mProgramShutdown();

// The callback table handed to add-in libraries, filled at start-up.
const AddInFunction* mGetAddInCallbackTable();

// True once start-up got past the add-in set-up.
bool mIsStartupComplete();
// Forgets the command line of the last start-up (so print mode ends with it), the file it named
// and the start-up's completion, as a fresh process has them.
void mResetStartupState();
// The command line as given, upper-cased.
const std::string& mGetCommandLineText();
// Whether the command line asked for print mode ("/P" or "/p" first).
bool mIsPrintMode();
// For a print request ("/P", then at most one blank, then the file) puts the file name as given
// (its case, blanks and dots kept; trailing blanks removed) into `text` and returns 2136, the
// message that prints it; any other text is left as it is and 0 returned.
INT4 mParsePrintCommandLine(std::string& text);
