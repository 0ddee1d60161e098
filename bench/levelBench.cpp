// The fishing level's frame work: the steady update while playing with the line out and sixteen
// fish schooling (target: a median of 10 us or less, and no heap allocation at all), the begin of
// a visit (target: 5 ms or less), and, under xvfb-run, the level's draw.
//
// Run with --benchmark_repetitions=10 for the medians; "allocations/frame" counts every global
// operator new during the timed frames and must read 0.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include "globals/Event.h"
#include "globals/Shader.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofxTweener.h"
#include "scenes/Level.h"
#include "support/AllocationCounter.h"
#include "support/GlContext.h"

namespace {

const double kFrame = 1.0 / 60.0;

void frame(Level& level) {
    ofClock::advance(kFrame);
    ofSetLastFrameTime(kFrame);
    level.update();
    Tweener.update();
}

// Faded in, cast, and the line paid out: the level as it stands while the player waits for a
// bite. The boat turns slowly on the spot-ish, so the boat and the rod both keep working.
void startFishing(Level& level) {
    ofClock::setManual(true);
    ofResetInputState();
    ofSeedRandom(7);
    level.begin();
    while (level.state == Level::FadingIn) {
        frame(level);
    }
    ofNotifyMouseReleased(0, 0, 0);
    while (level.rod.state == Rod::PayingOut) {
        frame(level);
    }
    // Some sixty frames more so that the hook has sunk and the school has found its pace.
    for (int i = 0; i < 60; i++) {
        frame(level);
    }
}

}  // namespace

static void BM_LevelUpdatePlaying(benchmark::State& state) {
    static Level level;
    startFishing(level);
    ofNotifyKeyPressed('a');
    ofSetLastFrameTime(kFrame);
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCounter::count();
        level.update();
        allocations += AllocationCounter::count() - before;
        benchmark::DoNotOptimize(level.fishes.front().speed);
    }
    ofNotifyKeyReleased('a');
    if (level.state != Level::Playing || level.rod.state != Rod::LineOut) {
        state.SkipWithError("the level left its steady state");
    }
    state.counters["allocations/frame"] =
        benchmark::Counter((double)allocations / (double)state.iterations());
    level.end();
}
BENCHMARK(BM_LevelUpdatePlaying);

// Every state of a visit, frame by frame, from play with the line out through the catch and the
// fade-out: the allocations of a whole visit's frames, state changes included. Nothing listens
// to the scene-finished event here; in the game its raise snapshots the one listener, the only
// allocation of a visit after the handlers are registered.
static void BM_LevelVisitAllocations(benchmark::State& state) {
    static Level level;
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        startFishing(level);
        level.rod.hooked = &level.fishes.front();   // a bite, so the reel-in lands it
        ofNotifyMousePressed(0, 0, 0);
        const long before = AllocationCounter::count();
        int n = 0;
        while (level.state != Level::Finished && n < 60 * 60) {
            frame(level);
            n++;
        }
        allocations += AllocationCounter::count() - before;
        frames += n;
        ofNotifyMouseReleased(0, 0, 0);
        level.end();
    }
    state.counters["allocations/visit"] =
        benchmark::Counter((double)allocations / (double)state.iterations());
    state.counters["frames/visit"] = benchmark::Counter((double)frames / (double)state.iterations());
}
BENCHMARK(BM_LevelVisitAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_LevelBegin(benchmark::State& state) {
    static Level level;
    ofClock::setManual(true);
    ofSeedRandom(11);
    for (auto _ : state) {
        level.begin();
        benchmark::DoNotOptimize(level.heightMap.heights.data());
    }
    level.end();
    Tweener.removeAllTweens();
}
BENCHMARK(BM_LevelBegin)->Unit(benchmark::kMillisecond);

// The level's draw into the 450 x 550 window, terrain, boat, rod and fish, through the sonar
// program when its files are beside the benchmark.
static void BM_LevelDraw(benchmark::State& state) {
    if (!GlContext::ensure()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    GlContext::reset();
    Shader::setup();
    static Level level;
    startFishing(level);
    level.draw();
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCounter::count();
        level.draw();
        allocations += AllocationCounter::count() - before;
        glFinish();
    }
    state.counters["allocations/frame"] =
        benchmark::Counter((double)allocations / (double)state.iterations());
    level.end();
}
BENCHMARK(BM_LevelDraw)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
