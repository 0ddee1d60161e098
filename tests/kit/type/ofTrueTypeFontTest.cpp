#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ofLog.h"
#include "ofTrueTypeFont.h"
#include "support/TrueTypeWriter.h"

namespace {

// The game's own font when the source tree is at hand, else a font every build machine has.
std::string fontFile() {
    if (const char* source = std::getenv("FISHING_SOURCE_DIR")) {
        std::string own = std::string(source) + "/assets/hyperspace.ttf";
        if (std::ifstream(own).good()) {
            return own;
        }
    }
    if (std::ifstream("hyperspace.ttf").good()) {
        return "hyperspace.ttf";
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The bounds of a shape's points.
struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Bounds boundsOf(const ofPath& path) {
    Bounds b;
    for (const ofPolyline& outline : path.getOutline()) {
        for (const ofVec3f& p : outline.getVertices()) {
            b.minX = std::min(b.minX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxX = std::max(b.maxX, p.x);
            b.maxY = std::max(b.maxY, p.y);
        }
    }
    return b;
}

size_t pointCount(const ofPath& path) {
    size_t n = 0;
    for (const ofPolyline& outline : path.getOutline()) {
        n += outline.size();
    }
    return n;
}

// A placed shape must be the font's glyph moved by exactly the pen position.
void expectPlacedAt(const ofPath& placed, const ofPath& glyph, float x, float y) {
    ASSERT_EQ(placed.getOutline().size(), glyph.getOutline().size());
    for (size_t c = 0; c < glyph.getOutline().size(); ++c) {
        const ofPolyline& a = placed.getOutline()[c];
        const ofPolyline& b = glyph.getOutline()[c];
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i], b[i] + ofVec3f(x, y, 0)) << "contour " << c << " point " << i;
        }
    }
}

// Does any triangle of the even-odd fill cover (x, y)?
bool covered(const ofPath& path, float x, float y) {
    const std::vector<ofVec3f>& t = path.getTessellation();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        auto side = [&](const ofVec3f& a, const ofVec3f& b) {
            return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        };
        float s0 = side(t[i], t[i + 1]), s1 = side(t[i + 1], t[i + 2]), s2 = side(t[i + 2], t[i]);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) {
            return true;
        }
    }
    return false;
}

// Fonts written by the tests: a path of their own, removed when the test ends.
class WrittenFont {
public:
    WrittenFont(const std::string& name, const TrueTypeWriter& writer)
        : path("/tmp/ofTrueTypeFontTest-" + std::to_string(::getpid()) + "-" + name + ".ttf") {
        writer.write(path);
    }
    ~WrittenFont() { std::remove(path.c_str()); }
    const std::string path;
};

// A square 'A' at 1000 units to the em: 24 by 33.6 pixels at 48 pixels to the em.
void addSquare(TrueTypeWriter& writer) {
    writer.addGlyph('A', {TrueTypeWriter::rectangle(500, 700)}, 600);
}

void expectTheSquare(const ofTrueTypeFont& font) {
    const ofPath a = font.getCharacterAsPoints('A');
    ASSERT_EQ(a.getOutline().size(), 1u);
    EXPECT_EQ(a.getOutline()[0].size(), 4u);
    Bounds b = boundsOf(a);
    EXPECT_NEAR(b.minX, 0, 1.0f);
    EXPECT_NEAR(b.maxX, 24, 1.0f);
    EXPECT_NEAR(b.minY, -33.6f, 1.0f);
    EXPECT_NEAR(b.maxY, 0, 1.0f);
    EXPECT_EQ(font.getAdvance('A'), 29);
}

