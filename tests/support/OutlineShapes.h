#pragma once
#include <vector>

#include "ofVec3f.h"

// Point rings whose crossings are known, shared by the crossing count's tests and its benchmark.
namespace OutlineShapes {

// `points` points on a circle around (0, 0), each joined to the one `step` further on.
std::vector<ofVec3f> star(int points, int step, float radius);

// A comb of `teeth` teeth leaning far to the right on a bar, 4 * teeth + 3 points: its long edges
// are parallel and lean further than the whole comb is wide (up to 1,250 teeth), so the box of
// each meets the box of every other, yet none crosses another.
std::vector<ofVec3f> shearedComb(int teeth);

}  // namespace OutlineShapes
