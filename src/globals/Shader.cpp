#include "Shader.h"

ofShader Shader::blurHorizontal;
ofShader Shader::blurVertical;
ofShader Shader::crt;
ofShader Shader::sonar;

// A file that cannot be read or compiled only drops its stage; a program left with no stage is
// never put in use, so the draws it would shade fall back to the fixed pipeline.
void Shader::setup() {
    blurHorizontal.load("blurHorizontal.vert", "blur.frag", "");
    blurVertical.load("blurVertical.vert", "blur.frag", "");
    crt.load("crt");
    sonar.load("sonar");
}
