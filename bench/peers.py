#!/usr/bin/env python3
"""Every job of the performance table against its best peer, in one interleaved run.

    python3 bench/peers.py [--rounds 3] [--jobs kmeans,sort] [--program build/bin/ksx13] [--every-peer]

Each job is a whole console session of the program (`ksx13 --console`, the commands on its
standard input) and a whole process of each peer that does it (R through Rscript with
bench/peers_r.R; a Python loop for the macro loops; numpy, pandas, statsmodels and matplotlib),
and a row's best peer is the fastest of them. Every peer the README's table names must be
installed: the script refuses to run, naming what is missing, when one is not. The Python peers
run in the first Python found that has numpy (this one, python3 on PATH, /usr/bin/python3), named
on standard error. R's default k-means (Hartigan-Wong) is a peer of KMEANS only when it ends in
the same clusters as KMEANS's MacQueen passes from the same centres (asked once per work folder). A job's time is the processor time (user and system) of its process less that of the same kind
of process that only loads the data (the session's RETRIEVE or SET, R's readRDS, the Python list or
the arrays numpy makes, with the modules imported), so start-up and
loading are counted for neither side. Memory is the job process's peak resident size. The rounds
run every process of every job in turn, so that the machine's load falls on all alike; the table
shows medians, and each growth is the ratio of the least times of the two sizes over the rounds'
first runs, as many of either size (the load of a shared machine only ever adds time, and weighs
least on the least).

Columns: the job at its large size, our time and the best peer's, their ratio (ours / peer, below
1 is faster), the memory ratio, and the growth of our time from the small size to the large one
against what n log n allows (12 for 10^5 -> 10^6, 11.7 for 10^6 -> 10^7; hierarchical clustering
needs its n^2 distances, so its bound there is the square, 4 for 5000 -> 10000 objects, sizes
whose distances both lie beyond the processor's caches, though the smaller run's last steps, on
fewer clusters, work within them; the first macro loop grows with its turns
on a column of fixed length, 10^5 -> 10^6, bound 12.5). Jobs that take a few hundredths of a
second at 10^6 rows (HISTOGRAM, UNSTACK) are measured at 10^7, where both sides' times
stand well above the spread of a process's start-up and loading, which the subtraction leaves;
a job that takes less than half a second beyond its loading is measured five times a round, and
no growth is shown from a smaller run of less than 0.01 s. The LET jobs' growths are read from
sessions that run their command 10 times (GROWTH_REPEATS), whose smaller runs take a tenth of a
second or more, where one LET at 10^6 rows takes about a hundredth.

The data are written once into the work folder (--work, default a folder under /tmp) by R; the
project job's project of 50 worksheets (5 normal columns each) is saved by a session, and R's peer
reads a list of 50 data frames of the same shape (saveRDS, uncompressed).
"""
import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
R_SCRIPT = os.path.join(HERE, "peers_r.R")
# The Python that runs the Python peers: this one when it has numpy, else the first of the
# usual ones that has it (the python3 first on PATH may be one without numpy).
PYTHON = sys.executable


def run(argv, text, cwd):
    """Runs argv with `text` on its standard input; returns (processor seconds, peak MB)."""
    with tempfile.TemporaryFile("w+") as feed:
        feed.write(text)
        feed.seek(0)
        process = subprocess.Popen(argv, stdin=feed, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   cwd=cwd)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError("exit status %d: %s %r" % (process.returncode, " ".join(argv), text[:200]))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


class Side:
    """One program's way of doing a job: the job's process and the process that only loads."""

    def __init__(self, name, job, base):
        self.name, self.job, self.base = name, job, base  # each (argv, input text)


# The LET jobs take a few hundredths of a second at their smaller size, too little to read a
# growth from: their growth is read from sessions that run the command this many times.
GROWTH_REPEATS = 10
GROWTH = "ours, repeated"


def growth_side(side):
    """Our session of a job's commands repeated, whose times give the job's growth alone."""
    side.name = GROWTH
    return side


def ours(program, load, commands):
    session = lambda body: ([program, "--console"], "NOECHO\n" + load + body + "STOP\n")
    return Side("ours", session(commands), session(""))


