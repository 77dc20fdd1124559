#!/usr/bin/env bash
# Every mission completes when a script warps the motorbike through each of its tasks: the headless run reports
# the completion for that level and the complete panel is up at the end.
# Usage: warp_missions.sh PILLION_BINARY TESTS_DIR
set -u
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

tasks=(0 2 2 2 2 3 4 2 2 2 4 6 6 6 8 10)
failures=0
for level in $(seq 1 15); do
    script="$work/warp$level.txt"
    {
        echo "wait 0.5"
        echo "click DestOk"
        echo "wait 0.5"
        for ((k = 0; k < tasks[level]; k++)); do
            echo "warp"
            # Mission 5 picks its second passenger up six seconds into the first drop-off.
            if [[ $level -eq 5 && $k -eq 1 ]]; then echo "wait 12"; else echo "wait 6"; fi
        done
        echo "wait 1"
        echo "expect LevelCompl active"
        echo "quit"
    } >"$script"
    out="$("$bin" --headless --level "$level" --script "$script" --trace --data-dir "$work/data$level" 2>&1)"
    rc=$?
    if [[ $rc -ne 0 ]]; then
        echo "level $level: exit $rc"
        echo "$out" | tail -5
        failures=$((failures + 1))
    elif ! grep -q "LevelComplete:levelNumber:$level\$" <<<"$out"; then
        echo "level $level: no LevelComplete:levelNumber:$level"
        failures=$((failures + 1))
    elif [[ $(grep -c "LevelComplete:levelNumber:" <<<"$out") -ne 1 ]]; then
        echo "level $level: completion reported more than once"
        failures=$((failures + 1))
    fi
done

# Out of range: mission 1 with one log line.
cat >"$work/fallback.txt" <<'SCRIPT'
wait 0.5
expect Level1Root active
expect-text Text Pick a passenger from a bus Stop & drop him to home.
quit
SCRIPT
out="$("$bin" --headless --level 99 --script "$work/fallback.txt" --trace --data-dir "$work/fallback" 2>&1)"
rc=$?
if [[ $rc -ne 0 || $(grep -c "Level 99 is not a mission; starting mission 1" <<<"$out") -ne 1 ]]; then
    echo "level 99: expected mission 1 and one log line (exit $rc)"
    echo "$out" | tail -5
    failures=$((failures + 1))
fi

# Warp with nothing to warp to fails the script.
printf 'wait 0.5\nwarp\nquit\n' >"$work/nowhere.txt"
"$bin" --headless --script "$work/nowhere.txt" --data-dir "$work/menu" >/dev/null 2>&1
rc=$?
if [[ $rc -ne 4 ]]; then
    echo "warp in the main menu: expected exit 4, got $rc"
    failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] && echo "all fifteen missions complete by warp"
exit $failures
