#include "data/HeightMap.h"

#include <cstddef>

#include "ofMath.h"

HeightMap::HeightMap() : size(0) {}

namespace {
bool holdsCells(const HeightMap& map) {
    return map.size > 0 &&
           map.heights.size() >= static_cast<size_t>(map.size) * static_cast<size_t>(map.size);
}
}  // namespace

int HeightMap::wrappedIndex(int x, int y) const {
    if (size <= 0) {
        return 0;
    }
    int column = x % size;
    if (column < 0) {
        column += size;
    }
    int row = y % size;
    if (row < 0) {
        row += size;
    }
    return column + size * row;
}

float HeightMap::getHeight(int x, int y) const {
    if (!holdsCells(*this)) {
        return 0.0f;
    }
    return heights[wrappedIndex(x, y)];
}

namespace {

// Fills one target cell if it is still exactly 0 (so -0 too, but not NaN). The random draw is
// taken only for a cell that is filled, which keeps the sequence of draws the grid depends on.
void fill(HeightMap& map, int x, int y, float h0, float h1, float h2, float h3, float range) {
    float& target = map.heights[map.wrappedIndex(x, y)];
    if (!(target == 0)) {
        return;
    }
    float sum = h0 + h1 + h2 + h3;
    float r = ofRandom(-range, range);
    target = static_cast<float>(static_cast<double>(sum) * 0.25 + static_cast<double>(r));
}

}  // namespace

void HeightMap::generate() {
    const int n = size;
    if (!holdsCells(*this)) {
        return;
    }

    int step = n;
    float range = 1.0f;
    for (;;) {
        const int half = step / 2;

        // Diamond pass: the centre of every square from its four corners.
        for (int x = 0; x < n; x += step) {
            for (int y = 0; y < n; y += step) {
                fill(*this, x + half, y + half, getHeight(x, y), getHeight(x + step, y),
                     getHeight(x, y + step), getHeight(x + step, y + step), range);
            }
        }

        // Square pass: the edge midpoints from the corners and the centres either side.
        for (int x = 0; x < n; x += step) {
            for (int y = 0; y < n; y += step) {
                fill(*this, x + half, y, getHeight(x, y), getHeight(x + step, y),
                     getHeight(x + half, y + half), getHeight(x + half, y - half), range);
                fill(*this, x, y + half, getHeight(x, y), getHeight(x, y + step),
                     getHeight(x + half, y + half), getHeight(x - half, y + half), range);
            }
        }

        range = range * 0.75f;
        if (step <= 3) {
            break;
        }
        step = half;
    }
}
