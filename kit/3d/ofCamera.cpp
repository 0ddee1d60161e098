/*
 * Sets up the projection and model-view matrices for drawing, and maps points between world and
 * screen space. begin pushes a view, sets the viewport and loads both matrices, and end pops that
 * view. The projection is orthographic or perspective, and both point mappings go through the same
 * combined matrix.
 */
#include "ofCamera.h"

#include <cmath>

#include "ofGraphics.h"

// Near and far clips of 0 mean unset, so a perspective projection works out its own planes from
// fov and viewport height.
ofCamera::ofCamera() : isOrtho(false), fov(60), nearClip(0), farClip(0), isActive(false) {}

ofCamera::~ofCamera() = default;

void ofCamera::enableOrtho() { isOrtho = true; }
void ofCamera::disableOrtho() { isOrtho = false; }
bool ofCamera::getOrtho() const { return isOrtho; }
void ofCamera::setNearClip(float f) { nearClip = f; }
void ofCamera::setFarClip(float f) { farClip = f; }
float ofCamera::getNearClip() const { return nearClip; }
float ofCamera::getFarClip() const { return farClip; }
void ofCamera::setFov(float degrees) { fov = degrees; }

void ofCamera::begin(ofRectangle viewport) {
    // A second begin without an end would push a view that is never popped.
    if (isActive) end();
    ofPushView();
    ofViewport(viewport);
    ofLoadProjectionMatrix(getProjectionMatrix(viewport));
    ofLoadMatrix(getModelViewMatrix());
    isActive = true;
}

void ofCamera::begin() { begin(ofGetCurrentViewport()); }

void ofCamera::end() {
    // An end without a matching begin does nothing, so there is never an unmatched pop.
    if (!isActive) return;
    ofPopView();
    isActive = false;
}

ofMatrix4x4 ofCamera::getProjectionMatrix(ofRectangle viewport) const {
    if (isOrtho)
        return ofMatrix4x4::newOrthoMatrix(0, viewport.width, 0, viewport.height, nearClip,
                                           farClip);
    // A zero-height viewport uses aspect 1 instead of dividing by zero.
    double aspect = viewport.height != 0 ? double(viewport.width) / viewport.height : 1.0;
    double zNear = nearClip, zFar = farClip;
    if (zNear == 0 && zFar == 0) {
        // Unset clip planes: bracket the distance at which the viewport's height fills the view.
        double t = std::tan(fov * 0.5 * 3.14159265358979323846 / 180.0);
        // For fov 60 and height 600: t = tan 30° ≈ 0.577 and dist ≈ 519.6, so near ≈ 52 and far ≈
        // 5196.
        double dist = t != 0 ? viewport.height * 0.5 / t : 1.0;
        // A negative or NaN distance, as from an fov outside 0 to 180, falls back to 1.
        if (!(dist > 0)) dist = 1.0;
        zNear = dist / 10.0;
        zFar = dist * 10.0;
    }
    return ofMatrix4x4::newPerspectiveMatrix(fov, aspect, zNear, zFar);
}

ofMatrix4x4 ofCamera::getModelViewMatrix() const { return getGlobalTransformMatrix().getInverse(); }

ofMatrix4x4 ofCamera::getModelViewProjectionMatrix(ofRectangle viewport) const {
    // Points multiply on the left, so the model-view matrix applies before the projection.
    return getModelViewMatrix() * getProjectionMatrix(viewport);
}

ofVec3f ofCamera::worldToScreen(ofVec3f world, ofRectangle viewport) const {
    ofVec3f ndc = world * getModelViewProjectionMatrix(viewport);
    // Maps -1..1 to pixels, flipping y so that it grows downward: ndc.x 0 in an 800-wide viewport
    // at x 0 gives 400.
    return ofVec3f((ndc.x + 1.0f) / 2.0f * viewport.width + viewport.x,
                   (1.0f - ndc.y) / 2.0f * viewport.height + viewport.y, ndc.z);
}

ofVec3f ofCamera::screenToWorld(ofVec3f screen, ofRectangle viewport) const {
    // A viewport of no size has no pixels to map back; its centre line stands for all of it.
    float nx = viewport.width != 0 ? 2.0f * (screen.x - viewport.x) / viewport.width - 1.0f : 0;
    float ny = viewport.height != 0 ? 1.0f - 2.0f * (screen.y - viewport.y) / viewport.height : 0;
    return ofVec3f(nx, ny, screen.z) * getModelViewProjectionMatrix(viewport).getInverse();
}

ofVec3f ofCamera::worldToScreen(ofVec3f world) const {
    return worldToScreen(world, ofGetCurrentViewport());
}

ofVec3f ofCamera::screenToWorld(ofVec3f screen) const {
    return screenToWorld(screen, ofGetCurrentViewport());
}
