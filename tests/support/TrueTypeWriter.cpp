/*
 * Builds a minimal TrueType font in memory from glyphs given as contours of integer points.
 * addGlyph collects the glyphs; bytes derives each table from that list, with glyph 0 an empty
 * .notdef and added glyphs numbered from 1 in the order they were added. The tables are sorted by
 * tag and given a directory of checksums and 4-byte-aligned offsets, and head's checksum
 * adjustment is written last, over the finished file. The static helpers make contours of known
 * shape for tests.
 */
#include "TrueTypeWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

namespace {

typedef std::vector<unsigned char> Bytes;

// TrueType is big-endian throughout.
void put16(Bytes& out, uint32_t v) {
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}

void put32(Bytes& out, uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

void padTo4(Bytes& out) {
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

// Sums big-endian 32-bit words, wrapping modulo 2^32; a length that is not a multiple of 4 counts
// as padded with zeros.
uint32_t checksum(const Bytes& table) {
    Bytes padded = table;
    padTo4(padded);
    uint32_t sum = 0;
    for (size_t i = 0; i < padded.size(); i += 4) {
        sum += (uint32_t)padded[i] << 24 | (uint32_t)padded[i + 1] << 16 |
               (uint32_t)padded[i + 2] << 8 | padded[i + 3];
    }
    return sum;
}

// The binary-search fields of the table directory and of a format 4 character map.
struct SearchFields {
    uint16_t range = 1;
    uint16_t selector = 0;
};

// range becomes the largest power of two not above count, and selector its exponent: count 7 gives
// range 4 and selector 2, while count 0 leaves range 1.
SearchFields searchFields(uint16_t count) {
    SearchFields s;
    while (s.range * 2 <= count) {
        s.range *= 2;
        s.selector++;
    }
    return s;
}

struct Box {
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

Box boxOf(const std::vector<TrueTypeWriter::Contour>& contours) {
    Box b;
    // The first point seeds all four bounds, so the box need not include the origin; with no
    // points it stays all zeros.
    bool first = true;
    for (const TrueTypeWriter::Contour& c : contours) {
        for (const TrueTypeWriter::Point& p : c) {
            b.xMin = first ? p.x : std::min(b.xMin, p.x);
            b.yMin = first ? p.y : std::min(b.yMin, p.y);
            b.xMax = first ? p.x : std::max(b.xMax, p.x);
            b.yMax = first ? p.y : std::max(b.yMax, p.y);
            first = false;
        }
    }
    return b;
}

size_t pointsOf(const std::vector<TrueTypeWriter::Contour>& contours) {
    size_t n = 0;
    for (const TrueTypeWriter::Contour& c : contours) {
        n += c.size();
    }
    return n;
}

// A simple glyph: every coordinate as a full 16-bit step from the last, no instructions.
Bytes simpleGlyph(const std::vector<TrueTypeWriter::Contour>& contours) {
    Bytes out;
    const Box b = boxOf(contours);
    put16(out, (uint16_t)contours.size());
    put16(out, (uint16_t)b.xMin);
    put16(out, (uint16_t)b.yMin);
    put16(out, (uint16_t)b.xMax);
    put16(out, (uint16_t)b.yMax);
    size_t last = 0;
    for (const TrueTypeWriter::Contour& c : contours) {
        last += c.size();
        // A contour's end is the index of its last point counted across the whole glyph: contours
        // of 4 and 6 points end at 3 and 9.
        put16(out, (uint16_t)(last - 1));
    }
    // No instructions: their length is 0.
    put16(out, 0);
    for (const TrueTypeWriter::Contour& c : contours) {
        for (const TrueTypeWriter::Point& p : c) {
            // Bit 0 marks an on-curve point; with every other bit clear, each coordinate is stored
            // as a signed 16-bit delta and no flag repeats.
            out.push_back(p.onCurve ? 1 : 0);
        }
    }
    int16_t x = 0;
    for (const TrueTypeWriter::Contour& c : contours) {
        for (const TrueTypeWriter::Point& p : c) {
            // Deltas run across contour borders: x starts at 0 once per glyph, so x values 10 then
            // 4 are stored as 10 and -6.
            put16(out, (uint16_t)(int16_t)(p.x - x));
            x = p.x;
        }
    }
    int16_t y = 0;
    for (const TrueTypeWriter::Contour& c : contours) {
        for (const TrueTypeWriter::Point& p : c) {
            put16(out, (uint16_t)(int16_t)(p.y - y));
            y = p.y;
        }
    }
    // Each glyph's data starts on a 4-byte boundary.
    padTo4(out);
    return out;
}

}  // namespace

// Teeth are pitch apart and half a pitch wide, standing on a bar 100 units below the baseline;
// with roundTeeth the two top corners are off-curve, so each top becomes a curve. Three teeth of
// pitch 100 end the bar at x 250.
TrueTypeWriter::Contour TrueTypeWriter::comb(int teeth, int16_t pitch, int16_t height,
                                             bool roundTeeth) {
    Contour c;
    for (int i = 0; i < teeth; ++i) {
        const int16_t left = (int16_t)(i * pitch);
        const int16_t right = (int16_t)(left + pitch / 2);
        c.push_back({left, 0, true});
        c.push_back({left, height, !roundTeeth});
        c.push_back({right, height, !roundTeeth});
        c.push_back({right, 0, true});
    }
    const int16_t end = (int16_t)((teeth - 1) * pitch + pitch / 2);
    c.push_back({end, -100, true});
    c.push_back({0, -100, true});
    return c;
}

TrueTypeWriter::Contour TrueTypeWriter::star(int points, int16_t radius) {
    Contour c;
    // Joins each point to the one nearly opposite: 5 points give step 2, a pentagram. Adding
    // radius moves the circle so every coordinate is non-negative.
    const int step = (points - 1) / 2;
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * M_PI * (double)((long)i * step % points) / points;
        c.push_back({(int16_t)std::lround(radius + radius * std::cos(angle)),
                     (int16_t)std::lround(radius + radius * std::sin(angle)), true});
    }
    return c;
}

TrueTypeWriter::Contour TrueTypeWriter::rectangle(int16_t width, int16_t height) {
    return {{0, 0, true}, {0, height, true}, {width, height, true}, {width, 0, true}};
}

TrueTypeWriter::Contour TrueTypeWriter::zigzag(int corners, int16_t step, int16_t height,
                                               int16_t shear, int16_t y) {
    Contour c;
    // corners - 2 points alternate between bottom and top, with odd ones raised by height and
    // shifted by shear; the two bar corners make up the rest of the count.
    const int teeth = corners - 2;
    int16_t right = 0;
    for (int i = 0; i < teeth; ++i) {
        const bool top = i % 2 == 1;
        const int16_t x = (int16_t)(i * step + (top ? shear : 0));
        c.push_back({x, (int16_t)(y + (top ? height : 0)), true});
        right = x;
    }
    // The bar reaches past both ends, so that its corners and the zigzag's ends stay corners.
    c.push_back({(int16_t)(right + 200), (int16_t)(y - 100), true});
    c.push_back({-200, (int16_t)(y - 100), true});
    return c;
}

TrueTypeWriter::Contour TrueTypeWriter::ring(int16_t x, int16_t y, int16_t radius, int arcs) {
    Contour c;
    // Controls on the polygon whose sides touch the circle, so the implied on-curve points between
    // them lie on it.
    const double reach = radius / std::cos(M_PI / arcs);
    for (int i = 0; i < arcs; ++i) {
        const double angle = -2 * M_PI * i / arcs;
        c.push_back({(int16_t)std::lround(x + reach * std::cos(angle)),
                     (int16_t)std::lround(y + reach * std::sin(angle)), false});
    }
    return c;
}

TrueTypeWriter::TrueTypeWriter(uint16_t unitsPerEm_) : unitsPerEm(unitsPerEm_) {}

// The n-th glyph added becomes glyph index n, after .notdef at 0.
void TrueTypeWriter::addGlyph(uint32_t code, const std::vector<Contour>& contours,
                              uint16_t advance) {
    glyphs.push_back(Glyph{code, contours, advance});
}

Bytes TrueTypeWriter::head(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax) const {
    Bytes out;
    // Version 1.0 in 16.16 fixed point.
    put32(out, 0x00010000);
    put32(out, 0x00010000);   // font revision
    put32(out, 0);            // checksum adjustment, set once the whole file is known
    put32(out, 0x5F0F3CF5);
    put16(out, 0x000B);       // baseline and left side bearing at 0, integer scaling
    put16(out, unitsPerEm);
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);        // created and modified dates
    }
    put16(out, (uint16_t)xMin);
    put16(out, (uint16_t)yMin);
    put16(out, (uint16_t)xMax);
    put16(out, (uint16_t)yMax);
    put16(out, 0);            // style
    put16(out, 8);            // smallest readable size in pixels
    put16(out, 2);            // direction hint
    put16(out, 1);            // long glyph offsets
    // Glyph data format 0.
    put16(out, 0);
    return out;
}