// A square whose sides are straight curves, each long enough to be cut into the most pieces:
// thousands of points that simplify back to four corners.
TrueTypeWriter::Contour squareOfCurves(int curvesPerSide) {
    const int side = curvesPerSide * 2000;
    TrueTypeWriter::Contour c;
    const int corners[4][2] = {{0, 0}, {0, side}, {side, side}, {side, 0}};
    for (int k = 0; k < 4; ++k) {
        const int* from = corners[k];
        const int* to = corners[(k + 1) % 4];
        auto point = [&](int halfSteps, bool onCurve) {
            const int of = 2 * curvesPerSide;
            return TrueTypeWriter::Point{(int16_t)(from[0] + (to[0] - from[0]) * halfSteps / of),
                                         (int16_t)(from[1] + (to[1] - from[1]) * halfSteps / of),
                                         onCurve};
        };
        for (int i = 0; i < curvesPerSide; ++i) {
            c.push_back(point(2 * i, true));
            c.push_back(point(2 * i + 1, false));
        }
    }
    return c;
}

}  // namespace

class ofTrueTypeFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font = new ofTrueTypeFont();
        ASSERT_TRUE(font->loadFont(fontFile(), 36, true, true, true, 0.3f, 0));
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    static ofTrueTypeFont* font;
};

ofTrueTypeFont* ofTrueTypeFontTest::font = nullptr;

TEST_F(ofTrueTypeFontTest, LoadsWithTheGivenSizeAndLineHeight) {
    EXPECT_TRUE(font->isLoaded());
    EXPECT_EQ(font->getSize(), 36);
    EXPECT_FLOAT_EQ(font->getLineHeight(), 1.43f * 36);
}

TEST_F(ofTrueTypeFontTest, OutlinesArePixelsAtTheSizeWithYDownFromTheBaseline) {
    // Read the capital H's top from the font file itself, in font units, and scale it to an em
    // of 48 pixels (36 points at 96 dots per inch). Hinting may move it by up to a pixel.
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, fontFile().c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE), 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    const float capTop = box.yMax * 48.0f / face->units_per_EM;
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    Bounds h = boundsOf(font->getCharacterAsPoints('H'));
    EXPECT_NEAR(h.minY, -capTop, 1.0f) << "points above the baseline have negative y";
    EXPECT_NEAR(h.maxY, 0.0f, 0.5f) << "H stands on the baseline";
    Bounds p = boundsOf(font->getCharacterAsPoints('p'));
    EXPECT_GT(p.maxY, 3.0f) << "a descender reaches below the baseline";
}

TEST_F(ofTrueTypeFontTest, ResolutionZeroMeans96DotsPerInch) {
    // The same 48-pixel em three ways: the glyphs must come out identical.
    ofTrueTypeFont at96, at192;
    ASSERT_TRUE(at96.loadFont(fontFile(), 36, true, true, true, 0.3f, 96));
    ASSERT_TRUE(at192.loadFont(fontFile(), 18, true, true, true, 0.3f, 192));
    for (unsigned char c : std::string("Hop")) {
        EXPECT_EQ(at96.getAdvance(c), font->getAdvance(c));
        EXPECT_EQ(at192.getAdvance(c), font->getAdvance(c));
        expectPlacedAt(at96.getCharacterAsPoints(c), font->getCharacterAsPoints(c), 0, 0);
        expectPlacedAt(at192.getCharacterAsPoints(c), font->getCharacterAsPoints(c), 0, 0);
    }
}

TEST_F(ofTrueTypeFontTest, ThePenAdvancesByWholePixels) {
    const std::string text = "Wave";
    std::vector<ofPath> shapes = font->getStringAsPoints(text);
    ASSERT_EQ(shapes.size(), text.size());
    int x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        EXPECT_GT(font->getAdvance(c), 10);
        EXPECT_LT(font->getAdvance(c), 60);
        expectPlacedAt(shapes[i], font->getCharacterAsPoints(c), (float)x, 0);
        x += font->getAdvance(c);
    }
}

// Each row: a text and where its last shape must stand, in terms of the font's advances.
struct LayoutCase {
    const char* name;
    std::string text;
    size_t shapes;
    std::string advancesBeforeLast;   // characters whose advances the pen passed on the last line
    int spacesBeforeLast;             // spaces on the last line, each the advance of 'p'
    int lines;                        // newlines before the last shape
};

