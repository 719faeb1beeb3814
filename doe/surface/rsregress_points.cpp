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

// An unsigned integer that orders as the number does (not NaN); both zeros give the same one.
uint64_t orderedBits(double x) {
    const uint64_t u = std::bit_cast<uint64_t>(x + 0.0);
    return (u >> 63) != 0 ? ~u : u | (uint64_t{1} << 63);
}

// The number of orderedBits (a zero is +0).
double fromOrderedBits(uint64_t bits) {
    return std::bit_cast<double>((bits >> 63) != 0 ? bits & ~(uint64_t{1} << 63) : ~bits);
}

// Whether two of the rows order[lo..hi), which are equal in the settings before k and sorted by
// the settings from k on, have different values of setting k that agree, or, among the rows
// equal in setting k too, of a later setting. Rows can only agree when they agree in every
// setting, so when this finds no such pair for the rows of every value of the first setting (and
// no two neighbouring values of the first setting agree), rows that agree are equal. In sorted
// order the rows of one value of setting k lie together, and two values that agree have
// neighbouring runs.
bool nearInRun(const RsRows& keys, const OrderedKey* order, std::size_t lo, std::size_t hi, std::size_t k) {
    if (k >= keys.width() || hi - lo < 2)
        return false;
    const auto value = [&](std::size_t i) { return keys[static_cast<std::size_t>(order[i].place)][k]; };
    for (std::size_t i = lo; i < hi;) {
        const double v = value(i);
        std::size_t j = i + 1;
        while (j < hi && value(j) == v)
            ++j;
        if (j < hi) {
            const double a = value(j - 1), b = value(j);
            if (agrees(a, b) || agrees(b, a))
                return true;
        }
        if (j - i > 1 && nearInRun(keys, order, i, j, k + 1))
            return true;
        i = j;
    }
    return false;
}

// Groups the rows whose settings are equal (==), numbered in order of first appearance, with the
// number of groups in `count`, and tells whether two rows may agree without being equal. The
// rows are put in order of their first setting by a radix sort of its bits; a row whose first
// setting no other row has is a group of its own, and the rows of one first setting are sorted
// by the other settings to find their equal rows and, in the same order, two different rows
// that agree (nearInRun). Two values of the first setting that agree have neighbouring values
// that agree (the values between them lie in the range of agreement too), so the first
// settings' neighbours in sorted order tell whether any two of them agree.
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
    bool agreeing = false, near = false;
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
        // The rows lie in the sorted order at random places of `keys` and `group`: their places
        // are fetched a few runs ahead, the settings only of rows whose first setting is shared.
        constexpr std::size_t kAhead = 24;
        std::size_t fetched = 0;
        for (std::size_t i = 0; i < n;) {
            mBreakPoint();
            for (const std::size_t last = std::min(n, i + kAhead); fetched < last; ++fetched) {
                __builtin_prefetch(&group[row(fetched)], 1);
                const bool shared = (fetched + 1 < n && order[fetched + 1].bits() == order[fetched].bits()) ||
                                    (fetched > 0 && order[fetched - 1].bits() == order[fetched].bits());
                if (shared) {
                    const RsRows::Row settings = keys[row(fetched)];
                    __builtin_prefetch(settings.data());
                    __builtin_prefetch(settings.data() + (width - 1));
                }
            }
            const uint64_t bits = order[i].bits();
            std::size_t j = i + 1;
            while (j < n && order[j].bits() == bits)
                ++j;
            if (j < n && !agreeing) {
                const double a = fromOrderedBits(bits), b = fromOrderedBits(order[j].bits());
                agreeing = agrees(a, b) || agrees(b, a);
            }
            if (j - i == 1) {
                group[row(i)] = order[i].place;
            } else {
                std::sort(order.get() + i, order.get() + j, before);
                INT4 groups = 0;
                for (std::size_t t = i; t < j; ++t) {
                    // equal rows lie together, the first of them in row order first
                    if (t == i ||
                        !std::equal(keys[row(t)].begin(), keys[row(t)].end(), keys[row(t - 1)].begin())) {
                        ++groups;
                        group[row(t)] = order[t].place;
                    } else {
                        group[row(t)] = group[row(t - 1)];
                    }
                }
                if (groups > 1 && !near)
                    near = nearInRun(keys, order.get(), i, j, 1);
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
    return agreeing || near;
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
