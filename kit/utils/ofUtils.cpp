#include "ofUtils.h"

#include <climits>
#include <sstream>

#include <unistd.h>

#include "ofLog.h"

namespace {
std::string dataRoot;
bool dataRootSet = false;

// The classic locale keeps "1.5" meaning one and a half whatever the user's locale says.
template <class T>
T extractLeading(const std::string& s) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    T value = 0;
    in >> value;
    // On failure the stream stores 0 for a non-number and the type's largest finite value (with
    // the sign) for one out of range; either way it is a number, and it is what we return.
    return value;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}
}

float ofToFloat(const std::string& s) { return extractLeading<float>(s); }

int ofToInt(const std::string& s) { return extractLeading<int>(s); }

std::string ofGetExecutableDirectory() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void ofSetDataPathRoot(const std::string& root) {
    dataRootSet = true;
    if (root.empty()) {
        dataRoot = ofGetExecutableDirectory();
        // The game opens some assets by bare name, so the working directory has to agree.
        if (chdir(dataRoot.c_str()) != 0) {
            ofLogWarning("ofUtils", "cannot change to the directory " + dataRoot);
        }
    } else if (root[0] == '/') {
        dataRoot = root;
    } else {
        dataRoot = joinPath(ofGetExecutableDirectory(), root);
    }
}

std::string ofToDataPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    if (!dataRootSet) {
        dataRoot = ofGetExecutableDirectory();
        dataRootSet = true;
    }
    return joinPath(dataRoot, path);
}
