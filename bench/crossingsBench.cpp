// The count of where a glyph's outline crosses itself, which the font runs on every glyph it
// keeps: on the shapes that cost an every-pair count most, and on the game's own font.
#include <benchmark/benchmark.h>

#include <vector>

#include "ofOutlineCrossings.h"
#include "ofTrueTypeFont.h"
#include "ofUtils.h"
#include "support/OutlineShapes.h"

// The font leaves out a glyph crossing itself in more than 256 places.
static const int FONT_LIMIT = 257;

// One ring of 4,091 points, as many as a glyph may keep, of long parallel edges crossing nowhere.
static void BM_ShearedComb(benchmark::State& state) {
    const std::vector<ofPolyline> rings = {ofPolyline(OutlineShapes::shearedComb(1022))};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ofCountCrossings(rings, FONT_LIMIT));
    }
}
BENCHMARK(BM_ShearedComb)->Unit(benchmark::kMicrosecond);

// A star of 401 points whose every edge crosses almost every other: the count stops at the limit.
static void BM_StarToTheLimit(benchmark::State& state) {
    const std::vector<ofPolyline> rings = {ofPolyline(OutlineShapes::star(401, 200, 500))};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ofCountCrossings(rings, FONT_LIMIT));
    }
}
BENCHMARK(BM_StarToTheLimit)->Unit(benchmark::kMicrosecond);

// Every glyph of the game's font as it loads at start: many small outlines, crossing nowhere.
static void BM_GameFontGlyphs(benchmark::State& state) {
    ofTrueTypeFont font;
    font.loadFont(ofToDataPath("hyperspace.ttf"), 36, true, true, true, 0.3f, 0);
    std::vector<std::vector<ofPolyline>> glyphs;
    for (int c = 0; c < 256; ++c) {
        glyphs.push_back(font.getCharacterAsPoints((unsigned char)c).getOutline());
    }
    for (auto _ : state) {
        for (const std::vector<ofPolyline>& rings : glyphs) {
            benchmark::DoNotOptimize(ofCountCrossings(rings, FONT_LIMIT));
        }
    }
}
BENCHMARK(BM_GameFontGlyphs)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
