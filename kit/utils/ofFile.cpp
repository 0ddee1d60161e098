#include "ofFile.h"

#include <fstream>

#include <Poco/Exception.h>
#include <Poco/File.h>

#include "ofLog.h"
#include "ofUtils.h"

namespace {
// Poco asserts on an empty path and throws on names the system rejects; to us both simply
// mean "no such file".
bool pathExists(const std::string& resolvedPath, bool regularFileOnly) {
    if (resolvedPath.empty()) return false;
    try {
        Poco::File file(resolvedPath);
        if (!file.exists()) return false;
        return !regularFileOnly || file.isFile();
    } catch (const Poco::Exception&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}
}

ofFile::ofFile() : opened(false) {}

ofFile::ofFile(const std::string& path, Mode mode, bool binary) : opened(false) {
    open(path, mode, binary);
}

ofFile::~ofFile() { close(); }

bool ofFile::open(const std::string& path, Mode mode, bool binary) {
    close();
    resolved = path.empty() ? std::string() : ofToDataPath(path);
    if (mode != ReadOnly) {
        // The game writes nothing; refusing is safer than half-supporting it.
        ofLogError("ofFile", "only reading is supported: " + resolved);
        return false;
    }
    // Text and binary read alike on this system: the line reader handles every kind of break.
    (void)binary;
    // Only a regular file can be read whole; a directory of that name counts as missing.
    opened = pathExists(resolved, true);
    return opened;
}

void ofFile::close() { opened = false; }

bool ofFile::exists() const { return pathExists(resolved, false); }

bool ofFile::isOpen() const { return opened; }

std::string ofFile::path() const { return resolved; }

ofBuffer ofFile::readToBuffer() {
    if (!opened) return ofBuffer();
    std::ifstream in(resolved, std::ios::in | std::ios::binary);
    if (!in) return ofBuffer();
    // Read until the end rather than trusting the size on disk, which can change under us.
    std::vector<char> data;
    char chunk[8192];
    while (in.read(chunk, sizeof(chunk)) || in.gcount() > 0) {
        data.insert(data.end(), chunk, chunk + in.gcount());
        if (!in) break;
    }
    if (in.bad()) return ofBuffer();
    return ofBuffer(data.data(), data.size());
}

bool ofFile::doesFileExist(const std::string& path) {
    if (path.empty()) return false;
    return pathExists(ofToDataPath(path), false);
}