// offsets gets one entry per glyph plus one: two zeros for the empty .notdef, then each glyph's
// end. A glyph with no contours adds no bytes, so its start equals its end and it reads as empty.
Bytes TrueTypeWriter::glyf(std::vector<uint32_t>& offsets) const {
    Bytes out;
    offsets.assign(1, 0);     // .notdef holds nothing
    offsets.push_back(0);
    for (const Glyph& g : glyphs) {
        if (!g.contours.empty()) {
            const Bytes one = simpleGlyph(g.contours);
            out.insert(out.end(), one.begin(), one.end());
        }
        offsets.push_back((uint32_t)out.size());
    }
    return out;
}

// Format 4, one segment per character, each mapped by its delta alone.
Bytes TrueTypeWriter::cmap() const {
    std::vector<std::pair<uint16_t, uint16_t>> codes;   // code, glyph index
    for (size_t i = 0; i < glyphs.size(); ++i) {
        codes.emplace_back((uint16_t)glyphs[i].code, (uint16_t)(i + 1));
    }
    // Format 4 segments must be in rising order of code.
    std::sort(codes.begin(), codes.end());
    codes.emplace_back(0xFFFF, 0);   // the closing segment every format 4 map needs
    const uint16_t segments = (uint16_t)codes.size();
    const SearchFields s = searchFields(segments);
    Bytes map;
    put16(map, 4);
    // 16 bytes for the header with its reserved pad, plus four 2-byte arrays per segment.
    put16(map, (uint16_t)(16 + 8 * segments));
    put16(map, 0);
    put16(map, (uint16_t)(segments * 2));
    put16(map, (uint16_t)(s.range * 2));
    put16(map, s.selector);
    put16(map, (uint16_t)((segments - s.range) * 2));
    // Each segment covers one code, so the end and start arrays are the same list, with the
    // reserved pad between them.
    for (const auto& c : codes) put16(map, c.first);
    put16(map, 0);
    for (const auto& c : codes) put16(map, c.first);
    // The delta is glyph minus code modulo 65536: code 65 mapped to glyph 1 stores 1 - 65 = 65472.
    // The closing segment's 1 maps 0xFFFF to glyph 0.
    for (const auto& c : codes) put16(map, c.first == 0xFFFF ? 1 : (uint16_t)(c.second - c.first));
    // Every range offset is 0, so glyphs come from the deltas alone.
    for (size_t i = 0; i < codes.size(); ++i) put16(map, 0);

    Bytes out;
    // One encoding record follows, and its subtable starts 12 bytes in, after the 4-byte header
    // and the 8-byte record.
    put16(out, 0);
    put16(out, 1);
    put16(out, 3);            // Windows, Unicode BMP
    put16(out, 1);
    put32(out, 12);
    out.insert(out.end(), map.begin(), map.end());
    return out;
}

