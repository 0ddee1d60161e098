#pragma once
#include <vector>
#include "ofVec3f.h"

// A list of points drawn as one line strip (closed: a loop).
class ofPolyline {
public:
    ofPolyline();
    explicit ofPolyline(const std::vector<ofVec3f>& points);

    void addVertex(const ofVec3f& p);
    void addVertex(float x, float y, float z = 0);
    void clear();
    void resize(size_t n);
    size_t size() const;
    ofVec3f& operator[](size_t i);
    const ofVec3f& operator[](size_t i) const;
    std::vector<ofVec3f>& getVertices();
    const std::vector<ofVec3f>& getVertices() const;
    void close();
    void setClosed(bool closed);
    bool isClosed() const;
    // Drops points that lie within tolerance of the line through their neighbours
    // (Ramer-Douglas-Peucker). An open line keeps both ends; a closed one is simplified as a ring
    // anchored on two of its corners, wherever it starts. Costs at most about n log n: a line that
    // would take Douglas-Peucker longer is finished by splitting at middles, still within tolerance.
    void simplify(float tolerance = 0.3f);
    void draw() const;

private:
    std::vector<ofVec3f> points;
    bool closed;
};
