#!/usr/bin/env bash
# Every asset taken away in turn, then all of them at once, then all of them empty: the game
# still opens its window, composes its frames and ends with status 0 on escape. A missing line
# model goes unreported; every other missing file is named in the log.
# Usage: missing_assets.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
exe=$1
src=$(dirname "$exe")
for f in "${GAME_ASSETS[@]}"; do
    [ -e "$src/$f" ] || fail "$f is not beside the executable; nothing to take away"
done

start_xserver

# run_without LABEL: runs the copy in $dir for a second of frames and ends it.
run_copy() {
    local label=$1
    start_game "$dir/$(basename "$exe")"
    wait_window
    sleep 1.5
    kill -0 "$GAME_PID" 2>/dev/null || fail "$label: the game ended by itself"
    # The tint alone lights the picture, so a frame that was composed is never black. The window
    # opens before the resources load, and on a loaded machine the first frame may come late.
    local mean i
    for i in $(seq 1 20); do
        mean=$(window_mean)
        awk -v m="$mean" 'BEGIN {exit !(m > 0.03)}' && break
        sleep 0.25
    done
    awk -v m="$mean" 'BEGIN {exit !(m > 0.03)}' || fail "$label: the picture is black (mean $mean)"
    echo "$label: picture mean $mean"
    quit_game
}

for f in "${GAME_ASSETS[@]}"; do
    dir="$E2E_TMP/without-$f"
    copy_game "$exe" "$dir"
    rm "$dir/$f"
    run_copy "without $f"
    case $f in
    *.obj)
        if grep -q "$f" "$GAME_STDERR"; then fail "without $f: the missing line model was reported"; fi ;;
    *)
        grep -q "$f" "$GAME_STDERR" || fail "without $f: the log does not name it" ;;
    esac
    echo "without $f: ok"
done

dir="$E2E_TMP/without-all"
copy_game "$exe" "$dir"
for f in "${GAME_ASSETS[@]}"; do rm "$dir/$f"; done
run_copy "without any asset"
echo "without any asset: ok"

dir="$E2E_TMP/all-empty"
copy_game "$exe" "$dir"
for f in "${GAME_ASSETS[@]}"; do : >"$dir/$f"; done
run_copy "with every asset empty"
echo "with every asset empty: ok"
echo "missing_assets: ok"
