/*
 * Builds a GL shader program from up to three stage files and brackets its use. load compiles each
 * named stage, links whatever compiled and keeps the program only if linking succeeds. Every
 * failure is logged and leaves the object with no program. begin saves the active program and
 * installs this one, and end restores the saved one. The uniform setters act only between begin
 * and end, because they write to the program in use.
 */
#include "ofShader.h"

#include <GL/glew.h>
#include <fstream>
#include <iterator>
#include <vector>

#include "ofLog.h"
#include "ofUtils.h"

namespace {

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file still counts as read; compileStage rejects it separately.
    return !in.bad();
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null, so 0 or 1 means there is no log text.
    if (length <= 1) return std::string();
    std::vector<char> text((size_t)length);
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    // Building from the pointer stops at the null GL writes.
    return std::string(text.data());
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return std::string();
    std::vector<char> text((size_t)length);
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return std::string(text.data());
}

}  // namespace

ofShader::ofShader() : program(0), inUse(false), previousProgram(0) {}

ofShader::~ofShader() { unload(); }

// One stage from one file; 0 when the file cannot be read or does not compile, which leaves the
// stage to the fixed pipeline.
unsigned int ofShader::compileStage(unsigned int type, const char* stageName,
                                    const std::string& file) {
    std::string source;
    if (!readWholeFile(ofToDataPath(file), source)) {
        ofLogError("ofShader", std::string(stageName) + " shader \"" + file +
                                   "\" could not be read; the stage is left out");
        return 0;
    }
    if (source.empty()) {
        ofLogError("ofShader", std::string(stageName) + " shader \"" + file +
                                   "\" is empty; the stage is left out");
        return 0;
    }
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    const GLint length = (GLint)source.size();
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        ofLogError("ofShader", std::string(stageName) + " shader \"" + file +
                                   "\" did not compile; the stage is left out: " +
                                   shaderLog(shader));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool ofShader::load(const std::string& vertName, const std::string& fragName,
                    const std::string& geomName) {
    // Runs before anything else, so a failed load still drops the previous program and isLoaded
    // then returns false.
    unload();
    // A null GLEW entry point means the context offers no shader functions.
    if (!glCreateShader) {
        ofLogError("ofShader", "load: no GL context with shader programs");
        return false;
    }
    // An empty name asks for no stage; what is asked for and fails is left out with an error.
    GLuint stages[3] = {0, 0, 0};
    int count = 0;
    // The members refer to the argument strings, which outlive this call.
    const struct { GLenum type; const char* name; const std::string& file; } wanted[3] = {
        {GL_VERTEX_SHADER, "vertex", vertName},
        {GL_FRAGMENT_SHADER, "fragment", fragName},
        {GL_GEOMETRY_SHADER, "geometry", geomName},
    };
    for (const auto& w : wanted) {
        if (w.file.empty()) continue;
        const GLuint shader = compileStage(w.type, w.name, w.file);
        // Only compiled stages are packed in. If the vertex stage fails and the fragment stage
        // compiles, count is 1 and the program links with the fragment stage alone.
        if (shader != 0) stages[count++] = shader;
    }
    if (count == 0) {
        ofLogError("ofShader", "no stage of \"" + vertName + "\" / \"" + fragName +
                                   "\" could be used; the program stays empty");
        return false;
    }

    GLuint p = glCreateProgram();
    for (int i = 0; i < count; i++) glAttachShader(p, stages[i]);
    glLinkProgram(p);
    // The linked program keeps its code, so the shader objects are released on both the success
    // and the failure path.
    for (int i = 0; i < count; i++) {
        glDetachShader(p, stages[i]);
        glDeleteShader(stages[i]);
    }
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        ofLogError("ofShader", "program \"" + vertName + "\" / \"" + fragName +
                                   "\" did not link; it stays empty: " + programLog(p));
        glDeleteProgram(p);
        return false;
    }
    // program is set only after a successful link, so isLoaded never reports a program that
    // failed.
    program = p;
    return true;
}

bool ofShader::load(const std::string& baseName) {
    // The empty geometry name asks for no geometry stage.
    return load(baseName + ".vert", baseName + ".frag", "");
}

void ofShader::unload() {
    // If the program is still active, end restores the previous one before the program is deleted.
    if (inUse) end();
    if (program != 0) glDeleteProgram(program);
    program = 0;
}

bool ofShader::isLoaded() const { return program != 0; }

void ofShader::begin() {
    // A second begin is ignored, so previousProgram is never overwritten with this program itself.
    if (program == 0 || inUse) return;
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    previousProgram = current;
    glUseProgram(program);
    inUse = true;
}

void ofShader::end() {
    if (program == 0 || !inUse) return;
    glUseProgram((GLuint)previousProgram);
    inUse = false;
}

int ofShader::getUniformLocation(const char* name) const {
    // Returns -1 outside begin/end, for a null name, or when GL finds no active uniform of that
    // name. Every setter skips the call on -1.
    if (program == 0 || !inUse || name == nullptr) return -1;
    return glGetUniformLocation(program, name);
}

void ofShader::setUniform1f(const char* name, float v) {
    const int loc = getUniformLocation(name);
    if (loc >= 0) glUniform1f(loc, v);
}

void ofShader::setUniform2f(const char* name, float x, float y) {
    const int loc = getUniformLocation(name);
    if (loc >= 0) glUniform2f(loc, x, y);
}

void ofShader::setUniform3f(const char* name, float x, float y, float z) {
    const int loc = getUniformLocation(name);
    if (loc >= 0) glUniform3f(loc, x, y, z);
}

void ofShader::setUniform3fv(const char* name, const float* v, int count) {
    const int loc = getUniformLocation(name);
    // count is the number of vec3 values, so v must hold 3 * count floats.
    if (loc >= 0 && v != nullptr && count > 0) glUniform3fv(loc, count, v);
}

// The kit's matrices are stored as GL wants them, so no transposition.
void ofShader::setUniformMatrix4f(const char* name, const ofMatrix4x4& m) {
    const int loc = getUniformLocation(name);
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.getPtr());
}

void ofShader::setUniform1f(const std::string& name, float v) { setUniform1f(name.c_str(), v); }

void ofShader::setUniform2f(const std::string& name, float x, float y) {
    setUniform2f(name.c_str(), x, y);
}

void ofShader::setUniform3f(const std::string& name, float x, float y, float z) {
    setUniform3f(name.c_str(), x, y, z);
}

void ofShader::setUniform3fv(const std::string& name, const float* v, int count) {
    setUniform3fv(name.c_str(), v, count);
}

void ofShader::setUniformMatrix4f(const std::string& name, const ofMatrix4x4& m) {
    setUniformMatrix4f(name.c_str(), m);
}

unsigned int ofShader::getProgram() const { return program; }
