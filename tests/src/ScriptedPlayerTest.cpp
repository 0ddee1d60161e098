#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "globals/Event.h"
#include "ofAppRunner.h"
#include "support/GlContext.h"
#include "support/SteeringKeys.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofMath.h"
#include "ofxTweener.h"
#include "scenes/Introspection.h"
#include "scenes/Level.h"
#include "testApp.h"

// A scripted player. It looks at the game the way a player looks at the screen (where the boat,
// the rod and the fish are) and answers only through the input dispatch a player's keys and
// mouse go through; it never moves anything itself.

namespace {

const int kSeed = 20240611;
const double kFrame = 1.0 / 60.0;

// Plays a fishing level: waits out the fade-in, steers at the nearest fish, stops short of it,
// drags the rod round until its tip hangs over where the fish is heading, releases to cast,
// waits for a bite and holds the button to reel the fish in. Without a bite it reels in and
// tries again.
class LevelPlayer {
public:
    int casts = 0;
    int bites = 0;

    void start() {
        phase = Approach;
        frames = 0;
        casts = 0;
        bites = 0;
        target = nullptr;
    }

    void act(Level& level) {
        frames++;
        if (level.state != Level::Playing) {
            keys.releaseAll();
            // The level has taken the catch: let go of the button.
            if (level.state != Level::FadingIn && button) release();
            return;
        }
        const ofVec3f boat = level.boat.getPosition();
        const float speed = level.boat.velocity.length();
        switch (phase) {
        case Approach: {
            target = nearestFish(level, boat);
            ofVec3f to = target->getPosition() - boat;
            to.z = 0;
            // The damping halves the speed in a third of a second: coast the last v / 2.
            if (to.length() < kStopDistance + speed * 0.5f) {
                keys.releaseAll();
                enter(Aim);
            } else {
                keys.towards(to);
            }
            break;
        }
        case Aim: {
            // Where the fish will be when the hook reaches the water, a quarter second on.
            const ofVec3f fish = target->getPosition();
            const ofVec3f ahead = fish + (fish - target->previousPosition) * (60.0f * kLead);
            ofVec3f to = ahead - level.rod.line[0];
            to.z = 0;
            const float h = to.length();
            if (h > 90 && speed < 5) {
                enter(Approach);   // it got away
                break;
            }
            if (!button) press();   // an idle rod ignores the press; the release casts
            // The tip right over the fish when the rod reaches, else as far towards it as it
            // goes; the rod cannot hang its tip lower than 10 above the butt.
            const float reach = std::fmin(h, 37.5f);
            ofVec3f want = h > 0 ? to / h * reach : ofVec3f(0, reach, 0);
            want.z = std::sqrt(std::fmax(100.0f, 1600.0f - reach * reach));
            want = want.getNormalized() * 40.0f;
            const ofVec3f rod = level.rod.line[1] - level.rod.line[0];
            dragTowards(rod, want);
            if (speed < 10 && (want - rod).length() < 5) {
                release();
                casts++;
                enter(Wait);
            }
            break;
        }
        case Wait:
            if (level.rod.hooked != nullptr) {
                bites++;
                press();   // and hold it until the level takes the catch
                enter(Reel);
            } else if (frames > kPatience) {
                press();
                enter(Retrieve);
            }
            break;
        case Reel:
            break;
        case Retrieve:
            // Still holding the button: once the line is in, aim again and release to cast.
            if (level.rod.state == Rod::Idle) enter(Approach);
            break;
        }
    }

    // Lets go of everything (a scene change).
    void stop() {
        keys.releaseAll();
        if (button) release();
    }

private:
    enum Phase { Approach, Aim, Wait, Reel, Retrieve };

    static constexpr float kStopDistance = 30;
    static constexpr float kLead = 0.25f;
    static constexpr int kPatience = 10 * 60;

    void enter(Phase next) {
        phase = next;
        frames = 0;
    }

    static Fish* nearestFish(Level& level, const ofVec3f& p) {
        Fish* best = nullptr;
        float bestDistance = 1e30f;
        for (Fish& fish : level.fishes) {
            const float d = (fish.getPosition() - p).length();
            if (d < bestDistance) {
                bestDistance = d;
                best = &fish;
            }
        }
        return best;
    }

