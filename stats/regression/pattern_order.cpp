#include "stats/regression/pattern_order.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace {

uint64_t orderBits(double v) {
    return mPatternKeyBits(v);
}

struct KeyedPosition {
    uint64_t key;
    INT4 position; // into the rows in their given order
};

// Sorts items[begin, end) by key k, then position, and the runs of equal key by the next keys:
// most rows are told apart by the first key, so each later key sorts only the runs left tied.
void orderRun(const std::vector<const double*>& keys, const std::vector<INT4>& rows,
              std::vector<KeyedPosition>& items, std::size_t begin, std::size_t end, std::size_t k) {
    for (;;) {
        for (std::size_t i = begin; i < end; ++i)
            items[i].key = orderBits(keys[k][rows[static_cast<std::size_t>(items[i].position)]]);
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(begin),
                  items.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const KeyedPosition& a, const KeyedPosition& b) {
                      return a.key != b.key ? a.key < b.key : a.position < b.position;
                  });
        if (k + 1 == keys.size())
            return;
        // the runs of one value of key k, but for the last (taken by the loop)
        std::size_t runBegin = begin;
        for (std::size_t i = begin + 1; i < end; ++i)
            if (items[i].key != items[runBegin].key) {
                if (i - runBegin > 1)
                    orderRun(keys, rows, items, runBegin, i, k + 1);
                runBegin = i;
            }
        if (end - runBegin <= 1)
            return;
        begin = runBegin;
        ++k;
    }
}

} // namespace

uint64_t mPatternKeyBits(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v + 0.0);
    return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

void mOrderRowsByKeysComparing(const std::vector<std::vector<double>>& keys, std::vector<INT4>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [&](INT4 a, INT4 b) {
        const auto at = [](INT4 row) { return static_cast<std::size_t>(row); };
        for (const std::vector<double>& key : keys) {
            if (key[at(a)] < key[at(b)])
                return true;
            if (key[at(b)] < key[at(a)])
                return false;
        }
        return false;
    });
}

void mOrderRowsByKeys(const std::vector<const double*>& keys, std::vector<INT4>& rows) {
    if (keys.empty() || rows.size() < 2)
        return;
    std::vector<KeyedPosition> items(rows.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].position = static_cast<INT4>(i);
    orderRun(keys, rows, items, 0, items.size(), 0);
    std::vector<INT4> sorted(rows.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = rows[static_cast<std::size_t>(items[i].position)];
    rows.swap(sorted);
}

void mOrderRowsByKeys(const std::vector<std::vector<double>>& keys, std::vector<INT4>& rows) {
    std::vector<const double*> columns;
    for (const std::vector<double>& key : keys)
        columns.push_back(key.data());
    mOrderRowsByKeys(columns, rows);
}