class ofTrueTypeFontLayoutTest : public ofTrueTypeFontTest,
                                 public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ofTrueTypeFontLayoutTest, PlacesTheLastShape) {
    const LayoutCase& c = GetParam();
    std::vector<ofPath> shapes = font->getStringAsPoints(c.text);
    ASSERT_EQ(shapes.size(), c.shapes);
    float x = (float)(c.spacesBeforeLast * font->getAdvance('p'));
    for (unsigned char before : c.advancesBeforeLast) {
        x += (float)font->getAdvance(before);
    }
    const float y = c.lines * (1.43f * 36);
    expectPlacedAt(shapes.back(), font->getCharacterAsPoints((unsigned char)c.text.back()), x, y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ofTrueTypeFontLayoutTest,
    ::testing::Values(
        LayoutCase{"SpaceAdvancesByP", "a b", 2, "a", 1, 0},
        LayoutCase{"SpacesOnly", "   x", 1, "", 3, 0},
        LayoutCase{"NewlineGoesDownAndBack", "ab\nc", 3, "", 0, 1},
        LayoutCase{"TwoNewlines", "a\n\nb", 2, "", 0, 2},
        LayoutCase{"SpaceAfterNewline", "ab\n c", 3, "", 1, 1},
        LayoutCase{"ControlCodesDoNothing", std::string("a\t\r\x01\x1f") + "b", 2, "a", 0, 0},
        LayoutCase{"NulDoesNothing", std::string("a\0b", 3), 2, "a", 0, 0}),
    [](const ::testing::TestParamInfo<LayoutCase>& row) { return std::string(row.param.name); });

TEST_F(ofTrueTypeFontTest, EveryByteIsSafeAndOnlyGlyphsWithOutlinesYieldShapes) {
    std::string all;
    size_t expected = 0;
    for (int code = 0; code < 256; ++code) {
        all.push_back((char)code);
        if (code >= 33 && !font->getCharacterAsPoints((unsigned char)code).getOutline().empty()) {
            ++expected;
        }
        // Alone, each byte yields its glyph or nothing at all.
        std::vector<ofPath> one = font->getStringAsPoints(std::string(1, (char)code));
        EXPECT_LE(one.size(), 1u) << "code " << code;
    }
    EXPECT_GT(expected, 150u) << "the Latin-1 half of the font is missing";
    EXPECT_EQ(font->getStringAsPoints(all).size(), expected);
}

TEST_F(ofTrueTypeFontTest, BytesAboveTheAsciiRangeAreLatin1) {
    // A plain char holding e-acute is negative on this platform; it must still find U+00E9.
    const std::string eAcute = "\xE9";
    ASSERT_LT(eAcute[0], 0);
    std::vector<ofPath> shapes = font->getStringAsPoints(eAcute + "e");
    ASSERT_EQ(shapes.size(), 2u);
    ofPath glyph = font->getCharacterAsPoints(0xE9);
    expectPlacedAt(shapes[0], glyph, 0, 0);
    // The accent is a contour of its own above the plain e.
    EXPECT_GT(glyph.getOutline().size(), font->getCharacterAsPoints('e').getOutline().size());
    EXPECT_EQ(font->getAdvance(0xE9), font->getAdvance('e'));
}

TEST_F(ofTrueTypeFontTest, TheHoleOfAnOStaysOpen) {
    ofPath o = font->getCharacterAsPoints('o');
    ASSERT_EQ(o.getOutline().size(), 2u);
    for (const ofPolyline& contour : o.getOutline()) {
        EXPECT_TRUE(contour.isClosed());
    }
    Bounds b = boundsOf(o);
    const float midY = (b.minY + b.maxY) / 2;
    EXPECT_FALSE(covered(o, (b.minX + b.maxX) / 2, midY)) << "the hole is filled";
    // Just inside the left of the ring.
    EXPECT_TRUE(covered(o, b.minX + 0.7f, midY)) << "the ring is not filled";
}

TEST_F(ofTrueTypeFontTest, ContoursAreSimplifiedByTheTolerance) {
    ofTrueTypeFont exact;
    ASSERT_TRUE(exact.loadFont(fontFile(), 36, true, true, true, 0, 0));
    const ofPath fine = exact.getCharacterAsPoints('o');
    const ofPath coarse = font->getCharacterAsPoints('o');
    EXPECT_LT(pointCount(coarse), pointCount(fine) / 2);
    // The simplified ring still follows the round one closely.
    Bounds a = boundsOf(fine), b = boundsOf(coarse);
    EXPECT_NEAR(a.minX, b.minX, 0.3f);
    EXPECT_NEAR(a.minY, b.minY, 0.3f);
    EXPECT_NEAR(a.maxX, b.maxX, 0.3f);
    EXPECT_NEAR(a.maxY, b.maxY, 0.3f);
}

TEST_F(ofTrueTypeFontTest, PlacedShapesCarryTheTessellationMadeAtLoad) {
    const int runs = ofPath::getTessellationRuns();
    std::vector<ofPath> shapes = font->getStringAsPoints("They say you\ndon't fully");
    ASSERT_EQ(shapes.size(), 20u);
    for (ofPath& shape : shapes) {
        shape.setColor(ofColor(200, 230, 255, 200));
        shape.setStrokeWidth(1);
        shape.translate(ofVec3f(10, 50, 0));
        EXPECT_FALSE(shape.getTessellation().empty());
    }
    EXPECT_EQ(ofPath::getTessellationRuns(), runs);
}

TEST_F(ofTrueTypeFontTest, TheListOverloadReusesTheCallersStorage) {
    std::vector<ofPath> out;
    font->getStringAsPoints("fishy", out);
    ASSERT_EQ(out.size(), 5u);
    const ofPath* list = out.data();
    const ofPolyline* firstOutlines = out[0].getOutline().data();
    font->getStringAsPoints("fish", out);
    ASSERT_EQ(out.size(), 4u);
    font->getStringAsPoints("fishy", out);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out.data(), list);
    EXPECT_EQ(out[0].getOutline().data(), firstOutlines);
    std::vector<ofPath> fresh = font->getStringAsPoints("fishy");
    for (size_t i = 0; i < out.size(); ++i) {
        expectPlacedAt(out[i], fresh[i], 0, 0);
        EXPECT_EQ(out[i].getTessellation(), fresh[i].getTessellation());
    }
}

