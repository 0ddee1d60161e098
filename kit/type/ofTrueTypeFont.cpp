#include "ofTrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "ofLog.h"
#include "ofOutlineCrossings.h"
#include "ofUtils.h"

static const int CHARACTER_CODES = 256;
static const int FIRST_SMALL_SET_CODE = 33;
static const int LAST_SMALL_SET_CODE = 127;
static const float LINE_HEIGHT_PER_POINT = 1.43f;
// Curves are cut into pieces about this long (pixels) before simplification thins them out:
// fine enough that the flattening error stays far below the simplification tolerance.
static const float CURVE_STEP = 1.0f;
static const int MAX_CURVE_PIECES = 64;
// The limits below were set against 92 real fonts of Debian's font packages (CabinSketch, Dustin's,
// Freefont, URW's base 35, handwriting and display faces) loaded as the game loads its own, and
// each is at least four times what the heaviest of them needs.
//
// A glyph is cut into at most this many points: a glyph whose curves would make more is cut
// coarser, each curve losing pieces in proportion, so crafted curves cannot make the walk and the
// simplification long. The largest real glyph makes 1,564 (CabinSketch Bold's 'W').
static const long long MAX_FLATTENED_POINTS = 8192;
// Tessellating takes GLU time up to the square of a glyph's points (a comb of 4,094 takes some
// 100 ms), so what it is given is bounded twice, both counted in the points simplification keeps:
// a glyph keeps at most MAX_GLYPH_POINTS (the largest real one keeps 450), and a font's glyphs
// together at most MAX_FONT_POINTS_SQUARED, each glyph's points squared (CabinSketch Bold's come
// to 8.6 million; three glyphs at the cap reach it). The font is judged as a whole, so which
// glyphs stay never depends on the order of the characters.
static const size_t MAX_GLYPH_POINTS = 4096;
static const long long MAX_FONT_POINTS_SQUARED = 3LL << 24;
// The tessellator makes a vertex at each place where the outline crosses itself, and its time
// grows fast with them: a star of 400 points, 80,000 crossings, takes seconds. Real glyphs cross
// themselves nowhere or in a few places (at most 38 in the fonts measured).
static const int MAX_GLYPH_CROSSINGS = 256;

ofTrueTypeFont::ofTrueTypeFont() : loaded(false), contours(false), size(0), lineHeight(0) {}

ofTrueTypeFont::~ofTrueTypeFont() = default;

// One glyph's outline while FreeType walks it: its contours as point rings, in pixels, y flipped
// to point down. One walk serves a whole font, so the rings keep their storage from glyph to
// glyph: the first ringCount are the glyph's.
namespace {
struct OutlineWalk {
    std::vector<ofPolyline> rings;
    size_t ringCount = 0;
    ofVec3f pen;
    // What the walk makes: its points (counted on past the budget, stored only within it), and
    // of them those that curves make, and the curves.
    long long points = 0;
    long long curvePoints = 0;
    long long curves = 0;
    // Past the budget, every curve keeps its first piece and `spare` of the `extra` others.
    long long spare = 0;
    long long extra = 0;
};
}

static ofVec3f toPixels(const FT_Vector* v) {
    return ofVec3f(v->x / 64.0f, -v->y / 64.0f, 0);
}

static bool overBudget(const OutlineWalk& walk) { return walk.points > MAX_FLATTENED_POINTS; }

static void addPoint(OutlineWalk& walk, const ofVec3f& p) {
    walk.points++;
    if (!overBudget(walk)) {
        walk.rings[walk.ringCount - 1].addVertex(p);
    }
}

// The pieces a curve is cut into; a walk past the budget only counts them.
static int curvePieces(OutlineWalk& walk, float controlLength) {
    long long n = std::clamp((int)std::ceil(controlLength / CURVE_STEP), 1, MAX_CURVE_PIECES);
    walk.curves++;
    walk.curvePoints += n;
    if (walk.extra > 0) {
        n = 1 + (n - 1) * walk.spare / walk.extra;
    }
    if (overBudget(walk) || walk.points + n > MAX_FLATTENED_POINTS) {
        walk.points += n;
        return 0;
    }
    return (int)n;
}

static int onMoveTo(const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    if (walk.ringCount == walk.rings.size()) {
        walk.rings.emplace_back();
    }
    walk.rings[walk.ringCount++].clear();
    walk.pen = toPixels(to);
    addPoint(walk, walk.pen);
    return 0;
}

static int onLineTo(const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    walk.pen = toPixels(to);
    addPoint(walk, walk.pen);
    return 0;
}

static int onConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    const ofVec3f p0 = walk.pen;
    const ofVec3f p1 = toPixels(control);
    const ofVec3f p2 = toPixels(to);
    const int n = curvePieces(walk, p0.distance(p1) + p1.distance(p2));
    for (int i = 1; i <= n; ++i) {
        float t = (float)i / n;
        float u = 1 - t;
        addPoint(walk, p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
    }
    walk.pen = p2;
    return 0;
}

