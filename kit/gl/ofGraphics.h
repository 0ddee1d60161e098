#pragma once
#include "ofColor.h"
#include "ofMatrix4x4.h"
#include "ofRectangle.h"

enum ofBlendMode { OF_BLENDMODE_DISABLED, OF_BLENDMODE_ALPHA, OF_BLENDMODE_ADD };
enum ofFillFlag { OF_OUTLINE, OF_FILLED };

// The drawing style that ofPushStyle / ofPopStyle save and restore.
struct ofStyle {
    ofColor color;
    float lineWidth = 1;
    ofFillFlag fill = OF_FILLED;
    ofBlendMode blendMode = OF_BLENDMODE_DISABLED;
};

// Colour, style and blending. Both blend modes use the same factors for all four channels:
// additive is (src alpha, one); alpha is (src alpha, one minus src alpha).
void ofSetColor(const ofColor& c);
void ofSetColor(int r, int g, int b, int a = 255);
void ofSetColor(int gray);
ofColor ofGetColor();
void ofPushStyle();
void ofPopStyle();
const ofStyle& ofGetStyle();
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();
void ofEnableBlendMode(ofBlendMode mode);
void ofDisableBlendMode();
ofBlendMode ofGetBlendMode();
void ofSetLineWidth(float width);
float ofGetLineWidth();
void ofFill();
void ofNoFill();
bool ofGetFill();

// Shapes in the current matrices.
void ofRect(float x, float y, float w, float h);
void ofLine(float x1, float y1, float x2, float y2);
// Channels 0 to 255. Clears the active colour buffer only, and depth where there is one.
void ofClear(float r, float g, float b, float a = 0);
void ofClear(const ofColor& c);
void ofBackground(int r, int g, int b, int a = 255);

// Model-view matrix stack.
void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);
void ofScale(float x, float y, float z = 1);
void ofRotate(float degrees, float x, float y, float z);
void ofMultMatrix(const ofMatrix4x4& m);
void ofLoadMatrix(const ofMatrix4x4& m);
ofMatrix4x4 ofGetCurrentMatrix();          // the model-view matrix

// The current view: viewport and projection. ofFbo::begin and ofCamera::begin push it.
// The viewport is read from GL as it stands (origin at the target's bottom-left corner); while a
// frame buffer is bound it is the buffer's whole area.
ofRectangle ofGetCurrentViewport();
int ofGetViewportWidth();
int ofGetViewportHeight();
void ofViewport(const ofRectangle& r);
void ofPushView();
void ofPopView();
// The 2-D set-up for a width x height target: a 60-degree perspective whose depth 0 maps one unit
// to one pixel. yDown: origin top-left (the window); otherwise origin bottom-left, y up (buffers).
void ofSetupScreenPerspective(float width, float height, bool yDown);
void ofSetupScreen();                       // the window's own frame, origin top-left
ofMatrix4x4 ofGetProjectionMatrix();
void ofLoadProjectionMatrix(const ofMatrix4x4& m);

// Kit-internal: called once the GL context exists, and by tests that make their own context.
void ofGraphicsInit(int windowWidth, int windowHeight);
