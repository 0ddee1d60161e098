#include "Introspection.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "globals/Event.h"
#include "globals/Font.h"
#include "globals/Sound.h"

Introspection::Introspection(std::string text_)
    : text(std::move(text_)), revealed(0), elapsed(0), laidOut(-1) {
    shown.reserve(text.size());
    shapes.reserve(text.size());
}

// The game keeps its interludes for the whole run, but whoever destroys one that is current
// must not leave the press event pointing into freed memory.
Introspection::~Introspection() {
    ofRemoveListener(ofEvents().mousePressed, this, &Introspection::onMousePressed);
}

// Only the clock restarts: a text once shown stays shown on later visits.
void Introspection::begin() {
    elapsed = 0;
    ofAddListener(ofEvents().mousePressed, this, &Introspection::onMousePressed);
}

void Introspection::end() {
    Sound::cursor.stop();
    ofRemoveListener(ofEvents().mousePressed, this, &Introspection::onMousePressed);
}

void Introspection::update() {
    elapsed = (float)(elapsed + ofGetLastFrameTime());
}

void Introspection::draw() {
    // Typing: one tick per frame that shows more, however many characters it adds.
    float length = (float)text.size();
    float typed = elapsed * 20.0f;
    int32_t target = (int32_t)floorf(std::min(typed, length));
    if (revealed < target) {
        revealed = target;
        Sound::cursor.play();
    }

    float n = ofNoise(ofGetElapsedTimef() * 8.0f);
    int alpha = (int)(((n + n) - 1.0f) * 55.0f + 200.0f);
    ofColor color(200, 230, 255, alpha);

    ofEnableBlendMode(OF_BLENDMODE_ADD);
    drawShapes(color);
    ofDisableBlendMode();
}

// The glyphs are laid out for a y-down screen with the first baseline at 0; drawn into the
// scene buffer's y-up frame and shown first row at the top, they stand upright with the
// baseline 50 pixels from the top.
void Introspection::layOut() {
    shown.assign(text, 0, (size_t)revealed);
    Font::hyperspace.getStringAsPoints(shown, shapes);
    page.clear();
    for (ofPath& shape : shapes) {
        shape.setStrokeWidth(1);
        shape.translate(ofVec3f(10, 50, 0));
        page.add(shape);
    }
    laidOut = revealed;
}

// Filled, then outlined one pixel wide, all in the one colour.
void Introspection::drawShapes(const ofColor& color) {
    if (laidOut != revealed) layOut();
    const ofColor previousColor = ofGetColor();
    const float previousLineWidth = ofGetLineWidth();
    ofSetColor(color);
    if (previousLineWidth != 1) ofSetLineWidth(1);
    page.draw();
    if (previousLineWidth != 1) ofSetLineWidth(previousLineWidth);
    ofSetColor(previousColor);
}

// The button and position do not matter. The press that completes the text plays no tick.
void Introspection::onMousePressed(ofMouseEventArgs& args) {
    if (revealed == (int32_t)text.size()) {
        ofEventArgs finished;
        ofNotifyEvent(Event::onSceneFinished, finished);
        return;
    }
    revealed = (int32_t)text.size();
}
