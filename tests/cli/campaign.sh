#!/usr/bin/env bash
# The whole game under the autopilot: from a fresh data dir, main menu -> privacy -> play -> all fifteen
# missions in order with "next level". Only the autopilot knows where the targets are.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

out=$("$bin" --headless --campaign --data-dir "$work/data" 2>"$work/stderr"); rc=$?
echo "$out"
if [ $rc -ne 0 ]; then
    echo "FAIL: the campaign exited with $rc"; tail -20 "$work/stderr"; exit 1
fi
fail=0
rows=$(grep -cE '^ +[0-9]+ +[0-9]+s' <<<"$out")
[ "$rows" -eq 15 ] || { echo "FAIL: the table has $rows mission rows, want 15"; fail=1; }
grep -q "not completed" <<<"$out" && { echo "FAIL: a mission was not completed"; fail=1; }
# A rider who knows the way finishes with time to spare: the autopilot within 60 % of every countdown.
slow=$(awk '/^ +[0-9]+ +[0-9]+s/ { c = $2; u = $3; sub(/s$/, "", c); sub(/s$/, "", u);
                                   if (u + 0 > 0.6 * (c + 0)) print "mission " $1 ": " u " s of " c " s" }' <<<"$out")
[ -z "$slow" ] || { echo "FAIL: over 60 % of the countdown:"; echo "$slow"; fail=1; }
# Each mission's par (and par leg) is this ride rounded up to 5 s (1 s a leg): the stored values must hold
# within 5 %, beside the rounding, so a change to the bike, the autopilot or the city that moves the ride
# shows here and the mission data is brought up to date from this table.
offpar=$(awk '/^ +[0-9]+ +[0-9]+s/ {
    ride = $7; par = $8; sub(/s$/, "", ride); sub(/s$/, "", par)
    if (par + 0 <= 0 || ride > 1.05 * par || ride <= par - 5 - 0.05 * par)
        print "mission " $1 ": the ride took " ride " s, par is " par " s (this run sets " $9 ")"
    for (i = 10; i <= NF; ++i) {
        if (split($i, leg, "/") != 2) continue
        if (leg[2] + 0 <= 0 || leg[1] > 1.05 * leg[2] || leg[1] <= leg[2] - 1 - 0.05 * leg[2])
            print "mission " $1 ", leg " i - 9 ": " leg[1] " s against a par leg of " leg[2] " s"
    }
    if (NF - 9 < 1) print "mission " $1 ": no legs in the table"
}' <<<"$out")
[ -z "$offpar" ] || { echo "FAIL: par out of step with the autopilot:"; echo "$offpar"; fail=1; }

open=$(sqlite3 "$work/data/prefs.db" "SELECT value FROM prefs WHERE key = 'OpenLevels'")
[ "$open" = 16 ] || { echo "FAIL: OpenLevels reads '$open', want 16"; fail=1; }

want=$(seq 1 15 | sed 's/^/LevelComplete:levelNumber:/')
got=$(jq -r 'select(.kind == "design") | .id' "$work/data/analytics.jsonl" | grep '^LevelComplete:')
[ "$got" = "$want" ] || { echo "FAIL: completion events out of order or missing:"; echo "$got"; fail=1; }
fails=$(jq -r 'select(.kind == "design") | .id' "$work/data/analytics.jsonl" | grep -c '^LevelFail:')
[ "$fails" -eq 0 ] || { echo "FAIL: $fails missions failed on the way"; fail=1; }
exit $fail
