# Exact reference values of the tail tests (dist_tails_test.cpp): quantiles and cumulative
# probabilities of the normal, gamma, chi-square, F, beta and t distributions, central and
# noncentral, over p from 1E-12 to 1 - 1E-12, in 40-digit arithmetic (mpmath): the noncentral
# chi-square and F as Poisson mixtures of regularized incomplete gamma and beta functions summed
# in full, the noncentral t by quadrature over its chi-square, the quantiles by root finding on
# the tail that holds p. The hypergeometric distribution from exact integer binomial coefficients.
# Run: python3 dist_tails.py > rows.txt
import math
import multiprocessing
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40

PS = [1e-12, 1e-9, 1e-6, 1e-3, 0.05, 0.5, 0.95, 0.999, 1 - 1e-6, 1 - 1e-9, 1 - 1e-12]


def poisson_weights(lam):
    """Weights of the Poisson(lam) distribution at 0, 1, ..., carrying all but 1E-50 of its mass."""
    lam = mp.mpf(lam)
    top = int(lam + 20 * mp.sqrt(lam) + 40)
    w = [mp.exp(-lam)]
    for i in range(1, top + 1):
        w.append(w[-1] * lam / i)
    return w


def gamma_tails(a, z):
    """(P(a, z), Q(a, z)); a series of 1F1 for shapes above 1E5, where mpmath's own routine stops."""
    a, z = mp.mpf(a), mp.mpf(z)
    if z <= 0:
        return mp.mpf(0), mp.mpf(1)
    if a > 1e5:
        lower = mp.exp(a * mp.log(z) - z - mp.loggamma(a + 1)) * mp.hyp1f1(1, a + 1, z, maxterms=10**8)
        return lower, 1 - lower
    return mp.gammainc(a, 0, z, regularized=True), mp.gammainc(a, z, mp.inf, regularized=True)


def mixture(weights, a0, top_lower, bottom_upper, term, ratio):
    """Sums of w_i L_i and w_i U_i over i = 0..n-1 for L_i = L(a0 + i) and U_i = U(a0 + i), where
    L(a) = L(a + 1) + T(a) and U(a + 1) = U(a) + T(a): L from its top value down and U from its
    bottom value up, each by additions only. term(a) gives T(a), ratio(a) T(a + 1) / T(a)."""
    n = len(weights)
    t = [term(a0)]
    for i in range(1, n):
        t.append(t[-1] * ratio(a0 + i - 1))
    lower = mp.mpf(0)
    L = top_lower
    for i in range(n - 1, -1, -1):
        if i < n - 1:
            L += t[i]
        lower += weights[i] * L
    upper = mp.mpf(0)
    U = bottom_upper
    for i in range(n):
        if i > 0:
            U += t[i - 1]
        upper += weights[i] * U
    return lower, upper


def noncentral_t_tails(t, df, delta):
    """(P(T <= t), P(T > t)) of the noncentral t: T = (Z + delta) / sqrt(U / df), integrated over
    the chi-square U, each tail with an integrand of its own."""
    t, df, delta = mp.mpf(t), mp.mpf(df), mp.mpf(delta)
    dens = lambda u: mp.exp((df / 2 - 1) * mp.log(u) - u / 2 - (df / 2) * mp.log(2) - mp.loggamma(df / 2))
    points = [mp.mpf(0)]
    c = (df / (t * t) if t != 0 else df) * mp.mpf(10) ** -8
    while c < 1000 * df + 1000:
        points.append(c)
        c *= 10
    points.append(mp.inf)
    lower = mp.quad(lambda u: mp.ncdf(t * mp.sqrt(u / df) - delta) * dens(u), points)
    upper = mp.quad(lambda u: mp.ncdf(delta - t * mp.sqrt(u / df)) * dens(u), points)
    return lower, upper


