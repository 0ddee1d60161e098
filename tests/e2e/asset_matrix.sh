#!/usr/bin/env bash
# Every asset file broken in every way a player's copy can break it: missing, truncated to half,
# replaced by garbage of the same length (at least a kilobyte), and empty; then all of them
# missing at once; and, as the control that shows the checks can fail, nothing broken. Each case
# runs the real executable from a copy of its directory on an X server of its own for ten
# seconds at its own 60 frames a second: the first interlude, two clicks into the first level, a
# cast and a reel, then escape.
# It must stay alive, show a picture, move on at the clicks and end with status 0, with nothing
# from the sanitizers on its error output, and it must show the fallback its resources promise:
#   - the font unusable: the interlude shows no text, and the clicks still take it to the level;
#   - the screen program's fragment stage unusable: no screen effect, so the corners of the
#     window show the tint where the curved glass would leave them black;
#   - every asset missing: all of the above, and not a sample of sound.
# A truncated file may still hold a usable part (half a sound, half a model); it only has to run.
# The cases run in parallel; the whole matrix takes a minute or two.
# Usage: asset_matrix.sh EXECUTABLE SOURCE_DIR
set -euo pipefail

lib="$(cd "$(dirname "$0")" && pwd)/lib/game.bash"

if [ "${1:-}" = "--case" ]; then
    exe=$2 asset=$3 mode=$4
    source "$lib"
    src=$(dirname "$exe")
    dir="$E2E_TMP/game"
    copy_game "$exe" "$dir"

    break_file() {
        local f="$dir/$1"
        case $mode in
        missing) rm -f "$f" ;;
        empty) : >"$f" ;;
        truncated) head -c "$(($(stat -c %s "$src/$1") / 2))" "$src/$1" >"$f" ;;
        garbage)
            python3 - "$f" "$(stat -c %s "$src/$1")" "$1" <<'PY'
import random, sys
path, size, name = sys.argv[1], max(int(sys.argv[2]), 1024), sys.argv[3]
random.seed(name)
with open(path, "wb") as out:
    out.write(bytes(random.getrandbits(8) for _ in range(size)))
PY
            ;;
        esac
    }
    if [ "$asset" = all ]; then
        for f in "${GAME_ASSETS[@]}"; do break_file "$f"; done
    elif [ "$asset" != none ]; then
        break_file "$asset"
    fi

    # The sound goes to a file (OpenAL Soft's wave back end), so silence can be checked.
    cat >"$E2E_TMP/alsoft.conf" <<CONF
