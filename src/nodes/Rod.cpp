#include "nodes/Rod.h"

#include <algorithm>

#include "globals/Sound.h"
#include "ofClock.h"

namespace {

const int butt = 0;
const int tip = 1;
const int firstLinePoint = 2;
const int lastLinePoint = 19;
const int leaderPoint = 20;
const int hookIndex = 21;

const int numLineSegments = lastLinePoint - firstLinePoint + 1;
const int numConstraints = 42;
const int relaxationPasses = 16;

const float rodLength = 40;
const float leaderLength = 5;
const float maxSegmentLength = 5;
const float payOutRate = 100;     // units of rest length per second
const float reelRate = 50;        // units of rest length per second
const float tipRaise = 1;         // units per frame while reeling
const float tipFloor = 20;
const float underwaterDamping = 0.8f;
const float sinkLimit = -5;
const float maxFrameTimeRatio = 4;

// The nearest float to sqrt(1500): it puts the tip 40 from the butt, 10 above it.
const float tipReach = 38.72983f;

}  // namespace

Rod::Rod()
    : state(Idle),
      hookPoint(nullptr),
      hooked(nullptr),
      lastFrameTime(static_cast<float>(ofGetLastFrameTime())) {
    // The constraints keep references into both lists, so they are sized once, here.
    line.resize(numPoints);
    previousLine.resize(numPoints);
    hookPoint = &line[hookIndex];

    constraints.reserve(numConstraints);
    lineConstraints.reserve(numLineSegments);

    int distanceCount = 0;
    int gravityCount = 0;
    auto addDistance = [&](int from, int to, float restLength, float ratio) {
        DistanceConstraint* constraint = new DistanceConstraint(line[from], line[to], restLength, ratio);
        constraints.push_back(constraint);
        distances[distanceCount++] = constraint;
        return constraint;
    };
    auto addGravity = [&](int point, float gravity) {
        GravityConstraint* constraint = new GravityConstraint(line[point], ofVec3f(0, 0, gravity));
        constraints.push_back(constraint);
        gravities[gravityCount++] = constraint;
    };

    addDistance(butt, tip, rodLength, 1.0f);
    for (int i = firstLinePoint; i <= lastLinePoint; ++i) {
        // Front nearest the leader: pay-out and reeling both start at the hook end.
        lineConstraints.insert(lineConstraints.begin(), addDistance(i - 1, i, 0, 0.5f));
    }
    addDistance(lastLinePoint, leaderPoint, leaderLength, 0.5f);
    addDistance(leaderPoint, hookIndex, leaderLength, 0.5f);
    addGravity(tip, -20);
    for (int i = firstLinePoint; i <= hookIndex; ++i) {
        addGravity(i, -10);
    }

    state = Idle;
    hooked = nullptr;
}

Rod::~Rod() {
    for (Constraint* constraint : constraints) {
        delete constraint;
    }
    constraints.clear();
    lineConstraints.clear();
}

void Rod::reset() {
    hooked = nullptr;
    state = Idle;
    for (DistanceConstraint* segment : lineConstraints) {
        segment->restLength = 0;
    }

    // Both lists equal: every point starts at rest.
    line[butt] = ofVec3f(0, 0, 10);
    previousLine[butt] = line[butt];
    for (int i = tip; i <= lastLinePoint; ++i) {
        line[i] = line[butt] + ofVec3f(0, tipReach, 10);
        previousLine[i] = line[i];
    }
    for (int i = leaderPoint; i <= hookIndex; ++i) {
        line[i] = line[i - 1] + ofVec3f(0, 0, -leaderLength);
        previousLine[i] = line[i];
    }
}

void Rod::reelIn(float dt) {
    line[tip].z += tipRaise;

    float amount = reelRate * dt;
    for (DistanceConstraint* segment : lineConstraints) {
        if (segment->restLength > 0) {
            if (segment->restLength - amount > 0) {
                segment->restLength -= amount;
                return;
            }
            amount -= segment->restLength;
            segment->restLength = 0;
        }
    }
    // Amount exactly used up keeps reeling one more frame; that frame finds nothing and stops.
    if (amount > 0) {
        state = Idle;
        Sound::reel.stop();
    }
}

