// The column type-change commands: each copies an input column into an output column while
// changing the kind of its values (text to numbers, numbers to text, anything to text, anything
// to date/time, anything to numbers). A reader takes the two columns and the subcommands that
// the input's kind allows; the executor then converts. Readers refuse a statement by queuing a
// message; an ABORT subcommand leaves the reader failed and the executor does nothing.
#pragma once
#include "base/types.h"
#include "worksheet/cell_store.h"

#include <array>
#include <string>
#include <vector>

// Date/time fields of the to-text and to-number field lists.
enum : INT4 {
    TEXT_FIELD_MONTH = 1,
    TEXT_FIELD_QUARTER = 2,
    TEXT_FIELD_YEAR = 4,
    TEXT_FIELD_WEEKDAY = 5,
    TEXT_FIELD_DAY = 6,
    TEXT_FIELD_HOUR = 7,
    TEXT_FIELD_MINUTE = 8,
    TEXT_FIELD_SECOND = 9,
    TEXT_FIELD_HUNDREDTHS = 10,
    TEXT_FIELD_YEAR_TWO_DIGITS = 11,
    TEXT_FIELD_WEEK = 12,
};
enum : INT4 {
    NUMBER_FIELD_MONTH = 1,
    NUMBER_FIELD_DAY = 2,
    NUMBER_FIELD_YEAR = 3,
    NUMBER_FIELD_HOUR = 4,
    NUMBER_FIELD_MINUTE = 5,
    NUMBER_FIELD_SECOND = 6,
    NUMBER_FIELD_QUARTER = 7,
    NUMBER_FIELD_HUNDREDTHS = 9,
    NUMBER_FIELD_WEEKDAY = 10,
    NUMBER_FIELD_YEAR_TWO_DIGITS = 11,
    NUMBER_FIELD_WEEK = 12,
};

// What the reader of a type-change command found.
struct TypeChangeState {
    INT4 input = 0;
    INT4 output = 0;
    INT4 width = 0;
    bool widthGiven = false;
    INT4 significant = 0;
    bool significantGiven = false;
    INT4 decimals = 0;
    bool decimalsGiven = false;
    INT4 maximumWidth = 0;
    bool maximumWidthGiven = false;
    bool missingTextGiven = false;
    std::string missingText;
    std::vector<INT4> fields;       // field codes in the order typed
    bool patternGiven = false;      // a FORMAT subcommand gave a date/time item
    std::array<UINT4, 3> pattern{}; // its packed pattern
    bool readerFailed = false;
};

extern TypeChangeState g_TypeChange;
void mResetTypeChangeState();

// Readers.
void mReadTextToNumericArgs();
void mReadNumericToTextArgs();
void mReadToTextArgs();
void mReadToDateTimeArgs();
void mReadToNumericArgs();

// Compiles the FORMAT subcommand on the reader's current line; a date/time item gives the
// pattern of the converted column. False (with the error written) when it is refused; `last`
// is true when no subcommand follows.
bool mReadTimeFormatSubcommand(bool interactiveTerminal, bool& last);

// Executors over g_TypeChange.
void mConvertTextToNumeric(CellStore& store);
void mConvertToText(CellStore& store);
void mConvertDateTimeToText(CellStore& store);
void mConvertTextToDateTime(CellStore& store);
void mConvertNumericToDateTime(CellStore& store);
void mExtractDateTimeNumbers(CellStore& store);
void mRunToTextConversion(CellStore& store);
void mRunToDateTimeConversion(CellStore& store);
void mRunToNumericConversion(CellStore& store);

// The number a date/time field gives and its factor in the to-number result; the text and its
// width in the to-text result.
double mDateTimeFieldNumber(double value, INT4 field, double& factor);
std::string mDateTimeFieldText(double value, INT4 field, INT4& width);
