#include "stats/basic/simple/correlation.h"

#include "base/missing_value.h"
#include "columns/field_formats.h"
#include "command/cdl/cdl_command.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "stats/basic/simple/simple_common.h"
#include "stats/basic/simple/simple_math.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable.h"

#include <algorithm>

using namespace simple;

namespace {

std::size_t at(INT4 i, INT4 j, INT4 k) {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(k) + static_cast<std::size_t>(i);
}
} // namespace

void mPrintCorrelations(const std::vector<CmVariable*>& columns, const std::vector<INT4>& counts,
                        const std::vector<double>& matrix, bool withPValues) {
    const INT4 k = static_cast<INT4>(columns.size());
    setTitle(STR_TITLE_CORRELATIONS, columns);
    mReadyOutput();
    mPutImportant();
    if (k == 2) {
        mPutLine();
        mPutResourceString(STR_PEARSON_CORRELATION_OF);
        mPutCString(columnName(*columns[0]));
        mPutResourceString(STR_AND);
        mPutCString(columnName(*columns[1]));
        mPutCString(" = ");
        // a missing correlation keeps the field of a number, as the P-value does
        if (matrix[at(1, 0, k)] == kMissingValue)
            mFPutData(kMissingValue, 5, 3);
        else
            putFixedFree(matrix[at(1, 0, k)], 3);
        mPutLine();
        if (withPValues) {
            mPutResourceString(STR_P_VALUE_IS);
            mFPutData(mCorrelationPValue(matrix[at(1, 0, k)], counts[at(1, 0, k)]), 5, 3);
            mPutLine();
        }
        mPutLine();
        return;
    }
    // names alike in 8 characters print whole enough to tell apart, the cells spaced as wide
    std::vector<std::string> names;
    for (const CmVariable* column : columns)
        names.push_back(columnName(*column));
    const INT4 f = mDistinctTextWidth(names, 8);
    const INT4 perBand = std::max(1, std::min(20, mGetOutputWidth() / (f + 1)));
    INT4 band = 0;
    for (INT4 first = 0; first < k - 1; first += perBand, ++band) {
        const INT4 last = std::min(first + perBand, k - 1); // columns first .. last-1
        mPutPages(k + 3 - perBand * band);
        mPutLine();
        mPutSpace(6);
        for (INT4 j = first; j < last; ++j) {
            mPutSpace(1);
            putRight(names[static_cast<std::size_t>(j)], f);
        }
        mPutLine();
        for (INT4 i = first + 1; i < k; ++i) {
            putLeft(names[static_cast<std::size_t>(i)], f);
            for (INT4 j = first; j < std::min(last, i); ++j) {
                if (j > first)
                    mPutSpace(f - 6);
                mFPutData(matrix[at(i, j, k)], 7, 3);
            }
            mPutLine();
            if (withPValues) {
                mPutSpace(f);
                for (INT4 j = first; j < std::min(last, i); ++j) {
                    if (j > first)
                        mPutSpace(f - 6);
                    mFPutData(mCorrelationPValue(matrix[at(i, j, k)], counts[at(i, j, k)]), 7, 3);
                }
                mPutLine();
                if (i < k - 1)
                    mPutLine();
            }
        }
    }
    mPutLine();
    mPutResourceString(STR_CELL_CONTENTS);
    mPutLine();
    if (withPValues) {
        mPutSpace(15);
        mPutResourceString(STR_P_VALUE);
        mPutLine();
    }
    mPutLine();
}

