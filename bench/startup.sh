#!/usr/bin/env bash
# Start-up of velk's menu (full bank and history) against a bare Qt window, run alternately so both
# see the same machine load. Prints the median wall time of each and their ratio.
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
runs="${RUNS:-30}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
"$build/bench/startup_menu" --prepare "$folder"

python3 - "$build" "$folder" "$runs" <<'PY'
import statistics, subprocess, sys, time
build, folder, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
def once(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, check=True)
    return (time.perf_counter() - start) * 1000
menu, bare = [], []
for _ in range(2):  # warm the caches
    once([f"{build}/bench/startup_menu", folder]); once([f"{build}/bench/startup_bare"])
for _ in range(runs):
    menu.append(once([f"{build}/bench/startup_menu", folder]))
    bare.append(once([f"{build}/bench/startup_bare"]))
m, b = statistics.median(menu), statistics.median(bare)
print(f"startup_menu  median {m:.1f} ms")
print(f"startup_bare  median {b:.1f} ms")
print(f"ratio         {m / b:.2f}")
PY
