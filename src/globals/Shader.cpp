#include "Shader.h"

// The shared resources are built before main in one fixed order, whatever order the linker
// happens to put their files in: the tweener (1000), the shaders, the font, the frame buffers, the
// sounds, then the scene-finished event; so at exit they go in the reverse order, the event first.
ofShader Shader::blurHorizontal __attribute__((init_priority(1001)));
ofShader Shader::blurVertical __attribute__((init_priority(1001)));
ofShader Shader::crt __attribute__((init_priority(1001)));
ofShader Shader::sonar __attribute__((init_priority(1001)));

// A file that cannot be read or compiled only drops its stage; a program left with no stage is
// never put in use, so the draws it would shade fall back to the fixed pipeline.
void Shader::setup() {
    blurHorizontal.load("blurHorizontal.vert", "blur.frag", "");
    blurVertical.load("blurVertical.vert", "blur.frag", "");
    crt.load("crt");
    sonar.load("sonar");
}
