// A frame time can be anything the clock gives: nothing at all (two frames in the same
// microsecond), a microsecond, a long hitch when the machine stalls, or a mix of them. Whatever
// the sequence, a level played through every state of the rod keeps every position of the boat,
// the rod and the fish a finite number, checked after each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "ofEvents.h"
#include "src/scenes/LevelFixture.h"

namespace {

struct Sequence {
    const char* name;
    std::vector<double> pattern;   // the frame times, repeated
    int frames;
};

const double kSixtieth = 1.0 / 60;

std::vector<double> spikes() {
    std::vector<double> times(120, kSixtieth);
    times[7] = 1e-6;
    times[13] = 0;
    times[20] = 0.5;
    times[21] = 1e-6;
    times[40] = 0.5;
    times[41] = 0.5;
    times[66] = 0;
    times[67] = 0.5;
    times[97] = 2.0;
    return times;
}

// A debugger pause or a machine asleep: half a minute in one frame.
std::vector<double> longStall() {
    std::vector<double> times(300, kSixtieth);
    times[150] = 30.0;
    return times;
}

// Four seconds' worth of frames without time, then four seconds of ordinary ones.
std::vector<double> nothingThenSixtieths() {
    std::vector<double> times(480, kSixtieth);
    std::fill(times.begin(), times.begin() + 240, 0.0);
    return times;
}

void PrintTo(const Sequence& sequence, std::ostream* os) { *os << sequence.name; }

const Sequence kSequences[] = {
    {"NothingThenSixtieths", nothingThenSixtieths(), 960},
    {"NothingBetweenEveryFrame", {0, kSixtieth}, 1000},
    {"MicrosecondThenHalfSecond", {1e-6, 0.5}, 400},
    {"HalfSecondThenMicroseconds", {0.5, 1e-6, 1e-6, 1e-6}, 600},
    {"SpikesInPlay", spikes(), 1200},
    {"OneLongStall", longStall(), 700},
};

class FrameTimeExtremes : public LevelFixture, public ::testing::WithParamInterface<Sequence> {
protected:
    // Every rod state in turn, by frame count so that each sequence meets them all: steering,
    // aiming, the cast, reeling and letting go, a fish on the hook and reeled in.
    void act(int frameIndex) {
        switch (frameIndex) {
        case 0:
            ofNotifyKeyPressed('w');
            ofNotifyKeyPressed('a');
            break;
        case 30:
            ofNotifyMousePressed(200, 200, 0);
            break;
        case 31: case 32: case 33:
            ofNotifyMouseDragged(200 + 20 * (frameIndex - 30), 200 - 10 * (frameIndex - 30), 0);
            break;
        case 60:
            ofNotifyMouseReleased(260, 170, 0);   // cast
            break;
        case 200:
            ofNotifyMousePressed(260, 170, 0);    // reel
            break;
        case 260:
            ofNotifyMouseReleased(260, 170, 0);
            break;
        case 300:
            ofNotifyKeyReleased('w');
            ofNotifyKeyReleased('a');
            hookAFish();
            break;
        case 320:
            ofNotifyMousePressed(260, 170, 0);    // reel the fish in, to the end
            break;
        default:
            break;
        }
    }

    // Wherever the hook is, a fish is put on it, so the hooked paths run at every frame time.
    void hookAFish() {
        if (level.rod.hooked != nullptr) {
            return;
        }
        Fish& fish = fishAt(0);
        fish.setPosition(*level.rod.hookPoint);
        fish.previousPosition = *level.rod.hookPoint;
        level.rod.hooked = &fish;
    }

    // The first thing found not finite, or "".
    std::string firstNonFinite() {
        if (!finite(level.boat.getPosition())) return "the boat's position";
        if (!finite(level.boat.velocity)) return "the boat's velocity";
        for (size_t i = 0; i < level.rod.line.size(); i++) {
            if (!finite(level.rod.line[i])) return "rod point " + std::to_string(i);
            if (!finite(level.rod.previousLine[i])) return "rod point " + std::to_string(i) + " before";
        }
        int index = 0;
        for (const Fish& fish : level.fishes) {
            if (!finite(fish.getPosition())) return "fish " + std::to_string(index);
            if (!finite(fish.previousPosition)) return "fish " + std::to_string(index) + " before";
            index++;
        }
        return "";
    }
};

TEST_P(FrameTimeExtremes, KeepEveryPositionFinite) {
    const Sequence& sequence = GetParam();
    beginPlaying();
    int deepest = Rod::Idle;
    for (int i = 0; i < sequence.frames; i++) {
        act(i);
        const double dt = sequence.pattern[i % sequence.pattern.size()];
        frame(dt);
        if (level.rod.state > deepest) deepest = level.rod.state;
        const std::string bad = firstNonFinite();
        ASSERT_EQ(bad, "") << "after frame " << i << " (" << dt << " s), rod state "
                           << level.rod.state << ", level state " << level.state;
    }
    ofResetInputState();
    // Sequences with time in them reach reeling; one without moves nothing and proves little.
    EXPECT_EQ(deepest, static_cast<int>(Rod::Reeling));
    EXPECT_NE(level.rod.hooked, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sequences, FrameTimeExtremes, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
