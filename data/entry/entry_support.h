// Small pieces shared by the data commands (READ, SET, INSERT, TSET, DSET, WRIT): where input
// comes from, the subcommand lines those commands scan themselves (FILE and FORMAT), and the
// rule after a refused subcommand.
#pragma once
#include "base/types.h"
#include "data/format/format_statement.h"

#include <functional>
#include <string>

struct CmFieldFormat;

// The session is interactive and the input comes from the terminal.
bool mDataInputInteractive();
// The input comes from the terminal (interactive or not).
bool mDataInputAtTerminal();
// The data lines are read by the rules of a data or exec file: they come from a file, or from a
// script piped into a session that prompts for its input, where nobody can type a line again.
// Only a terminal of a batch session (BATCH) reads by rules of its own.
bool mDataReadAsFromFile();
// "* ERROR * " and the text as one line; raises the error state.
void mDataErrorLine(const std::string& text);
// A line shown even when output is brief, without raising the error state.
void mDataForcedLine(const std::string& text);
// The statement line just read, up to its last non-blank character.
std::string mCurrentLineText();
// The last non-blank character of the statement line just read.
char mCurrentLineEnd();
// Whether a line's first word is END ("END", "END.", "END OF DATA."; "ENDIVE" is not).
bool mIsEndLine(const std::string& line);
// FILE 'name': takes the quoted name of the subcommand line as the command's file name. False
// with an error line when there is no complete quoted name.
bool mTakeQuotedFileName();
// The FORMAT subcommand line just read as the compiler's source; continuation lines are read
// through the statement reader.
FormatSource mFormatSourceFromLine();
// After a refused subcommand: at an interactive terminal the queued messages are cleared and
// true (the user may type it again); otherwise message 24 is queued and false.
bool mGoOnAfterRefusedSubcommand();

// After an error in the data that nobody can type again, once the rest of the data up to END
// was read and dropped: writes "* NOTE * n data lines after the error skipped; the values before
// it are kept." when data lines (not END, nor a command that ended the data) were dropped.
void mNoteDataDroppedAfterError(INT4 dataLinesBefore);

// How reading a data command's subcommand lines ended.
enum class SubcommandLines { Ended, Aborted, Refused };
// Reads the subcommand lines of a data command, at most `maxLines` of them: HELP shows the
// command's help, ignored lines are passed over, a refused line ends reading unless the user may
// type it again, END ends reading. `take` handles one keyword: false ends reading as refused;
// it sets `last` when its line ended the subcommands. Running out of lines queues message 24.
SubcommandLines mReadDataSubcommands(const char* words, const INT4* codes, INT4 count, INT4 maxLines,
                                     const std::function<bool(INT4 keyword, INT4& last)>& take);
// Asks whether to close a group of data values left open at the end of the data; one reply line
// at most, and a line that does not answer is left to be run. True when the user wants the
// closing parenthesis inserted.
bool mAskToCloseOpenGroup();
// True when the data line just read was longer than the reader takes: the line is refused
// whole with an error naming it (no value of it is stored, never a number cut in two), and
// the caller reads the next line.
bool mRefuseCutDataLine(INT4 lineNumber);
// A date/time column's field is as wide as its pattern's values can be (the display width of
// the data window may be narrower); other fields are left as they are.
void mWidenTimeField(CmFieldFormat& format);
