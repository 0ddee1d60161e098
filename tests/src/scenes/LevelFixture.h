#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "globals/Event.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofMath.h"
#include "ofxTweener.h"
#include "scenes/Level.h"

// A level on the drivable clock with a fixed seed and no input held. Frames run as the
// application runs them: the clock moves on, the scene updates, then the tweener advances.
class LevelFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        ofClock::setManual(true);
        ofSetLastFrameTime(0);
        ofResetInputState();
        Tweener.removeAllTweens();
        ofSeedRandom(20240611);
        ofAddListener(Event::onSceneFinished, this, &LevelFixture::onSceneFinished);
    }

    void TearDown() override {
        ofRemoveListener(Event::onSceneFinished, this, &LevelFixture::onSceneFinished);
        level.end();
        Tweener.removeAllTweens();
        ofResetInputState();
        ofSetLastFrameTime(0);
        ofClock::setManual(false);
    }

    void onSceneFinished(ofEventArgs&) { finishedCount++; }

    void frame(double dt = kFrame) {
        ofClock::advance(dt);
        ofSetLastFrameTime(dt);
        level.update();
        Tweener.update();
    }

    // Begun and faded in: the first update that finds the fade complete starts play.
    void beginPlaying() {
        level.begin();
        while (level.state == Level::FadingIn) {
            frame();
        }
        ASSERT_EQ(level.state, Level::Playing);
    }

    // Open water everywhere, deeper than any terrain term reaches.
    void flattenTerrain(float height = -1.0f) {
        for (float& h : level.heightMap.heights) {
            h = height;
        }
    }

    // Every fish far from the others, the boat and the hook, facing +x at the swimming depth, at
    // rest and at its base speed, so a test can bring in just the ones it needs.
    void scatterFish() {
        int i = 0;
        for (Fish& fish : level.fishes) {
            placeFish(fish, ofVec3f(-3000.0f + 200.0f * i, 3000.0f, -5.0f), ofVec3f(1, 0, 0));
            fish.speed = fish.baseSpeed;
            i++;
        }
    }

    static void placeFish(Fish& fish, const ofVec3f& position, const ofVec3f& heading) {
        fish.setPosition(position);
        fish.previousPosition = position;
        fish.lookAt(position + heading, ofVec3f(0, 0, 1));
    }

    Fish& fishAt(int index) { return *std::next(level.fishes.begin(), index); }

    static bool finite(const ofVec3f& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

    Level level;
    int finishedCount = 0;
};
