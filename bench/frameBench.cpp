// Whole frames as the runner plays them, unpaced, on whatever GL the display offers (Mesa's
// software rasteriser under Xvfb): the update, the scene's draw, the glow and screen passes of the
// composition and the buffer swap, waited for with glFinish so the rasteriser's threads count.
//   - BM_EmptyFrame: a clear and a swap, the floor every frame stands on;
//   - BM_LevelFrame: a level playing with its line out and sixteen fish (target: median 4 ms);
//   - BM_LongestInterludeFrame: the longest text wholly shown (target: median 3 ms).
// tools/bench.sh reports each frame's median also as a ratio to the empty frame's of the same run.
// "allocations/frame" counts every global operator new in the timed frames.
//
// The *VsFloor benchmarks set each of those frames beside the same GL work written without the
// kit (bench/floor/FloorFrame), in the same window and context: blocks of project frames and
// blocks of floor frames in turn, every frame timed on its own. "project_ms" and "floor_ms" are
// the medians of each, "project/floor" their ratio (targets: 1.05 for the empty frame, 1.02 for
// the level and the interlude); "*_main_cpu_ms" the main thread's processor time in a frame.
//
// The *FloorStages benchmarks draw the floor's frames with every stage waited for, and report
// each stage's mean wall time ("clear_ms", "terrain_ms", "glow_ms", ...): where the composition's
// own cost lies, stage by stage.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <algorithm>
#include <ctime>

#include "floor/FloorCapture.h"
#include "floor/FloorFrame.h"
#include "floor/ProjectFrames.h"
#include "ofAppRunner.h"
#include "ofClock.h"
#include "scenes/Introspection.h"
#include "scenes/Level.h"
#include "support/AllocationCounter.h"
#include "support/GlContext.h"

namespace {

using ProjectFrames::kFrame;

bool haveDisplay(benchmark::State& state) {
    if (!GlContext::ensure()) {
        state.SkipWithError("no display: run under xvfb-run");
        return false;
    }
    return true;
}

bool haveFloor(benchmark::State& state) {
    static const bool made = floorInit(ofGetWidth(), ofGetHeight());
    if (!made) state.SkipWithError("the floor's programs or buffers could not be made");
    return made;
}

// Frames as the runner steps them, timed and counted for allocations.
void runFrames(benchmark::State& state) {
    ofAppStep(kFrame);
    glFinish();
    long allocations = 0;
    for (auto _ : state) {
        ofClock::advance(kFrame);
        const long before = AllocationCounter::count();
        ofAppStep(kFrame);
        allocations += AllocationCounter::count() - before;
        glFinish();
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// ---------------------------------------------------------------------------------------------
// Project against floor

// Short blocks, so a change in the machine's load falls on both sides alike.
const int kBlock = 4;             // frames of one side before the other's turn
const int kMaxFrames = 8192;

// Each frame's wall time to its finish, and the main thread's processor time in it: the kit's
// own work is done there, the rasteriser's threads fill the triangles and lines.
struct Times {
    double wall[kMaxFrames];
    double cpu[kMaxFrames];
    int count;
};

Times projectTimes, floorTimes;

double wallMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

double threadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

void projectFrame(const void*) {
    ofClock::advance(kFrame);
    ofAppStep(kFrame);
}

// One block of frames of one side, each timed to its finish.
void timeBlock(Times& times, void (*frame)(const void*), const void* input) {
    for (int i = 0; i < kBlock && times.count < kMaxFrames; i++) {
        const double wall = wallMs();
        const double cpu = threadCpuMs();
        frame(input);
        glFinish();
        times.cpu[times.count] = threadCpuMs() - cpu;
        times.wall[times.count++] = wallMs() - wall;
    }
}

double median(double* values, int count) {
    if (count == 0) return 0;
    double* middle = values + count / 2;
    std::nth_element(values, middle, values + count);
    return *middle;
}

// capture reads what the project's last frame drew into the floor's input between the blocks.
// Which side goes first changes every block, so neither always follows the other.
void alternate(benchmark::State& state, void (*floorFrame)(const void*), const void* floorInput,
               void (*capture)()) {
    ofAppStep(kFrame);
    capture();
    glFinish();
    projectTimes.count = 0;
    floorTimes.count = 0;
    bool projectFirst = true;
    for (auto _ : state) {
        if (projectFirst) timeBlock(projectTimes, projectFrame, nullptr);
        capture();
        timeBlock(floorTimes, floorFrame, floorInput);
        if (!projectFirst) timeBlock(projectTimes, projectFrame, nullptr);
        projectFirst = !projectFirst;
    }
    const double project = median(projectTimes.wall, projectTimes.count);
    const double floor = median(floorTimes.wall, floorTimes.count);
    const double projectCpu = median(projectTimes.cpu, projectTimes.count);
    const double floorCpu = median(floorTimes.cpu, floorTimes.count);
    state.counters["project_ms"] = project;
    state.counters["floor_ms"] = floor;
    state.counters["project/floor"] = floor > 0 ? project / floor : 0;
    state.counters["project_main_cpu_ms"] = projectCpu;
    state.counters["floor_main_cpu_ms"] = floorCpu;
}

FloorCapture capture;

void floorEmptyFrame(const void*) {
    floorDrawEmpty();
    floorSwap();
}

void floorLevelFrame(const void* frame) {
    floorDrawLevel(static_cast<const FloorLevelFrame*>(frame));
    floorSwap();
}

void floorInterludeFrame(const void* frame) {
    floorDrawInterlude(static_cast<const FloorInterludeFrame*>(frame));
    floorSwap();
}

// FloorStage order.
const char* const kStageNames[FLOOR_STAGE_COUNT] = {
    "clear_ms",  "fish_ms", "terrain_ms",  "boat_and_line_ms", "text_ms",           "resolve_ms",
    "glow_ms",   "tint_ms", "tint_resolve_ms", "screen_scene_ms", "screen_glow_ms", "swap_ms"};

void timeStages(benchmark::State& state, void (*floorFrame)(const void*), const void* input) {
    floorFrame(input);
    glFinish();
    double ms[FLOOR_STAGE_COUNT] = {};
    floorTimeStages(ms);
    for (auto _ : state) floorFrame(input);
    floorTimeStages(nullptr);
    // A stage the frame does not have was never marked.
    for (int i = 0; i < FLOOR_STAGE_COUNT; i++) {
        if (ms[i] > 0) state.counters[kStageNames[i]] = ms[i] / static_cast<double>(state.iterations());
    }
}

Level& level() {
    static Level the;
    return the;
}

Introspection& interlude() {
    static Introspection the(ProjectFrames::longestText);
    return the;
}

// The project's level in its steady state, and the floor given what that level draws.
void startLevelWithFloor() {
    ProjectFrames::startLevel(level());
    capture.readLevelModels(level());
    floorSetLevel(&capture.levelModels);
}

// The project's longest interlude wholly shown, and the floor given its page.
void startInterludeWithFloor() {
    ProjectFrames::startInterlude(interlude());
    ProjectFrames::step();
    capture.readText(interlude());
    floorSetText(&capture.text);
}

}  // namespace

static void BM_EmptyFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    ProjectFrames::startEmpty();
    runFrames(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);

static void BM_LevelFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    ProjectFrames::startLevel(level());
    runFrames(state);
    if (level().state != Level::Playing || level().rod.state != Rod::LineOut) {
        state.SkipWithError("the level left its steady state");
    }
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);

static void BM_LongestInterludeFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    ProjectFrames::startInterlude(interlude());
    runFrames(state);
    if (interlude().revealed != static_cast<int>(interlude().text.size())) {
        state.SkipWithError("the text is not wholly shown");
    }
}
BENCHMARK(BM_LongestInterludeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);