def r_peer(job, name, n=0, base=None):
    argv = lambda mode, data: ["Rscript", R_SCRIPT, mode, data] + ([str(n)] if n else [])
    return Side("R", (argv(job, name), ""), (argv(*(base or ("load", name))), ""))


def python_peer(job, base, label="Python loop"):
    return Side(label, ([PYTHON, "-c", job], ""), ([PYTHON, "-c", base], ""))


def has_module(name, python=None):
    return subprocess.run([python or PYTHON, "-c", "import " + name], capture_output=True).returncode == 0


# The peers the README's table names: what each needs installed.
PYTHON_MODULES = ("numpy", "scipy", "pandas", "statsmodels", "matplotlib")


def find_python():
    """The first Python that has numpy: this one, python3 on PATH, then the system's own."""
    candidates = [sys.executable, shutil.which("python3"), "/usr/bin/python3", "/usr/local/bin/python3"]
    for python in filter(None, candidates):
        if os.path.exists(python) and has_module("numpy", python):
            return python
    return None


def missing_peers():
    """What the table's peers need and this machine lacks, as the lines to print."""
    missing = []
    if shutil.which("Rscript") is None:
        missing.append("R (Rscript): the R peers")
    elif subprocess.run(["Rscript", "-e", "library(survival)"], capture_output=True).returncode != 0:
        missing.append("R's package survival: the LTES peers")
    if PYTHON is None:
        missing.append("a python3 with numpy (looked at %s, python3 on PATH and /usr/bin/python3)"
                       % sys.executable)
    else:
        missing.extend("the Python module %s (in %s)" % (m, PYTHON) for m in PYTHON_MODULES
                       if not has_module(m))
    return missing


def numpy_peer(name, code, label="numpy", imports="import numpy as np\n"):
    """numpy loading the R data's text copy is not comparable; numpy jobs make their own data."""
    setup = imports + "rng = np.random.default_rng(1)\n"
    return python_peer(setup + name + "\n" + code, setup + name, label)


def pandas_peer(name, code):
    """pandas on a frame it makes itself, as the numpy jobs do."""
    return numpy_peer(name, code, "pandas", "import numpy as np\nimport pandas as pd\n")


# The data of BLOG's model as R writes them: five normal covariates, the event drawn under the logit.
BLOG_DATA = ("x = rng.standard_normal((%d, 5))\neta = 0.5 + x @ np.array([0.8, -0.5, 0.3, 0.2, -0.1])\n"
             "y = (rng.random(len(x)) < 1 / (1 + np.exp(-eta))).astype(float)\nimport statsmodels.api as sm")
# DISCRIMINANT's data as the session makes them: a response of three groups that three
# uniform predictors hardly separate; the rule, each row's distances and probabilities, the
# classification table and (the default output) the list of the misclassified rows.
DISC_DATA = ("g = rng.integers(1, 4, %d)\nx = rng.uniform(0, 2, (len(g), 3))\n"
             "x[:, 0] += 0.1 * g\nx[:, 1] -= 0.05 * g")
