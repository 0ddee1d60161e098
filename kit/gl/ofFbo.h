#pragma once
#include <vector>
#include "ofTexture.h"

// An off-screen frame buffer with rectangle colour textures.
class ofFbo {
public:
    struct Settings {
        int width = 0;
        int height = 0;
        int numColorbuffers = 1;
        bool useDepth = false;
        bool useStencil = false;
        bool depthStencilAsTexture = false;
        int textureTarget;                   // GL_TEXTURE_RECTANGLE
        int internalformat;                  // GL_RGBA8
        int wrapModeHorizontal;              // GL_CLAMP_TO_EDGE
        int wrapModeVertical;
        int minFilter;                       // GL_LINEAR
        int maxFilter;
        int numSamples = 0;
        Settings();
    };

    ofFbo();
    ~ofFbo();
    ofFbo(const ofFbo&) = delete;
    ofFbo& operator=(const ofFbo&) = delete;

    void allocate(Settings settings);
    // Fewer samples than asked for are lowered to the largest the GL offers, with a warning.
    void allocate(int width, int height, int internalformat, int numSamples);
    bool isAllocated() const;

    // Saves the view, sets the viewport to the whole buffer with the 2-D screen set-up (origin
    // bottom-left, y up) and binds the buffer. end() unbinds and restores the view.
    void begin(bool setupScreen = true);
    void end();

    void setActiveDrawBuffer(int i);         // past the last buffer: a warning, no change
    int getActiveDrawBuffer() const;
    void setDefaultTextureIndex(int i);
    int getDefaultTextureIndex() const;
    ofTexture& getTextureReference();        // the default colour buffer
    ofTexture& getTextureReference(int i);
    int getNumTextures() const;

    void draw(float x, float y);             // the default colour buffer at its own size
    void draw(float x, float y, float w, float h);

    float getWidth() const;
    float getHeight() const;
    int getNumSamples() const;
    unsigned int getFbo() const;

private:
    static void resolveThunk(void* self);
    void resolve();
    void release();

    Settings settings;
    unsigned int fbo;
    unsigned int fboMultisample;
    std::vector<unsigned int> colorTextures;
    std::vector<unsigned int> multisampleBuffers;
    unsigned int depthBuffer = 0;            // depth (and stencil) of the buffer drawn into
    std::vector<ofTexture*> textures;
    int defaultTextureIndex;
    int activeDrawBuffer;
    bool needsResolve;
    bool bound;
    int previousFbo;
};
