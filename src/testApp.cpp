#include "testApp.h"

#include <cmath>
#include <vector>

#include "globals/Event.h"
#include "globals/FBO.h"
#include "globals/Font.h"
#include "globals/Shader.h"
#include "globals/Sound.h"
#include "scenes/Introspection.h"
#include "scenes/Level.h"

namespace {
// Every scene ever made, held by a pointer that is never freed: the scenes outlive the
// application object and are never deleted, so they stay in reach until the process ends and
// a leak checker sees them as kept, not lost.
std::vector<Scene*>& keptScenes() {
    static std::vector<Scene*>* kept = new std::vector<Scene*>();
    return *kept;
}
}  // namespace

// Releases only the links of the list; the scenes outlive the application object. A scene
// that finishes after it must not reach into the freed object.
testApp::~testApp() {
    ofRemoveListener(Event::onSceneFinished, this, &testApp::onSceneFinished);
}

void testApp::setup() {
    ofSetVerticalSync(false);
    ofSetFrameRate(60);

    FBO::setup();
    Font::setup();
    Shader::setup();
    Sound::setup();

    // Registered before any scene exists, so no scene can finish unheard.
    ofAddListener(Event::onSceneFinished, this, &testApp::onSceneFinished);

    // The fixed play order. Every row is an object of its own, the seven "..." too, so each
    // keeps its own state; all the line models are read here, before the first frame.
    scenes.push_back(new Introspection("\"He is lucky\nwho forgets\nthat which\ncannot be\nmended.\""));
    scenes.push_back(new Level());
    scenes.push_back(new Introspection("Hello, little\nfishy."));
    scenes.push_back(new Introspection("..."));
    scenes.push_back(new Introspection("Not feeling\ntalkative, eh?"));
    scenes.push_back(new Level());
    scenes.push_back(new Introspection("I don't\nsuppose you\nhave any idea\nwhere we could\nbe, do you?"));
    scenes.push_back(new Introspection("..."));
    scenes.push_back(new Level());
    scenes.push_back(new Introspection("I feel so\nalone."));
    scenes.push_back(new Level());
    scenes.push_back(new Introspection("Why must you\npersist with\nthis charade?"));
    scenes.push_back(new Introspection("Why won't you\nspeak?"));
    scenes.push_back(new Level());
    scenes.push_back(new Introspection("Why must you\nignore me?"));
    scenes.push_back(new Level());
    scenes.push_back(new Introspection("I know you tell\nthem.\n\nNow you'll\nnever say\nanything again."));
    scenes.push_back(new Introspection("Cat got your\ntongue?"));
    scenes.push_back(new Level());
    scenes.push_back(new Introspection("Do you stare\nbut to mock me?"));
    scenes.push_back(new Introspection("..."));
    scenes.push_back(new Introspection("How will you\nfare without\nthose pretty\neyes of yours?"));
    scenes.push_back(new Introspection("..."));
    scenes.push_back(new Introspection("..."));
    scenes.push_back(new Introspection("..."));
    scenes.push_back(new Level());
    scenes.push_back(new Introspection("They say you\ndon't fully\nappreciate\nsomeone until\nthey're gone.\n\nI guess I'll be\nfinding out\nsoon!"));
    scenes.push_back(new Level());
    scenes.push_back(new Introspection("Oh, I am filled\nwith regret.\n\nWhat have I\nbecome?"));
    scenes.push_back(new Introspection("..."));
    scenes.push_back(new Introspection("...again?"));
    scenes.push_back(new Introspection("I remember now;\nthough it\ncannot cleanse\nmy hands of\nblood, this\nlake can wash\nthe memories\naway."));

    keptScenes().insert(keptScenes().end(), scenes.begin(), scenes.end());

    currentScene = scenes.begin();
    (*currentScene)->begin();

    Sound::drips.play();
}

void testApp::update() {
    (*currentScene)->update();
}

void testApp::draw() {
    // Tweens advance between the update and the draw, so the scene draws this frame's values.
    Tweener.update();
    ofClear(0, 0, 0, 0);

    FBO::scene.begin();
    ofClear(0, 0, 0, 0);
    (*currentScene)->draw();
    FBO::scene.end();

    // The glow is taken before the tint, so it never holds the tint.
    FBO::generateBlur(1);

    FBO::scene.begin();
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofPushStyle();
    ofSetColor(35, 35, 30, 255);
    ofFill();
    ofRect(0, 0, FBO::scene.getWidth(), FBO::scene.getHeight());
    ofPopStyle();
    ofDisableBlendMode();
    FBO::scene.end();

    Shader::crt.begin();

    // Swings between 0.2 and 0.25 with a period of 4 pi seconds, from 0.225 rising.
    float t = ofGetElapsedTimef();
    double distortion = std::sin(t * 0.5) * 0.025 + 0.225;
    Shader::crt.setUniform1f("distortion", (float)distortion);

    // Centred and unscaled; an odd difference keeps its half pixel.
    ofPushMatrix();
    ofTranslate((ofGetWidth() - FBO::scene.getWidth()) * 0.5f,
                (ofGetHeight() - FBO::scene.getHeight()) * 0.5f, 0);

    Shader::crt.setUniform2f("textureSize", FBO::scene.getWidth(), FBO::scene.getHeight());
    FBO::scene.draw(0, 0);

    // The glow, stretched exactly over the scene image and added through the same program.
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    Shader::crt.setUniform2f("textureSize", FBO::blur.getWidth(), FBO::blur.getHeight());
    FBO::blur.draw(0, 0, FBO::scene.getWidth(), FBO::scene.getHeight());

    ofDisableBlendMode();
    ofPopMatrix();
    Shader::crt.end();
}

void testApp::windowResized(int w, int h) {
}

// Only a lowercase "f" toggles full screen; shift-f (70) is left alone.
void testApp::keyPressed(int key) {
    if (key == 102) {
        ofToggleFullscreen();
    }
}

void testApp::keyReleased(int key) {
}

// Scenes take the mouse through their own listeners on the toolkit's events.
void testApp::mouseMoved(int x, int y) {
}

void testApp::mouseDragged(int x, int y, int button) {
}

void testApp::mousePressed(int x, int y, int button) {
}

void testApp::mouseReleased(int x, int y, int button) {
}

void testApp::dragEvent(ofDragInfo dragInfo) {
}

void testApp::gotMessage(ofMessage msg) {
}

// Whoever raised the event, the scene ended is always the current one.
void testApp::onSceneFinished(ofEventArgs& args) {
    (*currentScene)->end();
    ++currentScene;
    if (currentScene == scenes.end()) {
        currentScene = scenes.begin();
    }
    (*currentScene)->begin();
}