DISC_FIT = """k = 3
gi = g - 1
n = len(g)
means = np.array([x[gi == j].mean(axis=0) for j in range(k)])
r = x - means[gi]
inv = np.linalg.inv(r.T @ r / (n - k))
coef = means @ inv
mm = np.einsum("ij,ij->i", coef, means)
d2 = np.einsum("ij,jk,ik->i", x, inv, x)[:, None] - 2 * (x @ coef.T) + mm[None, :]
pred = d2.argmin(axis=1)
conf = np.bincount(pred * k + gi, minlength=k * k).reshape(k, k)
dm = means[:, None, :] - means[None, :, :]
print(np.bincount(gi), -0.5 * mm, coef, conf, np.einsum("abi,ij,abj->ab", dm, inv, dm))
p = np.exp(-0.5 * (d2 - d2.min(axis=1)[:, None]))
p /= p.sum(axis=1)[:, None]
bad = np.nonzero(pred != gi)[0]
"""
DISC_LIST = """out = []
for i, t, q, dd, pp in zip((bad + 1).tolist(), (gi[bad] + 1).tolist(), (pred[bad] + 1).tolist(),
                          d2[bad].tolist(), p[bad].tolist()):
    out.append("%5d **%12d%9d%9d%12.3f%14.3f" % (i, t, q, 1, dd[0], pp[0]))
    out.extend("%37d%12.3f%14.3f" % (c + 1, dd[c], pp[c]) for c in range(1, k))
print("\\n".join(out))
"""
SESSION_DATA = {  # worksheets the sessions make: name -> commands (n rows)
    "disc": "BASE 3\nRANDOM %d C1;\nINTEGER 1 3.\nRANDOM %d C2-C4;\nUNIFORM 0 2.\n"
            "LET C2 = C2 + 0.1*C1\nLET C3 = C3 - 0.05*C1\n",
    "man": "BASE 4\nRANDOM %d C1-C2\nRANDOM %d C3;\nINTEGER 1 5.\nLET C1 = C1 + 0.1*C3\n",
}
# GLM's MANOVA of two responses on a factor of five levels, with each response's table of
# unusual observations: the least-squares fit, leverages, standardized residuals, the tests.
MAN_DATA = "y = rng.standard_normal((%d, 2))\ng = rng.integers(1, 6, len(y))\ny[:, 0] += 0.1 * g"
MAN_FIT = """n = len(y)
X = np.column_stack([np.ones(n)] + [(g == k).astype(float) - (g == 5) for k in range(1, 5)])
q, r = np.linalg.qr(X)
b = np.linalg.solve(r, q.T @ y)
fit = X @ b
e = y - fit
h = (q * q).sum(axis=1)
s = np.sqrt((e * e).sum(axis=0) / (n - X.shape[1]))
ts = e / (s * np.sqrt(1 - h)[:, None])
E = e.T @ e
c = y - y.mean(axis=0)
ev = np.linalg.eigvals(np.linalg.solve(E, c.T @ c - E))
print(b, np.prod(1 / (1 + ev)), ev.sum(), (ev / (1 + ev)).sum())
for j in range(2):
    bad = np.nonzero((np.abs(ts[:, j]) > 2) | (h > 3 * X.shape[1] / n))[0]
    print("\\n".join("%7d %9.5f %9.5f %11.5f %9.5f %10.2f" % t for t in
                    zip(bad + 1, y[bad, j], fit[bad, j], s[j] * np.sqrt(h[bad]), e[bad, j], ts[bad, j])))
"""
PLOT_SETUP = "import matplotlib\nmatplotlib.use('Agg')\nimport matplotlib.pyplot as plt\nimport tempfile\n"
BLOG_FIT = ("f = sm.Logit(y, sm.add_constant(x)).fit(disp=0)\nprint(f.summary())\nprint(f.llr, f.llr_pvalue)\n"
            "print((f.resid_pearson ** 2).sum(), (f.resid_dev ** 2).sum())")


PROJECT_SHEETS = 50  # worksheets of the project job


def retrieve(name):
    return "RETRIEVE '%s'\n" % name


def retrieve_project(name):
    return "RETRIEVE '%s';\nPROJECT.\nSTOP\n" % name


# The life data as R writes them (a Weibull time censored by a uniform one), for statsmodels.
LIFE_DATA = ("t = np.round(100 * rng.weibull(1.5, %d), 2)\nc = np.round(rng.uniform(0, 200, %d), 2)\n"
             "time = np.maximum(np.minimum(t, c), 0.01)\nd = (t <= c).astype(float)\n"
             "from statsmodels.duration.survfunc import SurvfuncRight")
# The estimate, its quartiles and the restricted mean, as LTES's BRIEF 1 shows them.
KM_FIT = ("f = SurvfuncRight(time, d)\ngaps = np.diff(np.concatenate(([0.0], f.surv_times)))\n"
          "mean = (gaps * np.concatenate(([1.0], f.surv_prob[:-1]))).sum()\n"
          "print(mean, [f.quantile(p) for p in (0.25, 0.5, 0.75)], f.surv_prob_se[-1])")
