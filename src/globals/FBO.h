#pragma once
#include "ofFbo.h"

class FBO {
public:
    static void setup();
    // Keeps a blurred, slowly fading copy of the scene image in the blur buffer's colour buffer 2.
    static void generateBlur(int passes);
    static ofFbo blur;
    static ofFbo scene;
};
