// Whole frames as the runner plays them, unpaced, on whatever GL the display offers (Mesa's
// software rasteriser under Xvfb): the update, the scene's draw, the glow and screen passes of the
// composition and the buffer swap, waited for with glFinish so the rasteriser's threads count.
//   - BM_EmptyFrame: a clear and a swap, the floor every frame stands on;
//   - BM_LevelFrame: a level playing with its line out and sixteen fish (target: median 4 ms);
//   - BM_LongestInterludeFrame: the longest text wholly shown (target: median 3 ms).
// tools/bench.sh reports each frame's median also as a ratio to the empty frame's of the same run.
// "allocations/frame" counts every global operator new in the timed frames.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include "globals/FBO.h"
#include "globals/Font.h"
#include "globals/Shader.h"
#include "ofAppRunner.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofxTweener.h"
#include "scenes/Introspection.h"
#include "scenes/Level.h"
#include "support/AllocationCounter.h"
#include "support/GlContext.h"
#include "testApp.h"

namespace {

const double kFrame = 1.0 / 60.0;

const char* longestText =
    "They say you\ndon't fully\nappreciate\nsomeone until\nthey're gone.\n\nI guess I'll be\n"
    "finding out\nsoon!";

// The game's application object with one scene of our choosing in place of the loop of 32.
class OneSceneApp : public testApp {
public:
    explicit OneSceneApp(Scene* only) : scene(only) {}

    void setup() override {
        static bool loaded = false;
        if (!loaded) {
            FBO::setup();
            Font::setup();
            Shader::setup();
            loaded = true;
        }
        scenes.push_back(scene);
        currentScene = scenes.begin();
        scene->begin();
    }

private:
    Scene* scene;
};

class ClearApp : public ofBaseApp {
public:
    void draw() override { ofClear(0, 0, 0, 0); }
};

bool haveDisplay(benchmark::State& state) {
    if (!GlContext::ensure()) {
        state.SkipWithError("no display: run under xvfb-run");
        return false;
    }
    return true;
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

void frame() {
    ofClock::advance(kFrame);
    ofAppStep(kFrame);
}

}  // namespace

static void BM_EmptyFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    ofClock::setManual(true);
    ofAppStart(new ClearApp());
    runFrames(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);

static void BM_LevelFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    ofClock::setManual(true);
    ofResetInputState();
    Tweener.removeAllTweens();
    static Level level;
    ofAppStart(new OneSceneApp(&level));
    ofSeedRandom(7);
    level.begin();
    while (level.state == Level::FadingIn) frame();
    ofNotifyMouseReleased(0, 0, 0);   // cast
    while (level.rod.state == Rod::PayingOut) frame();
    for (int i = 0; i < 60; i++) frame();   // the hook sunk, the school at its pace
    runFrames(state);
    if (level.state != Level::Playing || level.rod.state != Rod::LineOut) {
        state.SkipWithError("the level left its steady state");
    }
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);

static void BM_LongestInterludeFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    ofClock::setManual(true);
    ofResetInputState();
    static Introspection interlude(longestText);
    ofAppStart(new OneSceneApp(&interlude));
    frame();
    ofNotifyMousePressed(225, 275, 0);   // the whole text at once
    ofNotifyMouseReleased(225, 275, 0);
    runFrames(state);
    if (interlude.revealed != static_cast<int>(interlude.text.size())) {
        state.SkipWithError("the text is not wholly shown");
    }
}
BENCHMARK(BM_LongestInterludeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
