/*
 * One shared font, built before main and loaded by setup.
 */
#pragma once
#include "ofTrueTypeFont.h"

class Font {
public:
    static void setup();
    static ofTrueTypeFont hyperspace;
};
