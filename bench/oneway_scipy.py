"""Compute time of scipy.stats.f_oneway on 10^6 responses in 10 levels, given as the level
column and the response column (the split into groups is part of the work, as ONEWAY takes
stacked data): the figure that bench/oneway.cpp is compared with. Run with /usr/bin/python3."""
import time

import numpy as np
from scipy import stats

rng = np.random.default_rng(20261214)
levels = rng.integers(1, 11, 1_000_000)
response = 50.0 + 0.1 * levels + 10.0 * (rng.random(levels.size) - 0.5)
best = float("inf")
for _ in range(5):
    start = time.perf_counter()
    order = np.argsort(levels, kind="stable")
    keys, first = np.unique(levels[order], return_index=True)
    groups = np.split(response[order], first[1:])
    result = stats.f_oneway(*groups)
    best = min(best, time.perf_counter() - start)
print(f"scipy f_oneway of {levels.size} values in {keys.size} levels: {best * 1000:.1f} ms (best of 5)")
