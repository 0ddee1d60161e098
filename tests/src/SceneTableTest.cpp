// The scene table as setup builds it: 32 scenes in play order, 23 interludes with their texts
// byte for byte and 9 levels, every row an object of its own, never two levels in a row.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "globals/Event.h"
#include "ofMain.h"
#include "scenes/Introspection.h"
#include "scenes/Level.h"
#include "support/GlTest.h"
#include "testApp.h"

namespace {

struct Row {
    bool level;
    const char* text;
    size_t characters;
};

// The texts again as written down for the game, with the character counts they must have.
const Row table[32] = {
    {false, "\"He is lucky\nwho forgets\nthat which\ncannot be\nmended.\"", 54},
    {true, "", 0},
    {false, "Hello, little\nfishy.", 20},
    {false, "...", 3},
    {false, "Not feeling\ntalkative, eh?", 26},
    {true, "", 0},
    {false, "I don't\nsuppose you\nhave any idea\nwhere we could\nbe, do you?", 60},
    {false, "...", 3},
    {true, "", 0},
    {false, "I feel so\nalone.", 16},
    {true, "", 0},
    {false, "Why must you\npersist with\nthis charade?", 39},
    {false, "Why won't you\nspeak?", 20},
    {true, "", 0},
    {false, "Why must you\nignore me?", 23},
    {true, "", 0},
    {false, "I know you tell\nthem.\n\nNow you'll\nnever say\nanything again.", 59},
    {false, "Cat got your\ntongue?", 20},
    {true, "", 0},
    {false, "Do you stare\nbut to mock me?", 28},
    {false, "...", 3},
    {false, "How will you\nfare without\nthose pretty\neyes of yours?", 53},
    {false, "...", 3},
    {false, "...", 3},
    {false, "...", 3},
    {true, "", 0},
    {false, "They say you\ndon't fully\nappreciate\nsomeone until\nthey're gone.\n\nI guess I'll be\n"
            "finding out\nsoon!", 98},
    {true, "", 0},
    {false, "Oh, I am filled\nwith regret.\n\nWhat have I\nbecome?", 49},
    {false, "...", 3},
    {false, "...again?", 9},
    {false, "I remember now;\nthough it\ncannot cleanse\nmy hands of\nblood, this\nlake can wash\n"
            "the memories\naway.", 97},
};

// An app set up for real, as the game starts it: building it reads every asset. The scenes
// outlive it, as in the game; only its registration and the current scene's are taken back.
class SceneTableTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ofResetInputState();
        app.setup();
        scenes.assign(app.scenes.begin(), app.scenes.end());
        ASSERT_EQ(scenes.size(), 32u);
    }
    void TearDown() override {
        (*app.currentScene)->end();
        ofRemoveListener(Event::onSceneFinished, &app, &testApp::onSceneFinished);
    }
    testApp app;
    std::vector<Scene*> scenes;
};

TEST_F(SceneTableTest, RowsHaveTheirKindsAndTextsByteForByte) {
    int interludes = 0, levels = 0;
    for (size_t i = 0; i < 32; i++) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        if (table[i].level) {
            EXPECT_NE(dynamic_cast<Level*>(scenes[i]), nullptr);
            levels++;
            continue;
        }
        Introspection* interlude = dynamic_cast<Introspection*>(scenes[i]);
        ASSERT_NE(interlude, nullptr);
        interludes++;
        EXPECT_EQ(std::string(table[i].text).size(), table[i].characters);
        EXPECT_EQ(interlude->text, table[i].text);
        EXPECT_EQ(interlude->text.size(), table[i].characters);
    }
    EXPECT_EQ(interludes, 23);
    EXPECT_EQ(levels, 9);
}

TEST_F(SceneTableTest, EveryRowIsAnObjectOfItsOwn) {
    std::set<Scene*> distinct(scenes.begin(), scenes.end());
    EXPECT_EQ(distinct.size(), 32u);

    // Showing one of the seven "..." leaves the other six untouched.
    std::vector<Introspection*> dots;
    for (Scene* s : scenes) {
        Introspection* interlude = dynamic_cast<Introspection*>(s);
        if (interlude != nullptr && interlude->text == "...") dots.push_back(interlude);
    }
    ASSERT_EQ(dots.size(), 7u);
    Introspection* row24 = dynamic_cast<Introspection*>(scenes[23]);
    ASSERT_NE(row24, nullptr);
    row24->begin();
    ofNotifyMousePressed(10, 10, 0);
    row24->end();
    EXPECT_EQ(row24->revealed, 3);
    for (Introspection* d : dots) {
        if (d != row24) {
            EXPECT_EQ(d->revealed, 0);
        }
    }
}

TEST_F(SceneTableTest, NoTwoLevelsInARowWrappingIncluded) {
    for (size_t i = 0; i < 32; i++) {
        const bool level = dynamic_cast<Level*>(scenes[i]) != nullptr;
        const bool nextLevel = dynamic_cast<Level*>(scenes[(i + 1) % 32]) != nullptr;
        EXPECT_FALSE(level && nextLevel) << "rows " << i + 1 << " and " << (i + 1) % 32 + 1;
    }
}

// Setup registers the loop on the event and begins row 1; 32 raises come back to row 1, which
// is begun again.
TEST_F(SceneTableTest, LoopGoesThroughAllRowsBackToTheFirst) {
    testApp* a = &app;
    ASSERT_EQ(a->currentScene, a->scenes.begin());
    Introspection* first = dynamic_cast<Introspection*>(scenes[0]);
    ASSERT_NE(first, nullptr);
    const size_t pressListeners = ofEvents().mousePressed.size();
    for (size_t i = 1; i <= 32; i++) {
        ofEventArgs args;
        ofNotifyEvent(Event::onSceneFinished, args);
        EXPECT_EQ(*a->currentScene, scenes[i % 32]) << "after " << i << " raises";
    }
    EXPECT_EQ(ofEvents().mousePressed.size(), pressListeners);
    ASSERT_EQ(first->revealed, 0);
    ofNotifyMousePressed(10, 10, 0);
    EXPECT_EQ(first->revealed, 54);
}

}  // namespace
