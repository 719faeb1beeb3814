// What the engine writes into the session window: finished output gathered in one 4,096-byte
// buffer that is inserted into the window in blocks, the error text that commands run from
// dialogs collect while the session hides commands, the title lines that open output sections,
// the "Results for:" headers and the header that starts the session.
#pragma once
#include "base/types.h"

#include <string>

inline constexpr INT4 kPendingOutputSize = 4096;

// Appends `length` characters of `text` (-1: up to its terminator) to the pending session
// output, with a line end when `lineEnd` is 1.
void mAppendPendingOutput(const char* text, const INT4& length, const INT4& lineEnd);
// Takes the pending output out of the buffer; false when there is none.
bool mTakePendingOutput(std::string& text);
INT4 mPendingOutputLength();
// When set, every append first inserts what is pending.
void mSetFlushEveryLine(bool on);

// Error text of commands run from dialogs while the session hides commands.
void mCollectErrorText(const char* text, const INT4& length, const INT4& lineEnd);
const std::string& mGetErrorText();
// Shows the collected error text in the error box ("Re-edit Last Dialog", the default, or
// Cancel), stops collecting and throws the pending output away.
INT4 mShowErrorBox();
// True once after the error box was left with "Re-edit Last Dialog": the command feed then
// reopens the last dialog.
bool mTakeReeditLastDialog();
void mBeginDialogCommand();
INT4 mStopErrorCollect();

// Writes `text` into the session as the title line of a new output section of `kind`.
void mStartSessionSection(const std::string& text, INT4 kind);
// Told after each new section (the project manager refreshes its Session list); installed at
// start-up, nothing while none is installed.
void mSetSessionSectionAddedHook(void (*hook)());
void mEchoLineToSession(const char* text, const INT4& length, const INT4& kind);
// Writes the "Results for:" header when the current worksheet changed since the last one.
void mWriteResultsHeader(const INT4& plain);
void mResyncResultsHeader();
// Gives the engine the title template of title number `titleId` (string 29000 + n, at most 80
// characters) and negates the number so that it is handed out once; 0 gives a single blank.
void mGetSectionTitleText(INT4& titleId, char* text80);

// Starts the session with its header section (the session clock's date and time) and the
// welcome line.
void mWriteSessionHeader();
// The welcome line's text: the windows' (F1 opens help there) unless the console, where no key
// opens help, names its own (STR_WELCOME_CONSOLE) before the session starts.
void mSetWelcomeText(UINT4 stringId);

// Empties the buffer and the error text and forgets the last "Results for:" header (session
// start; tests).
void mResetSessionOutput();