# LET expressions of the table beyond the first, on a worksheet of four normal columns whose third
# each replaces (numpy: four arrays x, y, z, w, z replaced).
LET_EXPRESSIONS = (
    ("letlong", "SQRT(ABSO(C1)) + 2*C1**2 - 3*C2/(1+C2**2) + EXPO(-C1**2/2) + LOGE(1+ABSO(C2))",
     "np.sqrt(np.abs(x)) + 2*x**2 - 3*y/(1+y**2) + np.exp(-x**2/2) + np.log(1+np.abs(y))"),
    ("letsum", "(C1 + C2) * (C1 - C2) / 2", "(x + y) * (x - y) / 2"),
    ("letexpo", "EXPO(C1)", "np.exp(x)"),
    ("letloge", "LOGE(ABSO(C1))", "np.log(np.abs(x))"),
    ("letsqrt", "SQRT(C1**2 + C2**2)", "np.sqrt(x**2 + y**2)"),
    ("letcompare", "C1 > C2", "(x > y).astype(float)"),
)


def jobs(program, numpy, pandas, default_kmeans_agrees):
    """(job, label, size exponent text, growth bound, {size: [sides]}) for each job."""
    set_column = "SET C1\n1000000(0)\nEND\n"
    table = []

    def add(key, label, sizes, bound, make):
        table.append((key, label, sizes, bound, {s: make(s) for s in sizes}))

    def on_data(key, data, commands):
        """Our session and R's on the data set DATA<exponent of n>, which both read first."""
        return lambda n: [ours(program, retrieve("%s%d" % (data, round(math.log10(n)))), commands),
                          r_peer(key, "%s%d" % (data, round(math.log10(n))))]

    add("setloop", "macro DO loop of LET C1(K2) = K2 on a 10^6-row column", (10**5, 10**6), 10 * 1.25,
        lambda n: [ours(program, set_column, "%%MSET%d\n" % round(math.log10(n))),
                   r_peer("setloop", "none", n, ("setloopbase", "none")),
                   python_peer("v = [0.0] * 10**6\nfor k in range(%d): v[k] = float(k + 1)\nprint(sum(v))" % n,
                               "v = [0.0] * 10**6\nprint(sum(v))")])
    add("addloop", "macro DO loop of LET K1 = K1 + K2", (10**5, 10**6), 12,
        lambda n: [ours(program, "LET K1 = 0\n", "%%MADD%d\n" % round(math.log10(n))),
                   r_peer("addloop", "none", n, ("load", "none")),
                   python_peer("k1 = 0\nfor k2 in range(1, %d): k1 = k1 + k2\nprint(k1)" % (n + 1), "k1 = 0")])
    add("cluobs", "CLUOBS, 3 columns, average linkage", (5000, 10000), 4,
        lambda n: [ours(program, retrieve("clu%d" % n), "CLUOBS C1-C3;\nAVERAGE;\nNUMBER 4.\n"),
                   r_peer("cluobs", "clu%d" % n)])
    add("kmeans", "KMEANS 10 columns, k = 5", (10**5, 10**6), 12,
        lambda n: on_data("kmeans", "km", "KMEANS C1-C10;\nNUMBER 5.\n")(n)
        + ([r_peer("kmeansdefault", "km%d" % round(math.log10(n)))] if default_kmeans_agrees else []))
    life_km = "LTES C1;\nCENS C2;\nNOPA;\nKM;\nBRIEF 1.\n"
    add("km", "LTES Kaplan-Meier (BRIEF 1)", (10**6, 10**7), 11.7,
        lambda n: on_data("km", "life", life_km)(n)
        + [numpy_peer(LIFE_DATA % (n, n), KM_FIT, "statsmodels SurvfuncRight")])
    add("weibull", "LTES Weibull (BRIEF 1)", (10**5, 10**6), 12,
        on_data("weibull", "life", "LTES C1;\nCENS C2;\nWEIBULL;\nBRIEF 1.\n"))
    add("blog", "BLOG, 5 covariates", (10**5, 10**6), 12,
        lambda n: on_data("blog", "blog", "BLOG C1 = C2-C6\n")(n)
        + ([numpy_peer(BLOG_DATA % n, BLOG_FIT, "statsmodels")] if has_module("statsmodels") else []))
    def plot_peer(n, draw):
        """matplotlib drawing the same normal values into a picture file."""
        return numpy_peer("x = rng.standard_normal(%d)\n%s" % (n, PLOT_SETUP),
                          "%s\nplt.savefig(tempfile.mktemp(suffix='.png'))" % draw, "matplotlib")

    plotting = has_module("matplotlib")
    add("histogram", "HISTOGRAM, drawn", (10**6, 10**7), 11.7,
        lambda n: on_data("histogram", "norm", "HISTOGRAM C1\n")(n) + ([plot_peer(n, "plt.hist(x)")] if plotting else []))
    add("boxplot", "BOXPLOT, drawn", (10**6, 10**7), 11.7,
        lambda n: on_data("boxplot", "norm", "BOXPLOT C1\n")(n) + ([plot_peer(n, "plt.boxplot(x)")] if plotting else []))

    def session_job(data, commands, peer_data, peer_code):
        """Our session on a worksheet the sessions made, and numpy's own data of the same kind."""
        return lambda n: [ours(program, retrieve("%s%d" % (data, round(math.log10(n)))), commands),
                          numpy_peer(peer_data % n, peer_code)]

    if numpy:  # jobs whose best peer is numpy alone
        add("discriminant", "DISCRIMINANT, 3 groups, 3 predictors (BRIEF 1)", (10**5, 10**6), 12,
            session_job("disc", "DISCRIMINANT C1 C2-C4;\nBRIEF 1.\n", DISC_DATA, DISC_FIT))
        add("discriminantlist", "DISCRIMINANT listing the misclassified rows", (10**5, 10**6), 12,
            session_job("disc", "DISCRIMINANT C1 C2-C4\n", DISC_DATA, DISC_FIT + DISC_LIST))
        add("manova", "GLM MANOVA, 2 responses, a factor, unusual observations", (10**5, 10**6), 12,
            session_job("man", "GLM C1 C2 = C3;\nMANOVA.\n", MAN_DATA, MAN_FIT))
    add("sort", "SORT", (10**6, 10**7), 11.7,
        lambda n: on_data("sort", "norm", "SORT C1 C2\n")(n)
        + ([numpy_peer("x = rng.standard_normal(%d)" % n, "print(np.sort(x)[0])")] if numpy else []))
    add("let", "LET C2 = C1**3 + 2*C1 - 1", (10**6, 10**7), 11.7,
        lambda n: on_data("let", "norm", "LET C2 = C1**3 + 2*C1 - 1\n")(n)
        + ([numpy_peer("x = rng.standard_normal(%d)" % n, "print((x**3 + 2*x - 1)[0])")] if numpy else [])
        + [growth_side(ours(program, retrieve("norm%d" % round(math.log10(n))),
                            "LET C2 = C1**3 + 2*C1 - 1\n" * GROWTH_REPEATS))])
    for key, expression, code in LET_EXPRESSIONS:
        add(key, "LET C3 = " + expression, (10**6, 10**7), 11.7,
            lambda n, expression=expression, code=code: [
                ours(program, retrieve("four%d" % round(math.log10(n))), "LET C3 = %s\n" % expression),
                numpy_peer("x, y, z, w = (rng.standard_normal(%d) for _ in range(4))" % n,
                           "z = %s\nprint(z[0])" % code),
                growth_side(ours(program, retrieve("four%d" % round(math.log10(n))),
                                 "LET C3 = %s\n" % expression * GROWTH_REPEATS))])
    add("stack", "STACK of 2 columns with subscripts", (10**5, 10**6), 12,
        lambda n: on_data("stack", "wide", "STACK C1 C2 C11;\nSUBS C12.\n")(n)
        + ([pandas_peer("df = pd.DataFrame(rng.standard_normal((%d, 10)))" % n,
                        "s = pd.concat([df[0], df[1]], ignore_index=True)\n"
                        "g = np.repeat(np.array([1, 2]), len(df))\nprint(len(s), g.sum())")] if pandas else [])
        + [numpy_peer("x = [rng.standard_normal(%d) for _ in range(10)]" % n,
                      "s = np.concatenate(x[:2])\ng = np.repeat(np.array([1.0, 2.0]), len(x[0]))\n"
                      "print(len(s), g.sum())")])
    add("unstack", "UNSTACK into 4 columns by subscripts 1-4", (10**6, 10**7), 11.7,
        lambda n: on_data("unstack", "unst", "UNSTACK (C1) (C11) (C12) (C13) (C14);\nSUBS C2.\n")(n)
        + ([pandas_peer("df = pd.DataFrame({'x': rng.standard_normal(%d), 'g': rng.integers(1, 5, %d)})" % (n, n),
                        "parts = {k: v.to_numpy() for k, v in df.groupby('g')['x']}\n"
                        "print([len(p) for p in parts.values()])")] if pandas else []))
    add("retrieve", "RETRIEVE a worksheet of 10 columns", (10**5, 10**6), 12,
        lambda n: [Side("ours", ([program, "--console"], retrieve("wide%d" % round(math.log10(n))) + "STOP\n"),
                        ([program, "--console"], "STOP\n")),
                   r_peer("retrieve", "wide%d" % round(math.log10(n)), 0, ("load", "none"))])
    add("retrieve4", "RETRIEVE a worksheet of 4 columns", (10**6, 10**7), 11.7,
        lambda n: [Side("ours", ([program, "--console"], retrieve("four%d" % round(math.log10(n))) + "STOP\n"),
                        ([program, "--console"], "STOP\n")),
                   r_peer("retrieve", "four%d" % round(math.log10(n)), 0, ("load", "none")),
                   python_peer("import numpy as np\nx = np.load('four%d.npy')\nprint(x.shape)" % round(math.log10(n)),
                               "import numpy as np", "numpy np.load")])
    add("save", "SAVE a worksheet of 4 columns", (10**6, 10**7), 11.7,
        lambda n: [ours(program, retrieve("four%d" % round(math.log10(n))), "SAVE 'saved4'\n"),
                   r_peer("save", "four%d" % round(math.log10(n))),
                   python_peer("import numpy as np\nx = np.load('four%d.npy')\nnp.save('saved4.npy', x)"
                               % round(math.log10(n)),
                               "import numpy as np\nx = np.load('four%d.npy')" % round(math.log10(n)),
                               "numpy np.save")])
    add("project", "RETRIEVE of a project of 50 worksheets of 5 columns", (10**4, 10**5), 12,
        lambda n: [Side("ours", ([program, "--console"], retrieve_project("proj%d" % round(math.log10(n)))),
                        ([program, "--console"], "STOP\n")),
                   r_peer("project", "proj%d" % round(math.log10(n)), 0, ("load", "none"))])
    add("wopen", "WOPEN of a CSV file of 10 numeric columns", (10**5, 10**6), 12,
        lambda n: [ours(program, "", "WOPEN \"wopen%d.csv\"\n" % round(math.log10(n))),
                   r_peer("wopen", "none", n, ("load", "none"))]
        + ([python_peer("import pandas as pd\nprint(pd.read_csv('wopen%d.csv').shape)" % round(math.log10(n)),
                        "import pandas as pd", "pandas")] if pandas else []))
    return table


