#include "io/excel/sheet_limits.h"

#include "io/excel/ole_messages.h"

namespace kio {

bool SheetLimits::allows(const _DATATYPE& cell) {
    if (cell.i4Col >= m_columns) {
        if (!m_columnsTold) {
            m_columnsTold = true;
            showLimitMessage(m_columnMessage, m_columns);
        }
        return false;
    }
    if (cell.i4Row >= m_rows) {
        if (!m_rowsTold) {
            m_rowsTold = true;
            showLimitMessage(m_rowMessage, m_rows);
        }
        return false;
    }
    return true;
}

} // namespace kio
