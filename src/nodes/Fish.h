#pragma once
#include "base/Mesh.h"
#include "base/Node.h"
#include "ofVec3f.h"

// One fish: tuning values, current speed, the position before its last Verlet step and its line
// model. It has no update of its own; the level's fish step moves it.
class Fish : public Node {
public:
    Fish();
    // Copies everything, the mesh included: each copy draws from its own mesh.
    Fish(const Fish& other);
    Fish& operator=(const Fish& other);
    ~Fish() override;

    void customDraw() override;

    float range;             // sight radius, world units
    float personalSpace;     // world units
    float turnRate;          // degrees per second
    float baseSpeed;         // world units per frame
    float speed;             // world units per frame
    ofVec3f previousPosition;
    Mesh mesh;               // "fish.obj", drawn x2 facing model -z
};
