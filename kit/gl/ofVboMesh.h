#pragma once
#include "ofMesh.h"

// A mesh drawn from a GPU vertex buffer: uploaded at its first draw and again at the next draw
// after either list has changed. Copies carry the lists, not the buffer. An index that names no
// vertex is caught at upload (with a warning): its segment or triangle is left out, the rest drawn.
class ofVboMesh : public ofMesh {
public:
    ofVboMesh();
    ofVboMesh(const ofVboMesh& other);
    ofVboMesh& operator=(const ofVboMesh& other);
    ~ofVboMesh() override;

    using ofMesh::draw;
    void draw(ofPolyRenderMode renderMode) override;
    // Tests: how many times the lists went to the GPU.
    int getUploadCount() const;

private:
    void upload();
    unsigned int vertexBuffer;
    unsigned int indexBuffer;
    unsigned long uploadedRevision;
    bool uploaded;
    int uploadCount;
    int drawCount;                 // indices (or vertices, without indices) in the buffers
    bool drawIndexed;
};
