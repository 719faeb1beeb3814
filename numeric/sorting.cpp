// The index sort partitions each range with the value at its low end as the first maximum of the
// left part and the value at its high end as the first minimum of the right part; the two parts
// grow towards each other, pairs that are out of order are exchanged, and at the end the left
// maximum and the right minimum move to the inner ends of their parts, where they are final.
//
// Departures that change nothing but the order of equal values and the running time:
// - the two end values are chosen as the second and fourth of five samples, so that sorted,
//   reversed, organ-pipe and all-equal data split evenly;
// - ranges of up to 16 positions are finished by insertion sort;
// - a range that is split more than about 2 log2 n times is finished by heapsort, so that no
//   input costs more than O(n log n);
// - large arrays are sorted as (value, index) pairs in a buffer, which keeps the comparisons in
//   cache; without memory for the buffer the index array is sorted in place.
//
// The stable sorts order (key, position) pairs, which is a stable sort by key.
#include "numeric/sorting.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr INT4 kInsertionRange = 16;
constexpr INT4 kBufferFrom = 256; // below this the index array is sorted in place
constexpr INT4 kStableInsertionUpTo = 32;

template <class T, class Key>
void insertionSort(T* a, INT4 lo, INT4 hi, Key key)
{
    for (INT4 p = lo + 1; p <= hi; ++p) {
        T item = a[p];
        const double v = key(item);
        INT4 q = p;
        while (q > lo && v < key(a[q - 1])) {
            a[q] = a[q - 1];
            --q;
        }
        a[q] = item;
    }
}

template <class T, class Key>
void heapSort(T* a, INT4 lo, INT4 hi, Key key)
{
    auto less = [&](const T& x, const T& y) { return key(x) < key(y); };
    std::make_heap(a + lo, a + hi + 1, less);
    std::sort_heap(a + lo, a + hi + 1, less);
}

template <class T, class Key>
void sortFive(T* a, const INT4 (&pos)[5], Key key)
{
    auto order = [&](INT4 x, INT4 y) {
        if (key(a[pos[y]]) < key(a[pos[x]]))
            std::swap(a[pos[x]], a[pos[y]]);
    };
    // a sorting network for five elements
    order(0, 1), order(3, 4), order(2, 4), order(2, 3), order(0, 3);
    order(0, 2), order(1, 4), order(1, 3), order(1, 2);
}

// Partitions a[lo..hi] (hi - lo >= 2, key(a[lo]) <= key(a[hi])); on return a[lo..lastLeft]
// holds values no greater than those of a[lastLeft+1..hi], and a[lastLeft], a[lastLeft+1] are
// final.
template <class T, class Key>
INT4 partition(T* a, INT4 lo, INT4 hi, Key key)
{
    double leftMax = key(a[lo]);
    double rightMin = key(a[hi]);
    INT4 leftMaxPos = lo;
    INT4 rightMinPos = hi;
    INT4 i = lo + 1;
    INT4 j = hi - 1;
    for (;;) {
        while (i <= j && key(a[i]) < leftMax)
            ++i;
        while (j >= i && key(a[j]) > rightMin)
            --j;
        if (i > j)
            break;
        if (i == j) {
            // the scans met on a value between the two bounds: it opens the right part
            rightMin = key(a[i]);
            rightMinPos = i;
            --j;
            break;
        }
        if (key(a[j]) < key(a[i]))
            std::swap(a[i], a[j]);
        if (key(a[i]) > leftMax) {
            leftMax = key(a[i]);
            leftMaxPos = i;
        }
        if (key(a[j]) < rightMin) {
            rightMin = key(a[j]);
            rightMinPos = j;
        }
        ++i;
        --j;
    }
    // i == j + 1: the left part is lo..j, the right part i..hi
    std::swap(a[leftMaxPos], a[j]);
    std::swap(a[rightMinPos], a[i]);
    return j;
}

template <class T, class Key>
void quickSort(T* a, INT4 n, Key key)
{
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
                heapSort(a, range.lo, range.hi, key);
                range.hi = range.lo;
                break;
            }
            const INT4 lo = range.lo, hi = range.hi;
            const INT4 mid = lo + (hi - lo) / 2;
            const INT4 samples[5] = {lo, lo + (mid - lo) / 2, mid, mid + (hi - mid) / 2, hi};
            sortFive(a, samples, key);
            std::swap(a[lo], a[samples[1]]);
            std::swap(a[hi], a[samples[3]]);
            const INT4 lastLeft = partition(a, lo, hi, key);
            Range left{lo, lastLeft - 1, range.depth + 1};
            Range right{lastLeft + 2, hi, range.depth + 1};
            if (left.hi - left.lo > right.hi - right.lo)
                std::swap(left, right);
            stack[pending++] = right;
            range = left;
        }
        if (range.hi > range.lo)
            insertionSort(a, range.lo, range.hi, key);
        if (pending == 0)
            return;
        range = stack[--pending];
    }
}

