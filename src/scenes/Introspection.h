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
    void layOut();
    void drawShapes(const ofColor& color);

    // The shown prefix of text, its glyph shapes placed on the page and those shapes in one
    // vertex buffer: laid out again only when more is shown, and the storage kept for that.
    std::string shown;
    std::vector<ofPath> shapes;
    ofPathBatch page;
    int32_t laidOut;               // the revealed count the page holds; -1 before the first
};
