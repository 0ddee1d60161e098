#include "ofPolyline.h"

#include <GL/glew.h>

#include <utility>

static_assert(sizeof(ofVec3f) == 3 * sizeof(float), "vertex arrays read ofVec3f as three packed floats");

ofPolyline::ofPolyline() : closed(false) {}

ofPolyline::ofPolyline(const std::vector<ofVec3f>& points_) : points(points_), closed(false) {}

void ofPolyline::addVertex(const ofVec3f& p) { points.push_back(p); }

void ofPolyline::addVertex(float x, float y, float z) { points.emplace_back(x, y, z); }

void ofPolyline::clear() {
    points.clear();
    closed = false;
}

void ofPolyline::resize(size_t n) { points.resize(n); }

size_t ofPolyline::size() const { return points.size(); }

ofVec3f& ofPolyline::operator[](size_t i) { return points[i]; }

const ofVec3f& ofPolyline::operator[](size_t i) const { return points[i]; }

std::vector<ofVec3f>& ofPolyline::getVertices() { return points; }

const std::vector<ofVec3f>& ofPolyline::getVertices() const { return points; }

void ofPolyline::close() { closed = true; }

void ofPolyline::setClosed(bool closed_) { closed = closed_; }

bool ofPolyline::isClosed() const { return closed; }

// Distance from p to the segment a-b; a degenerate segment is a point.
static float distanceToSegment(const ofVec3f& p, const ofVec3f& a, const ofVec3f& b) {
    ofVec3f ab = b - a;
    float len2 = ab.lengthSquared();
    if (len2 <= 0) {
        return p.distance(a);
    }
    float t = (p - a).dot(ab) / len2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return p.distance(a + ab * t);
}

// Ramer-Douglas-Peucker over the run first..last of the ring (indices taken modulo the point
// count, so a run may wrap past the end of a closed outline). Marks the points that stay. Each
// run costs a distance for every point inside it; `budget` is what is left of those for the
// whole line. Real outlines split near their middles and cost about n log n, but a crafted one
// (a comb, a spiral) splits next to an end every time and costs n squared: once the budget is
// spent, a run too far from its chord is split at its middle index instead of its farthest
// point, which keeps every dropped point within the tolerance and the rest at n log n.
static void simplifyRun(const std::vector<ofVec3f>& pts, size_t first, size_t last, float tolerance,
                        long long& budget, std::vector<char>& keep) {
    const size_t n = pts.size();
    std::vector<std::pair<size_t, size_t>> runs;
    runs.emplace_back(first, last);
    while (!runs.empty()) {
        auto [from, to] = runs.back();
        runs.pop_back();
        const ofVec3f& a = pts[from % n];
        const ofVec3f& b = pts[to % n];
        const bool exact = budget > 0;
        float worst = -1;
        size_t worstAt = from;
        for (size_t i = from + 1; i < to; ++i) {
            float d = distanceToSegment(pts[i % n], a, b);
            if (d > worst) {
                worst = d;
                worstAt = i;
            }
        }
        budget -= (long long)(to - from - 1);
        if (worstAt != from && worst > tolerance) {
            const size_t at = exact ? worstAt : from + (to - from) / 2;
            keep[at % n] = 1;
            runs.emplace_back(from, at);
            runs.emplace_back(at, to);
        }
    }
}

// Distances Douglas-Peucker may spend on a line of n points before it falls back to middle
// splits: four times n log2 n, where no glyph of the real fonts measured comes past 1.06 times.
static long long simplifyBudget(size_t n) {
    long long log2n = 1;
    while (((size_t)1 << log2n) < n) {
        ++log2n;
    }
    return 4 * (long long)n * log2n;
}

void ofPolyline::simplify(float tolerance) {
    const size_t n = points.size();
    if (n < 3) {
        return;
    }
    std::vector<char> keep(n, 0);
    long long budget = simplifyBudget(n);
    if (!closed) {
        keep[0] = keep[n - 1] = 1;
        simplifyRun(points, 0, n - 1, tolerance, budget, keep);
    } else {
        // A ring has no ends, so anchor it on two true corners, chosen independently of where the
        // outline happens to start: the point farthest from the centroid lies on the convex hull
        // (distance to a fixed point is convex along every edge), and so does the point farthest
        // from that one. A point in the middle of a straight edge can then never be kept.
        ofVec3f centroid;
        for (const ofVec3f& p : points) {
            centroid += p;
        }
        centroid /= (float)n;
        size_t a = 0;
        for (size_t i = 1; i < n; ++i) {
            if (points[i].distance(centroid) > points[a].distance(centroid)) {
                a = i;
            }
        }
        size_t b = a;
        for (size_t i = 0; i < n; ++i) {
            if (points[i].distance(points[a]) > points[b].distance(points[a])) {
                b = i;
            }
        }
        keep[a] = 1;
        if (b == a) {
            // Every point coincides: one is enough.
        } else {
            if (b < a) {
                std::swap(a, b);
            }
            keep[b] = 1;
            simplifyRun(points, a, b, tolerance, budget, keep);
            simplifyRun(points, b, a + n, tolerance, budget, keep);
        }
    }
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        if (keep[i]) {
            points[out++] = points[i];
        }
    }
    points.resize(out);
}

void ofPolyline::draw() const {
    if (points.size() < 2) {
        return;
    }
    // Client arrays read straight from our vector; a vertex buffer left bound by a mesh would turn
    // the pointer into an offset, so step out of it for the draw.
    GLint boundBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
    if (boundBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), points.data());
    glDrawArrays(closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, (GLsizei)points.size());
    glDisableClientState(GL_VERTEX_ARRAY);
    if (boundBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, (GLuint)boundBuffer);
    }
}
