#!/usr/bin/env python3
"""Writes resources/designs/taguchi.des, the readable source of the orthogonal-array catalogue.

The arrays are written out from their standard constructions: the two-level arrays from the
linear forms of their basic columns (column j is the sum of the basic columns named by the binary
digits of j), the three- and five-level arrays from linear forms over GF(3) and GF(5), the
four-level columns from lines of a spread of two-level columns, L12 from its cyclic generator,
L18 as published, and the L36 and L54 arrays from difference schemes (a 12 x 12 and an 18 x 18
scheme over GF(3), the latter the Kronecker sum of a 6 x 6 scheme and the 3 x 3 multiplication
table), whose row-index factor is replaced by L12, by a 4 x 3 factorial or by L18.

The interaction tables are computed from the arrays: the cells of a pair of columns are the
array columns in which their interaction lies, in column order (a single cell: one of the
fewest levels): the columns that are a modular
sum (an affine combination over the levels' prime field) of the two, depending on both; for a
column of more levels (four, eight) one of its component sums is such a sum. The build-time compiler (ksx_tgcat) proves every array orthogonal and
every table entry such a sum again; it does not trust this script.

    python3 tools/tgcat/make_taguchi_source.py > resources/designs/taguchi.des
"""
import itertools

D6 = [[0, 0, 0, 0, 0, 0], [0, 0, 2, 1, 2, 1], [0, 2, 1, 2, 0, 1], [0, 1, 1, 0, 2, 2],
      [0, 1, 2, 2, 1, 0], [0, 2, 0, 1, 1, 2]]
D12 = [[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], [0, 2, 1, 2, 0, 0, 1, 0, 2, 2, 1, 1],
       [0, 2, 1, 0, 2, 2, 0, 1, 0, 1, 2, 1], [0, 1, 2, 0, 1, 2, 2, 0, 1, 2, 0, 1],
       [0, 0, 0, 0, 1, 2, 1, 2, 2, 1, 1, 2], [0, 0, 2, 2, 2, 0, 2, 1, 1, 1, 1, 0],
       [0, 2, 0, 1, 0, 1, 2, 0, 1, 1, 2, 2], [0, 0, 1, 1, 2, 1, 2, 2, 2, 0, 0, 1],
       [0, 2, 2, 1, 1, 1, 0, 2, 0, 2, 1, 0], [0, 1, 0, 2, 2, 1, 1, 1, 0, 2, 0, 2],
       [0, 1, 2, 1, 0, 2, 1, 1, 2, 0, 2, 0], [0, 1, 1, 2, 1, 0, 0, 2, 1, 0, 2, 2]]
L18 = """1 1 1 1 1 1 1 1
1 1 2 2 2 2 2 2
1 1 3 3 3 3 3 3
1 2 1 1 2 2 3 3
1 2 2 2 3 3 1 1
1 2 3 3 1 1 2 2
1 3 1 2 1 3 2 3
1 3 2 3 2 1 3 1
1 3 3 1 3 2 1 2
2 1 1 3 3 2 2 1
2 1 2 1 1 3 3 2
2 1 3 2 2 1 1 3
2 2 1 2 3 1 3 2
2 2 2 3 1 2 1 3
2 2 3 1 2 3 2 1
2 3 1 3 2 3 1 2
2 3 2 1 3 1 2 3
2 3 3 2 1 2 3 1"""


def two_level(k):
    runs = 1 << k
    rows = []
    for r in range(runs):
        bits = [(r >> (k - 1 - i)) & 1 for i in range(k)]  # first basic column varies slowest
        row = []
        for j in range(1, runs):
            s = 0
            for i in range(k):
                if (j >> i) & 1:
                    s ^= bits[i]
            row.append(s + 1)
        rows.append(row)
    return rows


def prime_level(p, k):
    """Columns: each basic column, then after it its combinations with every earlier column."""
    forms = []
    for b in range(k):
        basic = tuple(1 if i == b else 0 for i in range(k))
        earlier = list(forms)
        forms.append(basic)
        for f in earlier:
            for m in range(1, p):
                forms.append(tuple((m * f[i] + basic[i]) % p for i in range(k)))
    rows = []
    for x in itertools.product(range(p), repeat=k):
        rows.append([sum(f[i] * x[i] for i in range(k)) % p + 1 for f in forms])
    return rows


