#!/usr/bin/env python3
"""Runs the benchmarks and prints one table of medians.

    python3 bench/run.py [--watch] [--write FILE] BUILD_BIN_DIR [RUNS] [chats|wangwang|start-up [HOGS]]

--watch adds the rows of a 1,000-round watch (some 17 minutes); --write FILE also writes
the table, with the commit, the date and the machine, to FILE (scripts/bench.sh writes
docs/performance.md).

With "chats" or "wangwang", only the gate's row and those rows (to set one build beside
another, or to look at one thing). With "start-up", only the start-up rows, with HOGS
processes (default none) spinning on the CPU all the while, to see a busy machine.

Every figure is measured in this run next to its baseline: start-up and idle
memory against the text floor (a bare Qt window showing one Chinese caption and
the bold title, in the window's faces; the same window without text is shown
for reference), memory after queries against the program's own idle figure
(and, for reference, the naive window: both browser views made and loaded at
start), and the presence answer against a plain HTTP client asking the same
stand-in, which answers at once and, in a second one, after 100 ms. Start-up is whole-process time, the programs taking turns (at least 30 runs
each). Needs an X display: scripts/bench.sh runs it under Xvfb.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DELAYS_MS = (0, 100)  # the stand-in's added delay: none shows the program's own latency


def figures(command, name, runs):
    """Runs `command` `runs` times and collects the values it prints for `name`."""
    values = []
    for _ in range(runs):
        out = subprocess.run(command, capture_output=True, text=True, timeout=120).stdout
        values += [float(line.split()[1]) for line in out.splitlines() if line.startswith(name + " ")]
    return values


def figures_in(out, name):
    return [float(line.split()[1]) for line in out.splitlines() if line.startswith(name + " ")]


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


def start_up_rows(bin_dir, runs, hog_count):
    b = lambda name: os.path.join(bin_dir, name)
    bare, text, lanque = start_up(
        [[b("bench_bare"), "start"], [b("bench_bare"), "start-text"], [b("lanque_bench"), "start"]],
        runs)
    line = 1.25 if hog_count else 1.15  # a busy machine, and an idle one
    return [
        (f"start-up to first frame, {hog_count} hogs (ms)", lanque, "text floor", text,
         lanque / text, f"≤ {line} × text floor", lanque <= line * text),
        ("start-up, against the window without text (ms)", lanque, "bare", bare, lanque / bare,
         "(for reference)", None),
    ]


def hogs(count):
    """`count` processes that keep a core busy each until killed."""
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]


def standin(bin_dir, delay_ms):
    process = subprocess.Popen([os.path.join(bin_dir, "bench_standin"), str(delay_ms)],
                               stdout=subprocess.PIPE, text=True)
    return process, f"127.0.0.1:{process.stdout.readline().strip()}"


RELEASE_RUNS = 3  # each waits out a page's 60 s idle limit

CHAT_KINDS = {"302": "1", "script": "2"}  # the stand-in's chat numbers: by redirect, by script


def recording_desktop():
    """A desktop of our own whose handler for tencent: and msnim: appends each address to a
    file."""
    home = tempfile.mkdtemp(prefix="lanque-bench-")
    record = os.path.join(home, "record")
    handler = os.path.join(home, "handler.sh")
    with open(handler, "w") as f:
        f.write(f'#!/bin/sh\necho "$1" >> {record}\n')
    os.chmod(handler, 0o755)
    os.makedirs(os.path.join(home, "data", "applications"))
    os.makedirs(os.path.join(home, "config"))
    with open(os.path.join(home, "data", "applications", "bench-recorder.desktop"), "w") as f:
        f.write(f"[Desktop Entry]\nType=Application\nName=Recorder\nExec={handler} %u\n"
                "MimeType=x-scheme-handler/tencent;x-scheme-handler/msnim;\n")
    with open(os.path.join(home, "config", "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\nx-scheme-handler/tencent=bench-recorder.desktop\n"
                "x-scheme-handler/msnim=bench-recorder.desktop\n")
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"))
    env.pop("XDG_CURRENT_DESKTOP", None)
    return home, env, record


def size_of(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def handoff_floor(bin_dir, host, number, env, record, runs, opener):
    """The stand-in's answer to the chat (none for host "-": the MSN address for `number`),
    then the opener alone, xdg-open or GIO's launch from a small program, until the handler
    has written it: milliseconds, median of `runs`."""
    out = subprocess.run([os.path.join(bin_dir, "bench_floor"), "handoff", host, number, str(runs),
                          record, opener], env=env, capture_output=True, text=True,
                         timeout=300).stdout
    return statistics.median(float(line.split()[1]) for line in out.splitlines()
                             if line.startswith("floor_ms "))


def handoff(bin_dir, host, number, env, record, runs, mode="handoff"):
    """Click to handler: cold (a first click, engine not started), warm (later clicks, each
    with a page of its own), cold after the pointer rested 300 ms on the button, and after
    the idle release, in milliseconds; then the program's own part of a warm click, from
    the click to its call of the desktop's open action."""
    command = lambda mode, *rest: [os.path.join(bin_dir, "lanque_bench"), mode, host, number,
                                   *rest]
    values = lambda out, key="handoff_ms": [float(line.split()[1]) for line in out.splitlines()
                                            if line.startswith(key + " ")]
    run = lambda *rest, mode=mode: subprocess.run(command(mode, *rest), env=env,
                                                  capture_output=True, text=True,
                                                  timeout=300).stdout
    cold = statistics.median([values(run("1", record))[0] for _ in range(runs)])
    warm_out = run(str(runs + 1), record)
    warm = statistics.median(values(warm_out)[1:])
    if mode == "msn":
        return cold, warm
    own = statistics.median(values(warm_out, "own_ms")[1:])
    rested = statistics.median([values(run("1", record, mode="handoff-rest"))[0]
                                for _ in range(runs)])
    release = statistics.median([values(run("2", record, "idle"))[1] for _ in range(RELEASE_RUNS)])
    return cold, warm, release, rested, own