static int onCubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
                     void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    const ofVec3f p0 = walk.pen;
    const ofVec3f p1 = toPixels(control1);
    const ofVec3f p2 = toPixels(control2);
    const ofVec3f p3 = toPixels(to);
    const int n = curvePieces(walk, p0.distance(p1) + p1.distance(p2) + p2.distance(p3));
    for (int i = 1; i <= n; ++i) {
        float t = (float)i / n;
        float u = 1 - t;
        addPoint(walk, p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                           p3 * (t * t * t));
    }
    walk.pen = p3;
    return 0;
}

static void walkOutline(FT_Outline* outline, OutlineWalk& walk) {
    walk.ringCount = 0;
    walk.points = 0;
    walk.curvePoints = 0;
    walk.curves = 0;
    FT_Outline_Funcs funcs = {};
    funcs.move_to = onMoveTo;
    funcs.line_to = onLineTo;
    funcs.conic_to = onConicTo;
    funcs.cubic_to = onCubicTo;
    FT_Outline_Decompose(outline, &funcs, &walk);
}

// The outline cut into rings of at most MAX_FLATTENED_POINTS: as fine as CURVE_STEP when that
// fits, as every real glyph does, else walked again with each curve's pieces cut down in
// proportion. False when even a piece a curve is too many.
static bool flattenOutline(FT_Outline* outline, OutlineWalk& walk) {
    walk.spare = walk.extra = 0;
    walkOutline(outline, walk);
    if (!overBudget(walk)) {
        return true;
    }
    const long long others = walk.points - walk.curvePoints;
    walk.spare = MAX_FLATTENED_POINTS - others - walk.curves;
    walk.extra = walk.curvePoints - walk.curves;
    if (walk.spare < 0) {
        return false;
    }
    walkOutline(outline, walk);
    return !overBudget(walk);
}

// FreeType repeats a contour's first point as its last; the ring closes by itself.
static void addRing(ofPolyline& ring, float simplifyAmt, ofPath& path) {
    if (ring.size() > 1 && ring[ring.size() - 1] == ring[0]) {
        ring.resize(ring.size() - 1);
    }
    ring.close();
    if (simplifyAmt > 0) {
        ring.simplify(simplifyAmt);
    }
    if (ring.size() >= 2) {
        path.moveTo(ring[0].x, ring[0].y);
        for (size_t i = 1; i < ring.size(); ++i) {
            path.lineTo(ring[i].x, ring[i].y);
        }
        path.close();
    }
}

static void logLeftOut(const std::string& fontPath, int code, const std::string& why) {
    std::string character = "character " + std::to_string(code);
    if (code > ' ' && code < 127) {
        character += " ('" + std::string(1, (char)code) + "')";
    }
    ofLogError("ofTrueTypeFont", "loadFont(): \"" + fontPath + "\": " + character + " " + why);
}

static long long pointsOf(const ofPath& path) {
    long long n = 0;
    for (const ofPolyline& outline : path.getOutline()) {
        n += (long long)outline.size();
    }
    return n;
}

// The glyph's outline as a simplified path, not yet tessellated, with the points it keeps; or
// false, with one error naming the font and the character, when it is too large even cut
// coarsest, keeps more points than a glyph may, or crosses itself in too many places.
static bool outlineToPath(FT_Outline* outline, float simplifyAmt, const std::string& fontPath,
                          int code, OutlineWalk& walk, ofPath& path, long long& kept) {
    if (!flattenOutline(outline, walk)) {
        const std::string limit = std::to_string(MAX_FLATTENED_POINTS);
        logLeftOut(fontPath, code, "has more than " + limit + " outline points; left out");
        return false;
    }
    for (size_t i = 0; i < walk.ringCount; ++i) {
        addRing(walk.rings[i], simplifyAmt, path);
    }
    kept = pointsOf(path);
    std::string why;
    if (kept > (long long)MAX_GLYPH_POINTS) {
        why = "keeps more than " + std::to_string(MAX_GLYPH_POINTS) + " outline points";
    } else if (ofCountCrossings(path.getOutline(), MAX_GLYPH_CROSSINGS + 1) > MAX_GLYPH_CROSSINGS) {
        why = "crosses itself in more than " + std::to_string(MAX_GLYPH_CROSSINGS) + " places";
    } else {
        return true;
    }
    logLeftOut(fontPath, code, why + "; left out");
    path.clear();
    return false;
}

