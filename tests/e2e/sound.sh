#!/usr/bin/env bash
# The ambient sound: with OpenAL Soft's wave backend the game's output is recorded to a file,
# which must hold drips.ogg from the start and keep holding it after its first pass has ended.
# Usage: sound.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
exe=$1
drips="$(dirname "$exe")/drips.ogg"
[ -s "$drips" ] || fail "no drips.ogg beside the executable"

# The loop as mono float at the recording's rate, and how long one pass lasts.
sox "$drips" -r 44100 -c 1 -e floating-point -b 32 "$E2E_TMP/drips.wav"
length=$(soxi -D "$E2E_TMP/drips.wav")

cat >"$E2E_TMP/alsoft.conf" <<CONF
[general]
drivers = wave
channels = mono
sample-type = float32
frequency = 44100
[wave]
file = $E2E_TMP/out.wav
CONF

start_xserver
start_game "$exe" ALSOFT_CONF="$E2E_TMP/alsoft.conf" ALSOFT_DRIVERS=wave
wait_window
# One pass and a few seconds more, so the recording goes on well past the loop point. The
# recording starts when the sounds load, which on a loaded machine (or under the sanitizers) can
# be well after the window opens, so wait on the recording itself: mono float32 at 44100 Hz is
# 176400 bytes a second after its header. Give up after a minute.
want=$(awk -v l="$length" 'BEGIN {printf "%d", (l + 3.5) * 176400 + 4096}')
for i in $(seq 1 600); do
    size=$(stat -c %s "$E2E_TMP/out.wav" 2>/dev/null || echo 0)
    [ "$size" -ge "$want" ] && break
    sleep 0.1
done
quit_game

[ -s "$E2E_TMP/out.wav" ] || fail "nothing was recorded"
recorded=$(soxi -D "$E2E_TMP/out.wav" 2>/dev/null)
awk -v r="$recorded" -v l="$length" 'BEGIN {exit !(r > l + 2.5)}' ||
    fail "recorded ${recorded} s, expected more than one pass of ${length} s"

# The typing ticks of the first interlude are over after 54 characters at 20 a second, so from
# 3 s on the recording is the ambient loop alone; a second window lies past the first loop point.
library="$(dirname "$0")/lib"
lags=()
for from in 3.0 "$(awk -v l="$length" 'BEGIN {print l + 1}')"; do
    read -r lag match < <(python3 "$library/envelope.py" "$E2E_TMP/out.wav" "$E2E_TMP/drips.wav" "$from")
    awk -v m="$match" 'BEGIN {exit !(m > 0.9)}' ||
        fail "from ${from} s the recording does not follow drips.ogg (best match $match at lag $lag s)"
    echo "from ${from} s: drips.ogg found, lag $lag s, match $match"
    lags+=("$lag")
done
# The second window is the same playback one pass later: it loops, it was not started again.
awk -v a="${lags[0]}" -v b="${lags[1]}" -v l="$length" 'BEGIN {d = b - a - l; exit !(d < 0.05 && d > -0.05)}' ||
    fail "the second pass starts at ${lags[1]} s, not one loop after ${lags[0]} s"

# The level is the file's own: volume 1.
rms_rec=$(sox "$E2E_TMP/out.wav" -n trim 3 "$(awk -v l="$length" 'BEGIN {print l}')" stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
rms_ref=$(sox "$E2E_TMP/drips.wav" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
awk -v a="$rms_rec" -v b="$rms_ref" 'BEGIN {exit !(a > 0.7 * b && a < 1.4 * b)}' ||
    fail "recorded level $rms_rec, the loop's own is $rms_ref"
echo "sound: ok"