TEST_F(ofTrueTypeFontTest, TheSmallCharacterSetHoldsOnly33To127) {
    ofTrueTypeFont small;
    ASSERT_TRUE(small.loadFont(fontFile(), 36, true, false, true, 0.3f, 0));
    EXPECT_EQ(small.getStringAsPoints("a\xE9~").size(), 2u);
    EXPECT_EQ(small.getAdvance(0xE9), 0);
    EXPECT_EQ(small.getAdvance('a'), font->getAdvance('a'));
}

TEST(ofTrueTypeFontLoadTest, AnUnloadedFontYieldsNothingAndLogsEachCall) {
    ofTrueTypeFont never;
    EXPECT_FALSE(never.isLoaded());
    std::vector<ofPath> out(3);
    const int before = ofGetLogCount(OF_LOG_ERROR);
    EXPECT_TRUE(never.getStringAsPoints("abc").empty());
    never.getStringAsPoints("abc", out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), before + 2);
    EXPECT_TRUE(never.getCharacterAsPoints('a').getOutline().empty());
    EXPECT_EQ(never.getAdvance('a'), 0);
}

class ofTrueTypeFontBadFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ofTrueTypeFontBadFileTest, LogsTheFileAndStaysUnloaded) {
    // Written next to the tests: an empty file and one that is text, not a font.
    const std::string name = GetParam();
    const std::string path = "/tmp/ofTrueTypeFontTest-" + std::to_string(::getpid()) + "-" + name;
    if (name != "missing.ttf") {
        std::ofstream file(path);
        if (name == "text.ttf") {
            file << "hyperspace is not a font\n";
        }
    }
    ofTrueTypeFont font;
    const int before = ofGetLogCount(OF_LOG_ERROR);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(font.loadFont(path, 36, true, true, true, 0.3f, 0));
    const std::string log = ::testing::internal::GetCapturedStderr();
    std::remove(path.c_str());
    EXPECT_FALSE(font.isLoaded());
    EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), before + 1);
    EXPECT_NE(log.find(path), std::string::npos) << log;
    EXPECT_TRUE(font.getStringAsPoints("abc").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ofTrueTypeFontBadFileTest,
                         ::testing::Values("missing.ttf", "empty.ttf", "text.ttf"),
                         [](const ::testing::TestParamInfo<std::string>& row) {
                             return row.param.substr(0, row.param.find('.'));
                         });