bool ofTrueTypeFont::loadFont(const std::string& filename, int fontSize, bool antialiased,
                              bool fullCharacterSet, bool makeContours, float simplifyAmt, int dpi) {
    // Only the outlines are ever drawn, so no glyph images are rasterised and anti-aliasing has
    // nothing to act on.
    (void)antialiased;
    glyphs.assign(CHARACTER_CODES, Glyph());
    loaded = false;
    contours = false;
    size = 0;
    lineHeight = 0;

    const std::string path = ofToDataPath(filename);
    if (fontSize <= 0) {
        ofLogError("ofTrueTypeFont", "loadFont(): \"" + path + "\": size " +
                                         std::to_string(fontSize) + " is not above 0");
        return false;
    }
    if (dpi <= 0) {
        dpi = 96;
    }

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        ofLogError("ofTrueTypeFont", "loadFont(): couldn't start FreeType for \"" + path + "\"");
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        ofLogError("ofTrueTypeFont", "loadFont(): couldn't load \"" + path + "\" as a font");
        FT_Done_FreeType(library);
        return false;
    }
    if (FT_Set_Char_Size(face, (FT_F26Dot6)fontSize * 64, (FT_F26Dot6)fontSize * 64, (FT_UInt)dpi,
                         (FT_UInt)dpi) != 0) {
        ofLogError("ofTrueTypeFont", "loadFont(): couldn't size \"" + path + "\" to " +
                                         std::to_string(fontSize) + " points");
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }
    // Unicode's first 256 code points are Latin-1, which is what the bytes of our strings mean.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        ofLogWarning("ofTrueTypeFont", "loadFont(): \"" + path +
                                           "\" has no Unicode character map; using its own");
    }

    OutlineWalk walk;
    long long cost = 0;
    long long kept = 0;
    const int first = fullCharacterSet ? 0 : FIRST_SMALL_SET_CODE;
    const int last = fullCharacterSet ? CHARACTER_CODES - 1 : LAST_SMALL_SET_CODE;
    for (int code = first; code <= last; ++code) {
        FT_UInt index = FT_Get_Char_Index(face, (FT_ULong)code);
        if (index == 0) {
            continue;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
            continue;
        }
        Glyph& glyph = glyphs[code];
        // Hinted advances are whole pixels already; rounding keeps that true for any font. A glyph
        // whose outline is left out keeps its advance, so the text around it keeps its spacing.
        glyph.advance = (int)((face->glyph->advance.x + 32) >> 6);
        if (makeContours && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
            outlineToPath(&face->glyph->outline, simplifyAmt, path, code, walk, glyph.contour,
                          kept)) {
            cost += kept * kept;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (cost > MAX_FONT_POINTS_SQUARED) {
        ofLogError("ofTrueTypeFont", "loadFont(): \"" + path + "\": its outlines together are too "
                                     "costly to tessellate (their points squared come to " +
                                     std::to_string(cost) + ", at most " +
                                     std::to_string(MAX_FONT_POINTS_SQUARED) + "); not loaded");
        glyphs.assign(CHARACTER_CODES, Glyph());
        return false;
    }
    // Tessellated once here; every copy handed out carries the triangles along.
    for (const Glyph& glyph : glyphs) {
        glyph.contour.getTessellation();
    }

    loaded = true;
    contours = makeContours;
    size = fontSize;
    lineHeight = LINE_HEIGHT_PER_POINT * fontSize;
    return true;
}

bool ofTrueTypeFont::isLoaded() const { return loaded; }

float ofTrueTypeFont::getLineHeight() const { return lineHeight; }

int ofTrueTypeFont::getSize() const { return size; }

std::vector<ofPath> ofTrueTypeFont::getStringAsPoints(const std::string& text) const {
    std::vector<ofPath> shapes;
    getStringAsPoints(text, shapes);
    return shapes;
}

void ofTrueTypeFont::getStringAsPoints(const std::string& text, std::vector<ofPath>& out) const {
    if (!loaded) {
        ofLogError("ofTrueTypeFont", "getStringAsPoints(): no font loaded");
        out.clear();
        return;
    }
    if (!contours) {
        ofLogError("ofTrueTypeFont", "getStringAsPoints(): the font was loaded without contours");
        out.clear();
        return;
    }
    // Shapes already in the list are overwritten in place, so a caller that asks every frame for
    // the same text keeps reusing the same storage.
    size_t count = 0;
    float x = 0;
    float y = 0;
    for (char ch : text) {
        const unsigned char c = (unsigned char)ch;
        if (c == '\n') {
            x = 0;
            y += lineHeight;
            continue;
        }
        if (c == ' ') {
            x += (float)glyphs['p'].advance;
            continue;
        }
        if (c < FIRST_SMALL_SET_CODE) {
            continue;
        }
        const Glyph& glyph = glyphs[c];
        if (!glyph.contour.getOutline().empty()) {
            if (count < out.size()) {
                out[count] = glyph.contour;
            } else {
                out.push_back(glyph.contour);
            }
            out[count].translate(ofVec3f(x, y, 0));
            ++count;
        }
        x += (float)glyph.advance;
    }
    out.resize(count);
}

ofPath ofTrueTypeFont::getCharacterAsPoints(unsigned char c) const {
    if (!loaded) {
        return ofPath();
    }
    return glyphs[c].contour;
}

int ofTrueTypeFont::getAdvance(unsigned char c) const {
    if (!loaded) {
        return 0;
    }
    return glyphs[c].advance;
}
