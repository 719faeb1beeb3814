#include "doe/oadesign/int_table.h"

#include <algorithm>

void CmIntTable::mResize(INT4 rows, INT4 columns) {
    rows = std::max<INT4>(rows, 0);
    columns = std::max<INT4>(columns, 0);
    if (rows == m_i4Rows && columns == m_i4Columns)
        return;
    m_i4Rows = rows;
    m_i4Columns = columns;
    m_i4Count = rows * columns;
    m_vi4Elements.assign(static_cast<std::size_t>(m_i4Count), 0);
}

CmIntTable CmIntTable::mGetRow(INT4 row) const {
    CmIntTable out(1, m_i4Columns);
    for (INT4 c = 0; c < m_i4Columns; ++c)
        out(0, c) = (*this)(row, c);
    return out;
}