static void BM_EmptyFrameVsFloor(benchmark::State& state) {
    if (!haveDisplay(state) || !haveFloor(state)) return;
    ProjectFrames::startEmpty();
    alternate(state, floorEmptyFrame, nullptr, [] {});
}
BENCHMARK(BM_EmptyFrameVsFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(256)
    ->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_LevelFrameVsFloor(benchmark::State& state) {
    if (!haveDisplay(state) || !haveFloor(state)) return;
    startLevelWithFloor();
    alternate(state, floorLevelFrame, &capture.levelFrame, [] { capture.readLevelFrame(level()); });
    if (level().state != Level::Playing || level().rod.state != Rod::LineOut) {
        state.SkipWithError("the level left its steady state");
    }
}
BENCHMARK(BM_LevelFrameVsFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(64)
    ->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_LongestInterludeFrameVsFloor(benchmark::State& state) {
    if (!haveDisplay(state) || !haveFloor(state)) return;
    startInterludeWithFloor();
    alternate(state, floorInterludeFrame, &capture.interludeFrame, [] { capture.readInterludeFrame(); });
    if (interlude().revealed != static_cast<int>(interlude().text.size())) {
        state.SkipWithError("the text is not wholly shown");
    }
}
BENCHMARK(BM_LongestInterludeFrameVsFloor)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(64)->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_EmptyFloorStages(benchmark::State& state) {
    if (!haveDisplay(state) || !haveFloor(state)) return;
    timeStages(state, floorEmptyFrame, nullptr);
}
BENCHMARK(BM_EmptyFloorStages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(128)
    ->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_LevelFloorStages(benchmark::State& state) {
    if (!haveDisplay(state) || !haveFloor(state)) return;
    startLevelWithFloor();
    ProjectFrames::step();
    capture.readLevelFrame(level());
    timeStages(state, floorLevelFrame, &capture.levelFrame);
}
BENCHMARK(BM_LevelFloorStages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(32)
    ->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_LongestInterludeFloorStages(benchmark::State& state) {
    if (!haveDisplay(state) || !haveFloor(state)) return;
    startInterludeWithFloor();
    capture.readInterludeFrame();
    timeStages(state, floorInterludeFrame, &capture.interludeFrame);
}
BENCHMARK(BM_LongestInterludeFloorStages)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(32)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
