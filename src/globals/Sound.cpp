#include "Sound.h"

// After the frame buffers (1003), before the scene-finished event (1005): see Shader.cpp.
ofSoundPlayer Sound::cursor __attribute__((init_priority(1004)));
ofSoundPlayer Sound::drips __attribute__((init_priority(1004)));
ofSoundPlayer Sound::reel __attribute__((init_priority(1004)));
ofSoundPlayer Sound::sonar __attribute__((init_priority(1004)));
ofSoundPlayer Sound::swish __attribute__((init_priority(1004)));

// Every sound is decoded whole up front; looping is set before the first play so the ambient
// and the reel loop from their start.
void Sound::setup() {
    cursor.loadSound("cursor.ogg", false);
    cursor.setVolume(0.25f);
    drips.loadSound("drips.ogg", false);
    drips.setLoop(true);
    reel.loadSound("reel.ogg", false);
    reel.setLoop(true);
    sonar.loadSound("sonar.ogg", false);
    sonar.setVolume(0.25f);
    swish.loadSound("swish.ogg", false);
}
