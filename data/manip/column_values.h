// Whole columns as plain values for the data manipulation commands: the inputs are read before
// any output is written (an output may be one of the inputs), and each output receives new
// storage in the cell store.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

struct CmFormatSaveBlock;
struct CmLegalValuesSaveBlock;
struct CmValueOrderSaveBlock;

struct ColumnValues {
    INT4 width = 0;                 // text width (1 to 80); 0 for a numeric column
    std::vector<double> numbers;    // numeric rows
    std::vector<std::string> texts; // text rows, each blank-padded to `width`

    bool isText() const { return width > 0; }
    INT4 rows() const { return static_cast<INT4>(isText() ? texts.size() : numbers.size()); }
};

// The rows of a column as they lie in the store now.
ColumnValues mReadColumnValues(INT4 column);
// Gives the column new storage with the values (text rows are cut or blank-padded to the
// width); no rows leave it empty. False when the cell store refused (its message is queued).
bool mWriteColumnValues(INT4 column, const ColumnValues& values);
// The text blank-padded (or cut) to `width` characters.
std::string mPadText(std::string text, INT4 width);
// The text without its trailing blanks.
std::string mTrimText(std::string text);
// The text of a text stored constant (at most 80 characters, trailing blanks removed).
std::string mConstantText(INT4 constant);

// The display formats, value lists and value orders of some columns, saved now and freed on
// every path.
class SavedColumnAttributes {
public:
    explicit SavedColumnAttributes(std::vector<INT4> columns);
    ~SavedColumnAttributes();
    SavedColumnAttributes(const SavedColumnAttributes&) = delete;
    SavedColumnAttributes& operator=(const SavedColumnAttributes&) = delete;

    // Gives the record of columns[i] to outputs[i] (as many outputs as saved columns).
    void giveTo(const std::vector<INT4>& outputs) const;

private:
    std::vector<INT4> columns_;
    CmFormatSaveBlock* formats_;
    CmLegalValuesSaveBlock* values_;
    CmValueOrderSaveBlock* orders_;
};
