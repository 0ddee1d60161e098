/*
 * Runs the single OpenAL device behind every sound player from one static state. start() opens the
 * device and creates up to maxVoices sources. acquireVoice lends a source to a player and stamps
 * it with a rising play count, and ownsVoice lets a player confirm that a later play has not taken
 * it. Loaded players form a doubly linked list through their own fields, so shutdown() can free
 * every buffer before it closes the device. Once a start has failed or shutdown has run, start()
 * refuses.
 */
#include "ofSoundEngine.h"

#include "ofLog.h"
#include "ofSoundPlayer.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace {

struct Voice {
    ALuint source;
    const ofSoundPlayer* owner;
    unsigned long long startedAt;   // play count when it was taken; the smallest is the oldest
};

// Zero-initialised and trivially destructible: valid before any constructor runs and after
// every destructor has run.
struct EngineState {
    ALCdevice* device;
    ALCcontext* context;
    // Only the first voiceCount entries hold sources.
    Voice voices[ofSoundEngine::maxVoices];
    int voiceCount;
    // Raised on each acquire and copied into startedAt, so a later play always has a larger stamp.
    unsigned long long plays;
    // Head of the loaded players, linked through their previousLoaded and nextLoaded fields.
    ofSoundPlayer* firstPlayer;
    bool running;
    bool failed;     // no device: tried once, warned once, silent from then on
    // Set by shutdown() and never cleared.
    bool shutDown;
};

EngineState engine;

void closeDevice() {
    // The context is made not current before it is destroyed; either pointer may still be null if
    // start() failed part way.
    alcMakeContextCurrent(nullptr);
    if (engine.context != nullptr) {
        alcDestroyContext(engine.context);
    }
    if (engine.device != nullptr) {
        alcCloseDevice(engine.device);
    }
    engine.context = nullptr;
    engine.device = nullptr;
}

// Returns false so start() can return it directly; setting failed makes every later start() refuse
// at once, so the warning appears once.
bool fail(const std::string& why) {
    closeDevice();
    engine.failed = true;
    ofLogWarning("ofSoundPlayer", why + "; every sound stays silent");
    return false;
}

bool isPlaying(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Detaching buffer 0 after the stop leaves the source holding no player's buffer.
void silence(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
}

}  // namespace

bool ofSoundEngine::start() {
    if (engine.running) {
        return true;
    }
    if (engine.failed || engine.shutDown) {
        return false;
    }
    engine.device = alcOpenDevice(nullptr);
    if (engine.device == nullptr) {
        return fail("no audio device could be opened");
    }
    engine.context = alcCreateContext(engine.device, nullptr);
    if (engine.context == nullptr || alcMakeContextCurrent(engine.context) == ALC_FALSE) {
        return fail("the audio device could not be set up");
    }
    // Clears any earlier error, so the check after each alGenSources sees only that call.
    alGetError();
    for (int i = 0; i < maxVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            // Running out of sources ends the loop; the voices made so far are kept.
            break;
        }
        // Every sound is heard as it is, wherever the listener is.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        engine.voices[i] = Voice{source, nullptr, 0};
        engine.voiceCount = i + 1;
    }
    if (engine.voiceCount == 0) {
        return fail("the audio device offers no voices");
    }
    engine.running = true;
    return true;
}

bool ofSoundEngine::isRunning() {
    return engine.running;
}

bool ofSoundEngine::isShutDown() {
    return engine.shutDown;
}

void ofSoundEngine::shutdown() {
    if (engine.shutDown) {
        return;
    }
    engine.shutDown = true;
    // With no device there is nothing to free, but shutDown is still set.
    if (!engine.running) {
        return;
    }
    for (int i = 0; i < engine.voiceCount; ++i) {
        silence(engine.voices[i]);
        alDeleteSources(1, &engine.voices[i].source);
        engine.voices[i] = Voice{0, nullptr, 0};
    }
    engine.voiceCount = 0;
    // The players outlive the engine; they are left unloaded, so nothing they do later
    // reaches the closed device.
    for (ofSoundPlayer* p = engine.firstPlayer; p != nullptr;) {
        // Read before forget() clears the player's links.
        ofSoundPlayer* next = p->nextLoaded;
        alDeleteBuffers(1, &p->buffer);
        p->forget();
        p = next;
    }
    engine.firstPlayer = nullptr;
    closeDevice();
    engine.running = false;
}

void ofSoundEngine::addPlayer(ofSoundPlayer* player) {
    player->previousLoaded = nullptr;
    player->nextLoaded = engine.firstPlayer;
    if (engine.firstPlayer != nullptr) {
        engine.firstPlayer->previousLoaded = player;
    }
    engine.firstPlayer = player;
}

void ofSoundEngine::removePlayer(ofSoundPlayer* player) {
    if (player->previousLoaded != nullptr) {
        player->previousLoaded->nextLoaded = player->nextLoaded;
    } else if (engine.firstPlayer == player) {
        engine.firstPlayer = player->nextLoaded;
    }
    if (player->nextLoaded != nullptr) {
        player->nextLoaded->previousLoaded = player->previousLoaded;
    }
    player->previousLoaded = nullptr;
    player->nextLoaded = nullptr;
}

int ofSoundEngine::acquireVoice(ofSoundPlayer* player) {
    if (!engine.running) {
        return -1;
    }
    int chosen = -1;
    // The player's own voice comes first, so a replay restarts it instead of taking a second
    // voice.
    for (int i = 0; i < engine.voiceCount && chosen < 0; ++i) {
        if (engine.voices[i].owner == player) {
            chosen = i;
        }
    }
    for (int i = 0; i < engine.voiceCount && chosen < 0; ++i) {
        if (engine.voices[i].owner == nullptr || !isPlaying(engine.voices[i].source)) {
            chosen = i;
        }
    }
    // Every voice is busy, so the smallest startedAt is taken: of voices stamped 5, 3 and 9, the
    // one stamped 3 is chosen.
    if (chosen < 0) {
        chosen = 0;
        for (int i = 1; i < engine.voiceCount; ++i) {
            if (engine.voices[i].startedAt < engine.voices[chosen].startedAt) {
                chosen = i;
            }
        }
    }
    Voice& voice = engine.voices[chosen];
    silence(voice);
    // With the new owner in place, the previous owner's ownsVoice turns false.
    voice.owner = player;
    voice.startedAt = ++engine.plays;
    return chosen;
}

bool ofSoundEngine::ownsVoice(const ofSoundPlayer* player, int voice) {
    return engine.running && voice >= 0 && voice < engine.voiceCount &&
           engine.voices[voice].owner == player;
}

void ofSoundEngine::releaseVoice(const ofSoundPlayer* player, int voice) {
    if (ownsVoice(player, voice)) {
        silence(engine.voices[voice]);
        engine.voices[voice].owner = nullptr;
    }
}

unsigned int ofSoundEngine::voiceSource(int voice) {
    // Expects an index that acquireVoice returned or ownsVoice confirmed; the index is not
    // checked.
    return engine.voices[voice].source;
}
