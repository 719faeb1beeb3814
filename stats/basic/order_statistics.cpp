#include "stats/basic/order_statistics.h"

#include "numeric/sorting.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Ranges this short are finished by insertion sort.
constexpr INT4 kSortBelow = 12;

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
    };
    std::vector<Task> tasks;
    if (!wanted.empty())
        tasks.push_back({1, n, 0, wanted.size()});
    while (!tasks.empty()) {
        const Task t = tasks.back();
        tasks.pop_back();
        if (t.hi - t.lo < kSortBelow) {
            insertionSort(v, t.lo, t.hi);
            continue;
        }
        INT4 i = 0, j = 0;
        mPartitionThreeWay(values, t.lo, t.hi, i, j);
        // wanted positions left of the equal block, inside it (final) and right of it
        std::size_t a = t.first;
        while (a < t.last && wanted[a] < i)
            ++a;
        std::size_t b = a;
        while (b < t.last && wanted[b] <= j)
            ++b;
        if (a > t.first)
            tasks.push_back({t.lo, i - 1, t.first, a});
        if (b < t.last)
            tasks.push_back({j + 1, t.hi, b, t.last});
    }
}