def prepare_text_data(work):
    """The comma-separated files WOPEN and the peers read, as R's write.csv writes them."""
    if not all(os.path.exists(os.path.join(work, "wopen%d.csv" % e)) for e in (5, 6)):
        subprocess.run(["Rscript", R_SCRIPT, "preparecsv"], cwd=work, check=True)


def prepare_session_data(work, program):
    """The worksheets that sessions make themselves (SESSION_DATA), each once."""
    session = ["NOECHO\n"]
    for name, commands in SESSION_DATA.items():
        for e in (5, 6):
            if not os.path.exists(os.path.join(work, "%s%d.KSW" % (name, e))):
                session.append("ERASE C1-C20\n" + commands % (10**e, 10**e) + "SAVE '%s%d'\n" % (name, e))
    if len(session) > 1:
        run([program, "--console"], "".join(session) + "STOP\n", work)


def prepare_project_data(work, program):
    """The projects of PROJECT_SHEETS worksheets of 5 normal columns the project job retrieves, saved
    by a session, and R's list of as many data frames of the same shape."""
    for e in (4, 5):
        if not os.path.exists(os.path.join(work, "proj%d.KPJ" % e)):
            sheets = "".join(("NEW\n" if k else "") + "RANDOM %d C1-C5\n" % 10**e for k in range(PROJECT_SHEETS))
            run([program, "--console"], "NOECHO\nBASE 5\n%sSAVE 'proj%d';\nPROJECT.\nSTOP\n" % (sheets, e), work)
    if not all(os.path.exists(os.path.join(work, "proj%d.rds" % e)) for e in (4, 5)):
        subprocess.run(["Rscript", R_SCRIPT, "prepareproject", str(PROJECT_SHEETS)], cwd=work, check=True)