    // One drag a frame that turns the rod towards want: a drag turns it 0.4 degrees a pixel,
    // about (1, 1, 0) for sideways motion and about (-1, 1, 0) for up and down. The pixels come
    // from a least-squares step on those two turns, half of it each frame.
    void dragTowards(const ofVec3f& rod, const ofVec3f& want) {
        const float perPixel = (float)(M_PI / 180 * 0.4);
        const ofVec3f gx = ofVec3f(0.70710678f, 0.70710678f, 0).getCrossed(rod) * perPixel;
        const ofVec3f gy = ofVec3f(-0.70710678f, 0.70710678f, 0).getCrossed(rod) * perPixel;
        const ofVec3f error = want - rod;
        const float a11 = gx.dot(gx), a12 = gx.dot(gy), a22 = gy.dot(gy);
        const float b1 = gx.dot(error), b2 = gy.dot(error);
        const float det = a11 * a22 - a12 * a12;
        if (det == 0) return;
        const float px = (b1 * a22 - b2 * a12) / det;
        const float py = (a11 * b2 - a12 * b1) / det;
        const int dx = (int)std::lround(std::fmax(-20.0f, std::fmin(20.0f, px * 0.5f)));
        const int dy = (int)std::lround(std::fmax(-20.0f, std::fmin(20.0f, py * 0.5f)));
        if (dx != 0 || dy != 0) {
            mouseX += dx;
            mouseY += dy;
            ofNotifyMouseDragged(mouseX, mouseY, 0);
        }
    }

    void press() {
        button = true;
        ofNotifyMousePressed(mouseX, mouseY, 0);
    }

    void release() {
        button = false;
        ofNotifyMouseReleased(mouseX, mouseY, 0);
    }

    Phase phase = Approach;
    int frames = 0;
    Fish* target = nullptr;
    SteeringKeys keys;
    bool button = false;
    int mouseX = 225;
    int mouseY = 275;
};

// Clicks through an interlude: the first click shows the whole text, the next moves on.
class InterludePlayer {
public:
    void start() { frames = 0; }

    void act() {
        if (++frames % 4 == 0) {
            ofNotifyMousePressed(225, 275, 0);
            ofNotifyMouseReleased(225, 275, 0);
        }
    }

private:
    int frames = 0;
};

}  // namespace

// The player on a bare level, without a window: every visit ends in a landed fish.
TEST(ScriptedPlayer, LandsAFishOnEveryVisitOfALevel) {
    ofClock::setManual(true);
    ofResetInputState();
    Tweener.removeAllTweens();
    ofSeedRandom(kSeed);
    Level level;
    LevelPlayer player;
    int finished = 0;
    struct Counter {
        int* count;
        void onSceneFinished(ofEventArgs&) { ++*count; }
    } counter{&finished};
    ofAddListener(Event::onSceneFinished, &counter, &Counter::onSceneFinished);

    for (int visit = 0; visit < 6; visit++) {
        level.begin();
        player.start();
        int frames = 0;
        while (level.state != Level::Finished && frames < 60 * 60 * 5) {
            player.act(level);
            ofClock::advance(kFrame);
            ofSetLastFrameTime(kFrame);
            level.update();
            Tweener.update();
            frames++;
        }
        player.stop();
        EXPECT_EQ(level.state, Level::Finished) << "visit " << visit;
        EXPECT_NE(level.rod.hooked, nullptr) << "visit " << visit;
        EXPECT_EQ(level.rod.state, Rod::Idle) << "visit " << visit;
        level.end();
    }
    EXPECT_EQ(finished, 6);
    ofRemoveListener(Event::onSceneFinished, &counter, &Counter::onSceneFinished);
    ofResetInputState();
    ofClock::setManual(false);
}

namespace {

// A frame whose picture is skipped: the scene's update, then the tweens, which the frame's draw
// would advance first. A level's draw only shows the state (and moves its camera), so skipping
// it changes nothing the player plays against; an interlude types in its draw and is always drawn.
void stepWithoutPicture(testApp* app, double frameTime) {
    ofSetLastFrameTime(frameTime);
    app->update();
    Tweener.update();
}

struct Visit {
    int row;            // 1 to 32
    bool level;
    bool caught;        // a level: ended on a landed fish of its own
    int casts;
    int bites;
    int frames;
};

// The process's one window and GL context: a second context would leave every GL name that the
// shared resources hold in the first one dangling for the tests that follow.
bool playerWindow() { return std::getenv("DISPLAY") != nullptr && GlContext::ensure(); }

bool caughtOwnFish(const Level& level) {
    if (level.state != Level::Finished || level.rod.state != Rod::Idle) return false;
    for (const Fish& fish : level.fishes) {
        if (level.rod.hooked == &fish) return true;
    }
    return false;
}

}  // namespace

