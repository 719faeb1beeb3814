// The index sort is a quicksort that partitions each range with the value at its low end as the
// first maximum of the left part and the value at its high end as the first minimum of the right
// part; the two parts grow towards each other, pairs that are out of order are exchanged, and at
// the end the left maximum and the right minimum move to the inner ends of their parts, where
// they are final. Departures that change nothing but the order of equal values and the time:
// - the two end values are chosen as the second and fourth of five samples, so that sorted,
//   reversed, organ-pipe and all-equal data split evenly;
// - ranges of up to 16 positions are finished by insertion sort;
// - a range split more than about 2 log2 n times is finished by heapsort, so that no input costs
//   more than O(n log n);
// - long arrays that already ascend or descend are recognised in one pass;
// - long arrays are first distributed into 2048 buckets of consecutive value ranges, split at
//   values sampled from the array, and written to a copy of the values moved along with the
//   index; each bucket is then sorted in cache. Without memory for the copy the index alone is
//   sorted, comparing values through it.
//
// The stable sorts of long arrays by integer keys sort (key, position) pairs packed into 64-bit
// words, which is a stable sort by key; the distance order uses the standard stable sort. Without
// memory for their buffers they fall back to in-place sorts. Buffers live only during the call.
#include "numeric/sorting.h"

#include "services/user_break.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr INT4 kInsertionRange = 16;
constexpr INT4 kCopyFrom = 65536; // shorter arrays are sorted through the index alone
constexpr INT4 kStableInsertionUpTo = 32;

// Positions 0..n-1 of an index array with the values it orders.
struct IndexedValues {
    const double* values; // values(i) at values[i - 1]
    INT4* index;
    double key(INT4 p) const { return values[index[p] - 1]; }
    void swap(INT4 p, INT4 q) const { std::swap(index[p], index[q]); }
};

// The same with a copy of the values in index order, moved along with the index.
struct ValuesWithIndex {
    double* values;
    INT4* index;
    double key(INT4 p) const { return values[p]; }
    void swap(INT4 p, INT4 q) const {
        std::swap(values[p], values[q]);
        std::swap(index[p], index[q]);
    }
};

template <class Seq> void insertionSort(const Seq& a, INT4 lo, INT4 hi) {
    for (INT4 p = lo + 1; p <= hi; ++p)
        for (INT4 q = p; q > lo && a.key(q) < a.key(q - 1); --q)
            a.swap(q, q - 1);
}

template <class Seq> void siftDown(const Seq& a, INT4 lo, INT4 root, INT4 size) {
    for (;;) {
        INT4 child = 2 * root + 1;
        if (child >= size)
            return;
        if (child + 1 < size && a.key(lo + child) < a.key(lo + child + 1))
            ++child;
        if (!(a.key(lo + root) < a.key(lo + child)))
            return;
        a.swap(lo + root, lo + child);
        root = child;
    }
}

template <class Seq> void heapSort(const Seq& a, INT4 lo, INT4 hi) {
    const INT4 size = hi - lo + 1;
    for (INT4 root = size / 2 - 1; root >= 0; --root)
        siftDown(a, lo, root, size);
    for (INT4 end = size - 1; end > 0; --end) {
        a.swap(lo, lo + end);
        siftDown(a, lo, 0, end);
    }
}

// Sorts the five positions among themselves with a sorting network.
template <class Seq> void sortFive(const Seq& a, const INT4 (&pos)[5]) {
    auto order = [&](INT4 x, INT4 y) {
        if (a.key(pos[y]) < a.key(pos[x]))
            a.swap(pos[x], pos[y]);
    };
    order(0, 1), order(3, 4), order(2, 4), order(2, 3), order(0, 3);
    order(0, 2), order(1, 4), order(1, 3), order(1, 2);
}

