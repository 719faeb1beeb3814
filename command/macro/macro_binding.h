// Activation of a local macro's routine: its declared variables get worksheet variables of
// their own (the highest free numbers), its template arguments the caller's variables, and the
// names of both go into the name table that the command scanners consult while a local macro
// runs. On return the routine's own variables are erased and the caller's names come back.
#pragma once
#include "command/macro/macro_program.h"

#include <string>
#include <utility>
#include <vector>

// One name of an active routine and the worksheet variables it stands for (one per suffix).
struct MacroBinding {
    std::string name;
    INT4 kind = 0;
    INT4 from = 0, to = 0; // suffixes of a block; 0 and 0 for a plain name
    std::vector<INT4> globals;
    bool own = false;      // a variable of the routine itself, erased when it returns
    bool argument = false; // bound to an argument of the invoking or calling line
    INT4 texts = 0;        // how many of its constants were made for text constants
    // Of an argument: the constants made for the numbers and texts given to it, erased when the
    // routine returns (the caller's own variables among `globals` stay).
    std::vector<INT4> hosts;
};

// What an argument on the invoking or calling line names: a variable (kind 2, 3, 4 and its
// number), a number (kind 0) or a text constant (kind 0, `isText`, its text in `quoted`).
struct MacroArgument {
    INT4 kind = 0;
    INT4 number = 0;
    double value = 0.0;
    std::string text;
    bool isText = false;
    std::string quoted;
    bool reported = false; // an error in the argument's text was reported while reading it
};

// The most text constants (quoted texts given as arguments) that the routines of one macro run
// hold at a time.
inline constexpr INT4 kMacroTextConstantLimit = 25;

// The arguments after the first `skip` tokens of `line` (the keyword and the file or routine
// name), resolved through the names in force (the caller's). Each token read takes one from
// `budget`, which goes below 0 when a token is met with none left (the rest is not read).
// A quoted argument names a worksheet variable by its name (on a `calling` line only one of the
// caller's variables); any other quoted text is a text constant.
std::vector<MacroArgument> mMacroReadArguments(const std::string& line, INT4& budget, bool calling = false);

// The arguments of a calling statement's lines: the main command (with its continuation lines)
// and each subcommand by its name.
struct MacroCallArguments {
    std::vector<MacroArgument> main;
    std::vector<std::pair<std::string, std::vector<MacroArgument>>> subcommands;
    bool tooManyTokens = false; // the statement held more arguments than can be read
};
// The most argument tokens one calling statement may hold.
inline constexpr INT4 kMacroArgumentTokenLimit = 256;
MacroCallArguments mMacroReadCallArguments(const std::vector<std::string>& lines, bool calling = false);

// Binds `routine`'s template to the call's arguments and gives its declared variables hosts:
// false after an error (reported). `taken` holds the bindings of the active callers, whose
// variables are not handed out again; `calling` is set for a CALL (its names are the caller's),
// clear for the invoking line.
bool mMacroBindRoutine(const MacroRoutine& routine, const MacroCallArguments& call,
                       const std::vector<std::vector<MacroBinding>>& taken,
                       std::vector<MacroBinding>& bindings, bool calling);

// How many text constants the active routines (`taken`) and `bindings` hold.
INT4 mMacroTextConstantsInUse(const std::vector<std::vector<MacroBinding>>& taken,
                              const std::vector<MacroBinding>& bindings);

// Makes `bindings` the names in force.
void mMacroDeclareBindings(const std::vector<MacroBinding>& bindings);

// Erases the routine's own variables.
void mMacroReleaseBindings(const std::vector<MacroBinding>& bindings);
