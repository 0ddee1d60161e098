#!/usr/bin/env bash
# Held keys on a German layout, on a bare X server: w, a and d each held in turn, AltGr pressed
# under it, the letter let go, AltGr let go. With AltGr down the letter's release types another
# character (a as 230, d as 240) or none at all (w), and the window system's release names no
# held key; the boat must stop each time all the same.
# Usage: input_layout.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
exe=$1

start_xserver
setxkbmap -display "$DISPLAY" de || fail "cannot set the German layout (setxkbmap, from x11-xkb-utils)"
start_game "$exe" ALSOFT_DRIVERS=null
wait_window
enter_level

for key in w a d; do
    xdotool keydown "$key"
    sleep 0.5
    xdotool keydown ISO_Level3_Shift
    xdotool keyup "$key"
    xdotool keyup ISO_Level3_Shift
    still_after "altgr_$key" "$key was let go with AltGr down"
done

quit_game_clean
echo "input_layout: ok"
