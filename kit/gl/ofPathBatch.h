#pragma once
#include <cstddef>
#include <vector>
#include "ofPath.h"
#include "ofVec3f.h"

// Paths copied into one GPU vertex buffer and drawn in the order they were added, each as
// ofPath::draw draws it: its triangles if it is filled, then its outlines if its stroke width is
// above 0. A page of text from one buffer costs only its draw calls, where paths drawn one by one
// each hand their points over again. The paths' colours and widths are not kept: the batch draws
// in the current colour and line width. Uploaded at the first draw after a change.
class ofPathBatch {
public:
    ofPathBatch();
    ~ofPathBatch();
    ofPathBatch(const ofPathBatch&) = delete;
    ofPathBatch& operator=(const ofPathBatch&) = delete;

    void clear();                            // keeps the storage for the next paths
    void add(const ofPath& path);
    size_t size() const;                     // paths added since the last clear
    void draw();
    // Tests: how many times the points went to the GPU.
    int getUploadCount() const;

private:
    struct Range {
        unsigned int mode;
        int first;
        int count;
    };
    void upload();
    std::vector<ofVec3f> vertices;
    std::vector<Range> ranges;
    size_t pathCount;
    unsigned int vertexBuffer;
    bool uploaded;
    int uploadCount;
};
