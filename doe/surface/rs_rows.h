// Rows of numbers of one length kept side by side in one array: the design rows, responses and
// factor settings of the response-surface regression, which has one of each per observation, so
// that a million rows cost three arrays rather than three million small ones. It reads like a
// vector of rows: push_back, size, indexing and iteration give a row as a span.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

class RsRows {
public:
    using Row = std::span<const double>;

    // Appends a row. The first row fixes the length; a longer row is cut and a shorter one padded
    // with zeros to it.
    void push_back(std::span<const double> row) {
        if (m_rows == 0 && m_values.empty())
            m_width = row.size();
        const std::size_t taken = row.size() < m_width ? row.size() : m_width;
        m_values.insert(m_values.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(taken));
        m_values.resize(m_values.size() + (m_width - taken), 0.0);
        ++m_rows;
    }
    void push_back(const std::vector<double>& row) { push_back(std::span<const double>(row)); }
    void push_back(std::initializer_list<double> row) {
        push_back(std::span<const double>(row.begin(), row.size()));
    }
    // Makes the table `rows` rows of `width` zeros (the length fixed as the first row fixes it)
    // and returns its numbers, row after row, to be filled in place.
    double* resize(std::size_t rows, std::size_t width) {
        m_width = width;
        m_rows = rows;
        m_values.assign(rows * width, 0.0);
        return m_values.data();
    }
    // Room for `rows` rows of `width` numbers.
    void reserve(std::size_t rows, std::size_t width) { m_values.reserve(rows * width); }

    std::size_t size() const { return m_rows; }
    bool empty() const { return m_rows == 0; }
    std::size_t width() const { return m_width; }
    Row operator[](std::size_t r) const { return Row(m_values.data() + r * m_width, m_width); }
    Row front() const { return (*this)[0]; }

    class const_iterator {
    public:
        const_iterator(const RsRows* rows, std::size_t r) : m_table(rows), m_row(r) {}
        Row operator*() const { return (*m_table)[m_row]; }
        const_iterator& operator++() {
            ++m_row;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_row != other.m_row; }
        bool operator==(const const_iterator& other) const { return m_row == other.m_row; }

    private:
        const RsRows* m_table;
        std::size_t m_row;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_rows); }

private:
    std::vector<double> m_values;
    std::size_t m_rows = 0, m_width = 0;
};
