// The response optimizer's dense matrix of doubles: rows by columns, stored row by row; element
// (i, j), both from 0, at position j + i * columns. Elements are reached only through the two
// virtual accessors, so that a subclass can change what an element is. Dimension errors throw
// std::domain_error, a singular matrix std::range_error, with fixed texts.
#pragma once
#include "base/types.h"

#include <vector>

class matrix {
public:
    matrix() = default;
    matrix(INT4 rows, INT4 columns, double value);
    // A column matrix: n x 1 with the elements of v.
    explicit matrix(const std::vector<double>& v);
    matrix(const matrix& other);
    matrix& operator=(const matrix& other);
    virtual ~matrix() = default;

    virtual const double& operator()(INT4 i, INT4 j) const;
    virtual double& operator()(INT4 i, INT4 j);

    INT4 rows() const { return m_i4Rows; }
    INT4 columns() const { return m_i4Columns; }
    INT4 count() const { return m_i4Count; }
    // Nothing when the dimensions are unchanged; otherwise the new dimensions with every element
    // set to the value (old contents are not kept).
    void resize(INT4 rows, INT4 columns, double value);
    // Rows, columns and count set, storage untouched (before an element copy).
    void mSetDimensions(INT4 rows, INT4 columns);
    // Element (i, j) := other's (i, j) for every (i, j) within this matrix.
    void mCopyElements(const matrix& other);
    // Row i as a vector, element by element through the accessor.
    std::vector<double> mGetRow(INT4 i) const;
    std::vector<double> column(INT4 j) const;
    matrix withoutColumn(INT4 j) const;
    void eraseRow(INT4 i);
    void eraseColumn(INT4 j);
    void addRow(const std::vector<double>& v);
    void addCol(const std::vector<double>& v);
    void addCol(double value);

    matrix operator+(const matrix& b) const;
    matrix operator-(const matrix& b) const;
    matrix operator-(const std::vector<double>& v) const;
    matrix operator-() const;
    matrix operator*(const matrix& b) const;
    matrix operator*(const std::vector<double>& v) const;
    // The elements of a one-column matrix in storage order.
    explicit operator std::vector<double>() const;
    matrix transpose() const;
    matrix inverse() const;

    // Crout decomposition with partial pivoting on scaled rows (this matrix is unchanged).
    void LUDecomp(matrix& lu, std::vector<INT4>& index, double& sign) const;

protected:
    INT4 m_i4Rows = 0;
    INT4 m_i4Columns = 0;
    INT4 m_i4Count = 0;
    double m_dZero = 0.0; // for elements a subclass does not store
    std::vector<double> m_vdElements;
};

// A square matrix that stores only its diagonal; every other element reads 0.
class diagonal_matrix : public matrix {
public:
    diagonal_matrix(INT4 n, double value);
    // A copy keeps the diagonal storage.
    diagonal_matrix(const diagonal_matrix& other);
    diagonal_matrix& operator=(const diagonal_matrix& other);
    const double& operator()(INT4 i, INT4 j) const override;
    double& operator()(INT4 i, INT4 j) override;
};

// Replaces b by the solution x of A x = b, from the LU factor and pivots of A.
void LUSolve(const matrix& lu, const std::vector<INT4>& index, std::vector<double>& b);

matrix operator*(double s, const matrix& a);
std::vector<double> operator+(const std::vector<double>& v, const std::vector<double>& w);
std::vector<double> operator-(const std::vector<double>& v, const std::vector<double>& w);
// Dot product.
double operator*(const std::vector<double>& v, const std::vector<double>& w);
std::vector<double> operator*(const std::vector<double>& v, double s);
std::vector<double> operator*(double s, const std::vector<double>& v);
double sum(const std::vector<double>& v);
// The 1 x n matrix of v.
matrix rowMatrix(const std::vector<double>& v);
