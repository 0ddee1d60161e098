#pragma once
#include <string>
#include <vector>
#include "ofPath.h"

// A TrueType font on FreeType, for its outline shapes.
class ofTrueTypeFont {
public:
    ofTrueTypeFont();
    ~ofTrueTypeFont();
    ofTrueTypeFont(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;

    // dpi 0 selects 96. fullCharacterSet: 256 codes, else 33 to 127. makeContours: keep each
    // glyph's outline as a path in pixels, x right and y down from the baseline, simplified by
    // simplifyAmt. The line height is 1.43 times the size in pixels. Logs an error and stays
    // unloaded when the file cannot be read as a font. A glyph whose outline would take too long
    // to simplify and tessellate (keeping more than 4096 points, or crossing itself in hundreds
    // of places) is left out with an error naming it: it yields no shape but keeps its advance.
    // A font whose outlines together would take too long to tessellate is not loaded.
    bool loadFont(const std::string& filename, int fontSize, bool antialiased = true,
                  bool fullCharacterSet = false, bool makeContours = false,
                  float simplifyAmt = 0.3f, int dpi = 0);
    bool isLoaded() const;
    float getLineHeight() const;
    int getSize() const;

    // One path per drawable character, placed for a y-down screen with the first baseline at 0:
    // the pen advances by each glyph's advance in whole pixels; a space advances by the letter p
    // and yields no path; a newline goes down one line height and back to x 0; other codes below
    // 33 yield nothing; codes the font does not hold yield nothing. Unloaded: no paths, an error
    // logged.
    std::vector<ofPath> getStringAsPoints(const std::string& text) const;
    // Same, into a caller's list, reusing its storage.
    void getStringAsPoints(const std::string& text, std::vector<ofPath>& out) const;
    ofPath getCharacterAsPoints(unsigned char c) const;
    int getAdvance(unsigned char c) const;

private:
    struct Glyph {
        ofPath contour;
        int advance = 0;
    };
    std::vector<Glyph> glyphs;
    bool loaded;
    bool contours;          // glyph outlines kept as paths (makeContours)
    int size;
    float lineHeight;
};
