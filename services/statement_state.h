// The shared state of the statement being read and run: written by the command reader and the
// command dictionary, read by the session loop, the dispatcher and every command.
#pragma once
#include "base/types.h"

struct StatementState {
    char szCommandWord[4] = {' ', ' ', ' ', ' '}; // first four letters of the command, blank padded
    INT4 iCommandGroup = 0;
    INT4 iCommandNumber = 0;
    // After a read: below 0 nothing to run, 0 an unknown word, above 0 a recognised command.
    INT4 iStatementStatus = 0;
    INT4 iArgCount = 0;      // arguments in the argument store
    INT4 bEndOfInput = 0;    // 1 end of a file source, 2 end of input at the terminal in batch mode
    INT4 iReaderMode = 0;    // 0 while a command line is read
    INT4 iReaderVerdict = 1; // readers set another value to stop their executor
    INT4 iCommandSubcode = 0;
    INT4 iTitleId = 0;           // output-section title: string 29000 + n; negative: only after success
    char szTitleText[80] = {};   // the title text, blank padded
    INT4 iSectionKind = 0;       // kind stored with the output section
    INT4 iLucidoraGraphId = 0;   // context id of the command's output for the help browser
    char szRequestText[80] = {}; // the text that graph requests of this command carry, blank padded
    INT4 iTextArgLength = 0;     // length of the statement's file-name argument; 0 when none
    INT4 iByCount = 0;           // BY variables named by the statement
};

extern StatementState g_StatementState;

// The command reader's own state.
struct FreeReadState {
    char lineBuffer[2050] = {}; // the current physical line, blank padded; positions from 1
    INT4 lineLength = 160;      // characters of a line that are read and scanned
    INT4 lastNonBlank = 0;      // last non-blank before the first '#'; 0 for a blank line
    INT4 scanPosition = 1;      // next position the argument scanner reads
    INT4 continuationCount = 0; // continuation lines joined in the current statement
    bool continuationPending = false;
    bool needNewLine = true;                        // false: the line already in the buffer is scanned again
    char lastCommandWord[4] = {' ', ' ', ' ', ' '}; // word of the last command-mode statement
    INT4 tokenKind = 0;                             // kind of the last scanned token
    double tokenValue = 0.0;                        // numeric value of the last scanned token
    INT4 scanOption = 0;                            // scanner option word
    char fileNameText[260] = {};                    // file-name text of the current command, blank padded
    INT4 fileNameLength = 0;                        // 0 when the command has no file name
    bool fileNameGiven = false;
    INT4 promptNumber = 0; // 1 command, 2 continuation, 3 subcommand, 4 data; +100 for a macro prompt
    bool journalThisLine = true;
    bool suppressNextEcho = false;
    bool dataEchoOff = false;
    // Set by a data reader whose lines are data whatever words they hold (a FORMAT or tab-delimited
    // record): the first word of a data line is not looked up as a command.
    bool dataWordsAreData = false;
    // Set by a data command that was given a FORMAT: its data lines run up to END whatever they
    // hold, also when the command is refused and its data are passed over.
    bool formattedData = false;
};

extern FreeReadState g_FreeReadState;

// Sets `dataWordsAreData` for one read; it is cleared again however the read ends.
struct DataWordsAreDataScope {
    explicit DataWordsAreDataScope(bool on) { g_FreeReadState.dataWordsAreData = on; }
    ~DataWordsAreDataScope() { g_FreeReadState.dataWordsAreData = false; }
    DataWordsAreDataScope(const DataWordsAreDataScope&) = delete;
    DataWordsAreDataScope& operator=(const DataWordsAreDataScope&) = delete;
};

// The last non-blank character of the line just read (a blank when there is none).
inline char mLastNonBlankCharacter() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 last = r.lastNonBlank;
    return last >= 1 && last <= static_cast<INT4>(sizeof r.lineBuffer) ? r.lineBuffer[last - 1] : ' ';
}

// Attributes of the statement's command word, decoded from the dictionary's attribute code.
struct CommandAttributes {
    INT4 hintLevel = 1;    // 1: the scanners print the extra-text hint
    INT4 rawText = 0;      // 1: the command's own reader parses its text
    INT4 textAllowed = -1; // 1: text arguments are accepted; -1 unknown
};

extern CommandAttributes g_CommandAttributes;

// Puts these records back to their start values (session start; tests).
void mResetStatementState();

// Makes the reader scan `text` (at most 260 characters) instead of the next input line.
void mSetScanText(const char* text, const INT4& length);
