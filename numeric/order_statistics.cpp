#include "numeric/order_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kRankIntervals = 4096;
// Below this many numbers a selection in a copy costs no more than the counting passes.
constexpr std::size_t kRanksCopiedBelow = 4096;
// Intervals within intervals at most this deep; then the numbers left are selected in a copy
// (numbers crowded at one end of a huge range, e.g. spread over many orders of magnitude).
constexpr int kRankIntervalDepth = 4;

// Puts at each place in [rank, rankEnd) (ascending, within [from, to)) of `values` the value the
// sort of values[from, to) would put there, the values before a place no greater and those after
// it no less: the middle place first, then the places on each side of it within their side. A
// place at either end of its range takes the least or the greatest value.
void selectRanksInPlace(std::vector<double>& values, std::size_t from, std::size_t to,
                        const std::size_t* rank, const std::size_t* rankEnd) {
    if (rank == rankEnd)
        return;
    const std::size_t* middle = rank + (rankEnd - rank) / 2;
    const auto at = [&](std::size_t i) { return values.begin() + static_cast<std::ptrdiff_t>(i); };
    if (*middle == from)
        std::iter_swap(at(from), std::min_element(at(from), at(to)));
    else if (*middle + 1 == to)
        std::iter_swap(at(to - 1), std::max_element(at(from), at(to)));
    else
        std::nth_element(at(from), at(*middle), at(to));
    selectRanksInPlace(values, from, *middle, rank, middle);
    selectRanksInPlace(values, *middle + 1, to, middle + 1, rankEnd);
}

void selectRanksInCopy(std::span<const double> values, std::span<const std::size_t> ranks, double* out) {
    std::vector<double> copy(values.begin(), values.end());
    selectRanksInPlace(copy, 0, copy.size(), ranks.data(), ranks.data() + ranks.size());
    for (std::size_t k = 0; k < ranks.size(); ++k)
        out[k] = copy[ranks[k]];
}

void selectRanksByIntervals(std::span<const double> values, std::span<const std::size_t> ranks, double* out,
                            int depth) {
    const std::size_t n = values.size();
    if (n <= kRanksCopiedBelow || depth == 0) {
        selectRanksInCopy(values, ranks, out);
        return;
    }
    double lo = values[0], hi = values[0];
    bool nan = false;
    for (const double v : values) {
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
        nan |= v != v;
    }
    const double scale = static_cast<double>(kRankIntervals) / (hi - lo);
    if (nan || !std::isfinite(hi - lo) || !std::isfinite(scale)) {
        selectRanksInCopy(values, ranks, out);
        return;
    }
    if (lo == hi) {
        std::fill(out, out + ranks.size(), lo);
        return;
    }
    // (v - lo) * scale never decreases as v grows: the intervals keep the numbers' order.
    const auto interval = [lo, scale](double v) {
        return std::min(static_cast<std::size_t>((v - lo) * scale), kRankIntervals - 1);
    };
    std::vector<std::size_t> count(kRankIntervals + 1, 0);
    for (const double v : values)
        ++count[interval(v) + 1];
    for (std::size_t b = 1; b <= kRankIntervals; ++b)
        count[b] += count[b - 1]; // count[b]: the numbers in the intervals before b
    // The intervals that hold a wanted place, each with the places it holds.
    struct RankPart {
        std::size_t interval, firstRank, endRank;
        std::vector<double> values;
    };
    std::vector<RankPart> parts;
    std::vector<std::int32_t> partOf(kRankIntervals, -1);
    std::size_t b = 0;
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        while (count[b + 1] <= ranks[k])
            ++b;
        if (parts.empty() || parts.back().interval != b) {
            partOf[b] = static_cast<std::int32_t>(parts.size());
            parts.push_back({b, k, k, {}});
            parts.back().values.reserve(count[b + 1] - count[b]);
        }
        parts.back().endRank = k + 1;
    }
    for (const double v : values) {
        const std::int32_t p = partOf[interval(v)];
        if (p >= 0)
            parts[static_cast<std::size_t>(p)].values.push_back(v);
    }
    std::vector<std::size_t> local;
    for (RankPart& part : parts) {
        local.clear();
        for (std::size_t k = part.firstRank; k < part.endRank; ++k)
            local.push_back(ranks[k] - count[part.interval]);
        selectRanksByIntervals(part.values, local, out + part.firstRank, depth - 1);
        part.values = {};
    }
}

} // namespace

void mOrderStatistics(std::span<const double> values, std::span<const std::size_t> ranks, double* out) {
    if (ranks.empty())
        return;
    if (std::adjacent_find(ranks.begin(), ranks.end()) == ranks.end()) {
        selectRanksByIntervals(values, ranks, out, kRankIntervalDepth);
        return;
    }
    // A place asked for twice is selected once (the selections take each place once).
    std::vector<std::size_t> distinct(ranks.begin(), ranks.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<double> found(distinct.size());
    selectRanksByIntervals(values, distinct, found.data(), kRankIntervalDepth);
    for (std::size_t k = 0, d = 0; k < ranks.size(); ++k) {
        while (distinct[d] != ranks[k])
            ++d;
        out[k] = found[d];
    }
}
