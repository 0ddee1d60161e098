#!/usr/bin/env bash
# Input off the scripted paths, on a bare X server (no window manager, so the keyboard goes to
# the window under the pointer):
#   - wheel notches are not clicks: with the first interlude's text shown whole, a flick of the
#     wheel does not move on, and a click still does;
#   - a held steering key ends when it is let go with shift down (the release then carries the
#     capital letter), and when the pointer leaves the window while it is held;
#   - a held "f" is one toggle of full screen, however long the X server repeats it;
#   - thirty drags released outside the window leave nothing behind: escape, status 0 and, in
#     the sanitizer build, no report at exit.
# Usage: input_edges.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
exe=$1

start_xserver
start_game "$exe" ALSOFT_DRIVERS=null
wait_window
read -r x y w h < <(geometry)
cx=$((x + w / 2)) cy=$((y + h / 2))

# --- The wheel. One click shows the rest of row 1, as a later visit has it from the start.
xdotool mousemove "$cx" "$cy"
sleep 0.5
xdotool click 1
sleep 0.5
for notch in 4 5 4 5 6 7 4 5; do
    xdotool click "$notch"
    sleep 0.05
done
sleep 3
shot after_wheel
if analyse scanlines after_wheel; then
    fail "wheel notches moved on from the interlude"
fi

# The buttons still work: a click ends row 1, and row 2 fades in.
xdotool click 1
wait_level "a click after the wheel did not bring the level with the boat at the centre"

# --- Shift during a held key: w down, shift down, w up (freeglut says "W"), shift up.
xdotool keydown w
sleep 0.5
xdotool keydown shift
xdotool keyup w
xdotool keyup shift
still_after shift "w was let go with shift down"

# --- The pointer leaves while a key is held: the keyboard goes with it.
xdotool keydown d
sleep 0.5
xdotool mousemove $((x + w + 100)) "$cy"
still_after leaving "the pointer left the window with d held"
xdotool keyup d
xdotool mousemove "$cx" "$cy"

# --- A held f: one switch to full screen, not one per repeat of the X server.
xdotool keydown f
samples=""
for i in $(seq 1 20); do
    sleep 0.1
    samples="$samples $(geometry | tr ' ' ,)"
done
xdotool keyup f
full="0,0,$SCREEN_W,$SCREEN_H"
# The switch takes a frame or two to show; from the fourth sample on it must hold still.
set -- $samples
shift 3
for s in "$@"; do
    [ "$s" = "$full" ] || fail "a held f flickered: window geometries$samples"
done
send_key f
expect_geometry "$x $y $w $h" "after f again"

# Thirty drags released outside the window.
drag_out_and_release 30
quit_game_clean
echo "input_edges: ok"
