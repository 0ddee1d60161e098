// The scene loop: start-up begins the first scene and the runner updates it before the first
// draw; each raise of the scene-finished event ends the current scene and begins the next,
// wrapping after the last; update and draw go to the current scene only.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "globals/Event.h"
#include "globals/FBO.h"
#include "ofMain.h"
#include "scenes/Introspection.h"
#include "scenes/Scene.h"
#include "support/GlTest.h"
#include "testApp.h"

namespace {

// Writes every call it gets into a shared log, as "<name>.<operation>".
class RecordingScene : public Scene {
public:
    RecordingScene(std::string name_, std::vector<std::string>& log_) : name(std::move(name_)), log(log_) {}
    void begin() override { log.push_back(name + ".begin"); }
    void end() override { log.push_back(name + ".end"); }
    void update() override {
        log.push_back(name + ".update");
        if (finishInUpdate) {
            finishInUpdate = false;
            ofEventArgs args;
            ofNotifyEvent(Event::onSceneFinished, args, this);
        }
    }
    void draw() override { log.push_back(name + ".draw"); }

    std::string name;
    std::vector<std::string>& log;
    bool finishInUpdate = false;
};

class SceneLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            scenes.emplace_back(name, log);
        }
        for (RecordingScene& s : scenes) {
            app.scenes.push_back(&s);
        }
        app.currentScene = app.scenes.begin();
        ofAddListener(Event::onSceneFinished, &app, &testApp::onSceneFinished);
    }
    void TearDown() override { ofRemoveListener(Event::onSceneFinished, &app, &testApp::onSceneFinished); }

    void raise() {
        ofEventArgs args;
        ofNotifyEvent(Event::onSceneFinished, args);
    }

    std::vector<std::string> log;
    std::vector<RecordingScene> scenes;
    testApp app;
};

TEST_F(SceneLoopTest, EachRaiseEndsTheCurrentAndBeginsTheNextWrappingAfterTheLast) {
    raise();
    raise();
    raise();
    raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a.end", "b.begin", "b.end", "c.begin", "c.end",
                                             "a.begin", "a.end", "b.begin"}));
    EXPECT_EQ(*app.currentScene, &scenes[1]);
}

// Whoever raises, with whatever sender, it is the current scene that ends.
TEST_F(SceneLoopTest, TheSenderDoesNotMatter) {
    ofEventArgs args;
    ofNotifyEvent(Event::onSceneFinished, args, &scenes[2]);
    ofNotifyEvent(Event::onSceneFinished, args, &app);
    EXPECT_EQ(log, (std::vector<std::string>{"a.end", "b.begin", "b.end", "c.begin"}));
}

TEST_F(SceneLoopTest, UpdateGoesToTheCurrentSceneOnly) {
    app.update();
    raise();
    app.update();
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.end", "b.begin", "b.update"}));
}

// The loop never stops: a full round and more comes back to where it started.
TEST_F(SceneLoopTest, LoopHasNoEnd) {
    for (int i = 0; i < 3 * 5 + 1; i++) {
        raise();
    }
    EXPECT_EQ(*app.currentScene, &scenes[1]);
    EXPECT_EQ(log.size(), 2u * 16);
}

// An app destroyed while registered, as setup registers it: a scene that finishes afterwards
// reaches nothing (the sanitizer build sees any call into the freed app). The scenes outlive it.
TEST(testAppTeardown, ADestroyedAppLeavesNoListenerBehind) {
    std::vector<std::string> log;
    std::vector<RecordingScene> scenes;
    scenes.emplace_back("a", log);
    scenes.emplace_back("b", log);
    const size_t listeners = Event::onSceneFinished.size();
    std::unique_ptr<testApp> app(new testApp);
    app->scenes = {&scenes[0], &scenes[1]};
    app->currentScene = app->scenes.begin();
    ofAddListener(Event::onSceneFinished, app.get(), &testApp::onSceneFinished);

    app.reset();
    EXPECT_EQ(Event::onSceneFinished.size(), listeners);
    ofEventArgs args;
    ofNotifyEvent(Event::onSceneFinished, args);
    EXPECT_TRUE(log.empty());
}

