#include "doe/matrix.h"

#include <cstddef>

matrix::matrix(INT4 rows, INT4 columns, double value)
{
    m_i4Rows = rows;
    m_i4Columns = columns;
    m_i4Count = rows * columns;
    m_vdElements.assign(static_cast<std::size_t>(m_i4Count), value);
}

const double& matrix::operator()(INT4 i, INT4 j) const
{
    return m_vdElements[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * m_i4Columns];
}

double& matrix::operator()(INT4 i, INT4 j)
{
    return m_vdElements[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * m_i4Columns];
}

void matrix::resize(INT4 rows, INT4 columns, double value)
{
    if (rows == m_i4Rows && columns == m_i4Columns)
        return;
    *this = matrix(rows, columns, value);
}

std::vector<double> matrix::mGetRow(INT4 i) const
{
    std::vector<double> row(static_cast<std::size_t>(m_i4Columns));
    for (INT4 j = 0; j < m_i4Columns; ++j)
        row[j] = (*this)(i, j);
    return row;
}
