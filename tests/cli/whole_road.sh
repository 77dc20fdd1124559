#!/usr/bin/env bash
# The whole road, scripted (tests/scripts/whole_road.txt) from a fresh data dir, headless and online; then
# the analytics transcript in analytics.jsonl and the keys stored in prefs.db.
# Usage: whole_road.sh PILLION_BINARY TESTS_DIR
set -u
bin=$1
tests=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

out=$("$bin" --headless --network online --data-dir "$work/data" --trace \
      --script "$tests/scripts/whole_road.txt" 2>&1); rc=$?
if [ $rc != 0 ]; then
    echo "FAIL whole road: rc=$rc"; echo "$out" | grep -E "script|error" | head -20; exit 1
fi
echo "ok   script ran to its end"

# One line per analytics event: kind, then the design id or the progression status and level.
field() { grep -o "\"$1\":\"\{0,1\}[^,\"}]*" <<<"$2" | head -1 | sed -E "s/\"$1\":\"?//"; }
transcript=$(while IFS= read -r line; do
    kind=$(field kind "$line")
    case $kind in
        design) echo "design $(field id "$line")" ;;
        progression) echo "progression $(field status "$line") $(field score "$line")" ;;
        *) echo "$kind" ;;
    esac
done <"$work/data/analytics.jsonl")

expected="initialize
design MainMenu:GameStarted:1
design MainMenu:PrivacyAccepted:1
design MainMenu:PlayButtonClicked:1
design LevelSelection:LevelSelection:1
design LevelSelection:LevelSelected:1
progression start 1
design GamePlay:levelStart:1
progression complete 1
design LevelComplete:levelNumber:1
progression start 2
design GamePlay:levelStart:2
design MainMenu:GameStarted:1
design MainMenu:PlayButtonClicked:1
design LevelSelection:LevelSelection:1
design MainMenu:GameStarted:1
design MainMenu:PlayButtonClicked:1
design LevelSelection:LevelSelection:1
design LevelSelection:LevelSelected:1
progression start 2
design GamePlay:levelStart:2
progression start 2
design GamePlay:levelStart:2
design GamePlay:QuitGame:1"
if [ "$transcript" != "$expected" ]; then
    echo "FAIL analytics transcript differs (want, got):"; diff <(echo "$expected") <(echo "$transcript"); fail=1
else
    echo "ok   analytics transcript"
fi

# The --trace stream shows the same design events in the same order.
traced=$(grep -E '^\[ *[0-9.]+\] event ' <<<"$out" | sed -E 's/^\[[^]]*\] event +//')
designs=$(grep '^design ' <<<"$transcript" | sed 's/^design //')
[ "$traced" == "$designs" ] || { echo "FAIL --trace events differ from analytics.jsonl"; diff <(echo "$designs") <(echo "$traced"); fail=1; }

# The ride's best time is in milliseconds, whatever the script's waits add up to.
keys=$(sqlite3 "$work/data/prefs.db" "SELECT key || '|' || type || '|' || value FROM prefs ORDER BY key" |
       sed -E 's/^(pillion\.best\.1\.time\|int\|)[1-9][0-9]*$/\1MS/')
want_keys="Music|string|On
OpenLevels|int|2
PrivPolicy|int|2
Sound|string|On
Viber|string|On
pillion.best.1.stars|int|3
pillion.best.1.time|int|MS"
if [ "$keys" != "$want_keys" ]; then
    echo "FAIL stored keys (want, got):"; diff <(echo "$want_keys") <(echo "$keys"); fail=1
else
    echo "ok   stored keys"
fi

exit $fail
