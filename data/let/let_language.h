// The LET statement language: an assignment over columns, stored constants and numbers (LET C3 =
// SQRT(C1) + K2), and the conditions of IF, ELSEIF, WHILE and WHERE, which are assignments of the
// condition to the condition column. A statement is scanned into tokens, parsed into a postfix
// program, run column by column (let_eval.cpp, let_functions.cpp) and its problems reported with
// markers under the offending columns (let_errors.cpp).
#pragma once
#include "base/types.h"
#include "data/let/let_workspace.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum LetTokenKind : INT4 {
    LET_COLUMN = 1,
    LET_CONSTANT,
    LET_NUMBER,
    LET_ADDITIVE,       // 1 plus, 2 minus
    LET_MULTIPLICATIVE, // 1 times, 2 divide
    LET_POWER,
    LET_FUNCTION, // function number 1..51
    LET_OPEN,     // as subscript operator: 1 column, 2 matrix
    LET_CLOSE,
    LET_END,
    LET_ASSIGN,
    LET_PAIR, // 1 MOD, 2 IGAMMA, 3 FTP
    LET_SEPARATOR,
    LET_MATRIX,
    LET_OR,
    LET_AND,
    LET_COMPARE, // 1 =, 2 <>, 3 >=, 4 >, 5 <=, 6 <
    LET_PREFIX,  // 1 NOT, 2 unary minus
    LET_TRANSPOSE,
    LET_ROW_FUNCTION, // 1..14
    LET_LIST_MARKER,
    LET_KIND_COUNT = LET_LIST_MARKER
};

// Function numbers used by the evaluator by name.
enum : INT4 {
    LET_FN_NOT = 21,
    LET_FN_NEGATE = 22,
    LET_FN_NOW = 25,
    LET_FN_TODAY = 26,
    LET_FN_CTIME = 27,
    LET_FN_WHEN = 28,
    LET_FN_DATE = 29,
    LET_FN_TIME = 30,
    LET_FN_COUNT = 31,
    LET_FN_DTYPE = 41,
};

struct LetToken {
    INT4 kind = 0;
    double value = 0.0; // column, constant or matrix number; the number; the operator's code.
                        // A text literal is a constant token of value -(i + 1), i its index.
    INT4 column = 0;    // start column in its line
    INT4 line = 1;      // 1 for the first line of the statement
    INT4 length = 0;
    INT4 argKind = 0;   // DTYP: kind of the variable after its "(" (2, 3, 4; -1 text literal)
    INT4 argNumber = 0; // DTYP: its number
};

// Limits of one statement.
inline constexpr INT4 kLetMaxTokens = 80;     // tokens including the end token
inline constexpr INT4 kLetMaxStack = 100;     // entries of each parser stack
inline constexpr INT4 kLetMaxPending = 10;    // pending tokens of one kind
inline constexpr INT4 kLetMaxTextLength = 80; // characters of a text literal
inline constexpr double kLetMaxNumber = 1.001E18;
inline constexpr INT4 kLetMaxOperands = 30;    // operands held at once while running
inline constexpr INT4 kLetMaxTemporaries = 10; // temporary results held at once
inline constexpr INT4 kLetMaxRowArguments = 200;

// A problem found in a statement.
struct LetErrorEntry {
    INT4 code = 0;
    INT4 column = 0;
    INT4 line = 0;
    INT4 repeat = 0;
    char letter = ' ';
};

// The problems of one statement; `column` and `line` are those of the token being processed.
struct LetErrors {
    INT4 total = 0;
    INT4 fatal = 0;
    std::vector<LetErrorEntry> entries; // at most 5, in recording order
    bool continued = false;
    INT4 column = 0;
    INT4 line = 1;
    INT4 leftoverTemporaries = 0; // temporary results still held when the statement ended
    bool workAreaFailed = false;
};

inline constexpr std::size_t kLetMaxErrorEntries = 5;

// Records `code` with severity 4 (error) or 2 (warning) at errors.column and errors.line.
void mRecordLetError(LetErrors& errors, INT4 code, INT4 severity);
// The marker letter of a code.
char mLetErrorLetter(INT4 code);

// Where the report goes: the echo of the statement line (a forced output line), the width of
// the prompt in front of it, and whether the statement came from a dialog's command text.
struct LetReportContext {
    std::function<void()> echo;
    INT4 promptWidth = 6;
    bool generatedCommand = false;
};

// Writes the report of a statement with problems (nothing when there were none).
void mPrintLetReport(const LetErrors& errors, const LetReportContext& context);

// A compiled statement: its tokens, its postfix program and its text literals.
struct LetProgram {
    std::vector<LetToken> tokens;
    std::vector<LetToken> postfix;
    std::vector<std::string> literals;
    INT4 conditionColumn = 0; // the target of a condition statement
};

// The lines of a statement: the first, and the continuation lines read on demand (false at the
// end of input).
struct LetSource {
    std::string firstLine;
    std::function<bool(std::string&)> nextLine;
    INT4 conditionColumn = 0; // the condition column, for IF, ELSEIF, WHILE and WHERE
    bool macroRunning = false;
};

// Scans the statement into program.tokens. Returns false when the first word is neither LET nor
// a condition keyword ("Unrecognized command name" was written) or a continuation line was
// missing (an error line was written); problems of the statement itself go to `errors`.
bool mScanLetStatement(const LetSource& source, const LetWorkspace& workspace, LetProgram& program,
                       LetErrors& errors);
// Parses program.tokens into program.postfix; problems go to `errors`.
void mParseLetStatement(LetProgram& program, LetErrors& errors);
// Scans and parses; false when nothing may be run.
bool mCompileLetStatement(const LetSource& source, const LetWorkspace& workspace, LetProgram& program,
                          LetErrors& errors);

// Runs a compiled program against the workspace. The evaluator keeps its scratch buffers between
// runs, so a program compiled once runs again without allocating.
class LetEvaluator {
public:
    LetEvaluator();
    ~LetEvaluator();
    LetEvaluator(const LetEvaluator&) = delete;
    LetEvaluator& operator=(const LetEvaluator&) = delete;

    void run(const LetProgram& program, LetWorkspace& workspace, LetErrors& errors);

    struct State;

private:
    static void mRunLetPostfix(State& state);
    State* state_;
};

// Compiles, runs and reports one statement: the whole LET statement from its text. Returns false
// when nothing was stored (a severity-4 problem, or the statement was refused).
bool mRunLetText(const LetSource& source, LetWorkspace& workspace, const LetReportContext& context);