Bytes TrueTypeWriter::bytes() const {
    // Includes .notdef.
    const uint16_t glyphCount = (uint16_t)(glyphs.size() + 1);
    // all starts at zeros, so the font's box always takes in the origin, unlike a glyph's own box.
    Box all;
    size_t maxPoints = 0, maxContours = 0;
    uint16_t maxAdvance = 0;
    for (const Glyph& g : glyphs) {
        const Box b = boxOf(g.contours);
        all.xMin = std::min(all.xMin, b.xMin);
        all.yMin = std::min(all.yMin, b.yMin);
        all.xMax = std::max(all.xMax, b.xMax);
        all.yMax = std::max(all.yMax, b.yMax);
        maxPoints = std::max(maxPoints, pointsOf(g.contours));
        maxContours = std::max(maxContours, g.contours.size());
        maxAdvance = std::max(maxAdvance, g.advance);
    }

    std::vector<uint32_t> offsets;
    std::vector<std::pair<std::string, Bytes>> tables;
    // glyf must be built before loca, since it fills in the offsets that loca is made from.
    tables.emplace_back("glyf", glyf(offsets));
    Bytes loca;
    // Long offsets, as head's index format declares.
    for (uint32_t o : offsets) put32(loca, o);
    tables.emplace_back("loca", loca);
    tables.emplace_back("head", head(all.xMin, all.yMin, all.xMax, all.yMax));

    Bytes hhea;
    put32(hhea, 0x00010000);
    put16(hhea, (uint16_t)all.yMax);   // ascender
    put16(hhea, (uint16_t)all.yMin);   // descender
    put16(hhea, 0);
    put16(hhea, maxAdvance);
    put16(hhea, (uint16_t)all.xMin);
    put16(hhea, 0);
    put16(hhea, (uint16_t)all.xMax);
    put16(hhea, 1);                    // upright caret
    for (int i = 0; i < 7; ++i) put16(hhea, 0);
    // Each glyph gets its own advance and bearing pair, so hmtx holds glyphCount pairs.
    put16(hhea, glyphCount);
    tables.emplace_back("hhea", hhea);

    Bytes hmtx;
    put32(hmtx, 0);                    // .notdef: no advance, no bearing
    for (const Glyph& g : glyphs) {
        put16(hmtx, g.advance);
        // The bearing is the glyph's xMin; a glyph with no points gets 0 from its all-zero box.
        put16(hmtx, (uint16_t)boxOf(g.contours).xMin);
    }
    tables.emplace_back("hmtx", hmtx);

    Bytes maxp;
    put32(maxp, 0x00010000);
    put16(maxp, glyphCount);
    put16(maxp, (uint16_t)maxPoints);
    put16(maxp, (uint16_t)maxContours);
    // No composite glyphs, so their maxima are 0.
    put16(maxp, 0);
    put16(maxp, 0);
    put16(maxp, 2);                    // zones
    for (int i = 0; i < 8; ++i) put16(maxp, 0);
    tables.emplace_back("maxp", maxp);
    tables.emplace_back("cmap", cmap());

    // The directory lists tags in ascending order; all seven tags here are lowercase, so byte
    // order gives cmap, glyf, head, hhea, hmtx, loca, maxp.
    std::sort(tables.begin(), tables.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const uint16_t count = (uint16_t)tables.size();
    const SearchFields s = searchFields(count);
    Bytes out;
    put32(out, 0x00010000);
    put16(out, count);
    // For 7 tables, range is 4, so searchRange is 64, entrySelector 2 and rangeShift (7 - 4) * 16
    // = 48.
    put16(out, (uint16_t)(s.range * 16));
    put16(out, s.selector);
    put16(out, (uint16_t)((count - s.range) * 16));
    // Data starts after the 12-byte header and one 16-byte record per table: 12 + 16 * 7 = 124.
    uint32_t offset = (uint32_t)(12 + 16 * count);
    size_t headAt = 0;
    for (const auto& t : tables) {
        out.insert(out.end(), t.first.begin(), t.first.end());
        // Each table, head included, is summed while head's adjustment field still holds 0.
        put32(out, checksum(t.second));
        put32(out, offset);
        put32(out, (uint32_t)t.second.size());
        if (t.first == "head") headAt = offset;
        // Offsets advance by the padded length, to match the padTo4 after each table below, while
        // the recorded length stays unpadded.
        offset += (uint32_t)((t.second.size() + 3) / 4 * 4);
    }
    for (const auto& t : tables) {
        out.insert(out.end(), t.second.begin(), t.second.end());
        padTo4(out);
    }
    // Chosen so that the file's sum becomes 0xB1B0AFBA; it is written big-endian at byte 8 of
    // head.
    const uint32_t adjustment = 0xB1B0AFBA - checksum(out);
    for (int i = 0; i < 4; ++i) {
        out[headAt + 8 + (size_t)i] = (unsigned char)(adjustment >> (24 - 8 * i));
    }
    return out;
}

// False when the file cannot be opened or fully written; an existing file is truncated.
bool TrueTypeWriter::write(const std::string& path) const {
    const Bytes b = bytes();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(b.data()), (std::streamsize)b.size());
    return bool(file);
}
