#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ofMain.h"
#include "scenes/Scene.h"

// A text interlude: types its text out at 20 characters a second with a tick, drawn as filled
// glyph shapes with a thin outline. A press shows the rest at once; a press on the whole text
// finishes the scene.
class Introspection : public Scene {
public:
    explicit Introspection(std::string text);
    ~Introspection() override;

    void begin() override;
    void end() override;
    void update() override;
    void draw() override;

    void onMousePressed(ofMouseEventArgs& args);

    std::string text;
    // Leading characters shown; only ever raised, up to the length of text.
    int32_t revealed;
    // Seconds since the last begin().
    float elapsed;

private:
    void drawShapes(const ofColor& color);

    // Frame scratch, kept so a frame reuses the storage of the last one instead of allocating:
    // the shown prefix of text and its glyph shapes.
    std::string shown;
    std::vector<ofPath> shapes;
};
