// The raw-GL floor (bench/floor/FloorFrame) draws what the game's frame draws, byte for byte: the
// same frames, the game's through the runner and the floor's from what that frame drew with,
// read back from the window and compared. The frame benchmark's project / floor ratio only
// means something while this holds.
#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "floor/FloorCapture.h"
#include "floor/FloorFrame.h"
#include "floor/ProjectFrames.h"
#include "globals/FBO.h"
#include "ofAppRunner.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "scenes/Introspection.h"
#include "scenes/Level.h"
#include "support/GlTest.h"

namespace {

// Frames compared in a row from a cleared glow, enough for it to fill up and fade as it does in
// play (a glow that gets nothing new is gone after eight).
const int kFrames = 12;

std::vector<unsigned char> readWindow() {
    std::vector<unsigned char> pixels((size_t)ofGetWidth() * ofGetHeight() * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, ofGetWidth(), ofGetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

::testing::AssertionResult SamePixels(const std::vector<unsigned char>& game,
                                      const std::vector<unsigned char>& floor, int width) {
    if (game.size() != floor.size()) {
        return ::testing::AssertionFailure() << "the frames differ in size";
    }
    long differing = 0;
    long first = -1;
    int largest = 0;
    for (size_t i = 0; i < game.size(); i += 4) {
        bool same = true;
        for (size_t c = 0; c < 4; c++) {
            const int d = std::abs(game[i + c] - floor[i + c]);
            largest = std::max(largest, d);
            same = same && d == 0;
        }
        if (!same) {
            if (first < 0) first = (long)i;
            differing++;
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const long pixel = first / 4;
    const int height = (int)(game.size() / 4 / width);
    char text[256];
    std::snprintf(text, sizeof(text),
                  "%ld of %zu pixels differ (largest channel difference %d); the first at x %ld, "
                  "y %ld from the top: game (%d, %d, %d, %d), floor (%d, %d, %d, %d)",
                  differing, game.size() / 4, largest, pixel % width, height - 1 - pixel / width,
                  game[first], game[first + 1], game[first + 2], game[first + 3], floor[first],
                  floor[first + 1], floor[first + 2], floor[first + 3]);
    return ::testing::AssertionFailure() << text;
}

// Pixels well above the faint tint, so lines or glyphs or their glow: a comparison of two
// pictures with nothing drawn in them would show little.
long litPixels(const std::vector<unsigned char>& pixels) {
    long lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] > 100) lit++;
    }
    return lit;
}

class FloorFrameTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(floorInit(ofGetWidth(), ofGetHeight()));
        ofAddListener(ofEvents().draw, this, &FloorFrameTest::onDraw);
    }

    void TearDown() override {
        ofRemoveListener(ofEvents().draw, this, &FloorFrameTest::onDraw);
        floorShutdown();
        ofClock::setManual(false);
    }

    // The game's frame as drawn, before the runner swaps it away.
    void onDraw(ofEventArgs&) { game = readWindow(); }

    // The game's glow buffer and the floor's both from nothing, so their histories agree.
    static void clearGlows() {
        FBO::blur.begin();
        FBO::blur.setActiveDrawBuffer(FBO::blur.getDefaultTextureIndex());
        ofClear(0, 0, 0, 0);
        FBO::blur.end();
        floorClearGlow();
    }

    // One frame of the game, then the floor's from what it drew with; stops at the first frame
    // that differs. Returns the fewest lit pixels of the frames.
    template <class DrawFloor>
    long compareFrames(const char* what, DrawFloor drawFloor) {
        long fewestLit = -1;
        for (int i = 0; i < kFrames; i++) {
            ProjectFrames::step();
            drawFloor();
            const std::vector<unsigned char> floor = readWindow();
            floorSwap();
            EXPECT_TRUE(SamePixels(game, floor, ofGetWidth())) << what << ", frame " << i + 1;
            const long lit = litPixels(game);
            fewestLit = fewestLit < 0 || lit < fewestLit ? lit : fewestLit;
            if (HasFailure()) break;
        }
        return fewestLit;
    }

    std::vector<unsigned char> game;
    FloorCapture capture;
};

TEST_F(FloorFrameTest, TheEmptyFrameIsTheGamesOwn) {
    ProjectFrames::startEmpty();
    compareFrames("the empty frame", [] { floorDrawEmpty(); });
}

TEST_F(FloorFrameTest, TheLevelFrameIsTheGamesOwn) {
    static Level level;
    ProjectFrames::startLevel(level);
    ASSERT_EQ(level.rod.state, Rod::LineOut);
    capture.readLevelModels(level);
    floorSetLevel(&capture.levelModels);
    clearGlows();
    const long lit = compareFrames("the level frame", [&] {
        capture.readLevelFrame(level);
        floorDrawLevel(&capture.levelFrame);
    });
    EXPECT_GT(lit, 20000) << "the level frame shows too little to compare";
    level.end();
}

TEST_F(FloorFrameTest, TheLongestInterludeFrameIsTheGamesOwn) {
    static Introspection interlude(ProjectFrames::longestText);
    ProjectFrames::startInterlude(interlude);
    ProjectFrames::step();
    ASSERT_EQ(interlude.revealed, (int)interlude.text.size());
    capture.readText(interlude);
    floorSetText(&capture.text);
    clearGlows();
    const long lit = compareFrames("the longest interlude frame", [&] {
        capture.readInterludeFrame();
        floorDrawInterlude(&capture.interludeFrame);
    });
    EXPECT_GT(lit, 5000) << "the interlude frame shows too little to compare";
    interlude.end();
}

}  // namespace
