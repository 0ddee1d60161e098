#pragma once

// One scene of the loop. begin() makes it current and end() stops that; while current it gets
// update() and then draw() once a frame.
class Scene {
public:
    virtual ~Scene() {}
    virtual void begin() = 0;
    virtual void end() = 0;
    virtual void update() = 0;
    virtual void draw() = 0;
};
