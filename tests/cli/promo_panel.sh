#!/usr/bin/env bash
# End to end in the window (offscreen): tools/promo-server serves the demo catalogue, the game fetches it and
# the icons over HTTP, and the opened more-games panel shows the first icon in place 0. Without a catalogue the
# same press leaves the panel closed. Exits 77 (skipped) when it cannot run here.
set -u
bin=$1
tests=$2
server="$(dirname "$bin")/tools/promo-server"
work=$(mktemp -d)
trap 'kill "${server_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Mesa keeps a few allocations to the end; they are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
if [[ ! -x "$server" ]] || ! command -v convert >/dev/null; then
    echo "skipped: needs $server and ImageMagick"; exit 77
fi

"$server" --port-file "$work/port" "$tests/../assets/promo" >/dev/null &
server_pid=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.05; done
port=$(<"$work/port")

printf 'wait 1.5\nclick PrivAccepted\nclick MoreGamesClicked\nwait 1.5\nshot %s\nquit\n' "$work/shot.png" \
    >"$work/panel.txt"
# The colour at the left edge of place 0 (reference point (960 - 495, 540) of a 1080-high canvas).
probe() {
    read -r w h < <(identify -format '%w %h' "$1")
    local x=$((w / 2 - 495 * h / 1080)) y=$((h / 2))
    convert "$1" -format "%[fx:int(255*p{$x,$y}.r)] %[fx:int(255*p{$x,$y}.g)] %[fx:int(255*p{$x,$y}.b)]" info:
}
fail=0
run() {  # run NAME URL
    rm -f "$work/shot.png"
    if ! out=$("$bin" --data-dir "$work/$1" --promo-url "$2" --script "$work/panel.txt" 2>&1); then
        if grep -q "needs the window" <<<"$out"; then echo "skipped: no window in this build"; exit 77; fi
        echo "FAIL $1: the run failed:"; echo "$out"; fail=1; return 1
    fi
    [[ -s "$work/shot.png" ]] || { echo "FAIL $1: no screenshot"; fail=1; return 1; }
}

if run served "http://127.0.0.1:$port/catalogue.json"; then
    read -r r g b < <(probe "$work/shot.png")
    # The first kept record is the pizza game: its icon is red (#e8553e) at the edge.
    if ((r > 180 && g < 140 && b < 120)); then echo "ok   icon in place 0 ($r $g $b)"; else
        echo "FAIL icon in place 0: colour $r $g $b"; fail=1; fi
fi
kill "$server_pid"; wait "$server_pid" 2>/dev/null
if run unserved "http://127.0.0.1:$port/catalogue.json"; then
    read -r r g b < <(probe "$work/shot.png")
    if ((r > 180 && g < 140 && b < 120)); then echo "FAIL without a catalogue the icon is there ($r $g $b)"; fail=1
    else echo "ok   no catalogue, no panel ($r $g $b)"; fi
fi
exit $fail
