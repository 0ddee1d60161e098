// The text interlude: typing at 20 characters a second with one tick per frame that shows more,
// the presses that complete and finish it, later visits, and what it draws.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <AL/alc.h>
#include <AL/alext.h>
#include <Poco/Delegate.h>
#include <gtest/gtest.h>

#include "globals/Event.h"
#include "globals/FBO.h"
#include "globals/Font.h"
#include "globals/Shader.h"
#include "globals/Sound.h"
#include "ofMain.h"
#include "scenes/Introspection.h"
#include "support/AllocationCounter.h"
#include "support/GlTest.h"
#include "support/WaveRecorder.h"
#include "testApp.h"

namespace {

// Counts raises of the scene-finished event and keeps the last sender, which the game's own
// listener never sees.
struct FinishedSink {
    void onFinished(const void* sender, ofEventArgs&) {
        count++;
        lastSender = sender;
    }
    int count = 0;
    const void* lastSender = &count;
};

// Texels of the scene buffer, rows from its first (bottom) row.
class ScenePicture {
public:
    ScenePicture() {
        const ofTexture& texture = FBO::scene.getTextureReference(0);
        width = (int)texture.getWidth();
        height = (int)texture.getHeight();
        bytes.resize((size_t)width * height * 4);
        texture.bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        texture.unbind();
    }
    ofColor at(int x, int y) const {
        const size_t i = ((size_t)y * width + x) * 4;
        return ofColor(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]);
    }
    size_t litCount() const {
        size_t n = 0;
        for (size_t i = 0; i < bytes.size(); i += 4) n += bytes[i + 2] != 0;
        return n;
    }
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
};

struct Box {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    void add(const ofVec3f& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    float width() const { return maxX - minX; }
    float centreX() const { return (minX + maxX) / 2; }
    float centreY() const { return (minY + maxY) / 2; }
};

Box boxOf(const ofPolyline& outline) {
    Box b;
    for (const ofVec3f& p : outline.getVertices()) b.add(p);
    return b;
}

Box boxOf(const ofPath& path) {
    Box b;
    for (const ofPolyline& outline : path.getOutline())
        for (const ofVec3f& p : outline.getVertices()) b.add(p);
    return b;
}

// The flicker alpha of an interlude at a time since start.
int flickerAlpha(float seconds) {
    float n = ofNoise(seconds * 8.0f);
    return (int)(((n + n) - 1.0f) * 55.0f + 200.0f);
}

// A time since start at which the text is bright, so that a picture test does not depend on
// the flicker.
float brightMoment() {
    for (int k = 1; k < 10000; k++) {
        if (flickerAlpha(k * 0.01f) >= 240) return k * 0.01f;
    }
    return 0;
}

class IntrospectionTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        static bool ready = false;
        if (!ready) {
            FBO::setup();
            Font::setup();
            ready = true;
        }
        ofResetInputState();
        ofClock::setManual(true);
        ofResetElapsedTimeCounter();
        Event::onSceneFinished += Poco::delegate(&finished, &FinishedSink::onFinished);
    }
    void TearDown() override {
        Event::onSceneFinished -= Poco::delegate(&finished, &FinishedSink::onFinished);
        ofClock::setManual(false);
    }

    // One frame as the loop plays it: update with this frame time, then draw into the buffer.
    void frame(Introspection& scene, double frameTime) {
        ofSetLastFrameTime(frameTime);
        scene.update();
        drawOnly(scene);
    }
    void drawOnly(Introspection& scene) {
        FBO::scene.begin();
        ofClear(0, 0, 0, 0);
        scene.draw();
        FBO::scene.end();
    }
    void press() { ofNotifyMousePressed(100, 100, 0); }
    int ticks() const { return Sound::cursor.getPlayCount(); }

    FinishedSink finished;
};

struct TypingStep {
    double frameTime;
    int revealed;
    int ticks;
};

