#!/usr/bin/env bash
# The first fishing level on the real executable: two clicks take the first interlude (row 1)
# away, and once row 2 has faded in, its picture is the terrain's scan lines over the whole
# window with the boat at the centre. Holding "w" then steers the boat off the centre while the
# view stays where it is; escape ends the game with status 0.
# With FISHING_SCREENSHOTS set to a directory, the interlude's and the level's pictures are saved
# there as interlude.png and level.png (the README's pictures come from docs/images).
# Usage: level.sh EXECUTABLE SOURCE_DIR
source "$(dirname "$0")/lib/game.bash"
exe=$1

start_xserver
start_game "$exe" ALSOFT_DRIVERS=null
wait_window

# Row 1 types its 54 characters in under three seconds.
sleep 3
shot interlude
if analyse scanlines interlude >/dev/null; then
    fail "the interlude's picture passes for scan lines: the check tells nothing"
fi

# The first click finishes the shown text; a second, should the first only have shown it,
# finishes it then, or falls on the level's fade-in, which does not hear the mouse. Row 2 then
# shows the terrain's scan lines with the boat at the centre.
enter_level

# Up, held: the boat turns and moves off the centre; within the middle of the view the camera
# stays put.
read -r x y w h < <(geometry)
xdotool mousemove $((x + w / 2)) $((y + h / 2))
xdotool keydown w
sleep 0.6
xdotool keyup w
sleep 1.5
shot steered
analyse steered steered level || fail "the boat did not answer the steering key"

if [ -n "${FISHING_SCREENSHOTS:-}" ]; then
    mkdir -p "$FISHING_SCREENSHOTS"
    cp "$E2E_TMP/interlude.png" "$FISHING_SCREENSHOTS/interlude.png"
    cp "$E2E_TMP/level.png" "$FISHING_SCREENSHOTS/level.png"
    echo "screenshots saved in $FISHING_SCREENSHOTS"
fi

quit_game
echo "level: ok"
