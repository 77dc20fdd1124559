#!/usr/bin/env bash
# The whole road without a pointer (tests/scripts/keys_only/road.txt), the options panel on the way: once with
# the keyboard, once with the same presses as gamepad buttons (A for Enter, B for the back key, the D-pad and
# the stick for the arrows).
# Usage: keys_only.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
road=$2/scripts/keys_only/road.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

run() {  # run NAME SCRIPT
    if "$bin" --headless --network online --data-dir "$work/$1" --trace --script "$2" >"$work/$1.out" 2>&1 &&
        grep -q "LevelComplete:levelNumber:1" "$work/$1.out"; then
        echo "ok   $1"
        # The option changed on the way is stored.
        if command -v sqlite3 >/dev/null; then
            got=$(sqlite3 "$work/$1/prefs.db" "SELECT value FROM prefs WHERE key = 'pillion.highContrast'")
            [ "$got" == "On" ] || { echo "FAIL $1: pillion.highContrast is '$got', want 'On'"; fail=1; }
        fi
    else
        echo "FAIL $1"
        grep -E "script|LevelComplete" "$work/$1.out" | tail -5
        fail=1
    fi
}

run keyboard "$road"
# The gamepad: A, B, the D-pad for up and down, the stick for left and right.
sed -E -e 's/^key enter$/pad a/' -e 's/^key escape$/pad b/' -e 's/^key (up|down)$/pad \1/' \
    -e 's/^key (left|right)$/pad stick-\1/' "$road" >"$work/pad.txt"
grep -q '^key ' "$work/pad.txt" && { echo "FAIL gamepad script still has key presses"; fail=1; }
run gamepad "$work/pad.txt"
exit $fail