struct TypingCase {
    const char* name;
    std::string text;
    std::vector<TypingStep> steps;
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class TypingTest : public IntrospectionTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, ShowsTwentyCharactersASecondWithOneTickPerFrameThatShowsMore) {
    Introspection scene(GetParam().text);
    scene.begin();
    const int ticksBefore = ticks();
    int frameNumber = 0;
    for (const TypingStep& step : GetParam().steps) {
        frame(scene, step.frameTime);
        ++frameNumber;
        EXPECT_EQ(scene.revealed, step.revealed) << "frame " << frameNumber;
        EXPECT_EQ(ticks() - ticksBefore, step.ticks) << "frame " << frameNumber;
    }
    scene.end();
    EXPECT_EQ(finished.count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TypingTest,
    ::testing::Values(
        TypingCase{"FrameTimes", "Hello, little\nfishy.",
                   {{0.05, 1, 1}, {0.2, 5, 2}, {0, 5, 2}, {0.01, 5, 2}, {0.05, 6, 3}, {2.0, 20, 4},
                    {0.05, 20, 4}}},
        // Spaces and newlines draw nothing but take their twentieth and tick.
        TypingCase{"SpacesAndNewlines", " a \n\nb",
                   {{0.05, 1, 1}, {0.05, 2, 2}, {0.05, 3, 3}, {0.05, 4, 4}, {0.05, 5, 5},
                    {0.05, 6, 6}, {0.05, 6, 6}}},
        TypingCase{"DotsCompleteAtOneFrameOf015", "...", {{0.15, 3, 1}, {0.05, 3, 1}}},
        TypingCase{"DotsCompleteAt015InSteps", "...", {{0.1, 2, 1}, {0.0499, 2, 1}, {0.0001, 3, 2}}},
        TypingCase{"JustShortOf015", "...", {{0.149, 2, 1}}},
        TypingCase{"NothingBeforeTheFirstTwentieth", "abc", {{0, 0, 0}, {0.049, 0, 0}}}),
    [](const ::testing::TestParamInfo<TypingCase>& param) { return std::string(param.param.name); });

TEST_F(IntrospectionTest, PressWhileTypingShowsAllAtOnceWithoutATick) {
    Introspection scene("Not feeling\ntalkative, eh?");
    scene.begin();
    frame(scene, 0.1);
    ASSERT_EQ(scene.revealed, 2);
    const int ticksBefore = ticks();

    press();
    EXPECT_EQ(scene.revealed, 26);
    EXPECT_EQ(finished.count, 0);
    frame(scene, 0.05);
    EXPECT_EQ(ticks(), ticksBefore);

    press();
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(finished.lastSender, nullptr);
    scene.end();
}

TEST_F(IntrospectionTest, PressBeforeTheFirstCharacterShowsAll) {
    Introspection scene("Cat got your\ntongue?");
    scene.begin();
    press();
    EXPECT_EQ(scene.revealed, 20);
    frame(scene, 0);
    EXPECT_EQ(scene.revealed, 20);
    scene.end();
}

TEST_F(IntrospectionTest, PressesBeforeBeginAndAfterEndDoNotArrive) {
    const size_t listeners = ofEvents().mousePressed.size();
    Introspection scene("...");
    press();
    EXPECT_EQ(scene.revealed, 0);
    scene.begin();
    // Begun twice, registered once: one press only completes, it does not also finish.
    scene.begin();
    EXPECT_EQ(ofEvents().mousePressed.size(), listeners + 1);
    scene.end();
    EXPECT_EQ(ofEvents().mousePressed.size(), listeners);
    press();
    EXPECT_EQ(scene.revealed, 0);

    scene.begin();
    scene.begin();
    press();
    EXPECT_EQ(scene.revealed, 3);
    EXPECT_EQ(finished.count, 0);
    scene.end();
    press();
    EXPECT_EQ(finished.count, 0);
}

// An interlude destroyed while it is current, its text shown whole so that a press reaching it
// would finish it: the press reaches nothing (the sanitizer build sees any call into the freed
// interlude).
TEST_F(IntrospectionTest, ADestroyedInterludeLeavesNoListenerBehind) {
    const size_t listeners = ofEvents().mousePressed.size();
    std::unique_ptr<Introspection> doomed(new Introspection("..."));
    doomed->begin();
    press();
    ASSERT_EQ(doomed->revealed, 3);
    ASSERT_EQ(ofEvents().mousePressed.size(), listeners + 1);

    doomed.reset();
    EXPECT_EQ(ofEvents().mousePressed.size(), listeners);
    press();
    EXPECT_EQ(finished.count, 0);
}

// A visit ends only once all is shown, so the next visit shows all from its first frame,
// without a tick, and its first press ends it.
TEST_F(IntrospectionTest, LaterVisitIsCompleteFromItsFirstFrame) {
    Introspection scene("I feel so\nalone.");
    scene.begin();
    frame(scene, 0.05);
    press();
    press();
    ASSERT_EQ(finished.count, 1);
    scene.end();

    const int ticksBefore = ticks();
    scene.begin();
    EXPECT_EQ(scene.elapsed, 0);
    frame(scene, 0);
    EXPECT_EQ(scene.revealed, 16);
    EXPECT_EQ(ticks(), ticksBefore);
    press();
    EXPECT_EQ(finished.count, 2);
    scene.end();
}

// The press that finishes one interlude begins the next inside its own dispatch; the next one's
// handler is registered then and only sees later presses.
TEST_F(IntrospectionTest, PressThatFinishesOneDoesNotReachTheNext) {
    Introspection first("...");
    Introspection second("Hello, little\nfishy.");
    testApp app;
    app.scenes = {&first, &second};
    app.currentScene = app.scenes.begin();
    ofAddListener(Event::onSceneFinished, &app, &testApp::onSceneFinished);
    first.begin();

    press();
    press();
    EXPECT_EQ(*app.currentScene, &second);
    EXPECT_EQ(second.revealed, 0);
    press();
    EXPECT_EQ(second.revealed, 20);
    EXPECT_EQ(*app.currentScene, &second);
    press();
    EXPECT_EQ(*app.currentScene, &first);
    EXPECT_EQ(finished.count, 2);

    first.end();
    ofRemoveListener(Event::onSceneFinished, &app, &testApp::onSceneFinished);
}

// Holds the sound device still while it lives: a sound that was started stays playing, as far
// as it had got, until something stops it.
class HeldDevice {
public:
    HeldDevice() {
        ALCcontext* context = alcGetCurrentContext();
        device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
        if (device == nullptr || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
            device = nullptr;
            return;
        }
        pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
            alcGetProcAddress(device, "alcDevicePauseSOFT"));
        resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(
            alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        if (pause == nullptr || resume == nullptr) {
            device = nullptr;
            return;
        }
        pause(device);
    }
    ~HeldDevice() {
        if (device != nullptr) resume(device);
    }
    HeldDevice(const HeldDevice&) = delete;
    HeldDevice& operator=(const HeldDevice&) = delete;
    bool held() const { return device != nullptr; }

private:
    ALCdevice* device = nullptr;
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
};

// The tick that is sounding runs on through a press, and end() stops it. The tick lasts 22 ms,
// less than a first draw may take (the GL driver compiles its shaders then), so the device is
// held while the test looks: only the scene can end the tick.
TEST_F(IntrospectionTest, PressLetsAPlayingTickRunOnAndEndStopsIt) {
    WaveRecorder recorder;
    recorder.install();
    Sound::setup();
    if (!Sound::cursor.isLoaded()) {
        GTEST_SKIP() << "cursor.ogg did not load on the wave backend (an earlier test of this "
                        "process opened the sound engine without it, or the asset is missing)";
    }
    HeldDevice device;
    ASSERT_TRUE(device.held()) << "the sound device cannot be paused";
    Introspection scene("Why must you\nignore me?");
    scene.begin();
    frame(scene, 0.05);
    ASSERT_TRUE(Sound::cursor.getIsPlaying());
    press();
    EXPECT_TRUE(Sound::cursor.getIsPlaying());
    scene.end();
    EXPECT_FALSE(Sound::cursor.getIsPlaying());
}

// Drawn into the scene buffer and shown through the composition, the text stands upright with
// its first baseline 50 pixels from the top and its pen starting 10 from the left.
TEST_F(IntrospectionTest, TextStandsUprightFromTheTopLeft) {
    Shader::crt.unload();
    Shader::blurHorizontal.unload();
    Shader::blurVertical.unload();
    ofClock::advance(brightMoment());
    const Box glyph = boxOf(Font::hyperspace.getCharacterAsPoints('L'));
    ASSERT_GT(glyph.width(), 5);
    ASSERT_NEAR(glyph.maxY, 0, 1) << "an L sits on its baseline";

    Introspection scene("L");
    scene.begin();
    press();
    testApp app;
    app.scenes = {&scene};
    app.currentScene = app.scenes.begin();
    app.draw();
    scene.end();

    // Lit: well above the tint and the glow around the strokes.
    Box lit;
    std::vector<int> litPerRow(120, 0);
    for (int y = 0; y < 120; y++) {
        for (int x = 0; x < 120; x++) {
            if (GlContext::readWindowPixel(x, y).b > 200) {
                lit.add(ofVec3f((float)x, (float)y, 0));
                litPerRow[y]++;
            }
        }
    }
    EXPECT_NEAR(lit.minX, 10 + glyph.minX, 2);
    EXPECT_NEAR(lit.maxX, 10 + glyph.maxX, 2);
    EXPECT_NEAR(lit.minY, 50 + glyph.minY, 2);
    EXPECT_NEAR(lit.maxY, 50 + glyph.maxY, 2);
    // Upright and not mirrored: the foot of the L is the widest part, at the bottom; the top
    // of the stem is narrow and at the left.
    const int bottomRow = (int)lit.maxY - 1, topRow = (int)lit.minY + 1;
    EXPECT_GT(litPerRow[bottomRow], 0.6 * lit.width());
    EXPECT_LT(litPerRow[topRow], 0.4 * lit.width());
    EXPECT_GT(GlContext::readWindowPixel((int)lit.minX + 1, topRow).b, 200);
}

// The even-odd fill keeps the inside of an "o" open while its ring is filled.
TEST_F(IntrospectionTest, HoleOfAnOStaysDarkWhileItsRingIsLit) {
    const ofPath o = Font::hyperspace.getCharacterAsPoints('o');
    ASSERT_EQ(o.getOutline().size(), 2u);
    Box a = boxOf(o.getOutline()[0]), b = boxOf(o.getOutline()[1]);
    const Box outer = a.width() > b.width() ? a : b;
    const Box inner = a.width() > b.width() ? b : a;

    Introspection scene("o");
    scene.begin();
    frame(scene, 1);
    scene.end();
    ScenePicture picture;
    // Glyph point (x, y), y down from the baseline, lands on texel (10 + x, 50 + y) of the
    // buffer, counted from its first row.
    const int row = (int)std::lround(50 + inner.centreY());
    ofColor hole = picture.at((int)std::lround(10 + inner.centreX()), row);
    ofColor ring = picture.at((int)std::lround(10 + (outer.minX + inner.minX) / 2), row);
    EXPECT_TRUE(ColorNear(hole, ofColor(0, 0, 0, 0), 0));
    EXPECT_GE(ring.b, 145);
}

// The colour is pale blue with an alpha that flickers with the time since start within 145 to
// 255; additive onto transparent black, a filled texel shows it premultiplied by that alpha.
TEST_F(IntrospectionTest, ColourFlickersWithinItsRange) {
    const Box dot = boxOf(Font::hyperspace.getCharacterAsPoints('.'));
    const int x = (int)std::floor(10 + dot.centreX());
    const int y = (int)std::floor(50 + dot.centreY());
    Introspection scene(".");
    scene.begin();
    press();
    int lowest = 255, highest = 0;
    for (int k = 0; k < 40; k++) {
        ofClock::advance(0.173);
        const int alpha = flickerAlpha(ofGetElapsedTimef());
        drawOnly(scene);
        ScenePicture picture;
        ofColor c = picture.at(x, y);
        EXPECT_GE(c.b, 145);
        EXPECT_NEAR(c.b, alpha, 1) << "at " << ofGetElapsedTimef() << " s";
        EXPECT_NEAR(c.r, 200 * alpha / 255.0, 1.5);
        EXPECT_NEAR(c.g, 230 * alpha / 255.0, 1.5);
        lowest = std::min<int>(lowest, c.b);
        highest = std::max<int>(highest, c.b);
    }
    scene.end();
    EXPECT_GT(highest - lowest, 30) << "the alpha should flicker";
}

// What a scene hands back: colour white, blending off, its matrices and style as they were,
// no program or texture of its own bound and still the scene buffer as the draw target.
TEST_F(IntrospectionTest, DrawHandsTheStateBackAsItGotIt) {
    Introspection scene("They say you\ndon't fully\nappreciate");
    scene.begin();
    frame(scene, 0.5);
    ASSERT_GT(scene.revealed, 0);

    FBO::scene.begin();
    ofClear(0, 0, 0, 0);
    GLint framebufferBefore = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebufferBefore);
    const ofMatrix4x4 modelViewBefore = ofGetCurrentMatrix();
    const ofMatrix4x4 projectionBefore = ofGetProjectionMatrix();
    const float lineWidthBefore = ofGetLineWidth();
    const bool fillBefore = ofGetFill();
    scene.draw();

    EXPECT_EQ(ofGetColor(), ofColor(255, 255, 255, 255));
    EXPECT_EQ(ofGetBlendMode(), OF_BLENDMODE_DISABLED);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(ofGetLineWidth(), lineWidthBefore);
    EXPECT_EQ(ofGetFill(), fillBefore);
    GLint value = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(value, framebufferBefore);
    const ofMatrix4x4 modelViewAfter = ofGetCurrentMatrix();
    const ofMatrix4x4 projectionAfter = ofGetProjectionMatrix();
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(modelViewAfter.getPtr()[i], modelViewBefore.getPtr()[i]);
        EXPECT_EQ(projectionAfter.getPtr()[i], projectionBefore.getPtr()[i]);
    }
    FBO::scene.end();
    scene.end();
}

