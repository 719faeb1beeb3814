#include "doe/optimizer/matrix.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

matrix::matrix(INT4 rows, INT4 columns, double value) {
    m_i4Rows = rows;
    m_i4Columns = columns;
    m_i4Count = rows * columns;
    m_vdElements.assign(static_cast<std::size_t>(m_i4Count), value);
}

matrix::matrix(const std::vector<double>& v) : matrix(static_cast<INT4>(v.size()), 1, 0.0) {
    for (INT4 i = 0; i < m_i4Rows; ++i)
        (*this)(i, 0) = v[static_cast<std::size_t>(i)];
}

// Elements are copied through the other's accessor, so that a copy of a diagonal matrix is a full
// matrix with its zeros.
matrix::matrix(const matrix& other)
    : m_i4Rows(other.m_i4Rows), m_i4Columns(other.m_i4Columns), m_i4Count(other.m_i4Rows * other.m_i4Columns),
      m_vdElements(static_cast<std::size_t>(other.m_i4Rows * other.m_i4Columns), 0.0) {
    mCopyElements(other);
}

matrix& matrix::operator=(const matrix& other) {
    if (this == &other)
        return *this;
    if (m_i4Rows != other.m_i4Rows || m_i4Columns != other.m_i4Columns) {
        m_i4Rows = other.m_i4Rows;
        m_i4Columns = other.m_i4Columns;
        m_i4Count = m_i4Rows * m_i4Columns;
        m_vdElements.assign(static_cast<std::size_t>(m_i4Count), 0.0);
    }
    mCopyElements(other);
    return *this;
}

const double& matrix::operator()(INT4 i, INT4 j) const {
    return m_vdElements[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * m_i4Columns];
}

double& matrix::operator()(INT4 i, INT4 j) {
    return m_vdElements[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * m_i4Columns];
}

void matrix::resize(INT4 rows, INT4 columns, double value) {
    if (rows == m_i4Rows && columns == m_i4Columns)
        return;
    m_i4Rows = rows;
    m_i4Columns = columns;
    m_i4Count = rows * columns;
    m_vdElements.assign(static_cast<std::size_t>(m_i4Count), value);
}

void matrix::mSetDimensions(INT4 rows, INT4 columns) {
    m_i4Rows = rows;
    m_i4Columns = columns;
    m_i4Count = rows * columns;
}

void matrix::mCopyElements(const matrix& other) {
    for (INT4 i = 0; i < m_i4Rows && i < other.m_i4Rows; ++i)
        for (INT4 j = 0; j < m_i4Columns && j < other.m_i4Columns; ++j)
            (*this)(i, j) = other(i, j);
}

std::vector<double> matrix::mGetRow(INT4 i) const {
    std::vector<double> row(static_cast<std::size_t>(m_i4Columns));
    for (INT4 j = 0; j < m_i4Columns; ++j)
        row[j] = (*this)(i, j);
    return row;
}

std::vector<double> matrix::column(INT4 j) const {
    std::vector<double> out(static_cast<std::size_t>(m_i4Rows));
    for (INT4 i = 0; i < m_i4Rows; ++i)
        out[i] = (*this)(i, j);
    return out;
}

matrix matrix::withoutColumn(INT4 j) const {
    matrix out(m_i4Rows, m_i4Columns - 1, 0.0);
    for (INT4 i = 0; i < m_i4Rows; ++i)
        for (INT4 c = 0, k = 0; c < m_i4Columns; ++c)
            if (c != j)
                out(i, k++) = (*this)(i, c);
    return out;
}

void matrix::eraseRow(INT4 i) {
    if (i < 0 || i >= m_i4Rows)
        return;
    std::vector<double> kept;
    kept.reserve(static_cast<std::size_t>((m_i4Rows - 1) * m_i4Columns));
    for (INT4 r = 0; r < m_i4Rows; ++r)
        if (r != i)
            for (INT4 c = 0; c < m_i4Columns; ++c)
                kept.push_back((*this)(r, c));
    --m_i4Rows;
    if (m_i4Rows == 0)
        m_i4Columns = 0;
    m_i4Count = m_i4Rows * m_i4Columns;
    m_vdElements = std::move(kept);
}

