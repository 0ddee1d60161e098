#pragma once
#include <cstdint>
#include <list>

#include "ofEventArgs.h"

#include "base/Node.h"
#include "cameras/Isometric.h"
#include "data/HeightMap.h"
#include "nodes/Boat.h"
#include "nodes/Environment.h"
#include "nodes/Fish.h"
#include "nodes/Rod.h"
#include "scenes/Scene.h"

// A fishing level: the terrain rises out of the water, the player steers the boat, aims, casts
// and reels, sixteen fish school until one bites, and landing it fades the level out.
//
// drawList, followedNode and the rod's constraints point into the level's own members, so a
// level is never copied or moved.
class Level : public Scene {
public:
    enum State : int32_t { FadingIn = 0, Playing = 1, FadingOut = 2, Finished = 3 };

    Level();
    ~Level() override;

    void begin() override;
    void end() override;
    void update() override;
    void draw() override;

    // Registered on the toolkit's mouse events only while the level is playing.
    void onMouseDragged(ofMouseEventArgs& args);
    void onMousePressed(ofMouseEventArgs& args);
    void onMouseReleased(ofMouseEventArgs& args);

    // One frame of schooling for every fish, in list order; update runs it while playing.
    // dt is this frame's time; the rod must have been updated already this frame.
    void updateFishes(float dt);
    void updateFish(Fish& fish, float dt);

    // The two ways a world coordinate (x or y) names a grid column or row, both wrapped into
    // 0 .. size - 1 for any coordinate. Where coordinate / 12 lies between 0 and 64 and is not
    // a whole number, the placement's cell is one higher; elsewhere they agree.
    static int placementCell(float coordinate, int size);  // trunc(c / 12 - 64) + size
    static int bounceCell(float coordinate, int size);     // trunc(c / 12) + size - 64

    State state;
    Isometric camera;
    Environment environment;
    HeightMap heightMap;
    Boat boat;
    Rod rod;
    std::list<Fish> fishes;     // no fish moves in memory once built
    Node* followedNode;         // kept on screen by the camera; not owned
    std::list<Node*> drawList;  // the fish, then the terrain, the boat and the rod; not owned
    float levelTime;            // seconds since begin
    float fade;                 // 0 to 1, written by the tweener

    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

private:
    // The terrain scan's ring of cell offsets for one radius, in the order the scan takes them.
    struct RingCell {
        int i, j;
    };
    static const int kRingCapacity = 256;

    void buildRing(int r);
    void registerMouse();
    void removeMouse();
    void moveBoat(float dt);
    void followCamera();

    RingCell ring[kRingCapacity];
    int ringCount = 0;
    int ringRadius = -1;
};
