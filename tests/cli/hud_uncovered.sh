#!/usr/bin/env bash
# The HUD on the real road with the banner up (tests/scripts/hud_uncovered.txt), headless and online from a
# fresh data dir: the countdown, pause button, minimap and speedometer are uncovered. Then the check itself
# must catch a covered element: the countdown behind the open briefing fails the run with exit 4.
# Usage: hud_uncovered.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
tests=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

out=$("$bin" --headless --network online --data-dir "$work/road" --trace \
      --script "$tests/scripts/hud_uncovered.txt" 2>&1); rc=$?
if [ $rc != 0 ]; then
    echo "FAIL hud on the road: rc=$rc"; echo "$out" | grep -E "script|error" | head -10; fail=1
else
    echo "ok   countdown, pause, minimap and speedometer uncovered"
fi
# The banner was up: it loaded, and no cut-scene had hidden it when the checks ran.
grep -q "HandleAdLoaded event received" <<<"$out" && echo "ok   banner loaded" || { echo "FAIL no banner"; fail=1; }

cat >"$work/covered.txt" <<'SCRIPT'
wait 0.5
click PrivAccepted
wait 1.5
click Play
wait 0.5
click Level1
wait 7
expect DestPanel active
expect-uncovered timeText
SCRIPT
out=$("$bin" --headless --network online --data-dir "$work/covered" --script "$work/covered.txt" 2>&1); rc=$?
if [ $rc == 4 ] && grep -q "expected timeText uncovered, found it covered by DestPanel" <<<"$out"; then
    echo "ok   the briefing covers the countdown"
else
    echo "FAIL covered countdown not caught: rc=$rc"; echo "$out" | grep -E "script" | head -5; fail=1
fi
exit $fail
