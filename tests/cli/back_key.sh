#!/usr/bin/env bash
# The back key, scripted headless runs (tests/scripts/back_key/): the privacy panel keeps it, the main menu
# asks before exiting, the level selection goes up once a second at most, a ride pauses and resumes, and
# leaving a frozen mission by the back key leaves the clock running for the next one.
# Usage: back_key.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
scripts=$2/scripts/back_key
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; shift; printf '%s\n' "$@"; fail=1; }

run() {  # run NAME: the script NAME.txt on a fresh data dir; the trace in $work/NAME.out
    "$bin" --headless --network online --data-dir "$work/$1" --trace --script "$scripts/$1.txt" \
        >"$work/$1.out" 2>&1
}
# The build indices of the scenes loaded, in order, on one line.
scenes() { sed -nE 's/^\[ *[0-9.]+\] scene +([0-9]+)$/\1/p' "$work/$1.out" | tr '\n' ' '; }

if run privacy; then ok "privacy panel script"; else bad "privacy panel script" "$(grep -E 'script' "$work/privacy.out")"; fi
[ "$(scenes privacy)" == "0 " ] && ok "privacy panel: no scene change" || bad "privacy panel: scenes" "$(scenes privacy)"
stored=$(sqlite3 "$work/privacy/prefs.db" "SELECT count(*) FROM prefs WHERE key = 'PrivPolicy'")
[ "$stored" == 0 ] && ok "privacy panel: nothing accepted" || bad "privacy panel: PrivPolicy stored" "$stored"
grep -q "PrivacyAccepted" "$work/privacy.out" && bad "privacy panel: an acceptance was reported"

if run menus; then ok "menus script"; else bad "menus script" "$(grep -E 'script' "$work/menus.out")"; fi
# Menu, selection, one back to the menu, selection again, the ignored press, then the menu once more.
[ "$(scenes menus)" == "0 1 0 1 0 " ] && ok "menus: one switch per accepted press" ||
    bad "menus: scenes loaded" "$(scenes menus)"

if run ride; then ok "ride script"; else bad "ride script" "$(grep -E 'script' "$work/ride.out")"; fi
[ "$(scenes ride)" == "0 1 2 0 1 2 0 1 2 " ] && ok "ride: briefing back to the menu, then a level again" ||
    bad "ride: scenes loaded" "$(scenes ride)"

exit $fail
