#!/usr/bin/env bash
# Whole-process figures that a micro-benchmark cannot give: start-up to the first presented menu frame
# (offscreen and under Xvfb), peak resident memory while a mission is ridden, and the speed of the headless
# campaign. Usage: bench/process-figures.sh [path/to/pillion]   (default build/release/pillion)
set -euo pipefail
bin=${1:-build/release/pillion}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# Start-up: time from spawning the process to the "first frame presented" log line, median of 7 runs.
first_frame() {
    python3 - "$bin" "$work" "$@" <<'PY'
import os, subprocess, sys, time, statistics
binary, work, *env = sys.argv[1:]
runs = []
for i in range(7):
    e = dict(os.environ, **dict(kv.split("=", 1) for kv in env))
    t0 = time.monotonic()
    p = subprocess.Popen([binary, "--trace", "--frames", "3", "--data-dir", f"{work}/ff{i}", "--network", "offline"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=e)
    for line in p.stdout:
        if "first frame presented" in line:
            runs.append((time.monotonic() - t0) * 1000)
            break
    p.wait()
print(f"{statistics.median(runs):.0f} ms" if runs else "n/a")
PY
}
echo "start to first menu frame, offscreen: $(first_frame SDL_VIDEODRIVER=offscreen)"
if command -v xvfb-run >/dev/null; then
    echo "start to first menu frame, Xvfb:      $(xvfb-run -a -s '-screen 0 1280x720x24' bash -c "$(declare -f first_frame); bin=$bin work=$work first_frame SDL_VIDEODRIVER=x11")"
fi

# Peak RSS while mission 15 (the longest) is ridden to its end under the autopilot.
/usr/bin/time -f "%M" -o "$work/rss" "$bin" --headless --level 15 --autopilot --network offline \
    --data-dir "$work/rss-data" --frames 30000 >/dev/null 2>&1 || true
echo "peak RSS during mission 15, headless: $(( $(cat "$work/rss") / 1024 )) MB"
# The same with the window (offscreen GL), for 60 s of riding.
SDL_VIDEODRIVER=offscreen /usr/bin/time -f "%M" -o "$work/rss-window" "$bin" --level 15 --autopilot --network offline \
    --data-dir "$work/rss-window-data" --frames 3600 >/dev/null 2>&1 || true
echo "peak RSS during mission 15, window:   $(( $(cat "$work/rss-window") / 1024 )) MB"

# Campaign speed: simulated seconds per wall second over all fifteen missions.
"$bin" --headless --campaign --data-dir "$work/campaign" | tail -1
