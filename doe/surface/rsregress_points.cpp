#include "doe/surface/rsregress_points.h"

#include "numeric/ordered_key_sort.h"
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
// each group in `firsts`. Each slot of the table keeps the upper half of its group's hash beside
// the group, so that a row is compared with a group's first row only when their hashes agree.
void groupEqualRows(const RsRows& keys, std::vector<INT4>& group, std::vector<std::size_t>& firsts) {
    struct Slot {
        uint32_t tag;
        INT4 group; // -1 empty
    };
    const std::size_t n = keys.size();
    std::size_t capacity = 16;
    while (capacity < 2 * n)
        capacity *= 2;
    std::vector<Slot> table(capacity, Slot{0, -1});
    const std::size_t mask = capacity - 1;
    group.assign(n, -1);
    firsts.clear();
    for (std::size_t r = 0; r < n; ++r) {
        mBreakPoint(static_cast<int64_t>(keys[r].size()) + 1);
        const RsRows::Row row = keys[r];
        const uint64_t hash = hashRow(row);
        const uint32_t tag = static_cast<uint32_t>(hash >> 32);
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot entry = table[slot];
            if (entry.group < 0) {
                table[slot] = Slot{tag, static_cast<INT4>(firsts.size())};
                group[r] = static_cast<INT4>(firsts.size());
                firsts.push_back(r);
                break;
            }
            if (entry.tag == tag && std::equal(row.begin(), row.end(),
                                               keys[firsts[static_cast<std::size_t>(entry.group)]].begin())) {
                group[r] = entry.group;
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

// An unsigned integer that orders as the number does (not NaN); both zeros give the same one.
uint64_t orderedBits(double x) {
    const uint64_t u = std::bit_cast<uint64_t>(x + 0.0);
    return (u >> 63) != 0 ? ~u : u | (uint64_t{1} << 63);
}

// nearValues over the rows from setting 0, with the rows' first settings put in order by a radix
// sort of their bits: only the rows whose first setting is repeated go on to the further settings.
bool nearFirstValues(const RsRows& keys, const std::vector<std::size_t>& firsts, std::size_t width) {
    if (width == 0 || firsts.size() < 2)
        return false;
    const std::size_t n = firsts.size();
    std::vector<uint64_t> bits(n), spareBits(n);
    std::vector<INT4> order(n), spareOrder(n);
    for (std::size_t i = 0; i < n; ++i) {
        bits[i] = orderedBits(keys[firsts[i]][0]);
        order[i] = static_cast<INT4>(i);
    }
    mBreakPoint(static_cast<int64_t>(n) * 4);
    // sorted[i] is the key of first order[i]
    const uint64_t* sorted =
        mSortKeyBitsStably(bits.data(), order.data(), spareBits.data(), spareOrder.data(), n);
    const auto value = [&](std::size_t i) { return keys[firsts[static_cast<std::size_t>(order[i])]][0]; };
    std::vector<std::pair<double, std::size_t>> rows;
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && sorted[j] == sorted[i])
            ++j;
        if (j < n) {
            const double a = value(j - 1), b = value(j);
            if (agrees(a, b) || agrees(b, a))
                return true;
        }
        if (j - i > 1)
            for (std::size_t t = i; t < j; ++t)
                rows.emplace_back(0.0, firsts[static_cast<std::size_t>(order[t])]);
        i = j;
    }
    if (rows.empty() || width == 1)
        return false;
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
