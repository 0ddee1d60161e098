#!/usr/bin/env bash
# Runs one fuzzer for a bounded time from a scratch copy of its seed corpus, so the committed
# corpus stays as it is. libFuzzer exits non-zero on a crash, a timeout (hang) or a leak.
set -euo pipefail
fuzzer=$1 corpus=$2 seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
if [ -d "$corpus" ]; then cp -r "$corpus"/. "$work/corpus/"; fi
cd "$work"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 "$work/corpus"
