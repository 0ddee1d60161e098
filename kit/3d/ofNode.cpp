#include "ofNode.h"

#include <GL/glew.h>

#include <cmath>

#include "ofGraphics.h"

ofNode::ofNode()
    : position(0, 0, 0), orientation(), lookAtDir(-getZAxis()), scale(1, 1, 1), localTransformStale(true) {}

ofNode::~ofNode() = default;

void ofNode::setPosition(float x, float y, float z) { setPosition(ofVec3f(x, y, z)); }

void ofNode::setPosition(const ofVec3f& p) {
    position = p;
    localTransformStale = true;
    onPositionChanged();
}


void ofNode::move(float x, float y, float z) { move(ofVec3f(x, y, z)); }

void ofNode::move(const ofVec3f& offset) { setPosition(position + offset); }

void ofNode::setOrientation(const ofQuaternion& q) {
    // Keep the stored rotation at unit length: the fish pan a little every frame, and
    // without this the products would drift and start to scale what they rotate.
    ofVec4f v = q.asVec4();
    float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    if (n > 0 && std::isfinite(n))
        orientation = ofQuaternion(v.x / n, v.y / n, v.z / n, v.w / n);
    else
        orientation = ofQuaternion();
    lookAtDir = -getZAxis();
    localTransformStale = true;
    onOrientationChanged();
}

ofQuaternion ofNode::getOrientationQuat() const { return orientation; }

void ofNode::setScale(float s) { setScale(ofVec3f(s, s, s)); }
void ofNode::setScale(float x, float y, float z) { setScale(ofVec3f(x, y, z)); }

void ofNode::setScale(const ofVec3f& s) {
    scale = s;
    localTransformStale = true;
    onScaleChanged();
}

ofVec3f ofNode::getScale() const { return scale; }

void ofNode::lookAt(const ofVec3f& target, const ofVec3f& up) {
    // The node looks down its minus-z axis, so +z points from the target back to the node.
    ofVec3f zAxis = (position - target).getNormalized();
    if (zAxis.lengthSquared() == 0) return;
    ofVec3f xAxis = up.getCrossed(zAxis).getNormalized();
    if (xAxis.lengthSquared() == 0) return;   // up along the view: no side to choose
    ofVec3f yAxis = zAxis.getCrossed(xAxis);
    ofMatrix4x4 m;
    m._mat[0][0] = xAxis.x; m._mat[0][1] = xAxis.y; m._mat[0][2] = xAxis.z;
    m._mat[1][0] = yAxis.x; m._mat[1][1] = yAxis.y; m._mat[1][2] = yAxis.z;
    m._mat[2][0] = zAxis.x; m._mat[2][1] = zAxis.y; m._mat[2][2] = zAxis.z;
    setOrientation(m.getRotate());
}

void ofNode::pan(float degrees) { rotate(degrees, getYAxis()); }
void ofNode::tilt(float degrees) { rotate(degrees, getXAxis()); }
void ofNode::roll(float degrees) { rotate(degrees, getZAxis()); }

void ofNode::rotate(float degrees, const ofVec3f& axis) { rotate(ofQuaternion(degrees, axis)); }

void ofNode::rotate(float degrees, float axisX, float axisY, float axisZ) {
    rotate(ofQuaternion(degrees, ofVec3f(axisX, axisY, axisZ)));
}

void ofNode::rotate(const ofQuaternion& q) { setOrientation(orientation * q); }

ofVec3f ofNode::getUpDir() const { return getYAxis(); }
ofVec3f ofNode::getSideDir() const { return getXAxis(); }
ofVec3f ofNode::getXAxis() const { return orientation * ofVec3f(1, 0, 0); }
ofVec3f ofNode::getYAxis() const { return orientation * ofVec3f(0, 1, 0); }
ofVec3f ofNode::getZAxis() const { return orientation * ofVec3f(0, 0, 1); }

const ofMatrix4x4& ofNode::getLocalTransformMatrix() const {
    if (localTransformStale) updateLocalTransform();
    return localTransform;
}

ofMatrix4x4 ofNode::getGlobalTransformMatrix() const { return getLocalTransformMatrix(); }

void ofNode::draw() {
    ofPushMatrix();
    ofMultMatrix(getGlobalTransformMatrix());
    customDraw();
    ofPopMatrix();
}

void ofNode::customDraw() {
    // A wire cube with its three axes sticking out: enough to see where a bare node sits
    // and which way it faces.
    const float h = 5;
    const float corners[8][3] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                                 {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glBegin(GL_LINES);
    for (const auto& e : edges) {
        glVertex3fv(corners[e[0]]);
        glVertex3fv(corners[e[1]]);
    }
    glVertex3f(0, 0, 0); glVertex3f(20, 0, 0);
    glVertex3f(0, 0, 0); glVertex3f(0, 20, 0);
    glVertex3f(0, 0, 0); glVertex3f(0, 0, 20);
    glEnd();
}

void ofNode::updateLocalTransform() const {
    // Scale, then rotation, then translation: with points on the left that is S * R * T,
    // which comes down to the rotation rows scaled and the position as the last row.
    ofMatrix4x4 m;
    m.makeRotationMatrix(orientation);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m._mat[r][c] *= scale[r];
    m._mat[3][0] = position.x;
    m._mat[3][1] = position.y;
    m._mat[3][2] = position.z;
    localTransform = m;
    localTransformStale = false;
}
