/*
 * Copies what the game's level and interlude objects hold into the Floor structs that the raw-GL
 * frame draws from. Model and text data are flattened into member vectors, and the structs point
 * into them. Each struct therefore stays valid only until the same read runs again or the capture
 * is destroyed. The per-frame reads also work out the lines' flicker and the tube's swing from the
 * clock, using the game's formulas.
 */
#include "FloorCapture.h"

#include <cmath>
#include <cstring>

#include "globals/FBO.h"
#include "globals/Font.h"
#include "ofClock.h"
#include "ofMath.h"
#include "ofPath.h"
#include "scenes/Introspection.h"
#include "scenes/Level.h"

namespace {

// As Level::draw sets them on the sonar program.
const float kSonarRange = 150.0f;
// Both are only copied into FloorLevelModels, where floorSetLevel sets them on the sonar program
// once per level.
const float kSonarSpeed = 50.0f;

// Clears the given vectors and fills them with x, y, z triples and the mesh's indices, then
// returns a FloorLines that points into them. Any FloorLines made earlier from the same vectors
// goes stale.
FloorLines copyLines(const ofMesh& mesh, std::vector<float>& vertices, std::vector<unsigned>& indices) {
    vertices.clear();
    for (const ofVec3f& v : mesh.getVertices()) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    indices.assign(mesh.getIndices().begin(), mesh.getIndices().end());
    return FloorLines{vertices.data(), (int)mesh.getNumVertices(), indices.data(), (int)indices.size()};
}

void copyMatrix(float* to, const ofMatrix4x4& m) { std::memcpy(to, m.getPtr(), 16 * sizeof(float)); }

void copyColor(unsigned char* to, const ofColor& c) {
    to[0] = c.r;
    to[1] = c.g;
    to[2] = c.b;
    to[3] = c.a;
}

// testApp::draw's swing of the tube's curvature.
float distortion() {
    float t = ofGetElapsedTimef();
    // The value swings between 0.2 and 0.25 with a period of 4π seconds, about 12.6; at t = π it
    // is 0.225 + 0.025 = 0.25.
    return (float)(std::sin(t * 0.5) * 0.025 + 0.225);
}

}  // namespace

void FloorCapture::readLevelModels(const Level& level) {
    levelModels.terrain = copyLines(level.environment.mesh, terrainVertices, terrainIndices);
    // The frame draws every fish with one shared model, taken from the first fish, so the level
    // must have at least one fish here.
    levelModels.fish = copyLines(level.fishes.front().mesh, fishVertices, fishIndices);
    levelModels.boat = copyLines(level.boat.mesh, boatVertices, boatIndices);
    levelModels.sonarRange = kSonarRange;
    levelModels.sonarSpeed = kSonarSpeed;
}

void FloorCapture::readLevelFrame(const Level& level) {
    FloorLevelFrame& f = levelFrame;
    // The projection is taken for the size of the scene buffer, where the level is drawn, and not
    // for the window's size.
    const ofRectangle viewport(0, 0, FBO::scene.getWidth(), FBO::scene.getHeight());
    copyMatrix(f.projection, level.camera.getProjectionMatrix(viewport));
    copyMatrix(f.view, level.camera.getModelViewMatrix());
    copyMatrix(f.world, level.camera.getGlobalTransformMatrix());
    const ofVec3f origin = level.boat.getPosition();
    f.origin[0] = origin.x;
    f.origin[1] = origin.y;
    f.origin[2] = origin.z;
    f.time = level.levelTime;

    const float noise = ofNoise(ofGetElapsedTimef() * 8.0f);
    // ofNoise gives 0 to 1, so noise + noise - 1 runs from -1 to 1 and the alpha from 175 to 225
    // before the fade. For example, noise 0.5 with fade 0.5 gives 200 * 0.5 = 100.
    const int alpha = (int)((((noise + noise) - 1.0f) * 25.0f + 200.0f) * level.fade);
    copyColor(f.color, ofColor(200, 230, 255, alpha));

    f.fishCount = 0;
    for (const Fish& fish : level.fishes) {
        // Only visible fish are kept, and any beyond FLOOR_MAX_FISH are left out without notice.
        if (fish.visible && f.fishCount < FLOOR_MAX_FISH) copyMatrix(f.fishModels[f.fishCount++], fish.getGlobalTransformMatrix());
    }
    copyMatrix(f.terrainModel, level.environment.getGlobalTransformMatrix());
    copyMatrix(f.boatModel, level.boat.getGlobalTransformMatrix());
    copyMatrix(f.rodModel, level.rod.getGlobalTransformMatrix());
    f.rodPointCount = 0;
    for (const ofVec3f& p : level.rod.line.getVertices()) {
        // The rod line is cut at FLOOR_MAX_ROD_POINTS points, matching the fixed array in the
        // frame.
        if (f.rodPointCount == FLOOR_MAX_ROD_POINTS) break;
        std::memcpy(&f.rod[3 * f.rodPointCount++], p.getPtr(), 3 * sizeof(float));
    }
    f.distortion = distortion();
}

// The shapes as Introspection::drawShapes places them: laid out, then moved to the page.
void FloorCapture::readText(const Introspection& interlude) {
    std::vector<ofPath> paths;
    // Only the first `revealed` characters are laid out, so the shapes grow as the interlude
    // reveals more of its text.
    Font::hyperspace.getStringAsPoints(interlude.text.substr(0, (size_t)interlude.revealed), paths);
    triangleVertices.clear();
    outlineVertices.clear();
    shapes.clear();
    outlines.clear();
    for (ofPath& path : paths) {
        path.translate(ofVec3f(10, 50, 0));
        // Starts are counted in vertices (floats / 3) and in outlines, the units glDrawArrays
        // takes. Outline starts are relative to outlineVertices; floorSetText places those after
        // the triangles.
        FloorShape shape = {(int)triangleVertices.size() / 3, 0, (int)outlines.size(), 0};
        for (const ofVec3f& v : path.getTessellation()) triangleVertices.insert(triangleVertices.end(), {v.x, v.y, v.z});
        shape.triangleVertexCount = (int)triangleVertices.size() / 3 - shape.firstTriangleVertex;
        for (const ofPolyline& line : path.getOutline()) {
            FloorOutline outline = {(int)outlineVertices.size() / 3, (int)line.size(), line.isClosed() ? 1 : 0};
            for (const ofVec3f& v : line.getVertices()) outlineVertices.insert(outlineVertices.end(), {v.x, v.y, v.z});
            outlines.push_back(outline);
        }
        shape.outlineCount = (int)outlines.size() - shape.firstOutline;
        shapes.push_back(shape);
    }
    // The struct points into the member vectors and holds only until the next readText.
    text = FloorText{triangleVertices.data(), (int)triangleVertices.size() / 3, outlineVertices.data(),
                     (int)outlineVertices.size() / 3, shapes.data(), (int)shapes.size(),
                     outlines.data(), (int)outlines.size()};
}

void FloorCapture::readInterludeFrame() {
    const float n = ofNoise(ofGetElapsedTimef() * 8.0f);
    // There is no fade here and the swing is wider: noise from 0 to 1 gives an alpha of 145 to
    // 255, and 200 at noise 0.5.
    const int alpha = (int)(((n + n) - 1.0f) * 55.0f + 200.0f);
    copyColor(interludeFrame.color, ofColor(200, 230, 255, alpha));
    interludeFrame.distortion = distortion();
}
