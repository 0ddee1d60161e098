#include "nodes/Boat.h"

#include "ofClock.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "utils/getAngleBetween.h"

namespace {

struct SteeringKey {
    int upper;
    int lower;
    int arrow;
    float kx;
    float ky;
};

// World diagonals that the level's camera shows as screen left, up, right and down.
const SteeringKey steeringKeys[] = {
    {'A', 'a', OF_KEY_LEFT, -1, +1},
    {'W', 'w', OF_KEY_UP, -1, -1},
    {'D', 'd', OF_KEY_RIGHT, +1, -1},
    {'S', 's', OF_KEY_DOWN, +1, +1},
};

const float turnRate = 90;    // degrees per second
const float thrust = 200;     // world units per second squared

}  // namespace

Boat::Boat() : velocity(0, 0, 0) {
    mesh.setMode(OF_PRIMITIVE_LINES);
    mesh.load("boat.obj");
    ofNode::lookAt(getPosition() + ofVec3f(0, 1, 0), ofVec3f(0, 0, 1));
}

Boat::~Boat() {}

void Boat::customDraw() {
    ofPushMatrix();
    ofScale(10, 10, 10);
    mesh.draw();
    ofPopMatrix();
}

void Boat::update() {
    float dt = static_cast<float>(ofGetLastFrameTime());

    // Several keys of one direction add it once; opposite directions cancel.
    float kx = 0;
    float ky = 0;
    for (const SteeringKey& key : steeringKeys) {
        if (ofGetKeyPressed(key.upper) || ofGetKeyPressed(key.lower) || ofGetKeyPressed(key.arrow)) {
            kx += key.kx;
            ky += key.ky;
        }
    }
    if (kx * kx + ky * ky == 0) {
        return;
    }

    float angle = getAngleBetween(getLookAtDir(), ofVec3f(kx, ky, 0), ofVec3f(0, 0, 1));
    float limit = turnRate * dt;
    float turn = angle;
    if (turn > limit) {
        turn = limit;
    } else if (turn < -limit) {
        turn = -limit;
    }
    pan(turn);

    // Thrust follows the heading after the turn, never the key direction itself.
    velocity += getLookAtDir() * thrust * dt;
}
