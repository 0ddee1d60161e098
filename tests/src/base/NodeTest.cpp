/*
 * Tests Node's defaults, copying and drawing. A new node is enabled and visible, sits at the
 * origin and has unit scale, and a copy keeps its transform and flags. CountingNode records each
 * customDraw call and the matrix current at that moment. That lets the GlTest-based tests check
 * that draw applies the node's transform, restores the outer matrix afterwards, and draws only
 * while visible.
 */
#include "base/Node.h"

#include <gtest/gtest.h>

#include "ofGraphics.h"
#include "support/GlTest.h"

namespace {

TEST(Node, FlagsSetAtConstruction) {
    Node node;
    EXPECT_TRUE(node.enabled);
    EXPECT_TRUE(node.visible);
    EXPECT_EQ(node.getPosition(), ofVec3f(0, 0, 0));
    EXPECT_EQ(node.getScale(), ofVec3f(1, 1, 1));
}

TEST(Node, CopyCarriesTransformAndFlags) {
    Node node;
    node.setPosition(1, 2, 3);
    // pan(40) turns the node, so the look direction differs from the default and comparing it in
    // the copy means something.
    node.pan(40);
    node.visible = false;
    Node copy(node);
    EXPECT_EQ(copy.getPosition(), node.getPosition());
    EXPECT_EQ(copy.getLookAtDir(), node.getLookAtDir());
    EXPECT_FALSE(copy.visible);
    EXPECT_TRUE(copy.enabled);
}

// Counts its drawing and records the matrix it was drawn with.
class CountingNode : public Node {
public:
    // Called by Node::draw; it captures the matrix that draw has set up, for the test to inspect.
    void customDraw() override {
        ++draws;
        matrix = ofGetCurrentMatrix();
    }
    int draws = 0;
    ofMatrix4x4 matrix;
};

class NodeDraw : public GlTest {};

TEST_F(NodeDraw, DrawsInsideItsTransformWhileVisible) {
    CountingNode node;
    node.setPosition(7, -3, 2);
    const ofMatrix4x4 outside = ofGetCurrentMatrix();
    node.draw();
    ASSERT_EQ(node.draws, 1);
    // The origin mapped through the captured matrix must match (7, -3, 2) mapped through the
    // matrix in force before draw, which shows draw applied the node's translation on top of it.
    ofVec3f origin = ofVec3f(0, 0, 0) * node.matrix;
    ofVec3f expected = ofVec3f(7, -3, 2) * outside;
    EXPECT_NEAR(origin.x, expected.x, 1e-3f);
    EXPECT_NEAR(origin.y, expected.y, 1e-3f);
    EXPECT_NEAR(origin.z, expected.z, 1e-3f);
    // The matrix is restored afterwards.
    const ofMatrix4x4 after = ofGetCurrentMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after.getPtr()[i], outside.getPtr()[i]) << i;
    }
}

TEST_F(NodeDraw, HiddenNodeDrawsNothing) {
    struct Case {
        bool visible;
        bool enabled;
        int draws;
    };
    // Only visible decides whether customDraw runs; enabled makes no difference to drawing.
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 1}, {false, false, 0}};
    for (const Case& c : cases) {
        CountingNode node;
        node.visible = c.visible;
        node.enabled = c.enabled;
        Node* asNode = &node;   // as the level's draw list reaches it
        asNode->draw();
        EXPECT_EQ(node.draws, c.draws) << c.visible << c.enabled;
    }
}

}  // namespace
