/*
 * Five shared sound players, built before main; setup decodes and configures each.
 */
#pragma once
#include "ofSoundPlayer.h"

class Sound {
public:
    static void setup();
    static ofSoundPlayer cursor;
    static ofSoundPlayer drips;
    static ofSoundPlayer reel;
    static ofSoundPlayer sonar;
    static ofSoundPlayer swish;
};
