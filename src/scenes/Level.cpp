#include "scenes/Level.h"

#include <cmath>

#include "globals/Event.h"
#include "globals/Shader.h"
#include "globals/Sound.h"
#include "ofClock.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofMatrix4x4.h"
#include "ofQuaternion.h"
#include "ofxTweener.h"
#include "utils/getAngleBetween.h"

namespace {

const int kFishCount = 16;
const int kMapSize = 128;
const int kMapHalf = 64;          // the fish step's fixed half of the map size
const float kCellSize = 12.0f;    // world units per cell, in x and in y
const float kHeightScale = 24.0f; // world units per unit of height
const float kSwimDepth = -5.0f;
const float kFadeSeconds = 2.0f;
const int kPingSeconds = 3;       // the sonar wave's range over its speed
const float kSonarRange = 150.0f;
const float kSonarSpeed = 50.0f;
const float kLeash = 5.0f;        // a fish this close to the sunken hook bites
const float kRodLength = 40.0f;
const double kDragDegreesPerPixel = 0.4;  // the product is taken in double

const ofVec3f kUp(0, 0, 1);

// A true modulo: any integer names a stored cell, however far off the grid.
int wrap(int i, int size) {
    int m = i % size;
    return m < 0 ? m + size : m;
}

// The same, without a division for a cell at most one grid away from the stored ones: the ring
// scan asks for dozens of these per fish and frame.
int wrapNear(int i, int size) {
    if (i < 0) {
        i += size;
        return i < 0 ? wrap(i, size) : i;
    }
    if (i >= size) {
        i -= size;
        return i >= size ? wrap(i, size) : i;
    }
    return i;
}

// trunc(f) + offset, wrapped into 0 .. size - 1. The remainder of the truncated value is taken in
// floating point first, which is exact, so a position of any size names its cell without the
// integer conversion overflowing.
int wrapTruncated(float f, int offset, int size) {
    float t = std::trunc(f);
    if (!std::isfinite(t)) {
        t = 0;
    }
    return wrap(static_cast<int>(std::fmod(t, static_cast<float>(size))) + offset % size, size);
}

// A divisor of exactly 0 leaves the value undivided, which keeps every steering term finite.
ofVec3f divided(const ofVec3f& v, float divisor) {
    return divisor == 0 ? v : v / divisor;
}

float divided(float v, float divisor) {
    return divisor == 0 ? v : v / divisor;
}

}  // namespace

Level::Level()
    : state(FadingIn), followedNode(nullptr), levelTime(0), fade(0) {
    // One fish reads the model; the sixteen are copies, each with its own copy of the mesh.
    {
        const Fish model;
        fishes.assign(kFishCount, model);
    }
    for (Fish& fish : fishes) {
        drawList.push_back(&fish);
    }
    drawList.push_back(&environment);
    drawList.push_back(&boat);
    drawList.push_back(&rod);
}

// The game keeps its levels for the whole run, but whoever destroys one while it is registered
// must not leave the mouse events or the tweener pointing into freed memory.
Level::~Level() {
    removeMouse();
    Tweener.removeTween(fade);
}

void Level::begin() {
    heightMap.size = kMapSize;
    heightMap.heights.assign(static_cast<size_t>(kMapSize) * kMapSize, 0.0f);

    // Deep water under the centre and the four quarter points; generate keeps these.
    const int seeds[5][2] = {{64, 64}, {32, 32}, {32, 96}, {96, 32}, {96, 96}};
    for (const auto& seed : seeds) {
        heightMap.heights[seed[0] + kMapSize * seed[1]] = -10.0f;
    }
    heightMap.generate();
    for (float& h : heightMap.heights) {
        h += 8.5f;
    }
    environment.drawHeightMap(heightMap, kCellSize, kCellSize, kHeightScale);

    // Scatter the fish over water deeper than their swimming depth. The seeds lie in range and
    // well below it, so the retries always end.
    for (Fish& fish : fishes) {
        for (;;) {
            const float x = ofRandom(-720, 720);
            const float y = ofRandom(-720, 720);
            fish.setPosition(x, y, kSwimDepth);
            fish.previousPosition = fish.getPosition();
            const int column = placementCell(fish.getX(), kMapSize);
            const int row = placementCell(fish.getY(), kMapSize);
            if (!(heightMap.heights[column + kMapSize * row] >= fish.getZ() / kHeightScale)) {
                break;
            }
        }
        fish.pan(ofRandom(360));
    }

    followedNode = &boat;
    boat.setPosition(0, 0, 0);
    boat.lookAt(ofVec3f(0, 1, 0), kUp);
    rod.reset();

    levelTime = 0;
    fade = 0;
    Tweener.addTween(fade, 1, kFadeSeconds);
    state = FadingIn;
}