void matrix::eraseColumn(INT4 j) {
    if (j < 0 || j >= m_i4Columns)
        return;
    std::vector<double> kept;
    kept.reserve(static_cast<std::size_t>(m_i4Rows * (m_i4Columns - 1)));
    for (INT4 r = 0; r < m_i4Rows; ++r)
        for (INT4 c = 0; c < m_i4Columns; ++c)
            if (c != j)
                kept.push_back((*this)(r, c));
    --m_i4Columns;
    if (m_i4Columns == 0)
        m_i4Rows = 0;
    m_i4Count = m_i4Rows * m_i4Columns;
    m_vdElements = std::move(kept);
}

void matrix::addRow(const std::vector<double>& v) {
    if (m_i4Count == 0) {
        m_i4Rows = 0;
        m_i4Columns = static_cast<INT4>(v.size());
        m_vdElements.clear();
    }
    if (static_cast<INT4>(v.size()) != m_i4Columns)
        throw std::domain_error("addRow\trow vector must be of same order");
    std::vector<double> grown(static_cast<std::size_t>((m_i4Rows + 1) * m_i4Columns));
    for (INT4 r = 0; r < m_i4Rows; ++r)
        for (INT4 c = 0; c < m_i4Columns; ++c)
            grown[static_cast<std::size_t>(c + r * m_i4Columns)] = (*this)(r, c);
    for (INT4 c = 0; c < m_i4Columns; ++c)
        grown[static_cast<std::size_t>(c + m_i4Rows * m_i4Columns)] = v[static_cast<std::size_t>(c)];
    ++m_i4Rows;
    m_i4Count = m_i4Rows * m_i4Columns;
    m_vdElements = std::move(grown);
}

void matrix::addCol(const std::vector<double>& v) {
    if (m_i4Count == 0) {
        m_i4Columns = 0;
        m_i4Rows = static_cast<INT4>(v.size());
        m_vdElements.clear();
    }
    if (static_cast<INT4>(v.size()) != m_i4Rows)
        throw std::domain_error("addCol column vector must be of same order");
    const INT4 columns = m_i4Columns + 1;
    std::vector<double> grown(static_cast<std::size_t>(m_i4Rows * columns));
    for (INT4 r = 0; r < m_i4Rows; ++r) {
        for (INT4 c = 0; c < m_i4Columns; ++c)
            grown[static_cast<std::size_t>(c + r * columns)] = (*this)(r, c);
        grown[static_cast<std::size_t>(m_i4Columns + r * columns)] = v[static_cast<std::size_t>(r)];
    }
    m_i4Columns = columns;
    m_i4Count = m_i4Rows * m_i4Columns;
    m_vdElements = std::move(grown);
}

void matrix::addCol(double value) {
    if (m_i4Count == 0)
        throw std::domain_error("addCol\toperating on a null matrix");
    addCol(std::vector<double>(static_cast<std::size_t>(m_i4Rows), value));
}

matrix matrix::operator+(const matrix& b) const {
    if (m_i4Rows != b.m_i4Rows || m_i4Columns != b.m_i4Columns)
        throw std::domain_error("op+= matrices must be of same order");
    matrix out(m_i4Rows, m_i4Columns, 0.0);
    for (INT4 i = 0; i < m_i4Rows; ++i)
        for (INT4 j = 0; j < m_i4Columns; ++j)
            out(i, j) = (*this)(i, j) + b(i, j);
    return out;
}

matrix matrix::operator-(const matrix& b) const {
    if (m_i4Rows != b.m_i4Rows || m_i4Columns != b.m_i4Columns)
        throw std::domain_error("op-= matrices must be of same order");
    matrix out(m_i4Rows, m_i4Columns, 0.0);
    for (INT4 i = 0; i < m_i4Rows; ++i)
        for (INT4 j = 0; j < m_i4Columns; ++j)
            out(i, j) = (*this)(i, j) - b(i, j);
    return out;
}