def spread_mixed(four):
    """L16 with `four` four-level columns (from lines of a spread of the 15 two-level columns)
    and the remaining two-level columns in order."""
    base = two_level(4)
    lines = [(1, 2, 3), (4, 8, 12), (5, 10, 15), (6, 11, 13), (7, 9, 14)]
    used = set()
    for ln in lines[:four]:
        used.update(ln)
    rows = []
    for r in base:
        row = [2 * (r[a - 1] - 1) + (r[b - 1] - 1) + 1 for a, b, _ in lines[:four]]
        row += [r[j - 1] for j in range(1, 16) if j not in used]
        rows.append(row)
    return rows


def l8_mixed():
    base = two_level(3)
    return [[2 * (r[0] - 1) + (r[1] - 1) + 1] + r[3:] for r in base]


def l16_eight():
    base = two_level(4)
    # the eight-level column from columns 1, 2 and 4 (their span is columns 1 to 7)
    return [[4 * (r[0] - 1) + 2 * (r[1] - 1) + (r[3] - 1) + 1] + r[7:] for r in base]


def l32_two_four():
    # column 1: the form x5; four-level columns: nine lines of forms over GF(2)^5, disjoint from
    # each other and not holding x5 (a partial spread found by search, written out), such that
    # the interaction of columns 1 and 2 lies in no other column
    two = 0b00001
    # the first line's interaction with x5 (its three points plus x5) is left free of the others
    lines = [(3, 20), (4, 10), (9, 17), (5, 26), (12, 16), (15, 18), (6, 11), (8, 19), (7, 25)]
    rows = []
    for x in range(32):
        def val(form):
            return bin(form & x).count("1") & 1
        row = [val(two) + 1]
        for a, b in lines:
            row.append(2 * val(a) + val(b) + 1)
        rows.append(row)
    return rows


def l12():
    gen = [1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0]
    rows = [[1] * 11]
    for s in range(11):
        rows.append([gen[(j - s) % 11] + 1 for j in range(11)])
    return rows


def l18():
    return [[int(v) for v in line.split()] for line in L18.splitlines()]


def l18_six():
    return [[3 * (r[0] - 1) + r[1]] + r[2:] for r in l18()]


def ds_rows(scheme, head):
    rows = []
    for k in range(3):
        for i, d in enumerate(scheme):
            rows.append(head(i) + [(v + k) % 3 + 1 for v in d])
    return rows


def l36_eleven():
    a = l12()
    return ds_rows(D12, lambda i: a[i])


