#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "ofLog.h"
#include "ofSoundPlayer.h"
#include "support/OggWriter.h"
#include "support/WaveRecorder.h"

// Every test here listens: OpenAL Soft records into a WAV file in real time, and the checks
// read the recording back. Times in the recording are measured from the onset of the test's own
// sound, since the engine's start and its mixing latency are not known to the millisecond.

namespace {

const int rate = 22050;
const double audible = 0.01;   // silence records as exact zeros

std::vector<float> sine(double seconds, double frequency, double amplitude) {
    std::vector<float> out(size_t(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = float(amplitude * std::sin(2.0 * M_PI * frequency * double(i) / rate));
    }
    return out;
}

std::vector<float> noise(double seconds, double rms) {
    std::vector<float> out(size_t(seconds * rate));
    unsigned state = 2024;
    const double amplitude = rms * std::sqrt(3.0);   // uniform noise
    for (float& s : out) {
        state = state * 1664525u + 1013904223u;
        s = float(amplitude * (double(state >> 8) / double(1u << 24) * 2.0 - 1.0));
    }
    return out;
}

std::vector<float> join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Sleeps overshoot on a busy machine, so what the recording is held against is the time that
// really passed between two calls.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The mixer starts and stops sounds on its block boundaries, 23 ms apart, and may run a block
// late on a busy machine.
const double blockSlack = 0.05;

// The file is written in blocks of a few milliseconds, and some are held in its buffer.
const double flushMargin = 0.15;

// One recorder and one set of fixtures for the whole process, however many suites use them:
// OpenAL Soft reads its configuration once, so the recording cannot move to another file.
struct SoundFixtures {
    SoundFixtures() {
        recorder.install();
        char pattern[] = "/tmp/sound-fixtures-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            directory = pattern;
        }
    }
    ~SoundFixtures() {
        ofSoundShutdown();   // as the game does on its way out
        for (const char* name : {"tone.ogg", "head.ogg", "beep.ogg", "bad.ogg", "nodevice.conf"}) {
            std::remove((directory + "/" + name).c_str());
        }
        rmdir(directory.c_str());
    }
    WaveRecorder recorder;
    std::string directory;
};

// Destroyed at exit, also by the death tests' children, which leave through exit().
std::unique_ptr<SoundFixtures> sound;

WaveRecorder& recorder() {
    return sound->recorder;
}

std::string fixture(const std::string& name) {
    return sound->directory + "/" + name;
}

}  // namespace

class ofSoundPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (sound) {
            return;
        }
        sound = std::make_unique<SoundFixtures>();
        ASSERT_FALSE(sound->directory.empty());
        // A steady tone; a loud head over a quiet noise body, to tell a restart from a second
        // instance; a beep and a gap, to count repeats.
        ASSERT_TRUE(OggWriter::write(fixture("tone.ogg"), sine(0.3, 440.0, 0.5), 1, rate));
        ASSERT_TRUE(OggWriter::write(fixture("head.ogg"),
                                     join(sine(0.1, 880.0, 0.6), noise(0.3, 0.1)), 1, rate));
        ASSERT_TRUE(OggWriter::write(fixture("beep.ogg"),
                                     join(sine(0.1, 660.0, 0.5), sine(0.1, 0.0, 0.0)), 1, rate));
    }

    // Where the recording stands now: the test's sounds come after it.
    static double mark() {
        return recorder().read().seconds();
    }
};

TEST_F(ofSoundPlayerTest, PlayedSoundIsRecordedAndEnds) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(fixture("tone.ogg")));
    EXPECT_TRUE(ofSoundEngineRunning());
    double from = mark();
    player.play();
    EXPECT_TRUE(player.getIsPlaying());
    wait(0.3 + 0.2 + flushMargin);
    EXPECT_FALSE(player.getIsPlaying());

    WaveRecording rec = recorder().read();
    double onset = rec.firstAbove(from, audible);
    ASSERT_GE(onset, 0.0) << "nothing recorded";
    EXPECT_GT(rec.rms(onset + 0.05, onset + 0.25), 0.15);
    EXPECT_NEAR(rec.lastAbove(onset, audible) - onset, 0.3, 0.02);
}

