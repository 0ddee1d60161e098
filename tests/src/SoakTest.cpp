// The soak: the real application plays its whole loop of 32 scenes three times over, as a player
// plays it, through the input dispatch alone. In the sanitizer build every frame is checked for
// memory faults and undefined behaviour and the process for leaks at its end; in any build the GL
// error state must stay clear after every picture, and the memory the process holds after the
// third loop must be within 5 % of what it held after the first: nothing that a visit builds may
// pile up from one loop to the next.
//
// Every interlude frame is drawn (an interlude types in its draw). Of a level, the first half
// second and then four frames a second are drawn and the others only updated, as a picture changes
// nothing the player plays against; drawing all of them would make the run take many times as
// long on a software renderer without drawing anything that the drawn frames do not.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "globals/Event.h"
#include "ofAppRunner.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofMath.h"
#include "ofxTweener.h"
#include "scenes/Level.h"
#include "support/GlContext.h"
#include "support/SteeringKeys.h"
#include "testApp.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#endif

#ifdef SOAK_UNDER_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

const double kFrame = 1.0 / 60.0;
const int kScenesPerLoop = 32;
const int kLoops = 3;

// Plays a fishing level the plain way: heads for the nearest fish, stops short of it, casts the
// rod as it hangs and waits; a bite is reeled all the way in, and a line without one after ten
// seconds is reeled in and cast again from nearer the fish.
class SoakLevelPlayer {
public:
    void start() {
        phase = Approach;
        frames = 0;
    }

    void act(const Level& level) {
        frames++;
        if (level.state != Level::Playing) {
            keys.releaseAll();
            return;
        }
        const float speed = level.boat.velocity.length();
        switch (phase) {
        case Approach: {
            ofVec3f to = nearestFish(level) - level.boat.getPosition();
            to.z = 0;
            // The damping halves the speed in a third of a second: coast the last v / 2.
            if (to.length() < kCastDistance + speed * 0.5f) {
                keys.releaseAll();
                enter(Settle);
            } else {
                keys.towards(to);
            }
            break;
        }
        case Settle:
            if (speed < 3) {
                release();   // an idle rod casts on the release
                enter(Wait);
            }
            break;
        case Wait:
            if (level.rod.hooked != nullptr) {
                press();     // held until the level takes the catch
                enter(Reel);
            } else if (frames > kPatience) {
                press();
                enter(Retrieve);
            }
            break;
        case Reel:
            break;
        case Retrieve:
            if (level.rod.state == Rod::Idle) {
                enter(Approach);   // the button stays down; the next release casts
            }
            break;
        }
    }

    // Lets go of everything (a scene change).
    void stop() {
        keys.releaseAll();
        if (button) {
            release();
        }
    }

private:
    enum Phase { Approach, Settle, Wait, Reel, Retrieve };

    static constexpr float kCastDistance = 30;
    static constexpr int kPatience = 10 * 60;

    void enter(Phase next) {
        phase = next;
        frames = 0;
    }

    static ofVec3f nearestFish(const Level& level) {
        const ofVec3f p = level.boat.getPosition();
        ofVec3f best = p;
        float bestDistance = INFINITY;
        for (const Fish& fish : level.fishes) {
            const float d = (fish.getPosition() - p).length();
            if (d < bestDistance) {
                bestDistance = d;
                best = fish.getPosition();
            }
        }
        return best;
    }

    void press() {
        button = true;
        ofNotifyMousePressed(225, 275, 0);
    }

    void release() {
        button = false;
        ofNotifyMouseReleased(225, 275, 0);
    }

    Phase phase = Approach;
    int frames = 0;
    SteeringKeys keys;
    bool button = false;
};

struct Memory {
    long resident;    // bytes
    long liveHeap;    // bytes
};

// What the process holds once the allocator has handed back what it keeps for reuse (under the
// sanitizer that includes its quarantine of freed blocks).
Memory measureMemory() {
#ifdef SOAK_UNDER_ASAN
    __sanitizer_purge_allocator();
    const long heap = static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    const long heap = static_cast<long>(mallinfo2().uordblks);
#endif
    long pages = 0;
    long residentPages = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> residentPages;
    return {residentPages * sysconf(_SC_PAGESIZE), heap};
}

