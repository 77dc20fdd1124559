#!/usr/bin/env bash
# The autopilot switches: `--autopilot` and the script command `autopilot on|off` take mission 1 from the
# briefing to its complete panel, and `autopilot off` hands the bike back (it then stays put).
# Usage: autopilot.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

intro='wait 0.5
click PrivAccepted
wait 1.5
click Play
wait 0.5
click Level1
wait 6.5
expect DestPanel active
click DestOk'

run() {  # name, flags, script tail
    printf '%s\n%s\nquit\n' "$intro" "$3" >"$work/$1.txt"
    out=$("$bin" --headless --network offline --data-dir "$work/data-$1" $2 --script "$work/$1.txt" 2>&1); rc=$?
    if [ $rc != 0 ]; then
        echo "FAIL $1: rc=$rc"; echo "$out" | grep -E "script|error" | head -10; fail=1
    else
        echo "ok   $1"
    fi
}

run command "" 'autopilot on
wait 70
expect LevelCompl active'
run flag "--autopilot" 'wait 70
expect LevelCompl active'
run off "--autopilot" 'wait 2
autopilot off
wait 30
expect L1Task0 active
expect LevelCompl inactive'

printf 'autopilot sideways\n' >"$work/bad.txt"
"$bin" --headless --data-dir "$work/data-bad" --script "$work/bad.txt" >/dev/null 2>&1; rc=$?
[ $rc = 2 ] && echo "ok   a bad argument ends the run with 2" || { echo "FAIL bad argument: rc=$rc"; fail=1; }
exit $fail
