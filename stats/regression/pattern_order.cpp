#include "stats/regression/pattern_order.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace {

std::size_t patternOrderAt(INT4 row) {
    return static_cast<std::size_t>(row);
}

// The rank (from 0, in < order) of each row's value of one key; equal values (== , so -0 and +0)
// share their rank. Returns the number of distinct values.
std::size_t rankValues(const std::vector<double>& key, const std::vector<INT4>& rows,
                       std::vector<INT4>& rank) {
    std::size_t capacity = 16;
    while (capacity < 2 * rows.size())
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    std::vector<INT4> table(capacity, -1); // index into `distinct`
    std::vector<double> distinct;
    rank.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double v = key[patternOrderAt(rows[i])] + 0.0; // -0 becomes +0
        uint64_t h = std::bit_cast<uint64_t>(v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 31;
        for (std::size_t slot = h & mask;; slot = (slot + 1) & mask) {
            const INT4 d = table[slot];
            if (d < 0) {
                table[slot] = static_cast<INT4>(distinct.size());
                rank[i] = static_cast<INT4>(distinct.size());
                distinct.push_back(v);
                break;
            }
            if (distinct[static_cast<std::size_t>(d)] == v) {
                rank[i] = d;
                break;
            }
        }
    }
    // from order of appearance to order of value
    std::vector<INT4> byValue(distinct.size());
    for (std::size_t d = 0; d < byValue.size(); ++d)
        byValue[d] = static_cast<INT4>(d);
    std::sort(byValue.begin(), byValue.end(), [&](INT4 a, INT4 b) {
        return distinct[static_cast<std::size_t>(a)] < distinct[static_cast<std::size_t>(b)];
    });
    std::vector<INT4> ofAppearance(distinct.size());
    for (std::size_t r = 0; r < byValue.size(); ++r)
        ofAppearance[static_cast<std::size_t>(byValue[r])] = static_cast<INT4>(r);
    for (INT4& r : rank)
        r = ofAppearance[static_cast<std::size_t>(r)];
    return distinct.size();
}

} // namespace

void mOrderRowsByKeysComparing(const std::vector<std::vector<double>>& keys, std::vector<INT4>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [&](INT4 a, INT4 b) {
        for (const std::vector<double>& key : keys) {
            if (key[patternOrderAt(a)] < key[patternOrderAt(b)])
                return true;
            if (key[patternOrderAt(b)] < key[patternOrderAt(a)])
                return false;
        }
        return false;
    });
}

void mOrderRowsByKeys(const std::vector<std::vector<double>>& keys, std::vector<INT4>& rows) {
    std::vector<INT4> rank, position(rows.size()), next(rows.size());
    std::vector<std::size_t> counts;
    // positions into `rows` in their current order, sorted stably by one key at a time
    for (std::size_t i = 0; i < position.size(); ++i)
        position[i] = static_cast<INT4>(i);
    for (std::size_t k = keys.size(); k-- > 0;) {
        const std::size_t distinct = rankValues(keys[k], rows, rank);
        counts.assign(distinct + 1, 0);
        for (INT4 p : position)
            ++counts[static_cast<std::size_t>(rank[static_cast<std::size_t>(p)]) + 1];
        for (std::size_t c = 1; c < counts.size(); ++c)
            counts[c] += counts[c - 1];
        for (INT4 p : position)
            next[counts[static_cast<std::size_t>(rank[static_cast<std::size_t>(p)])]++] = p;
        position.swap(next);
    }
    std::vector<INT4> sorted(rows.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = rows[static_cast<std::size_t>(position[i])];
    rows.swap(sorted);
}
