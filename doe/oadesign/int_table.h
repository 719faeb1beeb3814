// A small dense table of 32-bit integers, row-major, addressed by row and column from 0: the
// integer twin of the design matrix. The Taguchi code keeps its interaction tables and requested
// interactions in it. Access does not check the bounds.
#pragma once
#include "base/types.h"

#include <vector>

class CmIntTable {
public:
    CmIntTable() = default;
    CmIntTable(INT4 rows, INT4 columns) { mResize(rows, columns); }

    INT4 mRows() const { return m_i4Rows; }
    INT4 mColumns() const { return m_i4Columns; }
    INT4 mCount() const { return m_i4Count; }
    INT4& operator()(INT4 row, INT4 column) { return m_vi4Elements[index(row, column)]; }
    const INT4& operator()(INT4 row, INT4 column) const { return m_vi4Elements[index(row, column)]; }

    // A new shape gives rows x columns zeros; the same shape keeps the values.
    void mResize(INT4 rows, INT4 columns);
    // Row `row` as a table of one row.
    CmIntTable mGetRow(INT4 row) const;

    friend bool operator==(const CmIntTable&, const CmIntTable&) = default;

private:
    std::size_t index(INT4 row, INT4 column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_i4Columns) +
               static_cast<std::size_t>(column);
    }
    INT4 m_i4Rows = 0;
    INT4 m_i4Columns = 0;
    INT4 m_i4Count = 0;
    std::vector<INT4> m_vi4Elements;
};
