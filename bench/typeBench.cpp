// The text interlude's frame: the longest text's glyph shapes built anew, then each drawn filled
// and outlined. Run under xvfb-run for the drawing benchmarks; they need a GL context.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ofGraphics.h"
#include "ofLog.h"
#include "ofTrueTypeFont.h"
#include "ofUtils.h"
#include "support/AllocationCounter.h"
#include "support/GlContext.h"
#include "support/TrueTypeWriter.h"

namespace {

const std::string longestText =
    "They say you\ndon't fully\nappreciate\nsomeone until\nthey're gone.\n\nI guess I'll be\n"
    "finding out\nsoon!";

const ofTrueTypeFont& font() {
    static ofTrueTypeFont f;
    if (!f.isLoaded()) {
        const std::string own = ofToDataPath("hyperspace.ttf");
        const bool here = std::ifstream(own).good();
        f.loadFont(here ? own : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 36, true, true,
                   true, 0.3f, 0);
    }
    return f;
}

const ofColor textColor(200, 230, 255, 200);

void placeAndDraw(std::vector<ofPath>& shapes) {
    for (ofPath& shape : shapes) {
        shape.setFillColor(textColor);
        shape.setStrokeColor(textColor);
        shape.setStrokeWidth(1);
        shape.translate(ofVec3f(10, 50, 0));
        shape.draw();
    }
}

bool startDrawing(benchmark::State& state) {
    if (!GlContext::ensure()) {
        state.SkipWithError("no display: run under xvfb-run");
        return false;
    }
    GlContext::reset();
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    return true;
}

}  // namespace

static void BM_StringAsPoints(benchmark::State& state) {
    const ofTrueTypeFont& f = font();
    for (auto _ : state) {
        std::vector<ofPath> shapes = f.getStringAsPoints(longestText);
        benchmark::DoNotOptimize(shapes.data());
    }
}
BENCHMARK(BM_StringAsPoints);

static void BM_StringAsPointsIntoList(benchmark::State& state) {
    const ofTrueTypeFont& f = font();
    std::vector<ofPath> shapes;
    f.getStringAsPoints(longestText, shapes);
    const long before = AllocationCounter::count();
    for (auto _ : state) {
        f.getStringAsPoints(longestText, shapes);
        benchmark::DoNotOptimize(shapes.data());
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        (double)(AllocationCounter::count() - before) / (double)state.iterations());
}
BENCHMARK(BM_StringAsPointsIntoList);

// What each copy would cost if it went back through the tessellator instead of being translated.
static void BM_TessellateEveryCopy(benchmark::State& state) {
    const std::vector<ofPath> placed = font().getStringAsPoints(longestText);
    for (auto _ : state) {
        for (const ofPath& shape : placed) {
            ofPath copy;
            for (const ofPolyline& outline : shape.getOutline()) {
                copy.moveTo(outline[0].x + 10, outline[0].y + 50);
                for (size_t i = 1; i < outline.size(); ++i) {
                    copy.lineTo(outline[i].x + 10, outline[i].y + 50);
                }
                copy.close();
            }
            benchmark::DoNotOptimize(copy.getTessellation().data());
        }
    }
}
BENCHMARK(BM_TessellateEveryCopy)->Unit(benchmark::kMillisecond);