matrix matrix::operator-(const std::vector<double>& v) const {
    if (m_i4Columns != 1 || static_cast<INT4>(v.size()) != m_i4Rows)
        throw std::domain_error("op-= matrix and vector must be of same order");
    matrix out(m_i4Rows, 1, 0.0);
    for (INT4 i = 0; i < m_i4Rows; ++i)
        out(i, 0) = (*this)(i, 0) - v[static_cast<std::size_t>(i)];
    return out;
}

matrix matrix::operator-() const {
    matrix out(m_i4Rows, m_i4Columns, 0.0);
    for (INT4 i = 0; i < m_i4Rows; ++i)
        for (INT4 j = 0; j < m_i4Columns; ++j)
            out(i, j) = -(*this)(i, j);
    return out;
}

matrix matrix::operator*(const matrix& b) const {
    if (m_i4Columns != b.m_i4Rows)
        throw std::domain_error("matrix multiplication: incompatible orders");
    matrix out(m_i4Rows, b.m_i4Columns, 0.0);
    for (INT4 i = 0; i < m_i4Rows; ++i)
        for (INT4 j = 0; j < b.m_i4Columns; ++j) {
            double s = 0.0;
            for (INT4 k = 0; k < m_i4Columns; ++k)
                s += (*this)(i, k) * b(k, j);
            out(i, j) = s;
        }
    return out;
}

matrix matrix::operator*(const std::vector<double>& v) const {
    if (m_i4Columns != static_cast<INT4>(v.size()))
        throw std::domain_error("matrix and vector multiplication: incompatible orders");
    matrix out(m_i4Rows, 1, 0.0);
    for (INT4 i = 0; i < m_i4Rows; ++i) {
        double s = 0.0;
        for (INT4 j = 0; j < m_i4Columns; ++j)
            s += (*this)(i, j) * v[static_cast<std::size_t>(j)];
        out(i, 0) = s;
    }
    return out;
}

matrix::operator std::vector<double>() const {
    if (m_i4Columns != 1)
        throw std::domain_error("vector cast: result not a vector");
    return column(0);
}

matrix matrix::transpose() const {
    matrix out(m_i4Columns, m_i4Rows, 0.0);
    for (INT4 i = 0; i < m_i4Rows; ++i)
        for (INT4 j = 0; j < m_i4Columns; ++j)
            out(j, i) = (*this)(i, j);
    return out;
}

void matrix::LUDecomp(matrix& lu, std::vector<INT4>& index, double& sign) const {
    if (m_i4Rows != m_i4Columns)
        throw std::domain_error("LU Decomp is defined for only square matrices");
    const INT4 n = m_i4Rows;
    matrix a(n, n, 0.0);
    a.mCopyElements(*this);
    std::vector<double> scale(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i) {
        double big = 0.0;
        for (INT4 j = 0; j < n; ++j)
            big = std::max(big, std::fabs(a(i, j)));
        if (big == 0.0)
            throw std::range_error("LUDecomp matrix is singular");
        scale[i] = 1.0 / big;
    }
    index.assign(static_cast<std::size_t>(n), 0);
    sign = 1.0;
    for (INT4 j = 0; j < n; ++j) {
        for (INT4 i = 0; i < j; ++i) {
            double s = a(i, j);
            for (INT4 k = 0; k < i; ++k)
                s -= a(i, k) * a(k, j);
            a(i, j) = s;
        }
        double big = 0.0;
        INT4 pivot = j;
        for (INT4 i = j; i < n; ++i) {
            double s = a(i, j);
            for (INT4 k = 0; k < j; ++k)
                s -= a(i, k) * a(k, j);
            a(i, j) = s;
            const double merit = scale[i] * std::fabs(s);
            if (merit >= big) {
                big = merit;
                pivot = i;
            }
        }
        if (pivot != j) {
            for (INT4 k = 0; k < n; ++k)
                std::swap(a(pivot, k), a(j, k));
            sign = -sign;
            scale[pivot] = scale[j];
        }
        index[j] = pivot;
        if (a(j, j) == 0.0)
            throw std::range_error("LUDecomp matrix is singular");
        for (INT4 i = j + 1; i < n; ++i)
            a(i, j) /= a(j, j);
    }
    lu = a;
}

