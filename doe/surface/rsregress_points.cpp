#include "doe/surface/rsregress_points.h"

#include "services/user_break.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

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

// Whether two different values agree (either way round).
bool nearPair(double a, double b) {
    return a != b && (agrees(a, b) || agrees(b, a));
}

// Whether two different values among `values` agree, from the values in order.
bool nearSorted(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    // the range of agreement of a value holds the value, so a pair that agrees has neighbours
    // in sorted order that agree
    for (std::size_t i = 1; i < values.size(); ++i)
        if (nearPair(values[i - 1], values[i]))
            return true;
    return false;
}

// The bits of a double as an integer in the order of the values, so that neighbouring doubles
// have neighbouring keys.
uint64_t orderedBits(double v) {
    const uint64_t u = std::bit_cast<uint64_t>(v);
    return (u >> 63) != 0 ? ~u : u | (uint64_t{1} << 63);
}

// Two values that agree lie within a relative 1e-12 of each other: fewer than 2^54 * 1e-12
// (about 18000) doubles apart, so in the same or in neighbouring stretches of 2^15 doubles.
constexpr int kStretchBits = 15;

// Whether two different values among `values` agree, in one pass: each stretch of doubles keeps
// the one value found in it, and each value is compared with those of its own stretch and of the
// two beside it, so every pair that can agree is compared once its second value comes. Undecided
// (nullopt) when one stretch holds two values that do not agree; the sort decides then.
std::optional<bool> nearByStretches(const std::vector<double>& values, std::vector<uint64_t>& stretchOf,
                                    std::vector<double>& valueOf) {
    constexpr uint64_t kEmpty = ~uint64_t{0}; // no stretch has this number
    std::size_t capacity = 16;
    while (capacity < 2 * values.size())
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    stretchOf.assign(capacity, kEmpty);
    valueOf.resize(capacity);
    const auto slotOf = [&](uint64_t stretch) {
        std::size_t slot = static_cast<std::size_t>((stretch * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (stretchOf[slot] != kEmpty && stretchOf[slot] != stretch)
            slot = (slot + 1) & mask;
        return slot;
    };
    for (double v : values) {
        const uint64_t stretch = orderedBits(v) >> kStretchBits;
        const std::size_t own = slotOf(stretch);
        if (stretchOf[own] == kEmpty) {
            stretchOf[own] = stretch;
            valueOf[own] = v;
        } else if (valueOf[own] != v) {
            if (nearPair(valueOf[own], v))
                return true;
            return std::nullopt;
        }
        for (const uint64_t beside : {stretch - 1, stretch + 1}) {
            const std::size_t slot = slotOf(beside);
            if (stretchOf[slot] != kEmpty && nearPair(valueOf[slot], v))
                return true;
        }
    }
    return false;
}

// Whether two different values of one setting among the rows agree.
bool nearValues(const RsRows& keys, const std::vector<std::size_t>& rows, std::size_t width) {
    std::vector<double> values(rows.size());
    std::vector<uint64_t> stretchOf;
    std::vector<double> valueOf;
    for (std::size_t k = 0; k < width; ++k) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            values[i] = keys[rows[i]][k];
        const std::optional<bool> near = nearByStretches(values, stretchOf, valueOf);
        if (near ? *near : nearSorted(values))
            return true;
    }
    return false;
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
    if (!nearValues(keys, firsts, width)) {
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
