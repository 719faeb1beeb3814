// Columns moved between worksheets by the commands that make new worksheets (SPLIT, MERGE,
// SUBSET, TRANSPOSE, STACK and UNSTACK): the data of a worksheet's columns is read while that
// worksheet is current, and written into the worksheet made current afterwards.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "data/manip/column_values.h"

#include <memory>
#include <vector>

class CmVariable;
class CmWorksheet;

// One column taken from a worksheet: its number, name, values and display attributes.
struct TakenColumn {
    INT4 number = 0;
    CmString name; // empty when unnamed
    ColumnValues values;
    std::shared_ptr<SavedColumnAttributes> attributes;
};

// Makes the worksheet current, its data in the cell store; false when it cannot be.
bool mMakeWorksheetCurrent(const CmWorksheet& worksheet);
// Reads columns of the current worksheet with their names and attributes.
std::vector<TakenColumn> mTakeColumns(const std::vector<INT4>& numbers);
// The values of the listed rows (from 1) in the order listed; rows past the end give the
// missing value (text: blanks).
ColumnValues mRowsOf(const ColumnValues& values, const std::vector<INT4>& rows);
// Opens a new worksheet, makes it current and gives it the title (made unique among the open
// worksheets); false when it could not be opened.
bool mOpenTitledWorksheet(const CmString& title);
// Writes the values into column `number` of the current worksheet with the taken column's
// attributes and, when `name` is not empty, that name.
bool mPutColumn(INT4 number, const TakenColumn& like, const ColumnValues& values, const CmString& name);
// Gives a variable object (a command's output variable, a stored constant) the values as one
// column.
bool mPutValuesIntoVariable(CmVariable& variable, const ColumnValues& values);
// Gives a destination column of the current worksheet the taken column's display attributes;
// a stored constant or matrix takes none.
void mGiveAttributes(const TakenColumn& like, const CmVariable& destination);
// Takes the column's value order away: its values sort in the default order again.
void mClearValueOrder(CmVariable& column);
// The values of a variable object: a column's rows, or a stored constant's one value.
ColumnValues mVariableValues(const CmVariable& variable);
// The columns in use of the current worksheet, in column order.
std::vector<INT4> mColumnsInUse();
// The matrices, and the stored constants, in use in the current worksheet.
std::vector<INT4> mVariablesInUse(INT4 kind);
