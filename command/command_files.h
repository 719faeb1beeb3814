// Command files of the session: every file that a session command names (data files, exec files,
// the journal, the output listing, the start-up file and the rest of the kinds below) is opened
// and closed here, on a numbered unit. Input files form one stack of at most 10 levels on units
// 32 to 41 (the exec files among them also run as command input); at most 5 output files are
// open at once, on units 50 to 54. The keyboard (unit 5) and the session window (unit 6) are
// never files.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// File kinds: what a command opens. Each has its default extension, default name, replace policy
// and the session line that announces it (mCommandFileKind).
enum : INT4 {
    CMDFILE_INPUT = 0, // close only: the current input file
    CMDFILE_DATA = 1,
    CMDFILE_WORKSHEET = 2,
    CMDFILE_EXEC = 3,
    CMDFILE_LISTING = 4,
    CMDFILE_JOURNAL = 7,
    CMDFILE_MACRO = 8,
    CMDFILE_STARTUP = 9,
    CMDFILE_PORTABLE = 10,
    CMDFILE_DISPLAY = 11,
    CMDFILE_LOTUS = 12,
    CMDFILE_PLOT = 13,
    CMDFILE_DEVICE = 14,
    CMDFILE_HELP_INDEX = 16,
    CMDFILE_HELP_TEXT = 17,
    CMDFILE_FF_CATALOGUE = 18,
    CMDFILE_PB_CATALOGUE = 19,
    CMDFILE_GRAPH_VIEW = 20,
    CMDFILE_GRAPH_IMPORT = 21,
    CMDFILE_GRAPH_SAVE = 22,
    CMDFILE_AS_GIVEN = 23,
    CMDFILE_SCRATCH = 24,
    CMDFILE_GRAPH_MESSAGES = 25,
    CMDFILE_PROJECT = 26,
};
enum : INT4 { CMDFILE_READ = 1, CMDFILE_WRITE = 2, CMDFILE_CLOSE_INPUT = -1, CMDFILE_CLOSE_OUTPUT = -2 };

// Replace policies of a write open: what happens when the file already exists.
enum : INT4 {
    REPLACE_POLICY_NONE = 0,    // no check
    REPLACE_POLICY_APPEND = 1,  // append to the file ("Appending to existing file.")
    REPLACE_POLICY_REPLACE = 2, // replace it ("Existing file replaced.")
    REPLACE_POLICY_REFUSE = 3,  // refuse with message 41
    REPLACE_POLICY_ASK = 4,     // ask "Replace <name> ?" (refuse in batch)
};

// What one file kind gets: empty texts mean none.
struct CommandFileKind {
    const char* extension;         // added to a name without one, e.g. ".DAT"
    const char* defaultName;       // taken when the command names no file
    const char* readAnnouncement;  // the session line before the name, reading
    const char* writeAnnouncement; // the same, writing
    INT4 defaultNamePolicy;        // replace policy for the default name
    INT4 interactivePolicy;        // for a named file, the interactive switch on
    INT4 batchPolicy;              // for a named file, the switch off
};
// The entry of a kind (1 to 26); any other kind gets an entry without texts and policy 0.
const CommandFileKind& mCommandFileKind(INT4 kind);

// The replace policy of a write open: the kind's policy for the name-given flag and interactive
// switch, then the override of the command (2 REPLACE, 3 NOREPLACE) except for kinds 24 and 25.
INT4 mReplacePolicy(INT4 kind, bool nameGiven, bool interactive, INT4 override);

// What a file name means: a device or a file on disk. The first eight characters, upper-cased,
// decide: "TERMINAL" is the terminal, "TAPE" and four blanks the tape, "PRINTER" and a blank
// the printer.
enum class CommandDevice { File, Terminal, Tape, Printer };
CommandDevice mCommandFileDevice(std::string_view name);
// Names the system keeps for devices ("CON", "PRN", "NUL" and their kin, any case).
bool mIsReservedDeviceName(std::string_view name);

// The name a kind opens: the default name when none was given, the given name keeping its
// extension (a "." after the last folder separator), else with the kind's extension added, unless
// the result would pass 260 characters (extensionLeftOff). `graphNumber` 1 to 999 numbers one of
// several graph files saved by one command (kind 22).
struct CommandFileName {
    std::string name;
    bool extensionLeftOff = false;
};
CommandFileName mBuildCommandFileName(INT4 kind, const std::string& given, bool nameGiven,
                                      INT4 graphNumber = 0);
// Whether a macro file of the name given (as typed after "%") is found where the open of a macro
// file looks: the name with the macro extension added, then the program's macros folder in any
// case of its letters. A name the system cannot tell about counts as found.
bool mMacroFileFound(const std::string& given);

// Opens or closes a command file. Mode 1 opens the command's file (its file-name text, or the
// kind's default) for reading and returns its unit, mode 2 for writing; the open is announced in
// the session. Mode -1 closes the input unit given (it must be the top of the input stack) and
// makes the level below, or the keyboard, the input; mode -2 closes an output unit (a replaced
// file takes the new contents only then). Failures raise the error state with their message; a
// declined replace question returns unit -1 without one.
void mOpenCommandFile(const INT4& kind, const INT4& mode, INT4& unit);
// Kind 1 closes the input files, 2 the output files, 3 both; `journal` 1 also closes the journal.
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
// Block reading of an input unit for readers that take many lines at once and leave the rest
// to mReadCommandFileLine: the read position (-1 when the unit cannot be positioned, as a pipe),
// up to `size` bytes read from it (0 at the end of the file or on an error), and setting the
// position back (false when that failed).
std::int64_t mCommandFileTell(INT4 unit);
std::size_t mReadCommandFileBytes(INT4 unit, char* buffer, std::size_t size);
bool mCommandFileSeek(INT4 unit, std::int64_t position);
void mReportCommandFileError(INT4 unit);
// Writes a line to the journal; false when the write failed.
bool mWriteJournalLine(INT4 unit, const std::string& text);
void mCloseJournal(INT4 unit);

// Whether the command input is the start-up exec file (its lines are always echoed).
bool mReadingStartupFile();
// A start-up macro waits to be run (found by the start-up open); its path.
bool mIsStartupFilePending();
void mClearStartupFilePending();
const std::string& mStartupFilePath();

// Closes every file and forgets the start-up file (tests).
void mResetCommandFiles();
