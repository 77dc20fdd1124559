#!/usr/bin/env bash
# The options panel by keys alone (tests/scripts/options/remap.txt), then what prefs.db holds: the new throttle
# key under its "pillion." key, the swap undone by the reset, street traffic off, and the game's own keys as
# a run without the options panel leaves them.
# Usage: options.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v sqlite3 >/dev/null || { echo "skipped: no sqlite3"; exit 77; }
fail=0
check() {  # check WHAT GOT WANT
    if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got '$2', want '$3'"; fail=1; fi
}

"$bin" --headless --network offline --data-dir "$work/d" --script "$2/scripts/options/remap.txt" >"$work/out" 2>&1
check "remap script" "$?" 0
grep "script" "$work/out" | head -3
q() { sqlite3 "$work/d/prefs.db" "$1"; }
check "throttle keys" "$(q "SELECT value FROM prefs WHERE key = 'pillion.controls.throttle.keys'")" "t,w"
check "street traffic" "$(q "SELECT value FROM prefs WHERE key = 'pillion.traffic'")" "Off"
check "hand brake keys" "$(q "SELECT value FROM prefs WHERE key = 'pillion.controls.handbrake.keys'")" "space,-"
check "the game's own keys" "$(q "SELECT key || '=' || value FROM prefs WHERE key NOT LIKE 'pillion.%' ORDER BY key" | tr '\n' ' ')" \
    "Music=On PrivPolicy=2 Sound=On Viber=On "
exit $fail
