#!/usr/bin/env bash
# Cold process start-up, each program up to its first paint, run in turn so that all see the same machine
# load: velk's menu against a bare Qt window showing the same Japanese text (startup_text) and an empty
# one (startup_bare). Banks: the sample bank, 2,000 and 20,000 generated questions with a full history of
# 9,999 records, and 2,000 questions again without the decoded-bank cache (every start decodes).
# Prints the median wall time and peak memory of each, and the median of the run-by-run time ratios.
#   bench/startup.sh [build folder]      RUNS=20 by default
# Uses the display in $DISPLAY when there is one (for example under xvfb-run -a), else offscreen.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
runs="${RUNS:-20}"
if [ -z "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/sample" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
cp "$build/sample/data" "$work/sample/data"
"$build/bench/startup_menu" --prepare "$work/q2000" 2000 9999
"$build/bench/startup_menu" --prepare "$work/q20000" 20000 9999
sleep 2 # a bank changed a moment ago is read whole at each start until its file stamp can be trusted

python3 - "$build" "$work" "$runs" <<'PY'
import os, statistics, subprocess, sys, time
build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
menu = f"{build}/bench/startup_menu"

def once(cmd, cache):
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    start = time.perf_counter()
    child = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1000
    if status != 0:
        sys.exit(f"{cmd} ended with status {status}")
    return wall, usage.ru_maxrss / 1024  # ms, MiB

programs = {
    "bare window": ([f"{build}/bench/startup_bare"], f"{work}/cache"),
    "bare window with text": ([f"{build}/bench/startup_text"], f"{work}/cache"),
    "velk, sample bank": ([menu, f"{work}/sample"], f"{work}/cache"),
    "velk, 2,000 questions": ([menu, f"{work}/q2000"], f"{work}/cache"),
    "velk, 2,000 questions, no cache": ([menu, f"{work}/q2000"], "/dev/null/none"),
    "velk, 20,000 questions": ([menu, f"{work}/q20000"], f"{work}/cache"),
}
times = {name: [] for name in programs}
memory = {name: [] for name in programs}
for name, (cmd, cache) in programs.items():  # warm the caches: page cache, fonts, the decoded banks
    once(cmd, cache); once(cmd, cache)
for _ in range(runs):
    for name, (cmd, cache) in programs.items():
        wall, peak = once(cmd, cache)
        times[name].append(wall)
        memory[name].append(peak)

yardstick = "bare window with text"
print(f"{runs} runs each, {os.environ.get('QT_QPA_PLATFORM') or 'display ' + os.environ['DISPLAY']}")
print(f"{'':34} {'median ms':>10} {'min':>7} {'max':>7} {'peak MiB':>9} {'x text':>7} {'mem x text':>10}")
for name in programs:
    t, m = times[name], memory[name]
    ratio = statistics.median(a / b for a, b in zip(t, times[yardstick]))
    mem_ratio = statistics.median(m) / statistics.median(memory[yardstick])
    print(f"{name:34} {statistics.median(t):10.1f} {min(t):7.1f} {max(t):7.1f} {statistics.median(m):9.1f} {ratio:7.2f} {mem_ratio:10.2f}")
PY
