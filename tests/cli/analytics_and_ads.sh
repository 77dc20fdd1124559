#!/usr/bin/env bash
# A headless run's analytics.jsonl, line by line, and what --ads does to the simulated network; then the game
# killed with SIGKILL mid-run keeps every event older than a second.
set -u
bin=$1
work=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
pid=
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; shift; printf '%s\n' "$@"; fail=1; }

# Every line is a JSON object of its own; prints the design identifiers in file order.
design_ids() {
    local n=0
    while IFS= read -r line; do
        n=$((n + 1))
        printf '%s' "$line" | python3 -m json.tool >/dev/null 2>&1 || { echo "BROKEN LINE $n: $line"; return 1; }
    done <"$1"
    python3 -c 'import json,sys
for l in open(sys.argv[1]):
    e = json.loads(l)
    if e["kind"] == "design": print(e["id"])' "$1"
}

printf 'wait 1\nclick PrivAccepted\nwait 2\nclick Play\nwait 1\nquit\n' >"$work/play.txt"
out=$("$bin" --headless --data-dir "$work/a" --script "$work/play.txt" --trace 2>&1); rc=$?
ids=$(design_ids "$work/a/analytics.jsonl"); prc=$?
want=$'MainMenu:GameStarted:1\nMainMenu:PrivacyAccepted:1\nMainMenu:PlayButtonClicked:1\nLevelSelection:LevelSelection:1\nLevelSelection:QuitGame:1'
if [ $rc = 0 ] && [ $prc = 0 ] && [ "$ids" = "$want" ]; then ok jsonl-in-order; else bad jsonl-in-order "rc=$rc" "$ids"; fi
grep -q 'event  MainMenu:PrivacyAccepted:1' <<<"$out" && ok trace-shows-events || bad trace-shows-events "$out"
grep -q 'HandleAdLoaded event received' <<<"$out" && ok ads-fill || bad ads-fill "$out"

out=$("$bin" --headless --data-dir "$work/b" --script "$work/play.txt" --trace --ads nofill 2>&1)
grep -q 'HandleFailedToReceiveAd event received with message: ' <<<"$out" && ok ads-nofill || bad ads-nofill "$out"
out=$("$bin" --headless --ads sometimes 2>&1); rc=$?
[ $rc = 2 ] && grep -q -- '--ads' <<<"$out" && ok ads-bad-value || bad ads-bad-value "rc=$rc" "$out"

# Killed: the menu's events were sent in the first frame; a second later they must be on disk.
printf 'wait 100000\n' >"$work/long.txt"
"$bin" --headless --data-dir "$work/c" --script "$work/long.txt" >/dev/null 2>&1 &
pid=$!
sleep 2.5
kill -9 $pid; wait $pid 2>/dev/null
ids=$(design_ids "$work/c/analytics.jsonl"); prc=$?
if [ $prc = 0 ] && [ "$ids" = "MainMenu:GameStarted:1" ]; then ok survives-kill-9; else bad survives-kill-9 "$ids"; fi

exit $fail