def prepare(work, program):
    """The data files, R's copies, the worksheets the sessions retrieve and the macros."""
    stamp = os.path.join(work, "prepared-mset6")
    if os.path.exists(stamp):
        return
    subprocess.run(["Rscript", R_SCRIPT, "prepare"], cwd=work, check=True)
    for name in os.listdir(work):
        if name.upper().endswith(".KSW"):
            os.remove(os.path.join(work, name))
    session = ["NOECHO\n"]
    for tag in ("5", "6"):
        for name, columns in (("km", "C1-C10"), ("life", "C1-C2"), ("blog", "C1-C6")):
            session.append("ERASE C1-C20\nREAD '%s%s.txt' %s\nSAVE '%s%s'\n" % (name, tag, columns, name, tag))
    for n in (5000, 10000):
        session.append("ERASE C1-C20\nREAD 'clu%d.txt' C1-C3\nSAVE 'clu%d'\n" % (n, n))
    for e in (5, 6, 7):
        session.append("ERASE C1-C20\nBASE 1\nRANDOM %d C1\nSAVE 'norm%d'\n" % (10**e, e))
    for e in (5, 6):
        session.append("ERASE C1-C20\nBASE 2\nRANDOM %d C1-C10\nSAVE 'wide%d'\n" % (10**e, e))
    for e in (6, 7):
        session.append("ERASE C1-C20\nBASE 3\nRANDOM %d C1\nRANDOM %d C2;\nINTEGER 1 4.\nSAVE 'unst%d'\n"
                       % (10**e, 10**e, e))
    session.append("STOP\n")
    run([program, "--console"], "".join(session), work)
    for e in (5, 6):
        with open(os.path.join(work, "MSET%d.MAC" % e), "w") as f:
            f.write("GMACRO\nMSET%d\nDO K2 = 1:%d\nLET C1(K2) = K2\nENDDO\nENDMACRO\n" % (e, 10**e))
    for e in (5, 6):
        with open(os.path.join(work, "MADD%d.MAC" % e), "w") as f:
            f.write("GMACRO\nMADD%d\nDO K2 = 1:%d\nLET K1 = K1 + K2\nENDDO\nENDMACRO\n" % (e, 10**e))
    open(stamp, "w").close()


