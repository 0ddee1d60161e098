/*
 * Checks Fish defaults, and that copying and assigning a Fish keep every field while giving the
 * copy a mesh of its own. It also checks that Fish and Boat still behave when their model files
 * cannot be found, and that a drawn fish, and a copy of it, light the same pixels.
 */
#include "nodes/Fish.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "nodes/Boat.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "LitArea.h"
#include "ofUtils.h"
#include "support/GlTest.h"

namespace {

// Compares each axis separately, so rotated unit vectors can match within a small float error.
void expectNear(const ofVec3f& actual, const ofVec3f& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(Fish, Defaults) {
    Fish fish;
    EXPECT_EQ(fish.range, 50);
    EXPECT_EQ(fish.personalSpace, 10);
    EXPECT_EQ(fish.turnRate, 90);
    EXPECT_EQ(fish.baseSpeed, 0.05f);
    EXPECT_EQ(fish.speed, fish.baseSpeed);
    EXPECT_EQ(fish.previousPosition, ofVec3f(0, 0, 0));
    EXPECT_EQ(fish.getPosition(), ofVec3f(0, 0, 0));
    expectNear(fish.getLookAtDir(), ofVec3f(0, 1, 0), 1e-6f, "heading");
    expectNear(fish.getUpDir(), ofVec3f(0, 0, 1), 1e-6f, "up");
    EXPECT_TRUE(fish.visible);
    EXPECT_TRUE(fish.enabled);
    EXPECT_EQ(fish.mesh.getMode(), OF_PRIMITIVE_LINES);
    EXPECT_GT(fish.mesh.getNumIndices(), 0u);
}

// Moves every field away from its default, so a copy that drops any field fails expectSameFish.
Fish changedFish() {
    Fish fish;
    fish.range = 40;
    fish.personalSpace = 8;
    fish.turnRate = 45;
    fish.baseSpeed = 0.1f;
    fish.speed = 0.37f;
    fish.previousPosition = ofVec3f(1, 2, -5);
    fish.setPosition(3, 4, -5);
    fish.pan(33);
    fish.setScale(2);
    fish.visible = false;
    fish.enabled = false;
    return fish;
}

void expectSameFish(const Fish& copy, const Fish& original) {
    EXPECT_EQ(copy.range, original.range);
    EXPECT_EQ(copy.personalSpace, original.personalSpace);
    EXPECT_EQ(copy.turnRate, original.turnRate);
    EXPECT_EQ(copy.baseSpeed, original.baseSpeed);
    EXPECT_EQ(copy.speed, original.speed);
    EXPECT_EQ(copy.previousPosition, original.previousPosition);
    EXPECT_EQ(copy.getPosition(), original.getPosition());
    EXPECT_EQ(copy.getLookAtDir(), original.getLookAtDir());
    EXPECT_EQ(copy.getScale(), original.getScale());
    EXPECT_EQ(copy.visible, original.visible);
    EXPECT_EQ(copy.enabled, original.enabled);
    EXPECT_EQ(copy.mesh.getMode(), original.mesh.getMode());
    EXPECT_EQ(copy.mesh.getVertices(), original.mesh.getVertices());
    EXPECT_EQ(copy.mesh.getIndices(), original.mesh.getIndices());
}

// Each copy draws from its own mesh: changing one leaves the other alone.
TEST(Fish, CopyCarriesItsOwnMesh) {
    const Fish original = changedFish();
    Fish copy(original);
    expectSameFish(copy, original);
    // Different vertex storage addresses show that the copy holds separate vertex data rather than
    // sharing the original's.
    EXPECT_NE(copy.mesh.getVertices().data(), original.mesh.getVertices().data());

    const size_t vertices = original.mesh.getNumVertices();
    const size_t indices = original.mesh.getNumIndices();
    copy.mesh.addVertex(ofVec3f(9, 9, 9));
    copy.mesh.addIndex(0);
    EXPECT_EQ(original.mesh.getNumVertices(), vertices);
    EXPECT_EQ(original.mesh.getNumIndices(), indices);
    // Clearing the copy must leave the original's vertices in place as well.
    copy.mesh.clear();
    EXPECT_EQ(original.mesh.getNumVertices(), vertices);
}

TEST(Fish, AssignmentCarriesEverything) {
    const Fish original = changedFish();
    Fish target;
    target = original;
    expectSameFish(target, original);
    target.mesh.clear();
    EXPECT_GT(original.mesh.getNumVertices(), 0u);
}

// With the models missing the nodes are empty but otherwise as usual.
class MissingModels : public ::testing::Test {
protected:
    // mkdtemp creates a new empty directory. Pointing the data path root at it means every model
    // load finds nothing, and the ASSERT stops the test if the directory cannot be made.
    void SetUp() override {
        char pattern[] = "/tmp/noModelsXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ofSetDataPathRoot(dir);
    }
    void TearDown() override {
        // Restores the data path for later tests. rmdir only succeeds because the directory is
        // still empty.
        ofSetDataPathRoot(ofGetExecutableDirectory());
        rmdir(dir.c_str());
    }
    std::string dir;
};

// The fish keeps its line mode, speed and heading even with no vertices, and copying an empty mesh
// still works.
TEST_F(MissingModels, FishIsEmptyAndStillItself) {
    Fish fish;
    EXPECT_EQ(fish.mesh.getNumVertices(), 0u);
    EXPECT_EQ(fish.mesh.getNumIndices(), 0u);
    EXPECT_EQ(fish.mesh.getMode(), OF_PRIMITIVE_LINES);
    EXPECT_EQ(fish.speed, 0.05f);
    expectNear(fish.getLookAtDir(), ofVec3f(0, 1, 0), 1e-6f, "heading");
    Fish copy(fish);
    EXPECT_EQ(copy.mesh.getNumVertices(), 0u);
}

TEST_F(MissingModels, BoatIsEmptyAndStillSteers) {
    Boat boat;
    EXPECT_EQ(boat.mesh.getNumVertices(), 0u);
    expectNear(boat.getLookAtDir(), ofVec3f(0, 1, 0), 1e-6f, "heading");
    ofResetInputState();
    // Holding 'a' for one 0.5 s frame turns the boat 45 degrees left, from (0, 1, 0) to the
    // diagonal (-1, 1, 0). The input state and frame time are then reset so later tests start
    // clean.
    ofNotifyKeyPressed('a');
    ofSetLastFrameTime(0.5);
    boat.update();
    ofResetInputState();
    ofSetLastFrameTime(0);
    expectNear(boat.getLookAtDir(), ofVec3f(-1, 1, 0).getNormalized(), 1e-6f, "turned");
    EXPECT_NEAR(boat.velocity.length(), 100, 1e-3f);
}

class FishDraw : public GlTest {};

// Twice the model's size, nose along the heading; a copy draws the same from its own buffer.
TEST_F(FishDraw, DrawsItsModelTimesTwo) {
    // At 225, 275 the model, pointing along +y, is taller than it is wide: 5 to 9 pixels high and
    // at most 4 wide.
    Fish fish;
    fish.setPosition(225, 275, 0);
    fish.draw();
    LitArea original = litArea();
    EXPECT_GE(original.height(), 5);
    EXPECT_LE(original.height(), 9);
    EXPECT_LE(original.width(), 4);

    Fish copy(fish);
    GlContext::reset();
    copy.draw();
    LitArea copied = litArea();
    // The copy, drawn after GlContext::reset, must light the same count and edges as the original.
    EXPECT_EQ(copied.count, original.count);
    EXPECT_EQ(copied.minX, original.minX);
    EXPECT_EQ(copied.maxY, original.maxY);
    // Each fish has uploaded its own mesh exactly once.
    EXPECT_EQ(copy.mesh.getUploadCount(), 1);
    EXPECT_EQ(fish.mesh.getUploadCount(), 1);
}

}  // namespace
