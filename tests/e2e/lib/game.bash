# Shared helpers of the end-to-end scripts: a private X server, starting the game, finding its
# window, sending keys and ending it.
#
# Every script gets its own X server, even though ctest already runs under one: full screen,
# keyboard focus and window lookups would otherwise meet the windows of tests running in
# parallel on the same display.

set -euo pipefail

E2E_TMP=$(mktemp -d /tmp/fishing-e2e.XXXXXX)
E2E_XVFB_PID=""
E2E_WM_PID=""
GAME_PID=""
GAME_WIN=""

# A failing script leaves what it gathered (logs, screenshots, recordings) in the build tree
# beside the executable it was given, never in the working directory.
E2E_FAILURES=""
if [ -f "${1:-}" ]; then
    E2E_FAILURES="$(cd "$(dirname "$1")" && pwd)/e2e-failures/$(basename "$0" .sh)"
fi

e2e_cleanup() {
    local status=$?
    if [ "$status" -ne 0 ] && [ -n "$E2E_FAILURES" ]; then
        rm -rf "$E2E_FAILURES"
        mkdir -p "$(dirname "$E2E_FAILURES")"
        cp -r "$E2E_TMP" "$E2E_FAILURES" 2>/dev/null || true
        echo "what the failing run gathered: $E2E_FAILURES" >&2
    fi
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_WM_PID" ]; then
        kill "$E2E_WM_PID" 2>/dev/null || true
        wait "$E2E_WM_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -n "${GAME_STDERR:-}" ] && [ -s "$GAME_STDERR" ]; then
        echo "--- game stderr (last lines) ---" >&2
        tail -n 20 "$GAME_STDERR" >&2
    fi
    exit 1
}

# Xvfb picks a free display number itself and writes it to the given descriptor. -noreset keeps
# it from restarting (and refusing connections for a moment) each time the game exits.
start_xserver() {
    local fifo="$E2E_TMP/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo.txt" 2>"$E2E_TMP/xvfb.log" &
    E2E_XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
        if [ -s "$fifo.txt" ]; then
            break
        fi
        sleep 0.05
    done
    [ -s "$fifo.txt" ] || fail "Xvfb did not start"
    export DISPLAY=":$(tr -d '[:space:]' <"$fifo.txt")"
    SCREEN_W=1280
    SCREEN_H=1024
}

# Openbox on the private server, with the system's settings only (nothing from the home
# directory). It is running once it has announced itself on the root window.
start_openbox() {
    XDG_CONFIG_HOME="$E2E_TMP/config" openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    local i
    for i in $(seq 1 200); do
        kill -0 "$E2E_WM_PID" 2>/dev/null || fail "openbox ended at start: $(tail -n 3 "$E2E_TMP/openbox.log")"
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id # 0x'; then
            return 0
        fi
        sleep 0.05
    done
    fail "openbox did not start within 10 s"
}

root_window() {
    printf '%d' "$(xwininfo -root | awk '/Window id:/ {print $4; exit}')"
}

# start_game EXECUTABLE [VAR=value ...]: runs it in the background, stderr kept for checks.
start_game() {
    local exe=$1
    shift
    GAME_STDERR="$E2E_TMP/stderr.$RANDOM"
    env "$@" "$exe" 2>"$GAME_STDERR" >/dev/null &
    GAME_PID=$!
}

# The game's window is the one mapped child of the root (the server is ours alone); under a
# window manager, that child is the manager's frame, and the window is the one it manages.
game_window() {
    if [ -n "$E2E_WM_PID" ]; then
        xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p' |
            xargs -r printf '%d\n'
    else
        xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null | grep -vx "$(root_window)" |
            head -n 1
    fi
}

wait_window() {
    local i w
    for i in $(seq 1 200); do
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared"
        w=$(game_window || true)
        if [ -n "$w" ]; then
            GAME_WIN=$w
            return 0
        fi
        sleep 0.05
    done
    fail "no window after 10 s"
}

# Prints "x y width height" of the game's window (or of the window given).
geometry() {
    xwininfo -id "${1:-$GAME_WIN}" | awk '
        /Absolute upper-left X:/ {x = $4}
        /Absolute upper-left Y:/ {y = $4}
        /Width:/ {w = $2}
        /Height:/ {h = $2}
        END {print x, y, w, h}'
}

# Waits up to 5 s for the window to reach "x y width height".
expect_geometry() {
    local want=$1 what=$2 got i
    for i in $(seq 1 100); do
        got=$(geometry)
        [ "$got" = "$want" ] && return 0
        sleep 0.05
    done
    fail "$what: window at \"$got\", expected \"$want\""
}

# Keys go to the window under the pointer (no window manager), so point at it first.
send_key() {
    local x y w h
    read -r x y w h < <(geometry)
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
    xdotool key "$1"
}

click() {
    local x y w h
    read -r x y w h < <(geometry)
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
    xdotool click 1
}

