/*
 * Sets a fish up facing world +y with z up at its base speed, and copies or assigns it field by
 * field, the node's own state first.
 */
#include "nodes/Fish.h"

#include "ofGraphics.h"

Fish::Fish()
    : range(50),
      personalSpace(10),
      turnRate(90),
      baseSpeed(0.05f),
      speed(0),
      previousPosition(0, 0, 0) {
    mesh.setMode(OF_PRIMITIVE_LINES);
    mesh.load("fish.obj");
    // The model's bow is along -z, so looking at a point one unit along +y points the bow along
    // world +y.
    ofNode::lookAt(getPosition() + ofVec3f(0, 1, 0), ofVec3f(0, 0, 1));
    // A new fish moves at its base speed, 0.05 world units per frame.
    speed = baseSpeed;
}

Fish::Fish(const Fish& other)
    : Node(other),
      range(other.range),
      personalSpace(other.personalSpace),
      turnRate(other.turnRate),
      baseSpeed(other.baseSpeed),
      speed(other.speed),
      previousPosition(other.previousPosition),
      mesh(other.mesh) {}

Fish& Fish::operator=(const Fish& other) {
    Node::operator=(other);
    range = other.range;
    personalSpace = other.personalSpace;
    turnRate = other.turnRate;
    baseSpeed = other.baseSpeed;
    speed = other.speed;
    previousPosition = other.previousPosition;
    mesh = other.mesh;
    return *this;
}

Fish::~Fish() {}

void Fish::customDraw() {
    ofPushMatrix();
    ofScale(2, 2, 2);
    mesh.draw();
    ofPopMatrix();
}
