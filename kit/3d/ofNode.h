#pragma once
#include "ofMatrix4x4.h"
#include "ofQuaternion.h"
#include "ofVec3f.h"

// A scene node: position, orientation and scale, without a parent.
// Its global transform applies scale, then rotation, then translation (row-vector convention:
// local * S * R * T). The node looks along its minus-z axis; its up axis is +y, its side +x.
class ofNode {
public:
    ofNode();
    virtual ~ofNode();
    ofNode(const ofNode&) = default;
    ofNode& operator=(const ofNode&) = default;

    void setPosition(float x, float y, float z);
    void setPosition(const ofVec3f& p);
    ofVec3f getPosition() const { return position; }
    float getX() const { return position.x; }
    float getY() const { return position.y; }
    float getZ() const { return position.z; }
    void move(float x, float y, float z);
    void move(const ofVec3f& offset);

    // Stored at unit length; a zero or non-finite quaternion becomes the identity.
    void setOrientation(const ofQuaternion& q);
    ofQuaternion getOrientationQuat() const;
    void setScale(float s);
    void setScale(float x, float y, float z);
    void setScale(const ofVec3f& s);
    ofVec3f getScale() const;

    // Turns the node so its minus-z axis points at target, its up axis as near `up` as it can be.
    // A target on the node's position, or an up parallel to the view, keeps a finite frame
    // (the orientation is left unchanged).
    void lookAt(const ofVec3f& target, const ofVec3f& up = ofVec3f(0, 1, 0));
    // Turns about the node's own up axis (+y local); positive is counter-clockwise about it.
    void pan(float degrees);
    void tilt(float degrees);   // about its own side axis
    void roll(float degrees);   // about its own look axis
    // Turns about a world axis, after the orientation already there.
    void rotate(float degrees, const ofVec3f& axis);
    void rotate(float degrees, float axisX, float axisY, float axisZ);
    void rotate(const ofQuaternion& q);

    ofVec3f getLookAtDir() const { return lookAtDir; }   // minus-z axis in world coordinates (unit)
    ofVec3f getUpDir() const;       // +y axis in world coordinates
    ofVec3f getSideDir() const;     // +x axis in world coordinates
    ofVec3f getXAxis() const;
    ofVec3f getYAxis() const;
    ofVec3f getZAxis() const;

    // Built on demand; the reference holds until the node next changes.
    const ofMatrix4x4& getLocalTransformMatrix() const;
    ofMatrix4x4 getGlobalTransformMatrix() const;

    // Saves the GL matrix, multiplies by the global transform, calls customDraw, restores.
    void draw();
    virtual void customDraw();      // default: a small box and axes

protected:
    virtual void onPositionChanged() {}
    virtual void onOrientationChanged() {}
    virtual void onScaleChanged() {}

private:
    void updateLocalTransform() const;

    ofVec3f position;
    ofQuaternion orientation;
    // Kept with the orientation: every fish reads its own heading and its neighbours' several
    // times a frame, against two turns.
    ofVec3f lookAtDir;
    ofVec3f scale;
    // Built from the three above on the first read after a change: a fish turns and re-aims
    // twice a frame and nothing reads its matrix until it is drawn. Not safe to read from two
    // threads at once, like the rest of the node.
    mutable ofMatrix4x4 localTransform;
    mutable bool localTransformStale;
};