void LUSolve(const matrix& lu, const std::vector<INT4>& index, std::vector<double>& b) {
    const INT4 n = lu.rows();
    INT4 first = -1;
    for (INT4 i = 0; i < n; ++i) {
        const INT4 p = index[i];
        double s = b[p];
        b[p] = b[i];
        if (first >= 0) {
            for (INT4 j = first; j < i; ++j)
                s -= lu(i, j) * b[j];
        } else if (s != 0.0) {
            first = i;
        }
        b[i] = s;
    }
    for (INT4 i = n - 1; i >= 0; --i) {
        double s = b[i];
        for (INT4 j = i + 1; j < lu.columns(); ++j)
            s -= lu(i, j) * b[j];
        b[i] = s / lu(i, i);
    }
}

matrix matrix::inverse() const {
    if (m_i4Rows != m_i4Columns)
        throw std::domain_error("matrix::inverse is defined for only square matrices");
    matrix lu;
    std::vector<INT4> index;
    double sign = 1.0;
    LUDecomp(lu, index, sign);
    const INT4 n = m_i4Rows;
    matrix out(n, n, 0.0);
    for (INT4 c = 0; c < n; ++c) {
        std::vector<double> b(static_cast<std::size_t>(n), 0.0);
        b[c] = 1.0;
        LUSolve(lu, index, b);
        for (INT4 i = 0; i < n; ++i)
            out(i, c) = b[i];
    }
    return out;
}

diagonal_matrix::diagonal_matrix(INT4 n, double value) {
    m_i4Rows = n;
    m_i4Columns = n;
    m_i4Count = n * n;
    m_vdElements.assign(static_cast<std::size_t>(n), value);
}

diagonal_matrix::diagonal_matrix(const diagonal_matrix& other) : matrix() {
    m_i4Rows = other.m_i4Rows;
    m_i4Columns = other.m_i4Columns;
    m_i4Count = other.m_i4Count;
    m_vdElements = other.m_vdElements;
}

diagonal_matrix& diagonal_matrix::operator=(const diagonal_matrix& other) {
    m_i4Rows = other.m_i4Rows;
    m_i4Columns = other.m_i4Columns;
    m_i4Count = other.m_i4Count;
    m_vdElements = other.m_vdElements;
    return *this;
}

const double& diagonal_matrix::operator()(INT4 i, INT4 j) const {
    return i == j ? m_vdElements[static_cast<std::size_t>(i)] : m_dZero;
}

double& diagonal_matrix::operator()(INT4 i, INT4 j) {
    // Writing off the diagonal reaches a scratch zero that is reset before it is read again.
    if (i == j)
        return m_vdElements[static_cast<std::size_t>(i)];
    m_dZero = 0.0;
    return m_dZero;
}

matrix operator*(double s, const matrix& a) {
    matrix out(a.rows(), a.columns(), 0.0);
    for (INT4 i = 0; i < a.rows(); ++i)
        for (INT4 j = 0; j < a.columns(); ++j)
            out(i, j) = s * a(i, j);
    return out;
}

std::vector<double> operator+(const std::vector<double>& v, const std::vector<double>& w) {
    if (v.size() != w.size())
        throw std::domain_error("vector addition: vectors not the same size");
    std::vector<double> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = v[i] + w[i];
    return out;
}

std::vector<double> operator-(const std::vector<double>& v, const std::vector<double>& w) {
    if (v.size() != w.size())
        throw std::domain_error("vector subtraction: vectors not the same size");
    std::vector<double> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = v[i] - w[i];
    return out;
}

double operator*(const std::vector<double>& v, const std::vector<double>& w) {
    if (v.size() != w.size())
        throw std::domain_error("vector multiplication: vectors not the same size");
    double s = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i)
        s += v[i] * w[i];
    return s;
}

std::vector<double> operator*(const std::vector<double>& v, double s) {
    std::vector<double> out(v);
    for (double& x : out)
        x *= s;
    return out;
}

std::vector<double> operator*(double s, const std::vector<double>& v) {
    return v * s;
}

double sum(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v)
        s += x;
    return s;
}

matrix rowMatrix(const std::vector<double>& v) {
    return matrix(v).transpose();
}
