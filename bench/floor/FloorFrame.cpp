/*
 * Draws the game's frame with raw GL from plain arrays, keeping everything in the one static State
 * `s`. floorInit builds the programs, the fixed 2-D views and the offscreen buffers. floorSetLevel
 * and floorSetText upload what stays fixed. Each draw call fills the multisampled scene, resolves
 * it, builds the glow from it, adds the tint, resolves again and draws both images into the window
 * through the crt program. The glow buffer's third colour buffer carries over from frame to frame,
 * so the glow only restarts on floorClearGlow. Each stage ends in mark, which waits and times only
 * when a table was given.
 */
#include "FloorFrame.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

const int kSceneWidth = 450;
const int kSceneHeight = 550;
// makeBuffers lowers this to GL_MAX_SAMPLES when the driver allows fewer samples.
const int kSceneSamples = 4;
const int kBlurWidth = 112;          // a quarter of the scene each way, rounded down
const int kBlurHeight = 137;
// Buffers 0 and 1 are overwritten on every frame by the shrink and the two blur passes; only this
// one keeps its contents between frames.
const int kGlow = 2;                 // the blur buffer's colour buffer that keeps the glow
const double kPi = 3.14159265358979323846;

// Both matrices are read back from GL once in screenView, so a frame only loads them.
struct View {
    float projection[16];
    float modelview[16];
};

struct Sonar {
    GLuint program;
    GLint world, origin, range, speed, time;
};

struct Crt {
    GLuint program;
    GLint distortion, textureSize;
};

struct Buffers {
    GLuint vertices;
    GLuint indices;
    int indexCount;
};

// GL names of 0 mean "not made yet". floorInit and floorShutdown zero the whole struct, and
// uploadLines and floorSetText create a buffer when they find 0.
struct State {
    int windowWidth, windowHeight;
    View window, scene, blur;
    GLuint sceneTexture, sceneFbo, sceneSamples, sceneSamplesFbo;
    GLuint blurTextures[3], blurFbo;
    GLuint blurHorizontal, blurVertical;
    Sonar sonar;
    Crt crt;
    Buffers terrain, fish, boat;
    GLuint text;
    // Heap copies owned by `s`, replaced in floorSetText and freed in floorShutdown.
    FloorShape* shapes;
    int shapeCount;
    FloorOutline* outlines;
    int outlineCount;
    int outlineBase;                 // where the outline points start in the text buffer
};

State s;

// The caller owns this table. Times are added to its entries, never reset, so they sum across
// frames.
double* stageTimes;                  // null unless stages are timed
double stageStart;

double nowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// Ends a stage: what was drawn since the last mark is finished and counted as `stage`.
void mark(FloorStage stage) {
    if (!stageTimes) return;
    glFinish();
    const double now = nowMs();
    stageTimes[stage] += now - stageStart;
    stageStart = now;
}

// Waits out earlier work so that it is not charged to the frame's first stage.
void startStages() {
    if (!stageTimes) return;
    glFinish();
    stageStart = nowMs();
}

// ---------------------------------------------------------------------------------------------
// Set-up

// The shader files sit beside the executable, where the build copies the assets.
bool readAsset(const char* name, char** text) {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return false;
    path[n] = 0;
    char* slash = strrchr(path, '/');
    if (slash == nullptr || (size_t)(slash - path) + 2 + strlen(name) > sizeof(path)) return false;
    strcpy(slash + 1, name);
    FILE* f = fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "floor: cannot read %s\n", path);
        return false;
    }
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    *text = (char*)malloc((size_t)size + 1);
    // The terminator goes after the bytes actually read, which may be fewer than the size.
    size_t got = fread(*text, 1, (size_t)size, f);
    fclose(f);
    (*text)[got] = 0;
    return true;
}