bool Rod::isLineStretched() const {
    float lengthSum = 0;
    float restSum = 0;
    for (const DistanceConstraint* segment : lineConstraints) {
        lengthSum += segment->a.distance(segment->b);
        restSum += segment->restLength;
    }
    // With no rest length yet the ratio is a length over 0: any length at all counts as
    // stretched, none (0 over 0) as not.
    if (restSum == 0) {
        return lengthSum > 0;
    }
    return lengthSum / restSum > 1;
}

void Rod::payOut(float dt) {
    float amount = payOutRate * dt;
    size_t current = 0;
    for (;;) {
        if (!(isLineStretched() && amount > 0)) {
            break;
        }
        DistanceConstraint* segment = lineConstraints[current];
        if (segment->restLength < maxSegmentLength) {
            float room = maxSegmentLength - segment->restLength;
            float inc = amount < room ? amount : room;
            segment->restLength += inc;
            amount -= inc;
        } else {
            ++current;
            if (current == lineConstraints.size()) {
                break;
            }
        }
    }
    if (amount > 0) {
        state = LineOut;
    }
}

// A pass satisfies every distance row, then every gravity row, then floors the tip and couples a
// hooked node. Each row touches only its own points, so the rows of a pass can run segment by
// segment from the butt: once segment s is corrected, point s is done with its distance rows and
// takes its gravity at once. That is the same arithmetic on the same values as the table order.
inline void Rod::correctSegment(int segment, float dt) {
    distances[segment]->satisfy();
    if (segment >= tip) {
        gravities[segment - 1]->pull(dt);
    }
    if (segment == tip && line[tip].z < tipFloor) {
        line[tip].z = tipFloor;
    }
    if (segment == numDistances - 1) {
        gravities[hookIndex - 1]->pull(dt);
        if (hooked != nullptr) {
            coupleHooked();
        }
    }
}

void Rod::coupleHooked() {
    ofVec3f d = *hookPoint - hooked->getPosition();
    *hookPoint = *hookPoint + d * -0.9f;
    hooked->move(d * 0.1f);
}

void Rod::relax() {
    const float dt = static_cast<float>(ofGetLastFrameTime());
    const int lastSegment = numDistances - 1;

    // Pass p + 1 may correct segment s as soon as pass p has corrected segment s + 1 (the last
    // row to touch point s + 1). Running the passes as a wave, each two segments behind the one
    // before, gives every correction the very inputs it has in table order, while up to eleven
    // passes are in flight and the processor overlaps their square roots and divisions instead of
    // waiting on one chain of 336. The segments at one step of the wave share no point, so any
    // order among them gives the same result; oldest pass first means a hooked node is moved
    // (at the even steps that end a pass) before the newest pass touches the tip, so whenever it
    // is moved the tip stands floored.
    const int steps = lastSegment + 2 * (relaxationPasses - 1) + 1;
    for (int step = 0; step < steps; ++step) {
        const int oldest = std::max(0, (step - lastSegment + 1) / 2);
        const int newest = std::min(step / 2, relaxationPasses - 1);
        for (int pass = oldest; pass <= newest; ++pass) {
            correctSegment(step - 2 * pass, dt);
        }
    }
}

void Rod::integrate(float dt) {
    // Scaling by the ratio of frame times keeps the velocity when the frame rate changes. The
    // ratio is capped: after a very short frame (a microsecond, then a hitch of half a second) it
    // would multiply the rope's motion by a hundred thousand and throw it to infinity in a few
    // frames. Ordinary hitches, up to four times the frame before, keep the exact ratio.
    float k = std::min(dt / lastFrameTime, maxFrameTimeRatio);
    for (int i = 0; i < numPoints; ++i) {
        ofVec3f p = line[i];
        ofVec3f q = previousLine[i];
        float damping = p.z >= 0 ? 1.0f : underwaterDamping;
        ofVec3f n = (p - q) * k * damping + p;
        if (n.z < sinkLimit) {
            n.z += dt;
        }
        previousLine[i] = p;
        line[i] = n;
    }
}

void Rod::update() {
    float dt = static_cast<float>(ofGetLastFrameTime());

    // The Verlet step divides by the previous frame time: a frame without both is only recorded.
    if (lastFrameTime > 0 && dt > 0) {
        if (state == Reeling) {
            reelIn(dt);
        } else if (state == PayingOut) {
            payOut(dt);
        }
        relax();
        integrate(dt);
    }
    lastFrameTime = dt;
}

void Rod::customDraw() {
    line.draw();
}