// The process's one window and GL context, shared with every other test that draws.
bool soakWindow() { return std::getenv("DISPLAY") != nullptr && GlContext::ensure(); }

// A frame whose picture is skipped: the update, then the tweens that the draw would advance.
void stepWithoutPicture(testApp* app) {
    ofSetLastFrameTime(kFrame);
    app->update();
    Tweener.update();
}

}  // namespace

TEST(Soak, ThreeWholeLoopsHoldTheirMemory) {
    // Heard by nobody: the ordinary output device, if any, stays quiet.
    setenv("ALSOFT_DRIVERS", "null", 0);
    ASSERT_TRUE(soakWindow()) << "the soak needs a display (xvfb-run)";
    ofClock::setManual(true);
    ofResetInputState();
    Tweener.removeAllTweens();

    testApp* app = new testApp();
    ofAppStart(app);
    ofSeedRandom(20240612);
    ASSERT_EQ(app->scenes.size(), static_cast<size_t>(kScenesPerLoop));
    while (glGetError() != GL_NO_ERROR) {
    }

    SoakLevelPlayer player;
    Scene* current = *app->currentScene;
    int scenesBegun = 1;
    int framesInScene = 0;
    int frames = 0;
    int glErrors = 0;
    std::vector<Memory> afterLoop;
    // Over three times what the player needs on average.
    const long frameLimit = 60L * 60 * 25 * kLoops;

    while (static_cast<int>(afterLoop.size()) < kLoops && frames < frameLimit) {
        Level* level = dynamic_cast<Level*>(current);
        if (level != nullptr) {
            player.act(*level);
        } else if (++framesInScene % 12 == 0) {
            // Interludes: the first click shows the whole text, the next moves on.
            ofNotifyMousePressed(225, 275, 0);
            ofNotifyMouseReleased(225, 275, 0);
        }
        ofClock::advance(kFrame);
        if (level == nullptr || framesInScene < 30 || framesInScene % 15 == 0) {
            ofAppStep(kFrame);
            const GLenum error = glGetError();
            if (error != GL_NO_ERROR && glErrors++ < 5) {
                ADD_FAILURE() << "GL error " << error << " after frame " << frames << ", scene "
                              << (scenesBegun - 1) % kScenesPerLoop + 1;
            }
        } else {
            stepWithoutPicture(app);
        }
        if (level != nullptr) {
            framesInScene++;
        }
        frames++;

        Scene* now = *app->currentScene;
        if (now != current) {
            if (level != nullptr) {
                player.stop();
            }
            current = now;
            framesInScene = 0;
            scenesBegun++;
            if (dynamic_cast<Level*>(current) != nullptr) {
                player.start();
            }
            if ((scenesBegun - 1) % kScenesPerLoop == 0) {
                afterLoop.push_back(measureMemory());
                std::printf("loop %zu done after %d frames: resident %.1f MB, heap %.1f MB\n",
                            afterLoop.size(), frames, afterLoop.back().resident / 1048576.0,
                            afterLoop.back().liveHeap / 1048576.0);
            }
        }
    }
    player.stop();

    ASSERT_EQ(afterLoop.size(), static_cast<size_t>(kLoops))
        << "stuck in scene " << (scenesBegun - 1) % kScenesPerLoop + 1 << " after " << frames << " frames";
    EXPECT_EQ(glErrors, 0);
    const Memory& first = afterLoop.front();
    const Memory& last = afterLoop.back();
    EXPECT_LE(std::labs(last.resident - first.resident), first.resident / 20)
        << "resident " << first.resident << " bytes after loop 1, " << last.resident << " after loop 3";
    EXPECT_LE(std::labs(last.liveHeap - first.liveHeap), first.liveHeap / 20)
        << "heap " << first.liveHeap << " bytes after loop 1, " << last.liveHeap << " after loop 3";

    // Let go of the app's registrations; the scenes stay, as they do in the game, to the end.
    (*app->currentScene)->end();
    ofRemoveListener(Event::onSceneFinished, app, &testApp::onSceneFinished);
    ofResetInputState();
    ofClock::setManual(false);
}
