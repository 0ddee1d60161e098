#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "ofAppRunner.h"
#include "ofEvents.h"
#include "support/WindowPump.h"

// The keyboard watch on a real window under Xvfb, in a child process each (the window, the
// focus and the process's X error handler are the child's alone). Key events come from a
// connection of the test's own, sent to the window as the server would deliver them: freeglut
// and the watch both hear them, while the server's keyboard, which the watch reads when the
// keyboard comes back, has every key up.

namespace {

std::string journal;

struct KeyJournal {
    void onPressed(ofKeyEventArgs& a) { journal += "pressed " + std::to_string(a.key) + "\n"; }
    void onReleased(ofKeyEventArgs& a) { journal += "released " + std::to_string(a.key) + "\n"; }
};

KeyJournal keyJournal;

class Sender {
public:
    Sender() : display(XOpenDisplay(nullptr)), window(glXGetCurrentDrawable()) {}
    ~Sender() { XCloseDisplay(display); }

    void key(int type, KeySym sym, unsigned int state) {
        XEvent event = {};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.state = state;
        event.xkey.keycode = XKeysymToKeycode(display, sym);
        send(event, type == KeyPress ? KeyPressMask : KeyReleaseMask);
    }

    // The window's keyboard back, as at the end of another program's grab.
    void focusBack() {
        XEvent event = {};
        event.xfocus.type = FocusIn;
        event.xfocus.display = display;
        event.xfocus.window = window;
        event.xfocus.mode = NotifyUngrab;
        event.xfocus.detail = NotifyNonlinear;
        send(event, FocusChangeMask);
    }

private:
    void send(XEvent& event, long mask) {
        XSendEvent(display, window, False, mask, &event);
        XSync(display, False);
    }

    Display* display;
    Window window;
};

// The window's own set-up, with the focus on it, so the watch never counts the keyboard as
// elsewhere; the journal hears the core key events.
void openFocusedWindow() {
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, 200, 150, OF_WINDOW);
    ofAddListener(ofEvents().keyPressed, &keyJournal, &KeyJournal::onPressed);
    ofAddListener(ofEvents().keyReleased, &keyJournal, &KeyJournal::onReleased);
    Display* display = glXGetCurrentDisplay();
    const Window drawable = glXGetCurrentDrawable();
    const bool viewable = pumpUntil([display, drawable] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display, drawable, &attributes) &&
               attributes.map_state == IsViewable;
    });
    if (!viewable) {
        std::fprintf(stderr, "the window never showed\n");
        std::_Exit(2);
    }
    // Once the server has answered, the focus change is on the watch's connection: one round
    // reads it, before any key comes.
    XSetInputFocus(display, drawable, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    ofAppProcessEvents();
}

void pressAndHold(Sender& sender, KeySym sym, int code) {
    sender.key(KeyPress, sym, 0);
    if (!pumpUntil([code] { return ofGetKeyPressed(code); })) {
        std::fprintf(stderr, "the press of %d never came\n", code);
        std::_Exit(2);
    }
}

// Everything sent is on both connections by now; one more round reads whatever is left, such
// as a second release of one key.
void endChild() {
    ofAppProcessEvents();
    std::fprintf(stderr, "%sstill held: %s\n", journal.c_str(), ofGetKeyPressed() ? "yes" : "no");
    std::_Exit(0);
}

void releaseAs(Sender& sender, KeySym sym, int code, unsigned int state) {
    pressAndHold(sender, sym, code);
    sender.key(KeyRelease, sym, state);
    pumpUntil([] { return !ofGetKeyPressed(); });
}

void releasePlain(Sender& sender) { releaseAs(sender, XK_w, 'w', 0); }
void releaseWithShift(Sender& sender) { releaseAs(sender, XK_w, 'w', ShiftMask); }
// With shift down the key of 1 types "!", a code nobody holds.
void releaseAsAnotherCharacter(Sender& sender) { releaseAs(sender, XK_1, '1', ShiftMask); }

// The releases went to another program's grab; the window only hears its keyboard come back.
void releaseDuringAGrab(Sender& sender) {
    pressAndHold(sender, XK_w, 'w');
    pressAndHold(sender, XK_Alt_L, 372);
    sender.focusBack();
    pumpUntil([] { return !ofGetKeyPressed(); });
}

// A hold the window system never pressed (dispatched by hand) has no physical key to look at.
void handDispatchedHoldDuringAGrab(Sender& sender) {
    ofNotifyKeyPressed('q');
    pressAndHold(sender, XK_w, 'w');
    sender.focusBack();
    pumpUntil([] { return !ofGetKeyPressed('w'); });
}

struct WatchCase {
    const char* name;
    void (*play)(Sender&);
    const char* journal;
};

const WatchCase kWatchCases[] = {
    {"a release typed as the press", releasePlain,
     "^pressed 119\nreleased 119\nstill held: no\n$"},
    {"a release typed as another form of the letter", releaseWithShift,
     "^pressed 119\nreleased 119\nstill held: no\n$"},
    {"a release typed as another character", releaseAsAnotherCharacter,
     "^pressed 49\nreleased 49\nstill held: no\n$"},
    {"the keyboard back after a grab", releaseDuringAGrab,
     "^pressed 119\npressed 372\nreleased 119\nreleased 372\nstill held: no\n$"},
    {"a hand-dispatched hold across a grab", handDispatchedHoldDuringAGrab,
     "^pressed 113\npressed 119\nreleased 119\nstill held: yes\n$"},
};

void playInFocusedWindow(void (*play)(Sender&)) {
    openFocusedWindow();
    Sender sender;
    play(sender);
    endChild();
}

class KeyboardWatchDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (xvfb-run)";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// Each release is told once, under the press's code, whatever the release typed or whoever had
// the keyboard. One test for all, one child after another: windows of tests run side by side
// would take the focus from each other.
TEST_F(KeyboardWatchDeathTest, AHoldEndsWithItsPhysicalKey) {
    for (const WatchCase& c : kWatchCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(playInFocusedWindow(c.play), ::testing::ExitedWithCode(0), c.journal);
    }
}

// --- The process's X error handler ------------------------------------------------------------

int errorsSeen = 0;
int countErrors(Display*, XErrorEvent*) {
    ++errorsSeen;
    return 0;
}

// Two set-ups in one process, then an error on freeglut's connection: it reaches the handler
// that was there before, once.
void errorAfterTwoSetUps() {
    // A handler that took itself for the one before would call itself for ever.
    alarm(20);
    XSetErrorHandler(countErrors);
    static ofAppGlutWindow first, second;
    ofSetupOpenGL(&first, 200, 150, OF_WINDOW);
    ofSetupOpenGL(&second, 200, 150, OF_WINDOW);
    Display* display = glXGetCurrentDisplay();
    XMapWindow(display, 0x7fffffff);
    XSync(display, False);
    std::fprintf(stderr, "errors seen: %d\n", errorsSeen);
    std::_Exit(0);
}

TEST_F(KeyboardWatchDeathTest, AnErrorOfFreeglutsConnectionGoesToTheHandlerBeforeOnce) {
    EXPECT_EXIT(errorAfterTwoSetUps(), ::testing::ExitedWithCode(0), "errors seen: 1\n");
}

}  // namespace
