#include "dde/dde_exchange.h"

#include "dde/dde_server.h"
#include "worksheet/change_notices.h"

#include <set>
#include <utility>

namespace {
std::set<std::pair<const CmWorksheet*, INT4>> s_marks;
} // namespace

void mDDEMarkColumnChangedIn(INT4 column, const CmWorksheet* worksheet) {
    if (worksheet != nullptr && column >= 1 && column <= 4000)
        s_marks.insert({worksheet, column}); // (emplace would allocate a node before finding the mark there)
    mDDEColumnChanged(column, worksheet);
}

void mDDEOnChangeNotice(const CmChangeNotice& notice, void*) {
    if (notice.kind == CmChangeKind::ColumnData)
        mDDEMarkColumnChangedIn(notice.number, notice.worksheet);
}

bool mDDEIsColumnMarked(INT4 column, const CmWorksheet* worksheet) {
    return s_marks.count({worksheet, column}) != 0;
}

void mDDEClearColumnMarks() {
    s_marks.clear();
}
