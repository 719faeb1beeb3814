// Skipping the rest of a command file after an unknown or failed command, so that its
// subcommand and data lines are not read as commands.
#pragma once
#include "base/types.h"

// Reads and passes over lines (at most 30,000) up to the next command line or the end of the
// input, and writes "* n lines bypassed" when lines were passed over.
void mSkipAfterError();

// After a data-entry command (SET, READ, INSERT, TSET, DSET) that takes its data lines from the
// input was refused before it read any, or failed part-way through them: unless a person types the lines (a
// terminal or the windows, where nothing was prompted with "DATA> "), its data lines up to and including END
// are read and passed over, so that none of them is read as a command, with one note. A line
// that is a command stops the skipping and runs. A command
// line that ends with ";" (whose subcommands may name a file) or names a file is left alone.
// `commandWord` is the command's four-letter word as it was read (reading data lines changes
// the statement's).
void mSkipDataOfRefusedCommand(INT4 dataLinesBefore, const char* commandWord);
