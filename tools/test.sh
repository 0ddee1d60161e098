#!/usr/bin/env bash
# Sets up, builds and runs every test, twice: first the normal build (gcc), then the sanitizer
# build (clang: AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer) with the fuzzers,
# each of which runs for about a minute. Tests that need a display run under Xvfb, on Mesa's
# software rasteriser. Both runs always happen; the script fails if either did, and its output
# ends with the sanitizer run's ctest summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
status=0
started=$SECONDS

# -noreset: by default the server resets whenever its last client leaves, and refuses the
# connections of tests that start in that moment; with tests in parallel, that moment comes.
run_tests() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        ctest --test-dir "$1" --output-on-failure -j"$jobs" || status=1
}

CC=gcc CXX=g++ cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
run_tests build
echo "test.sh: normal build and tests took $((SECONDS - started)) s"

# The sanitizer build has no use for the benchmarks.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFISHING_SANITIZE=ON -DFISHING_FUZZERS=ON -DFISHING_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
echo "test.sh: $((SECONDS - started)) s so far; the sanitizer tests follow"
run_tests build-sanitize
exit "$status"
