#!/usr/bin/env bash
# A headless run's analytics.jsonl, line by line, and what --ads does to the simulated network; the game killed
# with SIGKILL mid-run keeps every event older than a second; quitting signals; a dead analytics collector.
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
printf 'wait 86400\n' >"$work/long.txt"
"$bin" --headless --data-dir "$work/c" --script "$work/long.txt" >/dev/null 2>&1 &
pid=$!
sleep 2.5
kill -9 $pid; wait $pid 2>/dev/null
ids=$(design_ids "$work/c/analytics.jsonl"); prc=$?
if [ $prc = 0 ] && [ "$ids" = "MainMenu:GameStarted:1" ]; then ok survives-kill-9; else bad survives-kill-9 "$ids"; fi

# SIGTERM, SIGINT and SIGHUP quit the ordinary way: the quit is reported and flushed, the status says which.
for sig in TERM INT HUP; do
    "$bin" --headless --data-dir "$work/s$sig" --script "$work/long.txt" >/dev/null 2>&1 &
    pid=$!
    sleep 1.5
    kill -$sig $pid; wait $pid; rc=$?
    ids=$(design_ids "$work/s$sig/analytics.jsonl"); prc=$?
    want=$((128 + $(kill -l $sig)))
    if [ $rc = $want ] && [ $prc = 0 ] && [ "$ids" = $'MainMenu:GameStarted:1\nMainMenu:QuitGame:1' ]; then
        ok "sig$sig-quits-in-order"
    else
        bad "sig$sig-quits-in-order" "rc=$rc (want $want)" "$ids"
    fi
done
pid=

# A collector that accepts and never answers: the run still ends within 3 s of its quit, the events it did
# not take wait in analytics.spool, and the next launch hands them to a collector that answers.
python3 - "$work/silent.port" <<'PY' &
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(64)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
time.sleep(120)
PY
silent=$!
python3 - "$work/live.port" "$work/live.body" <<'PY' &
import http.server, sys
class H(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        with open(sys.argv[2], "ab") as f: f.write(body)
        self.send_response(204); self.end_headers()
    def log_message(self, *a): pass
srv = http.server.HTTPServer(("127.0.0.1", 0), H)
open(sys.argv[1], "w").write(str(srv.server_port))
srv.timeout = 120; srv.serve_forever()
PY
live=$!
trap 'kill -9 $pid $silent $live 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/silent.port" ] && [ -s "$work/live.port" ] && break; sleep 0.05; done
printf '{"analytics": {"uploadUrl": "http://127.0.0.1:%s/events"}}\n' "$(cat "$work/silent.port")" >"$work/dead.json"
printf '{"analytics": {"uploadUrl": "http://127.0.0.1:%s/events"}}\n' "$(cat "$work/live.port")" >"$work/live.json"
printf 'wait 3\nclick PrivAccepted\nwait 1\nquit\n' >"$work/short.txt"
start=$(date +%s.%N)
"$bin" --headless --data-dir "$work/d" --settings "$work/dead.json" --script "$work/short.txt" >/dev/null 2>&1
rc=$?
took=$(python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f}')" "$start" "$(date +%s.%N)")
spooled=$(python3 -c 'import json,sys
print(" ".join(json.loads(l).get("id", json.loads(l)["kind"]) for l in open(sys.argv[1])))' "$work/d/analytics.spool" 2>&1)
want="initialize MainMenu:GameStarted:1 MainMenu:PrivacyAccepted:1 MainMenu:QuitGame:1"
if [ $rc = 0 ] && python3 -c "import sys; sys.exit(float(sys.argv[1]) >= 3)" "$took" && [ "$spooled" = "$want" ]; then
    ok "dead-collector-quits-fast-and-spools (${took}s)"
else
    bad dead-collector-quits-fast-and-spools "rc=$rc took=${took}s" "$spooled"
fi
grep -c 'Analytics upload to .* failed' "$work/d/pillion.log" | grep -qx 1 && ok dead-collector-one-log-line \
    || bad dead-collector-one-log-line "$(cat "$work/d/pillion.log")"
session=$(head -1 "$work/d/analytics.spool" | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["session"])')
"$bin" --headless --data-dir "$work/d" --settings "$work/live.json" --script "$work/short.txt" >/dev/null 2>&1
sent=$(python3 -c 'import json,sys
print(sum(1 for l in open(sys.argv[1]) if json.loads(l)["session"] == sys.argv[2]))' "$work/live.body" "$session" 2>&1)
if [ "$sent" = 4 ] && [ ! -e "$work/d/analytics.spool" ]; then ok next-launch-sends-the-spool; else
    bad next-launch-sends-the-spool "sent=$sent" "$(ls "$work/d")"; fi
kill $silent $live 2>/dev/null
wait $silent $live 2>/dev/null

exit $fail
