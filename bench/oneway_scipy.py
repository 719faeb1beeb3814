"""Compute time of scipy.stats.f_oneway on 10^6 responses in 10 levels, the figures that
bench/oneway.cpp is compared with, and of numpy's quickest F ratio (three bincounts). ONEWAY takes
stacked data (a level column and a response column), so the split into groups is part of the work:
it is timed with a stable argsort and with one boolean mask per level; f_oneway alone on groups
split beforehand is shown too. Run with /usr/bin/python3."""
import time

import numpy as np
from scipy import stats

rng = np.random.default_rng(20261214)
levels = rng.integers(1, 11, 1_000_000)
response = 50.0 + 0.1 * levels + 10.0 * (rng.random(levels.size) - 0.5)


def best_of(work, runs=5):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best * 1000


def sorted_split():
    order = np.argsort(levels, kind="stable")
    _, first = np.unique(levels[order], return_index=True)
    stats.f_oneway(*np.split(response[order], first[1:]))


def masked_split():
    stats.f_oneway(*[response[levels == k] for k in np.unique(levels)])


groups = [response[levels == k] for k in np.unique(levels)]
print(f"scipy f_oneway of {levels.size} values in 10 levels (best of 5):")
print(f"  argsort split + f_oneway: {best_of(sorted_split):.1f} ms")
print(f"  mask split + f_oneway:    {best_of(masked_split):.1f} ms")
print(f"  f_oneway alone:           {best_of(lambda: stats.f_oneway(*groups)):.1f} ms")


def bincount_oneway():
    # the F ratio from level counts, sums and sums of squares (three bincounts), the quickest
    # way numpy has
    n = np.bincount(levels)
    s = np.bincount(levels, weights=response)
    q = np.bincount(levels, weights=response * response)
    k = np.count_nonzero(n)
    total = q.sum() - s.sum() ** 2 / n.sum()
    between = (s[n > 0] ** 2 / n[n > 0]).sum() - s.sum() ** 2 / n.sum()
    return between / (k - 1) / ((total - between) / (n.sum() - k))


def processor_best_of(work, runs=30):
    best = float("inf")
    for _ in range(runs):
        start = time.process_time()
        work()
        best = min(best, time.process_time() - start)
    return best * 1000


print(f"  numpy bincount F ratio:   {best_of(bincount_oneway):.1f} ms "
      f"({processor_best_of(bincount_oneway):.2f} ms of processor time, best of 30)")
