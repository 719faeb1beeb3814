#include "data/manip/worksheet_columns.h"

#include "base/missing_value.h"
#include "services/variable_kind.h"

#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

bool mMakeWorksheetCurrent(const CmWorksheet& worksheet) {
    if (g_pCurrentWorksheet == &worksheet)
        return true;
    return mGetWorkBook().mSetCurrentWorksheet(worksheet.mGetOwner(), false) &&
           g_pCurrentWorksheet == &worksheet;
}

std::vector<TakenColumn> mTakeColumns(const std::vector<INT4>& numbers) {
    std::vector<TakenColumn> taken;
    taken.reserve(numbers.size());
    for (const INT4 number : numbers) {
        TakenColumn column;
        column.number = number;
        if (g_pCurrentWorksheet != nullptr && g_pCurrentWorksheet->mHasVarName(COLUMN_VARIABLE, number))
            column.name = g_pCurrentWorksheet->mGetVarName(COLUMN_VARIABLE, number, false);
        column.values = mReadColumnValues(number);
        column.attributes = std::make_shared<SavedColumnAttributes>(std::vector<INT4>{number});
        taken.push_back(std::move(column));
    }
    return taken;
}

ColumnValues mRowsOf(const ColumnValues& values, const std::vector<INT4>& rows) {
    ColumnValues out;
    out.width = values.width;
    const INT4 n = values.rows();
    if (values.isText()) {
        out.texts.reserve(rows.size());
        for (const INT4 r : rows)
            out.texts.push_back(r >= 1 && r <= n ? values.texts[static_cast<std::size_t>(r - 1)]
                                                 : std::string(static_cast<std::size_t>(values.width), ' '));
    } else {
        out.numbers.reserve(rows.size());
        for (const INT4 r : rows)
            out.numbers.push_back(r >= 1 && r <= n ? values.numbers[static_cast<std::size_t>(r - 1)]
                                                   : kMissingValue);
    }
    return out;
}

bool mOpenTitledWorksheet(const CmString& title) {
    if (mOpenNewWorksheet() == 0 || g_pCurrentWorksheet == nullptr)
        return false;
    g_pCurrentWorksheet->mSetTitle(title, false);
    g_pCurrentWorksheet->mUpdateCurrentTitle();
    return true;
}

bool mPutColumn(INT4 number, const TakenColumn& like, const ColumnValues& values, const CmString& name) {
    if (!mWriteColumnValues(number, values))
        return false;
    if (like.attributes)
        like.attributes->giveTo({number});
    if (!name.IsEmpty() && g_pCurrentWorksheet != nullptr)
        g_pCurrentWorksheet->mSetVarLabel(COLUMN_VARIABLE, number, name, true, false);
    return true;
}

std::vector<INT4> mColumnsInUse() {
    return mVariablesInUse(COLUMN_VARIABLE);
}

std::vector<INT4> mVariablesInUse(INT4 kind) {
    std::vector<INT4> numbers;
    if (g_pCurrentWorksheet == nullptr)
        return numbers;
    const INT4 last = g_pCurrentWorksheet->mGetLastInUse(kind);
    for (INT4 n = 1; n <= last; ++n)
        if (g_pCurrentWorksheet->mIsVarInUse(kind, n))
            numbers.push_back(n);
    return numbers;
}