// Returns 0 when the file cannot be read or does not compile. The source can be freed straight
// after glShaderSource, because GL copies the strings.
GLuint compile(GLenum type, const char* name) {
    char* source = nullptr;
    if (!readAsset(name, &source)) return 0;
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    free(source);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        fprintf(stderr, "floor: %s did not compile: %s\n", name, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint program(const char* vertexName, const char* fragmentName) {
    // Both shaders are compiled before either is checked, so a failure in each prints its own
    // message.
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexName);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentName);
    if (vertex == 0 || fragment == 0) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vertex);
    glAttachShader(p, fragment);
    glLinkProgram(p);
    // After glDeleteShader, the shaders stay alive while attached and are freed with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        fprintf(stderr, "floor: %s / %s did not link\n", vertexName, fragmentName);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The 2-D view of a width x height target as GLU makes it: a 60-degree perspective whose depth 0
// shows one unit a pixel; y down for the window, up for the buffers. Made once and kept, so a
// frame only loads it.
View screenView(int width, int height, bool yDown) {
    const double eyeX = width / 2.0;
    const double eyeY = height / 2.0;
    // This is the distance at which a 60-degree field spans exactly `height` units: for 550, 275 /
    // tan(30°) ≈ 476.3. The near and far planes sit at a tenth and ten times that distance.
    const double dist = eyeY / tan(kPi * 60.0 / 360.0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(60.0, (double)width / (double)height, dist / 10.0, dist * 10.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(eyeX, eyeY, dist, eyeX, eyeY, 0.0, 0.0, 1.0, 0.0);
    // The flip followed by the shift by -height puts y = 0 at the top, as the window's 2-D drawing
    // expects.
    if (yDown) {
        glScalef(1, -1, 1);
        glTranslatef(0, (float)-height, 0);
    }
    View v;
    glGetFloatv(GL_PROJECTION_MATRIX, v.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, v.modelview);
    // The pushes and pops leave GL's matrices as they were found, in model-view mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return v;
}

// Rectangle textures are addressed in pixels rather than 0 to 1. Linear filtering smooths the 4:1
// shrink into the blur buffer.
GLuint rectangleTexture(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_RECTANGLE, t);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    return t;
}

bool complete(const char* what) {
    // Checks whichever framebuffer is bound at the moment.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    fprintf(stderr, "floor: the %s buffer is incomplete\n", what);
    return false;
}

bool makeBuffers() {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a maximum of 2 samples, for example, the scene gets 2 instead of 4.
    const int samples = kSceneSamples < maxSamples ? kSceneSamples : maxSamples;

    s.sceneTexture = rectangleTexture(kSceneWidth, kSceneHeight);
    glGenFramebuffers(1, &s.sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_RECTANGLE,
                           s.sceneTexture, 0);
    if (!complete("scene")) return false;
    // Each buffer is cleared when it is made, so that the glow, which builds on its previous
    // contents, starts from black.
    glClear(GL_COLOR_BUFFER_BIT);

    // Drawing goes into this multisampled renderbuffer; resolveScene blits it into sceneTexture,
    // which the later passes sample.
    glGenRenderbuffers(1, &s.sceneSamples);
    glBindRenderbuffer(GL_RENDERBUFFER, s.sceneSamples);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, kSceneWidth, kSceneHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &s.sceneSamplesFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneSamplesFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              s.sceneSamples);
    if (!complete("multisampled scene")) return false;
    glClear(GL_COLOR_BUFFER_BIT);

    glGenFramebuffers(1, &s.blurFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.blurFbo);
    for (int i = 0; i < 3; i++) {
        s.blurTextures[i] = rectangleTexture(kBlurWidth, kBlurHeight);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_RECTANGLE,
                               s.blurTextures[i], 0);
    }
    if (!complete("blur")) return false;
    // With three colour buffers attached, each one has to be chosen as the draw buffer in turn for
    // glClear to reach it.
    for (int i = 0; i < 3; i++) {
        glDrawBuffer(GL_COLOR_ATTACHMENT0 + i);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Ends with the window bound, as the header promises.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Keeps existing buffer names, so setting another level only replaces their contents. The index
// count is stored for drawLines.
void uploadLines(Buffers* b, const FloorLines* lines) {
    if (b->vertices == 0) glGenBuffers(1, &b->vertices);
    if (b->indices == 0) glGenBuffers(1, &b->indices);
    glBindBuffer(GL_ARRAY_BUFFER, b->vertices);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)lines->vertexCount * 3 * sizeof(float),
                 lines->vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)lines->indexCount * sizeof(unsigned),
                 lines->indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    b->indexCount = lines->indexCount;
}

