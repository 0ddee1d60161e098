/*
 * Flattens paths into one vertex list plus a list of draw ranges, then sends the list to a GPU
 * buffer and replays the ranges. add appends each path's fill triangles and stroked outlines and
 * marks the buffer stale. draw uploads at its first call after a change and otherwise only binds
 * the buffer. clear empties both lists but keeps the buffer name, so the next upload refills the
 * same buffer.
 */
#include "ofPathBatch.h"

#include <GL/glew.h>

static_assert(sizeof(ofVec3f) == 3 * sizeof(float), "vertices go to GL as packed float triples");

ofPathBatch::ofPathBatch() : pathCount(0), vertexBuffer(0), uploaded(false), uploadCount(0) {}

ofPathBatch::~ofPathBatch() {
    // Non-zero only when a context made it.
    if (vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
}

void ofPathBatch::clear() {
    vertices.clear();
    ranges.clear();
    pathCount = 0;
    uploaded = false;
}

// What ofPath::draw and ofPolyline::draw would draw, as ranges of the one buffer: no range for
// an empty fill or for an outline of fewer than two points.
void ofPathBatch::add(const ofPath& path) {
    pathCount++;
    uploaded = false;
    if (path.isFilled()) {
        const std::vector<ofVec3f>& triangles = path.getTessellation();
        if (!triangles.empty()) {
            // A range starts at the vertex count before the insert: with 6 vertices already held
            // and 9 triangle vertices added, the range is first 6, count 9, covering vertices 6 to
            // 14.
            ranges.push_back({GL_TRIANGLES, (int)vertices.size(), (int)triangles.size()});
            vertices.insert(vertices.end(), triangles.begin(), triangles.end());
        }
    }
    if (path.getStrokeWidth() > 0) {
        for (const ofPolyline& outline : path.getOutline()) {
            if (outline.size() < 2) continue;
            const std::vector<ofVec3f>& points = outline.getVertices();
            ranges.push_back({(unsigned int)(outline.isClosed() ? GL_LINE_LOOP : GL_LINE_STRIP),
                              (int)vertices.size(), (int)points.size()});
            vertices.insert(vertices.end(), points.begin(), points.end());
        }
    }
}

size_t ofPathBatch::size() const { return pathCount; }

int ofPathBatch::getUploadCount() const { return uploadCount; }

void ofPathBatch::upload() {
    if (vertexBuffer == 0) glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof(ofVec3f)),
                 vertices.data(), GL_STATIC_DRAW);
    uploaded = true;
    uploadCount++;
}

void ofPathBatch::draw() {
    // glGenBuffers is a GLEW function pointer, so a null one means buffer objects are unavailable
    // and nothing is drawn.
    if (ranges.empty() || !glGenBuffers) return;
    if (uploaded) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    } else {
        upload();
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    // With the buffer bound, the null pointer is offset 0 into it; stride 0 means packed triples,
    // which the static_assert backs.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    for (const Range& r : ranges) glDrawArrays(r.mode, r.first, r.count);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Leaves no buffer bound, so later client-array draws read real memory pointers.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
