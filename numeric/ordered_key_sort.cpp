#include "numeric/ordered_key_sort.h"

#include "services/user_break.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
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
    mBreakPoint(static_cast<int64_t>(n));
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

// The highest byte at or below `byte` in which some key differs from the first: the bytes every
// key shares decide nothing, so a sort goes on from there. -1 when the keys are all equal.
template <typename BitsOf> int highestDifferingByte(std::size_t n, int byte, BitsOf bitsOf) {
    const uint64_t first = bitsOf(0);
    uint64_t differ = 0;
    for (std::size_t i = 1; i < n; ++i)
        differ |= bitsOf(i) ^ first;
    differ &= byte >= 7 ? ~uint64_t{0} : (uint64_t{1} << (8 * (byte + 1))) - 1;
    return differ == 0 ? -1 : (63 - std::countl_zero(differ)) / 8;
}

// The keys' buckets by one byte: how many keys each holds, and where each starts and ends.
struct ByteBuckets {
    std::array<std::size_t, 256> count{}, next{}, end{};
};

template <typename DigitOf> ByteBuckets bucketsByByte(std::size_t n, DigitOf digitOf) {
    ByteBuckets b;
    for (std::size_t i = 0; i < n; ++i)
        ++b.count[digitOf(i)];
    std::size_t start = 0;
    for (unsigned d = 0; d < 256; ++d) {
        b.next[d] = start;
        start += b.count[d];
        b.end[d] = start;
    }
    return b;
}