int Level::placementCell(float coordinate, int size) {
    return wrapTruncated(coordinate / kCellSize - kMapHalf, size, size);
}

int Level::bounceCell(float coordinate, int size) {
    return wrapTruncated(coordinate / kCellSize, size - kMapHalf, size);
}

void Level::end() {
    removeMouse();
    Sound::reel.stop();
    Sound::sonar.stop();
    Sound::swish.stop();
}

void Level::registerMouse() {
    ofAddListener(ofEvents().mouseDragged, this, &Level::onMouseDragged);
    ofAddListener(ofEvents().mousePressed, this, &Level::onMousePressed);
    ofAddListener(ofEvents().mouseReleased, this, &Level::onMouseReleased);
}

void Level::removeMouse() {
    ofRemoveListener(ofEvents().mouseDragged, this, &Level::onMouseDragged);
    ofRemoveListener(ofEvents().mousePressed, this, &Level::onMousePressed);
    ofRemoveListener(ofEvents().mouseReleased, this, &Level::onMouseReleased);
}

void Level::update() {
    // The tweener runs after the update, so these see the value the last frame's draw wrote;
    // only a finished tween writes its exact target.
    switch (state) {
    case FadingIn:
        if (fade == 1.0f) {
            state = Playing;
            registerMouse();
        }
        break;
    case Playing:
        if (rod.hooked != nullptr && rod.state == Rod::Idle) {
            removeMouse();
            fade = 1;
            Tweener.addTween(fade, 0, kFadeSeconds);
            state = FadingOut;
        }
        break;
    case FadingOut:
        if (fade == 0.0f) {
            state = Finished;
            ofEventArgs args;
            ofNotifyEvent(Event::onSceneFinished, args, this);
            // The listener has ended this level and begun the next scene: touch nothing more.
            return;
        }
        break;
    case Finished:
        break;
    }

    const float dt = static_cast<float>(ofGetLastFrameTime());

    const int second = static_cast<int>(levelTime);
    const int nextSecond = static_cast<int>(levelTime + dt);
    if (levelTime == 0 || nextSecond / kPingSeconds > second / kPingSeconds) {
        Sound::sonar.play();
    }

    boat.update();
    moveBoat(dt);

    rod.line[0] = boat.getPosition() + ofVec3f(0, 0, 10);
    rod.update();

    if (state == Playing) {
        updateFishes(dt);
    }

    levelTime += dt;
}

// Land ahead throws the boat back at half speed before it moves, so it backs off this frame.
// Half a second or more of damping stops the boat: past that the factor would turn negative
// and push it back harder each long frame (a stalled process sent it over the shore, a run of
// them out to infinity).
void Level::moveBoat(float dt) {
    const ofVec3f p = boat.getPosition();
    ofVec3f& v = boat.velocity;
    const int size = heightMap.size;
    const int column = bounceCell(v.x * dt + p.x, size);
    const int row = bounceCell(v.y * dt + p.y, size);
    if (heightMap.heights[column + size * row] > 0) {
        v *= -0.5f;
    }
    boat.move(v * dt);
    const float damping = 1.0f - 2.0f * dt;
    v *= damping < 0 ? 0.0f : damping;
}

// The offsets from -r to r - 1 with i * i + j * j at least r * r, columns outside and rows
// inside, as the scan takes them: 19 of the 64 for the radius of 4. A radius too big for the
// table leaves ringCount at -1, and the scan walks the square itself.
void Level::buildRing(int r) {
    ringRadius = r;
    ringCount = 0;
    if (r > 0 && 4 * r * r > kRingCapacity) {
        ringCount = -1;
        return;
    }
    for (int i = -r; i < r; i++) {
        for (int j = -r; j < r; j++) {
            if (i * i + j * j >= r * r) {
                ring[ringCount].i = i;
                ring[ringCount].j = j;
                ringCount++;
            }
        }
    }
}

void Level::updateFishes(float dt) {
    for (Fish& fish : fishes) {
        updateFish(fish, dt);
    }
}

