#pragma once
#include <string>

// One sound, decoded whole into memory, played on OpenAL Soft. One instance at a time: play()
// restarts it from its beginning. A file that cannot be loaded, or no audio device, leaves the
// player silent (an error naming the file; one warning for the missing device).
class ofSoundPlayer {
public:
    ofSoundPlayer();
    ~ofSoundPlayer();
    ofSoundPlayer(const ofSoundPlayer&) = delete;
    ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

    bool loadSound(const std::string& fileName, bool stream = false);
    void unloadSound();
    void play();
    void stop();                 // nothing when not playing
    void setVolume(float volume);
    void setLoop(bool loop);
    float getVolume() const;
    bool getLoop() const;
    bool isLoaded() const;
    bool getIsPlaying() const;

private:
    unsigned int source;
    unsigned int buffer;
    float volume;
    bool loop;
    bool loaded;
};

// The first load starts the engine (32 voices); the exit path shuts it down, silencing everything.
void ofSoundShutdown();
bool ofSoundEngineRunning();
