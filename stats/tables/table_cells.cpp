#include "stats/tables/table_cells.h"

#include "services/ksx_message.h"
#include "stats/tables/table_error.h"
#include "worksheet/cell_store.h"

#include <cstddef>

namespace {

constexpr INT4 kUnknownKindLabel = 301;

// Kinds that summarize the column's values rather than count rows.
bool needsValue(INT4 kind) {
    return kind < 0 || (kind >= TABLE_ITEM_SUM && kind <= TABLE_ITEM_MISSING_COUNT);
}

} // namespace

INT4 mAccumulateTableCells(const CellStore& store, const INT4* items, const INT4& itemCount, const INT4& row,
                           const double* bounds, double* a, double* b, const INT4& rows, const INT4& cols,
                           const INT4& i, const INT4& j, const double& weight, std::string_view routine) {
    for (INT4 item = 0; item < itemCount; ++item) {
        const INT4 kind = items[3 * item];
        const INT4 offset = items[3 * item + 1];
        const INT4 layer = items[3 * item + 2];
        if (kind == TABLE_ITEM_NONE || kind == TABLE_ITEM_SKIP)
            continue;
        const bool hasColumn = offset != -1;
        if (!hasColumn && needsValue(kind))
            continue;
        const double v = hasColumn ? store.real(offset + row) : 0.0;
        const bool missing = hasColumn && v == kMissingValue;
        if (missing && kind != TABLE_ITEM_MISSING_COUNT)
            continue;
        const std::ptrdiff_t entry = (i - 1) + static_cast<std::ptrdiff_t>(j - 1) * rows +
                                     static_cast<std::ptrdiff_t>(layer - 1) * rows * cols;
        if (kind < 0) {
            if (bounds[-kind - 1] <= v && v <= bounds[-kind])
                a[entry] += weight;
            continue;
        }
        switch (kind) {
        case TABLE_ITEM_COUNT:
        case TABLE_ITEM_ROW_COUNT:
            a[entry] += 1.0;
            break;
        case TABLE_ITEM_WEIGHTED_COUNT:
            a[entry] += weight;
            break;
        case TABLE_ITEM_SUM:
            b[entry] += v * weight;
            break;
        case TABLE_ITEM_SUM_OF_SQUARES:
            b[entry] += v * weight * v;
            break;
        case TABLE_ITEM_MINIMUM:
            if (v < a[entry])
                a[entry] = v;
            break;
        case TABLE_ITEM_MAXIMUM:
            if (v > a[entry])
                a[entry] = v;
            break;
        case TABLE_ITEM_MISSING_COUNT:
            if (missing)
                a[entry] += 1.0;
            break;
        default:
            mReportTableError(routine, kUnknownKindLabel);
            if (mGetSevereErrorCount() > 0)
                return 0;
            a[entry] += 1.0;
        }
    }
    return 0;
}
