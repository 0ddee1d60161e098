#!/usr/bin/env bash
# Input off the scripted paths under a window manager (openbox), where the keyboard goes to the
# window the manager has focused:
#   - a steering key held while a click on another window takes the focus away ends there (no
#     release ever comes to the game), and steering works again once the game has it back;
#   - a steering key let go while the window switcher (alt-tab) has the keyboard grabbed ends
#     when the switcher lets go, and a new press steers again; the same for a key let go while
#     the window is dragged by its title bar;
#   - thirty drags released outside the window leave nothing behind: escape, status 0 and, in
#     the sanitizer build, no report at exit.
# Usage: input_managed.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
exe=$1

start_xserver
start_openbox
start_game "$exe" ALSOFT_DRIVERS=null
wait_window
read -r x y w h < <(geometry)
cx=$((x + w / 2)) cy=$((y + h / 2))

# Two clicks take row 1 away; row 2 fades in.
xdotool mousemove "$cx" "$cy"
sleep 0.5
enter_level

# Another client's window, away from the game's, to click on.
xmessage -geometry 200x80+1000+800 "elsewhere" 2>/dev/null &
other_pid=$!
other=""
for i in $(seq 1 100); do
    other=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1 || true)
    [ -n "$other" ] && break
    sleep 0.05
done
[ -n "$other" ] || fail "the other window did not appear"
xdotool windowactivate --sync "$GAME_WIN"

xdotool mousemove "$cx" "$cy"
xdotool keydown w
sleep 0.5
read -r ox oy ow oh < <(geometry "$other")
xdotool mousemove $((ox + ow / 2)) $((oy + oh / 2)) click 1
still_after away "a click elsewhere took the focus from a held w"
xdotool keyup w
kill "$other_pid" 2>/dev/null || true
wait "$other_pid" 2>/dev/null || true

# Back in the game, a held key steers again.
xdotool windowactivate --sync "$GAME_WIN"
xdotool mousemove "$cx" "$cy"
expect_steering a back "steering did not come back with the focus"

# --- Alt-tab under a held w: openbox's window switcher grabs the keyboard, so the game hears
# neither w nor alt let go; the switcher, with only the game to offer, settles back on it.
# The switcher is windows of openbox's own on the root, shown while alt is down.
root_windows() { xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | wc -l; }
until_root_windows() {
    local i
    for i in $(seq 1 100); do
        [ "$(root_windows)" "$1" "$2" ] && return 0
        sleep 0.05
    done
    fail "$3"
}
alone=$(root_windows)
xdotool keydown w
sleep 0.5
xdotool keydown alt key Tab
until_root_windows -gt "$alone" "the window switcher did not come up"
xdotool keyup w
xdotool keyup alt
until_root_windows -eq "$alone" "the window switcher stayed up after alt was let go"
still_after switcher "w was let go while the window switcher was up"
expect_steering w switched "a new press of w did not steer after the switcher"

# --- The same with the window dragged by its title bar (openbox grabs the keyboard for the
# move): w let go during the drag.
xdotool keydown w
sleep 0.5
xdotool mousemove "$cx" $((y - 8)) mousedown 1
until_moved() {
    local i
    for i in $(seq 1 100); do
        xdotool mousemove $((cx + i)) $((y - 8 + i))
        [ "$(geometry)" != "$x $y $w $h" ] && return 0
        sleep 0.05
    done
    fail "the title bar drag did not move the window"
}
until_moved
xdotool keyup w
xdotool mouseup 1
read -r x y w h < <(geometry)
cx=$((x + w / 2)) cy=$((y + h / 2))
xdotool mousemove "$cx" "$cy"
still_after dragged "w was let go while the window was dragged by its title bar"

# Thirty drags released outside the window.
drag_out_and_release 30
quit_game_clean
echo "input_managed: ok"
