/*
 * Checks ofNode: how lookAt builds an orientation and keeps the old one on degenerate input, which
 * axis pan and rotate turn about, and that the transform scales, then rotates, then translates. It
 * then checks the position setters and the change hooks each setter fires. Most of the file checks
 * that the cached matrix follows every setter bit for bit, whenever and however often it was read,
 * including reads made from inside the hooks. The final test needs a GL context and checks that
 * draw runs customDraw under the node's transform and restores the matrix afterwards.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "ofGraphics.h"
#include "ofNode.h"
#include "support/GlContext.h"

namespace {

// Tighter than the camera tests' tolerance, since these results come from fewer steps.
const float kEps = 1e-5f;

void expectVecNear(const ofVec3f& actual, const ofVec3f& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The way the game builds its boats and fish: facing +y with up +z.
ofNode nodeFacingNorth(const ofVec3f& at = ofVec3f(30, -40, -5)) {
    // The default position is off the origin, so the tests that use it also show that orientation
    // does not depend on position.
    ofNode n;
    n.setPosition(at);
    n.lookAt(at + ofVec3f(0, 1, 0), ofVec3f(0, 0, 1));
    return n;
}

// The node looks along -Z, so facing +y puts its Z axis at (0, -1, 0) while its X axis and side
// direction stay at +x.
TEST(ofNodeTest, NodeBuiltFacingPlusYHasItsXAxisToTheRight) {
    ofNode n = nodeFacingNorth();
    expectVecNear(n.getLookAtDir(), ofVec3f(0, 1, 0));
    expectVecNear(n.getSideDir(), ofVec3f(1, 0, 0));
    expectVecNear(n.getXAxis(), ofVec3f(1, 0, 0));
    expectVecNear(n.getUpDir(), ofVec3f(0, 0, 1));
    expectVecNear(n.getZAxis(), ofVec3f(0, -1, 0));
}

TEST(ofNodeTest, LookAtPointsTheMinusZAxisAtTheTarget) {
    // The cases include looking straight down and straight up, each with an up that is not +z.
    const struct {
        ofVec3f from, target, up;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {0, 0, 1}},
        {{1, 2, 3}, {-4, 8, 3}, {0, 0, 1}},
        {{0, 0, 0}, {3, 4, -5}, {0, 0, 1}},
        {{5, 5, 5}, {5, 5, -20}, {0, 1, 0}},
        {{0, 0, 0}, {0, 0, 10}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        ofNode n;
        n.setPosition(c.from);
        n.lookAt(c.target, c.up);
        ofVec3f dir = (c.target - c.from).getNormalized();
        expectVecNear(n.getLookAtDir(), dir);
        // Up is perpendicular to the view and leans towards the asked-for up.
        EXPECT_NEAR(n.getUpDir().dot(dir), 0, kEps);
        // Only positive, not equal: the asked-for up is projected off the view direction, so it
        // generally keeps only part of its length.
        EXPECT_GT(n.getUpDir().dot(c.up), 0);
        // The axes must stay right-handed, with X × Y = Z.
        expectVecNear(n.getXAxis().getCrossed(n.getYAxis()), n.getZAxis());
    }
}

// The three calls are a target on the node itself, an up parallel to the view, and a zero up.
// Exact equality of the quaternion shows that none of them touched the orientation, not even by
// rounding.
TEST(ofNodeTest, DegenerateLookAtKeepsTheOldOrientation) {
    ofNode n = nodeFacingNorth(ofVec3f(1, 2, 3));
    const ofQuaternion before = n.getOrientationQuat();
    n.lookAt(ofVec3f(1, 2, 3), ofVec3f(0, 0, 1));      // target on the node
    n.lookAt(ofVec3f(1, 2, 13), ofVec3f(0, 0, 1));     // up along the view
    n.lookAt(ofVec3f(5, 2, 3), ofVec3f(0, 0, 0));      // no up at all
    EXPECT_EQ(n.getOrientationQuat().asVec4(), before.asVec4());
    expectVecNear(n.getLookAtDir(), ofVec3f(0, 1, 0));
}

// A pan of +90 turns the heading from +y to -x: counterclockwise when seen from +z. Position and
// up stay as they were.
TEST(ofNodeTest, PositivePanTurnsCounterClockwiseSeenFromAbove) {
    const float h = std::sqrt(0.5f);
    const struct {
        float degrees;
        ofVec3f heading;
    } cases[] = {
        {90, {-1, 0, 0}}, {-90, {1, 0, 0}}, {45, {-h, h, 0}}, {-45, {h, h, 0}},
        {180, {0, -1, 0}}, {360, {0, 1, 0}}, {0, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        ofNode n = nodeFacingNorth();
        n.pan(c.degrees);
        expectVecNear(n.getLookAtDir(), c.heading);
        expectVecNear(n.getUpDir(), ofVec3f(0, 0, 1));
        expectVecNear(n.getPosition(), ofVec3f(30, -40, -5));
    }
}

TEST(ofNodeTest, PanTurnsAboutTheNodesOwnUpAxisNotWorldZ) {
    // Facing +y with its up along +x: a pan must swing the heading within the y-z plane.
    ofNode n;
    n.lookAt(ofVec3f(0, 1, 0), ofVec3f(1, 0, 0));
    expectVecNear(n.getUpDir(), ofVec3f(1, 0, 0));
    n.pan(90);
    expectVecNear(n.getLookAtDir(), ofVec3f(0, 0, 1));
    expectVecNear(n.getUpDir(), ofVec3f(1, 0, 0));
}

// 36000 one-degree pans are 100 full turns. The heading comes back within 1e-3, and the look
// direction and the first three matrix rows stay at unit length, so no drift piles up as scale or
// shear.
TEST(ofNodeTest, ManySmallPansStayARotation) {
    ofNode n = nodeFacingNorth();
    for (int i = 0; i < 36000; ++i) n.pan(1);
    expectVecNear(n.getLookAtDir(), ofVec3f(0, 1, 0), 1e-3f);
    EXPECT_NEAR(n.getLookAtDir().length(), 1, 1e-5f);
    ofMatrix4x4 m = n.getGlobalTransformMatrix();
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(m.getRowAsVec3f(r).length(), 1, 1e-5f);
}

// Traced: a turn about z leaves the look axis (0, 0, -1) in place, and 90 about x then lifts it to
// (0, 1, 0). The side (1, 0, 0) goes to (0, 1, 0) after z, then to (0, 0, 1) after x.
TEST(ofNodeTest, RotateTurnsAboutAWorldAxisAfterTheExistingOrientation) {
    ofNode zThenX;
    zThenX.rotate(90, 0, 0, 1);
    zThenX.rotate(90, ofVec3f(1, 0, 0));
    // The look axis (0, 0, -1) ignores the turn about z and is then lifted to +y.
    expectVecNear(zThenX.getLookAtDir(), ofVec3f(0, 1, 0));
    expectVecNear(zThenX.getSideDir(), ofVec3f(0, 0, 1));

    ofNode xThenZ;
    xThenZ.rotate(90, 1, 0, 0);
    xThenZ.rotate(ofQuaternion(90, ofVec3f(0, 0, 1)));
    // The other order: 90 about x takes (0, 0, -1) to (0, 1, 0), then 90 about z takes it to (-1,
    // 0, 0).
    expectVecNear(xThenZ.getLookAtDir(), ofVec3f(-1, 0, 0));

    // A turned node still turns about the world axis, not its own.
    ofNode facing = nodeFacingNorth();
    facing.rotate(90, 1, 0, 0);
    expectVecNear(facing.getLookAtDir(), ofVec3f(0, 0, 1));
}

// Traced for (-2, 0.5, 0): scaled it is (-4, 1.5, 0), turned 90 about z it is (-1.5, -4, 0), and
// moved it is (8.5, 16, 30).
TEST(ofNodeTest, GlobalTransformScalesThenRotatesThenTranslates) {
    ofNode n;
    n.setScale(2, 3, 4);
    n.rotate(90, 0, 0, 1);
    n.setPosition(10, 20, 30);
    const struct {
        ofVec3f local, world;
    } cases[] = {
        {{0, 0, 0}, {10, 20, 30}},
        {{1, 0, 0}, {10, 22, 30}},
        {{0, 1, 0}, {7, 20, 30}},
        {{0, 0, 1}, {10, 20, 34}},
        {{1, 1, 1}, {7, 22, 34}},
        {{-2, 0.5f, 0}, {8.5f, 16, 30}},
    };
    ofMatrix4x4 m = n.getGlobalTransformMatrix();
    // Points are row vectors multiplied on the left of the matrix.
    for (const auto& c : cases) expectVecNear(c.local * m, c.world, 1e-4f);
    expectVecNear(m.getTranslation(), ofVec3f(10, 20, 30));
    expectVecNear(n.getLocalTransformMatrix().getScale(), ofVec3f(2, 3, 4));
    // Scale leaves the direction axes unit length.
    expectVecNear(n.getXAxis(), ofVec3f(0, 1, 0));
    EXPECT_EQ(n.getScale(), ofVec3f(2, 3, 4));
    n.setScale(5);
    EXPECT_EQ(n.getScale(), ofVec3f(5, 5, 5));
}

// Each move adds to the position: (1, 2, 3) + (0.5, -4, 10) + (1, 1, 1) = (2.5, -1, 14).
TEST(ofNodeTest, PositionSettersAndMove) {
    ofNode n;
    EXPECT_EQ(n.getPosition(), ofVec3f(0, 0, 0));
    n.setPosition(1, 2, 3);
    n.move(0.5f, -4, 10);
    n.move(ofVec3f(1, 1, 1));
    EXPECT_EQ(n.getPosition(), ofVec3f(2.5f, -1, 14));
    EXPECT_EQ(n.getX(), 2.5f);
    EXPECT_EQ(n.getY(), -1);
    EXPECT_EQ(n.getZ(), 14);
    expectVecNear(ofVec3f(0, 0, 0) * n.getGlobalTransformMatrix(), ofVec3f(2.5f, -1, 14));
}

// Counts the calls each change hook receives.
class CountingNode : public ofNode {
public:
    int positions = 0, orientations = 0, scales = 0;

protected:
    void onPositionChanged() override { ++positions; }
    void onOrientationChanged() override { ++orientations; }
    void onScaleChanged() override { ++scales; }
};

// lookAt, pan, rotate and setOrientation each fire exactly one orientation call. A degenerate
// lookAt fires none, and setScale fires no position call.
TEST(ofNodeTest, HooksHearEachKindOfChange) {
    CountingNode n;
    n.setPosition(1, 1, 1);
    n.move(1, 0, 0);
    EXPECT_EQ(n.positions, 2);
    n.lookAt(ofVec3f(1, 5, 1), ofVec3f(0, 0, 1));
    n.pan(10);
    n.rotate(5, 0, 0, 1);
    n.setOrientation(ofQuaternion());
    EXPECT_EQ(n.orientations, 4);
    n.lookAt(n.getPosition(), ofVec3f(0, 0, 1));   // nothing to look at: no change
    EXPECT_EQ(n.orientations, 4);
    n.setScale(2);
    EXPECT_EQ(n.scales, 1);
    EXPECT_EQ(n.positions, 2);
}

// Compares the stored floats byte for byte, so 0.0 and -0.0 count as different.
bool sameBits(const ofMatrix4x4& a, const ofMatrix4x4& b) {
    return std::memcmp(a.getPtr(), b.getPtr(), sizeof(a._mat)) == 0;
}

// Compares each element's 32-bit pattern exactly and prints both values when they differ.
void expectSameBits(const ofMatrix4x4& actual, const ofMatrix4x4& expected) {
    for (int i = 0; i < 16; ++i) {
        std::uint32_t a, e;
        std::memcpy(&a, actual.getPtr() + i, sizeof a);
        std::memcpy(&e, expected.getPtr() + i, sizeof e);
        EXPECT_EQ(a, e) << "element " << i << ": " << actual.getPtr()[i] << " against "
                        << expected.getPtr()[i];
    }
}

// The rows of the matrix are the scaled axes and the last one is the position: ties what the
// matrix says to what the getters say, however the matrix came to be.
void expectMatrixMatchesTheGetters(const ofNode& n) {
    // Row i of the local matrix must equal axis i times scale component i, and the translation
    // must equal the position exactly.
    const ofMatrix4x4& m = n.getLocalTransformMatrix();
    const ofVec3f s = n.getScale();
    expectVecNear(m.getRowAsVec3f(0), n.getXAxis() * s.x, 1e-4f);
    expectVecNear(m.getRowAsVec3f(1), n.getYAxis() * s.y, 1e-4f);
    expectVecNear(m.getRowAsVec3f(2), n.getZAxis() * s.z, 1e-4f);
    EXPECT_EQ(m.getTranslation(), n.getPosition());
}

// A non-uniform scale, a turn and an offset, so that every setter in kChanges, including
// setScale(1, 1, 1), really changes the matrix.
ofNode turnedScaledNode() {
    ofNode n;
    n.setScale(1.5f, 2, 0.5f);
    n.rotate(20, 0, 0, 1);
    n.setPosition(3, 1, -2);
    return n;
}

// Every setter there is, each from the same start.
const struct {
    const char* name;
    void (*apply)(ofNode&);
} kChanges[] = {
    {"setPosition(x, y, z)", [](ofNode& n) { n.setPosition(4, -7, 2.5f); }},
    {"setPosition(v)", [](ofNode& n) { n.setPosition(ofVec3f(-1, 0, 9)); }},
    {"move(x, y, z)", [](ofNode& n) { n.move(0.25f, 0, 0); }},
    {"move(v)", [](ofNode& n) { n.move(ofVec3f(0, 0, -3)); }},
    {"setOrientation", [](ofNode& n) { n.setOrientation(ofQuaternion(0.1f, 0.2f, 0.3f, 0.9f)); }},
    {"setScale(s)", [](ofNode& n) { n.setScale(3); }},
    {"setScale(x, y, z)", [](ofNode& n) { n.setScale(1.5f, 2, 0.75f); }},
    {"setScale(v)", [](ofNode& n) { n.setScale(ofVec3f(1, 1, 1)); }},
    {"lookAt", [](ofNode& n) { n.lookAt(ofVec3f(10, 10, 0), ofVec3f(0, 0, 1)); }},
    {"pan", [](ofNode& n) { n.pan(12); }},
    {"tilt", [](ofNode& n) { n.tilt(-30); }},
    {"roll", [](ofNode& n) { n.roll(45); }},
    {"rotate(degrees, v)", [](ofNode& n) { n.rotate(5, ofVec3f(1, 1, 0)); }},
    {"rotate(degrees, x, y, z)", [](ofNode& n) { n.rotate(-90, 0, 1, 0); }},
    {"rotate(q)", [](ofNode& n) { n.rotate(ofQuaternion(60, ofVec3f(0, 0, 1))); }},
};

// For each setter, the matrix read before the change is compared with one from an identical node
// that was never read. For a parentless node the local and global matrices must be the same bits.
// A copy taken afterwards must then follow the same further change to the same bits.
TEST(ofNodeTest, EveryChangeReachesAMatrixThatWasReadBeforeIt) {
    for (const auto& c : kChanges) {
        SCOPED_TRACE(c.name);
        ofNode read = turnedScaledNode();
        const ofMatrix4x4 before = read.getGlobalTransformMatrix();
        c.apply(read);
        ofNode unread = turnedScaledNode();
        c.apply(unread);
        const ofMatrix4x4 after = read.getGlobalTransformMatrix();
        EXPECT_FALSE(sameBits(after, before));
        expectSameBits(after, unread.getGlobalTransformMatrix());
        expectSameBits(read.getLocalTransformMatrix(), after);
        expectMatrixMatchesTheGetters(read);
        EXPECT_EQ(read.getLookAtDir(), -read.getZAxis());
        // A copy carries the node's values, and its matrix with them.
        ofNode copy = read;
        c.apply(copy);
        c.apply(read);
        expectSameBits(copy.getGlobalTransformMatrix(), read.getGlobalTransformMatrix());
        EXPECT_EQ(copy.getLookAtDir(), read.getLookAtDir());
    }
    // A default node looks down -z.
    EXPECT_EQ(ofNode().getLookAtDir(), ofVec3f(0, 0, -1));
}

TEST(ofNodeTest, ReadingTheMatrixBetweenChangesChangesNoBit) {
    // A fish's frame: turn, re-aim at its depth, swim on. One node is read after every step,
    // the other only at the end; when and how often the matrix is built must not matter.
    ofNode everyStep = nodeFacingNorth();
    ofNode atTheEnd = nodeFacingNorth();
    // One frame: pan by between -3 and +3 degrees, re-aim one unit ahead at z = -5, then step half
    // a unit forward. The reads only build the matrix.
    auto frame = [](ofNode& n, int i, bool read) {
        n.pan(float(i % 7) - 3.0f);
        if (read) n.getGlobalTransformMatrix();
        const ofVec3f d = n.getLookAtDir();
        const ofVec3f q = n.getPosition();
        n.lookAt(ofVec3f(q.x + d.x, q.y + d.y, -5), ofVec3f(0, 0, 1));
        if (read) n.getLocalTransformMatrix();
        n.setPosition(q + n.getLookAtDir() * 0.5f);
        if (read) n.getGlobalTransformMatrix();
    };
    for (int i = 0; i < 200; ++i) {
        frame(everyStep, i, true);
        frame(atTheEnd, i, false);
    }
    // Exact equality: building the matrix must not feed back into the stored orientation or
    // position.
    EXPECT_EQ(everyStep.getOrientationQuat().asVec4(), atTheEnd.getOrientationQuat().asVec4());
    EXPECT_EQ(everyStep.getPosition(), atTheEnd.getPosition());
    expectSameBits(everyStep.getGlobalTransformMatrix(), atTheEnd.getGlobalTransformMatrix());
    expectMatrixMatchesTheGetters(atTheEnd);
}

// Reads its own matrix from inside each change hook.
class MatrixInHooks : public ofNode {
public:
    // Translation of the global matrix as read inside the position hook.
    ofVec3f translationSeen;
    // Local matrix's first row as read inside the orientation or scale hook.
    ofVec3f xRowSeen;

protected:
    void onPositionChanged() override { translationSeen = getGlobalTransformMatrix().getTranslation(); }
    void onOrientationChanged() override { xRowSeen = getLocalTransformMatrix().getRowAsVec3f(0); }
    void onScaleChanged() override { xRowSeen = getLocalTransformMatrix().getRowAsVec3f(0); }
};

TEST(ofNodeTest, HooksSeeTheMatrixOfTheChangeTheyHear) {
    MatrixInHooks n;
    // Builds the matrix once first, so each hook below would see a stale cache if a setter
    // invalidated it only after calling the hook.
    n.getGlobalTransformMatrix();
    n.setPosition(7, 8, 9);
    EXPECT_EQ(n.translationSeen, ofVec3f(7, 8, 9));
    n.move(1, 0, 0);
    EXPECT_EQ(n.translationSeen, ofVec3f(8, 8, 9));
    n.rotate(90, 0, 0, 1);
    expectVecNear(n.xRowSeen, ofVec3f(0, 1, 0));
    n.setScale(3);
    // Scale 3 on top of the 90-degree turn about z gives an X row of (0, 3, 0).
    expectVecNear(n.xRowSeen, ofVec3f(0, 3, 0));
}

// Records the model-view matrix that its drawing runs under.
class MatrixProbe : public ofNode {
public:
    // Current matrix captured when customDraw runs.
    ofMatrix4x4 seen;
    int draws = 0;
    void customDraw() override {
        seen = ofGetCurrentMatrix();
        ++draws;
    }
};

// The node's transform must be applied before the outer translate, which in row-vector order is
// global times outer. After draw, the current matrix must be back to the outer one exactly.
TEST(ofNodeTest, DrawRunsCustomDrawInsideTheGlobalTransform) {
    ASSERT_TRUE(GlContext::ensure());
    GlContext::reset();
    ofPushMatrix();
    ofTranslate(5, 6, 0);
    const ofMatrix4x4 outer = ofGetCurrentMatrix();
    MatrixProbe probe;
    probe.setScale(2);
    probe.rotate(30, 0, 0, 1);
    probe.setPosition(100, 50, -3);
    probe.draw();
    EXPECT_EQ(probe.draws, 1);
    const ofMatrix4x4 expected = probe.getGlobalTransformMatrix() * outer;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(probe.seen.getPtr()[i], expected.getPtr()[i], 1e-4f) << i;
    const ofMatrix4x4 after = ofGetCurrentMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after.getPtr()[i], outer.getPtr()[i]) << i;
    // Moved after a draw, the next draw goes where the node is now.
    probe.move(-40, 10, 0);
    probe.pan(90);
    probe.draw();
    const ofMatrix4x4 moved = probe.getGlobalTransformMatrix() * outer;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(probe.seen.getPtr()[i], moved.getPtr()[i], 1e-4f) << i;
    EXPECT_FALSE(sameBits(moved, expected));
    ofPopMatrix();
    // The plain node draws its marker without leaving a GL error behind.
    ofNode plain;
    plain.draw();
    // Drawing the plain node's marker must leave no GL error behind.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
