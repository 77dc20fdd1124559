#!/usr/bin/env bash
# --level N starts like the real road minus the two menus: the ad manager (initialised once the privacy policy
# is accepted), the promo service and the analytics start are there, so the rewarded continue after a failed
# countdown works and analytics.jsonl holds the run (on a fresh install the ads wait for the policy, and the back
# key closes the no-video message and leaves the fail panel for the menu); any N outside 1-15 starts mission 1.
# Usage: level_option.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
scripts=$2/scripts/level_option
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; shift; printf '%s\n' "$@"; fail=1; }

# The kinds and design ids (or progression statuses, ad actions) of the last session in analytics.jsonl.
last_session() {
    python3 -c 'import json,sys
events = [json.loads(l) for l in open(sys.argv[1])]
last = events[-1]["session"]
for e in events:
    if e["session"] == last:
        print(e["kind"], e.get("id", e.get("status", e.get("action", ""))))' "$1"
}

# Accept the policy on the menu first, as a player would have on an earlier launch.
printf 'wait 1\nclick PrivAccepted\nwait 0.5\nquit\n' >"$work/accept.txt"
"$bin" --headless --data-dir "$work/data" --script "$work/accept.txt" >/dev/null 2>&1 || bad "accepting the policy"

out=$("$bin" --headless --level 1 --ads fill --data-dir "$work/data" --trace --script "$scripts/continue.txt" 2>&1)
rc=$?
if [ $rc = 0 ]; then ok "continue script"; else bad "continue script: rc=$rc" "$(grep script <<<"$out")"; fi
grep -q 'event  GamePlay:RewardGiven:1' <<<"$out" && ok "rewarded continue given" || bad "no RewardGiven"
got=$(last_session "$work/data/analytics.jsonl")
want="initialize 
design MainMenu:GameStarted:1
progression start
design GamePlay:levelStart:1
progression fail
design LevelFail:levelNumber:1
ad reward_received
design GamePlay:RewardGiven:1
design GamePlay:QuitGame:1"
[ "$got" == "$want" ] && ok "analytics.jsonl holds the run" || bad "analytics (want, got)" "$(diff <(echo "$want") <(echo "$got"))"

out=$("$bin" --headless --level 1 --data-dir "$work/fresh" --trace --script "$scripts/unaccepted.txt" 2>&1); rc=$?
if [ $rc = 0 ] && grep -q 'Ads wait for the privacy policy' <<<"$out" && ! grep -q 'RewardGiven' <<<"$out"; then
    ok "no ads before the policy is accepted"
else
    bad "fresh install: rc=$rc" "$(grep -E 'script|Reward|privacy' <<<"$out")"
fi

for level in 0 16 -3; do
    out=$("$bin" --headless --level "$level" --data-dir "$work/range" --trace --script "$scripts/first_mission.txt" 2>&1)
    rc=$?
    if [ $rc = 0 ] && grep -q "Level $level is not a mission; starting mission 1" <<<"$out" &&
        ! grep -qE '\] scene +0$' <<<"$out"; then
        ok "--level $level starts mission 1"
    else
        bad "--level $level: rc=$rc" "$(grep -E 'script|scene|mission' <<<"$out")"
    fi
done

exit $fail