def prepare_large_data(work, program):
    """The life data of 10^7 rows (R's, read by a session as the smaller ones are), the worksheets
    of 4 normal columns (10^6, 10^7 rows) a session saves, R's and numpy's files of that shape."""
    stamp = os.path.join(work, "prepared-large")
    if os.path.exists(stamp):
        return
    subprocess.run(["Rscript", R_SCRIPT, "preparelarge"], cwd=work, check=True)
    run([program, "--console"], "NOECHO\nREAD 'life7.txt' C1-C2\nSAVE 'life7'\nERASE C1-C2\n"
        "BASE 6\nRANDOM 1000000 C1-C4\nSAVE 'four6'\nERASE C1-C4\nRANDOM 10000000 C1-C4\nSAVE 'four7'\nSTOP\n",
        work)
    subprocess.run([PYTHON, "-c", "import numpy as np\nrng = np.random.default_rng(6)\n"
                    "for e in (6, 7): np.save('four%d.npy' % e, rng.standard_normal((10**e, 4)))"],
                   cwd=work, check=True)
    open(stamp, "w").close()


def default_kmeans_agrees(work):
    """Whether R's default k-means ends in KMEANS's clusters on both sizes (asked once)."""
    stamp = os.path.join(work, "kmeans-default-agrees")
    if not os.path.exists(stamp):
        agree = all(subprocess.run(["Rscript", R_SCRIPT, "kmeanscheck", "km%d" % e], cwd=work, check=True,
                                   capture_output=True, text=True).stdout.split() == ["TRUE"] for e in (5, 6))
        with open(stamp, "w") as f:
            f.write("TRUE" if agree else "FALSE")
    with open(stamp) as f:
        return f.read() == "TRUE"


