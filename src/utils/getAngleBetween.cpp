#include "utils/getAngleBetween.h"

#include <cmath>

float getAngleBetween(ofVec3f a, ofVec3f b, ofVec3f n) {
    ofVec3f unitA = a.getNormalized();
    ofVec3f unitB = b.getNormalized();

    // Rounding can push the dot product of unit vectors just past +-1, where acos is undefined.
    float c = unitA.dot(unitB);
    if (c > 1.0f) {
        c = 1.0f;
    } else if (c < -1.0f) {
        c = -1.0f;
    }
    float size = static_cast<float>(std::acos(c) * 57.29577951308232);

    // The sign comes from the vectors as given: for parallel or zero vectors the triple product
    // is exactly 0 and the angle stays positive.
    float s = a.getCrossed(b).dot(n);
    return s < 0 ? -size : size;
}
