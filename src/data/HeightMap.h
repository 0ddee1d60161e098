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
    // A map without a size above 0 and size * size heights has no cells to name: wrappedIndex
    // is then 0 and getHeight 0, rather than a division by zero or a read past the heights.
    int wrappedIndex(int x, int y) const;
    float getHeight(int x, int y) const;

    int size;
    std::vector<float> heights;
};