// Each row: a glyph that would take seconds to simplify or tessellate, and what the error says.
struct CostlyGlyph {
    const char* name;
    std::vector<TrueTypeWriter::Contour> outline;
    const char* why;
};

void PrintTo(const CostlyGlyph& glyph, std::ostream* os) { *os << glyph.name; }

class ofTrueTypeFontCostlyGlyphTest : public ::testing::TestWithParam<CostlyGlyph> {};

// The costly glyph is the 'p', whose advance every space takes.
TEST_P(ofTrueTypeFontCostlyGlyphTest, IsLeftOutWithOneErrorKeepingItsAdvance) {
    TrueTypeWriter writer;
    addSquare(writer);
    writer.addGlyph('p', GetParam().outline, 600);
    WrittenFont file(GetParam().name, writer);
    ofTrueTypeFont font;
    const int before = ofGetLogCount(OF_LOG_ERROR);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(font.loadFont(file.path, 36, true, true, true, 0.3f, 0));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), before + 1);
    EXPECT_NE(log.find(file.path), std::string::npos) << log;
    EXPECT_NE(log.find("'p'"), std::string::npos) << log;
    EXPECT_NE(log.find(GetParam().why), std::string::npos) << log;
    EXPECT_TRUE(font.getCharacterAsPoints('p').getOutline().empty());
    EXPECT_EQ(font.getAdvance('p'), 29) << "600 units at 48 pixels to the em, from the metrics";
    for (const std::string text : {"ApA", "A A"}) {
        SCOPED_TRACE(text);
        const std::vector<ofPath> shapes = font.getStringAsPoints(text);
        ASSERT_EQ(shapes.size(), 2u);
        expectPlacedAt(shapes[1], font.getCharacterAsPoints('A'), 29 + 29, 0);
    }
    expectTheSquare(font);
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, ofTrueTypeFontCostlyGlyphTest,
    ::testing::Values(
        // 999 round teeth an em tall: 3,998 points in the file, some hundred thousand once the
        // curves are cut at 48 pixels to the em, and thousands still when cut coarsest.
        CostlyGlyph{"Comb", {TrueTypeWriter::comb(999, 32, 1000, true)}, "keeps more than 4096"},
        // 401 points, few enough, but some 80,000 places where the edges cross.
        CostlyGlyph{"Star", {TrueTypeWriter::star(401, 15000)}, "crosses itself"},
        // One corner past the cap, in one contour or spread over four.
        CostlyGlyph{"OneContourPastTheCap", {TrueTypeWriter::zigzag(4097, 6, 1000, 0, 0)},
                    "keeps more than 4096"},
        CostlyGlyph{"FourContoursPastTheCap",
                    {TrueTypeWriter::zigzag(1024, 24, 1000, 0, 0),
                     TrueTypeWriter::zigzag(1024, 24, 1000, 0, 1500),
                     TrueTypeWriter::zigzag(1024, 24, 1000, 0, 3000),
                     TrueTypeWriter::zigzag(1025, 24, 1000, 0, 4500)},
                    "keeps more than 4096"},
        // More points in the file than a glyph may be cut into, even a piece a curve.
        CostlyGlyph{"FileOfPoints", {TrueTypeWriter::zigzag(8200, 2, 1000, 0, 0)},
                    "more than 8192 outline points"}),
    [](const ::testing::TestParamInfo<CostlyGlyph>& row) { return std::string(row.param.name); });

