// The response optimizer's dense matrix of doubles: rows by columns, stored row by row; element
// (i, j), both from 0, at position j + i * columns. Elements are reached only through the two
// virtual accessors, so that a subclass can change what an element is.
#pragma once
#include "base/types.h"

#include <vector>

class matrix {
public:
    matrix() = default;
    matrix(INT4 rows, INT4 columns, double value);
    virtual ~matrix() = default;

    virtual const double& operator()(INT4 i, INT4 j) const;
    virtual double& operator()(INT4 i, INT4 j);

    INT4 rows() const { return m_i4Rows; }
    INT4 columns() const { return m_i4Columns; }
    // Nothing when the dimensions are unchanged; otherwise the new dimensions with every element
    // set to the value (old contents are not kept).
    void resize(INT4 rows, INT4 columns, double value);
    // Row i as a vector, element by element through the accessor.
    std::vector<double> mGetRow(INT4 i) const;

protected:
    INT4 m_i4Rows = 0;
    INT4 m_i4Columns = 0;
    INT4 m_i4Count = 0;
    double m_dZero = 0.0; // for elements a subclass does not store
    std::vector<double> m_vdElements;
};
