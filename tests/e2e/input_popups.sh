#!/usr/bin/env bash
# Another program's popups coming and going under the pointer while a key is held, on a bare X
# server (the keyboard goes to the window under the pointer): the window's keyboard watch names
# the windows on the way to the pointer, and one of them is often gone by its next request. The
# game must run on through ten seconds of that and end on escape with status 0.
# Usage: input_popups.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
exe=$1

popups="$E2E_TMP/popups"
cc -O2 -o "$popups" "$(dirname "$0")/lib/popups.c" -lX11 || fail "cannot build the popup client"

start_xserver
start_game "$exe" ALSOFT_DRIVERS=null
wait_window
enter_level

xdotool keydown d
"$popups" 10 >"$E2E_TMP/popups.count" || fail "the popup client failed"
xdotool keyup d
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while popups came and went ($(cat "$E2E_TMP/popups.count") shown)"
echo "popups shown: $(cat "$E2E_TMP/popups.count")"
quit_game_clean
echo "input_popups: ok"
