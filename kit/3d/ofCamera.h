#pragma once
#include "ofNode.h"
#include "ofRectangle.h"

// A camera node. In orthographic mode the projection spans camera x from 0 to the viewport
// width and y from 0 to its height, near and far as set; one unit is one pixel. Otherwise it is
// a plain perspective of fov degrees (60 by default) from the node's position; near and far
// left at 0 are placed around the distance where the viewport's height fills the view.
class ofCamera : public ofNode {
public:
    ofCamera();
    ~ofCamera() override;

    void enableOrtho();
    void disableOrtho();
    bool getOrtho() const;
    void setNearClip(float f);
    void setFarClip(float f);
    float getNearClip() const;
    float getFarClip() const;
    void setFov(float degrees);

    // Saves the current view (viewport and both matrices), loads the projection for the viewport
    // and the inverse of the global transform as the model-view, and sets the viewport.
    // The matrices are taken here: moving the camera later changes nothing until the next begin.
    // A begin while already begun ends the first one; an end without a begin does nothing.
    virtual void begin(ofRectangle viewport);
    void begin();                               // with the current viewport
    virtual void end();                         // restores the saved view

    ofMatrix4x4 getProjectionMatrix(ofRectangle viewport) const;
    ofMatrix4x4 getModelViewMatrix() const;     // inverse of the global transform
    ofMatrix4x4 getModelViewProjectionMatrix(ofRectangle viewport) const;

    // World point to viewport pixels: x right from viewport.x, y down from the viewport's top
    // edge plus viewport.y, z the normalised depth. screenToWorld is its exact inverse.
    ofVec3f worldToScreen(ofVec3f world, ofRectangle viewport) const;
    ofVec3f screenToWorld(ofVec3f screen, ofRectangle viewport) const;
    ofVec3f worldToScreen(ofVec3f world) const;   // with the current viewport
    ofVec3f screenToWorld(ofVec3f screen) const;

private:
    bool isOrtho;
    float fov;
    float nearClip;
    float farClip;
    bool isActive;
};
