// The function table of the calculator dialogs: categories of functions, each entry with the
// text shown in the list, the function word it inserts, its argument names and an optional
// note, and the texts an entry turns into (what is typed into the expression, what the
// description line shows).
#pragma once
#include <string>
#include <vector>

struct CalcFunction {
    std::string description;
    std::string name;              // ends in "()" for functions without arguments
    std::vector<std::string> args; // 0 to 4 names; "..." stands for more of the same
    std::string note;              // shown after the template in the description line
};

struct CalcCategory {
    std::string name;
    std::vector<CalcFunction> functions;
};

// The LET calculator's categories in the order of the drop-down ("All functions" first).
// `outputDecimal` fills the decimal point of the descriptions of pi and e.
std::vector<CalcCategory> mBuildLetFunctionTable(char outputDecimal);

// The text a function inserts: NAME(arg1 s arg2 ...) with s the list separator and each argument
// named "text" in double quotes; `firstArgument`, when not empty, takes the first argument's
// place. The first argument's offset and length in the text go to `argStart`/`argLength`
// (0 and 0 for a function without arguments).
std::string mFunctionInsertText(const CalcFunction& f, char listSeparator, const std::string& firstArgument,
                                int& argStart, int& argLength);
// The description line: NAME(args) joined by the list separator, an argument named "value"
// shown as column_or_constant, and the entry's note.
std::string mFunctionDescriptionLine(const CalcFunction& f, char listSeparator);
