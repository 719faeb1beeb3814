"""Compute time of n, mean, sd, min, quartiles (type 6) and max of 10^7 normal values in numpy,
the figure that bench/describe.cpp's describe step is compared with."""
import time

import numpy as np

values = np.random.default_rng(20261214).normal(50.0, 10.0, 10_000_000)
best = float("inf")
for _ in range(5):
    start = time.perf_counter()
    n = values.size
    mean = values.mean()
    sd = values.std(ddof=1)
    low, high = values.min(), values.max()
    q1, median, q3 = np.quantile(values, [0.25, 0.5, 0.75], method="weibull")
    best = min(best, time.perf_counter() - start)
print(f"numpy describe of {n} values: {best * 1000:.1f} ms (best of 5)")