void deleteLines(Buffers* b) {
    glDeleteBuffers(1, &b->vertices);
    glDeleteBuffers(1, &b->indices);
    // Zeroing the names lets a later uploadLines create new buffers. glDeleteBuffers ignores names
    // that are 0.
    b->vertices = b->indices = 0;
    b->indexCount = 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void loadView(const View* v) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(v->projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(v->modelview);
}

void bindTarget(GLuint fbo, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
}

// A texture's pixels over the rectangle, its first row at y; texture coordinates in pixels.
void quad(float x, float y, float w, float h, float tw, float th) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x, y, 0);
    glTexCoord2f(tw, 0);
    glVertex3f(x + w, y, 0);
    glTexCoord2f(tw, th);
    glVertex3f(x + w, y + h, 0);
    glTexCoord2f(0, th);
    glVertex3f(x, y + h, 0);
    glEnd();
}

// Untextured, in the current colour; used to fade the glow and to tint the scene.
void rect(float w, float h) {
    glBegin(GL_QUADS);
    glVertex3f(0, 0, 0);
    glVertex3f(w, 0, 0);
    glVertex3f(w, h, 0);
    glVertex3f(0, h, 0);
    glEnd();
}

// The samples into the texture the later passes read.
void resolveScene() {
    // A blit is how the multisampled samples reach sceneTexture: both have the scene's size, so
    // nothing is scaled. Both framebuffers stay bound until the next bindTarget rebinds them.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneSamplesFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.sceneFbo);
    glBlitFramebuffer(0, 0, kSceneWidth, kSceneHeight, 0, 0, kSceneWidth, kSceneHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void beginScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 0);
    // The window is cleared here, before any pass draws to it; drawScreen later draws only over
    // the scene's rectangle.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bindTarget(s.sceneSamplesFbo, kSceneWidth, kSceneHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    mark(FLOOR_STAGE_CLEAR);
}

void drawLines(const Buffers* b) {
    glBindBuffer(GL_ARRAY_BUFFER, b->vertices);
    // Reads from offset 0 of the bound buffer. The caller must have the vertex array enabled. The
    // buffers are left bound for the next model.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->indices);
    glDrawElements(GL_LINES, b->indexCount, GL_UNSIGNED_INT, nullptr);
}

// The scale comes after the model matrix, so it acts in the model's own units: 2 for fish and 10
// for the boat.
void drawModel(const Buffers* b, const float* model, float scale) {
    glPushMatrix();
    glMultMatrixf(model);
    glScalef(scale, scale, scale);
    drawLines(b);
    glPopMatrix();
}

void drawLevelScene(const FloorLevelFrame* f) {
    // The game camera's matrices replace the 2-D scene view for this pass.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(f->projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(f->view);
    glColor4ub(f->color[0], f->color[1], f->color[2], f->color[3]);
    glLineWidth(2);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Only world, origin and time change from frame to frame; range and speed were set in
    // floorSetLevel and stay with the program.
    glUseProgram(s.sonar.program);
    glUniformMatrix4fv(s.sonar.world, 1, GL_FALSE, f->world);
    glUniform3fv(s.sonar.origin, 1, f->origin);
    glUniform1f(s.sonar.time, f->time);

    glEnableClientState(GL_VERTEX_ARRAY);
    for (int i = 0; i < f->fishCount; i++) drawModel(&s.fish, f->fishModels[i], 2);
    mark(FLOOR_STAGE_FISH);
    glPushMatrix();
    glMultMatrixf(f->terrainModel);
    drawLines(&s.terrain);
    glPopMatrix();
    mark(FLOOR_STAGE_TERRAIN);
    drawModel(&s.boat, f->boatModel, 10);

    // With no buffer bound, glVertexPointer takes f->rod as an address in client memory, not as an
    // offset into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glPushMatrix();
    glMultMatrixf(f->rodModel);
    glVertexPointer(3, GL_FLOAT, 0, f->rod);
    glDrawArrays(GL_LINE_STRIP, 0, f->rodPointCount);
    glPopMatrix();
    glDisableClientState(GL_VERTEX_ARRAY);

    glUseProgram(0);
    glDisable(GL_BLEND);
    // The line width goes back to 1, as the header's promise about GL state requires.
    glLineWidth(1);
    mark(FLOOR_STAGE_BOAT_AND_LINE);
}

