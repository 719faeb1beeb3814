"""The peer of bench/wopen_text.cpp: pandas.read_csv of the comma-separated file of 10^6 rows of
10 numbers with its line of names. Run by the benchmark as a whole process; it also prints the
time of the read itself.

usage: wopen_text_pandas.py FILE
"""
import sys
import time

import pandas as pd

start = time.perf_counter()
frame = pd.read_csv(sys.argv[1])
print(f"read_csv {frame.shape[0]} x {frame.shape[1]}: {time.perf_counter() - start:.3f} s")
