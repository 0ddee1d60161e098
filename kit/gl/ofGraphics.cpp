#include "ofGraphics.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <cmath>

#include "ofLog.h"

// The matrix mode is always left at GL_MODELVIEW; every function that touches the projection
// switches back before it returns, so callers can glMultMatrix without asking.

namespace {

constexpr int kMaxStyleDepth = 32;
constexpr int kMaxViewDepth = 16;
constexpr double kPi = 3.14159265358979323846;

struct SavedView {
    int viewport[4];
    float projection[16];
    float modelview[16];
};

// Fixed-size stacks: pushing and popping in a frame never touches the heap.
ofStyle currentStyle;
ofStyle styleStack[kMaxStyleDepth];
int styleDepth = 0;
SavedView viewStack[kMaxViewDepth];
int viewDepth = 0;

void applyColor(const ofColor& c) { glColor4ub(c.r, c.g, c.b, c.a); }

// Loaded by GLEW: absent until a context exists, and kit state may be set before that.
void setAddEquation() {
    if (glBlendEquation) glBlendEquation(GL_FUNC_ADD);
}

void applyBlendMode(ofBlendMode mode) {
    switch (mode) {
    case OF_BLENDMODE_ALPHA:
        glEnable(GL_BLEND);
        setAddEquation();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case OF_BLENDMODE_ADD:
        glEnable(GL_BLEND);
        setAddEquation();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case OF_BLENDMODE_DISABLED:
        glDisable(GL_BLEND);
        break;
    }
}

void applyStyle(const ofStyle& s) {
    applyColor(s.color);
    glLineWidth(s.lineWidth);
    applyBlendMode(s.blendMode);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colour and style

void ofSetColor(const ofColor& c) {
    currentStyle.color = c;
    applyColor(c);
}

void ofSetColor(int r, int g, int b, int a) { ofSetColor(ofColor(r, g, b, a)); }

void ofSetColor(int gray) { ofSetColor(ofColor(gray, gray, gray, 255)); }

ofColor ofGetColor() { return currentStyle.color; }

void ofPushStyle() {
    if (styleDepth >= kMaxStyleDepth) {
        ofLogWarning("ofGraphics", "ofPushStyle: style stack is full, push ignored");
        return;
    }
    styleStack[styleDepth++] = currentStyle;
}

void ofPopStyle() {
    if (styleDepth == 0) {
        ofLogWarning("ofGraphics", "ofPopStyle: no style to pop");
        return;
    }
    currentStyle = styleStack[--styleDepth];
    applyStyle(currentStyle);
}

const ofStyle& ofGetStyle() { return currentStyle; }

void ofEnableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_ALPHA); }

void ofDisableAlphaBlending() { ofDisableBlendMode(); }

void ofEnableBlendMode(ofBlendMode mode) {
    currentStyle.blendMode = mode;
    applyBlendMode(mode);
}

void ofDisableBlendMode() { ofEnableBlendMode(OF_BLENDMODE_DISABLED); }

ofBlendMode ofGetBlendMode() { return currentStyle.blendMode; }

void ofSetLineWidth(float width) {
    currentStyle.lineWidth = width;
    glLineWidth(width);
}

float ofGetLineWidth() { return currentStyle.lineWidth; }

void ofFill() { currentStyle.fill = OF_FILLED; }

void ofNoFill() { currentStyle.fill = OF_OUTLINE; }

bool ofGetFill() { return currentStyle.fill == OF_FILLED; }

// ---------------------------------------------------------------------------------------------
// Shapes. Immediate mode keeps them free of buffers, and a program in use still sees gl_Vertex
// and gl_Color.

void ofRect(float x, float y, float w, float h) {
    glBegin(currentStyle.fill == OF_FILLED ? GL_QUADS : GL_LINE_LOOP);
    glVertex3f(x, y, 0);
    glVertex3f(x + w, y, 0);
    glVertex3f(x + w, y + h, 0);
    glVertex3f(x, y + h, 0);
    glEnd();
}

void ofLine(float x1, float y1, float x2, float y2) {
    glBegin(GL_LINES);
    glVertex3f(x1, y1, 0);
    glVertex3f(x2, y2, 0);
    glEnd();
}

