#pragma once
#include <string>
#include "ofVboMesh.h"

// A line model, drawn as a line list.
class Mesh : public ofVboMesh {
public:
    // Replaces the contents with the model in an ".obj" line-model file; any other path goes to
    // the toolkit's own loader. A missing file leaves the mesh empty.
    void load(std::string path);
};
