#!/usr/bin/env python3
"""Runs the benchmarks and prints one table of medians.

    python3 bench/run.py BUILD_BIN_DIR [RUNS]

Every figure is measured in this run next to its baseline: start-up and idle
memory against the text floor (a bare Qt window showing one Chinese caption and
the bold title, in the window's faces; the same window without text is shown
for reference), memory after queries against the naive window
(both browser views made and loaded at start), and the presence answer against
a plain HTTP client asking the same stand-in, which delays every answer by
100 ms. Start-up is whole-process time, the programs taking turns (at least 30 runs
each). Needs an X display: scripts/bench.sh runs it under Xvfb.
"""

import os
import statistics
import subprocess
import sys
import time

DELAY_MS = 100


def figures(command, name, runs):
    """Runs `command` `runs` times and collects the values it prints for `name`."""
    values = []
    for _ in range(runs):
        out = subprocess.run(command, capture_output=True, text=True, timeout=120).stdout
        values += [float(line.split()[1]) for line in out.splitlines() if line.startswith(name + " ")]
    return values


def start_up(commands, runs):
    """Whole-process time of each command, in milliseconds: median of `runs`.

    The commands take turns, run after run, so that a machine that speeds up or
    slows down during the benchmark weighs on all of them alike."""
    times = [[] for _ in commands]
    for round_ in range(runs + 3):
        for index, command in enumerate(commands):
            began = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            if round_ >= 3:  # the first rounds warm the file cache
                times[index].append((time.perf_counter() - began) * 1000)
    return [statistics.median(t) for t in times]


def main():
    bin_dir = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    b = lambda name: os.path.join(bin_dir, name)

    standin = subprocess.Popen([b("bench_standin"), str(DELAY_MS)], stdout=subprocess.PIPE, text=True)
    host = f"127.0.0.1:{standin.stdout.readline().strip()}"
    try:
        bare_start, text_start, lanque_start = start_up(
            [[b("bench_bare"), "start"], [b("bench_bare"), "start-text"], [b("lanque_bench"), "start"]],
            max(runs, 30))
        bare_idle = statistics.median(figures([b("bench_bare"), "idle"], "pss_mib", runs))
        text_idle = statistics.median(figures([b("bench_bare"), "idle-text"], "pss_mib", runs))
        lanque_idle = statistics.median(figures([b("lanque_bench"), "idle"], "pss_mib", runs))
        naive_queries = statistics.median(figures(
            [b("bench_naive"), "queries", f"http://{host}/pa?p=2:123456789:41",
             f"http://{host}/online.ww?v=2&uid=seller&s=1"], "pss_mib", runs))
        lanque_queries = statistics.median(figures([b("lanque_bench"), "queries", host], "pss_mib", runs))
        floor = statistics.median(figures([b("bench_floor"), host, str(runs)], "floor_ms", 1))
        cold = statistics.median(figures([b("lanque_bench"), "presence", host, "1"], "presence_ms", runs))
        warm = statistics.median(figures([b("lanque_bench"), "presence", host, str(runs + 1)],
                                         "presence_ms", 1)[1:])
    finally:
        standin.kill()

    rows = [
        ("start-up to first frame (ms)", lanque_start, "text floor", text_start,
         lanque_start / text_start, "≤ 1.25 × text floor", lanque_start <= 1.25 * text_start),
        ("memory at idle (PSS MiB)", lanque_idle, "text floor", text_idle, lanque_idle / text_idle,
         "≤ 1.5 × text floor", lanque_idle <= 1.5 * text_idle),
        ("start-up, against the window without text (ms)", lanque_start, "bare", bare_start,
         lanque_start / bare_start, "(for reference)", None),
        ("memory at idle, against the window without text (PSS MiB)", lanque_idle, "bare",
         bare_idle, lanque_idle / bare_idle, "(for reference)", None),
        ("memory after a QQ and a Wangwang query (PSS MiB)", lanque_queries, "naive", naive_queries,
         lanque_queries / naive_queries, "≤ 0.8 × naive", lanque_queries <= 0.8 * naive_queries),
        ("presence answer, warm (ms)", warm, "floor", floor, warm / floor, "≤ 1.15 × floor",
         warm <= 1.15 * floor),
        ("presence answer, cold (ms)", cold, "floor", floor, cold / floor, "≤ floor + 300 ms",
         cold <= floor + 300),
    ]
    print(f"medians of {runs} runs; stand-in delay {DELAY_MS} ms a response\n")
    print("| figure | lanque | baseline | baseline value | ratio | target | met |")
    print("|---|---:|---|---:|---:|---|---|")
    for name, value, baseline, base, ratio, target, met in rows:
        print(f"| {name} | {value:.1f} | {baseline} | {base:.1f} | {ratio:.2f} | {target} | "
              f"{'—' if met is None else 'yes' if met else 'no'} |")


if __name__ == "__main__":
    main()