struct Entry {
    double value;
    INT4 index;
};

// Stable order of positions 0..n-1 by key: sorts (key bits, position) pairs.
template <class KeyBits>
std::vector<uint64_t> stableOrder(INT4 n, KeyBits keyBits)
{
    std::vector<uint64_t> order(static_cast<std::size_t>(n));
    for (INT4 k = 0; k < n; ++k)
        order[k] = (static_cast<uint64_t>(keyBits(k)) << 32) | static_cast<UINT4>(k);
    std::sort(order.begin(), order.end());
    return order;
}

template <class T>
void applyOrder(const std::vector<uint64_t>& order, T* a)
{
    const std::vector<T> copy(a, a + order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        a[k] = copy[static_cast<UINT4>(order[k])];
}

} // namespace

INT4 mIndexSort(const double* values, const INT4& n, INT4* index)
{
    for (INT4 k = 0; k < n; ++k)
        index[k] = k + 1;
    if (n < 2)
        return 0;
    if (n >= kBufferFrom) {
        try {
            std::vector<Entry> entries(static_cast<std::size_t>(n));
            for (INT4 k = 0; k < n; ++k)
                entries[k] = {values[k], k + 1};
            quickSort(entries.data(), n, [](const Entry& e) { return e.value; });
            for (INT4 k = 0; k < n; ++k)
                index[k] = entries[k].index;
            return 0;
        } catch (const std::bad_alloc&) {
            // sorted in place below
        }
    }
    quickSort(index, n, [values](INT4 i) { return values[i - 1]; });
    return 0;
}

INT4 mIndexSortB(const double* values, const INT4& n, INT4* index)
{
    return mIndexSort(values, n, index);
}

INT4 mSortIndicesByKey(const UINT4* keys, const INT4&, INT4* index, const INT4& n)
{
    if (n < 2)
        return 0;
    applyOrder(stableOrder(n, [&](INT4 k) { return keys[index[k] - 1]; }), index);
    return 0;
}

INT4 mInsertionSortByIntKey(const INT4& n, INT4* keys, double* doubles)
{
    if (n <= kStableInsertionUpTo) {
        for (INT4 p = 1; p < n; ++p)
            for (INT4 q = p; q > 0 && keys[q] < keys[q - 1]; --q) {
                std::swap(keys[q], keys[q - 1]);
                std::swap(doubles[q], doubles[q - 1]);
            }
        return 0;
    }
    // the sign bit flipped makes the unsigned order of the keys their signed order
    const auto order = stableOrder(n, [&](INT4 k) { return static_cast<UINT4>(keys[k]) ^ 0x80000000u; });
    applyOrder(order, keys);
    applyOrder(order, doubles);
    return 0;
}

INT4 mSortByDistance(const double& x, const INT4& n, double* values, INT4* integers)
{
    if (n < 2 || !(values[0] < x))
        return 0;
    if (!(x < values[n - 1])) {
        std::reverse(values, values + n);
        std::reverse(integers, integers + n);
        return 0;
    }
    auto distance = [&](INT4 k) { return values[k] < x ? x - values[k] : values[k] - x; };
    if (n <= kStableInsertionUpTo) {
        for (INT4 p = 1; p < n; ++p)
            for (INT4 q = p; q > 0 && distance(q) < distance(q - 1); --q) {
                std::swap(values[q], values[q - 1]);
                std::swap(integers[q], integers[q - 1]);
            }
        return 0;
    }
    std::vector<INT4> positions(static_cast<std::size_t>(n));
    for (INT4 k = 0; k < n; ++k)
        positions[k] = k;
    std::vector<double> distances(static_cast<std::size_t>(n));
    for (INT4 k = 0; k < n; ++k)
        distances[k] = distance(k);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](INT4 p, INT4 q) { return distances[p] < distances[q]; });
    const std::vector<double> valueCopy(values, values + n);
    const std::vector<INT4> integerCopy(integers, integers + n);
    for (INT4 k = 0; k < n; ++k) {
        values[k] = valueCopy[positions[k]];
        integers[k] = integerCopy[positions[k]];
    }
    return 0;
}

INT4 mPartitionThreeWay(double* values, const INT4& lo, const INT4& hi, INT4& firstEqual, INT4& lastEqual)
{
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
