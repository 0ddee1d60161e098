#pragma once

// A rectangle texture addressed in pixels. Owned by a frame buffer or created on its own.
class ofTexture {
public:
    ofTexture();
    ~ofTexture();
    ofTexture(const ofTexture&) = delete;
    ofTexture& operator=(const ofTexture&) = delete;

    void allocate(int w, int h, int glInternalFormat);
    void clear();
    bool isAllocated() const;
    unsigned int getTextureId() const;
    float getWidth() const;
    float getHeight() const;

    // A rectangle with its corner at (x, y) and the texture's first row at that corner's y,
    // coordinates in pixels, on texture unit 0, in the current colour.
    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;
    void bind() const;
    void unbind() const;

    // Kit-internal: wrap a texture owned elsewhere (a frame buffer's colour buffer).
    void wrap(unsigned int id, int w, int h);
    // Kit-internal: called before the texture is read, so a multisampled owner can resolve.
    void setResolveHook(void (*hook)(void*), void* owner);

private:
    unsigned int id;
    int width, height;
    bool owned;
    void (*resolveHook)(void*);
    void* resolveOwner;
};
