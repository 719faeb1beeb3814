#include "stats/basic/order_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Ranges this short are finished by insertion sort.
constexpr INT4 kSortBelow = 16;
// Partition rounds after which a range is sorted outright, so that no input costs more than
// n log n.
constexpr int kMostRounds = 64;

void insertionSort(double* v, INT4 lo, INT4 hi) {
    for (INT4 i = lo + 1; i <= hi; ++i) {
        const double x = v[i];
        INT4 j = i - 1;
        while (j >= lo && v[j] > x) {
            v[j + 1] = v[j];
            --j;
        }
        v[j + 1] = x;
    }
}

// Moves the values of v[lo..hi] below `bound` to the front, keeping no order; returns the first
// place after them. The swap is done for every value and the write place advances by the
// comparison's result, so that the loop has no branch that depends on the data.
INT4 partitionBelow(double* v, INT4 lo, INT4 hi, double bound) {
    INT4 j = lo;
    for (INT4 i = lo; i <= hi; ++i) {
        const double x = v[i];
        v[i] = v[j];
        v[j] = x;
        j += x < bound ? 1 : 0;
    }
    return j;
}

} // namespace

double mMedianOfFive(double a, double b, double c, double d, double e) {
    double five[5] = {a, b, c, d, e};
    std::sort(five, five + 5);
    return five[2];
}

void mSelectOrderStatistics(const INT4& n, double* values, const INT4& count, const INT4* positions) {
    double* v = values - 1; // v[k] is value k
    std::vector<INT4> wanted;
    for (INT4 i = 0; i < count; ++i)
        if (positions[i] >= 1 && positions[i] <= n && (wanted.empty() || wanted.back() != positions[i]))
            wanted.push_back(positions[i]);
    // Ranges lo..hi still to be split, with the slice first..last of wanted positions inside.
    struct Task {
        INT4 lo, hi;
        std::size_t first, last;
        int rounds;
    };
    std::vector<Task> tasks;
    if (!wanted.empty())
        tasks.push_back({1, n, 0, wanted.size(), 0});
    while (!tasks.empty()) {
        const Task t = tasks.back();
        tasks.pop_back();
        if (t.hi - t.lo < kSortBelow) {
            insertionSort(v, t.lo, t.hi);
            continue;
        }
        const INT4 mid = (t.lo + t.hi) / 2;
        const double pivot =
            mMedianOfFive(v[t.lo], v[t.hi], v[mid], v[(t.lo + mid) / 2], v[(mid + t.hi) / 2]);
        // three blocks: below the pivot (lo..i-1), equal to it (i..j), above it (j+1..hi)
        const INT4 i = partitionBelow(v, t.lo, t.hi, pivot);
        const INT4 j =
            partitionBelow(v, i, t.hi, std::nextafter(pivot, std::numeric_limits<double>::infinity())) - 1;
        if (j < i || t.rounds >= kMostRounds) { // a value that is not a number, or a hostile order
            std::sort(v + t.lo, v + t.hi + 1);
            continue;
        }
        std::size_t a = t.first;
        while (a < t.last && wanted[a] < i)
            ++a;
        std::size_t b = a;
        while (b < t.last && wanted[b] <= j)
            ++b;
        if (a > t.first)
            tasks.push_back({t.lo, i - 1, t.first, a, t.rounds + 1});
        if (b < t.last)
            tasks.push_back({j + 1, t.hi, b, t.last, t.rounds + 1});
    }
}
