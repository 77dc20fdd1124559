#!/usr/bin/env bash
# The binary's command line and the script driver's error paths: exit codes and messages naming the line,
# and the limits on settings files, scripts and options.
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

out=$("$bin" --headless --traffic sometimes 2>&1); rc=$?
check bad-traffic 2 $rc "$out" "traffic"
# Headless runs have no street traffic unless asked for, so they repeat; --traffic on fills the streets.
out=$("$bin" --headless --level 2 --frames 5 --trace --data-dir "$work/t1" 2>&1)
if grep -q "street traffic:" <<<"$out"; then echo "FAIL: a headless run has street traffic"; fail=1; fi
out=$("$bin" --headless --traffic on --level 2 --frames 5 --trace --data-dir "$work/t2" 2>&1); rc=$?
check traffic-on 0 $rc "$out" "street traffic: [0-9]+ vehicles"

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

# Hostile input refused before a frame runs, each with exit 2 and a message a person can read: settings
# nested 10,000 deep, script numbers and sizes out of bounds, options out of range.
repeat() { printf "%${2}s" "" | sed "s/ /$1/g"; }

# Settings: 10,000 objects or arrays deep are refused whole; 64 levels are still read.
{ repeat '{"a":' 10000; printf 1; repeat '}' 10000; } >"$work/objects.json"
{ printf '{"a":'; repeat '[' 10000; repeat ']' 10000; printf '}'; } >"$work/arrays.json"
{ repeat '{"a":' 64; printf 1; repeat '}' 64; } >"$work/deep64.json"
for f in objects arrays; do
    out=$("$bin" --headless --frames 1 --data-dir "$work/data" --settings "$work/$f.json" 2>&1); rc=$?
    check "settings-$f-10000-deep" 2 $rc "$out" "cannot use the settings file .*$f.json: nested too deep"
done
out=$("$bin" --headless --frames 1 --data-dir "$work/data" --settings "$work/deep64.json" 2>&1); rc=$?
check settings-64-deep 0 $rc "$out" ".*"

# Script numbers: refused at load, naming the line; plain decimals up to a year are taken.
script() { printf '# a comment\nwait 0.1\n%s\nquit\n' "$1" >"$work/s.txt"; "$bin" --headless --data-dir "$work/data" --script "$work/s.txt" 2>&1; }
while IFS='|' read -r line rc pattern; do
    out=$(script "$line"); got=$?
    check "script '$line'" "$rc" "$got" "$out" "$pattern"
done <<'EOF'
wait nan|2|s.txt:3: wait needs a number of seconds: 'nan' is not a finite number
wait inf|2|s.txt:3: .*'inf' is not a finite number
wait -1|2|s.txt:3: .*'-1' is negative
wait 1abc|2|s.txt:3: .*'1abc' is not a number
wait 0x10|2|s.txt:3: .*'0x10' is hex
wait 1e999|2|s.txt:3: .*out of range
wait 31536001|2|s.txt:3: wait 31536001 is longer than a year
wait 0|0|^$
wait .25|0|^$
wait 1e-1|0|^$
EOF
# A long measuring ride (the peer benchmark's wait) is taken at load; the script quits before it.
printf 'wait 0.1\nquit\nwait 100000\n' >"$work/long.txt"
out=$("$bin" --headless --data-dir "$work/data" --script "$work/long.txt" 2>&1); rc=$?
check "script 'wait 100000'" 0 $rc "$out" "^$"

# Script sizes: a file over 1 MB (or without end) and a line over 4 KB.
{ repeat '#' 4097; echo; } >"$work/longline.txt"
{ echo 'wait 0.1'; repeat '#' 4096; echo; echo quit; } >"$work/line4k.txt"
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' '\n' >"$work/big.txt"
head -c $((1024 * 1024)) /dev/zero | tr '\0' '\n' >"$work/onemb.txt"
for case in "longline.txt|2|longline.txt:1: the line is longer than 4 KB" "line4k.txt|0|^$" \
            "big.txt|2|big.txt: the script is larger than 1 MB" "onemb.txt|0|^$"; do
    IFS='|' read -r file rc pattern <<<"$case"
    out=$("$bin" --headless --frames 2 --data-dir "$work/data" --script "$work/$file" 2>&1); got=$?
    check "script $file" "$rc" "$got" "$out" "$pattern"
done
out=$(timeout 20 "$bin" --headless --data-dir "$work/data" --script /dev/zero 2>&1); rc=$?
check "script /dev/zero" 2 $rc "$out" "/dev/zero: the script is larger than 1 MB"

# Options.
while IFS='|' read -r args pattern; do
    # shellcheck disable=SC2086
    out=$("$bin" --data-dir "$work/data" $args 2>&1); rc=$?
    check "options $args" 2 $rc "$out" "$pattern"
done <<'EOF'
--headless --fps nan|--fps: 'nan' is not a number above 0 and at most 1000
--headless --fps inf|--fps: 'inf' is not a number
--headless --fps -5|--fps: '-5' is not a number
--headless --fps 0|--fps: '0' is not a number
--headless --frames 0|--frames: '0' is not a whole number above 0
--headless --frames -3|--frames: '-3' is not a whole number above 0
--headless --frames 2x|--frames: '2x' is not a whole number above 0
--headless --screenshot x.png|--screenshot needs the window; it cannot be used with --headless
--campaign --screenshot x.png|--screenshot needs the window; it cannot be used with --campaign
EOF
[ -e x.png ] && { echo "FAIL: a refused --screenshot wrote x.png"; fail=1; }
out=$("$bin" --headless --fps 30 --frames 3 --data-dir "$work/data" 2>&1); rc=$?
check "options --fps 30 --frames 3" 0 $rc "$out" ".*"

exit $fail
