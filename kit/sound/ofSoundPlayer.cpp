#include "ofSoundPlayer.h"

#include "ofLog.h"
#include "ofOggDecoder.h"
#include "ofSoundEngine.h"
#include "ofUtils.h"

#include <AL/al.h>

ofSoundPlayer::ofSoundPlayer()
    : voice(-1), buffer(0), volume(1.0f), loop(false), loaded(false), previousLoaded(nullptr),
      nextLoaded(nullptr), playCount(0) {}

ofSoundPlayer::~ofSoundPlayer() {
    unloadSound();
}

// The whole file is always decoded into memory: the sounds are short, and a decoded buffer
// never stalls on the disk while it plays. `stream` is accepted for the familiar signature.
bool ofSoundPlayer::loadSound(const std::string& fileName, bool /*stream*/) {
    unloadSound();
    if (ofSoundEngine::isShutDown()) {
        return false;
    }
    // The file is checked even without a device, so a bad asset is reported on every machine.
    ofDecodedSound sound;
    std::string error;
    if (!ofOggDecoder::decodeFile(ofToDataPath(fileName), sound, error)) {
        ofLogError("ofSoundPlayer", "could not load \"" + fileName + "\": " + error);
        return false;
    }
    if (!ofSoundEngine::start()) {
        return false;
    }
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        ofLogError("ofSoundPlayer", "could not load \"" + fileName + "\": no buffer to hold it");
        return false;
    }
    ALenum format = sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(id, format, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(sound.samples[0])),
                 sound.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        ofLogError("ofSoundPlayer", "could not load \"" + fileName + "\": the device refused it");
        return false;
    }
    buffer = id;
    loaded = true;
    ofSoundEngine::addPlayer(this);
    return true;
}

void ofSoundPlayer::unloadSound() {
    if (!loaded) {
        return;
    }
    ofSoundEngine::releaseVoice(this, voice);
    ofSoundEngine::removePlayer(this);
    alDeleteBuffers(1, &buffer);
    forget();
}

void ofSoundPlayer::forget() {
    voice = -1;
    buffer = 0;
    loaded = false;
    previousLoaded = nullptr;
    nextLoaded = nullptr;
}

void ofSoundPlayer::play() {
    ++playCount;
    if (!loaded) {
        return;
    }
    // The voice comes back stopped and empty, so the sound starts from its beginning and an
    // earlier playback of this player is cut off.
    voice = ofSoundEngine::acquireVoice(this);
    if (voice < 0) {
        return;
    }
    ALuint source = ofSoundEngine::voiceSource(voice);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, volume);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void ofSoundPlayer::stop() {
    if (loaded && ofSoundEngine::ownsVoice(this, voice)) {
        alSourceStop(ofSoundEngine::voiceSource(voice));
    }
}

void ofSoundPlayer::setVolume(float newVolume) {
    volume = newVolume > 0.0f ? newVolume : 0.0f;
    if (loaded && ofSoundEngine::ownsVoice(this, voice)) {
        alSourcef(ofSoundEngine::voiceSource(voice), AL_GAIN, volume);
    }
}

void ofSoundPlayer::setLoop(bool shouldLoop) {
    loop = shouldLoop;
    if (loaded && ofSoundEngine::ownsVoice(this, voice)) {
        alSourcei(ofSoundEngine::voiceSource(voice), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

float ofSoundPlayer::getVolume() const {
    return volume;
}

bool ofSoundPlayer::getLoop() const {
    return loop;
}

bool ofSoundPlayer::isLoaded() const {
    return loaded;
}

bool ofSoundPlayer::getIsPlaying() const {
    if (!loaded || !ofSoundEngine::ownsVoice(this, voice)) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(ofSoundEngine::voiceSource(voice), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void ofSoundShutdown() {
    ofSoundEngine::shutdown();
}

bool ofSoundEngineRunning() {
    return ofSoundEngine::isRunning();
}

int ofSoundPlayer::getPlayCount() const { return playCount; }
