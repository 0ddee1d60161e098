"""Checks on the game's pictures for the end-to-end scripts.

Usage: picture.py DIR CHECK NAME [OTHER]. NAME (and OTHER) name pictures saved by game.bash's
shot(): DIR/NAME.rgb with its size in DIR/NAME.size. Prints what it measured, then "ok" or
"FAILED", and exits 0 only when the check holds.
"""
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


# The sonar ring saturates stretches of line around the boat too, and a fish near the surface a
# few pixels of its own, so the boat is taken as the densest patch of saturated pixels: the
# 24-pixel square of 8-pixel cells that holds the most of them. Returns its centroid and how many
# saturated pixels the patch holds.
def boat_patch(data):
    cells = {}
    for x, y in brightest(data):
        cells.setdefault((x // 8, y // 8), []).append((x, y))
    if not cells:
        return None

    def block(c):
        return [p for i in (-1, 0, 1) for j in (-1, 0, 1)
                for p in cells.get((c[0] + i, c[1] + j), [])]

    patch = max((block(c) for c in cells), key=len)
    return centroid(patch), len(patch)


def boat_at(data):
    found = boat_patch(data)
    return None if found is None else found[0]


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
    # The boat's patch lies at the centre: how much else saturates (the sonar ring's stretch of
    # line, a fish) depends on when the picture falls, the boat's place does not.
    found = boat_patch(rgb)
    if found is None:
        print("no saturated pixels")
        ok = False
    else:
        (bx, by), size = found
        off = ((bx - w / 2) ** 2 + (by - h / 2) ** 2) ** 0.5
        print(f"boat patch of {size} saturated pixels at {bx:.0f}, {by:.0f}, {off:.0f} from the centre")
        ok = size >= 30 and off < 20
elif check == "steered":
    w2, h2, other = load(sys.argv[4])
    a, b = boat_at(other), boat_at(rgb)
    if a is None or b is None:
        print("no boat in one of the pictures")
        sys.exit(1)
    (ax, ay), (bx, by) = a, b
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
elif check == "still":
    # The boat in both pictures, in the same place to within a few pixels: the glow and the
    # flicker move the edge of its patch a little, a moving boat far more.
    w2, h2, other = load(sys.argv[4])
    a, b = boat_at(other), boat_at(rgb)
    if a is None or b is None:
        print("no boat in one of the pictures")
        sys.exit(1)
    moved = ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5
    print("boat from %.0f, %.0f to %.0f, %.0f (%.1f pixels)" % (a[0], a[1], b[0], b[1], moved))
    ok = moved < 6
else:
    print(f"no check named {check}")
    ok = False
print("ok" if ok else "FAILED")
sys.exit(0 if ok else 1)