void Level::updateFish(Fish& fish, float dt) {
    const ofVec3f dirF = fish.getLookAtDir();
    const ofVec3f p = fish.getPosition();
    const float space = fish.personalSpace;
    const float range = fish.range;
    ofVec3f heading = dirF;
    float speed = fish.speed;   // the speed sum starts from the speed the fish has
    int n = 1;

    // Neighbours: too close pushes away, further off lends its heading. A fish at exactly this
    // position, this one included, is skipped. Most of the school is out of sight, so a squared
    // distance well past the range skips the root.
    const float farSquared = range * range * 1.001f;
    for (const Fish& other : fishes) {
        const ofVec3f diff = other.getPosition() - p;
        if (!(diff.lengthSquared() < farSquared)) {
            continue;
        }
        const float dist = diff.length();
        if (!(dist > 0 && dist < range)) {
            continue;
        }
        ofVec3f v;
        if (dist < space) {
            v = divided(-diff * dist, space);
        } else {
            v = divided(divided(other.getLookAtDir() * dist, dist - space), range);
        }
        speed += other.speed;
        heading += v;
        n++;
    }

    // The sunken hook: within 5 it bites. Between 5 and 10 the factor turns negative and the
    // term points away from the hook, which keeps the school circling it.
    if (rod.hooked == nullptr && rod.hookPoint->z < 0) {
        const ofVec3f diff = *rod.hookPoint - p;
        const float dist = diff.length();
        if (dist < kLeash) {
            rod.hooked = &fish;
        }
        if (dist < range) {
            heading += divided(divided(diff * dist, dist - space), range);
            speed += fish.baseSpeed;
            n++;
        }
    }

    // The boat scares fish away, though inside personal space the sign flips.
    {
        const ofVec3f diff = boat.getPosition() - p;
        const float dist = diff.length();
        if (dist < range) {
            heading += divided(divided(-diff * dist, dist - space), range);
            speed += fish.baseSpeed;
            n++;
        }
    }

    // Terrain at or above the fish's depth on a ring of cells around it pushes it off. The cell
    // points come from the unwrapped offsets, so they lie next to the fish wherever it is.
    const int r = static_cast<int>(range / kCellSize);
    const int size = heightMap.size;
    if (r > 0) {
        const float gx = std::trunc(p.x / kCellSize - kMapHalf);
        const float gy = std::trunc(p.y / kCellSize - kMapHalf);
        const int column0 = wrapTruncated(gx, 0, size);
        const int row0 = wrapTruncated(gy, 0, size);
        const float zh = p.z / kHeightScale;
        auto push = [&](int i, int j) {
            const int column = wrapNear(column0 + i, size);
            const float h = heightMap.heights[column + size * wrapNear(row0 + j, size)];
            if (!(h >= zh)) {
                return;
            }
            const ofVec3f k((gx + static_cast<float>(i + kMapHalf)) * kCellSize,
                            (gy + static_cast<float>(j + kMapHalf)) * kCellSize, h * kHeightScale);
            const ofVec3f diff = k - p;
            const float dist = diff.length();
            heading += divided(divided(-diff * dist, dist - space), range);
            speed += fish.baseSpeed;
            n++;
        };
        if (r != ringRadius) {
            buildRing(r);
        }
        if (ringCount >= 0) {
            for (int c = 0; c < ringCount; c++) {
                push(ring[c].i, ring[c].j);
            }
        } else {
            for (int i = -r; i < r; i++) {
                for (int j = -r; j < r; j++) {
                    if (i * i + j * j >= r * r) {
                        push(i, j);
                    }
                }
            }
        }
    }

    // A frame without time moves nothing and leaves the speed as it was; a bite above stands.
    // (Keeping the undivided sum instead would multiply a school's speed by its size at every
    // such frame, so a run of them would send the fish off at speeds without bound.)
    if (rod.lastFrameTime == 0) {
        return;
    }

    fish.speed = divided(speed, static_cast<float>(n));

    // Where the fish stands before its Verlet step: it swims there below, unless it hangs.
    ofVec3f x = p;
    if (rod.hooked == &fish && p.z > 0) {
        // Out of the water it hangs from the line, facing up it.
        fish.lookAt(rod.line[rod.line.size() - 2], kUp);
    } else {
        const ofVec3f average = divided(heading, static_cast<float>(n));
        const float angle = getAngleBetween(dirF, average, kUp);
        const float limit = fish.turnRate * dt;
        float turn = angle;
        if (turn > limit) {
            turn = limit;
        } else if (turn < -limit) {
            turn = -limit;
        }
        fish.pan(turn);
        // Level out towards the swimming depth, then swim on: a per-frame move.
        const ofVec3f d2 = fish.getLookAtDir();
        const ofVec3f q = fish.getPosition();
        fish.lookAt(ofVec3f(q.x + d2.x, q.y + d2.y, kSwimDepth), kUp);
        x = q + fish.getLookAtDir() * fish.speed;
    }

    // Damped Verlet step, with gravity only above the swimming depth. The drag may take away at
    // most the whole displacement: from about 17 frames a second down 300 * dt * dt passes 1,
    // and more than that would throw the fish back further every frame until it flew off.
    const ofVec3f d = x - fish.previousPosition;
    const float k = divided(dt, rod.lastFrameTime);
    const float gravity = x.z > kSwimDepth ? 1.0f : 0.0f;
    const float dt2 = dt * dt;
    float dragRate = 300.0f;
    if (dragRate * dt2 > 1.0f) {
        dragRate = 1.0f / dt2;
    }
    const ofVec3f acc = ofVec3f(0, 0, -400.0f * gravity) - d * dragRate;
    fish.setPosition(x + d * k + acc * dt2);
    fish.previousPosition = x;
}

