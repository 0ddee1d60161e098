#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/extensions/XInput2.h>
#include <time.h>

#include "ofAppRunner.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "support/AllocationCounter.h"
#include "support/WindowPump.h"

// The runner on a real window under Xvfb. The process opens its window once, through
// ofSetupOpenGL, and every test here steps the runner on it by hand.

namespace {

ofAppGlutWindow* runnerWindow() {
    static ofAppGlutWindow window;
    static bool opened = false;
    if (!opened) {
        if (std::getenv("DISPLAY") == nullptr) return nullptr;
        ofSetupOpenGL(&window, 450, 550, OF_WINDOW);
        opened = true;
    }
    return &window;
}

struct DrawState {
    ofRectangle viewport;
    ofColor color;
    ofBlendMode blend;
    ofColor markBelow;
};

class StepApp : public ofBaseApp {
public:
    std::vector<std::string> calls;
    std::vector<double> frameTimes;
    std::vector<DrawState> draws;

    void setup() override { calls.push_back("setup"); }
    void update() override {
        calls.push_back("update");
        frameTimes.push_back(ofGetLastFrameTime());
    }
    void draw() override {
        calls.push_back("draw");
        DrawState state;
        state.viewport = ofGetCurrentViewport();
        state.color = ofGetColor();
        state.blend = ofGetBlendMode();
        // A mark at 2-D (10, 50) must land 10 pixels from the left, 50 from the top.
        ofClear(0, 0, 0, 255);
        ofFill();
        ofRect(10, 50, 1, 1);
        glFinish();
        unsigned char p[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(10, 550 - 1 - 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        state.markBelow = ofColor(p[0], p[1], p[2], p[3]);
        draws.push_back(state);
        // Leave a mess behind; the next redraw must not inherit it.
        ofSetColor(255, 0, 0, 40);
        ofEnableBlendMode(OF_BLENDMODE_ADD);
        ofViewport(ofRectangle(0, 0, 20, 20));
    }
};

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        window = runnerWindow();
        ASSERT_NE(window, nullptr) << "the runner tests need a display (xvfb-run)";
        app = new StepApp;
    }
    void TearDown() override {
        ofAppRelease();
        ofSetFrameRate(60);
    }
    ofAppGlutWindow* window = nullptr;
    StepApp* app = nullptr;
};

TEST_F(Runner, StartRunsSetupAndExactlyOneUpdateBeforeTheFirstDraw) {
    ofAppStart(app);
    EXPECT_EQ(ofGetAppPtr(), app);
    EXPECT_EQ(app->calls, (std::vector<std::string>{"setup", "update"}));
    EXPECT_EQ(app->frameTimes, std::vector<double>{0.0});
    ofAppStep(0.25);
    ofAppStep(1.0 / 60.0);
    EXPECT_EQ(app->calls,
              (std::vector<std::string>{"setup", "update", "update", "draw", "update", "draw"}));
    EXPECT_EQ(app->frameTimes, (std::vector<double>{0.0, 0.25, 1.0 / 60.0}));
    EXPECT_EQ(ofGetFrameNum(), 2u);
}

// Loading is not play: half a second of set-up must not reach the first frame's time.
class SlowSetUpApp : public StepApp {
public:
    void setup() override {
        StepApp::setup();
        ofClock::advance(0.5);
    }
};

TEST_F(Runner, TheFirstFrameIsTimedFromTheEndOfSetUp) {
    delete app;
    app = nullptr;
    SlowSetUpApp* slow = new SlowSetUpApp;
    ofClock::setManual(true);
    ofAppStart(slow);
    ofClock::advance(0.020);
    ofAppIdle();
    ofClock::setManual(false);
    ASSERT_EQ(slow->frameTimes.size(), 2u);
    EXPECT_EQ(slow->frameTimes[0], 0.0);
    EXPECT_EQ(slow->frameTimes[1], 0.020);
}

TEST_F(Runner, EveryRedrawStartsFromTheWindowsOwnTwoDimensionalFrame) {
    ofAppStart(app);
    ofAppStep(0.016);
    ofAppStep(0.016);
    ASSERT_EQ(app->draws.size(), 2u);
    for (const DrawState& d : app->draws) {
        EXPECT_EQ(d.viewport, ofRectangle(0, 0, 450, 550));
        EXPECT_EQ(d.color, ofColor(255, 255, 255, 255));
        EXPECT_EQ(d.blend, OF_BLENDMODE_DISABLED);
        EXPECT_EQ(d.markBelow, ofColor(255, 255, 255, 255));
    }
}

TEST_F(Runner, FullScreenSwitchesAtTheNextRedrawAndComesBackWhereItWas) {
    ofAppStart(app);
    glutPositionWindow(100, 80);
    ASSERT_TRUE(pumpUntil([&] { return window->getX() == 100 && window->getY() == 80; }));

    ofToggleFullscreen();
    // Give the window system time to act on anything asked of it so far: nothing must happen.
    for (int i = 0; i < 20; i++) {
        ofAppProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(ofGetWidth(), 450);
    EXPECT_EQ(ofGetHeight(), 550);

    ofAppRedraw();
    EXPECT_TRUE(window->isFullscreen());
    const int screenW = glutGet(GLUT_SCREEN_WIDTH);
    const int screenH = glutGet(GLUT_SCREEN_HEIGHT);
    EXPECT_TRUE(pumpUntil([&] { return ofGetWidth() == screenW && ofGetHeight() == screenH; }))
        << ofGetWidth() << " x " << ofGetHeight();

    ofToggleFullscreen();
    ofAppRedraw();
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_TRUE(pumpUntil([&] {
        return ofGetWidth() == 450 && ofGetHeight() == 550 && window->getX() == 100 &&
               window->getY() == 80;
    })) << ofGetWidth() << " x " << ofGetHeight() << " at " << window->getX() << ", "
        << window->getY();
}

// A size the window was given since it opened (a player's drag) is the one the return brings
// back, not the size it opened with.
TEST_F(Runner, FullScreenReturnsToTheSizeTheWindowHadJustBefore) {
    ofAppStart(app);
    glutReshapeWindow(500, 610);
    ASSERT_TRUE(pumpUntil([&] { return ofGetWidth() == 500 && ofGetHeight() == 610; }));
    ofToggleFullscreen();
    ofAppRedraw();
    EXPECT_TRUE(pumpUntil([&] { return ofGetWidth() == glutGet(GLUT_SCREEN_WIDTH); }));
    ofToggleFullscreen();
    ofAppRedraw();
    EXPECT_TRUE(pumpUntil([&] { return ofGetWidth() == 500 && ofGetHeight() == 610; }))
        << ofGetWidth() << " x " << ofGetHeight();
    glutReshapeWindow(450, 550);
    EXPECT_TRUE(pumpUntil([&] { return ofGetWidth() == 450 && ofGetHeight() == 550; }));
}

// Without a window manager the server grants a size the kit asks for as soon as the request goes
// out, in the first round of events after the redraw; the size must read so from then on, not
// only once the report of it comes back a round or two later.
TEST_F(Runner, FullScreenSizeHoldsFromTheRoundOfEventsThatAsksForIt) {
    ofAppStart(app);
    const int screenW = glutGet(GLUT_SCREEN_WIDTH);
    const int screenH = glutGet(GLUT_SCREEN_HEIGHT);
    struct Step {
        int w, h;
    };
    for (Step want : {Step{screenW, screenH}, Step{450, 550}}) {
        ofToggleFullscreen();
        ofAppRedraw();
        ofAppProcessEvents();
        EXPECT_EQ(ofGetWidth(), want.w);
        EXPECT_EQ(ofGetHeight(), want.h);
        // The report that follows changes nothing.
        for (int i = 0; i < 20; i++) {
            ofAppProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(ofGetWidth(), want.w);
        EXPECT_EQ(ofGetHeight(), want.h);
    }
}

struct ResizeHeard {
    int argsW = 0, argsH = 0, sizeW = 0, sizeH = 0;
    void onResized(ofResizeEventArgs& a) {
        argsW = a.width;
        argsH = a.height;
        sizeW = ofGetWidth();
        sizeH = ofGetHeight();
    }
};

// A resize the kit did not ask for (a window manager's, a player's drag): whoever hears of it
// finds the window's size already the new one.
TEST_F(Runner, TheResizeEventFindsTheNewSizeInPlace) {
    ofAppStart(app);
    ResizeHeard heard;
    ofAddListener(ofEvents().windowResized, &heard, &ResizeHeard::onResized);
    glutReshapeWindow(500, 610);
    EXPECT_TRUE(pumpUntil([&] { return heard.argsW == 500 && heard.argsH == 610; }));
    EXPECT_EQ(heard.sizeW, 500);
    EXPECT_EQ(heard.sizeH, 610);
    EXPECT_EQ(ofGetWidth(), 500);
    EXPECT_EQ(ofGetHeight(), 610);
    glutReshapeWindow(450, 550);
    EXPECT_TRUE(pumpUntil([&] { return heard.argsW == 450 && heard.argsH == 550; }));
    ofRemoveListener(ofEvents().windowResized, &heard, &ResizeHeard::onResized);
    EXPECT_EQ(ofGetWidth(), 450);
    EXPECT_EQ(ofGetHeight(), 550);
}

// freeglut leaks the data of an XInput 2 event on a window it does not know, as the server sends
// after every drag released outside; the window takes its pointer input as core events instead.
TEST_F(Runner, TheWindowSelectsNoXInput2Events) {
    ofAppStart(app);
    Display* display = glXGetCurrentDisplay();
    ASSERT_NE(display, nullptr);
    int count = -1;
    XIEventMask* masks = XIGetSelectedEvents(display, glXGetCurrentDrawable(), &count);
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        for (int b = 0; b < masks[i].mask_len; ++b) selected += masks[i].mask[b] != 0;
    }
    if (masks != nullptr) XFree(masks);
    EXPECT_EQ(selected, 0);
    EXPECT_GE(count, 0) << "the query failed";
}

double threadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// How long this thread has been ready to run but kept waiting for a processor: the share of the
// wall time that belongs to the machine's load, not to the runner.
double threadRunQueueSeconds() {
    std::ifstream in("/proc/thread-self/schedstat");
    long long onCpuNanos = 0, waitingNanos = -1;
    in >> onCpuNanos >> waitingNanos;
    return waitingNanos / 1e9;
}

struct PacingCase {
    int fps;
    double minimumFrameTime;
};

class Pacing : public Runner, public ::testing::WithParamInterface<PacingCase> {};

// Whole milliseconds between the starts of idle steps, and the wait is a sleep. The steps are
// timed from the end of set-up, so the wall time is taken from before it. Whatever the load,
// a sleeping wait leaves the thread off the processor and not waiting for one for most of the
// time it could have run; a spinning one keeps it on the processor.
TEST_P(Pacing, IdleStepsStartAtLeastTheFramePeriodApartAndSleep) {
    const double runQueueBefore = threadRunQueueSeconds();
    ASSERT_GE(runQueueBefore, 0) << "no scheduler statistics for this thread";
    const double cpuBefore = threadCpuSeconds();
    const int64_t wallBefore = ofClock::nowMicros();
    ofAppStart(app);
    ofSetFrameRate(GetParam().fps);
    EXPECT_EQ(ofGetTargetFrameRate(), static_cast<float>(GetParam().fps));
    for (int i = 0; i < 6; i++) ofAppIdle();
    const double wall = static_cast<double>(ofClock::nowMicros() - wallBefore) / 1e6;
    const double cpu = threadCpuSeconds() - cpuBefore;
    const double runnable = wall - (threadRunQueueSeconds() - runQueueBefore);

    ASSERT_EQ(app->frameTimes.size(), 7u);
    for (size_t i = 1; i < app->frameTimes.size(); i++) {
        EXPECT_GE(app->frameTimes[i], GetParam().minimumFrameTime) << "step " << i;
    }
    EXPECT_GE(wall, 6 * GetParam().minimumFrameTime);
    EXPECT_LT(cpu, runnable / 2) << "the idle step spins instead of sleeping (" << cpu
                                 << " s on the processor in " << wall << " s, " << wall - runnable
                                 << " s of it waiting for one)";
}

INSTANTIATE_TEST_SUITE_P(ofAppRunner, Pacing,
                         ::testing::Values(PacingCase{60, 0.016}, PacingCase{30, 0.033}));

TEST_F(Runner, AFrameAllocatesNothing) {
    // The recording app would allocate itself; an app that does nothing shows the runner's share.
    delete app;
    app = nullptr;
    ofAppStart(new ofBaseApp);
    ofAppStep(0.016);
    const long before = AllocationCounter::count();
    for (int i = 0; i < 10; i++) ofAppStep(0.016);
    EXPECT_EQ(AllocationCounter::count(), before);
}

struct ExitRecorder {
    int exits = 0;
    void onExit(ofEventArgs&) { exits++; }
};

class CountingApp : public ofBaseApp {
public:
    CountingApp(int* exitCount, bool* deletedFlag) : exitCalls(exitCount), deleted(deletedFlag) {}
    ~CountingApp() override { *deleted = true; }
    void exit() override { (*exitCalls)++; }
    int* exitCalls;
    bool* deleted;
};

// In a child process: the exit path shuts the sound engine down for good.
void shutDownTwice() {
    int exitCalls = 0;
    bool deleted = false;
    ExitRecorder recorder;
    ofAddListener(ofEvents().exit, &recorder, &ExitRecorder::onExit);
    ofAppStart(new CountingApp(&exitCalls, &deleted));
    ofAppShutdown();
    ofAppShutdown();
    std::fprintf(stderr, "exit() %d, exit event %d, deleted %d, app %s\n", exitCalls,
                 recorder.exits, deleted ? 1 : 0, ofGetAppPtr() == nullptr ? "gone" : "kept");
    std::_Exit(0);
}

TEST(ofAppRunnerDeathTest, ShutdownRunsTheExitPathOnceAndDeletesTheApp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(shutDownTwice(), ::testing::ExitedWithCode(0),
                "exit\\(\\) 1, exit event 1, deleted 1, app gone");
}

// --- Whole runs in a child process ------------------------------------------------------------

class LoopApp : public ofBaseApp {
public:
    ~LoopApp() override { std::fprintf(stderr, "app deleted\n"); }
    void setup() override { std::fprintf(stderr, "setup\n"); }
    void update() override {
        std::fprintf(stderr, "update\n");
        if (updates > 0 && ofGetLastFrameTime() < 0.016) tooFast++;
        if (++updates == 4) ofExit(7);
    }
    void draw() override { std::fprintf(stderr, "draw\n"); }
    void exit() override { std::fprintf(stderr, "exit, %d frames too fast\n", tooFast); }
    int updates = 0;
    int tooFast = 0;
};

void runTheLoop() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 450, 550, OF_WINDOW);
    ofSetFrameRate(60);
    ofRunApp(new LoopApp);
}

