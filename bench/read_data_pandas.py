"""The peer figures of bench/read_data.cpp: reading the same data files with pandas
read_csv(header=None, dtype=float64), writing a column with numpy savetxt, and read_csv followed
by numpy's mean, standard deviation and percentiles. Run by the benchmark as a whole process;
it prints the time of the work itself.

usage: read_data_pandas.py read FILE SEPARATOR | write FILE OUTPUT | describe FILE
"""
import sys
import time

import numpy as np
import pandas as pd

task, path = sys.argv[1], sys.argv[2]
separators = {"blank": r"\s+", "tab": "\t", "none": ","}
start = time.perf_counter()
if task == "read":
    frame = pd.read_csv(path, header=None, dtype=np.float64, sep=separators[sys.argv[3]])
    print(f"read_csv {frame.shape[0]} x {frame.shape[1]}: {time.perf_counter() - start:.3f} s")
elif task == "write":
    values = pd.read_csv(path, header=None, dtype=np.float64).to_numpy()[:, 0]
    start = time.perf_counter()
    np.savetxt(sys.argv[3], values)
    print(f"savetxt {values.size}: {time.perf_counter() - start:.3f} s")
else:
    values = pd.read_csv(path, header=None, dtype=np.float64).to_numpy()[:, 0]
    stats = (values.size, values.mean(), values.std(ddof=1), values.min(),
             np.percentile(values, [25, 50, 75]), values.max())
    print(f"read_csv and describe {stats[0]}: {time.perf_counter() - start:.3f} s")
