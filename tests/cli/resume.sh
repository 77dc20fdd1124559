#!/usr/bin/env bash
# Resume after a kill: mission 6 ridden by the autopilot is killed with SIGKILL in the middle of its third leg;
# the next launch's main menu offers it, the script presses Resume, and the mission goes on from that leg to
# its completion (reported, "OpenLevels" advanced). The offer is gone afterwards, and a truncated, damaged or
# unknown-version snapshot is ignored with one log line.
# Usage: resume.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
command -v sqlite3 >/dev/null && command -v jq >/dev/null || { echo "skipped: needs sqlite3 and jq"; exit 77; }
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }

# A player who has accepted the policy and reached mission 6.
seed() {
    mkdir -p "$1"
    sqlite3 "$1/prefs.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','string')),
        value NOT NULL); INSERT INTO prefs VALUES ('PrivPolicy', 'int', 2), ('OpenLevels', 'int', 6);"
}
data=$work/data
seed "$data"

# 1. Ride: the autopilot takes mission 6 through two tasks; two seconds into the third leg it lets go and the
# bike rolls on. The game waits there until it is killed.
cat >"$work/ride.txt" <<'SCRIPT'
wait 0.5
click DestOk
autopilot on
wait-for L6Task2 active 300
wait-for Controlls active 10
wait 2
autopilot off
wait 86400
SCRIPT
"$bin" --headless --level 6 --network offline --data-dir "$data" --script "$work/ride.txt" >"$work/ride.out" 2>&1 &
pid=$!
# A snapshot of the third leg written while riding: two tasks done and the bike away from the second stop.
leg3='.tasks == 2 and ((.bike.x - 258.04) | fabs) + ((.bike.z - 136.91) | fabs) > 5'
for _ in $(seq 1 1200); do
    jq -e "$leg3" "$data/mission.json" >/dev/null 2>&1 && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
done
kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null; rc=$?; pid=
[ $rc = 137 ] && ok "killed with SIGKILL mid-ride" || { bad "the ride ended with $rc before the kill"; tail -5 "$work/ride.out"; }
if jq -e "$leg3" "$data/mission.json" >/dev/null 2>&1; then
    ok "the snapshot holds the third leg: $(jq -c '{tasks, timeRemaining, x: .bike.x, z: .bike.z}' "$data/mission.json")"
else
    bad "no snapshot of the third leg: $(cat "$data/mission.json" 2>&1)"
fi
saved_time=$(jq '.timeRemaining' "$data/mission.json" 2>/dev/null || echo 0)
cp -r "$data" "$work/copy"

# 2. Relaunch: the menu offers the mission; Resume brings it back at its third target with the saved time on
# the countdown (not the mission's 7:00), then the autopilot finishes it.
secs=${saved_time%%.*}
clock=$(printf '%02d:%02d' $((secs / 60)) $((secs % 60)))
cat >"$work/resume.txt" <<SCRIPT
wait 0.5
expect Resume active
expect-text ResumeCaption RESUME MISSION 6
click Resume
wait-for DestPanel active 20
expect Level6Root active
expect L6Task0 inactive
expect L6Task1 inactive
expect L6Task2 active
expect-text timeText $clock
click DestOk
wait 0.1
autopilot on
wait-for LevelCompl active 300
quit
SCRIPT
out=$("$bin" --headless --network offline --data-dir "$data" --script "$work/resume.txt" --trace 2>&1); rc=$?
[ $rc = 0 ] && ok "resumed and completed" || { bad "resume run: rc=$rc"; grep -E "script|error" <<<"$out" | head -5; }
[ "$(grep -c 'LevelComplete:levelNumber:6$' <<<"$out")" = 1 ] && ok "LevelComplete:levelNumber:6 once" ||
    bad "no single LevelComplete:levelNumber:6"
grep -q 'LevelFail:' <<<"$out" && bad "the mission failed on the way"
grep -q "Mission 6 resumed at task 2" <<<"$out" && ok "resumed at task 2" || bad "no resume line"
open=$(sqlite3 "$data/prefs.db" "SELECT value FROM prefs WHERE key = 'OpenLevels'")
[ "$open" = 7 ] && ok "OpenLevels advanced to 7" || bad "OpenLevels reads '$open', want 7"
[ -e "$data/mission.json" ] && bad "the snapshot outlived the completed mission" || ok "snapshot gone once complete"

# 3. Next launch: nothing to resume.
printf 'wait 0.5\nexpect MainMenu active\nexpect Resume inactive\nquit\n' >"$work/none.txt"
"$bin" --headless --network offline --data-dir "$data" --script "$work/none.txt" >/dev/null 2>&1 &&
    ok "the offer is gone after the mission" || bad "the offer is still there"

# 4. Bad snapshots: each ignored with one log line, the menu as without one, the file removed.
whole=$(cat "$work/copy/mission.json")
check_ignored() {  # name, file content
    local d=$work/bad-$1
    rm -rf "$d"; cp -r "$work/copy" "$d"
    printf '%s' "$2" >"$d/mission.json"
    local log
    log=$("$bin" --headless --network offline --data-dir "$d" --script "$work/none.txt" --trace 2>&1); local rc=$?
    local lines
    lines=$(grep -c "The saved mission is ignored" <<<"$log")
    if [ $rc = 0 ] && [ "$lines" = 1 ] && [ ! -e "$d/mission.json" ]; then
        ok "$1 snapshot ignored: $(grep -o 'The saved mission is ignored.*' <<<"$log")"
    else
        bad "$1 snapshot: rc=$rc, $lines log lines, file $([ -e "$d/mission.json" ] && echo kept || echo removed)"
    fi
}
check_ignored truncated "${whole:0:$((${#whole} / 2))}"
check_ignored empty ""
check_ignored unknown-version "$(jq -c '.version = 99' <<<"$whole")"
check_ignored out-of-range "$(jq -c '.timeRemaining = 1e30' <<<"$whole")"
check_ignored huge "$(head -c 20000 /dev/zero | tr '\0' ' ')$whole"
exit $fail
