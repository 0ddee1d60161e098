// The interlude's frame on the software rasteriser: the longest text (98 characters) drawn by
// Introspection::draw into the 4-sample scene buffer, and the whole composed frame around it.
// The draw should stay within 3 ms median. Run under xvfb-run; GL work is waited for with
// glFinish so the time counts the rasteriser's threads too.
#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include "floor/ProjectFrames.h"
#include "globals/FBO.h"
#include "ofMain.h"
#include "scenes/Introspection.h"
#include "support/AllocationCounter.h"
#include "support/GlContext.h"
#include "testApp.h"

namespace {

using ProjectFrames::longestText;

bool prepare(benchmark::State& state) {
    if (!GlContext::ensure()) {
        state.SkipWithError("no display: run under xvfb-run");
        return false;
    }
    ProjectFrames::loadResources();
    GlContext::reset();
    return true;
}

// All of the text shown, as it is for most of the frames of a visit.
void showAll(Introspection& scene) {
    scene.begin();
    ofNotifyMousePressed(0, 0, 0);
    scene.end();
}

}  // namespace

static void BM_InterludeDraw(benchmark::State& state) {
    if (!prepare(state)) return;
    Introspection scene(longestText);
    showAll(scene);
    // The first frame fills the scene's glyph list; the ones after it reuse that storage.
    FBO::scene.begin();
    scene.draw();
    FBO::scene.end();
    glFinish();
    const long before = AllocationCounter::count();
    for (auto _ : state) {
        // The clear belongs to the frame around the scene, not to the interlude's draw.
        state.PauseTiming();
        FBO::scene.begin();
        ofClear(0, 0, 0, 0);
        FBO::scene.end();
        glFinish();
        state.ResumeTiming();

        FBO::scene.begin();
        scene.draw();
        FBO::scene.end();
        glFinish();
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        (double)(AllocationCounter::count() - before) / (double)state.iterations());
}
BENCHMARK(BM_InterludeDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);

static void BM_InterludeComposedFrame(benchmark::State& state) {
    if (!prepare(state)) return;
    Introspection scene(longestText);
    showAll(scene);
    testApp app;
    app.scenes.push_back(&scene);
    app.currentScene = app.scenes.begin();
    for (auto _ : state) {
        app.draw();
        glFinish();
    }
}
BENCHMARK(BM_InterludeComposedFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