// Partitions positions lo..hi (hi - lo >= 2, key(lo) <= key(hi)); returns the last position of
// the left part: every value up to it is no greater than every value after it, and the values at
// it and after it are final.
template <class Seq> INT4 partition(const Seq& a, INT4 lo, INT4 hi) {
    double leftMax = a.key(lo);
    double rightMin = a.key(hi);
    INT4 leftMaxPos = lo;
    INT4 rightMinPos = hi;
    INT4 i = lo + 1;
    INT4 j = hi - 1;
    for (;;) {
        while (i <= j && a.key(i) < leftMax)
            ++i;
        while (j >= i && a.key(j) > rightMin)
            --j;
        if (i > j)
            break;
        if (i == j) {
            // the scans met on a value between the two bounds: it opens the right part
            rightMin = a.key(i);
            rightMinPos = i;
            --j;
            break;
        }
        if (a.key(j) < a.key(i))
            a.swap(i, j);
        if (a.key(i) > leftMax) {
            leftMax = a.key(i);
            leftMaxPos = i;
        }
        if (a.key(j) < rightMin) {
            rightMin = a.key(j);
            rightMinPos = j;
        }
        ++i;
        --j;
    }
    // i == j + 1: the left part is lo..j, the right part i..hi
    a.swap(leftMaxPos, j);
    a.swap(rightMinPos, i);
    return j;
}

template <class Seq> void quickSort(const Seq& a, INT4 n) {
    struct Range {
        INT4 lo, hi, depth;
    };
    Range stack[64]; // the smaller part is sorted first, so at most log2 n ranges wait
    INT4 pending = 0;
    const INT4 depthLimit = 2 * std::bit_width(static_cast<UINT4>(n)) + 4;
    Range range{0, n - 1, 0};
    for (;;) {
        while (range.hi - range.lo >= kInsertionRange) {
            if (range.depth > depthLimit) {
                heapSort(a, range.lo, range.hi);
                range.hi = range.lo;
                break;
            }
            const INT4 lo = range.lo, hi = range.hi;
            const INT4 mid = lo + (hi - lo) / 2;
            const INT4 samples[5] = {lo, lo + (mid - lo) / 2, mid, mid + (hi - mid) / 2, hi};
            sortFive(a, samples);
            a.swap(lo, samples[1]);
            a.swap(hi, samples[3]);
            const INT4 lastLeft = partition(a, lo, hi);
            mBreakPoint(hi - lo);
            Range left{lo, lastLeft - 1, range.depth + 1};
            Range right{lastLeft + 2, hi, range.depth + 1};
            if (left.hi - left.lo > right.hi - right.lo)
                std::swap(left, right);
            stack[pending++] = right;
            range = left;
        }
        if (range.hi > range.lo)
            insertionSort(a, range.lo, range.hi);
        if (pending == 0)
            return;
        range = stack[--pending];
    }
}

// True with index n..1 when the values descend, true with index untouched (1..n) when they
// ascend, false otherwise.
bool orderedAlready(const double* values, INT4 n, INT4* index) {
    INT4 k = 1;
    while (k < n && values[k - 1] <= values[k])
        ++k;
    if (k == n)
        return true;
    for (k = 1; k < n && values[k - 1] >= values[k]; ++k) {
    }
    if (k < n)
        return false;
    std::reverse(index, index + n);
    return true;
}

// A plain array of doubles.
struct Values {
    double* values;
    double key(INT4 p) const { return values[p]; }
    void swap(INT4 p, INT4 q) const { std::swap(values[p], values[q]); }
};

constexpr int kBucketLevels = 11; // 2048 buckets
constexpr INT4 kBuckets = 1 << kBucketLevels;
constexpr INT4 kSamplesPerSplitter = 8;

// The splitters in the order of a search tree: node j (from 1) has children 2j and 2j+1.
void buildTree(const std::vector<double>& sorted, INT4 lo, INT4 hi, INT4 node, std::vector<double>& tree) {
    if (node >= kBuckets)
        return;
    const INT4 mid = lo + (hi - lo) / 2;
    tree[node] = sorted[mid];
    buildTree(sorted, lo, mid, 2 * node, tree);
    buildTree(sorted, mid + 1, hi, 2 * node + 1, tree);
}

