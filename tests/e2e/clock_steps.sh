#!/usr/bin/env bash
# The wall clock stepped under a running game: set back a minute, then forward an hour (libfaketime
# fakes the wall clock and leaves the monotonic clock alone, as a manual change or an NTP step
# does). The game must go on drawing all along, and every frame time it hands its scenes must stay
# positive and near the pacing period. A probe preloaded into the game notes, at each swap, the
# monotonic time, the wall-clock time the process sees, and the game's frame time; the wall
# clock's steps showing in the probe's own readings prove the faking took hold.
# The sound stays on whatever device the machine has (none in CI): OpenAL Soft's own null and wave
# back ends pace their mixing by the wall clock, so under a stepped clock they stall or write an
# hour of sound at once, which is the library's behaviour, not the game's.
# Usage: clock_steps.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
exe=$1

faketime_lib=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -n 1 || true)
[ -n "$faketime_lib" ] || fail "libfaketime is not installed (tools/setup.sh installs faketime)"
offset=$(nm --defined-only "$exe" | awk '$3 == "_Z18ofGetLastFrameTimev" {print $1}')
[ -n "$offset" ] || fail "ofGetLastFrameTime is not in the executable's symbol table"
probe="$E2E_TMP/frameProbe.so"
cc -shared -fPIC -O2 -o "$probe" "$(dirname "$0")/lib/frameProbe.c" -ldl \
    || fail "cannot build the frame probe"

rc="$E2E_TMP/faketime.rc"
frames="$E2E_TMP/frames.txt"
echo "+0" >"$rc"

start_xserver
start_game "$exe" LD_PRELOAD="$probe:$faketime_lib" FAKETIME_TIMESTAMP_FILE="$rc" \
    FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_DONT_RESET=1 \
    FISHING_FRAME_PROBE="$frames" FISHING_FRAME_TIME_OFFSET="$offset"
wait_window
for i in $(seq 1 200); do
    [ -s "$frames" ] && break
    sleep 0.05
done
[ -s "$frames" ] || fail "no frame drawn within 10 s of the window"

sleep 3
echo "-60" >"$rc"
sleep 3
echo "+3600" >"$rc"
sleep 3
quit_game

python3 - "$frames" <<'PY' || fail "the game did not keep time through the clock steps"
import statistics, sys

rows = [tuple(float(v) for v in line.split()) for line in open(sys.argv[1]) if line.strip()]
# The wall clock's offset from the monotonic one, rounded to seconds, names the phase.
phases = {}
for mono, wall, frame_time in rows:
    step = round((wall - mono) / 1e9 - (rows[0][1] - rows[0][0]) / 1e9)
    phases.setdefault(step, []).append(frame_time)
print("frames per wall-clock step:", {k: len(v) for k, v in sorted(phases.items())})
failures = []
for step in (0, -60, 3600):
    if len(phases.get(step, [])) < 5:
        failures.append(f"fewer than 5 frames seen with the wall clock at {step:+d} s")
# The first frame's time is the first update's, taken before any frame was drawn; the next few
# include the driver compiling what the first frames draw, so nearness counts from the tenth.
times = [r[2] for r in rows[1:]]
steady = [r[2] for r in rows[10:]]
gaps = [(b[0] - a[0]) / 1e9 for a, b in zip(rows, rows[1:])]
longest = max(gaps)
median = statistics.median(steady)
print(f"{len(rows)} frames; frame time min {min(times):.4f} median {median:.4f} "
      f"max {max(steady):.4f} s; longest gap between swaps {longest:.3f} s")
if longest > 1.0:
    failures.append(f"the picture stopped for {longest:.1f} s")
if min(times) <= 0:
    failures.append(f"a frame time of {min(times)} s")
# Generous bounds for a loaded machine and the sanitizer build; a step hands a frame 60 s or an
# hour, or none at all.
if max(steady) > 1.0:
    failures.append(f"a frame time of {max(steady):.3f} s, far from the 1/60 s pacing")
if not 0.015 <= median <= 0.5:
    failures.append(f"the median frame time {median:.4f} s is not near the 1/60 s pacing")
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PY
echo "clock_steps: ok"
