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
// numbers written with an exponent. A literal is "Invalid format item." (it gives no value).
bool mReadFormattedRecord(const FormatResult& format, const std::string& line,
                          const std::function<bool(std::string&)>& nextLine,
                          std::vector<FormattedValue>& values, INT4& exponents);

// Reads the record that starts with `line` when all its data items are text: each text field
// (without trailing blanks) goes into the next row of the text column `column`. A "/" that finds
// no further line ends the data: the result is then true (the fields before it are kept).
// Numeric items have no place here (an internal error); literals are "Invalid format item.".
bool mReadFormattedTextRecord(const FormatResult& format, const std::string& line,
                              const std::function<bool(std::string&)>& nextLine,
                              std::vector<std::string>& column);
