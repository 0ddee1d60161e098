/*
 * Wraps a GL frame buffer whose colour buffers are textures, plus a second multisampled
 * renderbuffer frame buffer when samples are asked for. allocate() builds both, checks them and
 * clears them, then wraps each colour texture in an ofTexture. begin() saves the view and the draw
 * binding and binds the multisampled buffer if there is one. end() restores both and marks a
 * resolve as due. resolve() blits the samples into the textures; it is reached through the hook
 * each texture gets. The flags bound and needsResolve, and the active buffer index, tie these
 * calls together.
 */
#include "ofFbo.h"

#include <GL/glew.h>
#include <string>

#include "ofGraphics.h"
#include "ofLog.h"

namespace {

// Handed out for an index that names no colour buffer: drawing it does nothing.
ofTexture& emptyTexture() {
    static ofTexture empty;
    return empty;
}

GLuint makeColorTexture(const ofFbo::Settings& s) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(s.textureTarget, id);
    glTexParameteri(s.textureTarget, GL_TEXTURE_MIN_FILTER, s.minFilter);
    glTexParameteri(s.textureTarget, GL_TEXTURE_MAG_FILTER, s.maxFilter);
    glTexParameteri(s.textureTarget, GL_TEXTURE_WRAP_S, s.wrapModeHorizontal);
    glTexParameteri(s.textureTarget, GL_TEXTURE_WRAP_T, s.wrapModeVertical);
    // Storage only: a null data pointer leaves the contents undefined until clearAllAttachments
    // runs.
    glTexImage2D(s.textureTarget, 0, s.internalformat, s.width, s.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(s.textureTarget, 0);
    return id;
}

// Used both for multisampled colour buffers and for depth; a sample count of 0 gives ordinary
// single-sampled storage.
GLuint makeRenderbuffer(GLenum format, int samples, int w, int h) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return id;
}

