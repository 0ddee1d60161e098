#pragma once
#include "base/Mesh.h"
#include "base/Node.h"
#include "data/HeightMap.h"

// The terrain: a height map shown as scan lines along x.
class Environment : public Node {
public:
    Environment();
    ~Environment() override;

    // Rebuilds the line mesh from the map: (N + 1) x (N + 1) vertices (column N and row N repeat
    // column 0 and row 0), N + 1 scan lines of N segments each. Draws nothing itself.
    void drawHeightMap(const HeightMap& heightMap, float xScale, float yScale, float zScale);
    void customDraw() override;

    Mesh mesh;
};