// A glyph drawn like a sketch: thirty small round strokes, some 1,500 points once cut and 330
// once simplified, as the heaviest glyphs of real decorative faces are.
std::vector<TrueTypeWriter::Contour> sketchyGlyph() {
    std::vector<TrueTypeWriter::Contour> strokes;
    for (int i = 0; i < 30; ++i) {
        strokes.push_back(TrueTypeWriter::ring((int16_t)(160 + 320 * (i % 6)),
                                               (int16_t)(160 + 320 * (i / 6)), 146, 8));
    }
    return strokes;
}

// Each row: glyphs that each fit a glyph's limits, and the points each must keep (0: any).
struct KeptGlyphs {
    const char* name;
    std::vector<std::vector<TrueTypeWriter::Contour>> glyphs;
    size_t points;
};

void PrintTo(const KeptGlyphs& row, std::ostream* os) { *os << row.name; }

class ofTrueTypeFontKeptGlyphsTest : public ::testing::TestWithParam<KeptGlyphs> {};

TEST_P(ofTrueTypeFontKeptGlyphsTest, AreEveryOneKeptWithoutAnError) {
    TrueTypeWriter writer(1000);
    addSquare(writer);
    const std::vector<std::vector<TrueTypeWriter::Contour>>& glyphs = GetParam().glyphs;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        writer.addGlyph((uint32_t)(0xC0 + i), glyphs[i], 600);
    }
    WrittenFont file(GetParam().name, writer);
    ofTrueTypeFont font;
    const int before = ofGetLogCount(OF_LOG_ERROR);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(font.loadFont(file.path, 36, true, true, true, 0.3f, 0));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), before) << log;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        const ofPath glyph = font.getCharacterAsPoints((unsigned char)(0xC0 + i));
        EXPECT_EQ(glyph.getOutline().size(), glyphs[i].size());
        if (GetParam().points > 0) {
            EXPECT_EQ(pointCount(glyph), GetParam().points);
        }
        EXPECT_FALSE(glyph.getTessellation().empty());
        EXPECT_EQ(font.getAdvance((unsigned char)(0xC0 + i)), 29);
    }
    expectTheSquare(font);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, ofTrueTypeFontKeptGlyphsTest,
    ::testing::Values(
        // Forty sketched glyphs: more than the points-squared allowance once counted before
        // simplification, and far within it in the points kept.
        KeptGlyphs{"SketchedFace", std::vector<std::vector<TrueTypeWriter::Contour>>(40, sketchyGlyph()), 0},
        // Six squares of 3,841 points once cut, four corners once simplified.
        KeptGlyphs{"SquaresOfCurves", std::vector<std::vector<TrueTypeWriter::Contour>>(6, {squareOfCurves(15)}), 4},
        // Three rings of 64 arcs, some 12,000 points at the usual pieces: cut coarser.
        KeptGlyphs{"CurvesPastTheWalkBudget",
                   {{TrueTypeWriter::ring(15000, 15000, 15000, 64),
                     TrueTypeWriter::ring(15000, 15000, 12000, 64),
                     TrueTypeWriter::ring(15000, 15000, 9000, 64)}},
                   0},
        // Exactly the cap, in one contour or four.
        KeptGlyphs{"OneContourAtTheCap", {{TrueTypeWriter::zigzag(4096, 6, 1000, 0, 0)}}, 4096},
        KeptGlyphs{"FourContoursAtTheCap",
                   {{TrueTypeWriter::zigzag(1024, 24, 1000, 0, 0),
                     TrueTypeWriter::zigzag(1024, 24, 1000, 0, 1500),
                     TrueTypeWriter::zigzag(1024, 24, 1000, 0, 3000),
                     TrueTypeWriter::zigzag(1024, 24, 1000, 0, 4500)}},
                   4096}),
    [](const ::testing::TestParamInfo<KeptGlyphs>& row) { return std::string(row.param.name); });

