// The statement reader: writes the prompt, takes one physical line from the current source
// (the command feed, an exec file), journals and echoes it, strips comments, joins
// continuation lines, identifies the command word and has the arguments scanned.
#pragma once
#include "base/types.h"

// Reader modes.
enum : INT4 {
    READ_COMMAND = 0,
    READ_ARGUMENT_LINES = 1,
    READ_SUBCOMMAND = 2,
    READ_SAME_LINE = 3,
    READ_CONTINUATION = 4,
    READ_DATA_OWN = 9,
    READ_DATA_FREE = 10,
    READ_DATA_SCANNED = 11,
    READ_SKIP_AFTER_ERROR = 13,
    READ_REPLY = 22,
};

// The marker that makes an echo a forced line.
inline constexpr INT4 kForcedEchoUnit = -10000;

// Reads one complete statement in the current mode into the reader state and the argument store.
void mReadStatement();
// How many data lines (the data modes) the reader has read; a command that read none between two
// counts took no data from its input.
INT4 mDataLinesRead();
// How many lines the reader has taken from its input, of any kind (a command that read none
// between two counts took no line after its own).
INT4 mInputLinesRead();
// Reads the next line of the statement being read (continuation mode, prompted and echoed) into
// the line buffer, keeping the statement's own state but for the end-of-input flag; that flag
// is returned (above 0: no line came).
INT4 mReadContinuationLine();
// Reads (when needed) and prepares one physical line; see the reader's algorithm.
void mScanStatementLine(INT4& position, const INT4& lineCount, INT4& wordEnd);
void mPromptForInput(const INT4& mode);
void mWritePrompt(const INT4& mode);
// While on, the lines read in the skipping mode are prompted as command lines ("KSX > "), not as
// data: the lines a script passes over after an unknown or refused command stand where a command
// could (mSkipAfterError), and the command line that ends the skipping shows its usual prompt.
void mPromptSkippedLinesAsCommands(bool on);
void mWriteMacroPrompt(const INT4& mode);
// Fills `buffer` (blank-padded to `length`) with the next physical line of the current source.
void mGetInputLine(char* buffer, const INT4& length, const INT4& keepWidth);
// How many characters of the last physical line were beyond the width it was read with (trailing
// blanks left out); 0 when the line was read whole. The data entry commands name a line they
// could not read whole.
INT4 mLastLineCharactersCut();
void mTabsToBlanks(char* buffer, const INT4& length);
void mEchoInputLine();
void mEchoInputLineForced();
void mSetFileNameText(const char* text, const INT4& length);
void mGetStatementTextSpan();