void Level::draw() {
    // The terrain rises out of the water with the fade.
    environment.setPosition(0, 0, fade * 12.0f - 12.0f);
    environment.setScale(1, 1, fade);

    ofPushStyle();

    const float noise = ofNoise(ofGetElapsedTimef() * 8.0f);
    const int alpha = static_cast<int>((((noise + noise) - 1.0f) * 25.0f + 200.0f) * fade);
    ofSetColor(200, 230, 255, alpha);
    ofSetLineWidth(2);

    const ofRectangle viewport = ofGetCurrentViewport();
    camera.begin(viewport);
    ofEnableAlphaBlending();

    // After begin, so a move shows from the next frame while "world" already has it.
    followCamera();

    Shader::sonar.begin();
    Shader::sonar.setUniformMatrix4f("world", camera.getGlobalTransformMatrix());
    const ofVec3f origin = boat.getPosition();
    Shader::sonar.setUniform3fv("origin", origin.getPtr(), 1);
    Shader::sonar.setUniform1f("range", kSonarRange);
    Shader::sonar.setUniform1f("speed", kSonarSpeed);
    Shader::sonar.setUniform1f("time", levelTime);

    for (Node* node : drawList) {
        node->draw();
    }

    Shader::sonar.end();
    ofDisableAlphaBlending();
    ofDisableBlendMode();
    camera.end();
    ofPopStyle();
}

// The camera keeps still while the followed node stays in the middle half of the view, and jumps
// by half a view when it leaves, so the player is never chased by a sliding picture.
void Level::followCamera() {
    if (followedNode == nullptr) {
        return;
    }
    const ofRectangle viewport = ofGetCurrentViewport();
    const int w = ofGetViewportWidth();
    const int h = ofGetViewportHeight();
    ofVec3f s = camera.worldToScreen(followedNode->getPosition(), viewport);
    s.x = static_cast<float>(w * std::round(s.x / (w * 0.5)) * 0.5);
    s.y = static_cast<float>(h * std::round(s.y / (h * 0.5)) * 0.5);
    const ofVec3f target = camera.screenToWorld(s, viewport);
    camera.lookAt(target, kUp);
}

void Level::onMouseDragged(ofMouseEventArgs& args) {
    if (rod.state != Rod::Idle) {
        return;
    }
    const float dx = static_cast<float>(ofGetMouseX()) - static_cast<float>(ofGetPreviousMouseX());
    const float dy = static_cast<float>(ofGetMouseY()) - static_cast<float>(ofGetPreviousMouseY());
    const float angleX = static_cast<float>(dx * kDragDegreesPerPixel);
    const float angleY = static_cast<float>(dy * kDragDegreesPerPixel);

    // Sideways motion turns the rod about (1, 1, 0), the level axis the camera shows running up
    // and down the screen; motion up and down turns it about (-1, 1, 0), which runs across it.
    const ofVec3f d = rod.line[1] - rod.line[0];
    ofQuaternion q1;
    ofQuaternion q2;
    q1.makeRotate(angleX, ofVec3f(0.5f, 0.5f, 0));
    q2.makeRotate(angleY, ofVec3f(-0.5f, 0.5f, 0));
    ofMatrix4x4 m1;
    ofMatrix4x4 m2;
    m1.makeRotationMatrix(q1);
    m2.makeRotationMatrix(q2);
    ofVec3f v = d * m1;
    v = v * m2;

    // Never below the horizontal: lay it level at full length, where its horizontal part points.
    if (v.z < 0) {
        const float horizontal = std::sqrt(v.x * v.x + v.y * v.y);
        if (horizontal > 0) {
            v = ofVec3f(v.x / horizontal * kRodLength, v.y / horizontal * kRodLength, 0);
        } else {
            v = ofVec3f(v.x, v.y, 0);
        }
    }
    // Only the tip moves; the rod's next update turns the move into the tip's velocity.
    rod.line[1] = rod.line[0] + v;
}

void Level::onMousePressed(ofMouseEventArgs& args) {
    if (rod.state == Rod::PayingOut || rod.state == Rod::LineOut) {
        rod.state = Rod::Reeling;
        Sound::reel.play();
    }
}

// An idle rod with a catch on has just reeled it in, and the next update lands it: a release
// in between (the button held through the reel) must not cast the fish back out.
void Level::onMouseReleased(ofMouseEventArgs& args) {
    if (rod.state == Rod::Reeling) {
        rod.state = Rod::LineOut;
        Sound::reel.stop();
    } else if (rod.state == Rod::Idle && rod.hooked == nullptr) {
        rod.state = Rod::PayingOut;
        Sound::swish.play();
    }
}