# Escape ends the game; it must do so within 5 s and with status 0.
quit_game() {
    send_key Escape
    local i status
    for i in $(seq 1 100); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        fail "still running 5 s after escape"
    fi
    status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    # In the sanitizer build the leak check at exit stops every thread to scan memory; now and then
    # its own tracer crashes on a driver or sound thread that is exiting at that moment. That is
    # the tool failing, not a leak found: it is let pass only when nothing else was reported.
    if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$GAME_STDERR" \
        && ! grep -qE "ERROR: (LeakSanitizer|AddressSanitizer)|runtime error:" "$GAME_STDERR"; then
        echo "note: the leak checker itself failed at exit; no fault was reported" >&2
        status=0
    fi
    [ "$status" -eq 0 ] || fail "exit status $status after escape"
}

# Mean brightness (0 to 1) of the window's picture as the X server holds it.
window_mean() {
    import -window "$GAME_WIN" "$E2E_TMP/shot.png"
    convert "$E2E_TMP/shot.png" -colorspace Gray -format '%[fx:mean]' info:
}

# A copy of the executable and its assets in a directory of its own, to take files away from.
copy_game() {
    local exe=$1 dir=$2
    mkdir -p "$dir"
    cp "$exe" "$dir/"
    local src asset
    src=$(dirname "$exe")
    for asset in "${GAME_ASSETS[@]}"; do
        if [ -e "$src/$asset" ]; then
            cp "$src/$asset" "$dir/"
        fi
    done
}

GAME_ASSETS=(boat.obj fish.obj
    blurHorizontal.vert blurVertical.vert blur.frag crt.vert crt.frag sonar.vert sonar.frag
    hyperspace.ttf
    cursor.ogg drips.ogg reel.ogg sonar.ogg swish.ogg)

# shot NAME: the window's picture as NAME.png and as raw RGB bytes for analyse().
shot() {
    import -window "$GAME_WIN" "$E2E_TMP/$1.png"
    convert "$E2E_TMP/$1.png" -depth 8 "rgb:$E2E_TMP/$1.rgb"
    identify -format '%w %h' "$E2E_TMP/$1.png" >"$E2E_TMP/$1.size"
}

# analyse CHECK NAME [OTHER]: runs one check of lib/picture.py on pictures taken by shot(),
# printing what it measured; returns non-zero when the check does not hold.
analyse() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/picture.py" "$E2E_TMP" "$@"
}

# still_after NAME WHAT: the boat has stopped once the drift of the last thrust has died away
# (pictures NAME.a and NAME.b, a second and a half apart).
still_after() {
    sleep 2.5
    shot "$1.a"
    sleep 1.5
    shot "$1.b"
    analyse still "$1.b" "$1.a" || fail "the boat still moves after $2"
}

# expect_steering KEY NAME WHAT: KEY held for 0.6 s moves the boat (or the view jumps after it),
# between pictures NAME.a and NAME.b.
expect_steering() {
    shot "$2.a"
    xdotool keydown "$1"
    sleep 0.6
    xdotool keyup "$1"
    sleep 1.5
    shot "$2.b"
    if analyse still "$2.b" "$2.a"; then
        fail "$3"
    fi
}

# drag_out_and_release COUNT: drags that start at the window's centre and are let go outside it.
drag_out_and_release() {
    local x y w h cx cy i
    read -r x y w h < <(geometry)
    cx=$((x + w / 2)) cy=$((y + h / 2))
    for i in $(seq 1 "$1"); do
        xdotool mousemove "$cx" "$cy" mousedown 1
        xdotool mousemove $((cx + 20)) $((cy + 10))
        xdotool mousemove $((x + w + 60)) $((cy + 40))
        xdotool mouseup 1
    done
    xdotool mousemove "$cx" "$cy"
    sleep 0.5
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the drags"
}

# quit_game, and nothing from the sanitizers on the game's error output.
quit_game_clean() {
    quit_game
    if grep -qE "ERROR: (LeakSanitizer|AddressSanitizer)|runtime error:" "$GAME_STDERR"; then
        fail "the sanitizers reported at exit"
    fi
}

# wait_level WHAT: waits up to 20 s for row 2's picture, the terrain's scan lines with the boat
# at the centre, as level.png (the sonar ring passing the boat can hide it for a moment).
wait_level() {
    local i
    for i in $(seq 1 40); do
        sleep 0.5
        shot level
        if analyse scanlines level >/dev/null && analyse boat level >/dev/null; then
            return 0
        fi
    done
    analyse scanlines level || true
    analyse boat level || true
    fail "$1"
}

# enter_level: two clicks take row 1 away (the first finishes its text, the second, should the
# first only have shown it, finishes it then), and the level comes.
enter_level() {
    click
    sleep 0.3
    click
    wait_level "the level did not come after two clicks"
}
