#!/usr/bin/env bash
# "Show me the way" from the pause panel, pressed with the mouse and with the keys: the autopilot rides mission
# 1 to its first stop and leaves the bike there; a riding key takes the bike back at once and the bike then
# stays where the player leaves it. The back key still closes the pause panel with the new button on it.
# Usage: show_the_way.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

run() {  # name, script body; sets first and second from the run's pose lines
    printf 'wait 0.5\nclick DestOk\nwait 1\nkey escape\nwait 0.2\nexpect PauseScreen active\n%s\nquit\n' "$2" \
        >"$work/$1.txt"
    out=$("$bin" --headless --level 1 --network offline --data-dir "$work/data-$1" --script "$work/$1.txt" 2>&1)
    rc=$?
    if [ $rc != 0 ]; then
        echo "FAIL $1: rc=$rc"; echo "$out" | grep -E "script|error" | head -5; fail=1
    fi
    grep '^pose ' <<<"$out" >"$work/$1.poses"
    # The bike's first and second pose of the run, x and z.
    first=$(sed -n 1p "$work/$1.poses" | cut -d' ' -f3,5)
    second=$(sed -n 2p "$work/$1.poses" | cut -d' ' -f3,5)
}

# Clicked: ridden to the stop, then the rider's again.
run clicked 'click ShowTheWay
expect PauseScreen inactive
expect AssistHint active
wait-for L1Task1 active 120
wait-for Controlls active 10
expect AssistHint inactive
pose MotorBike
wait 5
pose MotorBike'
if [ -n "$first" ] && [ "$first" = "$second" ]; then
    echo "ok   clicked: the stop reached at $first and the bike left there"
else
    echo "FAIL clicked: poses '$first' then '$second'"; fail=1
fi

# Keys: down the pause panel, Space presses the button; the brake takes over and the ride stops short.
run keys 'key down
key space
wait 0.2
expect PauseScreen inactive
expect AssistHint active
wait 3
hold brake 0.3
wait 0.1
expect AssistHint inactive
wait 8
expect L1Task0 active
pose MotorBike
wait 3
pose MotorBike'
start="180.000 -217.000"
if [ -n "$first" ] && [ "$first" = "$second" ] && [ "$first" != "$start" ]; then
    echo "ok   keys: taken back at $first, short of the stop"
else
    echo "FAIL keys: poses '$first' then '$second'"; fail=1
fi

before=$fail
fail=0
run back 'key escape
wait 0.2
expect PauseScreen inactive
expect AssistHint inactive'
[ $fail = 0 ] && echo "ok   back key: the pause panel closes, the rider keeps the bike"
fail=$((fail | before))
exit $fail
