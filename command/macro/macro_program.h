// A compiled macro: its files, each with its routines, each routine a list of code records with
// their jump links filled in. The compiler builds it from the macro files before anything runs;
// the executor walks the records. A record position is the record's index in its routine's code.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Statement kinds that the statement reader gives a macro line.
enum : INT4 {
    MSTMT_COMMAND = -1, // a session command (anything not listed)
    MSTMT_CALL = 1,
    MSTMT_CONTROL = 2, // a control statement with its code, or a session command once stored
    MSTMT_GOTO = 3,
    MSTMT_IF = 4,
    MSTMT_ELSEIF = 5,
    MSTMT_ELSE = 6,
    MSTMT_ENDIF = 7,
    MSTMT_WHILE = 8,
    MSTMT_ENDWHILE = 9,
    MSTMT_HEADER = 10,
    MSTMT_ENDMACRO = 11,
    MSTMT_DO = 12,
    MSTMT_ENDDO = 13,
    MSTMT_NEXT = 14,
    MSTMT_BREAK = 15,
    MSTMT_LABEL = 16,
    MSTMT_CONSTANT_DECL = 102,
    MSTMT_COLUMN_DECL = 103,
    MSTMT_MATRIX_DECL = 104,
    MSTMT_DEFAULT = 105,
    MSTMT_FREE_DECL = 107,
    MSTMT_CONSTANT_PARAM = 112,
    MSTMT_COLUMN_PARAM = 113,
    MSTMT_MATRIX_PARAM = 114,
    MSTMT_DECIMAL = 121,
};

// Control codes of kind 2; a session command has 100 + its number, -1 when unknown.
enum : INT4 {
    MCTL_ZERR = 1,
    MCTL_PAUSE = 2,
    MCTL_RETURN = 3,
    MCTL_EXIT = 4,
    MCTL_INFO = 5,
    MCTL_STOP = 6,
    MCTL_RESTART = 7,
    MCTL_KKSET = 9,
    MCTL_MTYPE = 11,
    MCTL_SAVE = 12,
    MCTL_RETRIEVE = 13,
    MCTL_EXEC = 14,
    MCTL_MRESET = 15,
    MCTL_KKNAME = 16,
    MCTL_KKCAT = 17,
    MCTL_TSTMNX = 19,
    MCTL_NEW = 20,
    MCTL_SPLIT = 21,
    MCTL_SUBSET = 22,
    MCTL_WORK = 23,
    MCTL_SESSION_COMMAND = 100,
};

// Code kinds of compiled records.
enum : INT4 {
    MCODE_CALL = 1,
    MCODE_COMMAND = 2,
    MCODE_GOTO = 3,
    MCODE_IF = 4,
    MCODE_CONDITIONAL_JUMP = 5,
    MCODE_ENDIF = 6,
    MCODE_JUMP = 7,
    MCODE_ENDMACRO = 8,
    MCODE_WHILE = 9,
    MCODE_ENDWHILE = 10,
    MCODE_DO = 11,
    MCODE_ENDDO = 12,
    MCODE_NEXT = 13,
    MCODE_BREAK = 14,
    MCODE_HEADER = 15,
    MCODE_LABEL = 16,
    MCODE_DO_BACK = 17,
    MCODE_WHILE_BACK = 18,
    MCODE_ELSEIF = 19,
};

// One statement as read: its kind, control code and lines (main line first, then its
// continuation, subcommand and data lines), each without comment and trailing blanks.
struct MacroStatement {
    INT4 kind = 0;
    INT4 code = -1;
    std::vector<std::string> lines;
};

// One compiled record: code kind, link (jump target, loop depth, call target or control code)
// and the statement's lines (none for jump records).
struct MacroRecord {
    INT4 kind = 0;
    INT4 link = -1;
    std::vector<std::string> lines;
};

// An entry of a routine's template: an argument (kind -1 until a declaration binds it, then the
// declaration's code plus 10), a group mark (98), the variable end of a through range (19) or a
// subcommand name (99); suffixes 0 for a plain name, last -99 for a variable end. An argument
// written inside parentheses is optional: a call whose arguments run out before it leaves it out.
struct MacroTemplateEntry {
    INT4 kind = -1;
    std::string name;
    INT4 first = 0;
    INT4 last = 0;
    bool optional = false;
};

// A declaration: code 2, 3, 4, 7 for MCONSTANT, MCOLUMN, MMATRIX, MFREE (12 to 17 for a
// template argument bound by it or declared by a P form), 19 a variable range end, 99 a
// subcommand copied from the template.
struct MacroDeclaration {
    INT4 code = 0;
    std::string name;
    INT4 first = 0;
    INT4 last = 0;
};

struct MacroRoutine {
    std::string name;
    bool compiled = false; // compiled without an error of severity 3 or more
    std::vector<MacroTemplateEntry> arguments;
    std::vector<MacroDeclaration> declarations;
    std::vector<std::string> defaults; // DEFAULT statements, continuation lines joined
    INT4 decimal[2] = {-1, -1};        // set by DECIMAL: "," gives 1 and 1 or 2 (list separator)
    bool hasDecimal = false;           // a DECIMAL statement was given
    std::vector<MacroRecord> code;
};

struct MacroFile {
    std::string name;
    std::vector<MacroRoutine> routines;
    // With swapping on: where the statements' lines are kept in the scratch file (record 0: not
    // written yet), how many bytes they take, and whether they are out of memory now.
    INT4 swapRecord = 0;
    INT4 swapBytes = 0;
    bool swappedOut = false;
};

struct MacroProgram {
    std::vector<MacroFile> files;
    std::vector<std::string>
        invocation; // the invoking statement's lines: its arguments go to the main routine
};

// The most nested loops (over all active routines) and the deepest call.
inline constexpr INT4 kMacroLoopLimit = 20;
inline constexpr INT4 kMacroCallLimit = 20;
// Statements one run may execute.
inline constexpr INT4 kMacroStatementBudget = 2147000000;
// The longest line a macro file may hold.
inline constexpr INT4 kMacroLineWidth = 160;
