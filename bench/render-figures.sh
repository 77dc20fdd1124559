#!/usr/bin/env bash
# The gameplay scene rendered along a fixed ride of missions 1, 6 and 15 at 1280x720 (bench/RenderBench.cpp),
# on two cores (taskset -c 0,1, LP_NUM_THREADS=2) and on all cores: frames per second at native scale and with
# the adaptive scale (and the lowest scale it chose), and the CPU milliseconds of a frame by stage; each
# without street traffic and with it (the window's default).
# Usage: bench/render-figures.sh [build dir, default build/release] [rounds, default 1]
# With PEERS=path/to/compare.sh set, each round also runs the genre's peers side by side under Xvfb on two
# cores (and on all cores too with PEERS_ALL=1).
set -euo pipefail
build=${1:-build/release}
rounds=${2:-1}
bench=("$build/bench/pillion_bench" --benchmark_filter=RideFrame/ --benchmark_format=json)
table() {
    python3 <(cat <<'PY'
import json, sys
rows = json.load(sys.stdin)["benchmarks"]
head = ("mission", "scale", "traffic", "fps", "min scale", "sim", "walk", "cull", "submit", "ui", "swap", "CPU", "calls")
print("%7s %8s %7s %6s %9s %5s %5s %5s %6s %5s %5s %6s %6s  ms/frame (CPU: all threads)" % head)
for r in rows:
    a = dict(p.split(":") for p in r["name"].split("/")[1:] if ":" in p)
    s = {"100": "native", "0": "adaptive"}.get(a["scale"], a["scale"] + " %")
    t = "on" if a.get("traffic") == "1" else "off"
    print("%7s %8s %7s %6.1f %9.2f %5.2f %5.2f %5.2f %6.2f %5.2f %5.2f %6.1f %6.0f" % (a["mission"], s, t,
          r["fps"], r["scale_min"], r["sim_ms"], r["walk_ms"], r["cull_ms"], r["submit_ms"], r["ui_ms"], r["swap_ms"],
          r["cpu_ms"], r["draw_calls"]))
PY
)
}
for ((i = 1; i <= rounds; ++i)); do
    echo "== round $i: two cores"
    taskset -c 0,1 env LP_NUM_THREADS=2 "${bench[@]}" 2>/dev/null | table
    if [[ -n ${PEERS:-} ]]; then "$PEERS" "$build/pillion" 2 20; fi
    echo "== round $i: all cores"
    "${bench[@]}" 2>/dev/null | table
    if [[ -n ${PEERS_ALL:-} ]]; then "$PEERS" "$build/pillion" all 20; fi
done