def tails(dist, A, B, E, x):
    """(P(X <= x), P(X > x)) exactly."""
    x = mp.mpf(x)
    if dist == 'normal':
        return mp.ncdf(x), mp.ncdf(-x)
    if dist == 'gamma':
        return gamma_tails(A, x)
    if dist == 'chisq':
        if x <= 0:
            return mp.mpf(0), mp.mpf(1)
        if E == 0:
            return gamma_tails(mp.mpf(A) / 2, x / 2)
        z = x / 2
        w = poisson_weights(mp.mpf(E) / 2)
        a0 = mp.mpf(A) / 2
        top = gamma_tails(a0 + len(w) - 1, z)[0]
        bottom = gamma_tails(a0, z)[1]
        return mixture(w, a0, top, bottom, lambda a: mp.exp(a * mp.log(z) - z - mp.loggamma(a + 1)),
                       lambda a: z / (a + 1))
    if dist == 'f':
        if x <= 0:
            return mp.mpf(0), mp.mpf(1)
        y = A * x / (A * x + B)
        b = mp.mpf(B) / 2
        if E == 0:
            return mp.betainc(mp.mpf(A) / 2, b, 0, y, regularized=True), mp.betainc(
                mp.mpf(A) / 2, b, y, 1, regularized=True)
        w = poisson_weights(mp.mpf(E) / 2)
        a0 = mp.mpf(A) / 2
        top = mp.betainc(a0 + len(w) - 1, b, 0, y, regularized=True)
        bottom = mp.betainc(a0, b, y, 1, regularized=True)
        # T(a) = y^a (1 - y)^b / (a B(a, b))
        return mixture(w, a0, top, bottom,
                       lambda a: mp.exp(a * mp.log(y) + b * mp.log(1 - y) - mp.log(a) - mp.log(mp.beta(a, b))),
                       lambda a: y * (a + b) / (a + 1))
    if dist == 'beta':
        if x <= 0:
            return mp.mpf(0), mp.mpf(1)
        if x >= 1:
            return mp.mpf(1), mp.mpf(0)
        return mp.betainc(A, B, 0, x, regularized=True), mp.betainc(A, B, x, 1, regularized=True)
    if dist == 't' and E != 0:
        return noncentral_t_tails(x, A, E)
    if dist == 't':
        # P(T <= -|t|) = I_{df/(df+t^2)}(df/2, 1/2) / 2
        df = mp.mpf(A)
        if x == 0:
            return mp.mpf(0.5), mp.mpf(0.5)
        small = mp.betainc(df / 2, mp.mpf(0.5), 0, df / (df + x * x), regularized=True) / 2
        return (small, 1 - small) if x < 0 else (1 - small, small)
    raise ValueError(dist)


def positive_root(h, y):
    """The root of h, increasing on y > 0: bracketed by factors of 2 from y, then solved in
    ln y, so that a root near 1E-240 has as many digits as one near 1."""
    if h(y) < 0:
        while h(2 * y) < 0:
            y *= 2
        lo, hi = y, 2 * y
    else:
        while h(y / 2) > 0:
            y /= 2
        lo, hi = y / 2, y
    # secant steps with the Illinois halving on u = ln y, kept inside the bracket
    a, b = mp.log(lo), mp.log(hi)
    fa, fb = h(mp.exp(a)), h(mp.exp(b))
    side = 0
    for _ in range(500):
        if b - a < mp.mpf(10) ** -36 * max(1, abs(a)):
            break
        c = a - fa * (b - a) / (fb - fa)
        if not a < c < b:
            c = (a + b) / 2
        fc = h(mp.exp(c))
        if fc == 0:
            return mp.exp(c)
        if fc < 0:
            a, fa = c, fc
            if side == -1:
                fb /= 2
            side = -1
        else:
            b, fb = c, fc
            if side == 1:
                fa /= 2
            side = 1
    return mp.exp((a + b) / 2)