[general]
drivers = wave
channels = mono
sample-type = float32
frequency = 44100
[wave]
file = $E2E_TMP/out.wav
CONF

    # Brightness of a part of the window: the share of pixels brighter than 40 % grey, or the
    # mean grey, of a screenshot.
    bright_share() { convert "$1" -crop "$2" +repage -colorspace Gray -threshold 40% -format '%[fx:mean]' info:; }
    mean_grey() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
    above() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b)}'; }
    # A failing case leaves its screenshots beside its log.
    keep_shots() { [ -n "${SHOTS_DIR:-}" ] && cp "$E2E_TMP"/*.png "$SHOTS_DIR/" 2>/dev/null || true; }
    trap 'status=$?; [ $status -ne 0 ] && keep_shots; e2e_cleanup; exit $status' EXIT
    shot() {
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended by itself"
        import -window "$GAME_WIN" "$E2E_TMP/$1.png"
    }

    start_xserver
    # Two rasteriser threads each: the cases run side by side.
    start_game "$dir/$(basename "$exe")" ALSOFT_CONF="$E2E_TMP/alsoft.conf" LP_NUM_THREADS=2
    wait_window
    read -r _ _ w h < <(geometry)

    # The window opens before the resources load; the first composed frame follows them. The
    # tint alone lights a composed frame.
    for i in $(seq 1 40); do
        shot interlude
        above "$(mean_grey "$E2E_TMP/interlude.png" "${w}x${h}+0+0")" 0.03 && break
        sleep 0.25
    done
    above "$(mean_grey "$E2E_TMP/interlude.png" "${w}x${h}+0+0")" 0.03 || fail "the picture stays black"
    textbox="$((w / 2))x$((h / 4))+20+20"
    font_broken=no
    case "$asset:$mode" in
    hyperspace.ttf:missing | hyperspace.ttf:empty | hyperspace.ttf:garbage | all:*) font_broken=yes ;;
    esac
    if [ $font_broken = yes ]; then
        # A second types twenty characters, more than the first line. (The whole text takes
        # under three, and a click after that would move on instead of showing it all.)
        sleep 1
        shot interlude
        text=$(bright_share "$E2E_TMP/interlude.png" "$textbox")
        [ "$text" = 0 ] || fail "text is shown without a usable font (bright share $text)"
    elif [ "$asset" != hyperspace.ttf ]; then
        for i in $(seq 1 20); do
            sleep 0.25
            shot interlude
            text=$(bright_share "$E2E_TMP/interlude.png" "$textbox")
            above "$text" 0.01 && break
        done
        above "$text" 0.01 || fail "the interlude shows no text (bright share $text)"
    else
        sleep 1
    fi

    click
    sleep 0.5
    click
    # The level's scan lines rise with its two-second fade-in and then fill the lower part of
    # the picture, where the first interlude has nothing. A loaded machine may take longer.
    lower="$((w - 40))x$((h / 4))+20+$((h * 5 / 8))"
    before=$(bright_share "$E2E_TMP/interlude.png" "$lower")
    above 0.005 "$before" || fail "the interlude lights the lower part (bright share $before)"
    for i in $(seq 1 16); do
        sleep 0.5
        shot level
        # Every one is kept for a failing case: what came between the clicks and the last one.
        cp "$E2E_TMP/level.png" "$E2E_TMP/level.$i.png"
        after=$(bright_share "$E2E_TMP/level.png" "$lower")
        above "$after" 0.02 && break
    done
    above "$after" 0.02 || fail "the clicks did not bring the level (bright share $after below)"

    crt_broken=no
    case "$asset:$mode" in
    crt.frag:* | all:*) crt_broken=yes ;;
    esac
    corner=$(mean_grey "$E2E_TMP/level.png" "6x6+0+$((h - 6))")
    if [ $crt_broken = yes ]; then
        above "$corner" 0.06 || fail "the screen effect is still there (corner grey $corner)"
    elif [ "$asset" != crt.vert ]; then
        above 0.03 "$corner" || fail "no screen effect (corner grey $corner)"
    fi

    # Cast, reel a while, let go, and reel again.
    read -r x y _ _ < <(geometry)
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    sleep 1
    xdotool mousedown 1
    sleep 1
    xdotool mouseup 1
    sleep 0.5
    xdotool mousedown 1
    sleep 0.5
    xdotool mouseup 1
    sleep 1
    shot late
    above "$(mean_grey "$E2E_TMP/late.png" "${w}x${h}+0+0")" 0.03 || fail "the level's picture went black"
    quit_game

    if grep -Eq 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$GAME_STDERR"; then
        fail "the sanitizers reported"
    fi
    # The output opens with the first sound that loads: without any, there is none to record.
    if [ "$asset" = all ]; then
        if [ -e "$E2E_TMP/out.wav" ]; then
            peak=$(sox "$E2E_TMP/out.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
            above 1e-9 "$peak" || fail "sound without any sound file (peak $peak)"
        fi
    else
        [ -s "$E2E_TMP/out.wav" ] || fail "no sound output was opened"
        peak=$(sox "$E2E_TMP/out.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
        above "$peak" 0.001 || fail "the other sounds are silent too (peak $peak)"
    fi
    exit 0
fi

exe=$(realpath "$1")
src=$(dirname "$exe")
source "$lib"
for f in "${GAME_ASSETS[@]}"; do
    [ -e "$src/$f" ] || fail "$f is not beside the executable; nothing to break"
done

cases=("none none" "all missing")
for f in "${GAME_ASSETS[@]}"; do
    for mode in missing truncated garbage empty; do
        cases+=("$f $mode")
    done
done

logs="$E2E_TMP/logs"
mkdir -p "$logs"
jobs=$(( $(nproc) > 2 ? $(nproc) : 2 ))
printf '%s\n' "${cases[@]}" | xargs -P "$jobs" -L 1 bash -c '
    log="$1/$3.$4.log"
    mkdir -p "$1/$3.$4"
    if SHOTS_DIR="$1/$3.$4" timeout 120 bash "$0" --case "$2" "$3" "$4" >"$log" 2>&1; then
        echo "ok    $3 $4"
    else
        echo "FAIL  $3 $4: $(grep -m1 "^FAIL" "$log" || tail -n 1 "$log")"
    fi
' "$0" "$logs" "$exe" | sort -k2 | tee "$E2E_TMP/results"

failed=$(grep -c '^FAIL' "$E2E_TMP/results" || true)
echo "asset_matrix: ${#cases[@]} cases, $failed failed"
if [ "$failed" -ne 0 ]; then
    # The failing cases' logs and screenshots outlive the run: the shared clean-up keeps them in
    # the build tree.
    for log in "$logs"/*.log; do
        if grep -q '^FAIL' "$log"; then
            echo "--- $(basename "$log" .log) ---"
            cat "$log"
        fi
    done
    exit 1
fi
