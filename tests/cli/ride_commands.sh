#!/usr/bin/env bash
# The ride commands of a script: `hold ACTION SECONDS` keeps the rider's key down for that long of game time
# while the script goes on (several at once), `pose NAME` writes the object's pose and speed to the trace.
# Usage: ride_commands.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

cat >"$work/ride.txt" <<'SCRIPT'
wait 0.5
click DestOk
wait 0.2
pose MotorBike
hold throttle 2
wait 1
pose MotorBike
wait 1.2
pose MotorBike
hold left 0.8
hold throttle 0.8
wait 1
pose MotorBike
hold handbrake 3
wait 3.5
pose MotorBike
quit
SCRIPT
out=$("$bin" --headless --level 1 --trace --data-dir "$work/data" --script "$work/ride.txt" 2>&1); rc=$?
[ $rc -eq 0 ] || { echo "FAIL: the ride script exited with $rc"; echo "$out" | tail -5; exit 1; }
mapfile -t poses < <(grep -E '\] pose +MotorBike' <<<"$out" | sed -E 's/.*pose +MotorBike //')
[ ${#poses[@]} -eq 5 ] || { echo "FAIL: ${#poses[@]} pose lines, want 5"; echo "$out" | grep pose; exit 1; }
printf 'pose: %s\n' "${poses[@]}"
read -r x0 y0 z0 yaw0 v0 <<<"${poses[0]}"
read -r x1 y1 z1 yaw1 v1 <<<"${poses[1]}"
read -r x2 y2 z2 yaw2 v2 <<<"${poses[2]}"
read -r x3 y3 z3 yaw3 v3 <<<"${poses[3]}"
read -r x4 y4 z4 yaw4 v4 <<<"${poses[4]}"
check() {  # message, awk condition
    awk "BEGIN { exit !($2) }" || { echo "FAIL: $1"; fail=1; }
}
check "at rest at the start (speed $v0)" "$v0 < 1 && $v0 > -1"
check "the held throttle drives (speed $v1 after 1 s)" "$v1 > 20"
check "still held after 1 s, let go after 2 s (speed $v1 -> $v2)" "$v2 > $v1 && $v2 < 75"
check "it moved north along its heading (z $z0 -> $z2)" "$z2 > $z0 + 10"
check "left and throttle held together turn it left (yaw $yaw2 -> $yaw3)" "(($yaw2 - $yaw3 + 360) % 360) > 15 && (($yaw2 - $yaw3 + 360) % 360) < 120"
check "the hand brake stops it (speed $v4)" "$v4 < 1 && $v4 > -1"

for bad in "hold jump 2" "hold throttle -1" "hold throttle soon" "hold throttle"; do
    printf 'wait 0.5\n%s\nquit\n' "$bad" >"$work/bad.txt"
    "$bin" --headless --level 1 --data-dir "$work/data" --script "$work/bad.txt" >/dev/null 2>&1; rc=$?
    [ $rc -eq 2 ] || { echo "FAIL: '$bad' exited with $rc, want 2"; fail=1; }
done
printf 'wait 0.5\npose NoSuchThing\nquit\n' >"$work/bad.txt"
"$bin" --headless --level 1 --data-dir "$work/data" --script "$work/bad.txt" >/dev/null 2>&1; rc=$?
[ $rc -eq 4 ] || { echo "FAIL: pose of a missing object exited with $rc, want 4"; fail=1; }
exit $fail
