#include "Sound.h"

ofSoundPlayer Sound::cursor;
ofSoundPlayer Sound::drips;
ofSoundPlayer Sound::reel;
ofSoundPlayer Sound::sonar;
ofSoundPlayer Sound::swish;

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