// The bucket of v: values up to a splitter go left, so buckets ascend with the values.
inline INT4 bucketOf(const double* tree, double v) {
    INT4 node = 1;
    for (int level = 0; level < kBucketLevels; ++level)
        node = 2 * node + (v > tree[node] ? 1 : 0);
    return node - kBuckets;
}

// Writes values(1..n) and their positions into copy and index grouped by 2048 buckets of
// ascending value ranges, split at values sampled evenly from the array; bounds(b) ..
// bounds(b+1)-1 are the positions of bucket b.
void distribute(const double* values, INT4 n, double* copy, INT4* index, std::vector<INT4>& bounds) {
    const INT4 samples = kBuckets * kSamplesPerSplitter;
    std::vector<double> sample(static_cast<std::size_t>(samples));
    for (INT4 k = 0; k < samples; ++k)
        sample[k] = values[static_cast<INT4>(static_cast<int64_t>(k) * n / samples)];
    quickSort(Values{sample.data()}, samples);
    std::vector<double> splitters;
    for (INT4 k = kSamplesPerSplitter; k < samples; k += kSamplesPerSplitter)
        splitters.push_back(sample[k]);
    std::vector<double> tree(kBuckets);
    buildTree(splitters, 0, static_cast<INT4>(splitters.size()), 1, tree);

    bounds.assign(kBuckets + 1, 0);
    for (INT4 k = 0; k < n; ++k)
        ++bounds[bucketOf(tree.data(), values[k]) + 1];
    mBreakPoint(n);
    for (INT4 b = 0; b < kBuckets; ++b)
        bounds[b + 1] += bounds[b];
    std::vector<INT4> next(bounds.begin(), bounds.end() - 1);
    for (INT4 k = 0; k < n; ++k) {
        const INT4 at = next[bucketOf(tree.data(), values[k])]++;
        copy[at] = values[k];
        index[at] = k + 1;
    }
    mBreakPoint(n);
}

// Scratch arrays are left uninitialised: filling them first would cost a pass over memory.
template <class T> std::unique_ptr<T[]> scratch(INT4 n) {
    return std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(n));
}

// Positions 0..n-1 in stable order of their 32-bit keys, as words (key << 32 | position).
template <class KeyOf> std::unique_ptr<uint64_t[]> stableOrder(INT4 n, KeyOf keyOf) {
    auto order = scratch<uint64_t>(n);
    for (INT4 k = 0; k < n; ++k)
        order[k] = (static_cast<uint64_t>(keyOf(k)) << 32) | static_cast<UINT4>(k);
    std::sort(order.get(), order.get() + n);
    return order;
}

// a(0..n-1) := a(position of order(k)).
template <class T> void applyOrder(const uint64_t* order, INT4 n, T* a) {
    const auto copy = scratch<T>(n);
    std::copy(a, a + n, copy.get());
    for (INT4 k = 0; k < n; ++k)
        a[k] = copy[static_cast<UINT4>(order[k])];
}

} // namespace

INT4 mIndexSort(const double* values, const INT4& n, INT4* index) {
    for (INT4 k = 0; k < n; ++k)
        index[k] = k + 1;
    if (n < 2)
        return 0;
    if (n >= kCopyFrom) {
        if (orderedAlready(values, n, index))
            return 0;
        try {
            const auto copy = scratch<double>(n);
            std::vector<INT4> bounds;
            distribute(values, n, copy.get(), index, bounds);
            for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
                const INT4 size = bounds[b + 1] - bounds[b];
                if (size > 1)
                    quickSort(ValuesWithIndex{copy.get() + bounds[b], index + bounds[b]}, size);
            }
            return 0;
        } catch (const std::bad_alloc&) {
            // sorted through the index below
        }
    }
    quickSort(IndexedValues{values, index}, n);
    return 0;
}

INT4 mIndexSortB(const double* values, const INT4& n, INT4* index) {
    return mIndexSort(values, n, index);
}

