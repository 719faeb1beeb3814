// The calculator in its second mode: the row condition of a database query ("CALCDLG"). It lists
// the query table's fields, offers the data source's scalar functions (inserted in the escape
// form "{fn NAME(...)}"), and accepts a condition only when the query runs with it.
#pragma once
#include "data/calc/calculator_functions.h"
#include "host/win/window.h"

#include <functional>
#include <string>
#include <vector>

// The scalar functions by category, "All functions" first (alphabetical).
std::vector<CalcCategory> mBuildWhereFunctionTable();
// "{fn NAME(arg1 s arg2 ...)}" (no parentheses without arguments); `firstArgument` takes the
// first argument's place; the first argument's offset and length go to `argStart`/`argLength`.
std::string mWhereFunctionInsertText(const CalcFunction& f, char listSeparator,
                                     const std::string& firstArgument, int& argStart, int& argLength);

// What the condition dialog needs of the query it belongs to.
struct WhereCalculatorQuery {
    std::string table;
    // The data source's identifier quote; a blank or empty for none.
    std::string quote;
    // Lists the table's fields, each with its two-character type prefix, into the list `id`.
    std::function<void(host::WindowId dialog, unsigned id)> listFields;
    // Quotes a field name for the query text.
    std::function<std::string(const std::string& name)> quoteField;
    // Runs the query with the condition; false keeps the dialog open.
    std::function<bool(const std::string& condition)> tryCondition;
};

// The condition and category remembered between runs (the condition as typed).
struct WhereCalculatorMemory {
    std::string condition;
    int category = 0;
};
WhereCalculatorMemory& mWhereCalculatorMemory();

// Runs "CALCDLG" over `owner`: IDOK with the accepted condition (line breaks made blanks) in
// `condition`, 0 when cancelled, -1 when it could not run.
int mRunWhereCalculator(host::WindowId owner, const WhereCalculatorQuery& query, std::string& condition);