// Every colour buffer (and depth) of the bound frame buffer to zero, so a new buffer never shows
// what the driver left in its memory. The caller's clear colour is kept.
void clearAllAttachments(int count) {
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(0, 0, 0, 0);
    for (int i = 0; i < count; i++) {
        // glClear touches only the current draw buffer, so each attachment is selected in turn;
        // depth and stencil are cleared again on every pass.
        glDrawBuffer(GL_COLOR_ATTACHMENT0 + i);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // Leaves attachment 0 selected; begin() selects the active buffer anyway.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

}  // namespace

ofFbo::Settings::Settings()
    : textureTarget(GL_TEXTURE_RECTANGLE),
      internalformat(GL_RGBA8),
      wrapModeHorizontal(GL_CLAMP_TO_EDGE),
      wrapModeVertical(GL_CLAMP_TO_EDGE),
      minFilter(GL_LINEAR),
      maxFilter(GL_LINEAR) {}

ofFbo::ofFbo()
    : fbo(0),
      fboMultisample(0),
      defaultTextureIndex(0),
      activeDrawBuffer(0),
      needsResolve(false),
      bound(false),
      previousFbo(0) {}

ofFbo::~ofFbo() { release(); }

// Frees every wrapped texture and GL object and returns settings to the default Settings;
// defaultTextureIndex and bound are left as they are.
void ofFbo::release() {
    for (ofTexture* t : textures) delete t;
    textures.clear();
    // Ids are only non-zero once a context made them, so a buffer never allocated touches no GL.
    if (!colorTextures.empty()) glDeleteTextures((GLsizei)colorTextures.size(), colorTextures.data());
    colorTextures.clear();
    if (!multisampleBuffers.empty())
        glDeleteRenderbuffers((GLsizei)multisampleBuffers.size(), multisampleBuffers.data());
    multisampleBuffers.clear();
    if (depthBuffer != 0) glDeleteRenderbuffers(1, &depthBuffer);
    depthBuffer = 0;
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (fboMultisample != 0) glDeleteFramebuffers(1, &fboMultisample);
    fbo = 0;
    fboMultisample = 0;
    needsResolve = false;
    activeDrawBuffer = 0;
    settings = Settings();
}

void ofFbo::allocate(int width, int height, int internalformat, int numSamples) {
    Settings s;
    s.width = width;
    s.height = height;
    s.internalformat = internalformat;
    s.numSamples = numSamples;
    allocate(s);
}

// Refuses while bound, then releases the old buffers before any check, so any failure below leaves
// the buffer unallocated.
void ofFbo::allocate(Settings s) {
    if (bound) {
        ofLogError("ofFbo", "allocate: the frame buffer is bound; end() it first");
        return;
    }
    release();
    // glGenFramebuffers is a GLEW function pointer, so it stays null until a context with frame
    // buffer support has been loaded.
    if (!glGenFramebuffers) {
        ofLogError("ofFbo", "allocate: no GL context with frame buffer objects");
        return;
    }
    if (s.width <= 0 || s.height <= 0 || s.numColorbuffers <= 0) {
        ofLogError("ofFbo", "allocate: size and colour buffer count must be positive");
        return;
    }
    GLint maxAttachments = 0;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &maxAttachments);
    // For example, 10 buffers asked where the GL offers 8 builds 8.
    if (s.numColorbuffers > maxAttachments) {
        ofLogWarning("ofFbo", "allocate: " + std::to_string(s.numColorbuffers) +
                                  " colour buffers asked, the GL offers " +
                                  std::to_string(maxAttachments));
        s.numColorbuffers = maxAttachments;
    }
    // A negative sample count means no multisampling.
    if (s.numSamples < 0) s.numSamples = 0;
    if (s.numSamples > 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        if (s.numSamples > maxSamples) {
            ofLogWarning("ofFbo", "allocate: " + std::to_string(s.numSamples) +
                                      " samples asked, lowered to " + std::to_string(maxSamples));
            // If the GL reports no samples, the buffer falls back to single-sampled; for example,
            // 4 asked with a maximum of 0 gives 0.
            s.numSamples = maxSamples > 0 ? maxSamples : 0;
        }
    }
    if (s.depthStencilAsTexture)
        ofLogWarning("ofFbo", "allocate: depth as a texture is not supported; using a buffer");
    // Saved after the clamps, so the getters report what was actually built.
    settings = s;

    // Both bindings are saved so that allocating inside another buffer's begin() leaves that
    // buffer bound.
    GLint previousDraw = 0, previousRead = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);

    // The textures are what users read; a multisampled buffer draws into renderbuffers beside
    // them and is resolved into the textures on demand.
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    for (int i = 0; i < s.numColorbuffers; i++) {
        GLuint tex = makeColorTexture(s);
        colorTextures.push_back(tex);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, s.textureTarget, tex, 0);
    }
    // Gives the multisampled buffer one renderbuffer per colour texture, in the same format and at
    // the same attachment index, as resolve() requires.
    if (s.numSamples > 0) {
        glGenFramebuffers(1, &fboMultisample);
        glBindFramebuffer(GL_FRAMEBUFFER, fboMultisample);
        for (int i = 0; i < s.numColorbuffers; i++) {
            GLuint rb = makeRenderbuffer(s.internalformat, s.numSamples, s.width, s.height);
            multisampleBuffers.push_back(rb);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, rb);
        }
    }
    // Depth and stencil go with whichever buffer is drawn into.
    if (s.useDepth || s.useStencil) {
        // Asking for stencil alone still gives a combined 24-bit depth and 8-bit stencil buffer.
        GLenum format = s.useStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
        GLenum attachment = s.useStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        // Uses the colour buffers' sample count, which completeness requires. It is attached only
        // to the frame buffer bound last, which is the multisampled one when there is one.
        depthBuffer = makeRenderbuffer(format, s.numSamples, s.width, s.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depthBuffer);
    }

    bool complete = true;
    // Checks both frame buffers; an id of 0 means no multisampled buffer was made.
    for (GLuint id : {fbo, fboMultisample}) {
        if (id == 0) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, id);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) complete = false;
        else clearAllAttachments(s.numColorbuffers);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, (GLuint)previousDraw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)previousRead);
    // Bindings are already restored at this point; release() then frees everything that was made.
    if (!complete) {
        ofLogError("ofFbo", "allocate: the GL rejected the frame buffer");
        release();
        return;
    }

    // The wrappers exist only after success; only a multisampled buffer gives them a hook back to
    // resolve().
    for (int i = 0; i < s.numColorbuffers; i++) {
        ofTexture* t = new ofTexture();
        t->wrap(colorTextures[i], s.width, s.height);
        if (s.numSamples > 0) t->setResolveHook(&ofFbo::resolveThunk, this);
        textures.push_back(t);
    }
    // An index that is still valid survives reallocation; for example, index 2 with a new count of
    // 2 falls back to 0.
    if (defaultTextureIndex >= s.numColorbuffers) defaultTextureIndex = 0;
    activeDrawBuffer = 0;
}

bool ofFbo::isAllocated() const { return fbo != 0; }

