#pragma once
#include "base/Mesh.h"
#include "base/Node.h"
#include "ofVec3f.h"

// The player's boat. It steers towards the held keys and pushes along its heading; the level
// moves it by its velocity, so the boat never changes its own position.
class Boat : public Node {
public:
    Boat();
    ~Boat() override;

    void customDraw() override;
    // Polls the steering keys, turns at most 90 degrees a second, adds thrust along the heading.
    void update() override;

    ofVec3f velocity;   // world units per second
    Mesh mesh;          // "boat.obj", drawn x10: bow along model -z, +y up, +x to starboard
};