void drawTextScene(const FloorInterludeFrame* f) {
    loadView(&s.scene);
    glColor4ub(f->color[0], f->color[1], f->color[2], f->color[3]);
    glEnable(GL_BLEND);
    // Additive blending: where shapes and outlines overlap, the result gets brighter.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindBuffer(GL_ARRAY_BUFFER, s.text);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    for (int i = 0; i < s.shapeCount; i++) {
        const FloorShape* shape = &s.shapes[i];
        if (shape->triangleVertexCount > 0)
            glDrawArrays(GL_TRIANGLES, shape->firstTriangleVertex, shape->triangleVertexCount);
        for (int k = 0; k < shape->outlineCount; k++) {
            const FloorOutline* o = &s.outlines[shape->firstOutline + k];
            // A line needs two points, so outlines with fewer are skipped.
            if (o->vertexCount < 2) continue;
            // Outline points follow the triangles in the same buffer. With 300 triangle vertices,
            // an outline starting at 5 draws from vertex 305.
            glDrawArrays(o->closed ? GL_LINE_LOOP : GL_LINE_STRIP, s.outlineBase + o->firstVertex,
                         o->vertexCount);
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    mark(FLOOR_STAGE_TEXT);
}

// The glow: the resolved scene shrunk to the blur buffer with plain filtering, blurred across
// and then down, and added at full strength to what is left of the glow after it fades by half.
void drawGlow() {
    bindTarget(s.blurFbo, kBlurWidth, kBlurHeight);
    loadView(&s.blur);
    // Buffer 0 gets the shrunk scene, the horizontal pass copies 0 into 1, and the vertical pass
    // copies 1 back into 0.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4ub(255, 255, 255, 255);
    glBindTexture(GL_TEXTURE_RECTANGLE, s.sceneTexture);
    glEnable(GL_TEXTURE_RECTANGLE);
    quad(0, 0, kBlurWidth, kBlurHeight, kSceneWidth, kSceneHeight);
    glDisable(GL_TEXTURE_RECTANGLE);

    glUseProgram(s.blurHorizontal);
    glDrawBuffer(GL_COLOR_ATTACHMENT1);
    glBindTexture(GL_TEXTURE_RECTANGLE, s.blurTextures[0]);
    quad(0, 0, kBlurWidth, kBlurHeight, kBlurWidth, kBlurHeight);
    glUseProgram(s.blurVertical);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glBindTexture(GL_TEXTURE_RECTANGLE, s.blurTextures[1]);
    quad(0, 0, kBlurWidth, kBlurHeight, kBlurWidth, kBlurHeight);
    glUseProgram(0);

    glDrawBuffer(GL_COLOR_ATTACHMENT0 + kGlow);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Black at alpha 128 leaves about half of what is there (1 - 128/255 ≈ 0.5), so a glow of 200
    // drops to about 100 before this frame's blur is added.
    glColor4ub(0, 0, 0, 128);
    rect(kBlurWidth, kBlurHeight);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4ub(255, 255, 255, 255);
    glBindTexture(GL_TEXTURE_RECTANGLE, s.blurTextures[0]);
    glEnable(GL_TEXTURE_RECTANGLE);
    quad(0, 0, kBlurWidth, kBlurHeight, kBlurWidth, kBlurHeight);
    glDisable(GL_TEXTURE_RECTANGLE);
    glDisable(GL_BLEND);
    mark(FLOOR_STAGE_GLOW);
}

// The faint tint added over the scene after the glow was taken, so the glow never holds it.
void drawTint() {
    // The tint goes into the multisampled buffer and is resolved again. sceneTexture thus holds
    // the tint for the screen pass, while the glow was already built from the untinted resolve.
    bindTarget(s.sceneSamplesFbo, kSceneWidth, kSceneHeight);
    loadView(&s.scene);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4ub(35, 35, 30, 255);
    rect(kSceneWidth, kSceneHeight);
    glDisable(GL_BLEND);
    mark(FLOOR_STAGE_TINT);
    resolveScene();
    mark(FLOOR_STAGE_TINT_RESOLVE);
}

// The tube: the scene centred in the window through the crt program, and the glow stretched
// over it and added through the same program.
void drawScreen(float distortion) {
    bindTarget(0, s.windowWidth, s.windowHeight);
    loadView(&s.window);
    // This centres the scene: an 800 x 600 window shifts it by 175 and 25.
    glTranslatef((s.windowWidth - kSceneWidth) * 0.5f, (s.windowHeight - kSceneHeight) * 0.5f, 0);
    glColor4ub(255, 255, 255, 255);
    glUseProgram(s.crt.program);
    glUniform1f(s.crt.distortion, distortion);
    glUniform2f(s.crt.textureSize, kSceneWidth, kSceneHeight);
    glBindTexture(GL_TEXTURE_RECTANGLE, s.sceneTexture);
    quad(0, 0, kSceneWidth, kSceneHeight, kSceneWidth, kSceneHeight);
    mark(FLOOR_STAGE_SCREEN_SCENE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // The glow is 112 x 137 texels stretched over the 450 x 550 rectangle, so the program is given
    // the smaller texture size for this quad.
    glUniform2f(s.crt.textureSize, kBlurWidth, kBlurHeight);
    glBindTexture(GL_TEXTURE_RECTANGLE, s.blurTextures[kGlow]);
    quad(0, 0, kSceneWidth, kSceneHeight, kBlurWidth, kBlurHeight);
    glDisable(GL_BLEND);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    mark(FLOOR_STAGE_SCREEN_GLOW);
}

void compose(float distortion) {
    // The order matters: resolving first gives the glow this frame's scene before the tint; the
    // tint needs its own resolve before drawScreen reads the texture.
    resolveScene();
    mark(FLOOR_STAGE_RESOLVE);
    drawGlow();
    drawTint();
    drawScreen(distortion);
}

}  // namespace

bool floorInit(int windowWidth, int windowHeight) {
    // Zeroing first leaves every GL name at 0, so floorShutdown and the uploads can tell what
    // exists.
    memset(&s, 0, sizeof(s));
    s.windowWidth = windowWidth;
    s.windowHeight = windowHeight;
    s.blurHorizontal = program("blurHorizontal.vert", "blur.frag");
    s.blurVertical = program("blurVertical.vert", "blur.frag");
    s.sonar.program = program("sonar.vert", "sonar.frag");
    s.crt.program = program("crt.vert", "crt.frag");
    // All four programs are attempted before this check, so every failing one is reported.
    if (!s.blurHorizontal || !s.blurVertical || !s.sonar.program || !s.crt.program) return false;
    s.sonar.world = glGetUniformLocation(s.sonar.program, "world");
    s.sonar.origin = glGetUniformLocation(s.sonar.program, "origin");
    s.sonar.range = glGetUniformLocation(s.sonar.program, "range");
    s.sonar.speed = glGetUniformLocation(s.sonar.program, "speed");
    s.sonar.time = glGetUniformLocation(s.sonar.program, "time");
    s.crt.distortion = glGetUniformLocation(s.crt.program, "distortion");
    s.crt.textureSize = glGetUniformLocation(s.crt.program, "textureSize");

    s.window = screenView(windowWidth, windowHeight, true);
    s.scene = screenView(kSceneWidth, kSceneHeight, false);
    s.blur = screenView(kBlurWidth, kBlurHeight, false);
    // Set once here; no pass changes the blend equation, only the blend function.
    glBlendEquation(GL_FUNC_ADD);
    return makeBuffers();
}

void floorShutdown() {
    deleteLines(&s.terrain);
    deleteLines(&s.fish);
    deleteLines(&s.boat);
    glDeleteBuffers(1, &s.text);
    free(s.shapes);
    free(s.outlines);
    glDeleteFramebuffers(1, &s.sceneFbo);
    glDeleteFramebuffers(1, &s.sceneSamplesFbo);
    glDeleteFramebuffers(1, &s.blurFbo);
    glDeleteRenderbuffers(1, &s.sceneSamples);
    glDeleteTextures(1, &s.sceneTexture);
    glDeleteTextures(3, s.blurTextures);
    glDeleteProgram(s.blurHorizontal);
    glDeleteProgram(s.blurVertical);
    glDeleteProgram(s.sonar.program);
    glDeleteProgram(s.crt.program);
    // With everything zeroed, a later floorInit starts fresh.
    memset(&s, 0, sizeof(s));
}

void floorSetLevel(const FloorLevelModels* models) {
    uploadLines(&s.terrain, &models->terrain);
    uploadLines(&s.fish, &models->fish);
    uploadLines(&s.boat, &models->boat);
    // Constant for the level: set once, the program keeps them.
    glUseProgram(s.sonar.program);
    glUniform1f(s.sonar.range, models->sonarRange);
    glUniform1f(s.sonar.speed, models->sonarSpeed);
    glUseProgram(0);
}

void floorSetText(const FloorText* text) {
    const size_t triangleBytes = (size_t)text->triangleVertexCount * 3 * sizeof(float);
    const size_t outlineBytes = (size_t)text->outlineVertexCount * 3 * sizeof(float);
    if (s.text == 0) glGenBuffers(1, &s.text);
    glBindBuffer(GL_ARRAY_BUFFER, s.text);
    // One buffer holds the triangles first and the outlines after them. With 120 triangle
    // vertices, the outlines start at byte 1440, which is vertex 120, the value stored in
    // outlineBase.
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(triangleBytes + outlineBytes), nullptr,
                 GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)triangleBytes, text->triangleVertices);
    glBufferSubData(GL_ARRAY_BUFFER, (GLintptr)triangleBytes, (GLsizeiptr)outlineBytes,
                    text->outlineVertices);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    s.outlineBase = text->triangleVertexCount;

    free(s.shapes);
    free(s.outlines);
    // The +1 keeps the size above zero when a count is 0.
    s.shapes = (FloorShape*)malloc(sizeof(FloorShape) * (size_t)(text->shapeCount + 1));
    s.outlines = (FloorOutline*)malloc(sizeof(FloorOutline) * (size_t)(text->outlineCount + 1));
    memcpy(s.shapes, text->shapes, sizeof(FloorShape) * (size_t)text->shapeCount);
    memcpy(s.outlines, text->outlines, sizeof(FloorOutline) * (size_t)text->outlineCount);
    s.shapeCount = text->shapeCount;
    s.outlineCount = text->outlineCount;
}

void floorClearGlow() {
    glBindFramebuffer(GL_FRAMEBUFFER, s.blurFbo);
    // Only the glow buffer needs this: the other two are fully rewritten by every frame's
    // drawGlow.
    glDrawBuffer(GL_COLOR_ATTACHMENT0 + kGlow);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Clears only the window; the glow keeps what it holds.
void floorDrawEmpty() {
    startStages();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mark(FLOOR_STAGE_CLEAR);
}

void floorDrawLevel(const FloorLevelFrame* frame) {
    startStages();
    beginScene();
    drawLevelScene(frame);
    compose(frame->distortion);
}

void floorDrawInterlude(const FloorInterludeFrame* frame) {
    startStages();
    beginScene();
    drawTextScene(frame);
    compose(frame->distortion);
}

void floorSwap() {
    glutSwapBuffers();
    // With timing on, the swap is counted as its own stage.
    mark(FLOOR_STAGE_SWAP);
}

// The pointer is kept, not the table, so the table must outlive every timed frame. Passing null
// turns timing off.
void floorTimeStages(double* msPerStage) { stageTimes = msPerStage; }