def l36_three():
    def head(i):
        b1, b0 = (i // 3) >> 1, (i // 3) & 1
        return [b1 + 1, b0 + 1, (b1 ^ b0) + 1, i % 3 + 1]
    return ds_rows(D12, head)


def l54():
    d18 = [[(D6[i1][j1] + (i2 * j2)) % 3 for j1 in range(6) for j2 in range(3)]
           for i1 in range(6) for i2 in range(3)]
    a = l18()
    return ds_rows(d18, lambda i: a[i])


PRIME = {2: (2, 1), 3: (3, 1), 4: (2, 2), 5: (5, 1), 8: (2, 3)}


def coords(level, q):
    p, k = PRIME[q]
    v = level - 1
    out = []
    for _ in range(k):
        out.append(v % p)
        v //= p
    return out


def is_sum(rows, levels, a, b, c):
    """Whether the interaction of columns a and b lies in column c: some combination of c's
    digits is an affine combination, over the prime field, of the digits of a and b that depends
    on both (for a prime-level column c: c itself is a modular sum of a and b)."""
    qa, qb, qc = levels[a], levels[b], levels[c]
    if qa not in PRIME or qb not in PRIME or qc not in PRIME:
        return False
    p = PRIME[qa][0]
    if PRIME[qb][0] != p or PRIME[qc][0] != p:
        return False
    ka, kb, kc = PRIME[qa][1], PRIME[qb][1], PRIME[qc][1]
    xs = [coords(r[a], qa) + coords(r[b], qb) for r in rows]
    ys = [coords(r[c], qc) for r in rows]
    for delta in itertools.product(range(p), repeat=kc):
        if not any(delta):
            continue
        target = [sum(d * y for d, y in zip(delta, yr)) % p for yr in ys]
        for co in itertools.product(range(p), repeat=ka + kb + 1):
            if not any(co[:ka]) or not any(co[ka:ka + kb]):
                continue
            if all((sum(ci * xi for ci, xi in zip(co, x)) + co[-1]) % p == y for x, y in zip(xs, target)):
                return True
    return False


def table(rows, levels, cells, first, last):
    """Interaction table over the columns first..last (from 1) of the whole array."""
    w = len(levels)
    out = [[0] * w for _ in range(cells * (last - 1))]
    for a in range(first, last + 1):
        for b in range(a + 1, last + 1):
            hits = [c + 1 for c in range(first - 1, last) if c + 1 not in (a, b)
                    and is_sum(rows, levels, a - 1, b - 1, c)]
            if cells == 1:
                # a single cell names a column of the fewest levels that holds the interaction
                hits.sort(key=lambda c: (levels[c - 1], c))
            for k, c in enumerate(hits[:cells]):
                out[cells * (a - 1) + k][b - 1] = c
    return cells, last - 1, w, out


def emit(name, note, runs, g1, g2, rows, tables):
    print()
    print(("%s: %s" % (name, note)) if note else name)
    print("-" * 21)
    print("%d %d %d %d %d" % (runs, g1[0], g1[1], g2[0], g2[1]))
    for r in rows:
        print(" ".join(str(v) for v in r))
    for t in tables:
        print("~" * 21)
        if t is None:
            print("0 0 0")
            continue
        c, r, w, body = t
        print("%d %d %d" % (c, r, w))
        for line in body:
            print(" ".join(str(v) for v in line))


def main():
    print("Taguchi Design Arrays: the orthogonal arrays of the OADESIGN command")
    print("Each array: a line of 21 hyphens, the header (runs, first-group levels and columns,")
    print("second-group levels and columns), one line per run, then its interaction tables, each")
    print("after a line of 21 tildes: cells per pair, rows per cell, columns; then for columns")
    print("a < b the cells of the pair stand in column b of rows cells x (a - 1) + k.")
    arrays = []

    def add(name, note, g1, g2, rows, cells1=1, cells2=None):
        levels = [g1[0]] * g1[1] + [g2[0]] * g2[1]
        total = g1[1] + g2[1]
        if g2[1] == 0:
            tables = [table(rows, levels, cells1, 1, total)]
        else:
            tables = [table(rows, levels, cells1, 1, total),
                      table(rows, levels, cells2, 1, total) if cells2 else None]
        arrays.append((name, note, len(rows), g1, g2, rows, tables))

    add("L4(2**3)", "", (2, 3), (0, 0), two_level(2))
    add("L8(2**7)", "", (2, 7), (0, 0), two_level(3))
    add("L8(4**1 2**4)", "", (4, 1), (2, 4), l8_mixed(), 1, 1)
    add("L9(3**4)", "", (3, 4), (0, 0), prime_level(3, 2))
    add("L12(2**11)", "no interaction columns", (2, 11), (0, 0), l12())
    add("L16(2**15)", "", (2, 15), (0, 0), two_level(4))
    add("L16(4**5)", "", (4, 5), (0, 0), spread_mixed(5))
    add("L16(4**4 2**3)", "", (4, 4), (2, 3), spread_mixed(4), 1, 1)
    add("L16(4**3 2**6)", "", (4, 3), (2, 6), spread_mixed(3), 1, 1)
    add("L16(4**2 2**9)", "", (4, 2), (2, 9), spread_mixed(2), 1, 1)
    add("L16(4**1 2**12)", "", (4, 1), (2, 12), spread_mixed(1), 3, 1)
    add("L16(8**1 2**8)", "", (8, 1), (2, 8), l16_eight(), 1, 1)
    add("L18(2**1 3**7)", "as published", (2, 1), (3, 7), l18(), 1, 1)
    add("L18(6**1 3**6)", "columns 1 and 2 of L18(2**1 3**7) joined", (6, 1), (3, 6), l18_six(), 1)
    add("L25(5**6)", "", (5, 6), (0, 0), prime_level(5, 2))
    add("L27(3**13)", "", (3, 13), (0, 0), prime_level(3, 3), 2)
    add("L32(2**31)", "", (2, 31), (0, 0), two_level(5))
    add("L32(2**1 4**9)", "", (2, 1), (4, 9), l32_two_four(), 1, 1)
    add("L36(2**3 3**13)", "", (2, 3), (3, 13), l36_three(), 1, 1)
    add("L36(2**11 3**12)", "", (2, 11), (3, 12), l36_eleven(), 1)
    add("L54(2**1 3**25)", "", (2, 1), (3, 25), l54(), 2, 2)
    for a in arrays:
        emit(*a)


main()
