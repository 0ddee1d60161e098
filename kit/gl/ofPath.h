#pragma once
#include <vector>
#include "ofColor.h"
#include "ofPolyline.h"
#include "ofVec3f.h"

// A shape of one or more outlines. Drawn filled with the even-odd rule (so holes stay open),
// tessellated with GLU's tessellator and kept until the shape changes, then its outlines stroked.
// A new path is filled, white, with stroke width 0 (no outline drawn).
class ofPath {
public:
    ofPath();

    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void close();
    void newSubPath();
    void clear();
    void append(const ofPath& other);
    // Moves the outlines and the kept triangles alike: no new tessellation.
    void translate(const ofVec3f& offset);
    void simplify(float tolerance = 0.3f);

    void setFilled(bool filled);
    void setFillColor(const ofColor& c);
    void setStrokeColor(const ofColor& c);
    void setStrokeWidth(float width);
    void setColor(const ofColor& c);         // fill and stroke
    bool isFilled() const;
    ofColor getFillColor() const;
    ofColor getStrokeColor() const;
    float getStrokeWidth() const;

    const std::vector<ofPolyline>& getOutline() const;
    // Triangles of the even-odd fill, three vertices each.
    const std::vector<ofVec3f>& getTessellation() const;

    // Fill first, then the outlines in the stroke width and colour; the current drawing colour and
    // line width are the same afterwards as before.
    void draw() const;
    void draw(float x, float y) const;

    // How many times any path has run the tessellator since start: lets tests and benchmarks see
    // that translated copies keep their triangles.
    static int getTessellationRuns();

private:
    ofPolyline& currentOutline();
    void tessellate() const;
    std::vector<ofPolyline> outlines;
    bool filled;
    ofColor fillColor;
    ofColor strokeColor;
    float strokeWidth;
    mutable std::vector<ofVec3f> tessellation;
    mutable bool tessellationValid;
};