def main():
    global PYTHON
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--jobs", default="", help="comma-separated job keys (default: all)")
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "bin", "ksx13"))
    parser.add_argument("--every-peer", action="store_true", help="also each peer's time and memory (on stderr)")
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "ksx-peers"))
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    PYTHON = find_python()
    missing = missing_peers()
    if missing:
        sys.exit("bench/peers.py: not run, as the table's peers need what is not installed:\n  "
                 + "\n  ".join(missing))
    print("Python peers: %s" % PYTHON, file=sys.stderr)
    os.makedirs(args.work, exist_ok=True)
    # the program's settings go to the work folder, not the user's
    os.environ["XDG_CONFIG_HOME"] = args.work
    prepare(args.work, program)
    prepare_session_data(args.work, program)
    prepare_text_data(args.work)
    prepare_project_data(args.work, program)
    prepare_large_data(args.work, program)
    wanted = set(filter(None, args.jobs.split(",")))
    table = [j for j in jobs(program, True, True, default_kmeans_agrees(args.work)) if not wanted or j[0] in wanted]
    times = {}  # (job, size, side name) -> [seconds], [MB]
    for round_ in range(args.rounds):
        for key, _, sizes, _, sides_by_size in table:
            for size in sizes:
                for side in sides_by_size[size]:
                    if side.name not in ("ours", GROWTH) and size != sizes[-1]:
                        continue  # peers at the large size only
                    entry = times.setdefault((key, size, side.name), ([], [], []))
                    # a short job again, where the spread of start-up weighs most
                    for repeat in range(5):
                        job_seconds, job_mb = run(side.job[0], side.job[1], args.work)
                        base_seconds, _ = run(side.base[0], side.base[1], args.work)
                        entry[0].append(max(job_seconds - base_seconds, 0.0))
                        entry[1].append(job_mb)
                        if repeat == 0:
                            entry[2].append(entry[0][-1])
                        if repeat == 0 and job_seconds - base_seconds >= 0.5:
                            break
        print("round %d of %d done" % (round_ + 1, args.rounds), file=sys.stderr)
    print("| job | ours | best peer | time ratio | memory ratio | growth (bound) |")
    print("|---|---|---|---|---|---|")
    for key, label, sizes, bound, sides_by_size in table:
        small, large = sizes
        median = lambda k, s, n: statistics.median(times[(k, s, n)][0])
        mb = lambda k, s, n: statistics.median(times[(k, s, n)][1])
        ours_t, ours_mb = median(key, large, "ours"), mb(key, large, "ours")
        peers = [s.name for s in sides_by_size[large] if s.name not in ("ours", GROWTH)]
        best = min(peers, key=lambda name: median(key, large, name))
        if args.every_peer:
            for name in peers:
                print("%s: %s %s s, %.0f MB" % (key, name, seconds(median(key, large, name)), mb(key, large, name)),
                      file=sys.stderr)
        peer_t, peer_mb = median(key, large, best), mb(key, large, best)
        # the growth from the least time of each size over the rounds' first runs (as many of
        # either size), where the machine's load weighs least; from less than 10 ms it would be
        # the spread of start-up
        grown = GROWTH if (key, small, GROWTH) in times else "ours"
        small_t = min(times[(key, small, grown)][2])
        large_t = min(times[(key, large, grown)][2])
        growth = "%.1f" % (large_t / small_t) if small_t >= 0.01 else "- (under 0.01 s at %s)" % size_text(small)
        ratio = "%.2f" % (ours_t / peer_t) if peer_t >= 0.005 else "above %.0f" % (ours_t / 0.005)
        print("| %s, %s | %s s, %.0f MB | %s %s s, %.0f MB | %s | %.2f | %s (%.1f) |" % (
            label, size_text(large), seconds(ours_t), ours_mb, best, seconds(peer_t), peer_mb, ratio,
            ours_mb / peer_mb, growth, bound))


def seconds(t):
    """Below 5 ms a time is within the processes' own noise."""
    return "%.2f" % t if t >= 0.005 else "< 0.005"


def size_text(n):
    e = round(math.log10(n))
    return "10^%d" % e if 10**e == n else str(n)


if __name__ == "__main__":
    main()
