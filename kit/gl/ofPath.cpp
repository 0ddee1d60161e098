#include "ofPath.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <array>
#include <deque>

#include "ofGraphics.h"
#include "ofLog.h"

static int tessellationRuns = 0;

ofPath::ofPath()
    : filled(true), strokeWidth(0), tessellationValid(false) {}

// The outline the next command extends: a closed one is finished, so a new one starts.
ofPolyline& ofPath::currentOutline() {
    if (outlines.empty() || outlines.back().isClosed()) {
        outlines.emplace_back();
    }
    return outlines.back();
}

void ofPath::moveTo(float x, float y) {
    if (!outlines.empty() && outlines.back().size() > 0 && !outlines.back().isClosed()) {
        outlines.emplace_back();
    }
    currentOutline().addVertex(x, y);
    tessellationValid = false;
}

void ofPath::lineTo(float x, float y) {
    currentOutline().addVertex(x, y);
    tessellationValid = false;
}

void ofPath::close() {
    if (!outlines.empty()) {
        outlines.back().close();
    }
    tessellationValid = false;
}

void ofPath::newSubPath() {
    if (!outlines.empty() && outlines.back().size() > 0) {
        outlines.emplace_back();
    }
}

void ofPath::clear() {
    outlines.clear();
    tessellation.clear();
    tessellationValid = false;
}

void ofPath::append(const ofPath& other) {
    outlines.insert(outlines.end(), other.outlines.begin(), other.outlines.end());
    tessellationValid = false;
}

void ofPath::translate(const ofVec3f& offset) {
    for (ofPolyline& outline : outlines) {
        for (ofVec3f& p : outline.getVertices()) {
            p += offset;
        }
    }
    // Moving every point moves the even-odd interior with it, so the triangles follow the points
    // instead of going back through the tessellator: the font's glyphs are tessellated once and
    // every copy placed on the page is only translated.
    if (tessellationValid) {
        for (ofVec3f& p : tessellation) {
            p += offset;
        }
    }
}

void ofPath::simplify(float tolerance) {
    for (ofPolyline& outline : outlines) {
        outline.simplify(tolerance);
    }
    tessellationValid = false;
}

void ofPath::setFilled(bool filled_) { filled = filled_; }

void ofPath::setFillColor(const ofColor& c) { fillColor = c; }

void ofPath::setStrokeColor(const ofColor& c) { strokeColor = c; }

void ofPath::setStrokeWidth(float width) { strokeWidth = width; }

void ofPath::setColor(const ofColor& c) {
    fillColor = c;
    strokeColor = c;
}

bool ofPath::isFilled() const { return filled; }

ofColor ofPath::getFillColor() const { return fillColor; }

ofColor ofPath::getStrokeColor() const { return strokeColor; }

float ofPath::getStrokeWidth() const { return strokeWidth; }

const std::vector<ofPolyline>& ofPath::getOutline() const { return outlines; }

const std::vector<ofVec3f>& ofPath::getTessellation() const {
    if (!tessellationValid) {
        tessellate();
    }
    return tessellation;
}

int ofPath::getTessellationRuns() { return tessellationRuns; }

// What the GLU callbacks write into while one path is tessellated.
namespace {
struct TessJob {
    std::vector<ofVec3f>* triangles;
    std::deque<std::array<GLdouble, 3>> combined;   // deque: growing keeps earlier addresses valid
    GLenum error = 0;
};
}

// With an edge-flag callback set, GLU hands out independent triangles only, never fans or strips.
static void GLAPIENTRY onTessEdgeFlag(GLboolean, void*) {}

static void GLAPIENTRY onTessVertex(void* vertex, void* data) {
    const GLdouble* v = static_cast<const GLdouble*>(vertex);
    static_cast<TessJob*>(data)->triangles->emplace_back((float)v[0], (float)v[1], (float)v[2]);
}

// Crossing edges (letters whose outlines overlap) make new vertices where they meet.
static void GLAPIENTRY onTessCombine(GLdouble coords[3], void* [4], GLfloat [4], void** out, void* data) {
    TessJob* job = static_cast<TessJob*>(data);
    job->combined.push_back({coords[0], coords[1], coords[2]});
    *out = job->combined.back().data();
}

static void GLAPIENTRY onTessError(GLenum error, void* data) {
    static_cast<TessJob*>(data)->error = error;
}

void ofPath::tessellate() const {
    ++tessellationRuns;
    tessellation.clear();
    tessellationValid = true;

    // GLU keeps pointers to the input coordinates until the polygon ends, so they are all laid
    // out first, in storage that no longer moves.
    size_t total = 0;
    for (const ofPolyline& outline : outlines) {
        total += outline.size();
    }
    if (total < 3) {
        return;
    }
    std::vector<std::array<GLdouble, 3>> input;
    input.reserve(total);

    GLUtesselator* tess = gluNewTess();
    if (!tess) {
        ofLogError("ofPath", "tessellate(): out of memory for the tessellator");
        return;
    }
    using Callback = _GLUfuncptr;
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(onTessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(onTessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(onTessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(onTessError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // Paths are flat in z = 0; naming the normal spares GLU guessing it and keeps the output
    // winding the same for every glyph.
    gluTessNormal(tess, 0, 0, 1);

    TessJob job;
    job.triangles = &tessellation;
    gluTessBeginPolygon(tess, &job);
    for (const ofPolyline& outline : outlines) {
        // Fewer than three points enclose nothing.
        if (outline.size() < 3) {
            continue;
        }
        gluTessBeginContour(tess);
        for (const ofVec3f& p : outline.getVertices()) {
            input.push_back({p.x, p.y, p.z});
            gluTessVertex(tess, input.back().data(), input.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);

    if (job.error != 0) {
        const GLubyte* message = gluErrorString(job.error);
        ofLogWarning("ofPath", std::string("tessellate(): ") +
                                   (message ? reinterpret_cast<const char*>(message) : "failed"));
    }
    // A failure part-way can leave a partial triangle behind.
    tessellation.resize(tessellation.size() - tessellation.size() % 3);
}

// Triangles straight from the cached list; a vertex buffer left bound by a mesh would turn the
// pointer into an offset, so step out of it for the draw.
static void drawTriangles(const std::vector<ofVec3f>& triangles) {
    if (triangles.empty()) {
        return;
    }
    GLint boundBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
    if (boundBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), triangles.data());
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)triangles.size());
    glDisableClientState(GL_VERTEX_ARRAY);
    if (boundBuffer != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, (GLuint)boundBuffer);
    }
}

void ofPath::draw() const {
    // Every change of colour or line width between two draws is a state change the software
    // rasteriser pays for, and text draws a hundred paths a frame: set only what differs. The
    // fill colour is always set, since a draw with colour arrays leaves GL's colour undefined.
    const ofColor previousColor = ofGetColor();
    const float previousLineWidth = ofGetLineWidth();
    ofSetColor(fillColor);
    if (filled) {
        drawTriangles(getTessellation());
    }
    if (strokeWidth > 0) {
        if (strokeColor != fillColor) {
            ofSetColor(strokeColor);
        }
        if (strokeWidth != previousLineWidth) {
            ofSetLineWidth(strokeWidth);
        }
        for (const ofPolyline& outline : outlines) {
            outline.draw();
        }
        if (strokeWidth != previousLineWidth) {
            ofSetLineWidth(previousLineWidth);
        }
    }
    ofSetColor(previousColor);
}

void ofPath::draw(float x, float y) const {
    ofPushMatrix();
    ofTranslate(x, y);
    draw();
    ofPopMatrix();
}
