// The per-frame steps of a fishing level's objects and the terrain build of each visit. Each
// frame benchmark also reports the heap allocations it made per frame, which must be 0.
#include <benchmark/benchmark.h>

#include "data/HeightMap.h"
#include "nodes/Boat.h"
#include "nodes/Environment.h"
#include "nodes/Rod.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofMath.h"
#include "scenes/Level.h"
#include "support/AllocationCounter.h"

namespace {

const float frameTime = 1.0f / 60;

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(AllocationCounter::count() - before),
                                                       benchmark::Counter::kAvgIterations);
}

// A rope with line out and a fish on the hook: the costliest frame, with the coupling in every pass.
void castAndHook(Rod& rod, Node& fish) {
    rod.reset();
    ofSetLastFrameTime(frameTime);
    rod.lastFrameTime = frameTime;
    rod.line[1] = ofVec3f(-25, 25, 30);
    rod.state = Rod::PayingOut;
    for (int i = 0; i < 120; ++i) {
        rod.line[0] = ofVec3f(0, 0, 10);
        rod.update();
    }
    fish.setPosition(*rod.hookPoint);
    rod.hooked = &fish;
}

}  // namespace

// The rope's steady frames, with the butt held where the boat would hold it.
static void runRod(benchmark::State& state, Rod& rod) {
    long before = AllocationCounter::count();
    for (auto _ : state) {
        rod.line[0] = ofVec3f(0, 0, 10);
        rod.update();
        benchmark::DoNotOptimize(rod.line[21]);
    }
    reportAllocations(state, before);
}

static void BM_RodUpdate(benchmark::State& state) {
    Rod rod;
    Node fish;
    castAndHook(rod, fish);
    runRod(state, rod);
}
BENCHMARK(BM_RodUpdate)->Repetitions(5)->ReportAggregatesOnly(true);

// The same rope with nothing on the hook, as it lies through most of a level.
static void BM_RodUpdateLineOut(benchmark::State& state) {
    Rod rod;
    Node fish;
    castAndHook(rod, fish);
    rod.hooked = nullptr;
    runRod(state, rod);
}
BENCHMARK(BM_RodUpdateLineOut)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_RodUpdateReeling(benchmark::State& state) {
    Rod rod;
    Node fish;
    castAndHook(rod, fish);
    long before = AllocationCounter::count();
    for (auto _ : state) {
        // Keep line out so every frame walks the reel.
        if (rod.state != Rod::Reeling) {
            for (DistanceConstraint* segment : rod.lineConstraints) {
                segment->restLength = 5;
            }
            rod.state = Rod::Reeling;
        }
        rod.line[0] = ofVec3f(0, 0, 10);
        rod.update();
        benchmark::DoNotOptimize(rod.line[21]);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_RodUpdateReeling)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_BoatUpdate(benchmark::State& state) {
    Boat boat;
    ofSetLastFrameTime(frameTime);
    ofResetInputState();
    ofNotifyKeyPressed('a');
    ofNotifyKeyPressed(OF_KEY_UP);
    long before = AllocationCounter::count();
    for (auto _ : state) {
        boat.update();
        boat.velocity *= 1 - 2 * frameTime;
        benchmark::DoNotOptimize(boat.velocity);
    }
    reportAllocations(state, before);
    ofResetInputState();
}
BENCHMARK(BM_BoatUpdate)->Repetitions(5)->ReportAggregatesOnly(true);

// The level's fish step over its sixteen fish, after the rod's update as in the level's frame.
static void BM_FishStep(benchmark::State& state) {
    ofSeedRandom(3);
    ofSetLastFrameTime(frameTime);
    Level level;
    level.begin();
    level.state = Level::Playing;
    level.rod.lastFrameTime = frameTime;
    long before = AllocationCounter::count();
    for (auto _ : state) {
        level.rod.line[0] = level.boat.getPosition() + ofVec3f(0, 0, 10);
        level.rod.update();
        level.updateFishes(frameTime);
        benchmark::DoNotOptimize(level.fishes.front());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_FishStep)->Repetitions(5)->ReportAggregatesOnly(true);

// What each visit of a level rebuilds: the 128 x 128 map grown from its seeds and the terrain mesh.
static void BM_TerrainBuild(benchmark::State& state) {
    HeightMap map;
    Environment environment;
    const int seeds[5][2] = {{64, 64}, {32, 32}, {32, 96}, {96, 32}, {96, 96}};
    ofSeedRandom(11);
    for (auto _ : state) {
        map.size = 128;
        map.heights.assign(128 * 128, 0.0f);
        for (const auto& seed : seeds) {
            map.heights[seed[0] + 128 * seed[1]] = -10;
        }
        map.generate();
        for (float& h : map.heights) {
            h += 8.5f;
        }
        environment.drawHeightMap(map, 12, 12, 24);
        benchmark::DoNotOptimize(environment.mesh.getNumVertices());
    }
    state.SetItemsProcessed(state.iterations() * 128 * 128);
}
BENCHMARK(BM_TerrainBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
