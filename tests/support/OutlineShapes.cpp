/*
 * Builds the point rings for the crossing tests as plain coordinate lists in ring order; a star's
 * crossings come from its visiting order, and a comb's from its sheared teeth.
 */
#include "OutlineShapes.h"

#include <cmath>

namespace OutlineShapes {

std::vector<ofVec3f> star(int points, int step, float radius) {
    std::vector<ofVec3f> ring;
    for (int i = 0; i < points; ++i) {
        // (i * step) mod points picks the i-th vertex visited, with long keeping the product from
        // overflowing: 5 points with step 2 visit 0, 2, 4, 1, 3, a pentagram.
        const double angle = 2 * M_PI * (double)((long)i * step % points) / points;
        ring.push_back(ofVec3f((float)(radius * std::cos(angle)), (float)(radius * std::sin(angle))));
    }
    return ring;
}

std::vector<ofVec3f> shearedComb(int teeth) {
    const float pitch = 2, width = 1, shear = 2500, height = 1000;
    std::vector<ofVec3f> ring;
    // Each tooth rises from (x, 0) to height 1000, shifted 2500 to the right, is 1 wide and comes
    // back down; a pitch of 2 leaves a gap of 1 between teeth.
    for (int i = 0; i < teeth; ++i) {
        const float x = i * pitch;
        ring.push_back(ofVec3f(x, 0));
        ring.push_back(ofVec3f(x + shear, height));
        ring.push_back(ofVec3f(x + shear + width, height));
        ring.push_back(ofVec3f(x + width, 0));
    }
    // The bar's bottom bends at its middle, so no three of its points lie on one line.
    const float end = teeth * pitch;
    ring.push_back(ofVec3f(end, -20));
    ring.push_back(ofVec3f(end / 2, -25));
    ring.push_back(ofVec3f(0, -20));
    return ring;
}

}  // namespace OutlineShapes