bool mExecCorrelation(CDLCommandBase* command) {
    auto* standard = dynamic_cast<CDLKSXCommand*>(command);
    if (standard == nullptr)
        return false;
    bool withPValues = true;
    for (const CDLKSXCommand* sub : subcommands(*standard))
        if (commandName(*sub) == "NOPVALUES")
            withPValues = false;
    std::vector<CmVariable*> columns;
    standard->mGetInputColumnsFrom(0, columns);
    const INT4 k = static_cast<INT4>(columns.size());
    INT4 rows = 0;
    bool emptyColumn = false, notEnough = false, noSpread = false;
    for (CmVariable* column : columns) {
        if (rowCount(*column) == 0)
            emptyColumn = true;
        else if (rows == 0)
            rows = rowCount(*column);
    }
    // The rows of the row set, looked up once for all columns.
    INT4 longest = rows;
    for (CmVariable* column : columns)
        longest = std::max(longest, rowCount(*column));
    std::vector<char> inSet(static_cast<std::size_t>(longest) + 1, 0);
    bool allInSet = true;
    for (INT4 r = 1; r <= longest; ++r) {
        inSet[static_cast<std::size_t>(r)] = rowInSet(r) ? 1 : 0;
        allInSet = allInSet && inSet[static_cast<std::size_t>(r)] != 0;
    }
    // Each column's values on the rows of the row set (missing where absent), and the mean of its
    // present values on all its rows of the row set, taken from the column's cells in one pass.
    std::vector<double> means(columns.size(), kMissingValue);
    std::vector<std::vector<double>> values(columns.size());
    std::vector<std::span<const double>> blocks(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const CmVariableData& data = columns[c]->cmVarData;
        const INT4 own = rowCount(*columns[c]);
        INT4 held = 0;
        const double* cells = data.mGetColumnCells(1, held);
        if (allInSet && cells != nullptr && own == rows && held >= own) {
            // Every row counts and the column's cells are one block: the pairs read them where
            // they are (a cell the worksheet counts as missing is left out there too).
            double sum = 0.0;
            INT4 present = 0;
            for (INT4 r = 0; r < rows; ++r) {
                const double x = cells[r];
                if (!mIsMissingNumber(x)) {
                    sum += x;
                    ++present;
                }
            }
            if (present > 0)
                means[c] = sum / present;
            blocks[c] = std::span<const double>(cells, static_cast<std::size_t>(rows));
            continue;
        }
        std::vector<double>& v = values[c];
        v.reserve(static_cast<std::size_t>(rows));
        double sum = 0.0;
        INT4 present = 0;
        for (INT4 r = 1; r <= std::max(own, rows); ++r) {
            if (!inSet[static_cast<std::size_t>(r)])
                continue;
            bool absent = true;
            double x = kMissingValue;
            if (r <= own) {
                if (cells != nullptr) {
                    x = r <= held ? cells[r - 1] : kMissingValue;
                    absent = mIsMissingNumber(x);
                } else {
                    absent = isMissingCell(*columns[c], r);
                    x = absent ? kMissingValue : data.mGetNumeric(r, 1);
                }
            }
            if (!absent) {
                sum += x;
                ++present;
            }
            if (r <= rows)
                v.push_back(absent ? kMissingValue : x);
        }
        if (present > 0)
            means[c] = sum / present;
        blocks[c] = v;
    }
    std::vector<double> matrix(static_cast<std::size_t>(k) * static_cast<std::size_t>(k), kMissingValue);
    std::vector<INT4> counts(matrix.size(), 0);
    const std::vector<Correlation> pairs = mCorrelationPairs(blocks, means, true);
    for (INT4 i = 0, p = 0; i < k; ++i) {
        matrix[at(i, i, k)] = 1.0;
        for (INT4 j = 0; j < i; ++j, ++p) {
            const Correlation& c = pairs[static_cast<std::size_t>(p)];
            if (c.n < 2)
                notEnough = true;
            noSpread = noSpread || c.noSpread;
            matrix[at(i, j, k)] = matrix[at(j, i, k)] = c.r;
            counts[at(i, j, k)] = counts[at(j, i, k)] = c.n;
        }
    }
    if (!standard->m_vOutputArgs.empty()) {
        if (CmVariable* out = standard->mGetOutputMatrix(0))
            out->cmVarData.mSetNumericVector(k, k, matrix, true);
    } else {
        mPrintCorrelations(columns, counts, matrix, withPValues);
    }
    if (emptyColumn)
        queueMessage(MSG_NO_DATA, NOTE_MSG);
    if (notEnough)
        queueMessage(MSG_NOT_ENOUGH_DATA, NOTE_MSG);
    if (noSpread)
        queueMessage(MSG_IDENTICAL_VALUES, NOTE_MSG);
    return true;
}
