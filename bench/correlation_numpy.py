"""Compute time of numpy.corrcoef of 10 columns of 10^6 rows, the figure that
bench/correlation.cpp is compared with. Run with /usr/bin/python3."""
import time

import numpy as np

x = np.random.default_rng(20261216).normal(size=(10, 1_000_000))
best = float("inf")
for _ in range(5):
    start = time.perf_counter()
    np.corrcoef(x)
    best = min(best, time.perf_counter() - start)
print(f"numpy.corrcoef of 10 x 10^6: {best * 1000:.1f} ms (best of 5)")
