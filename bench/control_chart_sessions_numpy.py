# numpy's side of bench/control_chart_sessions.cpp, run in the folder of its data files: an
# individuals chart's centre line, average moving range, limits and test 1 (one point beyond
# three sigmas), and for the moving-range chart its centre and upper limit and test 1, of the
# values in "shift_<n>.txt". Prints the seconds of the computation (best of three, the reading of
# the data excluded); the benchmark reads the process's peak memory.
#   /usr/bin/python3 control_chart_sessions_numpy.py ichart|mrchart N
import sys

import numpy as np
from peer_timing import best


def ichart(x):
    centre = x.mean()
    sigma = np.abs(np.diff(x)).mean() / 1.128
    ucl, lcl = centre + 3 * sigma, centre - 3 * sigma
    return ucl, lcl, np.flatnonzero((x > ucl) | (x < lcl)) + 1


def mrchart(x):
    mr = np.abs(np.diff(x))
    centre = mr.mean()
    ucl = 3.267 * centre
    return centre, ucl, np.flatnonzero(mr > ucl) + 2


job, n = sys.argv[1], sys.argv[2]
x = np.fromfile("shift_" + n + ".txt", sep=" ")
print(best(lambda: ichart(x) if job == "ichart" else mrchart(x)))