def quantile(dist, A, B, E, p):
    """x with P(X <= x) = p, solved on the tail that holds p."""
    upper = p > 0.5
    target = 1 - mp.mpf(p) if upper else mp.mpf(p)

    def gap(x):  # increasing in x
        lo, hi = tails(dist, A, B, E, x)
        return target - hi if upper else lo - target

    if dist in ('normal', 't'):
        g0 = gap(0)
        if g0 == 0:
            return mp.mpf(0)
        sign = 1 if g0 < 0 else -1
        return sign * positive_root(lambda y: sign * gap(sign * y), mp.mpf(1))
    if dist == 'beta':
        half = mp.mpf(0.5)
        if gap(half) > 0:
            return positive_root(gap, half / 2)
        # the root above 1/2, found as 1 - x
        return 1 - positive_root(lambda v: -gap(1 - v), half / 2)
    return positive_root(gap, mp.mpf(1))


def row(args):
    dist, A, B, E, p = args
    q = quantile(dist, A, B, E, p)
    qd = float(q)
    lo, hi = tails(dist, A, B, E, mp.mpf(qd))
    return dist, A, B, E, p, qd, float(lo), float(hi)


CODES = {'beta': 1, 'chisq': 3, 'f': 7, 'gamma': 8, 'normal': 12, 't': 14}
SETS = [('normal', 0, 0, 0)]
SETS += [('gamma', a, 0, 0) for a in (0.05, 0.5, 1, 3.7, 50, 5000, 2e6)]
SETS += [('chisq', df, 0, 0) for df in (0.05, 0.3, 1, 2, 10, 300)]
SETS += [('chisq', df, 0, nc) for df, nc in ((1, 12), (2, 40), (0.5, 12), (5, 1), (10, 100), (3, 500))]
SETS += [('f', a, b, 0) for a, b in ((1, 1), (3, 7), (0.5, 2), (40, 200), (2000, 3000))]
SETS += [('f', a, b, nc) for a, b, nc in ((1, 30, 20), (4, 12, 2.5), (10, 10, 100))]
SETS += [('beta', a, b, 0) for a, b in ((2, 3), (0.5, 0.5), (50, 20), (0.05, 5), (1000, 2000), (1, 0.2))]
SETS += [('t', df, 0, 0) for df in (1, 2.5, 10, 300)]
SETS += [('t', df, 0, delta) for df, delta in ((2, 1), (8, 1.5), (20, -2))]


def hypergeometric_rows():
    # (N, M, n): population, successes, sample; every value of the support, and the inverse at
    # each p of PS
    out = []
    for N, M, n in ((20, 7, 5), (1000, 300, 50), (100000, 50, 4000), (10000, 4000, 7000), (500, 250, 250)):
        low, high = max(0, M + n - N), min(n, M)
        total = math.comb(N, n)
        masses = [Fraction(math.comb(M, x) * math.comb(N - M, n - x), total) for x in range(low, high + 1)]
        cum, running = [], Fraction(0)
        for m in masses:
            running += m
            cum.append(running)
        step = max(1, (high - low) // 60)
        for k in range(0, high - low + 1, step):
            x = low + k
            out.append('    {%d, %d, %d, %d, %.17g, %.17g},' % (N, M, n, x, float(cum[k]), float(1 - cum[k])))
        for p in PS:
            pf = Fraction(p)
            x = next(low + k for k in range(len(cum)) if cum[k] >= pf)
            out.append('    {%d, %d, %d, %d, %.17g, -1},' % (N, M, n, x, p))
    return out


if __name__ == '__main__':
    jobs = [(d, A, B, E, p) for d, A, B, E in SETS for p in PS]
    with multiprocessing.Pool(6) as pool:
        rows = list(pool.imap(row, jobs))
    print('// continuous: dist, A, B, E, p, quantile, P(X <= quantile), P(X > quantile)')
    for dist, A, B, E, p, q, lo, hi in rows:
        if dist != 'normal' and dist != 't' and not (q > 2.3e-308):
            continue
        print('    {%d, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g},' % (CODES[dist], A, B, E, p, q, lo, hi))
    print('// hypergeometric: N, M, n, x, P(X <= x), P(X > x); inverse rows: N, M, n, x, p, -1')
    for line in hypergeometric_rows():
        print(line)
