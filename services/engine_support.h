// Engine support functions: the small services through which engine routines reach the base
// library, the session window and the platform. Arguments by reference; text as address and
// length (a string_view, or a character buffer with its length for results).
#pragma once
#include "base/types.h"

#include <csignal>
#include <string_view>

// ---- Program-wide flags ----

// Set by a user break (Ctrl+C in the session or at the console, the main frame's break command,
// Ctrl+Break during a pause); latched by the session loop at its break checks. A signal handler
// may set it.
extern volatile std::sig_atomic_t g_bUserBreak;

INT4 mGetUserBreak();
void mClearUserBreak();
// The pending floating-point exception code, stored by the floating-point signal handler.
void mSetFloatingPointError(INT4 code);
INT4 mTakeFloatingPointError(); // returns the code and clears it
INT4 mGetFloatingPointError();
// The collector's mClearMessages, under the name add-ins use.
void mResetIERROR();

// ---- Character and locale services ----

void mGetInputDecimalByRef(char& c);
void mGetOutputDecimalByRef(char& c);
void mGetInputListSeparatorByRef(char& c);
void mGetOutputListSeparatorByRef(char& c);
// Set from the first character of the text (an empty text changes nothing).
void mSetInputDecimalByRef(std::string_view text);
void mSetInputListSeparatorByRef(std::string_view text);
void mSetOutputDecimalByRef(std::string_view text);
void mSetOutputListSeparatorByRef(std::string_view text);
// 1 or 0 for the first character of the text (0 for an empty text).
INT4 mIsCharAlphaByRef(std::string_view text);
INT4 mIsCharAlphaNumericByRef(std::string_view text);
INT4 mIsCharDigitByRef(std::string_view text);
INT4 mIsCharColumnAbbrByRef(std::string_view text);
INT4 mIsCharMatrixAbbrByRef(std::string_view text);
INT4 mIsCharKonstantAbbrByRef(std::string_view text);
void mGetColumnAbbrByRef(char& c);
void mGetMatrixAbbrByRef(char& c);
void mGetKonstantAbbrByRef(char& c);
// The first character of the text in upper case (a blank for an empty text).
char mUpperFirstCharByRef(std::string_view text);
// For n from 1 to 12, the user's locale name of month n into the text, blank padded; any other
// n leaves the text as it was.
void mGetMonthNameByRef(const INT4& n, char* text, INT4 length);
// Whether the warning about the system's separators is shown at start-up: 0 off, 1 on, 3
// toggles, any other mode only asks; returns the state (on when the program starts).
INT4 mSeparatorWarningSwitch(INT4 mode);

// ---- Text tests ----

// 1 when the text, after leading blanks, starts with END in any case followed by a blank.
INT4 mMatchWordIgnoreBlanks(std::string_view text);

// ---- Session window ----

// 1 when the session window accepts typed commands.
INT4 mAreSessionCommandsEnabled();
// Restores the session's frame if minimised and makes it the active window.
void mActivateSessionWindow();

// ---- User interaction ----

// Asks whether a long calculation should go on; 1 for Yes.
INT4 mConfirmLongCalculation();
// Asks "Replace <name> ?"; 1 for Yes.
INT4 mConfirmReplaceFile(std::string_view name);
// 1 when the session accepts typed commands; otherwise explains that keyboard input is
// disabled and gives 0.
INT4 mCheckKeyboardInput();
// For EXECUTE (kind 3) of a ".mac" file (any case), asks whether to go on; 1 (refuse) unless
// Yes. Every other case gives 0.
INT4 mCheckExecExtension(const INT4& kind, std::string_view name);
// Waits n seconds (n > 0); for n <= 0 waits for a key or a click (Ctrl+Break sets the user
// break), through the installed pause handler.
void mPauseByRef(const INT4& seconds);
// What a pause of n <= 0 waits on: returns when the user pressed a key or clicked, and sets the
// user break for Ctrl+Break. The window layer or the console installs it; without one the pause
// returns at once.
using PauseHandler = void (*)();
void mSetPauseHandler(PauseHandler handler);

// ---- Text files for the reader ----

struct TextReader;
// Opens the file (at most 200 characters of name) for reading as text; failed := 1 when it
// could not be opened (the handle is then null).
void mOpenTextReaderByRef(std::string_view name, TextReader*& handle, INT4& failed);
// Reads the next line (at most 1,000 characters) into the text, blank padded; atEnd := 1 when no
// line was left.
void mReadTextLineByRef(TextReader* handle, char* text, INT4 length, INT4& atEnd);
// Closes and destroys the reader, when there is one.
void mCloseTextReaderByRef(TextReader*& handle);
// Rewinds the reader when its file is open.
void mRewindTextReaderByRef(TextReader* handle);

// Program-wide flags back to their start (tests).
void mResetEngineSupport();
