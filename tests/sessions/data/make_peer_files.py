"""Writes the peer_pandas_*.csv files of the wopen_peer_files and wsave_date_time_forms
transcripts as pandas writes them (/usr/bin/python3 make_peer_files.py in this folder), and
peer_blank_lines.csv, a CSV edited by hand (blank lines inside). peer_times.csv is typed by hand
as a spreadsheet exports a column whose cells hold a date in some rows, a date and time in others."""
import csv

import numpy as np
import pandas as pd

pd.DataFrame({"g": ["x\ty", "b"], "y": [1, 2]}).to_csv("peer_pandas_tab.csv", index=False)
pd.DataFrame({"g": ["a", "b", None], "y": [1, 2, 3]}).to_csv("peer_pandas_empty_text.csv", index=False)
pd.DataFrame({"a": [1.5, np.inf, -np.inf, np.nan, np.nan], "b": [1, 2, 3, 4, 5]}).to_csv(
    "peer_pandas_inf.csv", index=False, na_rep="nan")
pd.DataFrame({"a": [1.5, 2.0, -3.25], "code": ["007", "12", "5"], "s": ["x", "y", "z"]}).to_csv(
    "peer_pandas_quote_all.csv", index=False, quoting=csv.QUOTE_ALL)
with open("peer_blank_lines.csv", "w") as f:
    f.write("a,b\n1,2\n\n3,4\n\n")
times = pd.to_datetime(["2023-11-15 00:00:00", "2023-11-14 13:45:30", "2023-11-16 08:00:00.25", None,
                        "2023-11-17 09:30:15.125"])
pd.DataFrame({"t": times, "v": [1, 2, 3, 4, 5]}).to_csv("peer_pandas_times.csv", index=False)
