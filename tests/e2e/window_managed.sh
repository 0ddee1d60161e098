#!/usr/bin/env bash
# Full screen under a real window manager (openbox), where the manager grants the switch and
# puts the window back itself: four times "f" must cover the screen exactly, and each return
# must bring the window back to the size and the place it had before the first, frame and all.
# The window is moved and resized first, so that coming back to the manager's own placement or
# to the game's first size would not pass.
# Usage: window_managed.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
exe=$1

start_xserver
start_openbox
start_game "$exe" ALSOFT_DRIVERS=null
wait_window

parent_of() {
    xwininfo -children -id "$1" | awk '/Parent window id:/ {print $4; exit}'
}

# The manager's frame around the window (its ancestor that is a child of the root): "x y width
# height" of it.
frame_geometry() {
    local frame=$GAME_WIN parent root
    root=$(printf '0x%x' "$(root_window)")
    parent=$(parent_of "$frame")
    while [ -n "$parent" ] && [ "$parent" != "$root" ]; do
        frame=$parent
        parent=$(parent_of "$frame")
    done
    geometry "$frame"
}

# The window and its frame as one line, to compare like with like.
placement() {
    echo "window $(geometry) frame $(frame_geometry)"
}

# Waits up to 5 s for the placement to read as given, then for it to stay so a while: a request
# of the game's arriving after the manager's restore would move it again.
expect_placement() {
    local want=$1 what=$2 got i
    for i in $(seq 1 100); do
        got=$(placement)
        [ "$got" = "$want" ] && break
        sleep 0.05
    done
    [ "$got" = "$want" ] || fail "$what: \"$got\", expected \"$want\""
    for i in $(seq 1 10); do
        sleep 0.05
        got=$(placement)
        [ "$got" = "$want" ] || fail "$what: moved on to \"$got\" after \"$want\""
    done
}

# Decorated and viewable before anything is measured.
for i in $(seq 1 100); do
    xprop -id "$GAME_WIN" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' &&
        xwininfo -id "$GAME_WIN" | grep -q 'IsViewable' && break
    sleep 0.05
done
xprop -id "$GAME_WIN" _NET_FRAME_EXTENTS | grep -q '=' || fail "openbox did not frame the window"

read -r x y w h < <(geometry)
[ "$w $h" = "450 550" ] || fail "window is ${w}x${h}, expected 450x550"

# Somewhere else and another size, as a player could leave it; whatever openbox made of the
# request is the place to come back to.
xdotool windowmove "$GAME_WIN" 130 90
xdotool windowsize "$GAME_WIN" 500 610
for i in $(seq 1 100); do
    read -r x y w h < <(geometry)
    [ "$w $h" = "500 610" ] && break
    sleep 0.05
done
[ "$w $h" = "500 610" ] || fail "openbox did not resize the window (${w}x${h})"
sleep 0.3
before=$(placement)
[ "$(geometry)" != "0 0 $SCREEN_W $SCREEN_H" ] || fail "the window starts out covering the screen"

for round in 1 2 3 4; do
    send_key f
    expect_placement "window 0 0 $SCREEN_W $SCREEN_H frame 0 0 $SCREEN_W $SCREEN_H" \
        "full screen, round $round"
    send_key f
    expect_placement "$before" "back from full screen, round $round"
done

quit_game
echo "window_managed: ok"
