#pragma once
#include <string>
#include "ofMatrix4x4.h"
#include "ofVec3f.h"

// A GLSL program. Whatever stages can be read and compiled are linked; a missing stage is done by
// the fixed pipeline. A program with no stage is never used: begin, end and the setters do nothing.
class ofShader {
public:
    ofShader();
    ~ofShader();
    ofShader(const ofShader&) = delete;
    ofShader& operator=(const ofShader&) = delete;

    bool load(const std::string& vertName, const std::string& fragName,
              const std::string& geomName = "");
    bool load(const std::string& baseName);   // baseName + ".vert", baseName + ".frag"
    void unload();
    bool isLoaded() const;

    void begin();
    void end();

    // Set on the program in use; a name the program lacks is ignored, and so is a call while the
    // program is not in use. The const char* forms take literals without building a string.
    void setUniform1f(const char* name, float v);
    void setUniform2f(const char* name, float x, float y);
    void setUniform3f(const char* name, float x, float y, float z);
    void setUniform3fv(const char* name, const float* v, int count = 1);
    void setUniformMatrix4f(const char* name, const ofMatrix4x4& m);
    void setUniform1f(const std::string& name, float v);
    void setUniform2f(const std::string& name, float x, float y);
    void setUniform3f(const std::string& name, float x, float y, float z);
    void setUniform3fv(const std::string& name, const float* v, int count = 1);
    void setUniformMatrix4f(const std::string& name, const ofMatrix4x4& m);
    unsigned int getProgram() const;

private:
    int getUniformLocation(const char* name) const;
    unsigned int compileStage(unsigned int type, const char* stageName, const std::string& file);
    unsigned int program;
    bool inUse;
    int previousProgram;
};
