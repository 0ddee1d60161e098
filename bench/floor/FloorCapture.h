#pragma once
#include <string>
#include <vector>

#include "FloorFrame.h"

class Level;
class Introspection;

// The project's side of the floor: reads what the game's objects draw into the plain arrays the
// raw-GL frame takes, so the reference itself runs no game code. The values a frame computes
// for its own draw (the lines' flicker, the tube's swing) are worked out here as the game does
// them; the pixel check holds the two to the same frame.
class FloorCapture {
public:
    // The line models a level has once begun.
    void readLevelModels(const Level& level);
    // What the level's last frame drew with, read after that frame.
    void readLevelFrame(const Level& level);
    // The shapes of the text an interlude shows now.
    void readText(const Introspection& interlude);
    // What the interlude's last frame drew with.
    void readInterludeFrame();

    FloorLevelModels levelModels = {};
    FloorLevelFrame levelFrame = {};
    FloorText text = {};
    FloorInterludeFrame interludeFrame = {};

private:
    std::vector<float> terrainVertices, fishVertices, boatVertices;
    std::vector<unsigned> terrainIndices, fishIndices, boatIndices;
    std::vector<float> triangleVertices, outlineVertices;
    std::vector<FloorShape> shapes;
    std::vector<FloorOutline> outlines;
};