// Sorts keys[0..n-1] whose bytes above `byte` are all the same.
void sortFromByte(OrderedKey* keys, std::size_t n, int byte) {
    if (n <= kSmall) {
        std::sort(keys, keys + n, before);
        return;
    }
    byte = highestDifferingByte(n, byte, [keys](std::size_t i) { return keys[i].bits(); });
    if (byte < 0) {
        orderByPlace(keys, n);
        return;
    }
    // the pass that found the differing bytes and the two below
    mBreakPoint(3 * static_cast<int64_t>(n));
    auto [count, next, end] = bucketsByByte(n, [keys, byte](std::size_t i) { return digit(keys[i], byte); });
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

// Keys of few distinct values (measurements of a fixed precision over a range: 10^7 values of
// four decimals take 10^5) are put in order by counting: each key is numbered as it first turns
// up (a hash table of the distinct keys), the numbers are ranked by sorting the distinct keys
// alone, and the rows go to their places in one pass, in their order: a few passes over the keys
// instead of one per byte. The keys' own array holds the numbers (its first half) and the rows in
// order (its second half) on the way, so nothing as long as the keys is needed beside them. False,
// with nothing changed, when the keys have more distinct values than a sixteenth of their count (or
// 2^18): the radix sort is then cheaper.
constexpr std::size_t kLeastCountingRows = 65536;

// The slots of a hash table of keys with open addressing for at most `limit` distinct keys: a
// power of two, at least twice the limit and 1024, and a key's first slot from the top bits of
// its product with a large odd number.
struct KeyTableShape {
    std::size_t capacity;
    int shift;
    std::size_t firstSlot(uint64_t b) const {
        return static_cast<std::size_t>((b * 0x9E3779B97F4A7C15ull) >> shift);
    }
    std::size_t nextSlot(std::size_t h) const { return (h + 1) & (capacity - 1); }
};

KeyTableShape keyTableFor(std::size_t limit) {
    std::size_t capacity = 1024;
    while (capacity < 2 * limit)
        capacity *= 2;
    return {capacity, 64 - std::countr_zero(capacity)};
}

bool sortFewDistinctKeys(uint64_t* bits, INT4* rows, std::size_t n) {
    if (n < kLeastCountingRows)
        return false;
    const std::size_t limit = std::min<std::size_t>(n / 16, std::size_t{1} << 18);
    const KeyTableShape table = keyTableFor(limit);
    constexpr uint32_t kEmpty = UINT32_MAX;
    std::vector<uint64_t> tableKeys(table.capacity);
    std::vector<uint32_t> tableNumbers(table.capacity, kEmpty);
    std::vector<uint64_t> distinct;
    distinct.reserve(limit);
    // The number of a key: its slot's, given when the key first turns up.
    const auto numberOf = [&](uint64_t b) -> uint32_t {
        std::size_t h = table.firstSlot(b);
        for (;;) {
            const uint32_t number = tableNumbers[h];
            if (number == kEmpty) {
                if (distinct.size() == limit)
                    return kEmpty;
                const auto next = static_cast<uint32_t>(distinct.size());
                tableNumbers[h] = next;
                tableKeys[h] = b;
                distinct.push_back(b);
                return next;
            }
            if (tableKeys[h] == b)
                return number;
            h = table.nextSlot(h);
        }
    };
    // The keys are numbered without a write to them, so that too many distinct keys leave them
    // as they were.
    for (std::size_t i = 0; i < n; ++i)
        if (numberOf(bits[i]) == kEmpty)
            return false;
    mBreakPoint(static_cast<int64_t>(n));
    const std::size_t k = distinct.size();
    std::vector<uint32_t> byKey(k);
    std::iota(byKey.begin(), byKey.end(), uint32_t{0});
    std::sort(byKey.begin(), byKey.end(),
              [&distinct](uint32_t a, uint32_t b) { return distinct[a] < distinct[b]; });
    std::vector<uint32_t> rank(k);
    for (std::size_t r = 0; r < k; ++r)
        rank[byKey[r]] = static_cast<uint32_t>(r);
    // The rank of key i goes to the 4 bytes at 4i: within key i/2, read before.
    auto* numbers = reinterpret_cast<uint32_t*>(bits);
    // start[r]: the first place of the keys of rank r
    std::vector<std::size_t> start(k + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t r = rank[numberOf(bits[i])];
        numbers[i] = r;
        ++start[r + 1];
    }
    for (std::size_t r = 0; r < k; ++r)
        start[r + 1] += start[r];
    auto* sortedRows = reinterpret_cast<INT4*>(numbers + n);
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        sortedRows[next[numbers[i]]++] = rows[i];
    std::memcpy(rows, sortedRows, n * sizeof(INT4));
    mBreakPoint(3 * static_cast<int64_t>(n));
    for (std::size_t r = 0; r < k; ++r)
        std::fill(bits + start[r], bits + start[r + 1], distinct[byKey[r]]);
    return true;
}

// Rows that share one key, distinct and in any order, put back in ascending order: a bitmap of
// their range marked and read back when the range is not much wider than their count.
void orderRowsOfOneKey(INT4* rows, std::size_t n) {
    INT4 low = rows[0], high = rows[0];
    bool ascending = true;
    for (std::size_t i = 1; i < n; ++i) {
        ascending = ascending && rows[i - 1] < rows[i];
        low = std::min(low, rows[i]);
        high = std::max(high, rows[i]);
    }
    if (ascending)
        return;
    mBreakPoint(static_cast<int64_t>(n));
    const std::size_t span = static_cast<std::size_t>(high - low) + 1;
    if (n <= kSmall || span / 64 > n) {
        std::sort(rows, rows + n);
        return;
    }
    std::vector<uint64_t> marked((span + 63) / 64, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto p = static_cast<std::size_t>(rows[i] - low);
        marked[p / 64] |= uint64_t{1} << (p % 64);
    }
    std::size_t out = 0;
    for (std::size_t w = 0; w < marked.size(); ++w)
        for (uint64_t b = marked[w]; b != 0; b &= b - 1)
            rows[out++] = low + static_cast<INT4>(w * 64 + static_cast<std::size_t>(std::countr_zero(b)));
}

// Few keys: an insertion sort by key, then row.
constexpr std::size_t kInsertionRows = 64;

void insertKeyRows(uint64_t* bits, INT4* rows, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const uint64_t b = bits[i];
        const INT4 r = rows[i];
        std::size_t j = i;
        for (; j > 0 && (bits[j - 1] > b || (bits[j - 1] == b && rows[j - 1] > r)); --j) {
            bits[j] = bits[j - 1];
            rows[j] = rows[j - 1];
        }
        bits[j] = b;
        rows[j] = r;
    }
}

// Puts every 8-byte key in its bucket of the byte at `shift`, in place: each key is carried to the
// next free place of its bucket, the key found there taken on in its stead (with its row, when
// the keys have rows), until the key for the place being filled turns up.
template <bool kRows>
void exchangeIntoBuckets(uint64_t* bits, INT4* rows, int shift, std::array<std::size_t, 256>& next,
                         const std::array<std::size_t, 256>& end) {
    for (unsigned d = 0; d < 256; ++d) {
        while (next[d] < end[d]) {
            uint64_t carried = bits[next[d]];
            INT4 carriedRow = 0;
            if constexpr (kRows)
                carriedRow = rows[next[d]];
            auto e = static_cast<unsigned>((carried >> shift) & 0xFFu);
            while (e != d) {
                const std::size_t to = next[e]++;
                std::swap(carried, bits[to]);
                if constexpr (kRows)
                    std::swap(carriedRow, rows[to]);
                e = static_cast<unsigned>((carried >> shift) & 0xFFu);
            }
            bits[next[d]] = carried;
            if constexpr (kRows)
                rows[next[d]] = carriedRow;
            ++next[d];
        }
    }
}

