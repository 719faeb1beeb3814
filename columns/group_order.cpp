#include "columns/group_order.h"

#include "base/assert.h"
#include "worksheet/grouping.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The source name that internal-error reports give for this routine.
constexpr const char* kFile = "MathUtilC.cpp";

} // namespace

void mOrderRowsByGroupSize(const INT4* columns, const INT4& columnCount, INT4* rows, const INT4& rowCount) {
    if (columnCount < 1 || rowCount < 1)
        return;
    CmGrouping grouping;
    if (!grouping.mInitialize(std::vector<INT4>(columns, columns + columnCount),
                              std::vector<INT4>(rows, rows + rowCount), false, true))
        return;
    // Keyed by size; a multimap keeps groups of equal size in the order they were inserted.
    std::multimap<INT4, INT4> bySize;
    for (INT4 group = 0; group < grouping.mGetNumberOfGroups(); ++group)
        bySize.emplace(grouping.mGetGroupRowCt(group), group);
    std::vector<INT4> ordered;
    ordered.reserve(static_cast<size_t>(rowCount));
    std::vector<INT4> groupRows;
    for (const auto& [size, group] : bySize) {
        grouping.mGetGroupRows(group, groupRows);
        ordered.insert(ordered.end(), groupRows.begin(), groupRows.end());
    }
    // The groups partition the rows; a list of another length is never written over the caller's.
    if (static_cast<INT4>(ordered.size()) != rowCount) {
        mAssert("i4OutPosition == *pfiRowCt", kFile, 712);
        return;
    }
    std::copy(ordered.begin(), ordered.end(), rows);
}
