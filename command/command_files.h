// Command files of the session: exec files read as command input (nested up to 10 levels),
// the journal that receives typed lines, and the start-up file. Each open file has a unit
// number; the keyboard (5) and the session window (6) are never files.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <string>

// Open kinds and modes.
enum : INT4 {
    CMDFILE_INPUT = 0,
    CMDFILE_DATA = 1,
    CMDFILE_EXEC = 3,
    CMDFILE_LISTING = 4,
    CMDFILE_JOURNAL = 7,
    CMDFILE_STARTUP = 9,
};
enum : INT4 { CMDFILE_READ = 1, CMDFILE_WRITE = 2, CMDFILE_CLOSE_INPUT = -1, CMDFILE_CLOSE_OUTPUT = -2 };

// Opens or closes a command file. Exec files take their name from the command's file-name
// text, push a nesting level and return their unit; closing an input file pops its level and
// makes the file or keyboard below it the input. Data files (kind 1) are only opened: reading
// returns a unit 32-41 that the caller makes its input unit for the command (it is never run as
// commands), writing returns a unit 50-54 (6 for the device TERMINAL) written through
// mWriteCommandFileLine; a written file replaces an existing one only when it is closed.
// `replace` of the write open is 3 for NOREPLACE (an existing file is refused). Errors are
// written as error lines.
void mOpenCommandFile(const INT4& kind, const INT4& mode, INT4& unit);
// Kind 1 closes the exec files and the current input file, 2 the output files, 3 both;
// `journal` 1 also closes the journal.
void mCloseCommandFiles(const INT4& kind, const INT4& journal);
// The number of arguments that the statement's file name used (its name is the command's
// file-name text).
INT4 mGetFileNameArgument();
// The replace override of the next write open: 0 none, 2 REPLACE, 3 NOREPLACE (consumed by it).
void mSetReplaceOverride(INT4 mode);
// Writes one line to an output unit (the session for the terminal unit); false on failure.
bool mWriteCommandFileLine(INT4 unit, const std::string& text);

// The most characters a line of an input file may hold.
inline constexpr std::size_t kMaxCommandFileLine = 65536;
// Reads the next line of an input unit: 0 a line, 1 end of file, -1 read error, -2 a line longer
// than kMaxCommandFileLine (`text` holds its first kMaxCommandFileLine characters; the file is
// not to be read further).
INT4 mReadCommandFileLine(INT4 unit, std::string& text);
void mRewindCommandFile(INT4 unit);
void mReportCommandFileError(INT4 unit);
// Writes a line to the journal; false when the write failed.
bool mWriteJournalLine(INT4 unit, const std::string& text);
void mCloseJournal(INT4 unit);

// A start-up file waits to be run (set by the start-up open); its path.
bool mIsStartupFilePending();
void mClearStartupFilePending();
const std::string& mStartupFilePath();

// Closes every file and forgets the start-up file (tests).
void mResetCommandFiles();
