#include "doe/surface/rsregress_points.h"

#include "numeric/ordered_key_sort.h"
#include "services/user_break.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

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

// An unsigned integer that orders as the number does (not NaN); both zeros give the same one.
uint64_t orderedBits(double x) {
    const uint64_t u = std::bit_cast<uint64_t>(x + 0.0);
    return (u >> 63) != 0 ? ~u : u | (uint64_t{1} << 63);
}

// Groups the rows whose settings are equal (==), numbered in order of first appearance, with the
// number of groups in `count`, and tells whether two rows may agree without being equal
// (nearValues from setting 0). The rows are put in order of their first setting by a radix sort
// of its bits; a row whose first setting no other row has is a group of its own, and the rows of
// one first setting are sorted by the other settings to find their equal rows. The groups' first
// rows within a run of one first setting go on to nearValues when there are two or more.
bool groupEqualRows(const RsRows& keys, std::vector<INT4>& group, INT4& count) {
    const std::size_t n = keys.size(), width = keys.width();
    group.assign(n, 0);
    count = 0;
    if (n == 0)
        return false;
    if (width == 0) { // rows without settings are all equal
        count = 1;
        return false;
    }
    // group[r] holds the first row of the rows equal to row r until the groups are numbered
    bool agreeing = false;
    std::vector<std::pair<double, std::size_t>> near, leaders;
    {
        // each row's first setting as ordered bits beside the row, put in order in place
        std::unique_ptr<OrderedKey[]> order(new OrderedKey[n]);
        for (std::size_t r = 0; r < n; ++r)
            order[r] = OrderedKey::of(orderedBits(keys[r][0]), static_cast<INT4>(r));
        mBreakPoint(static_cast<int64_t>(n) * 4);
        mSortOrderedKeys(order.get(), n);
        const auto row = [&](std::size_t i) { return static_cast<std::size_t>(order[i].place); };
        const auto before = [&](const OrderedKey& u, const OrderedKey& v) {
            const RsRows::Row a = keys[static_cast<std::size_t>(u.place)],
                              b = keys[static_cast<std::size_t>(v.place)];
            for (std::size_t k = 1; k < width; ++k)
                if (a[k] != b[k])
                    return a[k] < b[k];
            return u.place < v.place;
        };
        for (std::size_t i = 0; i < n;) {
            mBreakPoint();
            std::size_t j = i + 1;
            while (j < n && order[j].bits() == order[i].bits())
                ++j;
            if (j < n && !agreeing) {
                const double a = keys[row(j - 1)][0], b = keys[row(j)][0];
                agreeing = agrees(a, b) || agrees(b, a);
            }
            if (j - i == 1) {
                group[row(i)] = order[i].place;
            } else {
                std::sort(order.get() + i, order.get() + j, before);
                leaders.clear();
                for (std::size_t t = i; t < j; ++t) {
                    // equal rows lie together, the first of them in row order first
                    if (t == i ||
                        !std::equal(keys[row(t)].begin(), keys[row(t)].end(), keys[row(t - 1)].begin())) {
                        leaders.emplace_back(0.0, row(t));
                        group[row(t)] = order[t].place;
                    } else {
                        group[row(t)] = group[row(t - 1)];
                    }
                }
                if (leaders.size() > 1)
                    near.insert(near.end(), leaders.begin(), leaders.end());
            }
            i = j;
        }
    }
    INT4 groups = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t first = static_cast<std::size_t>(group[r]);
        group[r] = first == r ? groups++ : group[first];
    }
    count = groups;
    return agreeing || (!near.empty() && width > 1 && nearValues(keys, near, 0, width));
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
    for (const RsRows::Row row : keys) {
        for (double v : row)
            if (std::isnan(v)) // agrees with nothing, not even itself
                return mRsDesignPointsByScan(keys, point);
    }
    std::vector<INT4> group;
    INT4 groups = 0;
    if (!groupEqualRows(keys, group, groups)) {
        // agreement is equality: the groups are the points
        point = std::move(group);
        return groups;
    }
    std::vector<std::size_t> firsts;
    for (std::size_t r = 0; r < keys.size(); ++r)
        if (static_cast<std::size_t>(group[r]) == firsts.size())
            firsts.push_back(r);
    // Equal rows land in the same point, so the scan of the groups' first rows, in the same order,
    // finds the points of the scan of all rows.
    std::vector<INT4> ofFirst(keys.size(), -1);
    const INT4 count = scan(keys, firsts, ofFirst);
    point.assign(keys.size(), -1);
    for (std::size_t r = 0; r < keys.size(); ++r)
        point[r] = ofFirst[firsts[static_cast<std::size_t>(group[r])]];
    return count;
}