INT4 mSortIndicesByKey(const UINT4* keys, const INT4&, INT4* index, const INT4& n) {
    if (n < 2)
        return 0;
    try {
        const auto order = stableOrder(n, [&](INT4 k) { return keys[index[k] - 1]; });
        for (INT4 k = 0; k < n; ++k)
            order[k] = static_cast<UINT4>(index[static_cast<UINT4>(order[k])]);
        for (INT4 k = 0; k < n; ++k)
            index[k] = static_cast<INT4>(order[k]);
    } catch (const std::bad_alloc&) {
        // the standard stable sort falls back to an in-place merge without memory
        std::stable_sort(index, index + n, [keys](INT4 a, INT4 b) { return keys[a - 1] < keys[b - 1]; });
    }
    return 0;
}

INT4 mInsertionSortByIntKey(const INT4& n, INT4* keys, double* doubles) {
    if (n > kStableInsertionUpTo) {
        try {
            // the sign bit flipped makes the unsigned order of the keys their signed order
            const auto order =
                stableOrder(n, [&](INT4 k) { return static_cast<UINT4>(keys[k]) ^ 0x80000000u; });
            applyOrder(order.get(), n, keys);
            applyOrder(order.get(), n, doubles);
            return 0;
        } catch (const std::bad_alloc&) {
            // insertion sort below
        }
    }
    for (INT4 p = 1; p < n; ++p)
        for (INT4 q = p; q > 0 && keys[q] < keys[q - 1]; --q) {
            std::swap(keys[q], keys[q - 1]);
            std::swap(doubles[q], doubles[q - 1]);
        }
    return 0;
}

INT4 mSortByDistance(const double& x, const INT4& n, double* values, INT4* integers) {
    if (n < 2 || !(values[0] < x))
        return 0;
    if (!(x < values[n - 1])) {
        std::reverse(values, values + n);
        std::reverse(integers, integers + n);
        return 0;
    }
    auto distance = [&](INT4 k) { return values[k] < x ? x - values[k] : values[k] - x; };
    if (n > kStableInsertionUpTo) {
        try {
            std::vector<double> distances(static_cast<std::size_t>(n));
            std::vector<uint64_t> order(static_cast<std::size_t>(n));
            for (INT4 k = 0; k < n; ++k) {
                distances[k] = distance(k);
                order[k] = static_cast<uint64_t>(k);
            }
            std::stable_sort(order.begin(), order.end(),
                             [&](uint64_t p, uint64_t q) { return distances[p] < distances[q]; });
            applyOrder(order.data(), n, values);
            applyOrder(order.data(), n, integers);
            return 0;
        } catch (const std::bad_alloc&) {
            // insertion sort below
        }
    }
    for (INT4 p = 1; p < n; ++p)
        for (INT4 q = p; q > 0 && distance(q) < distance(q - 1); --q) {
            std::swap(values[q], values[q - 1]);
            std::swap(integers[q], integers[q - 1]);
        }
    return 0;
}

INT4 mPartitionThreeWay(double* values, const INT4& lo, const INT4& hi, INT4& firstEqual, INT4& lastEqual) {
    double* v = values - 1; // v[k] is value k
    const INT4 m = (lo + hi) / 2;
    const INT4 a = (lo + m) / 2;
    double five[5] = {v[lo], v[hi], v[m], v[a], v[(a + hi) / 2]};
    std::sort(five, five + 5);
    const double pivot = five[2];
    // smaller values are written at front, greater ones at back; both write positions trail
    // the positions already read, so nothing unread is overwritten
    INT4 front = lo, back = hi;
    INT4 i = lo, j = hi;
    while (i <= j) {
        const double left = v[i++];
        if (left < pivot) {
            v[front++] = left;
        } else if (!(left == pivot)) {
            // find a value from the right that belongs in front, putting greater ones at back
            bool placed = false;
            while (i <= j) {
                const double right = v[j--];
                if (right < pivot) {
                    v[front++] = right;
                    v[back--] = left;
                    placed = true;
                    break;
                }
                if (!(right == pivot))
                    v[back--] = right;
            }
            if (!placed)
                v[back--] = left;
        }
    }
    for (INT4 k = front; k <= back; ++k)
        v[k] = pivot;
    firstEqual = front;
    lastEqual = back;
    return 0;
}
