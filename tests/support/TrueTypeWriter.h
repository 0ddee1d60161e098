#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes a minimal TrueType font, so tests can make fonts with outlines of a known shape: head,
// hhea, maxp, hmtx, cmap, loca and glyf, all FreeType needs. Glyph 0 is an empty .notdef; each
// added glyph is mapped from one character code (below 0xFFFF). Coordinates are in font units,
// y up, no hinting instructions.
class TrueTypeWriter {
public:
    struct Point {
        int16_t x;
        int16_t y;
        bool onCurve;   // false: a quadratic control point
    };
    typedef std::vector<Point> Contour;

    // A comb on a bar: `teeth` teeth `pitch` units apart and `height` tall, four points each, the
    // two at a tooth's top curve controls when `roundTeeth` (each tooth is then cut into many
    // pieces). The outline that takes a simplifier or a tessellator longest for its points.
    static Contour comb(int teeth, int16_t pitch, int16_t height, bool roundTeeth);
    // A star polygon around (radius, radius): `points` (odd) points on the circle, each joined to
    // the one nearly opposite, so that every edge crosses almost every other.
    static Contour star(int points, int16_t radius);
    // A plain rectangle from the origin, clockwise as an outer contour goes.
    static Contour rectangle(int16_t width, int16_t height);
    // Exactly `corners` (at least 4) corners that no simplification drops: a zigzag of
    // `corners` - 2 points `step` apart across, `height` tall, each top `shear` to the right of
    // its foot (long parallel diagonals), standing on a bar below `y`. It crosses itself nowhere.
    static Contour zigzag(int corners, int16_t step, int16_t height, int16_t shear, int16_t y);
    // A round ring of `arcs` quadratic arcs about (x, y), every point a control point.
    static Contour ring(int16_t x, int16_t y, int16_t radius, int arcs);

    explicit TrueTypeWriter(uint16_t unitsPerEm = 1000);
    void addGlyph(uint32_t code, const std::vector<Contour>& contours, uint16_t advance);
    std::vector<unsigned char> bytes() const;
    bool write(const std::string& path) const;

private:
    struct Glyph {
        uint32_t code;
        std::vector<Contour> contours;
        uint16_t advance;
    };
    std::vector<unsigned char> head(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax) const;
    std::vector<unsigned char> glyf(std::vector<uint32_t>& offsets) const;
    std::vector<unsigned char> cmap() const;
    uint16_t unitsPerEm;
    std::vector<Glyph> glyphs;
};
