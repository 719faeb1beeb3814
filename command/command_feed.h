// The command feed: hands the statement reader the next typed or queued command line, keeps
// the pending command slots that dialogs and typed multi-line text fill, recognises prompts,
// and attaches the session window to the output line engine. What the engine writes into the
// session (pending output, section titles, the error text of hidden dialog commands) is in
// session/session_output.h.
#pragma once
#include "base/types.h"

#include <optional>
#include <string>

// Fills `line` (blank-padded to `length` characters) with the next line from the keyboard or
// the queue, without its leading prompt. After 50 passes without a line it returns false and
// leaves `line` unchanged.
bool mCommandFeed(char* line, const INT4& length);

// The length (trailing blanks left out) of the last line mCommandFeed handed out, before it was
// cut to the caller's length.
INT4 mLastFedLineLength();

// The number of the run of queued commands: it moves on each time the feed finds nothing queued
// and turns to the keyboard. Text queued while the feed waits there (a dialog's OK) runs under
// the number current when it was queued; once the number has moved on, that text has run or was
// dropped.
INT4 mQueueRunNumber();

// Gives a line back to the feed: the next call of mCommandFeed returns it (echoed into the
// session like queued text) before anything typed or queued. A question whose reply line was
// no answer leaves the line this way for the command reader.
void mGiveBackLine(const std::string& line);

// Pending command slots 0 to 2 (2 holds text to execute; 3 is scratch); an empty optional
// is an empty slot.
std::optional<std::string>& mPendingCommandSlot(INT4 slot);
void mSubmitCommandText(const std::string& text);
INT4 mInterruptQueuedCommands();
void mClearQueueInterrupt();
bool mIsQueueInterrupted();
void mFreeQueuedCommands();
// Reads the next queued line into `line` (at most `maximum` - 1 characters); its length.
INT4 mNextQueuedLine(INT4 maximum, std::string& line);

// The main loop's end-of-command step: inserts pending output and, when `mark` is nonzero,
// gives the session's current line the output mark.
void mEndCommandOutput(const INT4& mark);
bool mIsTypedInputOrFile();

// Prompt recognition.
INT4 mPromptLength(const std::string& line);
INT4 mFindPrompt(const std::string& text, INT4& position);
void mStripPrompts(std::string& text);

// Attaches the session window to the output line engine: finished lines, replies to the
// "Continue? " prompt, break checks and section titles go through the session side.
void mAttachSessionToEngine();

// Puts the feed's state and the session output back to their start (session start; tests).
void mResetCommandFeed();
