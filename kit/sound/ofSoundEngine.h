#pragma once

class ofSoundPlayer;

// The one OpenAL device and context behind every sound player, and its 32 voices. Players take
// a voice when they play; when every voice is busy the one that started longest ago is taken
// over. All state is plain data with static storage, so it needs no construction and no
// destruction, whatever order the static players of the program are built and torn down in.
class ofSoundEngine {
public:
    static constexpr int maxVoices = 32;

    // Opens the device on the first call. False when there is no device (one warning, ever)
    // or after shutdown.
    static bool start();
    static bool isRunning();
    static bool isShutDown();
    // Silences everything, releases every player's sound and closes the device for good.
    static void shutdown();

    // Loaded players are kept in a list so that shutdown can release their buffers.
    static void addPlayer(ofSoundPlayer* player);
    static void removePlayer(ofSoundPlayer* player);

    // The voice to play `player` on: its own if it still holds one, else a free one, else the
    // oldest. Returns -1 when the engine is not running.
    static int acquireVoice(ofSoundPlayer* player);
    // True while voice `voice` still belongs to `player` (a later play may have taken it).
    static bool ownsVoice(const ofSoundPlayer* player, int voice);
    static void releaseVoice(const ofSoundPlayer* player, int voice);
    static unsigned int voiceSource(int voice);
};
