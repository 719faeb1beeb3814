// The column and row limits of a spreadsheet writer: a cell beyond them is not written, and the
// user is told once per file for columns and once for rows.
#pragma once
#include "io/io_types.h"

namespace kio {

class SheetLimits {
public:
    SheetLimits(INT4 columns, INT4 rows, int columnMessage, int rowMessage)
        : m_columns(columns), m_rows(rows), m_columnMessage(columnMessage), m_rowMessage(rowMessage) {}

    // True when the cell lies within the limits; otherwise the message is shown (the first time).
    bool allows(const _DATATYPE& cell);

private:
    INT4 m_columns, m_rows;
    int m_columnMessage, m_rowMessage;
    bool m_columnsTold = false, m_rowsTold = false;
};

} // namespace kio
