"""The peer figure of bench/odbc_import.cpp: the same query through the same ODBC driver with
pyodbc, every row fetched with fetchall(). Run by the benchmark as a whole process; it prints the
time of the work itself.

usage: odbc_import_pyodbc.py CONNECTION SQL
"""
import sys
import time

import pyodbc

start = time.perf_counter()
connection = pyodbc.connect(sys.argv[1])
rows = connection.cursor().execute(sys.argv[2]).fetchall()
print(f"pyodbc fetchall {len(rows)} rows: {time.perf_counter() - start:.3f} s")
