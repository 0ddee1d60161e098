#pragma once
#include <string>

class ofSoundEngine;

// One sound, decoded whole into memory, played on OpenAL Soft. One instance at a time: play()
// restarts it from its beginning. A file that cannot be loaded, or no audio device, leaves the
// player silent (an error naming the file; one warning for the missing device). Volume and
// looping set before play() apply from its start, and at once to a sound that is playing.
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
    // How many times play() has been called, heard or not (no device, nothing loaded): lets
    // tests count the game's plays of a sound without a sound card.
    int getPlayCount() const;

private:
    friend class ofSoundEngine;
    void forget();               // the engine has shut down and taken the buffer with it

    int voice;                   // the engine's voice last taken by play(), or -1
    unsigned int buffer;
    float volume;
    bool loop;
    bool loaded;
    ofSoundPlayer* previousLoaded;   // the engine's list of loaded players
    ofSoundPlayer* nextLoaded;
    int playCount;
};

// The first load starts the engine (32 voices); the exit path shuts it down, silencing everything.
// After shutdown every player is unloaded for good: its calls do nothing and loads fail.
void ofSoundShutdown();
bool ofSoundEngineRunning();
