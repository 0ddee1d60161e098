#include "ofTexture.h"

#include <GL/glew.h>

#include "ofGraphics.h"
#include "ofLog.h"

ofTexture::ofTexture()
    : id(0), width(0), height(0), owned(false), resolveHook(nullptr), resolveOwner(nullptr) {}

ofTexture::~ofTexture() { clear(); }

void ofTexture::allocate(int w, int h, int glInternalFormat) {
    clear();
    if (w <= 0 || h <= 0) {
        ofLogError("ofTexture", "allocate: size must be positive");
        return;
    }
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_RECTANGLE, id);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, glInternalFormat, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    width = w;
    height = h;
    owned = true;
}

void ofTexture::clear() {
    if (owned && id != 0) glDeleteTextures(1, &id);
    id = 0;
    width = 0;
    height = 0;
    owned = false;
    resolveHook = nullptr;
    resolveOwner = nullptr;
}

bool ofTexture::isAllocated() const { return id != 0; }

unsigned int ofTexture::getTextureId() const { return id; }

float ofTexture::getWidth() const { return (float)width; }

float ofTexture::getHeight() const { return (float)height; }

void ofTexture::draw(float x, float y) const { draw(x, y, (float)width, (float)height); }

// Texture coordinates are pixels and run with the rows: row 0 lands on the corner's y. In a
// buffer's y-up frame that keeps a copy upright; in the window's y-down frame it shows a buffer
// with its first row at the top.
void ofTexture::draw(float x, float y, float w, float h) const {
    if (id == 0) return;
    bind();
    const ofColor c = ofGetColor();
    const float tw = (float)width;
    const float th = (float)height;
    glBegin(GL_QUADS);
    glColor4ub(c.r, c.g, c.b, c.a);
    glTexCoord2f(0, 0);
    glVertex3f(x, y, 0);
    glTexCoord2f(tw, 0);
    glVertex3f(x + w, y, 0);
    glTexCoord2f(tw, th);
    glVertex3f(x + w, y + h, 0);
    glTexCoord2f(0, th);
    glVertex3f(x, y + h, 0);
    glEnd();
    unbind();
}

// Unit 0, as every program of the game samples it without a sampler uniform. The enable only
// matters to the fixed pipeline, which then modulates the texture by the vertex colour.
void ofTexture::bind() const {
    if (id == 0) return;
    if (resolveHook) resolveHook(resolveOwner);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_RECTANGLE, id);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_RECTANGLE);
}

void ofTexture::unbind() const {
    if (id == 0) return;
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_RECTANGLE);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
}

void ofTexture::wrap(unsigned int textureId, int w, int h) {
    clear();
    id = textureId;
    width = w;
    height = h;
    owned = false;
}

void ofTexture::setResolveHook(void (*hook)(void*), void* owner) {
    resolveHook = hook;
    resolveOwner = owner;
}
