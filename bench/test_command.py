#!/usr/bin/env python3
"""Benchmark of the test command (scripts/test.sh) on fresh clones of this checkout.

Runs the test command's steps in two fresh clones of HEAD, one after the other:
  cold  the first clone, with an empty compiler cache of its own;
  warm  a second clone, with the cache the first one filled (a second clone on the same machine).
Each step is timed (wall and processor time). For a machine with fewer cores (--cores, default 2)
the cold figure is projected from the builds' own records: a build on p cores takes at most
(W - D) / p + D, where W is the total compile and link time of its jobs and D the longest chain of
jobs that wait on each other (the critical path); a test step takes the larger of its wall time and
its processor time divided by p; the fuzz step runs one target at a time and takes the same time.

    python3 bench/test_command.py [--cores 2] [--keep] [--work DIR] [--cold-only]

The figures go to standard output as a table; nothing in the checkout is changed.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

STEPS = [
    # (name, command, kind): kind says how the step scales with the number of cores.
    ("build", ["bash", "scripts/build.sh"], "build:build"),
    ("format", ["bash", "scripts/check_format.sh"], "serial"),
    ("tests", ["ctest", "--test-dir", "build", "-j", str(os.cpu_count())], "parallel"),
    ("sanitizer build", ["bash", "scripts/build_sanitizers.sh"], "build:build-asan"),
    ("sanitizer tests", ["bash", "scripts/test_sanitizers.sh"], "parallel"),
    ("fuzz", ["bash", "scripts/test_fuzz.sh"], "serial"),
]


def run_step(command, cwd, env):
    before = os.times()
    start = time.monotonic()
    with open(os.devnull, "w") as sink:
        status = subprocess.call(command, cwd=cwd, env=env, stdout=sink, stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
    after = os.times()
    cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    if status != 0:
        sys.exit(f"step {' '.join(command)} failed in {cwd} (status {status})")
    return wall, cpu


def ninja_jobs(build_dir):
    """The last record of each output in .ninja_log: output -> seconds."""
    durations = {}
    with open(os.path.join(build_dir, ".ninja_log")) as log:
        for line in log:
            if line.startswith("#"):
                continue
            start, end, _, output, _ = line.rstrip("\n").split("\t")
            durations[output] = (int(end) - int(start)) / 1000.0
    return durations


def critical_path(build_dir, durations):
    """The longest chain of timed jobs through the build graph (ninja -t graph)."""
    dot = subprocess.run(["ninja", "-C", build_dir, "-t", "graph"], capture_output=True, text=True,
                         check=True).stdout
    labels = {}
    edges = []
    for line in dot.splitlines():
        m = re.match(r'"(0x[0-9a-f]+)" \[label="([^"]*)"', line)
        if m:
            labels[m.group(1)] = m.group(2)
            continue
        m = re.match(r'"(0x[0-9a-f]+)" -> "(0x[0-9a-f]+)"', line)
        if m:
            edges.append((m.group(1), m.group(2)))
    # Nodes are files and build edges; a file's finishing time is its producing job's.
    inputs = {}
    for a, b in edges:
        inputs.setdefault(b, []).append(a)
    memo = {}

    def finish(node):
        if node in memo:
            return memo[node]
        memo[node] = 0.0  # guards against cycles in a malformed graph
        best = max((finish(n) for n in inputs.get(node, [])), default=0.0)
        label = labels.get(node, "")
        memo[node] = best + durations.get(label, 0.0)
        return memo[node]

    sys.setrecursionlimit(100000)
    return max((finish(n) for n in labels), default=0.0)


def measure(clone, env, cores):
    rows = []
    for name, command, kind in STEPS:
        wall, cpu = run_step(command, clone, env)
        if kind.startswith("build:"):
            folder = os.path.join(clone, kind.split(":", 1)[1])
            jobs = ninja_jobs(folder)
            work = sum(jobs.values())
            depth = critical_path(folder, jobs)
            projected = (work - depth) / cores + depth
        elif kind == "parallel":
            projected = max(wall, cpu / cores)
        else:
            projected = wall
        rows.append((name, wall, cpu, projected))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cores", type=int, default=2, help="cores of the projected machine")
    parser.add_argument("--work", help="folder for the clones and the cache (default: a new one)")
    parser.add_argument("--keep", action="store_true", help="keep the clones and the cache")
    parser.add_argument("--cold-only", action="store_true", help="measure the cold clone only")
    args = parser.parse_args()

    source = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                            check=True, cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
    work = args.work or tempfile.mkdtemp(prefix="ksx-test-command-")
    env = dict(os.environ, CCACHE_DIR=os.path.join(work, "ccache"))
    results = {}
    for which in ("cold",) if args.cold_only else ("cold", "warm"):
        clone = os.path.join(work, which)
        shutil.rmtree(clone, ignore_errors=True)
        subprocess.run(["git", "clone", "-q", source, clone], check=True)
        results[which] = measure(clone, env, args.cores)

    print(f"{'step':<18}{'cold wall':>11}{'cold cpu':>11}{f'cold {args.cores} cores':>14}"
          f"{'warm wall':>11}")
    totals = [0.0, 0.0, 0.0, 0.0]
    warm = results.get("warm", [(name, 0.0, 0.0, 0.0) for name, _, _, _ in results["cold"]])
    for (name, wall, cpu, projected), (_, warm_wall, _, _) in zip(results["cold"], warm):
        print(f"{name:<18}{wall / 60:>10.1f}m{cpu / 60:>10.1f}m{projected / 60:>13.1f}m{warm_wall / 60:>10.1f}m")
        for i, v in enumerate((wall, cpu, projected, warm_wall)):
            totals[i] += v
    print(f"{'total':<18}{totals[0] / 60:>10.1f}m{totals[1] / 60:>10.1f}m{totals[2] / 60:>13.1f}m"
          f"{totals[3] / 60:>10.1f}m")
    print(f"({os.cpu_count()} cores here; load average {os.getloadavg()[0]:.1f} at the end)")
    if not args.keep and not args.work:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
