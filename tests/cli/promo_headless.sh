#!/usr/bin/env bash
# Headless runs against tools/promo-server: while the catalogue and the icons are on their way each frame
# waits for them in wall time, so three seconds of game time always see the records kept ("fetched 0",
# logged before 3 s) and the more-games panel opens, in every one of 20 runs.
set -u
bin=$1
tests=$2
server="$(dirname "$bin")/tools/promo-server"
work=$(mktemp -d)
trap 'kill "${server_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
if [[ ! -x "$server" ]]; then echo "skipped: needs $server"; exit 77; fi

"$server" --port-file "$work/port" "$tests/../assets/promo" >/dev/null &
server_pid=$!
for _ in $(seq 100); do [[ -s "$work/port" ]] && break; sleep 0.05; done
url="http://127.0.0.1:$(<"$work/port")/catalogue.json"

printf 'wait 1\nclick PrivAccepted\nwait 2\nclick MoreGamesClicked\nwait 0.1\nexpect AdsPanel active\nquit\n' \
    >"$work/panel.txt"
fail=0
for run in $(seq 20); do
    out=$("$bin" --headless --data-dir "$work/d$run" --promo-url "$url" --trace --script "$work/panel.txt" 2>&1)
    rc=$?
    at=$(sed -nE 's/^\[ *([0-9.]+)\] log +fetched 0$/\1/p' <<<"$out" | head -1)
    if [ $rc != 0 ] || [ -z "$at" ] || ! awk -v t="$at" 'BEGIN { exit !(t < 3) }'; then
        echo "FAIL run $run: rc=$rc, fetched 0 at '${at}'"; grep -E "script|fetched|Error|error" <<<"$out" | head
        fail=1
    fi
done
[ $fail = 0 ] && echo "ok   20 runs kept the catalogue's records within 3 s of game time"
exit $fail
