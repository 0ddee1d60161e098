#pragma once

// An axis-aligned rectangle: corner (x, y) and size; used for viewports.
class ofRectangle {
public:
    float x, y, width, height;

    ofRectangle() : x(0), y(0), width(0), height(0) {}
    ofRectangle(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    bool operator==(const ofRectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
};
