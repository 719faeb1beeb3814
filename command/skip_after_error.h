// Skipping the rest of a command file after an unknown or failed command, so that its
// subcommand and data lines are not read as commands.
#pragma once
#include "base/types.h"

// Reads and passes over lines (at most 30,000) up to the next command line or the end of the
// input, and writes "* n lines bypassed" when lines were passed over. When the refused line ends
// with ";", the subcommand block it opens is read first, as subcommand lines, up to the first
// line that does not end with ";" (its words are subcommands even where they name commands).
void mSkipAfterError();

// Where a command stood when its own line had been read, for mSkipDataOfRefusedCommand and
// mSkipSubcommandsOfRefusedCommand.
struct CommandLineMark {
    INT4 reportedErrors = 0; // mReportedErrorCount()
    INT4 linesRead = 0;      // mInputLinesRead()
    bool endsWithSemicolon = false;
};
// Takes the mark of the command statement just read.
CommandLineMark mMarkCommandLine();

// After a data-entry command (SET, READ, INSERT, TSET) that takes its data lines from the input
// was refused (or dropped by ABORT) before it read any, or failed part-way through them: unless a person
// types the lines (a terminal or the windows, where nothing was prompted with "DATA> "), the rest of its
// subcommand block (when its last line read ends with ";") is read as subcommand lines and
// dropped, then its data lines up to and including END are read and passed over, so that none
// of them is read as a command, with one note. A line that is a command stops the skipping and
// runs (a command that names a data file on its line still has its lines looked at: lines that
// look like data may follow it); one whose dropped subcommand lines name a file is left alone.
// `commandWord` is the command's four-letter word as it was read (reading data lines changes
// the statement's).
void mSkipDataOfRefusedCommand(INT4 dataLinesBefore, const CommandLineMark& mark, const char* commandWord);

// After a refused or failed command (an error state, or errors reported since its mark) whose last
// line read ends with ";" (its own line, when it read no other; its subcommands follow and its
// reader did not read them all): unless a person types the lines, the lines up to and including
// the first that does not end with ";" (the one ending with ".", or END) are read as subcommands
// and dropped, so that none of them runs as a command (MEAN, COUNTS and ERASE are subcommands as
// well as commands). The refusal's message said what went wrong; the dropped lines show at their
// "SUBC> " prompt. The data-entry commands skip their own lines (mSkipDataOfRefusedCommand), and
// LET, whose ";" is no terminator but a fault in its expression, leaves the next line to run.
void mSkipSubcommandsOfRefusedCommand(const CommandLineMark& mark, const char* commandWord);
