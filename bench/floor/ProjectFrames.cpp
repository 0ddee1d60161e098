#include "ProjectFrames.h"

#include "globals/FBO.h"
#include "globals/Font.h"
#include "globals/Shader.h"
#include "ofAppRunner.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofxTweener.h"
#include "scenes/Introspection.h"
#include "scenes/Level.h"
#include "testApp.h"

namespace ProjectFrames {

const char* const longestText =
    "They say you\ndon't fully\nappreciate\nsomeone until\nthey're gone.\n\nI guess I'll be\n"
    "finding out\nsoon!";

namespace {

// The game's application object with one scene of our choosing in place of the loop of 32.
class OneSceneApp : public testApp {
public:
    explicit OneSceneApp(Scene* only) : scene(only) {}

    void setup() override {
        loadResources();
        scenes.push_back(scene);
        currentScene = scenes.begin();
        scene->begin();
    }

private:
    Scene* scene;
};

class ClearApp : public ofBaseApp {
public:
    void draw() override { ofClear(0, 0, 0, 0); }
};

}  // namespace

void loadResources() {
    static bool loaded = false;
    if (!loaded) {
        FBO::setup();
        Font::setup();
        Shader::setup();
        loaded = true;
    }
}

void step() {
    ofClock::advance(kFrame);
    ofAppStep(kFrame);
}

void startEmpty() {
    ofClock::setManual(true);
    ofAppStart(new ClearApp());
}

void startLevel(Level& level) {
    level.end();   // a level started again keeps no listeners from its last visit
    ofClock::setManual(true);
    ofResetInputState();
    Tweener.removeAllTweens();
    ofAppStart(new OneSceneApp(&level));
    ofSeedRandom(7);
    level.begin();
    while (level.state == Level::FadingIn) step();
    ofNotifyMouseReleased(0, 0, 0);   // cast
    while (level.rod.state == Rod::PayingOut) step();
    for (int i = 0; i < 60; i++) step();   // the hook sunk, the school at its pace
}

void startInterlude(Introspection& interlude) {
    ofClock::setManual(true);
    ofResetInputState();
    ofAppStart(new OneSceneApp(&interlude));
    step();
    ofNotifyMousePressed(225, 275, 0);   // the whole text at once
    ofNotifyMouseReleased(225, 275, 0);
}

}  // namespace ProjectFrames
