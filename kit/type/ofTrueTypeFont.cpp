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
// Simplifying and tessellating an outline can take time up to the square of its points (a
// comb-shaped one does), so a crafted glyph of thousands of points would stall the load. A glyph
// may be cut into at most this many points, nine times what real ones need (hyperspace's largest,
// '@', has 470 at 36 points); and the glyphs of one font together may cost at most this much,
// counted as the sum of each glyph's points squared: four glyphs at the limit, or all of
// hyperspace at 36 points (3.6 million) eighteen times.
static const size_t MAX_GLYPH_POINTS = 4096;
static const long long MAX_FONT_POINTS_SQUARED = 1LL << 26;
// The tessellator makes a vertex at each place where the outline crosses itself, and its time
// grows fast with them: a star of 400 points, 80,000 crossings, takes seconds. Real glyphs cross
// themselves nowhere or in a few places.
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
    size_t points = 0;
    bool tooManyPoints = false;
};
}

static ofVec3f toPixels(const FT_Vector* v) {
    return ofVec3f(v->x / 64.0f, -v->y / 64.0f, 0);
}

// False once the glyph is full: the callback's error then ends FreeType's walk at once.
static bool addPoint(OutlineWalk& walk, const ofVec3f& p) {
    if (walk.points == MAX_GLYPH_POINTS) {
        walk.tooManyPoints = true;
        return false;
    }
    walk.points++;
    walk.rings[walk.ringCount - 1].addVertex(p);
    return true;
}

static const int STOP_WALK = 1;

static int curvePieces(float controlLength) {
    int n = (int)std::ceil(controlLength / CURVE_STEP);
    return std::clamp(n, 1, MAX_CURVE_PIECES);
}

static int onMoveTo(const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    if (walk.ringCount == walk.rings.size()) {
        walk.rings.emplace_back();
    }
    walk.rings[walk.ringCount++].clear();
    walk.pen = toPixels(to);
    return addPoint(walk, walk.pen) ? 0 : STOP_WALK;
}

static int onLineTo(const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    walk.pen = toPixels(to);
    return addPoint(walk, walk.pen) ? 0 : STOP_WALK;
}

static int onConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    OutlineWalk& walk = *static_cast<OutlineWalk*>(user);
    const ofVec3f p0 = walk.pen;
    const ofVec3f p1 = toPixels(control);
    const ofVec3f p2 = toPixels(to);
    const int n = curvePieces(p0.distance(p1) + p1.distance(p2));
    for (int i = 1; i <= n; ++i) {
        float t = (float)i / n;
        float u = 1 - t;
        if (!addPoint(walk, p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t))) {
            return STOP_WALK;
        }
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
    const int n = curvePieces(p0.distance(p1) + p1.distance(p2) + p2.distance(p3));
    for (int i = 1; i <= n; ++i) {
        float t = (float)i / n;
        float u = 1 - t;
        if (!addPoint(walk, p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                                p3 * (t * t * t))) {
            return STOP_WALK;
        }
    }
    walk.pen = p3;
    return 0;
}

static void walkOutline(FT_Outline* outline, OutlineWalk& walk) {
    walk.ringCount = 0;
    walk.points = 0;
    walk.tooManyPoints = false;
    FT_Outline_Funcs funcs = {};
    funcs.move_to = onMoveTo;
    funcs.line_to = onLineTo;
    funcs.conic_to = onConicTo;
    funcs.cubic_to = onCubicTo;
    FT_Outline_Decompose(outline, &funcs, &walk);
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

// The glyph's outline as a path, tessellated; or false, with one error naming the font and the
// character, when it has more points than a glyph may or than the font's allowance has left, or
// crosses itself in too many places.
static bool outlineToPath(FT_Outline* outline, float simplifyAmt, const std::string& fontPath,
                          int code, OutlineWalk& walk, long long& allowance, ofPath& path) {
    walkOutline(outline, walk);
    if (walk.tooManyPoints) {
        const std::string limit = std::to_string(MAX_GLYPH_POINTS);
        logLeftOut(fontPath, code, "has more than " + limit + " outline points; left out");
        return false;
    }
    const long long cost = (long long)walk.points * (long long)walk.points;
    if (cost > allowance) {
        logLeftOut(fontPath, code, "left out: the font's outlines together have too many points");
        return false;
    }
    allowance -= cost;
    for (size_t i = 0; i < walk.ringCount; ++i) {
        addRing(walk.rings[i], simplifyAmt, path);
    }
    if (ofCountCrossings(path.getOutline(), MAX_GLYPH_CROSSINGS + 1) > MAX_GLYPH_CROSSINGS) {
        const std::string limit = std::to_string(MAX_GLYPH_CROSSINGS);
        logLeftOut(fontPath, code, "crosses itself in more than " + limit + " places; left out");
        path.clear();
        return false;
    }
    // Tessellated once here; every copy handed out carries the triangles along.
    path.getTessellation();
    return true;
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
    long long allowance = MAX_FONT_POINTS_SQUARED;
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
        if (makeContours && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
            !outlineToPath(&face->glyph->outline, simplifyAmt, path, code, walk, allowance,
                           glyph.contour)) {
            // Left out whole, as a glyph that fails to load is.
            continue;
        }
        glyph.present = true;
        // Hinted advances are whole pixels already; rounding keeps that true for any font.
        glyph.advance = (int)((face->glyph->advance.x + 32) >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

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
        if (!glyph.present) {
            continue;
        }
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
