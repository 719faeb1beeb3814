// Reading one record through a compiled FORMAT: each data item takes the characters of its
// record columns and gives a number, a text or a date/time value; "/" items continue the record
// on the next line.
#pragma once
#include "base/types.h"
#include "data/format/format_statement.h"

#include <functional>
#include <string>
#include <vector>

struct FormattedValue {
    bool text = false;
    double number = 0; // the missing value for a blank or invalid field
    std::string chars; // text items: the field without trailing blanks
    bool bad = false;  // a numeric or date/time field that gave no value
};

// Reads the record that starts with `line`; `nextLine` gives the lines that "/" items ask for.
// False when a "/" finds no further line (the values read so far are kept). `exponents` counts
// numbers written with an exponent.
bool mReadFormattedRecord(const FormatResult& format, const std::string& line,
                          const std::function<bool(std::string&)>& nextLine,
                          std::vector<FormattedValue>& values, INT4& exponents);