// The interlude's whole text step, as it runs every frame: shapes rebuilt, placed, drawn, and the
// GL work finished so that the rasteriser's time counts.
static void BM_InterludeFrame(benchmark::State& state) {
    if (!startDrawing(state)) {
        return;
    }
    const ofTrueTypeFont& f = font();
    for (auto _ : state) {
        std::vector<ofPath> shapes = f.getStringAsPoints(longestText);
        placeAndDraw(shapes);
        glFinish();
    }
    ofDisableBlendMode();
}
// Frame-time target: median under 3 ms on the software rasteriser.
BENCHMARK(BM_InterludeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Drawing alone, with the shapes already placed: must not touch the heap.
static void BM_DrawPlacedText(benchmark::State& state) {
    if (!startDrawing(state)) {
        return;
    }
    std::vector<ofPath> shapes = font().getStringAsPoints(longestText);
    placeAndDraw(shapes);
    const long before = AllocationCounter::count();
    for (auto _ : state) {
        for (const ofPath& shape : shapes) {
            shape.draw();
        }
        glFinish();
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        (double)(AllocationCounter::count() - before) / (double)state.iterations());
    ofDisableBlendMode();
}
BENCHMARK(BM_DrawPlacedText)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loading crafted fonts: a plain square and `copies` glyphs of one costly outline. A comb of 999
// round teeth (some hundred thousand points once cut) and a star of 401 points crossing itself
// some 80,000 times are left out. Four rings of 4,091 points of long parallel sheared diagonals,
// crossing nowhere, are walked, simplified and counted for crossings, then refused together as
// too costly to tessellate; three zigzags of 4,095 corners are as much as a font's limits let it
// tessellate. Every one of the 256 codes holding three rings past the walk's budget is the most a
// font can make the walk and the simplification do before it is refused.
static void BM_LoadCraftedFont(benchmark::State& state, const std::vector<TrueTypeWriter::Contour>& outline,
                               int copies) {
    TrueTypeWriter writer;
    writer.addGlyph('A', {TrueTypeWriter::rectangle(500, 700)}, 600);
    for (int i = 0; i < copies; ++i) {
        writer.addGlyph((uint32_t)(('A' + 1 + i) % 256), outline, 600);
    }
    const std::string path = "/tmp/typeBench-" + std::to_string(::getpid()) + ".ttf";
    writer.write(path);
    // A left-out glyph's error would be logged on every run.
    ofSetLogLevel(OF_LOG_FATAL_ERROR);
    for (auto _ : state) {
        ofTrueTypeFont f;
        f.loadFont(path, 36, true, true, true, 0.3f, 0);
        benchmark::DoNotOptimize(f.getAdvance('A'));
    }
    ofSetLogLevel(OF_LOG_NOTICE);
    std::remove(path.c_str());
}
BENCHMARK_CAPTURE(BM_LoadCraftedFont, combGlyph, {TrueTypeWriter::comb(999, 32, 1000, true)}, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCraftedFont, starGlyph, {TrueTypeWriter::star(401, 15000)}, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCraftedFont, shearedDiagonals,
                  {TrueTypeWriter::zigzag(4091, 6, 1000, 4000, 0)}, 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCraftedFont, atTheLimits, {TrueTypeWriter::zigzag(4095, 6, 1000, 4000, 0)},
                  3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCraftedFont, everyCodePastTheWalkBudget,
                  {TrueTypeWriter::ring(15000, 15000, 15000, 64),
                   TrueTypeWriter::ring(15000, 15000, 12000, 64),
                   TrueTypeWriter::ring(15000, 15000, 9000, 64)},
                  255)
    ->Unit(benchmark::kMillisecond);

// The slowest to load of the real fonts the font tests load (fonts-cabinsketch).
static void BM_LoadRealFont(benchmark::State& state) {
    const std::string file = "/usr/share/fonts/truetype/cabinsketch/CabinSketch-Bold.ttf";
    if (!std::ifstream(file).good()) {
        state.SkipWithError("install fonts-cabinsketch (tools/setup.sh does)");
        return;
    }
    for (auto _ : state) {
        ofTrueTypeFont f;
        f.loadFont(file, 36, true, true, true, 0.3f, 0);
        benchmark::DoNotOptimize(f.getAdvance('A'));
    }
}
BENCHMARK(BM_LoadRealFont)->Unit(benchmark::kMillisecond);

// The game's own font, as it loads at start.
static void BM_LoadFont(benchmark::State& state) {
    const std::string own = ofToDataPath("hyperspace.ttf");
    for (auto _ : state) {
        ofTrueTypeFont f;
        f.loadFont(own, 36, true, true, true, 0.3f, 0);
        benchmark::DoNotOptimize(f.getAdvance('A'));
    }
}
BENCHMARK(BM_LoadFont)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
