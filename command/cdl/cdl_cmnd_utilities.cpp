#include "command/cdl/cdl_cmnd_utilities.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

namespace {
constexpr INT4 kMaxMatrices = 100;

bool isText(const CmVariable& variable) {
    return variable.cmVarData.mGeteDataType() == TEXT_DATA;
}

// Fills `target` with the values of column `col` of `source` at `rows` (all rows when null).
void copyValues(const CmVariable& source, CmVariable& target, const std::vector<INT4>* rows) {
    const CmVariableData& from = source.cmVarData;
    INT4 count = 0;
    if (isText(source)) {
        std::vector<CmString> texts;
        rows ? from.mCopyTextValuesOfRows(1, *rows, count, texts) : from.mCopyTextValues(1, count, texts);
        size_t width = 1;
        for (const CmString& t : texts)
            width = std::max<size_t>(width, static_cast<size_t>(t.GetLength()));
        target.cmVarData.mFreeBuffers();
        target.cmVarData.mSetTextValues(static_cast<INT4>(texts.size()), 1, texts.data(),
                                        static_cast<INT4>(width), false);
        return;
    }
    std::vector<double> numbers;
    INT4 cells = 0;
    const double* first = from.mGetNumericPointer(cells);
    if (rows != nullptr && first != nullptr) {
        // The column's cells lie together: the listed rows are taken straight from them.
        const INT4 length = std::min(from.mGetRowCt(), cells);
        numbers.reserve(rows->size());
        for (const INT4 r : *rows)
            numbers.push_back(r >= 1 && r <= length ? first[r - 1] : kMissingValue);
    } else if (rows != nullptr) {
        from.mCopyNumericValuesOfRows(1, *rows, count, numbers);
    } else {
        from.mCopyNumericValues(1, count, numbers);
    }
    target.cmVarData.mFreeBuffers();
    target.cmVarData.mSetNumericVector(static_cast<INT4>(numbers.size()), 1, numbers, false);
}
} // namespace

void CDLCmndUtilities::mCheckColumnsSameLength(const std::vector<CmVariable*>& columns,
                                               std::vector<INT4>& rows) {
    if (columns.empty()) {
        mAssert("vpCols.size() > 0", "CDLCmndUtilities", 0);
        return;
    }
    const INT4 length = columns.front() ? columns.front()->cmVarData.mGetRowCt() : 0;
    const bool allSameLength = std::all_of(columns.begin(), columns.end(), [length](const CmVariable* c) {
        return c && c->cmVarData.mGetRowCt() == length;
    });
    if (!allSameLength) {
        mAssert("bAllSameLength", "CDLCmndUtilities", 0);
        return;
    }
    rows.clear();
    for (INT4 r = 1; r <= length; ++r)
        if (std::none_of(columns.begin(), columns.end(),
                         [r](const CmVariable* c) { return c->cmVarData.mIsMissing(r, 1); }))
            rows.push_back(r);
}

void CDLCmndUtilities::mCheckColumnSameLength(CmVariable* column, std::vector<INT4>& rows) {
    mCheckColumnsSameLength({column}, rows);
}

void CDLCmndUtilities::mSelectVariablesOfLength(INT4 rowCount, const std::vector<CmVariable*>& variables,
                                                std::vector<CmVariable*>& selected, INT4& others) {
    std::vector<CmVariable*> candidates = variables;
    if (candidates.empty())
        if (const CmWorksheet* worksheet = mGetCurrentWorksheet())
            for (INT4 n = 1; n <= kMaxMatrices; ++n)
                if (CmVariable* matrix = worksheet->mFindVariable(n, MATRIX_VARIABLE);
                    matrix && matrix->cmVarData.mGetSize() > 0)
                    candidates.push_back(matrix);
    others = 0;
    for (CmVariable* v : candidates) {
        if (v && v->cmVarData.mGetRowCt() == rowCount)
            selected.push_back(v);
        else
            ++others;
    }
}

void CDLCmndUtilities::mCopyColumnRows(const std::vector<CmVariable*>& columns, CmWorksheet& target,
                                       const std::vector<INT4>& rows) {
    for (CmVariable* source : columns) {
        if (!source)
            continue;
        CmVariable* copy = target.mGetVariable(source->cmVarId.mGetNumber(), COLUMN_VARIABLE);
        if (!copy)
            continue;
        // The attributes only: the cells are the listed rows' alone.
        if (copy != source)
            source->mCopyTo(*copy, true);
        copyValues(*source, *copy, &rows);
    }
}

void CDLCmndUtilities::mCopyMatrixRows(const std::vector<CmVariable*>& matrices, CmWorksheet& target,
                                       const std::vector<INT4>& rows) {
    for (CmVariable* source : matrices) {
        if (!source)
            continue;
        CmVariable* copy = target.mGetVariable(source->cmVarId.mGetNumber(), MATRIX_VARIABLE);
        if (!copy)
            continue;
        const CmVariableData& from = source->cmVarData;
        const INT4 cols = from.mGetColCt();
        std::vector<double> values;
        values.reserve(rows.size() * static_cast<size_t>(std::max<INT4>(cols, 0)));
        for (INT4 c = 1; c <= cols; ++c)
            for (INT4 r : rows)
                values.push_back(from.mGetNumeric(r, c));
        copy->cmVarData.mFreeBuffers();
        copy->cmVarData.mSetNumericVector(static_cast<INT4>(rows.size()), cols, values, false);
    }
}

void CDLCmndUtilities::mCopyColumnValues(const CmVariable& source, CmVariable& target) {
    if (&source != &target)
        copyValues(source, target, nullptr);
}

bool CDLCmndUtilities::mHaveSameFormatKind(const CmVariable& a, const CmVariable& b) {
    return a.mGetColumnType() == b.mGetColumnType();
}