// Channels are 0 to 255, as everywhere else in the kit.
void ofClear(float r, float g, float b, float a) {
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofClear(const ofColor& c) { ofClear(c.r, c.g, c.b, c.a); }

void ofBackground(int r, int g, int b, int a) {
    ofClear((float)r, (float)g, (float)b, (float)a);
}

// ---------------------------------------------------------------------------------------------
// Model-view matrix stack

void ofPushMatrix() { glPushMatrix(); }

void ofPopMatrix() { glPopMatrix(); }

void ofTranslate(float x, float y, float z) { glTranslatef(x, y, z); }

void ofScale(float x, float y, float z) { glScalef(x, y, z); }

void ofRotate(float degrees, float x, float y, float z) { glRotatef(degrees, x, y, z); }

// The kit's row-vector matrices are stored exactly as GL's column-major ones, so they go over
// untransposed, and multiplying applies m before what is already there.
void ofMultMatrix(const ofMatrix4x4& m) { glMultMatrixf(m.getPtr()); }

void ofLoadMatrix(const ofMatrix4x4& m) { glLoadMatrixf(m.getPtr()); }

ofMatrix4x4 ofGetCurrentMatrix() {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return ofMatrix4x4(m);
}

// ---------------------------------------------------------------------------------------------
// View: viewport and projection

// Read from GL rather than mirrored, so a viewport set by anyone (the window's reshape, a frame
// buffer) is what the queries see.
ofRectangle ofGetCurrentViewport() {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    return ofRectangle((float)v[0], (float)v[1], (float)v[2], (float)v[3]);
}

int ofGetViewportWidth() {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    return v[2];
}

int ofGetViewportHeight() {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    return v[3];
}

void ofViewport(const ofRectangle& r) {
    glViewport((GLint)r.x, (GLint)r.y, (GLsizei)r.width, (GLsizei)r.height);
}

void ofPushView() {
    if (viewDepth >= kMaxViewDepth) {
        ofLogWarning("ofGraphics", "ofPushView: view stack is full, push ignored");
        return;
    }
    SavedView& v = viewStack[viewDepth++];
    glGetIntegerv(GL_VIEWPORT, v.viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, v.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, v.modelview);
}

void ofPopView() {
    if (viewDepth == 0) {
        ofLogWarning("ofGraphics", "ofPopView: no view to pop");
        return;
    }
    const SavedView& v = viewStack[--viewDepth];
    glViewport(v.viewport[0], v.viewport[1], v.viewport[2], v.viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(v.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(v.modelview);
}

// The eye sits on the centre line at the distance where the 60-degree frustum is exactly
// `height` units tall at depth 0, so one unit there is one pixel.
void ofSetupScreenPerspective(float width, float height, bool yDown) {
    if (width <= 0 || height <= 0) return;
    const double halfFov = kPi * 60.0 / 360.0;
    const double eyeX = width / 2.0;
    const double eyeY = height / 2.0;
    const double dist = eyeY / std::tan(halfFov);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, (double)width / (double)height, dist / 10.0, dist * 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eyeX, eyeY, dist, eyeX, eyeY, 0.0, 0.0, 1.0, 0.0);
    if (yDown) {
        // Flip about the centre line: y = 0 becomes the top edge.
        glScalef(1, -1, 1);
        glTranslatef(0, -height, 0);
    }
}

void ofSetupScreen() {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    ofSetupScreenPerspective((float)v[2], (float)v[3], true);
}

ofMatrix4x4 ofGetProjectionMatrix() {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    return ofMatrix4x4(m);
}

void ofLoadProjectionMatrix(const ofMatrix4x4& m) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m.getPtr());
    glMatrixMode(GL_MODELVIEW);
}

// ---------------------------------------------------------------------------------------------

void ofGraphicsInit(int windowWidth, int windowHeight) {
    currentStyle = ofStyle();
    styleDepth = 0;
    viewDepth = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glViewport(0, 0, windowWidth, windowHeight);
    ofSetupScreenPerspective((float)windowWidth, (float)windowHeight, true);
    applyStyle(currentStyle);
}