void ofFbo::begin(bool setupScreen) {
    if (fbo == 0) {
        ofLogWarning("ofFbo", "begin: the frame buffer is not allocated");
        return;
    }
    if (bound) {
        ofLogWarning("ofFbo", "begin: the frame buffer is already bound");
        return;
    }
    ofPushView();
    glViewport(0, 0, settings.width, settings.height);
    // With setupScreen false, only the viewport changes to the buffer's size.
    if (setupScreen) ofSetupScreenPerspective((float)settings.width, (float)settings.height, false);
    GLint previous = 0;
    // Only the draw binding is saved; end() rebinds it as both draw and read frame buffer.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    previousFbo = previous;
    // Drawing goes into the multisampled buffer when there is one, and the textures see it only
    // after resolve().
    glBindFramebuffer(GL_FRAMEBUFFER, fboMultisample != 0 ? fboMultisample : fbo);
    glDrawBuffer(GL_COLOR_ATTACHMENT0 + activeDrawBuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0 + activeDrawBuffer);
    bound = true;
}

void ofFbo::end() {
    if (!bound) {
        ofLogWarning("ofFbo", "end: the frame buffer is not bound");
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previousFbo);
    ofPopView();
    bound = false;
    // Each end() only marks the resolve as due, so several begin/end pairs cost one resolve at the
    // next use.
    if (fboMultisample != 0) needsResolve = true;
}

// When not bound, the index is stored and applied by the next begin().
void ofFbo::setActiveDrawBuffer(int i) {
    if (i < 0 || i >= (int)colorTextures.size()) {
        ofLogWarning("ofFbo", "setActiveDrawBuffer: no colour buffer " + std::to_string(i) +
                                  " (the frame buffer has " +
                                  std::to_string(colorTextures.size()) + ")");
        return;
    }
    activeDrawBuffer = i;
    if (bound) {
        glDrawBuffer(GL_COLOR_ATTACHMENT0 + i);
        glReadBuffer(GL_COLOR_ATTACHMENT0 + i);
    }
}

void ofFbo::setDefaultTextureIndex(int i) {
    // Before allocation any non-negative index is accepted; allocate() resets one that is out of
    // range.
    if (i < 0 || (fbo != 0 && i >= (int)colorTextures.size())) {
        ofLogWarning("ofFbo", "setDefaultTextureIndex: no colour buffer " + std::to_string(i));
        return;
    }
    defaultTextureIndex = i;
}

int ofFbo::getDefaultTextureIndex() const { return defaultTextureIndex; }

int ofFbo::getActiveDrawBuffer() const { return activeDrawBuffer; }

ofTexture& ofFbo::getTextureReference() { return getTextureReference(defaultTextureIndex); }

ofTexture& ofFbo::getTextureReference(int i) {
    // An unallocated buffer has no textures, so every index lands here.
    if (i < 0 || i >= (int)textures.size()) {
        ofLogWarning("ofFbo", "getTextureReference: no colour buffer " + std::to_string(i));
        return emptyTexture();
    }
    return *textures[i];
}

int ofFbo::getNumTextures() const { return (int)textures.size(); }

void ofFbo::draw(float x, float y) { draw(x, y, (float)settings.width, (float)settings.height); }

void ofFbo::draw(float x, float y, float w, float h) {
    // An unallocated buffer draws nothing; an allocated one draws its default texture.
    if (fbo == 0) return;
    getTextureReference().draw(x, y, w, h);
}

float ofFbo::getWidth() const { return (float)settings.width; }

float ofFbo::getHeight() const { return (float)settings.height; }

int ofFbo::getNumSamples() const { return settings.numSamples; }

unsigned int ofFbo::getFbo() const { return fbo; }

// A static function lets the texture hold a plain function pointer together with this.
void ofFbo::resolveThunk(void* self) { static_cast<ofFbo*>(self)->resolve(); }

// Each multisampled colour buffer into its texture, one colour per pixel. Runs once per end():
// the texture then stays as resolved until the buffer is drawn into and ended again.
void ofFbo::resolve() {
    // Does nothing if nothing has been drawn since the last resolve, or while the multisampled
    // buffer is still bound.
    if (!needsResolve || bound) return;
    needsResolve = false;
    GLint previousDraw = 0, previousRead = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fboMultisample);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    for (size_t i = 0; i < colorTextures.size(); i++) {
        // A blit copies from the one read buffer only, so each attachment pair is selected and
        // copied in turn.
        glReadBuffer(GL_COLOR_ATTACHMENT0 + (GLenum)i);
        glDrawBuffer(GL_COLOR_ATTACHMENT0 + (GLenum)i);
        // Source and destination have the same size, so GL_NEAREST copies exactly one resolved
        // colour per pixel.
        glBlitFramebuffer(0, 0, settings.width, settings.height, 0, 0, settings.width,
                          settings.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The multisampled buffer is read and drawn at its active buffer when bound again.
    glReadBuffer(GL_COLOR_ATTACHMENT0 + activeDrawBuffer);
    // Restores whatever was bound when the resolve was triggered.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, (GLuint)previousDraw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)previousRead);
}
