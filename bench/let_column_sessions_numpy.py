# numpy's side of bench/let_column_sessions.cpp, run in the folder of its data file "c1.txt":
# the seconds (best of three, the reading excluded) of ten sums of the whole column ("sum"), or of
# a Python loop that adds the first 1000 values one element at a time ("cells").
#   /usr/bin/python3 let_column_sessions_numpy.py sum|cells
import sys

import numpy as np
from peer_timing import best


def sums(x):
    for _ in range(10):
        k1 = x.sum()
    return k1


def cells(x):
    k3 = 0.0
    for k2 in range(1000):
        k3 = k3 + x[k2]
    return k3


x = np.fromfile("c1.txt", sep=" ")
print(best(lambda: sums(x) if sys.argv[1] == "sum" else cells(x)))
