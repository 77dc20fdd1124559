#!/usr/bin/env bash
# The game in its window with no X server at all (SDL_VIDEODRIVER=offscreen): --screenshot writes frame N as a
# 1280x720 PNG and exits; the script command `shot` writes pictures mid-run; in a headless run `shot` fails
# the script (exit 2) and writes nothing; the mixer's sound reaches the audio device; SIGTERM quits the window
# the ordinary way; --fps-cap and --render-scale; --fullscreen on a 1920x1080 X display with no window
# manager takes the whole display and lays the menu out for it.
set -u
bin=$1
work=$(mktemp -d)
pid=
trap 'kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; shift; printf '%s\n' "$@"; fail=1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Mesa keeps a few allocations to the end of the process; a sanitizer build must not fail the run for them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# Width, height and the colour at a point of a PNG.
probe() { python3 - "$@" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
w, h = struct.unpack('>II', data[16:24])
idat, pos = b'', 8
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8]); pos += 8
    if kind == b'IDAT': idat += data[pos:pos + n]
    pos += n + 4
raw, stride, rows, prev = zlib.decompress(idat), w * 4, [], bytearray(w * 4)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0; b = prev[i]; c = prev[i - 4] if i >= 4 else 0
        p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
        line[i] = (line[i] + [0, a, b, (a + b) // 2, pr][f]) & 255
    rows.append(line); prev = line
x, y = int(sys.argv[2]), int(sys.argv[3])
print(w, h, *rows[y][x * 4:x * 4 + 3])
PY
}

"$bin" --data-dir "$work/a" --screenshot "$work/menu.png" --frames 10 >/dev/null 2>&1; rc=$?
# The menu's dark backdrop (dimmed behind the privacy panel on a first launch) in the bottom-left corner.
got=$([ -f "$work/menu.png" ] && probe "$work/menu.png" 5 715)
read -r w h r g b <<<"$got"
if [ $rc = 0 ] && [ "$w" = 1280 ] && [ "$h" = 720 ] && [ "${r:-999}" -lt 60 ] && [ "${g:-999}" -lt 60 ] && [ "${b:-999}" -lt 80 ]; then
    ok screenshot-frame
else
    bad screenshot-frame "rc=$rc" "$got"
fi

# `shot` writes the next drawn frame: wait for it before the click, or a slow build (a sanitizer's) may draw
# that frame only after the click and both pictures show the menu.
printf 'wait 0.2\nshot %s\nwait 0.5\nclick PrivAccepted\nwait 0.2\nshot %s\nquit\n' "$work/s1.png" "$work/s2.png" >"$work/shots.txt"
"$bin" --data-dir "$work/b" --script "$work/shots.txt" >/dev/null 2>&1; rc=$?
if [ $rc = 0 ] && [ -s "$work/s1.png" ] && [ -s "$work/s2.png" ] && ! cmp -s "$work/s1.png" "$work/s2.png"; then
    ok shot-mid-run
else
    bad shot-mid-run "rc=$rc" "$(ls -l "$work")"
fi

err=$("$bin" --headless --data-dir "$work/c" --script "$work/shots.txt" 2>&1 >/dev/null); rc=$?
if [ $rc = 2 ] && [[ "$err" == *"shot needs the window"* ]] && [ ! -e "$work/s3.png" ]; then
    ok shot-headless-refused
else
    bad shot-headless-refused "rc=$rc" "$err"
fi
# The sound device path: SDL's disk driver writes what the mixer sends it (32-bit floats); the menu music
# makes it far from silent.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$bin" --data-dir "$work/d" --frames 90 >/dev/null 2>&1; rc=$?
peak=$(python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read()
print(max((abs(x) for x in struct.unpack("<%df" % (len(d) // 4), d)), default=0))' "$work/audio.raw" 2>/dev/null)
if [ $rc = 0 ] && python3 -c "import sys; sys.exit(0 if float('${peak:-0}') > 0.05 else 1)"; then
    ok sound-reaches-the-device
else
    bad sound-reaches-the-device "rc=$rc" "peak=$peak"
fi

# A service manager's stop (or a closed terminal) while the window is up: the quit is reported and written.
"$bin" --data-dir "$work/sig" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q GameStarted "$work/sig/analytics.jsonl" 2>/dev/null && break; sleep 0.1; done
kill -TERM $pid; wait $pid; rc=$?
ids=$(grep -o '"id":"[^"]*"' "$work/sig/analytics.jsonl" | tr '\n' ' ')
if [ $rc = 143 ] && [ "$ids" = '"id":"MainMenu:GameStarted:1" "id":"MainMenu:QuitGame:1" ' ]; then
    ok sigterm-quits-the-window
else
    bad sigterm-quits-the-window "rc=$rc" "$ids"
fi
pid=
# Uncapped, a run of frames goes as fast as the machine draws them; the render scale is a stored setting, and a
# value outside 0 or 50..100 is refused.
start=$(date +%s%N)
"$bin" --data-dir "$work/e" --fps-cap 0 --render-scale 60 --frames 120 >/dev/null 2>&1; rc=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
stored=$(sqlite3 "$work/e/prefs.db" "select value from prefs where key = 'pillion.renderScale'" 2>/dev/null)
if [ $rc = 0 ] && [ "$stored" = 60 ]; then ok fps-cap-and-render-scale; else bad fps-cap-and-render-scale "rc=$rc ms=$ms stored=$stored"; fi
err=$("$bin" --data-dir "$work/f" --render-scale 30 --frames 1 2>&1 >/dev/null); rc=$?
if [ $rc = 2 ]; then ok render-scale-range; else bad render-scale-range "rc=$rc" "$err"; fi
# Fullscreen without a window manager: the window takes the display's size itself, the picture is drawn at
# that size and the menu laid out for it (PLAY in the middle, the sound panel near the right-hand edge).
if command -v Xvfb >/dev/null; then
    display=:$((200 + RANDOM % 500))
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
    printf 'wait 0.3\nclick PrivAccepted\nwait 0.5\nshot %s\nquit\n' "$work/full.png" >"$work/full.txt"
    DISPLAY=$display SDL_VIDEODRIVER=x11 "$bin" --fullscreen --data-dir "$work/g" --script "$work/full.txt" \
        >/dev/null 2>&1
    rc=$?
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    pid=
    play=$([ -f "$work/full.png" ] && probe "$work/full.png" 960 550)
    speaker=$([ -f "$work/full.png" ] && probe "$work/full.png" 1625 550)
    read -r w h r g b <<<"$play"
    read -r _ _ sr sg sb <<<"$speaker"
    if [ $rc = 0 ] && [ "$w" = 1920 ] && [ "$h" = 1080 ] && [ "${r:-0}" -gt 220 ] && [ "${g:-0}" -gt 130 ] &&
        [ "${b:-999}" -lt 70 ] && [ "${sr:-0}" -gt 220 ] && [ "${sg:-0}" -gt 220 ] && [ "${sb:-0}" -gt 220 ]; then
        ok fullscreen-without-a-window-manager
    else
        bad fullscreen-without-a-window-manager "rc=$rc" "play: $play" "speaker: $speaker"
    fi
else
    echo "skip fullscreen-without-a-window-manager (no Xvfb)"
fi
exit $fail
