/*
 * Checks how the kit's notify functions deliver input. Each ofNotify call reaches the started
 * app's own method first, then the listeners on ofEvents(); with no app, only the listeners hear
 * it. The app and the listeners append to one global journal. Around each test, the InputDispatch
 * fixture clears the journal, resets held keys, buttons and pointer positions, and attaches its
 * listeners, then undoes all of it. Further tests pin down held-key and held-button state, current
 * and previous pointer positions, and the escape key's exit path, which runs in a child process
 * because it ends the process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofEvents.h"

namespace {

// Global, so RecordingApp and EventRecorder both append to it without holding a pointer to each
// other, and one vector shows the order between them.
std::vector<std::string> journal;

// Formats "who x,y,button"; resize entries reuse it with width, height and 0.
std::string mouseEntry(const char* who, int x, int y, int button) {
    return std::string(who) + " " + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(button);
}

// Records each call of the app's own input methods, with the pointer position it saw then.
class RecordingApp : public ofBaseApp {
public:
    void keyPressed(int key) override { journal.push_back("app pressed " + std::to_string(key)); }
    void keyReleased(int key) override {
        journal.push_back("app released " + std::to_string(key));
    }
    void mouseMoved(int x, int y) override { journal.push_back(mouseEntry("app moved", x, y, 0)); }
    void mouseDragged(int x, int y, int b) override {
        journal.push_back(mouseEntry("app dragged", x, y, b));
    }
    void mousePressed(int x, int y, int b) override {
        journal.push_back(mouseEntry("app pressed", x, y, b));
    }
    void mouseReleased(int x, int y, int b) override {
        journal.push_back(mouseEntry("app released", x, y, b));
    }
    void windowResized(int w, int h) override { journal.push_back(mouseEntry("app resized", w, h, 0)); }
};

struct EventRecorder {
    void onKeyPressed(ofKeyEventArgs& a) { journal.push_back("event pressed " + std::to_string(a.key)); }
    void onKeyReleased(ofKeyEventArgs& a) {
        journal.push_back("event released " + std::to_string(a.key));
    }
    void onMoved(ofMouseEventArgs& a) { journal.push_back(mouseEntry("event moved", a.x, a.y, a.button)); }
    void onDragged(ofMouseEventArgs& a) {
        journal.push_back(mouseEntry("event dragged", a.x, a.y, a.button));
    }
    void onPressed(ofMouseEventArgs& a) {
        journal.push_back(mouseEntry("event pressed", a.x, a.y, a.button));
    }
    void onReleased(ofMouseEventArgs& a) {
        journal.push_back(mouseEntry("event released", a.x, a.y, a.button));
    }
    void onResized(ofResizeEventArgs& a) {
        journal.push_back(mouseEntry("event resized", a.width, a.height, 0));
    }

    // Registers each handler on the global ofEvents() set; detach removes the same seven, so no
    // registration is left pointing at a recorder that has gone out of scope.
    void attach() {
        ofAddListener(ofEvents().keyPressed, this, &EventRecorder::onKeyPressed);
        ofAddListener(ofEvents().keyReleased, this, &EventRecorder::onKeyReleased);
        ofAddListener(ofEvents().mouseMoved, this, &EventRecorder::onMoved);
        ofAddListener(ofEvents().mouseDragged, this, &EventRecorder::onDragged);
        ofAddListener(ofEvents().mousePressed, this, &EventRecorder::onPressed);
        ofAddListener(ofEvents().mouseReleased, this, &EventRecorder::onReleased);
        ofAddListener(ofEvents().windowResized, this, &EventRecorder::onResized);
    }
    void detach() {
        ofRemoveListener(ofEvents().keyPressed, this, &EventRecorder::onKeyPressed);
        ofRemoveListener(ofEvents().keyReleased, this, &EventRecorder::onKeyReleased);
        ofRemoveListener(ofEvents().mouseMoved, this, &EventRecorder::onMoved);
        ofRemoveListener(ofEvents().mouseDragged, this, &EventRecorder::onDragged);
        ofRemoveListener(ofEvents().mousePressed, this, &EventRecorder::onPressed);
        ofRemoveListener(ofEvents().mouseReleased, this, &EventRecorder::onReleased);
        ofRemoveListener(ofEvents().windowResized, this, &EventRecorder::onResized);
    }
};

class InputDispatch : public ::testing::Test {
protected:
    // Input state is reset before attaching, so held keys or positions left by an earlier test
    // cannot change this one's dispatch.
    void SetUp() override {
        journal.clear();
        ofResetInputState();
        recorder.attach();
    }
    // Detaches first, then releases the app and clears input state again, leaving the globals as
    // the next SetUp expects them.
    void TearDown() override {
        recorder.detach();
        ofAppRelease();
        ofResetInputState();
    }
    EventRecorder recorder;
};

struct DispatchCase {
    const char* name;
    std::function<void()> send;
    std::vector<std::string> expected;
};

// Each row sends one notification and lists the app's entry first, then the listener's; the
// listener-only test reads the second entry.
const DispatchCase kDispatchCases[] = {
    {"keyPressed", [] { ofNotifyKeyPressed('f'); }, {"app pressed 102", "event pressed 102"}},
    {"keyReleased", [] { ofNotifyKeyReleased(OF_KEY_UP); },
     {"app released 357", "event released 357"}},
    {"mouseMoved", [] { ofNotifyMouseMoved(3, 4); }, {"app moved 3,4,0", "event moved 3,4,0"}},
    {"mouseDragged", [] { ofNotifyMouseDragged(5, 6, 2); },
     {"app dragged 5,6,2", "event dragged 5,6,2"}},
    {"mousePressed", [] { ofNotifyMousePressed(7, 8, 1); },
     {"app pressed 7,8,1", "event pressed 7,8,1"}},
    {"mouseReleased", [] { ofNotifyMouseReleased(9, 10, 0); },
     {"app released 9,10,0", "event released 9,10,0"}},
    {"windowResized", [] { ofNotifyWindowResized(1280, 1024); },
     {"app resized 1280,1024,0", "event resized 1280,1024,0"}},
};

class InputOrder : public InputDispatch, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(InputOrder, TheAppsOwnMethodComesBeforeTheListeners) {
    ofAppStart(new RecordingApp);
    GetParam().send();
    EXPECT_EQ(journal, GetParam().expected);
}

// No ofAppStart here, so expected[1], the listener's entry, must be the only one logged.
TEST_P(InputOrder, WithoutAnAppOnlyTheListenersHearIt) {
    ASSERT_EQ(ofGetAppPtr(), nullptr);
    GetParam().send();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], GetParam().expected[1]);
}

INSTANTIATE_TEST_SUITE_P(ofEvents, InputOrder, ::testing::ValuesIn(kDispatchCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& row) {
                             return std::string(row.param.name);
                         });

// A drag handler reads the motion since the last mouse event of any kind; it must see the
// positions already moved on when it is called.
struct DragProbe {
    // Filled by the drag listener from the global positions, so it shows what a handler reads at
    // the moment it is called.
    int dx = 0, dy = 0;
    void onDragged(ofMouseEventArgs&) {
        dx = ofGetMouseX() - ofGetPreviousMouseX();
        dy = ofGetMouseY() - ofGetPreviousMouseY();
    }
};

TEST_F(InputDispatch, EveryMouseEventMovesTheCurrentPositionToThePreviousOne) {
    RecordingApp* app = new RecordingApp;
    ofAppStart(app);
    DragProbe probe;
    ofAddListener(ofEvents().mouseDragged, &probe, &DragProbe::onDragged);

    struct Step {
        std::function<void()> send;
        int x, y, previousX, previousY;
    };
    // Each step's previous position is the step before's current one, whatever the event kind:
    // moved (10,20), then pressed (30,40) gives previous (10,20), and repeating a drag to (35,47)
    // leaves previous equal to current.
    const Step steps[] = {
        {[] { ofNotifyMouseMoved(10, 20); }, 10, 20, 0, 0},
        {[] { ofNotifyMousePressed(30, 40, 0); }, 30, 40, 10, 20},
        {[] { ofNotifyMouseDragged(35, 47, 0); }, 35, 47, 30, 40},
        {[] { ofNotifyMouseDragged(35, 47, 0); }, 35, 47, 35, 47},
        {[] { ofNotifyMouseReleased(50, 60, 0); }, 50, 60, 35, 47},
        {[] { ofNotifyMouseMoved(1, 2); }, 1, 2, 50, 60},
    };
    int i = 0;
    for (const Step& step : steps) {
        step.send();
        EXPECT_EQ(ofGetMouseX(), step.x) << "step " << i;
        EXPECT_EQ(ofGetMouseY(), step.y) << "step " << i;
        EXPECT_EQ(ofGetPreviousMouseX(), step.previousX) << "step " << i;
        EXPECT_EQ(ofGetPreviousMouseY(), step.previousY) << "step " << i;
        // The app's own mouseX and mouseY must follow the same current position.
        EXPECT_EQ(app->mouseX, step.x) << "step " << i;
        EXPECT_EQ(app->mouseY, step.y) << "step " << i;
        // Step 2 is the first drag: from (30,40) to (35,47), the probe must read dx 5 and dy 7.
        if (i == 2) {
            EXPECT_EQ(probe.dx, 5);
            EXPECT_EQ(probe.dy, 7);
        }
        i++;
    }
    ofRemoveListener(ofEvents().mouseDragged, &probe, &DragProbe::onDragged);
}

TEST_F(InputDispatch, KeysAndButtonsAreHeldFromPressToRelease) {
    EXPECT_FALSE(ofGetKeyPressed());
    ofNotifyKeyPressed('a');
    ofNotifyKeyPressed(OF_KEY_LEFT);
    EXPECT_TRUE(ofGetKeyPressed('a'));
    EXPECT_TRUE(ofGetKeyPressed(OF_KEY_LEFT));
    // 'A' is a different code from 'a', so it is not held.
    EXPECT_FALSE(ofGetKeyPressed('A'));
    EXPECT_TRUE(ofGetKeyPressed());
    ofNotifyKeyReleased('a');
    EXPECT_FALSE(ofGetKeyPressed('a'));
    EXPECT_TRUE(ofGetKeyPressed(OF_KEY_LEFT));
    ofNotifyKeyReleased(OF_KEY_LEFT);
    EXPECT_FALSE(ofGetKeyPressed());

    // Button 2 is held alone; asking about button 0 gives false while any-button gives true.
    ofNotifyMousePressed(0, 0, 2);
    EXPECT_TRUE(ofGetMousePressed(2));
    EXPECT_TRUE(ofGetMousePressed());
    EXPECT_FALSE(ofGetMousePressed(0));
    ofNotifyMouseReleased(0, 0, 2);
    EXPECT_FALSE(ofGetMousePressed());
}

// Codes -7 and 100000 still reach the listeners but leave no held key, and used as a button they
// hold nothing either.
TEST_F(InputDispatch, CodesOutsideTheKnownRangeAreDispatchedButNeverHeld) {
    for (int code : {-7, 100000}) {
        journal.clear();
        ofNotifyKeyPressed(code);
        EXPECT_EQ(journal, std::vector<std::string>{"event pressed " + std::to_string(code)});
        EXPECT_FALSE(ofGetKeyPressed(code));
        EXPECT_FALSE(ofGetKeyPressed());
        ofNotifyMousePressed(1, 1, code);
        EXPECT_FALSE(ofGetMousePressed());
    }
}

// One key, as the window system names it under the modifiers of each moment: the release ends
// the hold whatever the press carried, and listeners hear it under the press's code.
struct KeyForms {
    const char* name;
    int pressed, released;
};

// Each row gives the code one physical key has at its press and at its release; 1, 4, 19 and 26
// are the control codes of a, d, s and z.
const KeyForms kKeyForms[] = {
    {"ShiftDownAfterThePress", 'w', 'W'},
    {"ShiftUpBeforeTheRelease", 'W', 'w'},
    {"ControlDownAfterThePress", 'a', 1},
    {"ControlUpBeforeTheRelease", 19, 's'},
    {"ControlAndShiftAfterThePress", 'D', 4},
    {"ControlOnTheLastLetter", 'z', 26},
};

// gtest calls this to print a parameter in failure messages, so a row shows by its name.
void PrintTo(const KeyForms& keys, std::ostream* out) { *out << keys.name; }

class KeyFormsTest : public InputDispatch, public ::testing::WithParamInterface<KeyForms> {};

// Release sends a different code, yet the journal expects both entries under the press's code and
// no key left held.
TEST_P(KeyFormsTest, TheReleaseEndsTheHoldOfThePress) {
    const KeyForms& keys = GetParam();
    ofNotifyKeyPressed(keys.pressed);
    ASSERT_TRUE(ofGetKeyPressed(keys.pressed));
    ofNotifyKeyReleased(keys.released);
    EXPECT_FALSE(ofGetKeyPressed());
    const std::string code = std::to_string(keys.pressed);
    EXPECT_EQ(journal, (std::vector<std::string>{"event pressed " + code, "event released " + code}));
}

INSTANTIATE_TEST_SUITE_P(ofEvents, KeyFormsTest, ::testing::ValuesIn(kKeyForms),
                         [](const ::testing::TestParamInfo<KeyForms>& row) {
                             return std::string(row.param.name);
                         });

// 8, 9 and 13 are held as codes of their own: pressing and releasing one neither takes nor ends
// the holds of h, i and m.
TEST_F(InputDispatch, KeysOfTheirOwnAreNotFoldedIntoLetters) {
    // Backspace, tab and return type the control codes of h, i and m.
    for (int code : {8, 9, 13}) {
        ofNotifyKeyPressed('h');
        ofNotifyKeyPressed('i');
        ofNotifyKeyPressed('m');
        ofNotifyKeyPressed(code);
        EXPECT_TRUE(ofGetKeyPressed(code)) << code;
        ofNotifyKeyReleased(code);
        EXPECT_FALSE(ofGetKeyPressed(code)) << code;
        EXPECT_TRUE(ofGetKeyPressed('h') && ofGetKeyPressed('i') && ofGetKeyPressed('m')) << code;
        ofNotifyKeyReleased('h');
        ofNotifyKeyReleased('i');
        ofNotifyKeyReleased('m');
    }
    EXPECT_FALSE(ofGetKeyPressed());
}

// Five presses of 'f' plus 'F', then two of OF_KEY_UP, must produce one press each; releasing 'F'
// ends the 'f' hold, so the next 'f' is a fresh press.
TEST_F(InputDispatch, AHeldKeyIsOnePressUntilItsRelease) {
    ofAppStart(new RecordingApp);
    journal.clear();
    // The X server's repeat, then shift pressed under the held letter.
    for (int i = 0; i < 5; ++i) ofNotifyKeyPressed('f');
    ofNotifyKeyPressed('F');
    ofNotifyKeyPressed(OF_KEY_UP);
    ofNotifyKeyPressed(OF_KEY_UP);
    EXPECT_EQ(journal, (std::vector<std::string>{"app pressed 102", "event pressed 102",
                                                 "app pressed 357", "event pressed 357"}));
    ofNotifyKeyReleased('F');
    ofNotifyKeyReleased(OF_KEY_UP);
    journal.clear();
    ofNotifyKeyPressed('f');
    EXPECT_EQ(journal, (std::vector<std::string>{"app pressed 102", "event pressed 102"}));
}

// Releases come in press order, 87 then 356, each to the app and then the listeners; a second loss
// finds nothing held and logs nothing.
TEST_F(InputDispatch, LosingTheKeyboardReleasesEveryHeldKeyOnce) {
    ofAppStart(new RecordingApp);
    ofNotifyKeyPressed('W');
    ofNotifyKeyPressed(OF_KEY_LEFT);
    journal.clear();
    ofNotifyKeyboardLost();
    EXPECT_FALSE(ofGetKeyPressed());
    EXPECT_EQ(journal, (std::vector<std::string>{"app released 87", "event released 87",
                                                 "app released 356", "event released 356"}));
    journal.clear();
    ofNotifyKeyboardLost();
    EXPECT_TRUE(journal.empty());
    // The key is pressed anew once the window has the keyboard again.
    ofNotifyKeyPressed('w');
    EXPECT_TRUE(ofGetKeyPressed('w'));
}

// After the window moved or changed size, the pointer's last position is in the old window's
// coordinates: the next event, of any kind, is no motion; the one after it measures from it.
TEST_F(InputDispatch, AWindowChangeIsNoMotionOfThePointer) {
    DragProbe probe;
    ofAddListener(ofEvents().mouseDragged, &probe, &DragProbe::onDragged);
    const std::function<void()> changes[] = {[] { ofNotifyWindowResized(1280, 1024); },
                                             [] { ofNotifyWindowMoved(); }};
    // For both a resize and a move: the drag right after the change reads previous equal to
    // current, so dx and dy are 0, and the following drag to (530,340) measures 5 and 3 from
    // (525,337).
    for (const auto& change : changes) {
        ofNotifyMousePressed(100, 100, 0);
        ofNotifyMouseDragged(110, 104, 0);
        EXPECT_EQ(probe.dx, 10);
        change();
        ofNotifyMouseDragged(525, 337, 0);
        EXPECT_EQ(probe.dx, 0);
        EXPECT_EQ(probe.dy, 0);
        EXPECT_EQ(ofGetPreviousMouseX(), 525);
        ofNotifyMouseDragged(530, 340, 0);
        EXPECT_EQ(probe.dx, 5);
        EXPECT_EQ(probe.dy, 3);
        ofNotifyMouseReleased(530, 340, 0);
    }
    // Any kind of event takes the jump: a press after the change, then a drag from the press.
    ofNotifyWindowMoved();
    // Here the first event after the move is a press, so its previous position is its own (10,10),
    // and the drag to (14,10) measures 4.
    ofNotifyMousePressed(10, 10, 0);
    EXPECT_EQ(ofGetPreviousMouseX(), 10);
    ofNotifyMouseDragged(14, 10, 0);
    EXPECT_EQ(probe.dx, 4);
    ofRemoveListener(ofEvents().mouseDragged, &probe, &DragProbe::onDragged);
}

TEST_F(InputDispatch, ResetForgetsHeldStateAndPositions) {
    ofNotifyKeyPressed('w');
    ofNotifyMousePressed(4, 5, 0);
    ofNotifyMouseDragged(6, 7, 0);
    ofResetInputState();
    EXPECT_FALSE(ofGetKeyPressed());
    EXPECT_FALSE(ofGetMousePressed());
    EXPECT_EQ(ofGetMouseX() + ofGetMouseY() + ofGetPreviousMouseX() + ofGetPreviousMouseY(), 0);
}

// --- The escape key and the exit path, in a child process ------------------------------------

bool reportDestruction = false;

// Built before main, like the game's own static resources; its destructor shows when the
// static objects go, relative to the app.
struct StaticResource {
    // Prints only once the escape test has set reportDestruction, so the test binary's other exits
    // stay silent.
    ~StaticResource() {
        if (reportDestruction) std::fprintf(stderr, "static resource destroyed\n");
    }
};
// A namespace-scope object, built before main and destroyed during normal process exit.
StaticResource staticResource;

class ExitingApp : public ofBaseApp {
public:
    ~ExitingApp() override { std::fprintf(stderr, "app deleted\n"); }
    void keyPressed(int key) override { std::fprintf(stderr, "app keyPressed %d\n", key); }
    void exit() override { std::fprintf(stderr, "app exit\n"); }
};

struct ExitWatcher {
    void onKey(ofKeyEventArgs& a) { std::fprintf(stderr, "key listener %d\n", a.key); }
    void onExit(ofEventArgs&) { std::fprintf(stderr, "exit event\n"); }
};

// The watcher is static, so it is still alive while the exit path started inside
// ofNotifyKeyPressed raises the exit event; "still running" and code 3 appear only if the key did
// not end the process.
void pressEscapeInARunningApp() {
    reportDestruction = true;
    static ExitWatcher watcher;
    ofAppStart(new ExitingApp);
    ofAddListener(ofEvents().keyPressed, &watcher, &ExitWatcher::onKey);
    ofAddListener(ofEvents().exit, &watcher, &ExitWatcher::onExit);
    ofNotifyKeyPressed(OF_KEY_ESC);
    std::fprintf(stderr, "still running\n");
    std::_Exit(3);
}

// Expected order: the app's keyPressed, then the key listener, then the app's exit(), then the
// exit event, then the app's deletion. Static objects are destroyed last, and the process ends
// with status 0.
TEST(ofEventsDeathTest, EscapeReachesAppAndListenersThenExitsCleanlyInOrder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(pressEscapeInARunningApp(), ::testing::ExitedWithCode(0),
                "app keyPressed 27\nkey listener 27\napp exit\nexit event\napp deleted\n"
                "static resource destroyed\n");
}

void pressOtherKeys() {
    ofAppStart(new ExitingApp);
    ofNotifyKeyPressed('F');
    ofNotifyKeyPressed('q');
    std::fprintf(stderr, "still running\n");
    std::_Exit(3);
}

// 'F' and 'q' are delivered without ending the process, so the child reaches "still running" and
// exits with 3.
TEST(ofEventsDeathTest, OtherKeysDoNotExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(pressOtherKeys(), ::testing::ExitedWithCode(3), "still running");
}

}  // namespace
