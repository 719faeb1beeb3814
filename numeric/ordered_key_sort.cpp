#include "numeric/ordered_key_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include <vector>

namespace {

// Buckets this small are sorted by comparison: a radix pass would cost more than it saves.
constexpr std::size_t kSmall = 256;

// A lambda, not a function: std::sort inlines it.
constexpr auto before = [](const OrderedKey& a, const OrderedKey& b) {
    const uint64_t x = a.bits(), y = b.bits();
    return x < y || (x == y && a.place < b.place);
};

unsigned digit(const OrderedKey& k, int byte) {
    return static_cast<unsigned>(k.bits() >> (8 * byte)) & 0xFFu;
}

// Orders keys[0..n-1], whose keys are all equal, by place. Places are distinct, so a large run
// whose places lie close together is ordered by marking them in a bitmap of their range and
// reading it back: no comparison sort of millions of equal keys, and a bitmap of at most 8 bytes
// per 64 keys.
void orderByPlace(OrderedKey* keys, std::size_t n) {
    const auto byPlace = [](const OrderedKey& a, const OrderedKey& b) { return a.place < b.place; };
    INT4 low = keys[0].place, high = keys[0].place;
    bool ascending = true;
    for (std::size_t i = 1; i < n; ++i) {
        ascending = ascending && keys[i - 1].place < keys[i].place;
        low = std::min(low, keys[i].place);
        high = std::max(high, keys[i].place);
    }
    if (ascending)
        return;
    const std::size_t span = static_cast<std::size_t>(high - low) + 1;
    if (n <= kSmall || span / 64 > n) {
        std::sort(keys, keys + n, byPlace);
        return;
    }
    std::vector<uint64_t> marked((span + 63) / 64, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto p = static_cast<std::size_t>(keys[i].place - low);
        marked[p / 64] |= uint64_t{1} << (p % 64);
    }
    const OrderedKey key = keys[0];
    std::size_t out = 0;
    for (std::size_t w = 0; w < marked.size(); ++w) {
        for (uint64_t bits = marked[w]; bits != 0; bits &= bits - 1) {
            const auto p = static_cast<INT4>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
            keys[out++] = OrderedKey{key.low, key.high, low + p};
        }
    }
}

// Sorts keys[0..n-1] whose bytes above `byte` are all the same.
void sortFromByte(OrderedKey* keys, std::size_t n, int byte) {
    if (n <= kSmall) {
        std::sort(keys, keys + n, before);
        return;
    }
    // Bytes every key shares decide nothing: the sort goes on from the highest byte that differs.
    const uint64_t first = keys[0].bits();
    uint64_t differ = 0;
    for (std::size_t i = 1; i < n; ++i)
        differ |= keys[i].bits() ^ first;
    differ &= byte >= 7 ? ~uint64_t{0} : (uint64_t{1} << (8 * (byte + 1))) - 1;
    if (differ == 0) {
        orderByPlace(keys, n);
        return;
    }
    byte = (63 - std::countl_zero(differ)) / 8;
    std::array<std::size_t, 256> count{};
    for (std::size_t i = 0; i < n; ++i)
        ++count[digit(keys[i], byte)];
    std::array<std::size_t, 256> next{}, end{};
    std::size_t start = 0;
    for (unsigned d = 0; d < 256; ++d) {
        next[d] = start;
        start += count[d];
        end[d] = start;
    }
    // Each key is carried to the next free place of its bucket, the key found there taken on in
    // its stead, until the key for the place being filled turns up.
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
    std::size_t from = 0;
    for (unsigned d = 0; d < 256; ++d) {
        if (count[d] > 1)
            sortFromByte(keys + from, count[d], byte - 1);
        from += count[d];
    }
}

} // namespace

void mSortOrderedKeys(OrderedKey* keys, std::size_t n) {
    if (n > 1)
        sortFromByte(keys, n, 7);
}

uint64_t* mSortKeyBitsStably(uint64_t* bits, INT4* rows, uint64_t* spareBits, INT4* spareRows,
                             std::size_t n) {
    std::vector<std::array<std::size_t, 256>> count(8);
    for (auto& c : count)
        c.fill(0);
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t b = bits[i];
        for (int byte = 0; byte < 8; ++byte)
            ++count[static_cast<std::size_t>(byte)][(b >> (8 * byte)) & 0xFFu];
    }
    uint64_t* fromBits = bits;
    INT4* fromRows = rows;
    uint64_t* toBits = spareBits;
    INT4* toRows = spareRows;
    for (int byte = 0; byte < 8; ++byte) {
        const std::array<std::size_t, 256>& c = count[static_cast<std::size_t>(byte)];
        if (n == 0 || c[(fromBits[0] >> (8 * byte)) & 0xFFu] == n)
            continue; // every key has this byte: the pass would leave the order as it is
        std::array<std::size_t, 256> next{};
        std::size_t start = 0;
        for (unsigned d = 0; d < 256; ++d) {
            next[d] = start;
            start += c[d];
        }
        const int shift = 8 * byte;
        for (std::size_t i = 0; i < n; ++i) {
            const uint64_t b = fromBits[i];
            const std::size_t to = next[(b >> shift) & 0xFFu]++;
            toBits[to] = b;
            toRows[to] = fromRows[i];
        }
        std::swap(fromBits, toBits);
        std::swap(fromRows, toRows);
    }
    if (fromRows != rows)
        std::memcpy(rows, fromRows, n * sizeof(INT4));
    return fromBits;
}