TEST(ofTrueTypeFontLoadTest, TheSameGlyphsUnderOtherCodesGetTheSameDecisions) {
    // Thirty-six sketched glyphs and two that must be left out, in one order of codes and in the
    // reverse: each glyph is kept or left out for its own shape, never for where it stands.
    std::vector<std::vector<TrueTypeWriter::Contour>> glyphs(36, sketchyGlyph());
    glyphs.insert(glyphs.begin() + 5, {TrueTypeWriter::star(401, 15000)});
    glyphs.insert(glyphs.begin() + 20, {TrueTypeWriter::zigzag(4097, 6, 1000, 0, 0)});
    const size_t n = glyphs.size();
    ofTrueTypeFont fonts[2];
    for (int reversed = 0; reversed < 2; ++reversed) {
        TrueTypeWriter writer(1000);
        for (size_t i = 0; i < n; ++i) {
            writer.addGlyph((uint32_t)(0xC0 + (reversed ? n - 1 - i : i)), glyphs[i], 600);
        }
        WrittenFont file(reversed ? "reversed" : "forward", writer);
        const int before = ofGetLogCount(OF_LOG_ERROR);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(fonts[reversed].loadFont(file.path, 36, true, true, true, 0.3f, 0));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), before + 2);
    }
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        const ofPath forward = fonts[0].getCharacterAsPoints((unsigned char)(0xC0 + i));
        const ofPath reversed = fonts[1].getCharacterAsPoints((unsigned char)(0xC0 + n - 1 - i));
        EXPECT_EQ(forward.getOutline().empty(), i == 5 || i == 20);
        expectPlacedAt(reversed, forward, 0, 0);
    }
}

TEST(ofTrueTypeFontLoadTest, AFontTooCostlyToTessellateTogetherIsNotLoaded) {
    // Each glyph at the cap of kept points: three are as much as a font may hold, four too many,
    // wherever they stand.
    for (int glyphs = 3; glyphs <= 4; ++glyphs) {
        SCOPED_TRACE(std::to_string(glyphs) + " glyphs");
        TrueTypeWriter writer(1000);
        for (int i = 0; i < glyphs; ++i) {
            writer.addGlyph((uint32_t)('B' + 2 * i), {TrueTypeWriter::zigzag(4096, 6, 1000, 0, 0)},
                            600);
        }
        WrittenFont file("zigzags", writer);
        ofTrueTypeFont font;
        const int before = ofGetLogCount(OF_LOG_ERROR);
        ::testing::internal::CaptureStderr();
        const bool loaded = font.loadFont(file.path, 36, true, true, true, 0.3f, 0);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, glyphs == 3);
        EXPECT_EQ(font.isLoaded(), glyphs == 3);
        EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), before + (glyphs == 3 ? 0 : 1)) << log;
        if (glyphs == 3) {
            EXPECT_EQ(pointCount(font.getCharacterAsPoints('F')), 4096u);
        } else {
            EXPECT_NE(log.find(file.path), std::string::npos) << log;
            EXPECT_NE(log.find("not loaded"), std::string::npos) << log;
            EXPECT_TRUE(font.getStringAsPoints("BDFH").empty());
        }
    }
}

TEST(ofTrueTypeFontLoadTest, AFailedReloadLeavesTheFontUnloaded) {
    ofTrueTypeFont font;
    ASSERT_TRUE(font.loadFont(fontFile(), 36, true, true, true, 0.3f, 0));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(font.loadFont("/nonexistent/hyperspace.ttf", 36, true, true, true, 0.3f, 0));
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(font.isLoaded());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(font.getStringAsPoints("abc").empty());
    ::testing::internal::GetCapturedStderr();
}
