"""Peer of bench/glm_covariate.cpp: an ordinary least-squares fit of a response on two factors in
sum-to-zero coding and a covariate with its sequential and adjusted (type III) analysis of variance
tables, on the same file (response, A, B, X), read with pandas beforehand. Prints the best of three
times in seconds. Run with /usr/bin/python3: glm_covariate_statsmodels.py <file>"""
import sys
import time

import pandas as pd
import statsmodels.api as sm
from statsmodels.formula.api import ols

d = pd.read_csv(sys.argv[1], sep=" ", header=None, names=["y", "a", "b", "x"])


def job():
    m = ols("y ~ C(a, Sum) + C(b, Sum) + x", data=d).fit()
    sm.stats.anova_lm(m, typ=1)
    sm.stats.anova_lm(m, typ=3)


best = float("inf")
for _ in range(3):
    start = time.perf_counter()
    job()
    best = min(best, time.perf_counter() - start)
print(best)
