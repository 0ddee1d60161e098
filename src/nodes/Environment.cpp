#include "nodes/Environment.h"

#include <cstddef>
#include <vector>

Environment::Environment() {
    mesh.setMode(OF_PRIMITIVE_LINES);
}

Environment::~Environment() {}

void Environment::drawHeightMap(const HeightMap& heightMap, float xScale, float yScale, float zScale) {
    mesh.clear();

    const int n = heightMap.size;
    if (n < 1 || heightMap.heights.size() < static_cast<size_t>(n) * static_cast<size_t>(n)) {
        return;
    }
    const int half = n / 2;
    const int rowLength = n + 1;

    // Column n and row n wrap to column 0 and row 0, so the mesh closes its seam one cell beyond
    // the grid.
    std::vector<ofVec3f> vertices;
    vertices.reserve(static_cast<size_t>(rowLength) * rowLength);
    for (int r = 0; r <= n; ++r) {
        for (int c = 0; c <= n; ++c) {
            vertices.push_back(ofVec3f(static_cast<float>(c - half) * xScale,
                                       static_cast<float>(r - half) * yScale,
                                       heightMap.getHeight(c, r) * zScale));
        }
    }

    // Scan lines along x only: no segment joins two rows.
    std::vector<ofIndexType> indices;
    indices.reserve(static_cast<size_t>(rowLength) * n * 2);
    for (int r = 0; r <= n; ++r) {
        for (int c = 0; c < n; ++c) {
            ofIndexType first = static_cast<ofIndexType>(r * rowLength + c);
            indices.push_back(first);
            indices.push_back(first + 1);
        }
    }

    mesh.addVertices(vertices);
    mesh.addIndices(indices);
}

void Environment::customDraw() {
    mesh.draw();
}
