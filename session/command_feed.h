// The command feed and the pending output: hands the reader the next typed or queued command
// line, gathers finished session output in one 4,096-byte buffer that is inserted into the
// session window in blocks, collects the error text of hidden dialog commands, and writes
// command titles and "Results for:" headers into the session.
#pragma once
#include "base/types.h"

#include <optional>
#include <string>

inline constexpr INT4 kPendingOutputSize = 4096;

// Fills `line` (blank-padded to `length` characters) with the next line from the keyboard or
// the queue, without its leading prompt. After 50 passes without a line it returns false and
// leaves `line` unchanged.
bool mCommandFeed(char *line, const INT4 &length);

// Appends `length` characters of `text` (-1: up to its terminator) to the pending session
// output, with a line end when `lineEnd` is 1.
void mAppendPendingOutput(const char *text, const INT4 &length, const INT4 &lineEnd);
// Takes the pending output out of the buffer; false when there is none.
bool mTakePendingOutput(std::string &text);
INT4 mPendingOutputLength();
// When set, every append first inserts what is pending.
void mSetFlushEveryLine(bool on);

// Error text of commands run from dialogs while the session hides commands.
void mCollectErrorText(const char *text, const INT4 &length, const INT4 &lineEnd);
const std::string &mGetErrorText();
INT4 mShowErrorBox();
void mBeginDialogCommand();
INT4 mStopErrorCollect();

// Pending command slots 0 to 2 (2 holds text to execute; 3 is scratch); an empty optional
// is an empty slot.
std::optional<std::string> &mPendingCommandSlot(INT4 slot);
void mSubmitCommandText(const std::string &text);
INT4 mInterruptQueuedCommands();
void mClearQueueInterrupt();
bool mIsQueueInterrupted();
void mFreeQueuedCommands();
// Reads the next queued line into `line` (at most `maximum` - 1 characters); its length.
INT4 mNextQueuedLine(INT4 maximum, std::string &line);

// The main loop's end-of-command step: inserts pending output and, when `mark` is nonzero,
// gives the session's current line the output mark.
void mEndCommandOutput(const INT4 &mark);
bool mIsTypedInputOrFile();

// Prompt recognition.
INT4 mPromptLength(const std::string &line);
INT4 mFindPrompt(const std::string &text, INT4 &position);
void mStripPrompts(std::string &text);

// Writes `text` into the session as the title line of a new output section of `kind`.
void mStartSessionSection(const std::string &text, INT4 kind);
void mEchoLineToSession(const char *text, const INT4 &length, const INT4 &kind);
// Writes the "Results for:" header when the current worksheet changed since the last one.
void mWriteResultsHeader(const INT4 &plain);
void mResyncResultsHeader();
// Gives the engine the title template of title number `titleId` (string 29000 + n, at most 80
// characters) and negates the number so that it is handed out once; 0 gives a single blank.
void mGetSectionTitleText(INT4 &titleId, char *text80);

// Attaches the session window to the output line engine: finished lines, replies to the
// "Continue? " prompt, break checks and section titles go through the session side.
void mAttachSessionToEngine();

// Puts the feed's state back to its start (session start; tests).
void mResetCommandFeed();
