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

# shot NAME: the window's picture as NAME.png and as raw RGB bytes for analyse().
shot() {
    import -window "$GAME_WIN" "$E2E_TMP/$1.png"
    convert "$E2E_TMP/$1.png" -depth 8 "rgb:$E2E_TMP/$1.rgb"
    identify -format '%w %h' "$E2E_TMP/$1.png" >"$E2E_TMP/$1.size"
}

# analyse CHECK NAME [OTHER]: runs one picture check, printing what it measured; fails the
# script when the check does not hold.
analyse() {
    python3 - "$E2E_TMP" "$@" <<'PY'
import sys

tmp, check, name = sys.argv[1], sys.argv[2], sys.argv[3]


def load(n):
    w, h = map(int, open(f"{tmp}/{n}.size").read().split())
    return w, h, open(f"{tmp}/{n}.rgb", "rb").read()


w, h, rgb = load(name)


def gray(data, x, y):
    i = (y * w + x) * 3
    return (data[i] + data[i + 1] + data[i + 2]) // 3


LIT = 100   # above the constant tint and the glow around the lines


def runs(data, x, y0, y1):
    """Separate lit stretches met going down column x from y0 to y1."""
    count, inside = 0, False
    for y in range(y0, y1):
        lit = gray(data, x, y) > LIT
        if lit and not inside:
            count += 1
        inside = lit
    return count


# The boat glows brightest: its lines lie close and cross, so its pixels saturate; the scan
# lines alone never do.
def brightest(data):
    points = []
    for y in range(h):
        for x in range(w):
            i = (y * w + x) * 3
            if min(data[i], data[i + 1], data[i + 2]) > 240:
                points.append((x, y))
    return points


def centroid(points):
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))


ok = True
if check == "scanlines":
    # Scan lines lie some 8 pixels apart down any column: many separate lines in every quarter
    # of the window, where an interlude's text leaves most of them empty.
    for fx in (0.2, 0.4, 0.6, 0.8):
        x = int(w * fx)
        for (a, b) in ((0.08, 0.45), (0.55, 0.92)):
            n = runs(rgb, x, int(h * a), int(h * b))
            print(f"column {x}, rows {int(h * a)} to {int(h * b)}: {n} lines")
            ok = ok and n >= 12
elif check == "boat":
    points = brightest(rgb)
    cx, cy = w / 2, h / 2
    near = [p for p in points if (p[0] - cx) ** 2 + (p[1] - cy) ** 2 < 40 ** 2]
    print(f"{len(points)} saturated pixels, {len(near)} of them within 40 of the centre")
    if points:
        print("centroid %.0f, %.0f" % centroid(points))
    ok = len(near) >= 30 and len(near) >= 0.7 * len(points)
elif check == "steered":
    w2, h2, other = load(sys.argv[4])
    a, b = brightest(other), brightest(rgb)
    if not a or not b:
        print("no boat in one of the pictures")
        sys.exit(1)
    (ax, ay), (bx, by) = centroid(a), centroid(b)
    moved = ((ax - bx) ** 2 + (ay - by) ** 2) ** 0.5
    # The view kept still: away from the boat, nearly every lit pixel of either picture has a
    # lit pixel at or next to the same place in the other (the flicker, the glow and the sonar
    # ring move the edges of the lines a little, the fish swim). The camera only ever jumps by
    # half a view, and a view moved by that matches some 60 % of its lines by chance.
    def lit_mask(data):
        return [[gray(data, x, y) > LIT for x in range(w)] for y in range(h)]

    ma, mb = lit_mask(other), lit_mask(rgb)

    def matched(m1, m2):
        hit = total = 0
        for y in range(2, h - 2, 2):
            for x in range(2, w - 2, 2):
                if min((x - ax) ** 2 + (y - ay) ** 2, (x - bx) ** 2 + (y - by) ** 2) < 60 ** 2:
                    continue
                if m1[y][x]:
                    total += 1
                    hit += any(m2[y + j][x + i] for i in (-1, 0, 1) for j in (-1, 0, 1))
        return hit / max(total, 1)

    fa, fb = matched(ma, mb), matched(mb, ma)
    print("boat from %.0f, %.0f to %.0f, %.0f (%.0f pixels); lines matched %.3f and %.3f"
          % (ax, ay, bx, by, moved, fa, fb))
    ok = moved > 15 and fa >= 0.85 and fb >= 0.85
print("ok" if ok else "FAILED")
sys.exit(0 if ok else 1)
PY
}

# Row 1 types its 54 characters in under three seconds.
sleep 3
shot interlude
if analyse scanlines interlude >/dev/null; then
    fail "the interlude's picture passes for scan lines: the check tells nothing"
fi

# The first click finishes the shown text; a second, should the first only have shown it,
# finishes it then, or falls on the level's fade-in, which does not hear the mouse.
click
sleep 0.3
click
# Two seconds of fade-in, and a little more.
sleep 3
shot level
analyse scanlines level || fail "row 2 does not show the terrain's scan lines"
analyse boat level || fail "the boat is not at the centre of the picture"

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