def wangwang_command(bin_dir, host, runs):
    """lanque --wangwang through the stand-in as the user's proxy: whole-process time of
    --version, of one account and of 100 (ms, medians of `runs`), and the peak resident
    memory of --version and of the 100 (MiB)."""
    env = dict(os.environ, http_proxy=f"http://{host}")
    for name in ("no_proxy", "NO_PROXY", "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    lanque = os.path.join(bin_dir, "lanque")

    def once(arguments):
        began = time.perf_counter()
        process = subprocess.Popen([lanque, *arguments], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(process.pid, 0)
        return (time.perf_counter() - began) * 1000, usage.ru_maxrss / 1024

    kinds = {"version": ["--version"], "one": ["--wangwang", "seller"],
             "hundred": ["--wangwang"] + [f"seller{i}" for i in range(100)]}
    times = {kind: [] for kind in kinds}
    peaks = {kind: [] for kind in kinds}
    for _ in range(runs):
        for kind, arguments in kinds.items():
            elapsed, peak = once(arguments)
            times[kind].append(elapsed)
            peaks[kind].append(peak)
    return ({kind: statistics.median(t) for kind, t in times.items()},
            {kind: statistics.median(p) for kind, p in peaks.items()})


WATCH_ACCOUNTS = 1000
WATCH_ROUNDS = (10, 1000)


def watch_figures(bin_dir, host):
    """lanque --wangwang --watch of WATCH_ACCOUNTS accounts through the stand-in: the peak
    resident memory (MiB) after each of WATCH_ROUNDS rounds, one round straight after the
    other; then the CPU time (ms) a watch of 2 s rounds spends in the second after its first
    round, while it sleeps."""
    env = dict(os.environ, http_proxy=f"http://{host}")
    for name in ("no_proxy", "NO_PROXY", "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    # The program's watch, with the rounds' interval and number set.
    watch = os.path.join(bin_dir, "bench_watch")
    accounts = [f"seller{i}" for i in range(WATCH_ACCOUNTS)]
    peaks = {}
    for rounds in WATCH_ROUNDS:
        process = subprocess.Popen([watch, str(rounds), "0", *accounts], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(process.pid, 0)
        peaks[rounds] = usage.ru_maxrss / 1024
    process = subprocess.Popen([watch, "0", "2000", *accounts[:100]], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for _ in range(100):  # the first round, printed
        process.stdout.readline()
    time.sleep(0.3)

    def cpu_ms():
        with open(f"/proc/{process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")

    before = cpu_ms()
    time.sleep(1.0)
    idle = cpu_ms() - before
    process.kill()
    process.wait()
    return peaks, idle


def watch_rows(peaks, idle):
    few, many = WATCH_ROUNDS
    return [
        (f"lanque --wangwang --watch, {WATCH_ACCOUNTS} accounts, peak RSS after {many} rounds "
         "(MiB)", peaks[many], f"after {few} rounds", peaks[few], peaks[many] / peaks[few],
         "≤ 1.05 × the same after fewer rounds", peaks[many] <= 1.05 * peaks[few]),
        ("lanque --wangwang --watch, CPU in a second between rounds (ms)", idle, "none", 0.0,
         None, "≤ 10 ms (it sleeps)", idle <= 10),
    ]


def wangwang_rows(delay, times, peaks):
    # One answer, and the hundred, without the program's own start and end.
    one = times["one"] - times["version"]
    hundred = times["hundred"] - times["version"]
    line = 1.1 * 100 / 4 * one
    return [
        (f"lanque --wangwang, 100 accounts, stand-in +{delay} ms a hop (ms, less --version)",
         hundred, "(100 / 4) × one", 100 / 4 * one, hundred / (100 / 4 * one),
         "≤ 1.1 × (100 / 4) × one", hundred <= line),
        (f"lanque --wangwang, 100 accounts, stand-in +{delay} ms, peak RSS (MiB)",
         peaks["hundred"], "--version", peaks["version"], peaks["hundred"] / peaks["version"],
         "≤ 1.5 × --version", peaks["hundred"] <= 1.5 * peaks["version"]),
    ]


def chats(bin_dir, quick, runs):
    """Each kind of chat: its floors (xdg-open's, GIO's), and click to handler cold, warm and
    after the release; then the MSN button: GIO's floor, cold and warm."""
    home, env, record = recording_desktop()
    try:
        handoffs = {kind: (handoff_floor(bin_dir, quick, number, env, record, runs, "xdg-open"),
                           handoff_floor(bin_dir, quick, number, env, record, runs, "gio"),
                           *handoff(bin_dir, quick, number, env, record, runs))
                    for kind, number in CHAT_KINDS.items()}
        handoffs["msn"] = (handoff_floor(bin_dir, "-", "bob", env, record, runs, "gio"),
                           *handoff(bin_dir, "-", "bob", env, record, runs, "msn"))
        handoffs["stall"] = statistics.median(
            float(subprocess.run([os.path.join(bin_dir, "lanque_bench"), "stalls", quick,
                                  CHAT_KINDS["302"]], env=env, capture_output=True, text=True,
                                 timeout=60).stdout.split()[-1])
            for _ in range(RELEASE_RUNS))
        return handoffs
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    # --watch: the 1,000-round watch rows too (some 17 minutes); --write FILE: the table,
    # with the commit, the date and the machine, written to FILE as well.
    arguments = sys.argv[1:]
    with_watch = "--watch" in arguments
    if with_watch:
        arguments.remove("--watch")
    written = None
    if "--write" in arguments:
        at = arguments.index("--write")
        written = arguments[at + 1]
        del arguments[at:at + 2]
    bin_dir = arguments[0]
    runs = int(arguments[1]) if len(arguments) > 1 else 11

    def report(rows):
        print_table(runs, rows)
        if written:
            write_report(written, runs, rows, with_watch)
    b = lambda name: os.path.join(bin_dir, name)
    median = statistics.median

    # "chats", "wangwang", "presence", "start-up", "engine": those rows alone
    only = arguments[2] if len(arguments) > 2 else None
    if only == "start-up":
        sys.argv = [sys.argv[0]] + arguments
    if only == "start-up":
        hog_count = int(sys.argv[4]) if len(sys.argv) > 4 else 0
        busy = hogs(hog_count)
        try:
            report(start_up_rows(bin_dir, runs, hog_count))
        finally:
            for process in busy:
                process.kill()
        return

    standins = {delay: standin(bin_dir, delay) for delay in DELAYS_MS}
    host = standins[100][1]
    rows = []
    try:
        if os.path.exists(b("bench_gate")):  # a build from before the gate has none
            gate = subprocess.run([b("bench_gate"), standins[0][1], str(max(runs, 100))],
                                  capture_output=True, text=True, timeout=120).stdout
            direct = median(figures_in(gate, "direct_ms"))
            through = median(figures_in(gate, "gate_ms"))
            rows.append(("a request on a new connection, through the gate (ms)", through,
                         "straight", direct, through / direct, "≤ straight + 5 ms",
                         through <= direct + 5))
        command_rows = []
        if only not in ("chats", "presence", "engine"):
            for delay, (_, at) in standins.items():
                command_rows += wangwang_rows(delay, *wangwang_command(bin_dir, at, runs))
            if with_watch:
                command_rows += watch_rows(*watch_figures(bin_dir, standins[0][1]))
        if only == "chats":
            report(rows + chat_rows(chats(bin_dir, standins[0][1], runs)))
            return
        if only == "wangwang":
            report(rows + command_rows)
            return
        if only == "presence":
            report(presence_rows(presence_figures(bin_dir, standins, runs)))
            return
        if only == "engine":
            report(start_up_rows(bin_dir, max(runs, 30), 0) +
                        release_rows(bin_dir, host, runs) +
                        chat_rows(chats(bin_dir, standins[0][1], runs)))
            return
        rows += command_rows
        busy = hogs(4)
        try:
            _, busy_text_start, busy_lanque_start = start_up(
                [[b("bench_bare"), "start"], [b("bench_bare"), "start-text"],
                 [b("lanque_bench"), "start"]], max(runs, 30))
        finally:
            for process in busy:
                process.kill()
        bare_start, text_start, lanque_start = start_up(
            [[b("bench_bare"), "start"], [b("bench_bare"), "start-text"], [b("lanque_bench"), "start"]],
            max(runs, 30))
        bare_idle = median(figures([b("bench_bare"), "idle"], "pss_mib", runs))
        text_idle = median(figures([b("bench_bare"), "idle-text"], "pss_mib", runs))
        lanque_idle = median(figures([b("lanque_bench"), "idle"], "pss_mib", runs))
        presence = presence_figures(bin_dir, standins, runs)
        engine_rows = release_rows(bin_dir, host, runs)
        handoffs = chats(bin_dir, standins[0][1], runs)
    finally:
        for process, _ in standins.values():
            process.kill()

    rows += [
        ("start-up to first frame (ms)", lanque_start, "text floor", text_start,
         lanque_start / text_start, "≤ 1.15 × text floor", lanque_start <= 1.15 * text_start),
        ("start-up to first frame, 4 processes spinning on the CPU (ms)", busy_lanque_start,
         "text floor, likewise", busy_text_start, busy_lanque_start / busy_text_start,
         "≤ 1.25 × text floor", busy_lanque_start <= 1.25 * busy_text_start),
        ("memory at idle (PSS MiB)", lanque_idle, "text floor", text_idle,
         lanque_idle / text_idle, "≤ 1.5 × text floor", lanque_idle <= 1.5 * text_idle),
        ("start-up, against the window without text (ms)", lanque_start, "bare", bare_start,
         lanque_start / bare_start, "(for reference)", None),
        ("memory at idle, against the window without text (PSS MiB)", lanque_idle, "bare",
         bare_idle, lanque_idle / bare_idle, "(for reference)", None),
    ]
    rows += presence_rows(presence)
    rows += engine_rows
    report(rows + chat_rows(handoffs))


def release_rows(bin_dir, host, runs):
    """Memory at idle and after a Wangwang message and the engine's end, against idle."""
    b = lambda name: os.path.join(bin_dir, name)
    median = statistics.median
    lanque_idle = median(figures([b("lanque_bench"), "idle"], "pss_mib", runs))
    lanque_idle_rss = median(figures([b("lanque_bench"), "idle"], "rss_mib", runs))
    releases = [release_figures(b("lanque_bench"), host) for _ in range(RELEASE_RUNS)]
    release = {key: median(run[key] for run in releases) for key in releases[0]}
    text_idle = median(figures([b("bench_bare"), "idle-text"], "pss_mib", runs))
    rows = [("memory at idle (PSS MiB)", lanque_idle, "text floor", text_idle,
             lanque_idle / text_idle, "≤ 1.5 × text floor", lanque_idle <= 1.5 * text_idle)]
    rows += [
        ("memory after a Wangwang message and the engine's end (PSS MiB)", release["idle_pss_mib"],
         "idle", lanque_idle, release["idle_pss_mib"] / lanque_idle, "≤ 1.1 × idle",
         release["idle_pss_mib"] <= 1.1 * lanque_idle),
        ("the same, resident, every process (RSS MiB)", release["idle_rss_mib"], "idle",
         lanque_idle_rss, release["idle_rss_mib"] / lanque_idle_rss, "≤ 1.1 × idle",
         release["idle_rss_mib"] <= 1.1 * lanque_idle_rss),
        ("memory right after a Wangwang message (PSS MiB)", release["message_pss_mib"], "idle",
         lanque_idle, release["message_pss_mib"] / lanque_idle, "(for reference)", None),
        ("engine processes left after the panes' idle end", release["engine_left"], "none", 0,
         None, "none", release["engine_left"] == 0),
        ("event loop held longest: a message, its page's release, the engine's end (ms)",
         release["stall_ms"], "line", 16, release["stall_ms"] / 16, "≤ 16 ms",
         release["stall_ms"] <= 16),
    ]
    return rows


def release_figures(bench, host):
    """One Wangwang message, then the engine's end once the panes are idle: memory (PSS and
    RSS, MiB) right after the message and after the end, whether an engine process was left,
    and the longest the event loop was held meanwhile (ms)."""
    out = subprocess.run([bench, "message", host], capture_output=True, text=True,
                         timeout=180).stdout.split()
    return {key: float(out[out.index(key) + 1])
            for key in ("message_pss_mib", "message_rss_mib", "idle_pss_mib", "idle_rss_mib",
                        "engine_left", "stall_ms")}


CHAT_LINES = {"302": 20, "script": 35}  # warm: the program's own time over GIO's floor
# The program's own part of a warm chat, click to launch; the stand-in's page takes no
# time of its own, so a script page's line is the 25 ms over it.
OWN_LINES = {"302": 10, "script": 25}


def chat_rows(handoffs):
    rows = []
    msn_floor, msn_cold, msn_warm = handoffs["msn"]
    for kind, line in CHAT_LINES.items():
        xdg_floor, floor, cold, warm, release, rested, own = handoffs[kind]
        rows += [
            (f"chat to the client, {kind}, floor: stand-in + GIO's launch (ms)", floor,
             "stand-in + xdg-open", xdg_floor, floor / xdg_floor, "(for reference)", None),
            (f"chat to the client, {kind}, warm (ms)", warm, "GIO floor", floor, warm / floor,
             f"≤ floor + {line} ms", warm <= floor + line),
            (f"chat to the client, {kind}, warm, against the old floor (ms)", warm,
             "xdg-open floor", xdg_floor, warm / xdg_floor, "(for reference)", None),
            (f"chat to the client, {kind}, after the engine process ended, a 300 ms rest (ms)",
             release, "warm", warm, release / warm, "≤ warm + 30 ms", release <= warm + 30),
            (f"chat to the client, {kind}, cold, no rest (ms)", cold, "warm", warm, cold / warm,
             "≤ warm + 80 ms", cold <= warm + 80),
            (f"chat to the client, {kind}, cold after a 300 ms rest on the button (ms)", rested,
             "warm", warm, rested / warm, "≤ warm + 20 ms", rested <= warm + 20),
            (f"chat to the client, {kind}, warm, the program's own part: click to launch (ms)",
             own, "whole warm chat", warm, own / warm, f"≤ {OWN_LINES[kind]} ms",
             own <= OWN_LINES[kind]),
        ]
    stall = handoffs["stall"]
    rows.append(("event loop held longest: intent, a chat, the engine killed, a chat (ms)",
                 stall, "line", 16, stall / 16, "≤ 16 ms", stall <= 16))
    rows += [
        ("MSN button to the client, warm (ms)", msn_warm, "GIO floor", msn_floor,
         msn_warm / msn_floor, "≤ floor + 5 ms", msn_warm <= msn_floor + 5),
        ("MSN button to the client, first click (ms)", msn_cold, "GIO floor", msn_floor,
         msn_cold / msn_floor, "(for reference)", None),
    ]
    return rows


def presence_figures(bin_dir, standins, runs):
    """The window's memory at idle and after a QQ and a Wangwang query (PSS and anonymous
    PSS, MiB), the naive window's after the same, and for each stand-in delay the network
    floor and the presence answer cold and warm (ms)."""
    b = lambda name: os.path.join(bin_dir, name)
    median = statistics.median
    host = standins[100][1]
    figures_of = {
        "idle": median(figures([b("lanque_bench"), "idle"], "pss_mib", runs)),
        "idle_anon": median(figures([b("lanque_bench"), "idle"], "anon_mib", runs)),
        "naive": median(figures(
            [b("bench_naive"), "queries", f"http://{host}/pa?p=2:123456789:41",
             f"http://{host}/online.ww?v=2&uid=seller&s=1"], "pss_mib", runs)),
        "queries": median(figures([b("lanque_bench"), "queries", host], "pss_mib", runs)),
        "queries_anon": median(figures([b("lanque_bench"), "queries", host], "anon_mib", runs)),
        "answers": {},
    }
    for delay, (_, at) in standins.items():
        floor = median(figures([b("bench_floor"), at, str(runs)], "floor_ms", 1))
        cold = median(figures([b("lanque_bench"), "presence", at, "1"], "presence_ms", runs))
        warm = median(figures([b("lanque_bench"), "presence", at, str(runs + 1)],
                              "presence_ms", 1)[1:])
        figures_of["answers"][delay] = (floor, cold, warm)
    return figures_of


def presence_rows(presence):
    idle, queries = presence["idle"], presence["queries"]
    idle_anon, queries_anon = presence["idle_anon"], presence["queries_anon"]
    rows = [
        ("memory after a QQ and a Wangwang query (PSS MiB)", queries, "idle", idle,
         queries / idle, "≤ 1.3 × idle", queries <= 1.3 * idle),
        ("the same, pages of the program's own (anonymous PSS MiB)", queries_anon,
         "idle", idle_anon, queries_anon / idle_anon, "≤ 1.3 × idle",
         queries_anon <= 1.3 * idle_anon),
        ("memory after a QQ and a Wangwang query, against the naive window (PSS MiB)",
         queries, "naive", presence["naive"], queries / presence["naive"],
         "(for reference)", None),
    ]
    for delay, (floor, cold, warm) in presence["answers"].items():
        rows += [
            (f"presence answer, warm, stand-in +{delay} ms (ms)", warm, "floor", floor,
             warm / floor, "≤ floor + 15 ms", warm <= floor + 15),
            (f"presence answer, cold, stand-in +{delay} ms (ms)", cold, "floor", floor,
             cold / floor, "≤ floor + 15 ms", cold <= floor + 15),
            (f"first answer of a session, stand-in +{delay} ms (ms)", cold, "warm", warm,
             cold / warm, "≤ warm + 20 ms", cold <= warm + 20),
        ]
    return rows


def print_table(runs, rows):
    print(f"medians of {runs} runs ({RELEASE_RUNS} after an idle release); stand-in delays "
          f"{', '.join(map(str, DELAYS_MS))} ms a response (0 for the chats)\n")
    print("| figure | lanque | baseline | baseline value | ratio | target | met |")
    print("|---|---:|---|---:|---:|---|---|")
    for name, value, baseline, base, ratio, target, met in rows:
        shown_ratio = "—" if ratio is None else f"{ratio:.2f}"
        print(f"| {name} | {value:.1f} | {baseline} | {base:.1f} | {shown_ratio} | {target} | "
              f"{'—' if met is None else 'yes' if met else 'no'} |")


def write_report(path, runs, rows, with_watch):
    """The table of this run, with what it ran on, as Markdown in `path`."""
    def run(*command):
        return subprocess.run(command, capture_output=True, text=True).stdout.strip()
    commit = run("git", "rev-parse", "--short", "HEAD")
    if run("git", "status", "--porcelain", "--untracked-files=no"):
        commit += " with changes not committed"
    with open("/etc/debian_version") as version:
        debian = version.read().strip()
    model = next((line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                  if line.startswith("model name")), "unknown")
    missed = [row[0] for row in rows if row[6] is False]
    lines = [
        "# Performance",
        "",
        "Written by `scripts/bench.sh` from one run; every figure below comes from that run.",
        "",
        f"- commit: {commit}",
        f"- date: {time.strftime('%Y-%m-%d %H:%M %Z')}",
        f"- machine: {os.cpu_count()} cores ({model}), Debian {debian}",
        f"- medians of {runs} runs ({RELEASE_RUNS} after an idle release); stand-in delays "
        f"{', '.join(map(str, DELAYS_MS))} ms a response (0 for the chats)",
        "- the 1,000-round watch rows: " + ("run" if with_watch else
                                           "not run (`scripts/bench.sh --watch` runs them)"),
        "",
        "| figure | lanque | baseline | baseline value | ratio | line | met |",
        "|---|---:|---|---:|---:|---|---|",
    ]
    for name, value, baseline, base, ratio, target, met in rows:
        shown_ratio = "—" if ratio is None else f"{ratio:.2f}"
        lines.append(f"| {name} | {value:.1f} | {baseline} | {base:.1f} | {shown_ratio} | "
                     f"{target} | {'—' if met is None else 'yes' if met else '**no**'} |")
    lines += ["", "Rows that miss their line in this run:" if missed else
              "Every row with a line meets it in this run."]
    lines += [f"- {name}" for name in missed]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
