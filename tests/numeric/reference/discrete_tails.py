# Exact reference values of the binomial and Poisson rows of dist_tails_test.cpp: masses summed in
# 60-digit arithmetic (mpmath), every integer step within 9 standard deviations of the mean (every
# 40th or so of the wider ones), and the quantile of each p of dist_tails.py.
# Run: python3 discrete_tails.py > rows.txt
import sys
sys.path.insert(0, '.')
from dist_tails import PS
import mpmath as mp
mp.mp.dps = 60
out = []
# binomial: kind 1, n, p
for n, p in ((20, 0.3), (1000, 0.001), (1000, 0.5), (5000, 0.9)):
    P = mp.mpf(p)
    masses = [mp.binomial(n, k) * P**k * (1 - P)**(n - k) for k in range(n + 1)]
    cum = []
    r = mp.mpf(0)
    for m in masses:
        r += m
        cum.append(r)
    mean = n * p
    sd = (n * p * (1 - p)) ** 0.5
    ks = sorted(set(k for k in range(n + 1) if abs(k - mean) <= 9 * sd + 3))
    step = max(1, len(ks) // 40)
    for k in ks[::step]:
        out.append('    {1, %d, %.17g, %d, %.17g, %.17g},' % (n, p, k, float(cum[k]), float(1 - cum[k])))
    for q in PS:
        x = next(k for k in range(n + 1) if cum[k] >= mp.mpf(q))
        out.append('    {1, %d, %.17g, %d, %.17g, -1},' % (n, p, x, q))
# Poisson: kind 2, mu
for mu in (0.5, 30, 10000):
    m = mp.mpf(mu)
    sd = mu ** 0.5
    top = int(mu + 12 * sd + 20)
    lo = mp.mpf(0)
    cum = []
    t = mp.exp(-m)
    for k in range(top + 1):
        if k > 0:
            t = t * m / k
        lo += t
        cum.append(lo)
    ks = [k for k in range(top + 1) if abs(k - mu) <= 9 * sd + 3]
    step = max(1, len(ks) // 40)
    for k in ks[::step]:
        out.append('    {2, %.17g, 0, %d, %.17g, %.17g},' % (mu, k, float(cum[k]), float(1 - cum[k])))
    for q in PS:
        x = next(k for k in range(top + 1) if cum[k] >= mp.mpf(q))
        out.append('    {2, %.17g, 0, %d, %.17g, -1},' % (mu, x, q))
print('\n'.join(out))