// Whether a redraw asked for is drawn is the window system's call (GLUT skips a window that
// other test windows cover), so the draws may be fewer than the updates; the order of setup,
// the first update, the paced loop and the exit path may not vary.
TEST(ofAppRunnerDeathTest, TheLoopUpdatesDrawsAndPacesUntilExit) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (xvfb-run)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runTheLoop(), ::testing::ExitedWithCode(7),
                "setup\nupdate\n(draw\n)*update\n(draw\n)*update\n(draw\n)*update\n"
                "exit, 0 frames too fast\napp deleted\n");
}

// Closes its window from inside the loop, as the window manager's close button would.
class ClosingApp : public LoopApp {
public:
    void update() override {
        if (++frames == 3) glutDestroyWindow(glutGetWindow());
    }
    int frames = 0;
};

void closeTheWindow() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 450, 550, OF_WINDOW);
    ofRunApp(new ClosingApp);
    std::fprintf(stderr, "still running\n");
    std::_Exit(3);
}

TEST(ofAppRunnerDeathTest, ClosingTheWindowTakesTheExitPath) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (xvfb-run)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(closeTheWindow(), ::testing::ExitedWithCode(0), "exit, 0 frames too fast\napp deleted\n");
}

// A test program that opened the window and then failed: freeglut closes the window while the
// process ends, and the close must not turn the failure into a success.
void openTheWindowAndFail() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 450, 550, OF_WINDOW);
    std::exit(3);
}

TEST(ofAppRunnerDeathTest, AProcessEndingAfterTheWindowOpenedKeepsItsStatus) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (xvfb-run)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openTheWindowAndFail(), ::testing::ExitedWithCode(3), "");
}

void openWithout(const char* display) {
    if (display == nullptr) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", display, 1);
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 450, 550, OF_WINDOW);
    std::_Exit(0);
}

TEST(ofAppGlutWindowDeathTest, WithoutADisplayItSaysSoAndExitsWithFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openWithout(nullptr), ::testing::ExitedWithCode(1),
                "cannot open a window: no display \\(DISPLAY is not set\\)");
    EXPECT_EXIT(openWithout(":4711"), ::testing::ExitedWithCode(1),
                "cannot open a window: cannot connect to the display \":4711\"");
}

}  // namespace
