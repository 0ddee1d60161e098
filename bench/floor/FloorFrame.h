#pragma once
// The floor under the game's frame: the same composition written straight in GL, with nothing
// of the kit or the game in it. Same buffers (a 450 x 550 scene with 4 samples resolved into a
// rectangle texture, a 112 x 137 glow buffer with three colour buffers), the same programs read
// from the shader files beside the executable, the same uniforms, blend modes and draw order.
// What a frame shows comes in as plain arrays, so the only work left here is the GL work.
//
// Draws into whatever window and context are current; init once that context exists. Every
// draw leaves GL as the kit expects to find it: window bound, no program, no blending, texturing
// off, line width 1, no client array enabled, no buffer bound, model-view matrix mode.

enum { FLOOR_MAX_FISH = 32, FLOOR_MAX_ROD_POINTS = 32 };

// A line model: pairs of indices into x, y, z triples.
struct FloorLines {
    const float* vertices;
    int vertexCount;
    const unsigned* indices;
    int indexCount;
};

// What a level draws that stays the same from frame to frame.
struct FloorLevelModels {
    FloorLines terrain;
    FloorLines fish;
    FloorLines boat;
    float sonarRange;
    float sonarSpeed;
};

// What a level draws that moves. Matrices are column-major, as GL takes them.
struct FloorLevelFrame {
    float projection[16];            // the level camera's
    float view[16];                  // the level camera's model-view
    float world[16];                 // sonar "world": eye coordinates back to the world
    float origin[3];                 // sonar "origin": the boat
    float time;                      // sonar "time": seconds into the level
    unsigned char color[4];          // the lines' colour
    float fishModels[FLOOR_MAX_FISH][16];
    int fishCount;
    float terrainModel[16];
    float boatModel[16];
    float rodModel[16];
    float rod[FLOOR_MAX_ROD_POINTS * 3];   // the line from butt to hook, drawn as a strip
    int rodPointCount;
    float distortion;                // crt "distortion"
};

// Glyph shapes laid out on the page: each shape fills its triangles, then strokes its outlines.
struct FloorShape {
    int firstTriangleVertex;
    int triangleVertexCount;
    int firstOutline;
    int outlineCount;
};

struct FloorOutline {
    int firstVertex;                 // into FloorText::outlineVertices
    int vertexCount;
    int closed;                      // a loop, else a strip
};

struct FloorText {
    const float* triangleVertices;   // x, y, z triples
    int triangleVertexCount;
    const float* outlineVertices;
    int outlineVertexCount;
    const FloorShape* shapes;
    int shapeCount;
    const FloorOutline* outlines;
    int outlineCount;
};

struct FloorInterludeFrame {
    unsigned char color[4];          // fill and stroke
    float distortion;
};

// Programs read from the executable's directory; false (with a message) when one cannot be made.
bool floorInit(int windowWidth, int windowHeight);
void floorShutdown();

// Copied into static buffers: the arrays may go once these return.
void floorSetLevel(const FloorLevelModels* models);
void floorSetText(const FloorText* text);
// The glow keeps the last frames; clearing it starts it afresh.
void floorClearGlow();

// One frame into the window's back buffer; floorSwap shows it.
void floorDrawEmpty();
void floorDrawLevel(const FloorLevelFrame* frame);
void floorDrawInterlude(const FloorInterludeFrame* frame);
void floorSwap();

// The frame's stages in the order they are drawn. A level's scene is its fish, its terrain,
// then the boat and the line; an interlude's is its text.
enum FloorStage {
    FLOOR_STAGE_CLEAR,
    FLOOR_STAGE_FISH,
    FLOOR_STAGE_TERRAIN,
    FLOOR_STAGE_BOAT_AND_LINE,
    FLOOR_STAGE_TEXT,
    FLOOR_STAGE_RESOLVE,             // the scene's samples into its texture
    FLOOR_STAGE_GLOW,                // shrunk, blurred both ways, faded and added
    FLOOR_STAGE_TINT,
    FLOOR_STAGE_TINT_RESOLVE,
    FLOOR_STAGE_SCREEN_SCENE,        // the crt pass over the scene
    FLOOR_STAGE_SCREEN_GLOW,         // and over the glow
    FLOOR_STAGE_SWAP,
    FLOOR_STAGE_COUNT
};

// With a table of FLOOR_STAGE_COUNT entries, every stage is waited for (glFinish) before the
// next begins and its wall time in milliseconds is added to its entry, so each stage's cost
// shows on its own; the waits cost time of their own, so such frames are not timed whole. Null,
// as at start, draws without waiting.
void floorTimeStages(double* msPerStage);