TEST_F(ofSoundPlayerTest, PlayRestartsFromTheBeginningWithOneInstance) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(fixture("head.ogg")));
    double from = mark();
    player.play();
    double firstPlay = now();
    wait(0.2);
    player.play();
    double between = now() - firstPlay;
    wait(0.4 + flushMargin);

    WaveRecording rec = recorder().read();
    double onset = rec.firstAbove(from, audible);
    ASSERT_GE(onset, 0.0) << "nothing recorded";
    double loud = rec.rms(onset + 0.02, onset + 0.08);
    // The body is measured before the earliest the restart can come.
    double quiet = rec.rms(onset + 0.11, onset + 0.16);
    ASSERT_GT(loud, 3.0 * quiet) << rec.envelope(onset, onset + 0.7);
    // The loud head sounds again where the second play began ...
    double restart = rec.firstAbove(onset + 0.12, loud * std::sqrt(2.0) * 0.75);
    ASSERT_GT(restart, 0.0) << "the head did not sound again";
    EXPECT_NEAR(restart - onset, between, blockSlack);
    EXPECT_NEAR(rec.rms(restart + 0.02, restart + 0.08), loud, 0.15 * loud);
    // ... over the body of one instance, not two (two would be 1.41 times as loud) ...
    EXPECT_LT(rec.rms(restart + 0.11, restart + 0.19), 1.2 * quiet);
    // ... and the sound ends a whole length after the restart.
    EXPECT_NEAR(rec.lastAbove(restart, audible) - restart, 0.4, 0.02);
}

TEST_F(ofSoundPlayerTest, LoopingRepeatsUntilStopped) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(fixture("beep.ogg")));
    player.setLoop(true);
    EXPECT_TRUE(player.getLoop());
    double from = mark();
    player.play();
    double played = now();
    wait(0.7);
    EXPECT_TRUE(player.getIsPlaying());
    player.stop();
    double stoppedAfter = now() - played;
    EXPECT_FALSE(player.getIsPlaying());
    wait(0.2 + flushMargin);

    WaveRecording rec = recorder().read();
    double onset = rec.firstAbove(from, audible);
    ASSERT_GE(onset, 0.0) << "nothing recorded";
    double beep = rec.rms(onset + 0.02, onset + 0.08);
    ASSERT_GT(beep, 0.15);
    // Every beep that began before the stop was heard in full, with its gap after it ...
    int beeps = 0;
    for (int k = 1; 0.2 * k + 0.2 < stoppedAfter - blockSlack; ++k, ++beeps) {
        double start = onset + 0.2 * k;
        EXPECT_NEAR(rec.rms(start + 0.02, start + 0.08), beep, 0.1 * beep) << "beep " << k;
        EXPECT_LT(rec.rms(start + 0.12, start + 0.18), 0.02 * beep) << "gap " << k;
    }
    EXPECT_GE(beeps, 2);
    // ... and nothing after the stop (the last sound may be a beep before a gap).
    double last = rec.lastAbove(onset, audible) - onset;
    EXPECT_GT(last, stoppedAfter - 0.1 - blockSlack);
    EXPECT_LT(last, stoppedAfter + blockSlack);
}

TEST_F(ofSoundPlayerTest, VolumeScalesTheAmplitudeFromTheStart) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(fixture("tone.ogg")));
    EXPECT_EQ(player.getVolume(), 1.0f);
    // The first 40 ms after the onset show whether the volume held from the start.
    double levels[2];
    const float volumes[2] = {1.0f, 0.25f};
    for (int i = 0; i < 2; ++i) {
        player.setVolume(volumes[i]);
        double from = mark();
        player.play();
        wait(0.3 + 0.1 + flushMargin);
        WaveRecording rec = recorder().read();
        double onset = rec.firstAbove(from, 0.001);
        ASSERT_GE(onset, 0.0) << "nothing recorded at volume " << volumes[i];
        levels[i] = rec.rms(onset, onset + 0.04);
    }
    ASSERT_GT(levels[0], 0.1);
    EXPECT_NEAR(levels[1] / levels[0], 0.25, 0.02);
}

