#!/usr/bin/env bash
# The window: 450 x 550 with an empty title; "f" toggles full screen and back to the window at
# its former place; shift-f does nothing; escape ends the program with status 0.
# Usage: window.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
exe=$1

start_xserver
start_game "$exe"
wait_window

read -r x y w h < <(geometry)
[ "$w $h" = "450 550" ] || fail "window is ${w}x${h}, expected 450x550"
xprop -id "$GAME_WIN" WM_NAME | grep -q '^WM_NAME' || fail "the window has no title set"
title=$(xdotool getwindowname "$GAME_WIN")
[ -z "$title" ] || fail "title is \"$title\", expected empty"

# Somewhere other than the corner, so that coming back to it means something.
xdotool windowmove "$GAME_WIN" 100 80
expect_geometry "100 80 450 550" "after moving"

send_key f
expect_geometry "0 0 $SCREEN_W $SCREEN_H" "after f"
send_key f
expect_geometry "100 80 450 550" "after f again"

send_key shift+f
sleep 0.5
expect_geometry "100 80 450 550" "after shift-f"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after shift-f"

quit_game
echo "window: ok"
