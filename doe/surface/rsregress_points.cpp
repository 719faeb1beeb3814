#include "doe/surface/rsregress_points.h"

#include "services/user_break.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Whether a lies within a relative 1e-12 of c: the agreement of two settings.
bool agrees(double a, double c) {
    const double lo = c * (1 - 1e-12), hi = c * (1 + 1e-12);
    return a >= std::min(lo, hi) && a <= std::max(lo, hi);
}

// The first point whose first row agrees with each of `rows` in turn, a new point when none does.
// Rows not in `rows` are left alone.
INT4 scan(const RsRows& keys, const std::vector<std::size_t>& rows, std::vector<INT4>& point) {
    std::vector<std::size_t> firsts;
    for (std::size_t r : rows) {
        point[r] = -1;
        for (std::size_t f = 0; f < firsts.size() && point[r] < 0; ++f) {
            bool eq = true;
            for (std::size_t k = 0; k < keys[r].size() && eq; ++k)
                eq = agrees(keys[r][k], keys[firsts[f]][k]);
            if (eq)
                point[r] = static_cast<INT4>(f);
        }
        if (point[r] < 0) {
            point[r] = static_cast<INT4>(firsts.size());
            firsts.push_back(r);
        }
    }
    return static_cast<INT4>(firsts.size());
}

uint64_t hashRow(RsRows::Row row) {
    uint64_t h = 0x243F6A8885A308D3ull;
    for (double v : row) {
        // -0 and +0 are equal settings: both hash as +0
        h = (h ^ std::bit_cast<uint64_t>(v + 0.0)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return h ^ (h >> 32);
}

// Groups the rows whose settings are equal (==), in order of first appearance; the first row of
// each group in `firsts`.
void groupEqualRows(const RsRows& keys, std::vector<INT4>& group, std::vector<std::size_t>& firsts) {
    const std::size_t n = keys.size();
    std::size_t capacity = 16;
    while (capacity < 2 * n)
        capacity *= 2;
    std::vector<INT4> table(capacity, -1); // group index, -1 empty
    const std::size_t mask = capacity - 1;
    group.assign(n, -1);
    firsts.clear();
    for (std::size_t r = 0; r < n; ++r) {
        mBreakPoint(static_cast<int64_t>(keys[r].size()) + 1);
        const RsRows::Row row = keys[r];
        for (std::size_t slot = hashRow(row) & mask;; slot = (slot + 1) & mask) {
            const INT4 g = table[slot];
            if (g < 0) {
                table[slot] = static_cast<INT4>(firsts.size());
                group[r] = static_cast<INT4>(firsts.size());
                firsts.push_back(r);
                break;
            }
            if (std::equal(row.begin(), row.end(), keys[firsts[static_cast<std::size_t>(g)]].begin())) {
                group[r] = g;
                break;
            }
        }
    }
}

// Whether two of the rows that are equal in the settings before k have different values of
// setting k that agree. Rows can only agree when they agree in every setting, so when no two
// rows equal in the settings before k differ in setting k by an agreement, for every k, rows
// that agree are equal. The rows are sorted by setting k, and each run of equal values goes on
// to the next setting: continuous settings sort the rows once, and the runs after it are short.
bool nearValues(const RsRows& keys, std::vector<std::pair<double, std::size_t>>& rows, std::size_t k,
                std::size_t width) {
    if (k >= width || rows.size() < 2)
        return false;
    for (auto& [value, row] : rows)
        value = keys[row][k];
    mBreakPoint(static_cast<int64_t>(rows.size()) * 4);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // the range of agreement of a value holds the value, so a pair that agrees has neighbours
    // in sorted order that agree
    std::vector<std::pair<double, std::size_t>> run;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j].first == rows[i].first)
            ++j;
        if (j < rows.size()) {
            const double a = rows[j - 1].first, b = rows[j].first;
            if (agrees(a, b) || agrees(b, a))
                return true;
        }
        if (j - i > 1 && k + 1 < width) {
            run.assign(rows.begin() + static_cast<std::ptrdiff_t>(i),
                       rows.begin() + static_cast<std::ptrdiff_t>(j));
            if (nearValues(keys, run, k + 1, width))
                return true;
        }
        i = j;
    }
    return false;
}

// nearValues over the rows from setting 0, with the rows' first settings sorted as plain values:
// only the rows whose first setting is repeated go on to the further settings.
bool nearFirstValues(const RsRows& keys, const std::vector<std::size_t>& firsts, std::size_t width) {
    if (width == 0 || firsts.size() < 2)
        return false;
    std::vector<double> values(firsts.size());
    for (std::size_t i = 0; i < firsts.size(); ++i)
        values[i] = keys[firsts[i]][0];
    mBreakPoint(static_cast<int64_t>(values.size()) * 4);
    std::sort(values.begin(), values.end());
    std::vector<double> repeated;
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double a = values[i - 1], b = values[i];
        if (a == b) {
            if (repeated.empty() || repeated.back() != a)
                repeated.push_back(a);
        } else if (agrees(a, b) || agrees(b, a)) {
            return true;
        }
    }
    if (repeated.empty() || width == 1)
        return false;
    values = {};
    std::vector<std::pair<double, std::size_t>> rows;
    for (std::size_t r : firsts)
        if (std::binary_search(repeated.begin(), repeated.end(), keys[r][0]))
            rows.emplace_back(0.0, r);
    return nearValues(keys, rows, 0, width);
}

} // namespace

INT4 mRsDesignPointsByScan(const RsRows& keys, std::vector<INT4>& point) {
    point.assign(keys.size(), -1);
    std::vector<std::size_t> rows(keys.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r] = r;
    return scan(keys, rows, point);
}

INT4 mRsDesignPoints(const RsRows& keys, std::vector<INT4>& point) {
    const std::size_t width = keys.width();
    for (const RsRows::Row row : keys) {
        for (double v : row)
            if (std::isnan(v)) // agrees with nothing, not even itself
                return mRsDesignPointsByScan(keys, point);
    }
    std::vector<INT4> group;
    std::vector<std::size_t> firsts;
    groupEqualRows(keys, group, firsts);
    if (!nearFirstValues(keys, firsts, width)) {
        // agreement is equality: the groups are the points
        point = std::move(group);
        return static_cast<INT4>(firsts.size());
    }
    // Equal rows land in the same point, so the scan of the groups' first rows, in the same order,
    // finds the points of the scan of all rows.
    std::vector<INT4> ofFirst(keys.size(), -1);
    const INT4 count = scan(keys, firsts, ofFirst);
    point.assign(keys.size(), -1);
    for (std::size_t r = 0; r < keys.size(); ++r)
        point[r] = ofFirst[firsts[static_cast<std::size_t>(group[r])]];
    return count;
}