TEST_F(ofSoundPlayerTest, StopCutsOffAPlayingSound) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(fixture("head.ogg")));
    double from = mark();
    player.play();
    double played = now();
    wait(0.15);
    player.stop();
    double stoppedAfter = now() - played;
    EXPECT_FALSE(player.getIsPlaying());
    wait(0.4 + flushMargin);

    WaveRecording rec = recorder().read();
    double onset = rec.firstAbove(from, audible);
    ASSERT_GE(onset, 0.0) << "nothing recorded";
    ASSERT_LT(stoppedAfter, 0.35) << "too slow a machine to stop within the sound";
    EXPECT_NEAR(rec.lastAbove(onset, audible) - onset, stoppedAfter, blockSlack);
}

TEST_F(ofSoundPlayerTest, StopWhenNotPlayingDoesNothing) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(fixture("tone.ogg")));
    double from = mark();
    player.stop();                       // never played
    wait(0.1 + flushMargin);
    EXPECT_LT(recorder().read().firstAbove(from, audible), 0.0);

    player.play();
    wait(0.3 + flushMargin);
    player.stop();                       // played to its end
    from = mark();
    player.play();                       // and it still plays in full
    wait(0.3 + 0.1 + flushMargin);
    WaveRecording rec = recorder().read();
    double onset = rec.firstAbove(from, audible);
    ASSERT_GE(onset, 0.0) << "nothing recorded after the stops";
    EXPECT_NEAR(rec.lastAbove(onset, audible) - onset, 0.3, 0.02);
}

TEST_F(ofSoundPlayerTest, AtMostThirtyTwoSoundsPlayAtOnce) {
    std::vector<std::unique_ptr<ofSoundPlayer>> players;
    for (int i = 0; i < 33; ++i) {
        players.push_back(std::make_unique<ofSoundPlayer>());
        ASSERT_TRUE(players.back()->loadSound(fixture("beep.ogg")));
        players.back()->setVolume(0.0f);   // heard or not, they hold their voices
        players.back()->setLoop(true);
        players.back()->play();
    }
    int playing = 0;
    for (const auto& p : players) {
        playing += p->getIsPlaying() ? 1 : 0;
    }
    EXPECT_EQ(playing, 32);
    // The newest sound took the voice of the one that started first ...
    EXPECT_FALSE(players[0]->getIsPlaying());
    EXPECT_TRUE(players[32]->getIsPlaying());
    // ... whose stop no longer reaches it.
    players[0]->stop();
    EXPECT_TRUE(players[32]->getIsPlaying());
    // Playing it again takes over the oldest remaining.
    players[0]->play();
    EXPECT_TRUE(players[0]->getIsPlaying());
    EXPECT_FALSE(players[1]->getIsPlaying());
}

struct BadFile {
    const char* name;
    // Makes the file at the path, or leaves it missing.
    void (*make)(const std::string& path);
};

void leaveMissing(const std::string& path) {
    std::remove(path.c_str());
}

void writeEmpty(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::trunc);
}

void writeGarbage(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 3000; ++i) {
        out.put(char((i * 7919) >> 3));
    }
}

void writeTruncated(const std::string& path) {
    std::vector<unsigned char> bytes = OggWriter::encode(sine(0.5, 440.0, 0.5), 1, rate);
    bytes.resize(bytes.size() / 2);
    OggWriter::writeBytes(path, bytes);
}

// A second of silence claiming a rate no device plays, which the player would have resampled.
void writeRateAboveDevices(const std::string& path) {
    OggWriter::writeBytes(path, OggWriter::silence(2, 384000, 384000));
}

class ofSoundPlayerBadFileTest : public ofSoundPlayerTest,
                                 public ::testing::WithParamInterface<BadFile> {};