// Sorts keys[0..n-1] with their rows, whose bytes above `byte` are all the same, by key and then
// row: the byte-by-byte exchange of sortFromByte on two arrays.
void sortKeyRowsFromByte(uint64_t* bits, INT4* rows, std::size_t n, int byte) {
    if (n <= kInsertionRows) {
        insertKeyRows(bits, rows, n);
        return;
    }
    byte = highestDifferingByte(n, byte, [bits](std::size_t i) { return bits[i]; });
    if (byte < 0) {
        orderRowsOfOneKey(rows, n);
        return;
    }
    mBreakPoint(3 * static_cast<int64_t>(n));
    const int shift = 8 * byte;
    auto [count, next, end] = bucketsByByte(
        n, [bits, shift](std::size_t i) { return static_cast<unsigned>(bits[i] >> shift) & 0xFFu; });
    exchangeIntoBuckets<true>(bits, rows, shift, next, end);
    std::size_t from = 0;
    for (unsigned d = 0; d < 256; ++d) {
        if (count[d] > 1) {
            if (byte == 0)
                orderRowsOfOneKey(rows + from, count[d]);
            else
                sortKeyRowsFromByte(bits + from, rows + from, count[d], byte - 1);
        }
        from += count[d];
    }
}

// Keys alone of few distinct values are counted: the distinct keys and how often each turns up
// (a hash table of at most 2^16 of them, 1.5 MB), then written back in order of key. False, with
// nothing changed, when there are more distinct keys than that or than a sixteenth of the count.
bool countFewDistinctBits(uint64_t* bits, std::size_t n) {
    if (n < kLeastCountingRows)
        return false;
    const std::size_t limit = std::min<std::size_t>(n / 16, std::size_t{1} << 16);
    const KeyTableShape table = keyTableFor(limit);
    std::vector<uint64_t> tableKeys(table.capacity);
    std::vector<uint32_t> tableCounts(table.capacity, 0); // 0: an empty slot
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint64_t b = bits[i];
        std::size_t h = table.firstSlot(b);
        while (tableCounts[h] != 0 && tableKeys[h] != b)
            h = table.nextSlot(h);
        if (tableCounts[h] == 0) {
            if (distinct == limit)
                return false;
            ++distinct;
            tableKeys[h] = b;
        }
        ++tableCounts[h];
    }
    mBreakPoint(static_cast<int64_t>(n));
    std::vector<std::pair<uint64_t, uint32_t>> counted;
    counted.reserve(distinct);
    for (std::size_t h = 0; h < table.capacity; ++h)
        if (tableCounts[h] != 0)
            counted.emplace_back(tableKeys[h], tableCounts[h]);
    std::sort(counted.begin(), counted.end());
    uint64_t* out = bits;
    for (const auto& [key, count] : counted)
        out = std::fill_n(out, count, key);
    mBreakPoint(static_cast<int64_t>(n));
    return true;
}

// Sorts keys alone whose bytes above `byte` are all the same: the byte-by-byte exchange of
// sortFromByte on 8-byte keys.
void sortBitsFromByte(uint64_t* bits, std::size_t n, int byte) {
    if (n <= kInsertionRows) {
        for (std::size_t i = 1; i < n; ++i) {
            const uint64_t b = bits[i];
            std::size_t j = i;
            for (; j > 0 && bits[j - 1] > b; --j)
                bits[j] = bits[j - 1];
            bits[j] = b;
        }
        return;
    }
    byte = highestDifferingByte(n, byte, [bits](std::size_t i) { return bits[i]; });
    if (byte < 0)
        return;
    mBreakPoint(3 * static_cast<int64_t>(n));
    const int shift = 8 * byte;
    auto [count, next, end] = bucketsByByte(
        n, [bits, shift](std::size_t i) { return static_cast<unsigned>(bits[i] >> shift) & 0xFFu; });
    exchangeIntoBuckets<false>(bits, nullptr, shift, next, end);
    // a bucket of the lowest byte holds equal keys
    if (byte == 0)
        return;
    std::size_t from = 0;
    for (unsigned d = 0; d < 256; ++d) {
        if (count[d] > 1)
            sortBitsFromByte(bits + from, count[d], byte - 1);
        from += count[d];
    }
}

} // namespace

void mSortOrderedKeys(OrderedKey* keys, std::size_t n) {
    if (n > 1)
        sortFromByte(keys, n, 7);
}

void mSortKeyBitsInPlace(uint64_t* bits, INT4* rows, std::size_t n) {
    if (n > 1 && !sortFewDistinctKeys(bits, rows, n))
        sortKeyRowsFromByte(bits, rows, n, 7);
}

void mSortKeyBits(uint64_t* bits, std::size_t n) {
    if (n > 1 && !countFewDistinctBits(bits, n))
        sortBitsFromByte(bits, n, 7);
}
