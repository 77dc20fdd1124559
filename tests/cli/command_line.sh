#!/usr/bin/env bash
# The binary's command line and the script driver's error paths: exit codes and messages naming the line.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check NAME EXPECTED_RC ACTUAL_RC OUTPUT PATTERN
    if [ "$2" != "$3" ] || ! grep -qE -- "$5" <<<"$4"; then
        echo "FAIL $1: rc=$3 (want $2), output:"; echo "$4"; fail=1
    else
        echo "ok   $1"
    fi
}

out=$("$bin" --help 2>&1); rc=$?
check help 0 $rc "$out" "--headless.*--frames|--script"
for opt in --headless --frames --data-dir --settings --network --script --trace; do
    grep -q -- "$opt" <<<"$out" || { echo "FAIL help lacks $opt"; fail=1; }
done

out=$("$bin" --bogus 2>&1); rc=$?
check unknown-option 2 $rc "$out" "bogus"
out=$("$bin" --network sideways 2>&1); rc=$?
check bad-value 2 $rc "$out" "network"

run() { "$bin" --headless --data-dir "$work/data" --script "$1" 2>&1; }

printf 'wait 0.1\njump high\n' >"$work/unknown.txt"
out=$(run "$work/unknown.txt"); rc=$?
check unknown-command 2 $rc "$out" "unknown.txt:2: unknown command 'jump'"

printf '# comment\nwait 0.1\nclick NoSuchButton\n' >"$work/click.txt"
out=$(run "$work/click.txt"); rc=$?
check missing-click 3 $rc "$out" "click.txt:3: .*NoSuchButton"

printf 'wait 0.1\nexpect Title inactive\n' >"$work/expect.txt"
out=$(run "$work/expect.txt"); rc=$?
check failing-expect 4 $rc "$out" "expect.txt:2: expected Title inactive, found active"

printf 'wait 0.1\nexpect-text Title NOT THIS\n' >"$work/text.txt"
out=$(run "$work/text.txt"); rc=$?
check failing-expect-text 4 $rc "$out" "text.txt:2: expected label Title with text 'NOT THIS', found '"

printf 'wait 0.5\nkey escape\nwait 0.2\nquit\n' >"$work/ok.txt"
a=$("$bin" --headless --data-dir "$work/d1" --trace --script "$work/ok.txt" 2>&1); rc=$?
b=$("$bin" --headless --data-dir "$work/d2" --trace --script "$work/ok.txt" 2>&1)
check clean-script 0 $rc "$a" "scene"
[ "$a" == "$b" ] || { echo "FAIL: two runs of one script gave different transcripts"; diff <(echo "$a") <(echo "$b"); fail=1; }
[ -f "$work/d1/prefs.db" ] || { echo "FAIL: no prefs.db in the data dir"; fail=1; }

exit $fail
