# numpy's side of bench/session_jobs.cpp, run in the folder of its data files: prints the
# seconds of one job (best of three), the reading of the data excluded.
#   /usr/bin/python3 session_jobs_numpy.py table|cor|save|load|sort|describe|oneway
import os
import sys

import numpy as np
from peer_timing import best


def read(name, columns):
    return np.fromfile(name, sep=" ").reshape(-1, columns)


def chi_square(a, b):
    rows = a.max() + 1
    cols = b.max() + 1
    table = np.bincount(a * cols + b, minlength=rows * cols).reshape(rows, cols)[1:, 1:]
    expected = np.outer(table.sum(1), table.sum(0)) / table.sum()
    return ((table - expected) ** 2 / expected).sum()


def describe(x):
    n = x.size
    k = (n - 10) // 20 + 1
    q = np.percentile(x, [25, 50, 75])
    part = np.partition(x, [k, n - k - 1])
    trimmed = part[k:n - k].mean()
    return n, x.mean(), q, trimmed, x.std(ddof=1), x.min(), x.max()


def oneway(y, g):
    n = np.bincount(g)
    s = np.bincount(g, weights=y)
    q = np.bincount(g, weights=y * y)
    k = np.count_nonzero(n)
    total = q.sum() - s.sum() ** 2 / n.sum()
    between = (s[n > 0] ** 2 / n[n > 0]).sum() - s.sum() ** 2 / n.sum()
    within = total - between
    return between / (k - 1) / (within / (n.sum() - k))


job = sys.argv[1]
if job == "table":
    d = read("fac.txt", 2).astype(np.int64)
    s = best(lambda: chi_square(d[:, 0], d[:, 1]))
elif job in ("sort", "describe"):
    x = np.fromfile("big.txt", sep=" ")
    s = best(lambda: np.sort(x, kind="stable") if job == "sort" else describe(x))
elif job == "oneway":
    d = read("groups.txt", 2)
    g = d[:, 1].astype(np.int64)
    s = best(lambda: oneway(d[:, 0], g))
else:
    d = read("num.txt", 10)
    if job == "cor":
        s = best(lambda: np.corrcoef(d, rowvar=False))
    else:
        s = best(lambda: np.save("bench.npy", d))
        if job == "load":
            s = best(lambda: np.load("bench.npy"))
        os.remove("bench.npy")
print(s)
