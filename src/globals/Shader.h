/*
 * The four shared shader programs, built before main, loaded by setup.
 */
#pragma once
#include "ofShader.h"

class Shader {
public:
    static void setup();
    static ofShader blurHorizontal;
    static ofShader blurVertical;
    static ofShader crt;
    static ofShader sonar;
};
