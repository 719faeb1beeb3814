#include "numeric/ordered_key_sort.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Buckets this small are sorted by comparison: a radix pass would cost more than it saves.
constexpr std::size_t kSmall = 256;

bool before(const OrderedKey& a, const OrderedKey& b) {
    const uint64_t x = a.bits(), y = b.bits();
    return x < y || (x == y && a.place < b.place);
}

unsigned digit(const OrderedKey& k, int byte) {
    return static_cast<unsigned>(k.bits() >> (8 * byte)) & 0xFFu;
}

// Sorts keys[0..n-1] whose bytes above `byte` are all the same.
void sortFromByte(OrderedKey* keys, std::size_t n, int byte) {
    for (;;) {
        if (n <= kSmall) {
            std::sort(keys, keys + n, before);
            return;
        }
        if (byte < 0) {
            // every byte is the same: equal keys, ordered by place
            std::sort(keys, keys + n,
                      [](const OrderedKey& a, const OrderedKey& b) { return a.place < b.place; });
            return;
        }
        std::array<std::size_t, 256> count{};
        for (std::size_t i = 0; i < n; ++i)
            ++count[digit(keys[i], byte)];
        if (count[digit(keys[0], byte)] == n) {
            --byte; // a byte every key shares decides nothing
            continue;
        }
        std::array<std::size_t, 256> next{}, end{};
        std::size_t start = 0;
        for (unsigned d = 0; d < 256; ++d) {
            next[d] = start;
            start += count[d];
            end[d] = start;
        }
        // Each key is carried to the next free place of its bucket, the key found there taken on
        // in its stead, until the key for the place being filled turns up.
        for (unsigned d = 0; d < 256; ++d) {
            while (next[d] < end[d]) {
                OrderedKey carried = keys[next[d]];
                unsigned e = digit(carried, byte);
                while (e != d) {
                    std::swap(carried, keys[next[e]++]);
                    e = digit(carried, byte);
                }
                keys[next[d]++] = carried;
            }
        }
        std::size_t first = 0;
        for (unsigned d = 0; d < 256; ++d) {
            if (count[d] > 1)
                sortFromByte(keys + first, count[d], byte - 1);
            first += count[d];
        }
        return;
    }
}

} // namespace

void mSortOrderedKeys(OrderedKey* keys, std::size_t n) {
    if (n > 1)
        sortFromByte(keys, n, 7);
}