TEST_P(ofSoundPlayerBadFileTest, IsSilentWithAnErrorNamingTheFile) {
    ofSoundPlayer good;
    ASSERT_TRUE(good.loadSound(fixture("tone.ogg")));
    GetParam().make(fixture("bad.ogg"));
    ofSoundPlayer bad;
    int errors = ofGetLogCount(OF_LOG_ERROR);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bad.loadSound(fixture("bad.ogg")));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), errors + 1);
    EXPECT_NE(log.find("bad.ogg"), std::string::npos) << log;
    EXPECT_FALSE(bad.isLoaded());

    double from = mark();
    bad.setVolume(1.0f);
    bad.setLoop(true);
    bad.play();
    EXPECT_FALSE(bad.getIsPlaying());
    bad.stop();
    wait(0.1 + flushMargin);
    EXPECT_LT(recorder().read().firstAbove(from, audible), 0.0) << "the bad file made a sound";
    // The other sounds are unaffected.
    from = mark();
    good.play();
    wait(0.3 + 0.1 + flushMargin);
    EXPECT_GE(recorder().read().firstAbove(from, audible), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Files, ofSoundPlayerBadFileTest,
                         ::testing::Values(BadFile{"missing", leaveMissing},
                                           BadFile{"empty", writeEmpty},
                                           BadFile{"garbage", writeGarbage},
                                           BadFile{"truncated", writeTruncated},
                                           BadFile{"rateAboveDevices", writeRateAboveDevices}),
                         [](const ::testing::TestParamInfo<BadFile>& file) {
                             return std::string(file.param.name);
                         });

// Each of these runs in a fresh process of its own: the engine starts once per process and a
// shutdown is final.
class ofSoundEngineLifeTest : public ofSoundPlayerTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

// Run in the death tests' children.
void shutDownWhilePlaying() {
    // Destroyed at exit, after the shutdown, as the game's own players are.
    static ofSoundPlayer drips;
    check(drips.loadSound(fixture("beep.ogg")), "load");
    drips.setLoop(true);
    drips.play();
    wait(0.3);
    ofSoundShutdown();
    check(!ofSoundEngineRunning(), "engine stopped");
    check(!drips.isLoaded() && !drips.getIsPlaying(), "player released");
    // The device is closed: the recording is finished, and the loop is in it.
    WaveRecording rec = recorder().read();
    check(rec.finished, "recording finished");
    check(rec.firstAbove(0.0, audible) >= 0.0, "loop recorded");
    drips.play();
    drips.setVolume(0.5f);
    drips.setLoop(false);
    drips.stop();
    check(!drips.getIsPlaying(), "silent after shutdown");
    check(!drips.loadSound(fixture("tone.ogg")), "no load after shutdown");
    ofSoundShutdown();
    std::exit(failures == 0 ? 0 : 1);
}

void loadWithoutDevice() {
    std::string conf = fixture("nodevice.conf");
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\n"
                           "file = /nonexistent-directory/recording.wav\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    int warnings = ofGetLogCount(OF_LOG_WARNING);
    int errors = ofGetLogCount(OF_LOG_ERROR);
    ofSoundPlayer first;
    ofSoundPlayer second;
    ofSoundPlayer missing;
    check(!first.loadSound(fixture("tone.ogg")), "first load fails");
    check(!second.loadSound(fixture("beep.ogg")), "second load fails");
    // A bad file is still named, device or not.
    check(!missing.loadSound(fixture("missing.ogg")), "missing file");
    check(ofGetLogCount(OF_LOG_WARNING) == warnings + 1, "exactly one warning");
    check(ofGetLogCount(OF_LOG_ERROR) == errors + 1, "one error for the missing file");
    check(!ofSoundEngineRunning(), "no engine");
    first.play();
    first.stop();
    check(!first.getIsPlaying(), "silent");
    std::exit(failures == 0 ? 0 : 1);
}

}  // namespace

TEST_F(ofSoundEngineLifeTest, ShutdownSilencesAndLaterCallsDoNothing) {
    EXPECT_EXIT(shutDownWhilePlaying(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ofSoundEngineLifeTest, NoDeviceLeavesEverySoundSilentWithOneWarning) {
    EXPECT_EXIT(loadWithoutDevice(), ::testing::ExitedWithCode(0), "");
}
