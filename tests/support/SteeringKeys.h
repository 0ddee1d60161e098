#pragma once
#include <cmath>

#include "ofEvents.h"
#include "ofVec3f.h"

// The steering keys as a player holds them, sent through the input dispatch: at most two held at
// once, pressed and released only when they change.
class SteeringKeys {
public:
    // The key, or pair of keys, whose world direction lies nearest the wanted one.
    void towards(const ofVec3f& to) {
        struct Way {
            float x, y;   // the world direction the keys steer
            int a, b;
        };
        static const Way ways[8] = {{-1, 1, 'a', 0},  {-1, -1, 'w', 0},  {1, -1, 'd', 0},
                                    {1, 1, 's', 0},   {-1, 0, 'w', 'a'}, {0, -1, 'w', 'd'},
                                    {1, 0, 's', 'd'}, {0, 1, 's', 'a'}};
        int best = 0;
        float bestCos = -2;
        for (int i = 0; i < 8; i++) {
            const float c = (ways[i].x * to.x + ways[i].y * to.y) / std::hypot(ways[i].x, ways[i].y);
            if (c > bestCos) {
                bestCos = c;
                best = i;
            }
        }
        hold(ways[best].a, ways[best].b);
    }

    // Holds keys a and b (0 for none), releasing whatever else was held.
    void hold(int a, int b) {
        for (int key : held) {
            if (key != 0 && key != a && key != b) ofNotifyKeyReleased(key);
        }
        if (a != 0 && a != held[0] && a != held[1]) ofNotifyKeyPressed(a);
        if (b != 0 && b != held[0] && b != held[1]) ofNotifyKeyPressed(b);
        held[0] = a;
        held[1] = b;
    }

    void releaseAll() { hold(0, 0); }

private:
    int held[2] = {0, 0};
};