// Once its glyphs are in place, a frame of a shown text reuses the storage of the last one.
TEST_F(IntrospectionTest, FrameOfAShownTextAllocatesNothing) {
    Introspection scene("They say you\ndon't fully\nappreciate\nsomeone until\nthey're gone.\n\n"
                        "I guess I'll be\nfinding out\nsoon!");
    scene.begin();
    press();
    frame(scene, 0.016);
    frame(scene, 0.016);
    const long before = AllocationCounter::count();
    for (int i = 0; i < 5; i++) {
        frame(scene, 0.016);
    }
    EXPECT_EQ(AllocationCounter::count(), before);
    scene.end();
}

// Without the font the screen stays empty, and typing and presses go on as ever.
TEST_F(IntrospectionTest, WithoutTheFontTypingAndPressesGoOnUnseen) {
    Font::hyperspace.loadFont("no-such-font.ttf", 36, true, true, true, 0.3f, 0);
    ASSERT_FALSE(Font::hyperspace.isLoaded());
    Introspection scene("Hello, little\nfishy.");
    scene.begin();
    const int ticksBefore = ticks();
    frame(scene, 0.25);
    EXPECT_EQ(scene.revealed, 5);
    EXPECT_EQ(ticks() - ticksBefore, 1);
    EXPECT_EQ(ScenePicture().litCount(), 0u);
    press();
    EXPECT_EQ(scene.revealed, 20);
    press();
    EXPECT_EQ(finished.count, 1);
    scene.end();
    Font::setup();
    ASSERT_TRUE(Font::hyperspace.isLoaded());
}

// Codes below 33 and codes the font has no outline for draw nothing, yet count as characters.
TEST_F(IntrospectionTest, CharactersWithoutAnOutlineDrawNothing) {
    Introspection scene(std::string("\x01\t\x7f\x81", 4));
    scene.begin();
    frame(scene, 1);
    EXPECT_EQ(scene.revealed, 4);
    EXPECT_EQ(ScenePicture().litCount(), 0u);
    scene.end();
}

}  // namespace
