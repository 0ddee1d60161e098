#!/usr/bin/env bash
# Builds and runs every benchmark, then measures the real game: start to first frame, peak
# resident memory and the processor time the paced game takes while it sits in an interlude.
# Prints each benchmark's own report and then one table of the figures against their targets.
# The drawing benchmarks and the game run on Mesa's software rasteriser under Xvfb.
# Usage: tools/bench.sh [extra Google Benchmark flags]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
root=$PWD
build=$root/build
results=$build/bench-results
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFISHING_BENCHMARKS=ON >/dev/null
cmake --build build -j"$jobs"
cc -shared -fPIC -O2 -o "$build/firstFrameProbe.so" bench/firstFrameProbe.c -ldl
[ -n "${BENCH_GAME_ONLY:-}" ] || rm -rf "$results"
mkdir -p "$results"

# BENCH_GAME_ONLY=1 skips the benchmark programs and measures the game alone.
for source in bench/*Bench.cpp; do
    [ -z "${BENCH_GAME_ONLY:-}" ] || break
    name=$(basename "$source" .cpp)
    [ -x "$build/$name" ] || { echo "bench.sh: $name was not built" >&2; exit 1; }
    echo "=== $name"
    (cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" "./$name" \
        --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@")
done

echo "=== the game"
# One X server for the game runs: no window manager, the game's window is the only one.
xvfb-run -a -s "-screen 0 1280x1024x24" python3 - "$build/fishing-game" "$build/firstFrameProbe.so" \
    "$results/game.json" <<'PY'
import json, os, statistics, subprocess, sys, tempfile, time

exe, probe, out = sys.argv[1:4]
ticks = os.sysconf("SC_CLK_TCK")

def start(probe_file):
    env = dict(os.environ, LD_PRELOAD=probe, FISHING_PROBE_FILE=probe_file, ALSOFT_DRIVERS="null")
    began = time.time_ns()
    return began, subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def first_frame(probe_file, deadline):
    while time.time() < deadline:
        try:
            with open(probe_file) as f:
                for line in f:
                    key, value = line.split()
                    if key == "first":
                        return int(value)
        except (FileNotFoundError, ValueError):
            pass
        time.sleep(0.002)
    raise SystemExit("the game drew no frame within 20 s")

def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, stdout=subprocess.DEVNULL)

def window():
    info = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True).stdout
    root = str(int(info.split("Window id:")[1].split()[0], 16))
    for _ in range(200):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--name", ""],
                           capture_output=True, text=True)
        ids = [w for w in r.stdout.split() if w != root]
        if ids:
            return ids[0]
        time.sleep(0.05)
    raise SystemExit("no game window")

# Without a window manager, keys and clicks go to the window under the pointer.
def point_at_window():
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window()], capture_output=True,
                              text=True).stdout
    g = dict(line.split("=") for line in geometry.split())
    xdotool("mousemove", str(int(g["X"]) + int(g["WIDTH"]) // 2), str(int(g["Y"]) + int(g["HEIGHT"]) // 2))

def click_centre():
    point_at_window()
    xdotool("click", "1")

def cpu_seconds(pid, task=None):
    path = f"/proc/{pid}/stat" if task is None else f"/proc/{pid}/task/{task}/stat"
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks

def memory_mb(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key = line.split(":")[0]
            if key in ("VmHWM", "RssAnon", "RssFile"):
                values[key] = int(line.split()[1]) / 1024
    return values

def quit(process):
    point_at_window()
    xdotool("key", "Escape")
    try:
        status = process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        raise SystemExit("the game did not end on escape")
    if status != 0:
        raise SystemExit(f"the game ended with status {status}")

work = tempfile.mkdtemp()
starts = []
for run in range(7):
    probe_file = os.path.join(work, f"probe{run}")
    began, game = start(probe_file)
    starts.append((first_frame(probe_file, time.time() + 20) - began) / 1e6)
    window()
    quit(game)

# One long run: the first interlude's text is typed out within three seconds; the ten seconds
# after that are the game idling, paced at 60 frames a second. Two clicks then take it into the
# first level, whose fade-in and play add to the peak.
probe_file = os.path.join(work, "long")
began, game = start(probe_file)
first_frame(probe_file, time.time() + 20)
window()
time.sleep(4)
# The main thread (update, draw, the wait between frames) apart from the rasteriser's threads.
cpu_before, main_before, wall_before = cpu_seconds(game.pid), cpu_seconds(game.pid, game.pid), time.time()
time.sleep(10)
wall = time.time() - wall_before
idle_share = (cpu_seconds(game.pid) - cpu_before) / wall
idle_main_share = (cpu_seconds(game.pid, game.pid) - main_before) / wall
click_centre()
time.sleep(0.5)
click_centre()
time.sleep(8)
memory = memory_mb(game.pid)
quit(game)
with open(probe_file) as f:
    frames = [int(line.split()[1]) for line in f if line.startswith("frames")]
elapsed = (time.time_ns() - began) / 1e9

result = {
    "start_to_first_frame_ms": statistics.median(starts),
    "start_to_first_frame_all_ms": starts,
    "idle_interlude_core_share": idle_share,
    "idle_interlude_main_thread_core_share": idle_main_share,
    "peak_resident_mb": memory.get("VmHWM"),
    "resident_anonymous_mb": memory.get("RssAnon"),
    "resident_file_mb": memory.get("RssFile"),
    "frames_per_second": frames[0] / elapsed if frames else None,
}
with open(out, "w") as f:
    json.dump(result, f, indent=1)
print(json.dumps(result, indent=1))
PY

echo "=== figures against their targets ($(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
python3 - "$results" <<'PY'
import json, os, sys

results = sys.argv[1]

def load(name):
    path = os.path.join(results, name + ".json")
    return json.load(open(path)) if os.path.exists(path) else None

def bench_median(program, benchmark, field="real_time"):
    data = load(program)
    if data is None:
        return None
    def named(b):
        name = b.get("run_name", b["name"])
        return name == benchmark or name.startswith(benchmark + "/")
    rows = [b for b in data["benchmarks"] if named(b)]
    for b in rows:
        if b.get("aggregate_name") == "median":
            return b
    runs = sorted((b for b in rows if b.get("run_type") == "iteration"), key=lambda b: b[field])
    return runs[len(runs) // 2] if runs else None

def in_unit(b, unit):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}
    return b["real_time"] * scale[b["time_unit"]] / scale[unit]

rows = []
def row(what, value, unit, target, better="lower", note=""):
    if value is None:
        rows.append((what, "not measured", f"{target} {unit}", "?", note))
        return
    met = value <= target if better == "lower" else value >= target
    rows.append((what, f"{value:.3g} {unit}", f"{'<=' if better == 'lower' else '>='} {target} {unit}",
                 "met" if met else "MISSED", note))

def timed(program, benchmark, unit, target, what):
    b = bench_median(program, benchmark)
    row(what, in_unit(b, unit) if b else None, unit, target)
    return b

timed("levelBench", "BM_LevelUpdatePlaying", "us", 10, "Level::update, steady (median)")
timed("objectsBench", "BM_RodUpdate", "us", 3, "Rod::update, a fish on (median)")
timed("objectsBench", "BM_RodUpdateLineOut", "us", 3, "Rod::update, nothing on (median)")
timed("levelBench", "BM_LevelBegin", "ms", 5, "Level::begin (median)")
# Crafted sounds are refused, or stopped at the byte limit, within bounded time.
timed("soundBench", "BM_DecodeTenMinutesClaimedAt384k", "ms", 10,
      "241 KB of silence claiming 10 min at 384 kHz, refused")
timed("soundBench", "BM_DecodeSilencePastTheBytes", "ms", 3000,
      "10 min of 192 kHz silence claiming 1 s, stopped at the bytes")
empty = bench_median("frameBench", "BM_EmptyFrame")
for bench, target, what in (("BM_LevelFrame", 4, "level frame, composed and swapped (median)"),
                            ("BM_LongestInterludeFrame", 3, "longest interlude frame (median)")):
    b = timed("frameBench", bench, "ms", target, what)
    if b and empty:
        rows[-1] = rows[-1][:4] + (f"{in_unit(b, 'ms') / in_unit(empty, 'ms'):.1f} x the empty frame "
                                   f"({in_unit(empty, 'ms'):.2f} ms)",)
    if b and "allocations/frame" in b:
        row(what.replace(" (median)", "") + ": heap allocations", b["allocations/frame"], "per frame", 0)
# The same frames against the same GL work written without the kit, measured in turn.
for bench, target, what in (("BM_EmptyFrameVsFloor", 1.05, "empty frame, project / floor (median)"),
                            ("BM_LevelFrameVsFloor", 1.02, "level frame, project / floor (median)"),
                            ("BM_LongestInterludeFrameVsFloor", 1.02,
                             "longest interlude frame, project / floor (median)")):
    b = bench_median("frameBench", bench)
    row(what, b.get("project/floor") if b else None, "x", target,
        note=f"{b['project/floor']:.4f}: project {b['project_ms']:.3f} ms, floor {b['floor_ms']:.3f} ms"
        if b else "")
b = bench_median("levelBench", "BM_LevelUpdatePlaying")
if b and "allocations/frame" in b:
    row("Level::update, steady: heap allocations", b["allocations/frame"], "per frame", 0)
game = load("game") or {}
row("start to first frame (median of 7)", game.get("start_to_first_frame_ms"), "ms", 300)
row("peak resident memory", game.get("peak_resident_mb"), "MB", 80,
    note=f"at the end: {game.get('resident_anonymous_mb') or 0:.0f} MB anonymous, "
         f"{game.get('resident_file_mb') or 0:.0f} MB of mapped files (libraries)")
share = game.get("idle_interlude_core_share")
row("paced game idle in an interlude", None if share is None else share * 100, "% of a core", 10,
    note=f"the main thread {100 * (game.get('idle_interlude_main_thread_core_share') or 0):.0f} % of a core, "
         f"the rasteriser's threads the rest; "
         f"{game.get('frames_per_second') or 0:.0f} frames a second over the run")

width = [max(len(r[i]) for r in rows) for i in range(4)]
for r in rows:
    print("  ".join(r[i].ljust(width[i]) for i in range(4)) + ("  " + r[4] if r[4] else ""))

# Where the composition's own time goes: the floor's frames with every stage waited for.
stages = ("clear", "fish", "terrain", "boat_and_line", "text", "resolve", "glow", "tint",
          "tint_resolve", "screen_scene", "screen_glow", "swap")
for bench, what in (("BM_EmptyFloorStages", "empty"), ("BM_LevelFloorStages", "level"),
                    ("BM_LongestInterludeFloorStages", "longest interlude")):
    b = bench_median("frameBench", bench)
    if b:
        print(f"the floor's {what} frame, stage by stage (ms, each waited for): " +
              ", ".join(f"{k} {b[k + '_ms']:.2f}" for k in stages if k + "_ms" in b))
PY
