#!/usr/bin/env bash
# Runs a libFuzzer target for a while over its seed corpus.
#   run-fuzz.sh TARGET SECONDS WORK_CORPUS SEED_CORPUS
# Exits 77 (skipped) when the target was not built (no clang++ or libFuzzer on this machine).
set -euo pipefail
target=$1 seconds=$2 work=$3 seeds=$4
if [[ ! -x "$target" ]]; then
    echo "skipped: $target was not built (needs clang++ with libFuzzer: packages clang, libclang-rt-14-dev)"
    exit 77
fi
mkdir -p "$work"
# A crash, leak or timeout must fail the test: libFuzzer's own exit codes would read as 77, "skipped".
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -error_exitcode=1 -timeout_exitcode=1 \
    -print_final_stats=1 "$work" "$seeds"
