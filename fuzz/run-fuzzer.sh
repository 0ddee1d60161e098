#!/usr/bin/env bash
# Runs one fuzzer for a bounded time from a scratch copy of its seed corpus, so the committed
# corpus stays as it is. libFuzzer exits non-zero on a crash, a timeout (hang) or a leak.
# A dictionary fuzz/<name>.dict, when there is one, is handed over too.
# Usage: run-fuzzer.sh FUZZER CORPUS_DIR SECONDS [more libFuzzer flags]
set -euo pipefail
fuzzer=$(realpath "$1") corpus=$2 seconds=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
if [ -d "$corpus" ]; then cp -r "$corpus"/. "$work/corpus/"; fi
dict="$(cd "$(dirname "$0")" && pwd)/$(basename "$fuzzer").dict"
flags=()
if [ -f "$dict" ]; then flags+=(-dict="$dict"); fi
cd "$work"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 "${flags[@]}" "$@" "$work/corpus"
