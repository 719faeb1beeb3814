# Timing shared by the benchmarks' Python peers (imported from the peer scripts beside it).
import time


def best(f):
    """The seconds of the fastest of three calls of f."""
    times = []
    for _ in range(3):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)
