// Tab-delimited data lines read into columns: the kind of each column (numeric or text) is
// decided from the first data line (or given by ALPHA), text columns widen as longer values
// arrive and are fitted to their widest value at the end, and numeric fields that are not
// numbers become missing values with a warning. The names line of such data is probed here too.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr INT4 kLongestTextValue = 80;

struct DelimitedColumn {
    bool text = false;
    INT4 width = 0;              // text width of the column (it only grows while rows are read)
    INT4 widest = 0;             // widest text value stored
    std::vector<double> numbers; // the latest numbers, behind those in `blocks`
    std::vector<std::string> texts;
    // Earlier numbers in full blocks: a long column is never one growing array, which would be
    // held twice while it grows and again while it goes to the worksheet.
    std::vector<std::vector<double>> blocks;

    void pushNumber(double value) {
        if (numbers.size() >= kBlockValues) {
            blocks.push_back(std::move(numbers));
            numbers = std::vector<double>();
        }
        numbers.push_back(value);
    }
    static constexpr std::size_t kBlockValues = std::size_t{1} << 20;
};

// A line for the session: its text and whether it is a forced line (shown even when brief).
struct DelimitedNote {
    std::string text;
    bool forced = false;
};

// The fields of a line split at the delimiter (an empty line gives one empty field).
std::vector<std::string> mSplitDelimited(const std::string& line, char delimiter);
// True when each of the first `columns` fields, trimmed, is a number of 1 to 35 characters.
bool mDelimitedLineIsNumbers(const std::string& line, char delimiter, INT4 columns);

class DelimitedReader {
public:
    // `alpha`: positions (from 1) that ALPHA marks as text; empty when ALPHA was not given.
    DelimitedReader(INT4 columns, char delimiter, const std::vector<INT4>& alpha, bool fromFile);

    enum class Row { Stored, Incomplete, TypeAgain };
    // Adds the data line of row `row` (from 1): types the columns on the first line, then
    // converts the fields. An incomplete row (fewer fields than columns) is stored as missing
    // values and blanks; the caller decides whether to keep it. TypeAgain: the first line at
    // the terminal had too few fields and nothing was stored.
    Row mReadDelimitedRow(const std::string& line, INT4 row, std::vector<DelimitedNote>& notes);
    // Removes the last row stored (a row the caller does not keep).
    void dropLastRow();
    // Fits text columns to their widest value (at least 1).
    void mFitTextColumns();

    bool typed() const { return typed_; }
    INT4 rows() const { return rows_; }
    INT4 exponentCount() const { return exponents_; }
    const std::vector<DelimitedColumn>& columns() const { return columns_; }
    std::vector<DelimitedColumn>& columns() { return columns_; }

private:
    void mTypeDelimitedColumns(const std::vector<std::string>& fields, std::vector<DelimitedNote>& notes);
    void storeMissingRow();
    // A text value of `length` characters widens its column when it is wider.
    static void mWidenTextColumn(DelimitedColumn& column, INT4 length);

    std::vector<DelimitedColumn> columns_;
    char delimiter_;
    std::vector<INT4> alpha_;
    bool fromFile_;
    bool typed_ = false;
    INT4 rows_ = 0;
    INT4 exponents_ = 0;
    INT4 extraNotes_ = 0;
    std::vector<std::string_view> fields_; // the fields of the line being added
};
