/*
 * Creates the test process's single GL context once and lets tests read back what they drew.
 * ensure calls create at most once and remembers whether it worked, so a missing display fails
 * every later call at once. reset then puts bindings and the kit's graphics state back to the
 * start of a frame. The read helpers fetch RGBA bytes with a pack alignment of 1, so rows of any
 * width come back tightly packed; readWindowPixel saves and restores the read framebuffer binding
 * around its read.
 */
#include "GlContext.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofTexture.h"

namespace GlContext {

namespace {
bool created = false;
bool failed = false;

// Fails only when DISPLAY is unset or GLEW cannot load; the window itself comes from the kit's
// runner or, failing that, from freeglut directly.
bool create() {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "GlContext: no DISPLAY; run the GL tests under xvfb-run\n");
        return false;
    }
    // The window code of the kit may already have opened the process's window; share it then,
    // as freeglut allows one initialisation per process.
    if (!glutGet(GLUT_INIT_STATE)) {
        // Opened through the runner, so that it knows the window as it does in the game:
        // ofGetWidth, the full-screen switch and ofAppStart / ofAppRedraw then work in tests.
        static ofAppGlutWindow window;
        ofSetupOpenGL(&window, kWidth, kHeight, OF_WINDOW);
        // Lets freeglut handle the new window's pending events once before GL is used.
        glutMainLoopEvent();
    }
    // Covers the case where freeglut was initialised but no window is current; continuing
    // execution on close keeps the test process alive if the window is closed.
    if (glutGetWindow() == 0) {
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH);
        glutInitWindowSize(kWidth, kHeight);
        glutCreateWindow("");
        glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
        glutMainLoopEvent();
    }
    // GLEW then loads entry points even when the driver's extension list does not name them.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "GlContext: glewInit failed\n");
        return false;
    }
    // glewInit may leave a GL error queued; draining it keeps that error from being charged to a
    // test's first check.
    while (glGetError() != GL_NO_ERROR) {
    }
    ofGraphicsInit(kWidth, kHeight);
    return true;
}
int windowWidth() { return glutGetWindow() != 0 ? glutGet(GLUT_WINDOW_WIDTH) : kWidth; }
int windowHeight() { return glutGetWindow() != 0 ? glutGet(GLUT_WINDOW_HEIGHT) : kHeight; }
}  // namespace

// After a failure every call returns false without trying again.
bool ensure() {
    if (!created && !failed) {
        created = create();
        failed = !created;
    }
    return created;
}

// The window framebuffer and back buffer are bound before ofGraphicsInit and the clear, so both
// act on the window; the size is read from the window, so a resized window keeps its real frame.
void reset() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glDisable(GL_TEXTURE_RECTANGLE);
    ofGraphicsInit(windowWidth(), windowHeight());
    ofClear(0, 0, 0, 0);
}

// The buffer starts at zero, so a read that writes nothing gives transparent black.
ofColor readPixel(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return ofColor(p[0], p[1], p[2], p[3]);
}

// Colours come bottom row first, x fastest: the colour at (column, row) relative to (x, y) sits at
// index row * w + column.
std::vector<ofColor> readPixels(int x, int y, int w, int h) {
    std::vector<unsigned char> bytes((size_t)w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<ofColor> out;
    out.reserve((size_t)w * h);
    for (size_t i = 0; i < bytes.size(); i += 4)
        out.push_back(ofColor(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]));
    return out;
}

// Flips y: in the 550-high window, yFromTop 0 reads GL row 549.
ofColor readWindowPixel(int x, int yFromTop) {
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    const ofColor c = readPixel(x, windowHeight() - 1 - yFromTop);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)read);
    return c;
}

// Out-of-range texels give transparent black without touching GL. The whole texture is fetched to
// pick one texel: (3, 2) of a 10-wide texture sits at byte (2 * 10 + 3) * 4 = 92.
ofColor readTexel(const ofTexture& texture, int x, int y) {
    const int w = (int)texture.getWidth();
    const int h = (int)texture.getHeight();
    if (x < 0 || y < 0 || x >= w || y >= h) return ofColor(0, 0, 0, 0);
    std::vector<unsigned char> bytes((size_t)w * h * 4);
    texture.bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    texture.unbind();
    const size_t i = ((size_t)y * w + x) * 4;
    return ofColor(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]);
}

}  // namespace GlContext