TEST(testAppKeys, OnlyLowercaseFRequestsFullScreen) {
    ASSERT_TRUE(GlContext::ensure());
    ofAppGlutWindow* window = ofAppGlutWindow::getCurrent();
    ASSERT_NE(window, nullptr);
    testApp app;
    for (int key : {70, 27, (int)'g', (int)OF_KEY_LEFT, (int)'F'}) {
        app.keyPressed(key);
        window->applyPendingFullscreen();
        EXPECT_FALSE(window->isFullscreen()) << key;
    }
    app.keyPressed(102);
    window->applyPendingFullscreen();
    EXPECT_TRUE(window->isFullscreen());
    app.keyPressed(102);
    window->applyPendingFullscreen();
    EXPECT_FALSE(window->isFullscreen());
    // Back to the window's own size before the next test draws.
    for (int i = 0; i < 2000 && (ofGetWidth() != 450 || ofGetHeight() != 550); i++) {
        ofAppProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// With the resources of the frame, for the tests that draw.
class SceneLoopDrawTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        static bool allocated = false;
        if (!allocated) {
            FBO::setup();
            allocated = true;
        }
        for (const char* name : {"a", "b"}) {
            scenes.emplace_back(name, log);
        }
        for (RecordingScene& s : scenes) {
            app.scenes.push_back(&s);
        }
        app.currentScene = app.scenes.begin();
        ofAddListener(Event::onSceneFinished, &app, &testApp::onSceneFinished);
    }
    void TearDown() override { ofRemoveListener(Event::onSceneFinished, &app, &testApp::onSceneFinished); }

    std::vector<std::string> log;
    std::vector<RecordingScene> scenes;
    testApp app;
};

// A scene that finishes inside its own update: the next one is current when update returns,
// and the same frame's draw already draws it.
TEST_F(SceneLoopDrawTest, SceneFinishedInUpdateIsReplacedBeforeTheDraw) {
    scenes[0].finishInUpdate = true;
    app.update();
    app.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.end", "b.begin", "b.draw"}));
}

// The runner: setup, one update, then the frame loop. The app in its real start-up with the
// scene table; the probe only watches.
class StartProbe : public testApp {
public:
    void setup() override {
        testApp::setup();
        calls.push_back("setup");
        pressListenersAfterSetup = ofEvents().mousePressed.size();
        currentAfterSetupIsFirst = currentScene == scenes.begin();
    }
    void update() override {
        calls.push_back("update");
        testApp::update();
    }
    void draw() override {
        calls.push_back("draw");
        testApp::draw();
    }
    std::vector<std::string> calls;
    size_t pressListenersAfterSetup = 0;
    bool currentAfterSetupIsFirst = false;
};

TEST(testAppStart, FirstSceneIsBegunInSetupAndUpdatedBeforeTheFirstDraw) {
    ASSERT_TRUE(GlContext::ensure());
    GlContext::reset();
    ofResetInputState();
    const size_t listenersBefore = ofEvents().mousePressed.size();
    StartProbe* probe = new StartProbe();
    ofAppStart(probe);
    ofAppRedraw();

    EXPECT_EQ(probe->calls, (std::vector<std::string>{"setup", "update", "draw"}));
    EXPECT_TRUE(probe->currentAfterSetupIsFirst);
    ASSERT_EQ(probe->scenes.size(), 32u);
    // The first scene, an interlude, was begun in setup: its press handler is in place.
    EXPECT_EQ(probe->pressListenersAfterSetup, listenersBefore + 1);
    Introspection* first = dynamic_cast<Introspection*>(probe->scenes.front());
    ASSERT_NE(first, nullptr);
    ofNotifyMousePressed(10, 10, 0);
    EXPECT_EQ(first->revealed, (int32_t)first->text.size());

    // Each frame step updates the current scene, which then counts its time.
    ofAppStep(0.25);
    EXPECT_FLOAT_EQ(first->elapsed, 0.25f);

    // The app stays with the runner (the next start takes its place); only what it registered
    // is taken back, so later tests in this process start clean.
    first->end();
    ofRemoveListener(Event::onSceneFinished, static_cast<testApp*>(probe), &testApp::onSceneFinished);
}

}  // namespace