// The real application, frame by frame on the drivable clock: the whole loop of 32 scenes played
// twice. Every interlude frame is drawn; of a level, the first half second and then one frame a
// second, which keeps the run to a minute or two on a software renderer.
TEST(ScriptedPlayer, PlaysTheWholeLoopTwice) {
    // Heard by nobody: the ordinary output device, if any, stays quiet.
    setenv("ALSOFT_DRIVERS", "null", 0);
    ASSERT_TRUE(playerWindow()) << "the scripted player needs a display (xvfb-run)";
    ofClock::setManual(true);
    ofResetInputState();
    Tweener.removeAllTweens();

    testApp* app = new testApp();
    ofAppStart(app);
    // The start seeds from the clock; the first scene is an interlude, so no level has drawn yet.
    ofSeedRandom(kSeed);
    ASSERT_EQ(app->scenes.size(), 32u);

    const std::vector<Scene*> rows(app->scenes.begin(), app->scenes.end());
    auto rowOf = [&](Scene* scene) {
        for (size_t i = 0; i < rows.size(); i++) {
            if (rows[i] == scene) return (int)i + 1;
        }
        return 0;
    };

    LevelPlayer levelPlayer;
    InterludePlayer interludePlayer;
    std::vector<Visit> visits;
    Scene* current = *app->currentScene;
    visits.push_back({rowOf(current), dynamic_cast<Level*>(current) != nullptr, false, 0, 0, 0});
    interludePlayer.start();

    const int kVisits = 64;
    const int kFrameLimit = 60 * 60 * 40;
    int frames = 0;
    int drawn = 0;
    while ((int)visits.size() <= kVisits && frames < kFrameLimit) {
        if (Level* level = dynamic_cast<Level*>(current)) {
            levelPlayer.act(*level);
        } else {
            interludePlayer.act();
        }
        ofClock::advance(kFrame);
        const int inScene = visits.back().frames;
        if (!visits.back().level || inScene < 30 || inScene % 60 == 0) {
            ofAppStep(kFrame);
            drawn++;
        } else {
            stepWithoutPicture(app, kFrame);
        }
        frames++;
        visits.back().frames++;

        Scene* now = *app->currentScene;
        if (now != current) {
            if (Level* level = dynamic_cast<Level*>(current)) {
                levelPlayer.stop();
                visits.back().caught = caughtOwnFish(*level);
                visits.back().casts = levelPlayer.casts;
                visits.back().bites = levelPlayer.bites;
            }
            current = now;
            visits.push_back({rowOf(current), dynamic_cast<Level*>(current) != nullptr, false, 0, 0, 0});
            if (visits.back().level) {
                levelPlayer.start();
            } else {
                interludePlayer.start();
            }
        }
    }
    levelPlayer.stop();

    ASSERT_GT((int)visits.size(), kVisits) << "stuck in row " << visits.back().row << " after "
                                          << frames << " frames";
    const std::vector<int> levelRows = {2, 6, 9, 11, 14, 16, 19, 26, 28};
    int levels = 0;
    int castCatches = 0;
    for (int i = 0; i < kVisits; i++) {
        const Visit& v = visits[i];
        EXPECT_EQ(v.row, i % 32 + 1) << "visit " << i;
        const bool isLevelRow =
            std::find(levelRows.begin(), levelRows.end(), v.row) != levelRows.end();
        EXPECT_EQ(v.level, isLevelRow) << "row " << v.row;
        if (v.level) {
            levels++;
            EXPECT_TRUE(v.caught) << "row " << v.row << " did not end on a catch";
            castCatches += v.casts > 0 && v.bites > 0;
            std::printf("row %2d: landed after %5.1f s, %d casts\n", v.row, v.frames / 60.0, v.casts);
        }
    }
    EXPECT_EQ(levels, 18);
    std::printf("%d frames, %d of them drawn\n", frames, drawn);
    // Most catches come the proper way, a cast hook taken; a hook trailing from an idle rod as
    // the boat turns may now and then be taken too.
    EXPECT_GE(castCatches, 12);
    // Back at the start of the loop for a third time round.
    EXPECT_EQ(visits[kVisits].row, 1);

    // Let go of the app's registrations so later tests in this process start clean.
    (*app->currentScene)->end();
    ofRemoveListener(Event::onSceneFinished, app, &testApp::onSceneFinished);
    ofResetInputState();
    ofClock::setManual(false);
}
