#pragma once
#include <vector>
#include "base/Node.h"
#include "constraints/Constraint.h"
#include "constraints/DistanceConstraint.h"
#include "constraints/GravityConstraint.h"
#include "ofPolyline.h"
#include "ofVec3f.h"

// The rod and its line: one rope of 22 points (butt, tip, 18 line points, leader point, hook
// point) kept in shape by 42 constraints. The constraints and hookPoint point into the two
// point lists, so a rod is never copied and its lists are never resized.
class Rod : public Node {
public:
    enum State { Idle = 0, PayingOut = 1, LineOut = 2, Reeling = 3 };

    static const int numPoints = 22;

    Rod();
    ~Rod() override;
    Rod(const Rod&) = delete;
    Rod& operator=(const Rod&) = delete;

    // Lays the rope out at rest with no line out; lastFrameTime is kept.
    void reset();
    // One step: pay-out or reeling, 16 relaxation passes, a time-corrected Verlet step.
    // The owner writes the butt (point 0 of line) before each call. Allocates nothing.
    void update() override;
    void customDraw() override;

    ofPolyline line;
    int state;                                      // a State
    ofVec3f* hookPoint;                             // the last point of line
    Node* hooked;                                   // the node on the hook, not owned
    float lastFrameTime;                            // the frame time seen by the latest update
    std::vector<Constraint*> constraints;           // owned, satisfied in this order
    std::vector<DistanceConstraint*> lineConstraints;  // the 18 line segments, front nearest the leader
    ofPolyline previousLine;                        // each point before the last Verlet step

private:
    // The same constraints as `constraints`, by kind, in the same order, without a virtual call
    // per constraint. distances[s] joins line[s] and line[s + 1]; gravities[k - 1] pulls line[k].
    static const int numDistances = 21;
    static const int numGravities = 21;
    DistanceConstraint* distances[numDistances];
    GravityConstraint* gravities[numGravities];

    void reelIn(float dt);
    void payOut(float dt);
    bool isLineStretched() const;
    void relax();
    void correctSegment(int segment, float dt);
    void coupleHooked();
    void integrate(float dt);
};
