#include "data/manip/worksheet_columns.h"

#include "base/missing_value.h"
#include "services/variable_kind.h"

#include <algorithm>

#include "worksheet/access.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable.h"
#include "worksheet/variable_data.h"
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

bool mPutValuesIntoVariable(CmVariable& variable, const ColumnValues& values) {
    if (!values.isText())
        return variable.cmVarData.mSetNumericVector(values.rows(), 1, values.numbers, true);
    std::vector<CmString> texts;
    texts.reserve(values.texts.size());
    for (const std::string& t : values.texts)
        texts.emplace_back(mTrimText(t));
    return variable.cmVarData.mSetTextValues(values.rows(), 1, texts.data(), values.width, true);
}

ColumnValues mVariableValues(const CmVariable& variable) {
    ColumnValues values;
    const CmVariableData& data = variable.cmVarData;
    if (data.mIsEmpty())
        return values;
    const INT4 rows = std::max<INT4>(data.mGetRowCt(), 0);
    if (data.mGeteDataType() == TEXT_DATA) {
        std::vector<std::string> texts;
        for (INT4 r = 1; r <= rows; ++r) {
            CmString text;
            data.mGetTextString(r, 1, text);
            texts.push_back(mTrimText(text.str()));
            values.width = std::max<INT4>(values.width, static_cast<INT4>(texts.back().size()));
        }
        values.width = std::max<INT4>(std::max<INT4>(values.width, data.mGetTextWidth()), 1);
        for (std::string& t : texts)
            values.texts.push_back(mPadText(std::move(t), values.width));
    } else {
        INT4 held = 0;
        if (const double* cells = data.mGetColumnCells(1, held); cells != nullptr) {
            // The column as one block; rows past the held ones read as missing.
            const INT4 n = std::min(held, rows);
            values.numbers.assign(cells, cells + n);
            values.numbers.resize(static_cast<std::size_t>(rows), kMissingValue);
        } else {
            for (INT4 r = 1; r <= rows; ++r)
                values.numbers.push_back(data.mGetNumeric(r, 1));
        }
    }
    return values;
}

void mGiveAttributes(const TakenColumn& like, const CmVariable& destination) {
    if (like.attributes && destination.cmVarId.mGeteVariable() == COLUMN_VARIABLE &&
        destination.cmVarId.mGetNumber() > 0)
        like.attributes->giveTo({destination.cmVarId.mGetNumber()});
}

void mClearValueOrder(CmVariable& column) {
    column.cmVarData.mClearOrders(false);
    column.cmVarData.mSetValueOrder(ORDER_ALPHABETICAL);
}
