#pragma once
#include <vector>

// A square grid of heights that wraps at its edges; cell (x, y) is heights[x + size * y].
// A height of exactly 0 is what generate() treats as not yet filled.
class HeightMap {
public:
    HeightMap();

    // Diamond-square on the torus: fills every reachable cell that is exactly 0 from the cells
    // already set. Allocates nothing.
    void generate();

    // The stored cell that (x, y) stands for, both taken modulo size into 0 .. size - 1.
    // Needs a size above 0 and size * size heights.
    int wrappedIndex(int x, int y) const;
    float getHeight(int x, int y) const;

    int size;
    std::vector<float> heights;
};
